// The C runtime as modules see it. Compiled module code calls memcpy, memset
// and friends implicitly; the export list binds those names to these
// forwarders, so nothing has to interpose the C library process-wide.
#include <cstring>
#include "engine/types.h"

extern "C" {
void* gh_rt_memcpy(void* d, const void* s, size_t n) { return std::memcpy(d, s, n); }
void* gh_rt_memmove(void* d, const void* s, size_t n) { return std::memmove(d, s, n); }
void* gh_rt_memset(void* d, int c, size_t n) { return std::memset(d, c, n); }
int gh_rt_memcmp(const void* a, const void* b, size_t n) { return std::memcmp(a, b, n); }
size_t gh_rt_strlen(const char* s) { return std::strlen(s); }
int gh_rt_strcmp(const char* a, const char* b) { return std::strcmp(a, b); }
char* gh_rt_strcpy(char* d, const char* s) { return std::strcpy(d, s); }
}
