// The C runtime as modules see it. Compiled module code calls memcpy, memset,
// malloc, operator new and friends implicitly; the export list binds those
// names (for the operators, their mangled names) to these forwarders, so
// nothing has to interpose the C library process-wide: gamehost's own
// allocations stay the C library's, a module's go to the engine heaps.
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>
#include "engine/dev_alloc.h"
#include "engine/vq_rt.h"
#include "base/trace.h"
#include "base/types.h"

extern "C" {
void* gh_rt_memcpy(void* d, const void* s, size_t n) { return std::memcpy(d, s, n); }
void* gh_rt_memmove(void* d, const void* s, size_t n) { return std::memmove(d, s, n); }
void* gh_rt_memset(void* d, int c, size_t n) { return std::memset(d, c, n); }
int gh_rt_memcmp(const void* a, const void* b, size_t n) { return std::memcmp(a, b, n); }
size_t gh_rt_strlen(const char* s) { return std::strlen(s); }
int gh_rt_strcmp(const char* a, const char* b) { return std::strcmp(a, b); }
char* gh_rt_strcpy(char* d, const char* s) { return std::strcpy(d, s); }

float gh_rt_atan2f(float y, float x) { return std::atan2(y, x); }

// The console print: nothing on screen, the text (at most 255 bytes, one
// trailing newline dropped) into the trace. Returns 0.
int gh_rt_printf(const char* fmt, ...) {
  char text[256];
  va_list ap;
  va_start(ap, fmt);
  int n = std::vsnprintf(text, sizeof text, fmt, ap);
  va_end(ap);
  if (n < 0) return 0;
  size_t len = std::strlen(text);
  if (len && text[len - 1] == '\n') text[len - 1] = 0;
  gh_trace("%s", text);
  return 0;
}

void* gh_rt_malloc(size_t n) { return vq_hook_malloc(n); }
void gh_rt_free(void* p) { vq_hook_free(p); }
void* gh_rt_calloc(size_t n, size_t size) { return vq_hook_calloc(n, size); }
void* gh_rt_realloc(void* p, size_t n) { return vq_hook_realloc(p, n); }

// operator new / new[] (size), the nothrow forms (size, const std::nothrow_t&)
// and std::nothrow itself, which a nothrow new passes by address.
void* gh_rt__Znwm(size_t n) { return vq_hook_new(n); }
void* gh_rt__Znam(size_t n) { return vq_hook_new(n); }
void* gh_rt__ZnwmRKSt9nothrow_t(size_t n, const std::nothrow_t&) { return vq_hook_malloc(n); }
void* gh_rt__ZnamRKSt9nothrow_t(size_t n, const std::nothrow_t&) { return vq_hook_malloc(n); }
extern const std::nothrow_t gh_rt__ZSt7nothrow{};

// operator delete / delete[]: plain (p), sized (p, size), nothrow (p, const
// std::nothrow_t&). The heap knows each block's size.
void gh_rt__ZdlPv(void* p) { vq_hook_free(p); }
void gh_rt__ZdaPv(void* p) { vq_hook_free(p); }
void gh_rt__ZdlPvm(void* p, size_t) { vq_hook_free(p); }
void gh_rt__ZdaPvm(void* p, size_t) { vq_hook_free(p); }
void gh_rt__ZdlPvRKSt9nothrow_t(void* p, const std::nothrow_t&) { vq_hook_free(p); }
void gh_rt__ZdaPvRKSt9nothrow_t(void* p, const std::nothrow_t&) { vq_hook_free(p); }
}
