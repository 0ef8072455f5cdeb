# Wrong command lines and hostile files: each refused with what and why on stderr, one test per case.
set(TIDEPOP_REFUSAL_CASES
  replay-missing replay-not-a-record replay-endless input-endless record-missing-folder
  data-dir-empty data-dir-option data-dir-file write-without-data-dir screenshot-full-disk save-failing)
foreach(case ${TIDEPOP_REFUSAL_CASES})
  add_test(NAME cli.refusal.${case}
    COMMAND ${CMAKE_COMMAND} -DTIDEPOP=$<TARGET_FILE:tidepop> -DCASE=${case}
            -DWORK=${CMAKE_CURRENT_BINARY_DIR}/cli-refusal/${case}
            -P ${CMAKE_SOURCE_DIR}/tests/cli/refusals_check.cmake)
  set_tests_properties(cli.refusal.${case} PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
endforeach()
# Replays, the autoplayer and headless runs never change the saves of the --data-dir they are given.
add_test(NAME cli.scratch_saves
  COMMAND ${CMAKE_COMMAND} -DTIDEPOP=$<TARGET_FILE:tidepop> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/cli-scratch
          -P ${CMAKE_SOURCE_DIR}/tests/cli/scratch_saves_check.cmake)
set_tests_properties(cli.scratch_saves PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
