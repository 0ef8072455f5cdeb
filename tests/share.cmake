# Shared links on the command line: the last game's link, its replay and its verdict, refusals with their
# reasons, and the viewer's own folder unchanged, byte for byte, after any link.
add_test(NAME cli.share_links
  COMMAND ${CMAKE_COMMAND} -DTIDEPOP=$<TARGET_FILE:tidepop> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/cli-share
          -P ${CMAKE_SOURCE_DIR}/tests/cli/share_links_check.cmake)
set_tests_properties(cli.share_links PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
# The daily game and challenges on the command line: dates refused with their reasons, a daily game's link,
# its challenge verified and answered, links that cannot be challenged, the player's folder unchanged.
add_test(NAME cli.daily_challenge
  COMMAND ${CMAKE_COMMAND} -DTIDEPOP=$<TARGET_FILE:tidepop> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/cli-daily
          -P ${CMAKE_SOURCE_DIR}/tests/cli/daily_challenge_check.cmake)
set_tests_properties(cli.daily_challenge PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
