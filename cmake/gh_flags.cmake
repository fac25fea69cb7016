# Flags every game, tool and test target is built with (see docs/build.md).
add_library(gh_flags INTERFACE)
target_compile_options(gh_flags INTERFACE
  -funsigned-char -fwrapv -fno-strict-aliasing -ffp-contract=off
  -msse2 -mfpmath=sse -fno-pie
  $<$<COMPILE_LANGUAGE:CXX>:-fexec-charset=CP932>
  -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)
target_link_options(gh_flags INTERFACE -no-pie)
target_compile_definitions(gh_flags INTERFACE GH_CHECKED=1)

if(GH_SANITIZE)
  # -O1, as the sanitizers' makers advise: the checks stay whole, and the
  # game runs in the tests take half the time they take unoptimised. Test
  # code (targets with GH_TEST_CODE set) is compiled -O0, with the same
  # checks, in half the time: the game code it calls stays -O1 (a few units
  # every frame runs through are -O2: src/CMakeLists.txt).
  target_compile_options(gh_flags INTERFACE
    $<IF:$<BOOL:$<TARGET_PROPERTY:GH_TEST_CODE>>,-O0,-O1>
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(gh_flags INTERFACE -fsanitize=address,undefined)
  target_compile_definitions(gh_flags INTERFACE GH_SANITIZE=1)
endif()

# Collects the sources of one folder of game code. Folders add files freely:
# the glob is re-checked at every build.
function(gh_glob out dir)
  file(GLOB_RECURSE _s CONFIGURE_DEPENDS
    ${dir}/*.cpp ${dir}/*.c ${dir}/*.S)
  set(${out} ${_s} PARENT_SCOPE)
endfunction()
