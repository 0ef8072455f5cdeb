# `tidepop --headless --seed N --input FILE --trace OUT`: the same run twice gives the same trace,
# and a broken input file is refused before anything runs.
add_test(NAME cli.playback.reproducible
  COMMAND ${CMAKE_COMMAND} -DTIDEPOP=$<TARGET_FILE:tidepop>
          -DINPUT=${CMAKE_SOURCE_DIR}/tests/cli/playback_input.jsonl
          -DWORK=${CMAKE_CURRENT_BINARY_DIR}/cli-playback
          -P ${CMAKE_SOURCE_DIR}/tests/cli/playback_check.cmake)
