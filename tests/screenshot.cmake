# `tidepop --headless --seconds 2 --screenshot FILE` writes a PNG of the first scene, with no video driver.
add_test(NAME cli.headless_screenshot
  COMMAND ${CMAKE_COMMAND} -DTIDEPOP=$<TARGET_FILE:tidepop> -DOUT=${CMAKE_CURRENT_BINARY_DIR}/cli-screenshot/demo.png
          -P ${CMAKE_SOURCE_DIR}/tests/cli/screenshot_check.cmake)
set_tests_properties(cli.headless_screenshot PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=none-such;SDL_AUDIODRIVER=dummy")
