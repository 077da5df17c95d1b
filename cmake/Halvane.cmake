# Shared build settings: warnings, sanitizers, plug-in libraries and test programs.

# The sanitizer build instruments everything: the platform, the plug-ins, the host and the
# tests, so that plug-ins loaded by the headless host run instrumented too. The sanitizers'
# run-time options come from scripts/run-sanitized-tests.
if(HALVANE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# The fuzzing build instruments everything for coverage as well, so that the harnesses steer
# by what the system's own code does with their input.
if(HALVANE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "HALVANE_FUZZ needs clang (CMAKE_CXX_COMPILER=clang++)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

function(halvane_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
endfunction()

# A static library of the system's own code that is linked into each plug-in. Hidden
# visibility keeps each plug-in's copy (and its module-wide globals) private to it.
function(halvane_plugin_static_library target)
  add_library(${target} STATIC ${ARGN})
  set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  halvane_warnings(${target})
endfunction()

# A plug-in module loaded by the host with RTLD_LOCAL: only its entry points are exported
# and its own symbols bind inside it (-Bsymbolic).
function(halvane_plugin target output_dir)
  add_library(${target} SHARED ${ARGN})
  set_target_properties(${target} PROPERTIES
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
    LIBRARY_OUTPUT_DIRECTORY ${output_dir}
    BUILD_RPATH "${HALVANE_BIN_DIR}")
  target_link_options(${target} PRIVATE -Wl,-Bsymbolic -Wl,--no-undefined)
  halvane_warnings(${target})
endfunction()

# One GoogleTest program per domain; every test runs on Qt's offscreen platform.
function(halvane_test target)
  add_executable(${target} ${ARGN} ${CMAKE_SOURCE_DIR}/tests/support/QtTestMain.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/GuardReports.cpp)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE GTest::gtest GTest::gmock Qt6::Widgets halvane_platform)
  # The per-user folders of every test point into the build folder; the test main sets them,
  # since a list of variables does not survive as one test property.
  target_compile_definitions(${target} PRIVATE HALVANE_TEST_HOME="${CMAKE_BINARY_DIR}/test-home")
  halvane_warnings(${target})
  include(GoogleTest)
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60)
endfunction()
