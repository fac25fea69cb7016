# What the fuzz targets of the module loader share; each is its own project
# under fuzz/<name>/, built with clang, and includes this after project().
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "the fuzz targets need clang (-DCMAKE_CXX_COMPILER=clang++)")
endif()
set(root ${CMAKE_CURRENT_LIST_DIR}/..)

# A libFuzzer target with ASan and UBSan, non-PIE like gamehost so that game
# memory addresses fit 32-bit fields; sources are relative to the repository.
function(gh_fuzz_target name)
  list(TRANSFORM ARGN PREPEND ${root}/)
  add_executable(${name} ${ARGN})
  target_include_directories(${name} PRIVATE ${root} ${root}/src)
  target_compile_options(${name} PRIVATE -g -O1 -funsigned-char -fwrapv -fno-pie
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
  target_link_options(${name} PRIVATE -no-pie -fsanitize=fuzzer,address,undefined)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/corpus)
endfunction()
