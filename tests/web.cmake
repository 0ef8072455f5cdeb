# The browser tests in ctest: `make web-test` builds the site (make web) and
# runs tests/web in headless Chromium, with this build's program as the
# native side of the replay check. It installs what it needs through
# scripts/setup (the @web and @browser groups) and fails, never skips, when
# the web build or the browser cannot be had. TIDEPOP_BROWSER_TESTS=OFF
# leaves it out (a quick local run).
option(TIDEPOP_BROWSER_TESTS "run the browser tests (make web-test) in ctest" ON)
if(TIDEPOP_BROWSER_TESTS)
  # the outer make's job server belongs to the outer make
  add_test(NAME browser_tests
           COMMAND env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL TIDEPOP_NATIVE=$<TARGET_FILE:tidepop>
                   make -C ${CMAKE_SOURCE_DIR} --no-print-directory web-test)
  set_tests_properties(browser_tests PROPERTIES TIMEOUT 1500)
endif()
