// A u8"" literal as the std::string the game's text functions take.
#pragma once
#include <string>

inline std::string utf8(const char8_t* s) { return reinterpret_cast<const char*>(s); }
