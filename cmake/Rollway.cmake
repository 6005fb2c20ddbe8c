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

# rollway_library(NAME FOLDER [EXCLUDE SUBFOLDER ...] [EXCLUDE_FILES FILE ...] [DEPS ...]): a static
# library of every .cpp under src/FOLDER, leaving out the named subfolders (built as libraries of
# their own) and files (paths under src/FOLDER; another backend builds in their place).
function(rollway_library name folder)
  cmake_parse_arguments(ARG "" "" "EXCLUDE;EXCLUDE_FILES;DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp")
  foreach(sub ${ARG_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/src/${folder}/${sub}/")
  endforeach()
  foreach(file ${ARG_EXCLUDE_FILES})
    list(REMOVE_ITEM sources "${CMAKE_SOURCE_DIR}/src/${folder}/${file}")
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC rollway_options ${ARG_DEPS})
  else()
    # A folder that holds only headers so far.
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE rollway_options ${ARG_DEPS})
  endif()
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
  gtest_discover_tests(${target}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "ROLLWAY_ASSETS=${CMAKE_SOURCE_DIR}/assets;ROLLWAY_TEST_BIN=${CMAKE_BINARY_DIR}")
endfunction()
