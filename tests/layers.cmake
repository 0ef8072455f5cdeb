# The folders are layers: every include follows the order kept in docs/architecture.md.
add_test(NAME structure.layers
  COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR} -P ${CMAKE_SOURCE_DIR}/tests/structure/layers_check.cmake)
add_test(NAME structure.layers_selftest
  COMMAND ${CMAKE_COMMAND} -DCHECK=${CMAKE_SOURCE_DIR}/tests/structure/layers_check.cmake
          -DFIXTURE=${CMAKE_SOURCE_DIR}/tests/structure/fixture -P ${CMAKE_SOURCE_DIR}/tests/structure/layers_selftest.cmake)
