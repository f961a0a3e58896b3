# Shared build rules: one static library per folder, tests beside the code.

function(varnel_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(VARNEL_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# varnel_library(<name> SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
# Headers are included from the source root: #include "packages/rates/KTCurrency.hpp".
function(varnel_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_DEPS} PRIVATE ${A_PRIVATE_DEPS})
  varnel_warnings(${name})
endfunction()

# varnel_test(<name> LABEL <folder> SOURCES ... [DEPS ...])
# A GoogleTest program registered with CTest; every test runs with a pinned locale and time zone.
function(varnel_test name)
  cmake_parse_arguments(A "" "LABEL" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_DEPS} varnel_testing GTest::gtest GTest::gmock)
  varnel_warnings(${name})
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS "${A_LABEL}" ENVIRONMENT "LANG=en_US.UTF-8;LC_ALL=;TZ=UTC;VARNEL_TESTING=1")
endfunction()

# varnel_bench(<name> SOURCES ... [DEPS ...])
function(varnel_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_DEPS} benchmark::benchmark)
  varnel_warnings(${name})
endfunction()

# varnel_stage_resources(<target> <source dir> <name>): copies a resource folder into the build
# tree's shared resource folder before <target> builds, so executables and tests find it.
set(VARNEL_RESOURCE_DIR ${PROJECT_BINARY_DIR}/resources CACHE INTERNAL "")
function(varnel_stage_resources target src name)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${src}/*)
  set(stamp ${PROJECT_BINARY_DIR}/stamps/${name}.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${VARNEL_RESOURCE_DIR}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${src} ${VARNEL_RESOURCE_DIR}/${name}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${files}
    COMMENT "Staging ${name}")
  add_custom_target(${target}_resources DEPENDS ${stamp})
  add_dependencies(${target} ${target}_resources)
endfunction()
