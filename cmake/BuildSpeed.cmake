# Optional speed-ups for small machines: a compile cache and a fast linker.
# Everything here falls back silently when the tool is missing.

# ccache as compiler launcher. The base folder makes paths relative so that a
# second clone of the repository hits the cache; the working folder is left out
# of the hash because -g would otherwise record it.
find_program(TREV_CCACHE ccache)
if(TREV_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(trev_launcher
      ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1
      CCACHE_MAXSIZE=20G CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      ${TREV_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${trev_launcher})
  set(CMAKE_C_COMPILER_LAUNCHER ${trev_launcher})
endif()

# __FILE__ (assertions, test failures, unity batches that include by absolute
# path) is written relative to the clone, so a second clone compiles the same text.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" OR CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  add_compile_options(-fmacro-prefix-map=${CMAKE_SOURCE_DIR}/=)
endif()

# lld links the large test executables several times faster than ld.bfd.
find_program(TREV_LLD ld.lld)
if(TREV_LLD)
  add_link_options(-fuse-ld=lld)
endif()
