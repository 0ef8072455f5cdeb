# `tidepop --data-dir DIR --dump-data` over prepared save folders: one test per folder.
set(TIDEPOP_DUMP_CASES
  empty example custom mixed
  bad-empty bad-truncated bad-raw-json bad-other-json bad-def bad-wrong-types bad-not-object
  bad-too-large bad-utf8 bad-lone-surrogate bad-folder bad-fifo)
foreach(case ${TIDEPOP_DUMP_CASES})
  add_test(NAME cli.dump_data.${case}
    COMMAND ${CMAKE_COMMAND} -DTIDEPOP=$<TARGET_FILE:tidepop> -DCASE=${case}
            -DWORK=${CMAKE_CURRENT_BINARY_DIR}/cli-dump/${case}
            -P ${CMAKE_SOURCE_DIR}/tests/cli/dump_data_check.cmake)
endforeach()
