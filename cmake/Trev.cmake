# Small helpers so that each folder's CMakeLists.txt stays a line or two.

# Adds every direct subfolder of DIR that has a CMakeLists.txt (except "platform"
# and "support", which are added explicitly).
function(trev_add_folders dir)
  file(GLOB children LIST_DIRECTORIES true "${dir}/*")
  list(SORT children)
  foreach(child ${children})
    get_filename_component(name ${child} NAME)
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt
       AND NOT name STREQUAL "platform" AND NOT name STREQUAL "support")
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# trev_library(<name> DEPS <targets...>): a static library of every .cpp/.h in the
# current folder; its includes are rooted at src/ ("platform/rt/Decimal.h").
function(trev_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY TREV_LIBRARIES ${name})
endfunction()

# trev_test(<name> DEPS <targets...>): one GoogleTest executable of every .cpp in
# the current folder, with the shared QApplication main.
#
# Each test suite is one ctest entry: a process per test spent most of the run
# starting Qt, while suites still run side by side. A last entry runs whatever
# the scan did not see (a suite added since CMake last ran, or one named by a macro).
function(trev_test name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE testsupport ${ARG_DEPS})

  set(suite_pattern "^[ \t]*(TYPED_)?TEST(_F|_P)?[ \t]*\\([ \t]*([A-Za-z0-9_]+)")
  set(suites "")
  foreach(source ${sources})
    file(STRINGS ${source} lines REGEX "${suite_pattern}")
    foreach(line ${lines})
      string(REGEX MATCH "${suite_pattern}" match "${line}")
      list(APPEND suites ${CMAKE_MATCH_3})
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES suites)
  list(SORT suites)

  set(seen "")
  foreach(suite ${suites})
    set(filter "${suite}.*:${suite}/*:*/${suite}.*")
    trev_add_test_entry(${name}.${suite} ${name} "${filter}")
    string(APPEND seen ":${filter}")
  endforeach()
  trev_add_test_entry(${name}.others ${name} "-${seen}")
endfunction()

function(trev_add_test_entry entry executable filter)
  add_test(NAME ${entry} COMMAND ${executable} --gtest_filter=${filter} --gtest_brief=1)
  set_tests_properties(${entry} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 600)
endfunction()

# The real NF-e invoices of the shared test data, beside the main checkout or two levels
# up from a worktree, as TREV_NFE_SAMPLES relative to the test program: every clone
# compiles the same text and shares the compile cache.
function(trev_nfe_samples target)
  set(samples ${CMAKE_SOURCE_DIR}/../shared/testdata/nfe)
  if(NOT EXISTS ${samples})
    set(samples ${CMAKE_SOURCE_DIR}/../../shared/testdata/nfe)
  endif()
  file(RELATIVE_PATH from_binary ${CMAKE_CURRENT_BINARY_DIR} ${samples})
  target_compile_definitions(${target} PRIVATE TREV_NFE_SAMPLES="${from_binary}")
endfunction()
