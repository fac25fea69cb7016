# Batched compiles of the test sources (docs/build.md, "Build cost"): each
# batch is one unit that includes several test sources, so the headers they
# share (GoogleTest, the standard library, the game's widest headers) are
# read and instantiated once a batch instead of once a source. The batch
# files name their sources from the repository root, which is on the include
# path: no unit's text names the checkout folder, and ccache hits across
# clones as before.
#
# A source that cannot share a unit (a name at file scope that another
# source of its folder also defines) says so in its first 20 lines with a
# line "// compiled alone"; better, rename the clashing name.
set(GH_TEST_BATCH 8 CACHE STRING "Test sources per compiled unit (1: every source on its own)")

function(gh_test_batches out name)
  set(result)
  set(batch)
  set(n 0)
  set(k 0)
  set(srcs ${ARGN})
  list(SORT srcs)
  foreach(src ${srcs})
    file(STRINGS ${src} alone LIMIT_COUNT 20 REGEX "^// compiled alone")
    if(alone OR GH_TEST_BATCH LESS_EQUAL 1)
      list(APPEND result ${src})
      continue()
    endif()
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${src})
    string(APPEND batch "#include \"${rel}\"\n")
    math(EXPR n "${n} + 1")
    if(n EQUAL GH_TEST_BATCH)
      _gh_test_batch_write(${name} ${k} "${batch}")
      list(APPEND result ${_gh_batch_file})
      math(EXPR k "${k} + 1")
      set(batch)
      set(n 0)
    endif()
  endforeach()
  if(n GREATER 0)
    _gh_test_batch_write(${name} ${k} "${batch}")
    list(APPEND result ${_gh_batch_file})
  endif()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Writes batch K of NAME; an unchanged batch keeps its file (and its time).
function(_gh_test_batch_write name k text)
  set(f ${CMAKE_CURRENT_BINARY_DIR}/batches/${name}_${k}.cpp)
  file(CONFIGURE OUTPUT ${f} CONTENT "// Generated: test sources compiled as one unit.\n${text}" @ONLY)
  set(_gh_batch_file ${f} PARENT_SCOPE)
endfunction()
