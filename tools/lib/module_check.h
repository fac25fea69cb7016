// Build-time checks of a plug-in module object before it goes on the disc.
#pragma once
#include <string>
#include <vector>
#include "base/types.h"

// Returns the problems found (empty when the module is sound): sections the
// loader does not place, static constructors, thread-local data, unwind
// tables, alignment above 32, an entry that is not first in .text,
// relocation types the loader does not apply, and imports the export list
// (big-endian "dll/system.exp" bytes) does not hold.
std::vector<std::string> module_check(const std::vector<u8>& object, const std::vector<u8>& exports);
