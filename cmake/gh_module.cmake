# The plug-in build (see docs/modules.md).
#   add_game_module(NAME SOURCES ... [DEFINES ...])   -> dll/NAME.dll
#   add_scene_module(NAME SOURCES ... [DEFINES ...])  -> dll/scp_src/NAME.dll
#   add_object_module(NAME MODELS N ... SOURCES ...)  -> dll/obj_%04d.dll of each N
# A module's own sources are compiled with the module flags and merged with
# the shared scene library (compiled once, below) into one relocatable object
# (cmake/module.ld); code its entry does not reach is dropped, then the object
# is checked against the export list and installed on the synthetic disc.
set(GH_MODULE_FLAGS
  -O2 -fno-pic -fno-pie -mcmodel=small
  -fno-exceptions -fno-rtti -fno-threadsafe-statics
  -fno-asynchronous-unwind-tables -fno-unwind-tables
  -fno-stack-protector -fcf-protection=none -fno-common
  -ffunction-sections -fdata-sections
  -funsigned-char -fwrapv -fno-strict-aliasing -ffp-contract=off
  -msse2 -mfpmath=sse -fexec-charset=CP932
  # printf stays printf (the runtime forwarder), never puts or putchar.
  -fno-builtin-printf
  # No debug information: the installed object is stripped of it.
  -g0)

file(GLOB GH_SCENE_LIB_SRCS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/scp_src/common/lib/*.cpp)
# Main-program units every module also carries a copy of (bound locally).
list(APPEND GH_SCENE_LIB_SRCS ${PROJECT_SOURCE_DIR}/src/script/scp_hashira.cpp)
list(APPEND GH_SCENE_LIB_SRCS ${PROJECT_SOURCE_DIR}/src/script/scp_friend.cpp)
# Units that gamehost carries too (the friendship points, the save stand's
# pair): the host build of the library takes gamehost's copies from ghcore.
set(GH_SCENE_LIB_HOST_SRCS ${GH_SCENE_LIB_SRCS})
list(FILTER GH_SCENE_LIB_HOST_SRCS EXCLUDE REGEX "/src/script/|/lib/save_stand\\.cpp$")
set(GH_EXPORT_LIST ${GH_DISC_DIR}/dll/system.exp)

# Module code is never built with the sanitizers or any other project-wide
# option: it runs inside gamehost's memory with its own rules.
function(_gh_module_compile target)
  target_compile_options(${target} PRIVATE ${GH_MODULE_FLAGS})
  target_compile_definitions(${target} PRIVATE GH_MODULE=1 ${ARGN})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR})
endfunction()

# The shared scene library, compiled once for every module.
add_library(gh_scene_lib OBJECT ${GH_SCENE_LIB_SRCS})
_gh_module_compile(gh_scene_lib)

# The same units built as host code, with the project's flags (and the
# sanitizers in that preset), so their tables are tested in-process.
add_library(gh_scene_lib_host STATIC ${GH_SCENE_LIB_HOST_SRCS})
target_include_directories(gh_scene_lib_host PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR})
target_link_libraries(gh_scene_lib_host PUBLIC ghcore)

# The linked, not yet checked object of a module: build/<preset>/modules/NAME.o.
# Everything _DLL_ENTRY does not reach goes (with the imports only it
# named), so a module carries the library functions it uses and its own.
function(gh_module_object name)
  cmake_parse_arguments(M "" "" "SOURCES;DEFINES" ${ARGN})
  add_library(${name}_mod OBJECT ${M_SOURCES})
  _gh_module_compile(${name}_mod ${M_DEFINES})
  set(obj ${PROJECT_BINARY_DIR}/modules/${name}.o)
  add_custom_command(OUTPUT ${obj}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/modules
    COMMAND ${CMAKE_LINKER} -r --gc-sections -e _DLL_ENTRY -T ${PROJECT_SOURCE_DIR}/cmake/module.ld
            -o ${obj} $<TARGET_OBJECTS:${name}_mod> $<TARGET_OBJECTS:gh_scene_lib>
    COMMAND ${CMAKE_OBJCOPY} --strip-unneeded ${obj}
    DEPENDS $<TARGET_OBJECTS:${name}_mod> $<TARGET_OBJECTS:gh_scene_lib> ${PROJECT_SOURCE_DIR}/cmake/module.ld
    COMMAND_EXPAND_LISTS
    COMMENT "Linking module ${name}")
  # The library names this module's own sources define (modules/NAME.own).
  set(own ${PROJECT_BINARY_DIR}/modules/${name}.own)
  add_custom_command(OUTPUT ${own}
    COMMAND modown ${own} $<TARGET_OBJECTS:${name}_mod> -- $<TARGET_OBJECTS:gh_scene_lib>
    DEPENDS $<TARGET_OBJECTS:${name}_mod> $<TARGET_OBJECTS:gh_scene_lib> modown
    COMMAND_EXPAND_LISTS
    COMMENT "Listing the library names module ${name} defines")
  add_custom_target(module_${name}_o ALL DEPENDS ${obj} ${own})
endfunction()

# Checks module NAME's object and installs it as the disc's FILE.
function(_gh_module_dll name file)
  set(obj ${PROJECT_BINARY_DIR}/modules/${name}.o)
  set(dll ${GH_DISC_DIR}/${file})
  add_custom_command(OUTPUT ${dll}
    COMMAND mkmod ${GH_EXPORT_LIST} ${obj} ${dll}
    DEPENDS ${obj} mkmod ${GH_EXPORT_LIST}
    COMMENT "Checking and installing ${file}")
endfunction()

function(_gh_module_install name file)
  gh_module_object(${name} ${ARGN})
  _gh_module_dll(${name} ${file})
  add_custom_target(module_${name} ALL DEPENDS ${GH_DISC_DIR}/${file})
endfunction()

# A system or test module: dll/NAME.dll.
function(add_game_module name)
  _gh_module_install(${name} dll/${name}.dll ${ARGN})
endfunction()

# A scene module, entered as "scp_src/NAME": dll/scp_src/NAME.dll.
function(add_scene_module name)
  _gh_module_install(${name} dll/scp_src/${name}.dll ${ARGN})
endfunction()

# The code module of character models: one build, installed as
# "dll/obj_%04d.dll" under the number of each model it serves.
function(add_object_module name)
  cmake_parse_arguments(M "" "" "MODELS;SOURCES;DEFINES" ${ARGN})
  gh_module_object(${name} SOURCES ${M_SOURCES} DEFINES ${M_DEFINES})
  set(dlls)
  foreach(model ${M_MODELS})
    string(LENGTH "${model}" len)
    if(NOT len EQUAL 4)
      message(FATAL_ERROR "add_object_module(${name}): model ${model} is not four digits")
    endif()
    _gh_module_dll(${name} dll/obj_${model}.dll)
    list(APPEND dlls ${GH_DISC_DIR}/dll/obj_${model}.dll)
  endforeach()
  add_custom_target(module_${name} ALL DEPENDS ${dlls})
endfunction()
