# The web build (Emscripten), included by the root CMakeLists.txt.
#
# SDL2, SDL2_image and Box2D come from the prefix that scripts/web-deps
# builds (static libraries, outside the tree); this file gives them the
# target names the desktop build gets from pkg-config, sets the page's link
# flags on `tidepop`, and assembles the site (page, game, manifest, icons,
# service worker) in <build>/site. `make web` copies that to build/web.
#
# Options:
#   TIDEPOP_WEB_EXCEPTIONS  OFF (default): -fno-exceptions. The game's code
#                           catches nothing (nlohmann parses with
#                           allow_exceptions=false), so a throw ends the
#                           program on both targets, and a `try` or `throw`
#                           written later fails this build rather than
#                           catching on the desktop only. ON: -fexceptions,
#                           catching as on the desktop, 5-8 % more wasm.
#   TIDEPOP_WEB_LTO         ON (default): link-time optimisation, which drops
#                           code the program never reaches and inlines across
#                           files (about 3 % less wasm, gzipped). OFF: to
#                           compare.
#   TIDEPOP_WEB_PRELOAD     files or folders to pack into a .data file that
#                           the page loads before main(): HOST@PATH, or a
#                           plain path to keep it at the same path
#   TIDEPOP_WEB_AD_CLIENT   the real advertisement network's publisher id
#                           (ca-pub-…). Empty (default): the simulated
#                           network, today's Content-Security-Policy and no
#                           script from outside the site. Set: web/ads.js
#                           on the page, the network's hosts in the policy.
#   TIDEPOP_WEB_AD_TEST     OFF (default); ON: test ads (data-adbreak-test)
#   TIDEPOP_WEB_AD_LOADER   the network's loader script: its documented
#                           address by default; a path within the site for
#                           the browser tests' stand-in
#   TIDEPOP_WEB_AD_BANNER_SLOT  the display unit (data-ad-slot) of the
#                           banner; empty (default): no banner
# The game's fonts and art are compiled into it (cmake/EmbedFiles.cmake), so
# the game itself needs no .data file.

option(TIDEPOP_WEB_EXCEPTIONS "C++ exceptions in the web build" OFF)
option(TIDEPOP_WEB_LTO "Link-time optimisation of the web build" ON)
set(TIDEPOP_WEB_PRELOAD "" CACHE STRING "Files packed into the web build's .data: HOST@PATH, or a path kept as it is")

set(TIDEPOP_WEB_AD_CLIENT "" CACHE STRING "Publisher id of the real ad network (ca-pub-...); empty: the simulated network")
option(TIDEPOP_WEB_AD_TEST "Ask the real ad network for test ads (data-adbreak-test)" OFF)
set(TIDEPOP_WEB_AD_LOADER "https://pagead2.googlesyndication.com/pagead/js/adsbygoogle.js" CACHE STRING
    "The real ad network's loader script (https address, or a path within the site)")
set(TIDEPOP_WEB_AD_BANNER_SLOT "" CACHE STRING "Display ad unit of the banner (data-ad-slot); empty: no banner")
# They end up in the page's markup: only their plain forms are taken.
if(TIDEPOP_WEB_AD_CLIENT AND NOT TIDEPOP_WEB_AD_CLIENT MATCHES "^ca-pub-[0-9]+$")
  message(FATAL_ERROR "TIDEPOP_WEB_AD_CLIENT must be ca-pub- and digits, not '${TIDEPOP_WEB_AD_CLIENT}'")
endif()
if(NOT TIDEPOP_WEB_AD_BANNER_SLOT MATCHES "^[0-9]*$")
  message(FATAL_ERROR "TIDEPOP_WEB_AD_BANNER_SLOT must be digits, not '${TIDEPOP_WEB_AD_BANNER_SLOT}'")
endif()
if(NOT TIDEPOP_WEB_AD_LOADER MATCHES "^https://[A-Za-z0-9.-]+(:[0-9]+)?/[A-Za-z0-9._/~-]*$"
   AND NOT TIDEPOP_WEB_AD_LOADER MATCHES "^[A-Za-z0-9_][A-Za-z0-9._/-]*$")
  message(FATAL_ERROR "TIDEPOP_WEB_AD_LOADER must be an https address or a path within the site, not '${TIDEPOP_WEB_AD_LOADER}'")
endif()

set(TIDEPOP_WEB_PREFIX "$ENV{TIDEPOP_WEB_PREFIX}")
if(NOT TIDEPOP_WEB_PREFIX)
  execute_process(COMMAND ${CMAKE_SOURCE_DIR}/scripts/web-deps --prefix
                  OUTPUT_VARIABLE TIDEPOP_WEB_PREFIX OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
endif()
if(NOT EXISTS "${TIDEPOP_WEB_PREFIX}/.complete")
  message(FATAL_ERROR "No web libraries in ${TIDEPOP_WEB_PREFIX}: run scripts/web-deps (or make web)")
endif()
message(STATUS "Web libraries: ${TIDEPOP_WEB_PREFIX}")
list(APPEND CMAKE_FIND_ROOT_PATH "${TIDEPOP_WEB_PREFIX}")
set(_web "${TIDEPOP_WEB_PREFIX}")

# The names the desktop build's pkg-config checks define.
add_library(PkgConfig::SDL2 STATIC IMPORTED)
set_target_properties(PkgConfig::SDL2 PROPERTIES
  IMPORTED_LOCATION "${_web}/lib/libSDL2.a"
  INTERFACE_INCLUDE_DIRECTORIES "${_web}/include/SDL2")
add_library(PkgConfig::SDL2_IMAGE STATIC IMPORTED)
set_target_properties(PkgConfig::SDL2_IMAGE PROPERTIES
  IMPORTED_LOCATION "${_web}/lib/libSDL2_image.a"
  INTERFACE_INCLUDE_DIRECTORIES "${_web}/include/SDL2"
  INTERFACE_LINK_LIBRARIES PkgConfig::SDL2)
add_library(box2d_dep STATIC IMPORTED)
set_target_properties(box2d_dep PROPERTIES
  IMPORTED_LOCATION "${_web}/lib/libbox2d.a"
  INTERFACE_INCLUDE_DIRECTORIES "${_web}/include")

# Header-only libraries (nlohmann, stb, pcg), copied into the prefix: emcc
# must never see /usr/include.
set(TIDEPOP_SYSTEM_INCLUDES "${_web}/include" "${_web}/include/stb")

# Emscripten's libc++ has only <experimental/coroutine>, and its clang 14
# warns at every co_await that it finds the traits there.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)

if(TIDEPOP_WEB_LTO)
  add_compile_options(-flto)
  add_link_options(-flto)
endif()

if(TIDEPOP_WEB_EXCEPTIONS)
  add_compile_options(-fexceptions)
  add_compile_definitions(TIDEPOP_WEB_EXCEPTIONS=1)
  add_link_options(-fexceptions)
else()
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions>)
endif()

find_program(TIDEPOP_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(TIDEPOP_PYFTSUBSET pyftsubset REQUIRED) # scripts/cut-font's

# The files compiled into the web build, from a folder of their own: the fonts cut to the characters the
# game draws (scripts/cut-font), drawn to the same pixels at about a sixth of the bytes. ROOT_VAR and
# DEPS_VAR (the embedding's folder and its inputs) are set to it.
function(tidepop_web_cut_assets root_var deps_var files)
  set(out "${CMAKE_BINARY_DIR}/generated/web-assets")
  set(deps "")
  foreach(rel IN LISTS files)
    set(src "${CMAKE_SOURCE_DIR}/game/assets/${rel}")
    get_filename_component(dir "${out}/${rel}" DIRECTORY)
    if(rel MATCHES "[.]ttf$")
      add_custom_command(OUTPUT "${out}/${rel}"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${dir}"
        COMMAND ${CMAKE_SOURCE_DIR}/scripts/cut-font "${src}" "${out}/${rel}"
        DEPENDS "${src}" ${CMAKE_SOURCE_DIR}/scripts/cut-font VERBATIM)
    else()
      add_custom_command(OUTPUT "${out}/${rel}"
        COMMAND ${CMAKE_COMMAND} -E copy "${src}" "${out}/${rel}"
        DEPENDS "${src}" VERBATIM)
    endif()
    list(APPEND deps "${out}/${rel}")
  endforeach()
  set(${root_var} "${out}" PARENT_SCOPE)
  set(${deps_var} "${deps}" PARENT_SCOPE)
endfunction()

# Link flags for a page program. LINK_FLAGS, not target_link_options: CMake
# mangles the `$` of the library function names there; `\\$` survives both
# Ninja and Make.
function(tidepop_web_program target)
  cmake_parse_arguments(ARG "" "" "PRELOAD" ${ARGN})
  set(flags
    -Os
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1
    -sFORCE_FILESYSTEM=1
    # Less glue, nothing the page does changes: every browser it runs in has TextDecoder, and the game asks
    # for no fullscreen or pointer lock, whose requests from outside a gesture these would defer.
    -sTEXTDECODER=2
    -sHTML5_SUPPORT_DEFERRING_USER_SENSITIVE_REQUESTS=0
    # SDL outside Emscripten's ports: needed when the audio device opens
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=\\$autoResumeAudioContext,\\$dynCall"
    --pre-js ${CMAKE_SOURCE_DIR}/web/pre.js
    --pre-js ${CMAKE_SOURCE_DIR}/web/share.js
    --pre-js ${CMAKE_SOURCE_DIR}/web/saves.js
    --js-library ${CMAKE_SOURCE_DIR}/web/drawing.js)
  set(deps ${CMAKE_SOURCE_DIR}/web/drawing.js ${CMAKE_SOURCE_DIR}/web/pre.js ${CMAKE_SOURCE_DIR}/web/share.js ${CMAKE_SOURCE_DIR}/web/saves.js)
  foreach(item IN LISTS ARG_PRELOAD)
    string(REPLACE "@" ";" parts "${item}")
    list(GET parts 0 path)
    list(APPEND flags --preload-file "${item}")
    if(IS_DIRECTORY "${path}")
      file(GLOB_RECURSE files CONFIGURE_DEPENDS "${path}/*")
      list(APPEND deps ${files})
    else()
      list(APPEND deps "${path}")
    endif()
  endforeach()
  list(JOIN flags " " flags)
  set_target_properties(${target} PROPERTIES SUFFIX ".js" LINK_FLAGS "${flags}" LINK_DEPENDS "${deps}")
  # a .data file left from a link that still packed files must not reach the site
  add_custom_command(TARGET ${target} PRE_LINK
    COMMAND ${CMAKE_COMMAND} -E rm -f $<TARGET_FILE_DIR:${target}>/$<TARGET_FILE_BASE_NAME:${target}>.data)
endfunction()

# Assembles a site folder from the web/ shell and a program's outputs.
# The game's site gets the advertisement settings (ADS), the smoke page none.
function(tidepop_web_site target site)
  cmake_parse_arguments(ARG "ADS" "" "" ${ARGN})
  set(site_dir "${CMAKE_BINARY_DIR}/${site}")
  set(ads "")
  if(ARG_ADS)
    set(ads -DAD_CLIENT=${TIDEPOP_WEB_AD_CLIENT} -DAD_TEST=${TIDEPOP_WEB_AD_TEST} -DAD_LOADER=${TIDEPOP_WEB_AD_LOADER}
            -DAD_SLOT=${TIDEPOP_WEB_AD_BANNER_SLOT})
  endif()
  add_custom_target(${target}_site ALL
    COMMAND ${CMAKE_COMMAND} -DWEB_DIR=${CMAKE_SOURCE_DIR}/web -DPROGRAM_DIR=$<TARGET_FILE_DIR:${target}>
            -DPROGRAM=$<TARGET_FILE_BASE_NAME:${target}> -DSITE=${site_dir} -DRSVG_CONVERT=${TIDEPOP_RSVG_CONVERT}
            ${ads} -P ${CMAKE_SOURCE_DIR}/cmake/web-site.cmake
    DEPENDS ${target}
    COMMENT "Assembling ${site}/"
    VERBATIM)
endfunction()

# Runs once the root CMakeLists.txt has defined its targets.
function(tidepop_web_targets)
  set(preload "")
  foreach(p IN LISTS TIDEPOP_WEB_PRELOAD)
    if(p MATCHES "@")
      list(APPEND preload "${p}")
    else()
      list(APPEND preload "${p}@${p}")
    endif()
  endforeach()
  tidepop_web_program(tidepop PRELOAD ${preload})
  tidepop_web_site(tidepop site ADS)

  # A small SDL2 + SDL2_image + Box2D page that checks the libraries and the
  # page API on their own, whatever state the game is in: the browser tests
  # load it from build/web-smoke.
  file(GLOB smoke_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/web/smoke/*.cpp)
  add_executable(tidepop_web_smoke ${smoke_sources})
  target_link_libraries(tidepop_web_smoke PRIVATE PkgConfig::SDL2_IMAGE box2d_dep tidepop_warnings)
  target_include_directories(tidepop_web_smoke SYSTEM PRIVATE ${TIDEPOP_SYSTEM_INCLUDES})
  set_target_properties(tidepop_web_smoke PROPERTIES OUTPUT_NAME tidepop RUNTIME_OUTPUT_DIRECTORY
                                                     ${CMAKE_BINARY_DIR}/smoke)
  tidepop_web_program(tidepop_web_smoke PRELOAD ${CMAKE_SOURCE_DIR}/tests/web/smoke/assets@/assets)
  tidepop_web_site(tidepop_web_smoke smoke-site)

  # The phone benchmark's start-up floor (tests/web/phone-bench.mjs): SDL2's window and renderer and a clear,
  # linked as the game is but with nothing of the game's; its page, build/web-floor, holds only that.
  set(floor_dir ${CMAKE_SOURCE_DIR}/tests/web/floor)
  add_executable(tidepop_web_floor ${floor_dir}/Floor.cpp)
  target_link_libraries(tidepop_web_floor PRIVATE PkgConfig::SDL2 tidepop_warnings)
  target_include_directories(tidepop_web_floor SYSTEM PRIVATE ${TIDEPOP_SYSTEM_INCLUDES})
  set_target_properties(tidepop_web_floor PROPERTIES OUTPUT_NAME floor SUFFIX ".js"
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/floor
    LINK_FLAGS "-Os -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 \"-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=\\$autoResumeAudioContext,\\$dynCall\"")
  set(floor_site ${CMAKE_BINARY_DIR}/floor-site)
  add_custom_target(tidepop_web_floor_site ALL
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${floor_site}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${floor_site}
    COMMAND ${CMAKE_COMMAND} -E copy ${floor_dir}/index.html ${floor_dir}/floor.css ${floor_dir}/floor-page.js
            $<TARGET_FILE_DIR:tidepop_web_floor>/floor.js $<TARGET_FILE_DIR:tidepop_web_floor>/floor.wasm ${floor_site}
    DEPENDS tidepop_web_floor ${floor_dir}/index.html ${floor_dir}/floor.css ${floor_dir}/floor-page.js
    COMMENT "Assembling floor-site/"
    VERBATIM)
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tidepop_web_targets)
