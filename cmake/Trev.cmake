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
function(trev_test name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE testsupport ${ARG_DEPS})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
                       TIMEOUT 300)
endfunction()
