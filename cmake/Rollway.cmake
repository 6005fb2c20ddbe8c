# Shared build settings for the project's own targets.

add_library(rollway_options INTERFACE)
target_compile_options(rollway_options INTERFACE -Wall -Wextra -Wpedantic)
target_include_directories(rollway_options INTERFACE ${CMAKE_SOURCE_DIR}/src)
if(EMSCRIPTEN)
  # In the browser the assets are packed into the page's file system (cmake/Web.cmake).
  target_compile_definitions(rollway_options INTERFACE
    ROLLWAY_DEFAULT_ASSETS_DIR="/assets" ROLLWAY_GENERATED_ASSETS_DIR="/generated")
else()
  target_compile_definitions(rollway_options INTERFACE
    ROLLWAY_DEFAULT_ASSETS_DIR="${CMAKE_SOURCE_DIR}/assets"
    ROLLWAY_GENERATED_ASSETS_DIR="${CMAKE_BINARY_DIR}/assets")
endif()

if(ROLLWAY_SANITIZE)
  target_compile_options(rollway_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(rollway_options INTERFACE -fsanitize=address,undefined)
endif()

if(ROLLWAY_FUZZ)
  # Every library instrumented for libFuzzer's coverage and checked by ASan and UBSan; undefined
  # behaviour stops the run like a crash, so the fuzzer reports it. clang 14 cannot emit the
  # function-type check together with the coverage tables ("Cannot represent a difference across
  # sections"), so that one check is left out.
  target_compile_options(rollway_options INTERFACE
    -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-omit-frame-pointer
    -fno-sanitize-recover=all)
  target_link_options(rollway_options INTERFACE -fsanitize=address,undefined)
endif()

if(ROLLWAY_TSAN)
  target_compile_options(rollway_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(rollway_options INTERFACE -fsanitize=thread)
endif()

# rollway_library(NAME FOLDER [DEPS ...]): a static library of every .cpp under src/FOLDER.
function(rollway_library name folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp")
  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC rollway_options ${ARG_DEPS})
  else()
    # A folder that holds only headers so far.
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE rollway_options ${ARG_DEPS})
  endif()
endfunction()

# rollway_backend(NAME [OBJECT] [DEPS ...]): the backend in src/backends/NAME as the target
# rollway_backend_NAME. A backend behind one of the engine's link-time seams (the HTTP transport,
# the store's file) is an object library: every binary that runs the engine names one of each kind
# (rollway_link_platform), and its objects then always reach the link, whatever order the
# libraries that call the seam come in.
function(rollway_backend name)
  cmake_parse_arguments(ARG "OBJECT" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/backends/${name}/*.cpp")
  if(ARG_OBJECT)
    add_library(rollway_backend_${name} OBJECT ${sources})
  else()
    add_library(rollway_backend_${name} STATIC ${sources})
  endif()
  target_link_libraries(rollway_backend_${name} PUBLIC rollway_options ${ARG_DEPS})
endfunction()

# rollway_embed_shaders(TARGET FOLDER HEADER NAMESPACE): the .glsl files of src/FOLDER/shaders as
# string constants in a generated .cpp built into TARGET (cmake/EmbedShaders.cmake), declared in
# HEADER (a path under src/).
function(rollway_embed_shaders target folder header namespace)
  file(GLOB shaders CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/${folder}/shaders/*.glsl")
  list(SORT shaders)
  set(output "${CMAKE_CURRENT_BINARY_DIR}/${target}_shaders.cpp")
  add_custom_command(
    OUTPUT "${output}"
    COMMAND ${CMAKE_COMMAND} "-DOUTPUT=${output}" "-DHEADER=${header}" "-DNAMESPACE=${namespace}"
            "-DSOURCES=${shaders}" -P "${CMAKE_SOURCE_DIR}/cmake/EmbedShaders.cmake"
    DEPENDS ${shaders} "${CMAKE_SOURCE_DIR}/cmake/EmbedShaders.cmake"
    COMMENT "Embedding the shaders of src/${folder}"
    VERBATIM)
  target_sources(${target} PRIVATE "${output}")
endfunction()

# rollway_link_platform(TARGET): the platform's HTTP transport and store backends for a binary
# (the desktop's curl and sqlite, the browser's fetch and flatfile).
function(rollway_link_platform target)
  target_link_libraries(${target} PRIVATE ${ROLLWAY_PLATFORM_BACKENDS})
endfunction()

# rollway_test_folder(FOLDER [DEPS ...]): one test executable for tests/FOLDER, its cases
# registered one by one with CTest so they run in parallel.
function(rollway_test_folder folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp")
  if(NOT sources)
    return()
  endif()
  string(REPLACE "/" "_" target "${folder}_tests")
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} rollway_test_support rollway_test_main GTest::gmock)
  rollway_link_platform(${target})
  gtest_discover_tests(${target}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "ROLLWAY_ASSETS=${CMAKE_SOURCE_DIR}/assets;ROLLWAY_TEST_BIN=${CMAKE_BINARY_DIR}")
endfunction()
