# The ctest entries of a test binary (docs/build.md, "Test cost"). A test
# process has a fixed price (mapping game memory, the sanitizer runtime's
# start), which for most tests is more than the test: the short tests
# therefore run together, many to a process. Each test weighs 1, or
# GH_TEST_SPAWN_WEIGHT when its source's text matches SPAWNS (it runs
# gamehost or the real start-up: a fraction of a second to seconds). The
# suites of a binary are packed in its order into entries of at most
# GH_TEST_PACK, named by their suites ("<binary>:<A>.*:<B>.*", so `ctest -R
# <B>` runs B's entry); a heavier suite is cut into parts of equal weight
# ("<binary>:<Suite>.*:2of3"). The fresh machine between tests
# (tests/support/test_main.cpp) keeps them apart as before, and a failing
# entry's output names its failing test.
#
# The long tests (a gtest filter, LONG: scene runs, sweeps; COST 100, so a
# run without earlier timings starts them first) stay an entry each. The
# entries are listed when ctest runs (as gtest_discover_tests' PRE_TEST mode
# does) and listed again whenever the binary is newer, so a test or a source
# added later needs no edit here.
set(GH_TEST_PACK 64 CACHE STRING "Weight of short tests per ctest entry (1: every test its own entry)")
set(GH_TEST_SPAWN_WEIGHT 16 CACHE STRING "Weight of a test whose source runs gamehost or the real start-up")

# gh_test_entries(TARGET LONG filter SPAWNS regex [PROPERTIES prop value…])
function(gh_test_entries target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "LONG;SPAWNS" "PROPERTIES")
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}_entries")
  set(lister "${PROJECT_SOURCE_DIR}/cmake/gh_test_entries_list.cmake")
  set(props)
  foreach(p IN LISTS arg_PROPERTIES)
    string(APPEND props " [==[${p}]==]")
  endforeach()
  file(GENERATE OUTPUT "${base}_include.cmake" CONTENT
"set(_exe [==[$<TARGET_FILE:${target}>]==])
set(_list [==[${base}.cmake]==])
if(EXISTS \"\${_exe}\")
  if(NOT EXISTS \"\${_list}\" OR NOT \"\${_list}\" IS_NEWER_THAN \"\${_exe}\" OR
     NOT \"\${_list}\" IS_NEWER_THAN \"\${CMAKE_CURRENT_LIST_FILE}\" OR
     NOT \"\${_list}\" IS_NEWER_THAN [==[${lister}]==])
    include([==[${lister}]==])
    gh_test_entries_list(NAME [==[${target}]==] EXE \"\${_exe}\" OUT \"\${_list}\"
      WORKDIR [==[${CMAKE_CURRENT_BINARY_DIR}]==] COMPILE_DIR [==[${PROJECT_BINARY_DIR}]==]
      LONG [==[${arg_LONG}]==] SPAWNS [==[${arg_SPAWNS}]==] GROUP [==[${GH_TEST_PACK}]==] SPAWN_WEIGHT [==[${GH_TEST_SPAWN_WEIGHT}]==]
      PROPERTIES${props})
  endif()
  include(\"\${_list}\")
else()
  add_test([==[${target}_NOT_BUILT]==] [==[${target}_NOT_BUILT]==])
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_include.cmake")
endfunction()
