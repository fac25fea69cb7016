# The plug-in build: add_game_module(NAME SOURCES ... [DEFINES ...]) compiles a module with
# the module flags, merges it with the shared scene library into one
# relocatable object (cmake/module.ld), checks it against the export list and
# installs it as dll/NAME.dll on the synthetic disc. See docs/modules.md.
set(GH_MODULE_FLAGS
  -O2 -fno-pic -fno-pie -mcmodel=small
  -fno-exceptions -fno-rtti -fno-threadsafe-statics
  -fno-asynchronous-unwind-tables -fno-unwind-tables
  -fno-stack-protector -fcf-protection=none -fno-common
  -ffunction-sections -fdata-sections
  -funsigned-char -fwrapv -fno-strict-aliasing -ffp-contract=off
  -msse2 -mfpmath=sse -fexec-charset=CP932)

file(GLOB GH_SCENE_LIB_SRCS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/scp_src/common/lib/*.cpp)
set(GH_EXPORT_LIST ${GH_DISC_DIR}/dll/system.exp)

function(add_game_module name)
  cmake_parse_arguments(M "" "" "SOURCES;DEFINES" ${ARGN})
  add_library(${name}_mod OBJECT ${M_SOURCES} ${GH_SCENE_LIB_SRCS})
  # Module code is never built with the sanitizers or any other project-wide
  # option: it runs inside gamehost's memory with its own rules.
  target_compile_options(${name}_mod PRIVATE ${GH_MODULE_FLAGS})
  target_compile_definitions(${name}_mod PRIVATE GH_MODULE=1 ${M_DEFINES})
  target_include_directories(${name}_mod PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR})
  set(obj ${PROJECT_BINARY_DIR}/modules/${name}.o)
  set(dll ${GH_DISC_DIR}/dll/${name}.dll)
  add_custom_command(OUTPUT ${obj}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/modules
    COMMAND ${CMAKE_LINKER} -r -T ${PROJECT_SOURCE_DIR}/cmake/module.ld -o ${obj} $<TARGET_OBJECTS:${name}_mod>
    DEPENDS $<TARGET_OBJECTS:${name}_mod> ${PROJECT_SOURCE_DIR}/cmake/module.ld
    COMMAND_EXPAND_LISTS
    COMMENT "Linking module ${name}")
  add_custom_command(OUTPUT ${dll}
    COMMAND mkmod ${GH_EXPORT_LIST} ${obj} ${dll}
    DEPENDS ${obj} mkmod ${GH_EXPORT_LIST}
    COMMENT "Checking and installing dll/${name}.dll")
  add_custom_target(module_${name} ALL DEPENDS ${dll})
endfunction()
