# Shared build rules: one static library per folder, tests beside the code.
#
# Every library sees only the headers of what it links: its folder is reachable from an include
# root of its own (<build>/include-roots/<target>/<folder> → the source folder), which it exports
# to those that link it. A file that includes a header of a library its own library does not link
# fails the include check (cmake/CheckIncludes.cmake, run as a test).

function(varnel_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(VARNEL_UNITY)
    # In a batch, anonymous-namespace types of the included sources look as if from a header.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  if(VARNEL_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
    # g++ 12 at -O2 reports reads of std::variant storage it cannot follow as maybe-uninitialized
    # (a known false positive); it stays a warning in optimised builds.
    target_compile_options(${target} PRIVATE $<$<CONFIG:Release,RelWithDebInfo>:-Wno-error=maybe-uninitialized>)
  endif()
endfunction()


# The folder of the calling CMakeLists.txt relative to the source root ("platform/ui").
function(varnel_current_folder out)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(${out} ${folder} PARENT_SCOPE)
endfunction()

# An include root holding only <folder>, so `#include "<folder>/X.hpp"` resolves and nothing else does.
function(varnel_include_root target folder scope)
  set(root ${PROJECT_BINARY_DIR}/include-roots/${target})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  target_include_directories(${target} ${scope} ${root})
endfunction()

# Records a target's folder and its direct dependencies for the include check, and its varnel
# dependencies so a misspelt one fails the configure step (varnel_check_dependencies).
function(varnel_record target folder kind)
  set(deps ${ARGN})
  set_property(GLOBAL APPEND PROPERTY VARNEL_RECORDED_TARGETS ${target})
  set_property(GLOBAL PROPERTY VARNEL_FOLDER_${target} ${folder})
  set_property(GLOBAL PROPERTY VARNEL_KIND_${target} ${kind})
  set_property(GLOBAL PROPERTY VARNEL_DEPS_${target} ${deps})
endfunction()

# varnel_library(<name> SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
# Headers are included from the source root: #include "packages/rates/KTCurrency.hpp".
# DEPS are what the library's headers include (exported); PRIVATE_DEPS only its sources'.
function(varnel_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  varnel_current_folder(folder)
  varnel_include_root(${name} ${folder} PUBLIC)
  target_link_libraries(${name} PUBLIC ${A_DEPS} PRIVATE ${A_PRIVATE_DEPS})
  varnel_warnings(${name})
  varnel_record(${name} ${folder} library ${A_DEPS} ${A_PRIVATE_DEPS})
endfunction()

# varnel_test(<name> LABEL <folder> SOURCES ... [DEPS ...])
# A GoogleTest program registered with CTest; every test runs with a pinned locale and time zone.
function(varnel_test name)
  cmake_parse_arguments(A "" "LABEL" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_DEPS} varnel_testing varnel_test_main GTest::gtest GTest::gmock)
  varnel_warnings(${name})
  varnel_current_folder(folder)
  varnel_record(${name} ${folder}/tests test ${A_DEPS} varnel_testing)
  # One OpenMP thread: text recognition's spinning workers would otherwise take every core.
  set(environment "LANG=en_US.UTF-8;LC_ALL=;TZ=UTC;OMP_THREAD_LIMIT=1")
  if(VARNEL_TEST_PROCESS_PER_PROGRAM)
    add_test(NAME ${name} COMMAND ${name} --gtest_also_run_disabled_tests)
    set_tests_properties(${name} PROPERTIES LABELS "${A_LABEL}" ENVIRONMENT "${environment}")
  else()
    gtest_discover_tests(${name}
      DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
      PROPERTIES LABELS "${A_LABEL}" ENVIRONMENT "${environment}")
  endif()
endfunction()

# varnel_program(<name> SOURCES ... [DEPS ...]): an executable of the folder.
function(varnel_program name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_DEPS})
  varnel_current_folder(folder)
  varnel_include_root(${name} ${folder} PRIVATE)
  varnel_warnings(${name})
  # Checked where its sources are (a program may live in a subfolder of its library).
  list(GET A_SOURCES 0 first)
  get_filename_component(first ${first} ABSOLUTE)
  get_filename_component(home ${first} DIRECTORY)
  file(RELATIVE_PATH home ${PROJECT_SOURCE_DIR} ${home})
  varnel_record(${name} ${home} program ${A_DEPS})
endfunction()

# varnel_test_paths(<test target> <NAME> <path> ...): each NAME becomes a test's way to a file of
# the build or source tree, varnel_testing::inBuildTree("<path from the build tree>"): the same
# text in every clone, so the test's objects stay cached across clones. A path may be a generator
# expression, and may come out empty.
function(varnel_test_paths target)
  set(definitions "")
  while(ARGN)
    list(POP_FRONT ARGN name path)
    set(relative "$<$<BOOL:${path}>:$<PATH:RELATIVE_PATH,${path},${PROJECT_BINARY_DIR}>>")
    list(APPEND definitions "${name}=varnel_testing::inBuildTree(\"${relative}\")")
  endwhile()
  target_compile_definitions(${target} PRIVATE ${definitions})
endfunction()

# varnel_source_definitions(<target> <source> <NAME="value">...): definitions that hold absolute
# paths of this tree, given to the one source of <target> that reads them (which then compiles
# outside the batches), so only that object depends on where the tree is.
function(varnel_source_definitions target source)
  get_filename_component(source ${source} ABSOLUTE)
  set_property(SOURCE ${source} TARGET_DIRECTORY ${target} APPEND PROPERTY COMPILE_DEFINITIONS ${ARGN})
endfunction()

# varnel_bench(<name> SOURCES ... [DEPS ...])
function(varnel_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_DEPS} benchmark::benchmark)
  varnel_warnings(${name})
  varnel_current_folder(folder)
  varnel_record(${name} ${folder} bench ${A_DEPS})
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
  # One staging target per folder, so a library may stage several.
  add_custom_target(${target}_resources_${name} DEPENDS ${stamp})
  add_dependencies(${target} ${target}_resources_${name})
endfunction()

# varnel_folder_library(<name> [DEPS ...] [PRIVATE_DEPS ...] [TEST_DEPS ...])
# The folder's *.cpp make the library; tests/*.cpp and tests/support/*.cpp make one test program
# <name>_tests labelled with the folder's name. Files join by being added; no list to edit.
function(varnel_folder_library name)
  cmake_parse_arguments(A "" "" "DEPS;PRIVATE_DEPS;TEST_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    message(FATAL_ERROR "${name}: no sources in ${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  varnel_library(${name} SOURCES ${sources} DEPS ${A_DEPS} PRIVATE_DEPS ${A_PRIVATE_DEPS})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/tests/support/*.cpp)
  if(tests)
    get_filename_component(label ${CMAKE_CURRENT_SOURCE_DIR} NAME)
    varnel_test(${name}_tests LABEL ${label} SOURCES ${tests} DEPS ${name} ${A_TEST_DEPS})
  endif()
endfunction()

# Called once every folder has been added: every varnel dependency names a real target, and the
# include check gets its manifest (one line a target: kind;folder;dependency folders...).
function(varnel_check_dependencies)
  get_property(targets GLOBAL PROPERTY VARNEL_RECORDED_TARGETS)
  set(manifest "")
  foreach(target IN LISTS targets)
    get_property(folder GLOBAL PROPERTY VARNEL_FOLDER_${target})
    get_property(kind GLOBAL PROPERTY VARNEL_KIND_${target})
    get_property(deps GLOBAL PROPERTY VARNEL_DEPS_${target})
    set(dep_folders "")
    foreach(dep IN LISTS deps)
      if(NOT dep MATCHES "^varnel_")
        continue()
      endif()
      if(NOT TARGET ${dep})
        message(FATAL_ERROR "${target} (${folder}) depends on ${dep}, which is no target of the build")
      endif()
      get_property(dep_folder GLOBAL PROPERTY VARNEL_FOLDER_${dep})
      if(dep_folder)
        list(APPEND dep_folders ${dep_folder})
      endif()
    endforeach()
    string(REPLACE ";" "," dep_folders "${dep_folders}")
    string(APPEND manifest "${kind} ${folder} ${dep_folders}\n")
  endforeach()
  file(WRITE ${PROJECT_BINARY_DIR}/include-check.manifest "${manifest}")
  add_test(NAME IncludeCheck
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
            -DMANIFEST=${PROJECT_BINARY_DIR}/include-check.manifest -P ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake)
  set_tests_properties(IncludeCheck PROPERTIES LABELS build)
endfunction()

# All targets of a folder and the folders below it.
function(varnel_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    varnel_targets_below(${sub} below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# varnel_unity_batches(<size>): every compiled target's C++ sources, in their listed order, go into
# batch files of <size> sources each that include them by a path relative to the batch, so the
# batch's text is the same in every clone. A source is left alone when it is marked
# SKIP_UNITY_BUILD_INCLUSION, has flags of its own, or its target has UNITY_BUILD OFF.
function(varnel_unity_batches size)
  varnel_targets_below(${PROJECT_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(unity ${target} UNITY_BUILD)
    if(DEFINED unity AND NOT unity STREQUAL "unity-NOTFOUND" AND NOT unity)
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    get_target_property(binary_dir ${target} BINARY_DIR)
    set(batch_dir ${binary_dir}/unity/${target})
    set(kept "")
    set(batched "")
    foreach(source IN LISTS sources)
      if(IS_ABSOLUTE ${source})
        set(path ${source})
      else()
        set(path ${source_dir}/${source})
      endif()
      set(own_flags "")
      foreach(property SKIP_UNITY_BUILD_INCLUSION COMPILE_DEFINITIONS COMPILE_OPTIONS COMPILE_FLAGS)
        get_source_file_property(value ${path} TARGET_DIRECTORY ${target} ${property})
        if(value AND NOT value STREQUAL "NOTFOUND")
          set(own_flags ON)
        endif()
      endforeach()
      if(path MATCHES "\\.(cpp|cc|cxx)$" AND NOT path MATCHES "\\$<" AND NOT own_flags)
        list(APPEND batched ${path})
      else()
        list(APPEND kept ${source})
      endif()
    endforeach()
    list(LENGTH batched count)
    if(count LESS 2)
      continue()
    endif()
    set(index 0)
    set(content "")
    set(in_batch 0)
    set(batches "")
    foreach(path IN LISTS batched)
      file(RELATIVE_PATH relative ${batch_dir} ${path})
      string(APPEND content "#include \"${relative}\"\n")
      math(EXPR in_batch "${in_batch} + 1")
      if(in_batch EQUAL size)
        file(CONFIGURE OUTPUT ${batch_dir}/batch_${index}.cpp CONTENT "${content}" @ONLY)
        list(APPEND batches ${batch_dir}/batch_${index}.cpp)
        math(EXPR index "${index} + 1")
        set(content "")
        set(in_batch 0)
      endif()
    endforeach()
    if(in_batch GREATER 0)
      file(CONFIGURE OUTPUT ${batch_dir}/batch_${index}.cpp CONTENT "${content}" @ONLY)
      list(APPEND batches ${batch_dir}/batch_${index}.cpp)
    endif()
    set_property(TARGET ${target} PROPERTY SOURCES ${kept} ${batches})
  endforeach()
endfunction()
