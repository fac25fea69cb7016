// Plug-in modules: opening, reading, linking on a background function and
// releasing. The owner polls its handle once per frame with dll_sync.
#pragma once
#include "base/types.h"
#include "platform/jx_fsys.h"

// Size of the module heap, made at start-up from the back of the small heap.
// Our test modules use a few KB; the scene modules' needs are measured when
// they exist (x86-64 code is larger than the original's).
inline constexpr s32 DLL_HEAP_SIZE = 0x60000;

enum : s32 {
  DLL_STATE_READING = 0,  // the file's read is queued
  DLL_STATE_READ = 1,     // read (and decoded) and sized
  DLL_STATE_LINKING = 2,  // linking on a background function
  DLL_STATE_LINKED = 3,   // linked and entered
};

struct _DLL_HANDLE {
  s32 flag;               // DLL_FLAG_CLOSE: closed while its link was running
  s32 state;
  s32 befor_size;         // bytes allocated for the image
  s32 after_size;         // bytes the linked image needs
  ptr32<_FS_FILE> fp;     // open while the image is being read
  ptr32<u8> elf;          // the image, linked in place
  ptr32<void> entry;      // what the module's entry function returned
  char name[36];          // for messages: the file that was opened
  u32 image_size;         // bytes of the image as read (or decoded)
};
static_assert(offsetof(_DLL_HANDLE, name) == 28);
inline constexpr s32 DLL_FLAG_CLOSE = 0x1;

// Exported names that dll_initWX_file must find at their own addresses in
// this program, code and data; mkexp makes sure the list holds them.
inline constexpr const char* kDllOwnExports[] = {"memcpy", "strlen", "g_exp"};

// What the program exports to modules (mkexp lists these; the start-up
// check accepts nothing else): its defined global or weak functions and
// data, by ELF symbol type, binding and section index; a C runtime forwarder
// gh_rt_NAME also under the plain NAME.
constexpr bool dll_exports_symbol(u8 type, u8 bind, u16 shndx) {
  constexpr u8 kFunc = 2, kObject = 1, kGlobal = 1, kWeak = 2;
  return shndx != 0 && (bind == kGlobal || bind == kWeak) && (type == kFunc || type == kObject);
}
inline constexpr const char kDllForwarderPrefix[] = "gh_rt_";

void dll_heap_set(void* region, s32 size);
// Loads "dll/system.exp" into the module heap, waiting frame by frame, and
// installs it. A missing or malformed list, or one made for another build of
// the program, stops the program. Entries that are not this program's own
// exports (name hash and address, read from its symbol table) are dropped:
// a module importing one of them fails its link with that name missing.
void dll_initWX_file();
// Opens a module file; a missing one opens "dll/scene268.dll" instead.
_DLL_HANDLE* dll_open(const char* name);
// A module the caller has already loaded (uncompressed): copied in. `name`
// (the file it came from) is what messages about it show.
_DLL_HANDLE* dll_open_mem(const void* image, s32 size, const char* name = "(memory)");
// 1 while the module is pending, 0 once it is linked and entered. wait = 1
// finishes it on the calling thread, yielding while the file ring is busy.
s32 dll_sync(_DLL_HANDLE* handle, s32 wait);
void dll_close(_DLL_HANDLE* handle);
