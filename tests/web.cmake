# The browser tests in ctest: the site is built first (make web, make web-ads and what the tests need,
# through scripts/setup's @web and @browser groups), then each tests/web/*.test.mjs runs as a test of its
# own in headless Chromium (and Firefox where the file says so), one at a time, with this build's program
# as the native side of the replay check, so a failure names its file. They fail, never skip, when the
# web build or the browser cannot be had. TIDEPOP_BROWSER_TESTS=OFF leaves them out (a quick local run);
# `make web-test` runs the same files outside ctest.
option(TIDEPOP_BROWSER_TESTS "run the browser tests (tests/web) in ctest" ON)
if(TIDEPOP_BROWSER_TESTS)
  # the outer make's job server belongs to the outer make
  set(clean_make env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make -C ${CMAKE_SOURCE_DIR} --no-print-directory)
  add_test(NAME browser.site COMMAND ${clean_make} web-test-site)
  set_tests_properties(browser.site PROPERTIES FIXTURES_SETUP browser_site TIMEOUT 1500)
  file(GLOB browser_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/web/*.test.mjs)
  foreach(file ${browser_files})
    get_filename_component(name ${file} NAME_WE)
    add_test(NAME browser.${name}
             COMMAND env TIDEPOP_NATIVE=$<TARGET_FILE:tidepop> node --test --test-concurrency=1 ${file}
             WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/tests/web)
    # one browser at a time: they share the machine's cores with nothing else of theirs
    set_tests_properties(browser.${name} PROPERTIES FIXTURES_REQUIRED browser_site RESOURCE_LOCK browser
                                                    TIMEOUT 1200)
  endforeach()
endif()
