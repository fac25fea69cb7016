// The platform's fatal report: names the source unit, the line and the
// message, then stops the program with exit status 70 (an internal error).
#pragma once

[[noreturn]] void db_panic(const char* unit, int line, const char* msg);
