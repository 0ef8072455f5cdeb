# The atomic save end to end: two tidepops on one folder, killed at random moments, always leave saves that
# load whole and never go back.
find_program(PYTHON3 python3)
if(PYTHON3)
  add_test(NAME cli.kill_saves
    COMMAND ${PYTHON3} ${CMAKE_SOURCE_DIR}/tests/cli/kill_saves_check.py $<TARGET_FILE:tidepop>
            ${CMAKE_CURRENT_BINARY_DIR}/cli-kill-saves 12)
  # The short soak: seeded autoplayer games, every one ended, no growth of live objects.
  add_test(NAME soak.short
    COMMAND ${PYTHON3} ${CMAKE_SOURCE_DIR}/scripts/soak --games 20 --shards 4 --warmup 2
            --binary $<TARGET_FILE:tidepop> --log-dir ${CMAKE_CURRENT_BINARY_DIR}/soak-short)
endif()
# kill -9 in the middle of a game: the next start credits what the game kept at its last round's end.
if(PYTHON3)
  add_test(NAME cli.kill_mid_game
    COMMAND ${PYTHON3} ${CMAKE_SOURCE_DIR}/tests/cli/kill_mid_game_check.py $<TARGET_FILE:tidepop>
            ${CMAKE_CURRENT_BINARY_DIR}/cli-kill-mid-game)
endif()
