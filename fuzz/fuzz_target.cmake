# Shared set-up of a libFuzzer target folder: clang, C++20, the project's
# sources under ${GH_ROOT}, libFuzzer with ASan and UBSan, a corpus folder.
#   include(${CMAKE_CURRENT_SOURCE_DIR}/../fuzz_target.cmake)
#   gh_fuzz_target(fuzz_name fuzz_name.cpp ${GH_ROOT}/src/...)
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "the fuzz targets need clang (-DCMAKE_CXX_COMPILER=clang++)")
endif()
set(GH_ROOT ${CMAKE_CURRENT_LIST_DIR}/..)
function(gh_fuzz_target name)
  add_executable(${name} ${ARGN})
  target_include_directories(${name} PRIVATE ${GH_ROOT} ${GH_ROOT}/src)
  target_compile_options(${name} PRIVATE -g -O1 -funsigned-char -fwrapv
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/corpus)
endfunction()
