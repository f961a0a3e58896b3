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
  # Folders of the system join the build as their code arrives; a dependency on one that has
  # no code yet is left out.
  set(deps)
  foreach(dep IN LISTS A_DEPS)
    if(dep MATCHES "^varnel_")
      list(APPEND deps "$<TARGET_NAME_IF_EXISTS:${dep}>")
    else()
      list(APPEND deps ${dep})
    endif()
  endforeach()
  target_link_libraries(${name} PUBLIC ${deps} PRIVATE ${A_PRIVATE_DEPS})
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
    PROPERTIES LABELS "${A_LABEL}" ENVIRONMENT "LANG=en_US.UTF-8;LC_ALL=;TZ=UTC")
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

# varnel_folder_library(<name> [DEPS ...] [PRIVATE_DEPS ...] [TEST_DEPS ...])
# The folder's *.cpp make the library; tests/*.cpp and tests/support/*.cpp make one test program
# <name>_tests labelled with the folder's name. Files join by being added; no list to edit.
function(varnel_folder_library name)
  cmake_parse_arguments(A "" "" "DEPS;PRIVATE_DEPS;TEST_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  varnel_library(${name} SOURCES ${sources} DEPS ${A_DEPS} PRIVATE_DEPS ${A_PRIVATE_DEPS})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/tests/support/*.cpp)
  if(tests)
    get_filename_component(label ${CMAKE_CURRENT_SOURCE_DIR} NAME)
    varnel_test(${name}_tests LABEL ${label} SOURCES ${tests} DEPS ${name} ${A_TEST_DEPS})
  endif()
endfunction()
