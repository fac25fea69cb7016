# Shared set-up of the libFuzzer targets under fuzz/<name>/. All of them are
# one clang build (fuzz/CMakeLists.txt adds every folder); a folder also
# configures on its own. Include this, then
#   gh_fuzz_target(name [DEFINES d...] sources...)
# with sources relative to the repository root. Each source is compiled once
# for the whole tree (one instrumented object per source and DEFINES) and
# linked into every target that names it: a definition a target's units need
# goes in DEFINES, not target_compile_definitions (which reach only
# name.cpp). gh_fuzz_writer(name sources...) builds an uninstrumented seed
# writer likewise; gh_fuzz_smoke(name ...) says what the smoke run gives it.
cmake_minimum_required(VERSION 3.25)
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_POSITION_INDEPENDENT_CODE OFF)
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "the fuzz targets need clang (-DCMAKE_CXX_COMPILER=clang++)")
endif()
set(GH_ROOT ${CMAKE_CURRENT_LIST_DIR}/..)
# Line tables are enough for a crash's stack.
set(GH_FUZZ_FLAGS -g1 -O1 -funsigned-char -fwrapv -fno-pie)
set(GH_FUZZ_SAN -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)

# The object library of UNIT compiled with FLAGS and DEFINES, made on first use.
function(_gh_fuzz_unit out kind unit)
  string(MAKE_C_IDENTIFIER "${unit}" id)
  set(lib gh_fuzz_${kind}_${id})
  if(ARGN)
    string(MD5 tag "${ARGN}")
    string(SUBSTRING ${tag} 0 8 tag)
    string(APPEND lib _${tag})
  endif()
  if(NOT TARGET ${lib})
    add_library(${lib} OBJECT ${GH_ROOT}/${unit})
    target_include_directories(${lib} PRIVATE ${GH_ROOT} ${GH_ROOT}/src)
    target_compile_definitions(${lib} PRIVATE ${ARGN})
    if(kind STREQUAL "fz")
      target_compile_options(${lib} PRIVATE ${GH_FUZZ_FLAGS} ${GH_FUZZ_SAN})
    else()
      target_compile_options(${lib} PRIVATE -O1 -funsigned-char -fwrapv -fno-pie)
    endif()
  endif()
  set(${out} ${lib} PARENT_SCOPE)
endfunction()

# Every target gets the byte-order units (the big-endian accessors' write
# stamps live in base/byte_order.cpp). Non-PIE, like gamehost: game memory
# addresses live in 32-bit fields.
function(gh_fuzz_target name)
  cmake_parse_arguments(F "" "" "DEFINES" ${ARGN})
  set(units ${F_UNPARSED_ARGUMENTS})
  foreach(unit src/engine/endian.cpp src/base/byte_order.cpp)
    if(NOT "${unit}" IN_LIST units)
      list(APPEND units ${unit})
    endif()
  endforeach()
  set(objs)
  foreach(unit ${units})
    _gh_fuzz_unit(lib fz ${unit} ${F_DEFINES})
    list(APPEND objs $<TARGET_OBJECTS:${lib}>)
  endforeach()
  add_executable(${name} ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp ${objs})
  target_include_directories(${name} PRIVATE ${GH_ROOT} ${GH_ROOT}/src)
  target_compile_definitions(${name} PRIVATE ${F_DEFINES})
  target_compile_options(${name} PRIVATE ${GH_FUZZ_FLAGS} ${GH_FUZZ_SAN})
  target_link_options(${name} PRIVATE -no-pie ${GH_FUZZ_SAN})
  file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/corpus)
  gh_fuzz_smoke(${name})
endfunction()

# A seed writer, gh_fuzz_writer(name SOURCE file units... [DEFINES d...]):
# its own FILE in the folder and the units (relative to the repository
# root), plain (no coverage, no sanitizers), each compiled once for all
# writers.
function(gh_fuzz_writer name)
  cmake_parse_arguments(F "" "SOURCE" "DEFINES" ${ARGN})
  set(objs)
  foreach(unit ${F_UNPARSED_ARGUMENTS})
    _gh_fuzz_unit(lib plain ${unit} ${F_DEFINES})
    list(APPEND objs $<TARGET_OBJECTS:${lib}>)
  endforeach()
  add_executable(${name} ${F_SOURCE} ${objs})
  target_include_directories(${name} PRIVATE ${GH_ROOT} ${GH_ROOT}/src)
  target_compile_definitions(${name} PRIVATE ${F_DEFINES})
  target_compile_options(${name} PRIVATE -O1 -funsigned-char -fwrapv -fno-pie)
  target_link_options(${name} PRIVATE -no-pie)
endfunction()

# What scripts/fuzz_smoke.sh gives target NAME (name.smoke beside it):
# MAX_LEN, the longest input its format needs (4096 when not said), and its
# seeds: files of the disc (DISC: globs relative to the disc folder, ** for
# any depth), the files of folders (DIRS) and what scripts write (WRITERS: a
# .py or .sh run with the disc folder and the seed folder). Paths are
# absolute or relative to the repository root.
function(gh_fuzz_smoke name)
  cmake_parse_arguments(F "" "MAX_LEN;RUNS" "DISC;DIRS;WRITERS" ${ARGN})
  if(NOT F_MAX_LEN)
    set(F_MAX_LEN 4096)
  endif()
  set(text "max_len ${F_MAX_LEN}\n")
  if(F_RUNS)
    string(APPEND text "runs ${F_RUNS}\n")
  endif()
  foreach(g ${F_DISC})
    string(APPEND text "disc ${g}\n")
  endforeach()
  foreach(d ${F_DIRS})
    string(APPEND text "dir ${d}\n")
  endforeach()
  foreach(w ${F_WRITERS})
    string(APPEND text "writer ${w}\n")
  endforeach()
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${name}.smoke "${text}")
endfunction()

# The program's Shift-JIS tables, generated as the main build does, for
# targets whose code converts text.
function(gh_fuzz_sjis_table name)
  if(NOT TARGET gh_fuzz_mksjis)
    add_executable(gh_fuzz_mksjis ${GH_ROOT}/tools/gen/mksjis.cpp ${GH_ROOT}/tools/lib/cp932.cpp)
    target_include_directories(gh_fuzz_mksjis PRIVATE ${GH_ROOT} ${GH_ROOT}/src)
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/sjis_table.cpp
      COMMAND gh_fuzz_mksjis ${CMAKE_BINARY_DIR}/sjis_table.cpp DEPENDS gh_fuzz_mksjis)
    add_library(gh_fuzz_sjis OBJECT ${CMAKE_BINARY_DIR}/sjis_table.cpp)
    target_include_directories(gh_fuzz_sjis PRIVATE ${GH_ROOT} ${GH_ROOT}/src)
    target_compile_options(gh_fuzz_sjis PRIVATE ${GH_FUZZ_FLAGS} ${GH_FUZZ_SAN})
  endif()
  target_sources(${name} PRIVATE $<TARGET_OBJECTS:gh_fuzz_sjis>)
endfunction()
