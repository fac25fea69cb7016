# Shared set-up of the libFuzzer targets under fuzz/<name>/, each built on
# its own with clang: include this, then gh_fuzz_target(name sources...)
# with sources relative to the repository root.
cmake_minimum_required(VERSION 3.25)
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_POSITION_INDEPENDENT_CODE OFF)
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "the fuzz targets need clang (-DCMAKE_CXX_COMPILER=clang++)")
endif()
set(GH_ROOT ${CMAKE_CURRENT_LIST_DIR}/..)

# Non-PIE, like gamehost: game memory addresses live in 32-bit fields.
# Every target gets the byte-order units (the big-endian accessors' write
# stamps live in base/byte_order.cpp).
function(gh_fuzz_target name)
  foreach(unit src/engine/endian.cpp src/base/byte_order.cpp)
    if(NOT "${unit}" IN_LIST ARGN)
      list(APPEND ARGN ${unit})
    endif()
  endforeach()
  list(TRANSFORM ARGN PREPEND ${GH_ROOT}/)
  add_executable(${name} ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp ${ARGN})
  target_include_directories(${name} PRIVATE ${GH_ROOT} ${GH_ROOT}/src)
  target_compile_options(${name} PRIVATE -g -O1 -funsigned-char -fwrapv -fno-pie
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
  target_link_options(${name} PRIVATE -no-pie -fsanitize=fuzzer,address,undefined)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/corpus)
endfunction()

# The program's Shift-JIS tables, generated as the main build does, for
# targets whose code converts text.
function(gh_fuzz_sjis_table name)
  add_executable(mksjis ${GH_ROOT}/tools/gen/mksjis.cpp ${GH_ROOT}/tools/lib/cp932.cpp)
  target_include_directories(mksjis PRIVATE ${GH_ROOT} ${GH_ROOT}/src)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/sjis_table.cpp
    COMMAND mksjis ${CMAKE_BINARY_DIR}/sjis_table.cpp DEPENDS mksjis)
  target_sources(${name} PRIVATE ${CMAKE_BINARY_DIR}/sjis_table.cpp)
endfunction()
