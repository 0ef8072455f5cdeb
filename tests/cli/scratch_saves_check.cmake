# Tool runs on a player's folder leave it exactly as it was: a replay, the autoplayer and a headless run play
# on a scratch copy, whatever --data-dir says. Only --write-data-dir lets a run change it.
# Usage: cmake -DTIDEPOP=path -DWORK=dir -P scratch_saves_check.cmake
set(DATA ${WORK}/player)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${DATA})

function(run)
  execute_process(COMMAND ${TIDEPOP} ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 300)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "tidepop ${ARGN}: exit code ${rc}\n${err}")
  endif()
endfunction()
include(${CMAKE_CURRENT_LIST_DIR}/folder_snapshot.cmake)

# A player with a history, and a recorded run of another player.
run(--bot --games 1 --seed 3 --bot-skill 0 --data-dir ${DATA} --write-data-dir)
run(--bot --games 1 --seed 4 --bot-skill 0 --record ${WORK}/run.jsonl)
folder_snapshot(before ${DATA})
if(NOT before MATCHES "SAVE2=")
  message(FATAL_ERROR "the player's folder has no saves to protect:\n${before}")
endif()

foreach(args "--replay;${WORK}/run.jsonl" "--bot;--games;1;--seed;5" "--headless;--scene;1;--frames;5"
             "--headless;--seed;7;--frames;60;--input;${CMAKE_CURRENT_LIST_DIR}/playback_input.jsonl")
  run(${args} --data-dir ${DATA})
  folder_snapshot(after ${DATA})
  if(NOT after STREQUAL before)
    message(FATAL_ERROR "tidepop ${args} --data-dir changed the player's folder\nbefore:\n${before}after:\n${after}")
  endif()
endforeach()

# Asked for in so many words, the run plays on the folder itself: one game more is counted.
run(--headless --scene 1 --frames 5 --data-dir ${DATA} --write-data-dir)
folder_snapshot(after ${DATA})
if(after STREQUAL before)
  message(FATAL_ERROR "--write-data-dir did not let the run save")
endif()
