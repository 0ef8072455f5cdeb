# Ending the program mid-game by a signal keeps what the game earned.
find_program(PYTHON3 python3)
if(PYTHON3)
  add_test(NAME cli.stop_signal
    COMMAND ${PYTHON3} ${CMAKE_SOURCE_DIR}/tests/cli/stop_signal_check.py $<TARGET_FILE:tidepop>
            ${CMAKE_CURRENT_BINARY_DIR}/cli-stop-signal)
endif()
