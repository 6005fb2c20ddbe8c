# The browser build (the web preset; Emscripten from Debian). Only the game is built: its libraries,
# the engine with the browser's backends (src/backends/web, fetch, flatfile), the GL renderer, and
# the site in build/web/site (tools/webpack/pack.py: the game, its packed assets, the page). Nothing is downloaded:
# Emscripten's ports are not used, the headers come from Debian's packages and the assets from the
# host build (scripts/web makes it first).
#
# No threads (a page without cross-origin isolation has no shared memory): the code the game runs
# in the browser is single-threaded already.

# Debian's header-only libraries, each folder linked on its own: /usr/include itself never goes on
# em++'s include path, where the host's C library headers would shadow Emscripten's.
set(ROLLWAY_WEB_INCLUDE "${CMAKE_BINARY_DIR}/include")
file(MAKE_DIRECTORY "${ROLLWAY_WEB_INCLUDE}")
foreach(dir fmt nlohmann glm stb)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/install-deps")
  endif()
  if(NOT EXISTS "${ROLLWAY_WEB_INCLUDE}/${dir}")
    file(CREATE_LINK "/usr/include/${dir}" "${ROLLWAY_WEB_INCLUDE}/${dir}" SYMBOLIC)
  endif()
endforeach()
add_library(rollway_web_headers INTERFACE)
target_include_directories(rollway_web_headers SYSTEM INTERFACE "${ROLLWAY_WEB_INCLUDE}"
  "${CMAKE_SOURCE_DIR}/cmake/web-include")
add_library(fmt::fmt ALIAS rollway_web_headers)
add_library(nlohmann_json::nlohmann_json ALIAS rollway_web_headers)
add_library(glm::glm ALIAS rollway_web_headers)
# fmt without its compiled library.
target_compile_definitions(rollway_web_headers INTERFACE FMT_HEADER_ONLY)

# Exceptions are caught (the tables' JSON parser throws); Emscripten's default would abort instead.
target_compile_options(rollway_options INTERFACE -fexceptions)
target_link_options(rollway_options INTERFACE -fexceptions)
# The routines' coroutines hand over to each other by tail calls (symmetric transfer): the page
# needs WebAssembly tail calls (Chromium 112, Firefox 121, Safari 18.2 and later).
target_compile_options(rollway_options INTERFACE -mtail-call -Wno-deprecated-experimental-coroutine)
target_link_options(rollway_options INTERFACE -mtail-call)

# The generated pictures and sounds of the host build, packed for the page.
set(ROLLWAY_HOST_ASSETS "${CMAKE_SOURCE_DIR}/build/web-host/assets" CACHE PATH
    "The generated assets of a host build (scripts/web makes them)")

function(rollway_web_targets)
  set(web "${CMAKE_SOURCE_DIR}/src/backends/web")
  add_executable(rollway ${CMAKE_SOURCE_DIR}/src/app/WebMain.cpp ${CMAKE_SOURCE_DIR}/src/app/GameApp.cpp
    ${CMAKE_SOURCE_DIR}/src/app/KeyboardSteering.cpp ${CMAKE_SOURCE_DIR}/src/app/ButtonFocus.cpp
    ${CMAKE_SOURCE_DIR}/src/app/AdvertOverlay.cpp ${CMAKE_SOURCE_DIR}/src/app/WebStatus.cpp
    ${CMAKE_SOURCE_DIR}/src/app/PlayScript.cpp ${CMAKE_SOURCE_DIR}/src/app/ScriptPlayer.cpp
    ${CMAKE_SOURCE_DIR}/src/app/BackKey.cpp ${CMAKE_SOURCE_DIR}/src/app/WebAssets.cpp)
  target_link_libraries(rollway PRIVATE rollway_scenes rollway_backend_gl rollway_backend_web)
  rollway_link_platform(rollway)
  set_target_properties(rollway PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}")
  target_link_options(rollway PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
    -sFORCE_FILESYSTEM=1 -sFETCH=1 -sFETCH_SUPPORT_INDEXEDDB=0 -sENVIRONMENT=web -sEXIT_RUNTIME=0
    "-sEXPORTED_RUNTIME_METHODS=['FS','ENV','IDBFS','addRunDependency','removeRunDependency']"
    -lopenal -lidbfs.js -lhtml5)

  # The page's assets: the tables and texts of the source tree, the host build's pictures and
  # sounds, and the fonts cut down to the characters the game's texts use.
  file(GLOB_RECURSE tables CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/Cfg/*")
  set(fonts "${CMAKE_BINARY_DIR}/fonts")
  set(font_stamp "${fonts}/.stamp")
  add_custom_command(
    OUTPUT ${font_stamp}
    COMMAND /usr/bin/python3 "${CMAKE_SOURCE_DIR}/tools/webfonts/subset.py" "${CMAKE_SOURCE_DIR}" "${fonts}/Fonts"
    COMMAND ${CMAKE_COMMAND} -E touch ${font_stamp}
    DEPENDS "${CMAKE_SOURCE_DIR}/tools/webfonts/subset.py" ${tables}
    COMMENT "Cutting the fonts down to the game's characters")
  # The site (build/web/site): the game and its assets in packages under hashed names, the page,
  # its service worker, manifest and icons, each with brotli and gzip copies (tools/webpack/pack.py).
  # The music stays out of the packages: the page fetches a track from Audio/Music/ beside itself
  # the first time it plays (OpenAlAudio, docs/sound.md).
  file(GLOB songs CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/Sound/Music/*.json")
  set(music "")
  foreach(song ${songs})
    get_filename_component(track "${song}" NAME_WE)
    list(APPEND music "${ROLLWAY_HOST_ASSETS}/Audio/Music/${track}.ogg")
  endforeach()
  set(site "${CMAKE_BINARY_DIR}/site")
  set(logo "${CMAKE_SOURCE_DIR}/assets/Art/UI/Common/logo.svg")
  add_custom_command(
    OUTPUT "${site}/index.html" "${site}/sw.js"
    COMMAND /usr/bin/python3 "${CMAKE_SOURCE_DIR}/tools/webpack/pack.py" --cfg "${CMAKE_SOURCE_DIR}/assets/Cfg"
            --generated "${ROLLWAY_HOST_ASSETS}" --fonts "${fonts}" --game "${CMAKE_BINARY_DIR}" --page "${web}"
            --logo "${logo}" --out "${site}"
    DEPENDS rollway "${CMAKE_SOURCE_DIR}/tools/webpack/pack.py" "${web}/index.html" "${web}/sw.js" "${logo}"
            ${tables} ${font_stamp} "${ROLLWAY_HOST_ASSETS}/.art-stamp" "${ROLLWAY_HOST_ASSETS}/.flag-stamp"
            "${ROLLWAY_HOST_ASSETS}/Audio/Coin.ogg" ${music}
    WORKING_DIRECTORY "${CMAKE_BINARY_DIR}"
    COMMENT "Packing the site: packages, page, service worker, icons, compressed copies")
  add_custom_target(rollway_web_page ALL DEPENDS "${site}/index.html")
endfunction()
