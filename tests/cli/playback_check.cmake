# The same seed and touches twice give the same trace, byte for byte. The runs play on the named folder itself
# (--write-data-dir): the trace names the save files' folder.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
# Once from the play scene (the touches launch the ball), once from where the program starts.
foreach(mode play start)
  if(mode STREQUAL "play")
    set(scene --scene 1)
  else()
    set(scene)
  endif()
  foreach(run a b)
    file(REMOVE_RECURSE ${WORK}/data) # each run starts from a first-run player, in the same folder
    execute_process(
      COMMAND ${TIDEPOP} --headless ${scene} --seed 7 --seconds 10 --data-dir ${WORK}/data --write-data-dir
              --input ${INPUT} --trace ${WORK}/${mode}-${run}.jsonl
      RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "${mode} run ${run} failed (${rc}): ${out}${err}")
    endif()
  endforeach()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/${mode}-a.jsonl ${WORK}/${mode}-b.jsonl
                  RESULT_VARIABLE same)
  if(NOT same EQUAL 0)
    message(FATAL_ERROR "the two traces differ: ${WORK}/${mode}-a.jsonl ${WORK}/${mode}-b.jsonl")
  endif()
endforeach()
file(READ ${WORK}/play-a.jsonl trace)
foreach(needed "\"event\":\"launch\"" "\"event\":\"ball_home\"" "\"name\":\"onGeneratBubble\""
        "\"event\":\"bubble_spawned\"")
  string(FIND "${trace}" "${needed}" at)
  if(at LESS 0)
    message(FATAL_ERROR "the trace has no ${needed}")
  endif()
endforeach()

# A broken input file: refused with the line number, exit code 2, no trace written.
file(WRITE ${WORK}/bad.jsonl "{\"frame\": 1, \"phase\": \"began\", \"x\": 1, \"y\": 2}\n{\"frame\": \"x\"}\n")
execute_process(
  COMMAND ${TIDEPOP} --headless --scene 1 --frames 5 --data-dir ${WORK}/data-bad
          --input ${WORK}/bad.jsonl --trace ${WORK}/bad-trace.jsonl
  RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 2)
  message(FATAL_ERROR "a broken input file gave exit code ${rc}: ${err}")
endif()
string(FIND "${err}" "line 2" at)
if(at LESS 0)
  message(FATAL_ERROR "the error does not name the line: ${err}")
endif()
if(EXISTS ${WORK}/bad-trace.jsonl)
  message(FATAL_ERROR "a refused run wrote a trace")
endif()
