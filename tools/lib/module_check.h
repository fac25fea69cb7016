// Build-time checks of a plug-in module object before it goes on the disc.
#pragma once
#include <string>
#include <vector>
#include "base/types.h"

// Returns the problems found (empty when the module is sound): sections the
// loader does not place, static constructors, thread-local data, unwind
// tables, alignment above 32, an entry that is not first in .text,
// relocation types the loader does not apply, and imports the export list
// (big-endian "dll/system.exp" bytes) does not hold, and weak references
// that nothing defines.
std::vector<std::string> module_check(const std::vector<u8>& object, const std::vector<u8>& exports);

// The shared library's names (weak definitions of the library objects) that
// a module's own objects define themselves, demangled and sorted: the
// library routines this module replaces.
std::vector<std::string> module_own_names(const std::vector<std::vector<u8>>& own,
                                          const std::vector<std::vector<u8>>& library);
