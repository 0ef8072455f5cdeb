# Assembles a web site folder (cmake -P): the page shell from web/, the
# program's .js/.wasm/.data, icons rasterised from web/icon.svg, and the
# service worker with the file list and a version that is a hash of the
# files, so every change of any of them gives the browser a new worker.
# In: WEB_DIR, PROGRAM_DIR, PROGRAM (base name), SITE, RSVG_CONVERT.
cmake_minimum_required(VERSION 3.25)
file(MAKE_DIRECTORY "${SITE}")

set(files index.html page.css page.js manifest.webmanifest privacy.html privacy.css)
foreach(f IN LISTS files)
  file(COPY_FILE "${WEB_DIR}/${f}" "${SITE}/${f}" ONLY_IF_DIFFERENT)
endforeach()

# The real advertisement network, in a build with a publisher id (AD_CLIENT):
# its script and banner style on the page, and its hosts in the page's
# Content-Security-Policy. Without one the page is web/index.html as it is.
if(AD_CLIENT)
  file(READ "${WEB_DIR}/index.html" page)
  # Google's ad serving: the loader and what it loads (scripts, frames,
  # requests, images), and its consent message.
  set(google "https://*.googlesyndication.com https://*.doubleclick.net https://*.google.com https://*.gstatic.com https://*.adtrafficquality.google")
  set(loader_origin "")
  if(AD_LOADER MATCHES "^(https://[^/]+)/")
    set(loader_origin " ${CMAKE_MATCH_1}")
  endif()
  set(directives
    "script-src=${google}${loader_origin}"
    "connect-src=${google}"
    "img-src=${google} data:"
    # the units and the consent message are styled inline by the network
    "style-src='unsafe-inline' https://fonts.googleapis.com"
    "frame-src=${google}"
    "font-src=https://fonts.gstatic.com")
  if(NOT page MATCHES "http-equiv=\"Content-Security-Policy\" content=\"([^\"]*)\"")
    message(FATAL_ERROR "web/index.html: no Content-Security-Policy to name the ad network's hosts in")
  endif()
  set(csp "${CMAKE_MATCH_1}")
  set(old_csp "${csp}")
  foreach(d IN LISTS directives)
    string(FIND "${d}" "=" eq)
    string(SUBSTRING "${d}" 0 ${eq} name)
    math(EXPR from "${eq} + 1")
    string(SUBSTRING "${d}" ${from} -1 sources)
    if(csp MATCHES "(^|; *)${name} ")
      string(REGEX REPLACE "(^|; *)(${name} [^;]*)" "\\1\\2 ${sources}" csp "${csp}")
    else()
      string(APPEND csp "; ${name} ${sources}")
    endif()
  endforeach()
  string(REPLACE "content=\"${old_csp}\"" "content=\"${csp}\"" page "${page}")
  if(AD_TEST)
    set(test on)
  else()
    set(test off)
  endif()
  set(tags "<link rel=\"stylesheet\" href=\"ads.css\">\n<script src=\"ads.js\" data-client=\"${AD_CLIENT}\" data-loader=\"${AD_LOADER}\" data-slot=\"${AD_SLOT}\" data-test=\"${test}\"></script>\n")
  if(NOT page MATCHES "<script src=\"page.js\"")
    message(FATAL_ERROR "web/index.html: no page.js script to put the ad network's before")
  endif()
  string(REPLACE "<script src=\"page.js\"" "${tags}<script src=\"page.js\"" page "${page}")
  file(WRITE "${SITE}/index.html" "${page}")
  foreach(f ads.js ads.css)
    file(COPY_FILE "${WEB_DIR}/${f}" "${SITE}/${f}" ONLY_IF_DIFFERENT)
    list(APPEND files ${f})
  endforeach()
else()
  file(REMOVE "${SITE}/ads.js" "${SITE}/ads.css")
endif()
# The download's progress knows the program's size from the build.
set(TIDEPOP_WASM_BYTES 0)
if(EXISTS "${PROGRAM_DIR}/${PROGRAM}.wasm")
  file(SIZE "${PROGRAM_DIR}/${PROGRAM}.wasm" TIDEPOP_WASM_BYTES)
endif()
file(READ "${WEB_DIR}/progress.js" progress)
file(CONFIGURE OUTPUT "${SITE}/progress.js" CONTENT "${progress}" @ONLY)
list(APPEND files progress.js)
foreach(ext js wasm data)
  if(EXISTS "${PROGRAM_DIR}/${PROGRAM}.${ext}")
    file(COPY_FILE "${PROGRAM_DIR}/${PROGRAM}.${ext}" "${SITE}/${PROGRAM}.${ext}" ONLY_IF_DIFFERENT)
    list(APPEND files ${PROGRAM}.${ext})
  else()
    file(REMOVE "${SITE}/${PROGRAM}.${ext}")
  endif()
endforeach()

# zopflipng (zopfli's package) packs the same pixels a sixth smaller than rsvg-convert writes them.
find_program(ZOPFLIPNG zopflipng REQUIRED)
foreach(size 192 512)
  set(icon "${SITE}/icon-${size}.png")
  # drawn again when the picture or this recipe changes
  if(NOT EXISTS "${icon}" OR "${WEB_DIR}/icon.svg" IS_NEWER_THAN "${icon}" OR "${CMAKE_CURRENT_LIST_FILE}" IS_NEWER_THAN "${icon}")
    execute_process(COMMAND "${RSVG_CONVERT}" -w ${size} -h ${size} "${WEB_DIR}/icon.svg" -o "${icon}.drawn.png"
                    COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND "${ZOPFLIPNG}" -y "${icon}.drawn.png" "${icon}" OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE "${icon}.drawn.png")
  endif()
  list(APPEND files icon-${size}.png)
endforeach()

set(hashes "")
foreach(f IN LISTS files)
  file(SHA256 "${SITE}/${f}" h)
  string(APPEND hashes "${h} ${f}\n")
endforeach()
file(READ "${WEB_DIR}/sw.js" sw)
string(SHA256 version "${hashes}${sw}")
string(SUBSTRING "${version}" 0 16 TIDEPOP_SITE_VERSION)
list(TRANSFORM files PREPEND "'")
list(TRANSFORM files APPEND "'")
list(PREPEND files "'./'")
list(JOIN files ", " TIDEPOP_SITE_FILES)
file(CONFIGURE OUTPUT "${SITE}/sw.js" CONTENT "${sw}" @ONLY)

# Precompressed copies beside each file, as a static host serves them (scripts/serve, make serve):
# made here, once per build, instead of by the server on every request. The gzip copies come from
# zopfli, whose gzip streams are some 5 % smaller than gzip -9's and decode the same.
find_program(ZOPFLI zopfli REQUIRED)
find_program(BROTLI brotli REQUIRED)
file(GLOB site_files LIST_DIRECTORIES false "${SITE}/*")
foreach(f IN LISTS site_files)
  if(f MATCHES "\\.(gz|br|png)$")
    continue()
  endif()
  if(NOT EXISTS "${f}.gz" OR "${f}" IS_NEWER_THAN "${f}.gz")
    execute_process(COMMAND "${ZOPFLI}" --i5 "${f}" COMMAND_ERROR_IS_FATAL ANY)
  endif()
  if(NOT EXISTS "${f}.br" OR "${f}" IS_NEWER_THAN "${f}.br")
    execute_process(COMMAND "${BROTLI}" -q 11 -k -f "${f}" COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()
