// A module that allocates through every C and C++ allocation name compiled
// code uses; the test checks that each lands in the engine heaps.
#include <cstdlib>
#include <new>
#include "tests/support/modules/modheap.h"

namespace {
// Runs up by one per Counted destroyed and is not reset here, so a reader compares the values
// before and after a delete.
int g_destroyed = 0;

// The non-trivial destructor makes new[] keep the element count with the block, so delete[] knows
// how many destructors to run.
struct Counted {
  int v = 5;
  ~Counted() { ++g_destroyed; }
};

struct Huge {
  char bytes[512u << 20];  // more than both arenas together
};

void* c_malloc(std::size_t n) { return std::malloc(n); }
void c_free(void* p) { std::free(p); }
void* c_calloc(std::size_t n, std::size_t size) { return std::calloc(n, size); }
void* c_realloc(void* p, std::size_t n) { return std::realloc(p, n); }
ModHeapCell* new_cell(int v) { return new ModHeapCell{v, {}}; }
void delete_cell(ModHeapCell* c) { delete c; }
// Calls the deallocation function alone, with no destructor run; ModHeapCell has only ints, so
// nothing is skipped.
void delete_plain(ModHeapCell* c) { operator delete(c); }
int* new_ints(std::size_t n) { return new int[n]; }
void delete_ints(int* p) { delete[] p; }
void* new_counted(std::size_t n) { return new Counted[n]; }
// The cast back to Counted is needed for the destructors to run: an array of 3 raises g_destroyed
// by 3.
void delete_counted(void* p) { delete[] static_cast<Counted*>(p); }
int destroyed() { return g_destroyed; }
ModHeapCell* new_cell_nothrow(int v) { return new (std::nothrow) ModHeapCell{v, {}}; }
char* new_chars_nothrow(std::size_t n) { return new (std::nothrow) char[n]; }
void delete_nothrow(ModHeapCell* c) { operator delete(c, std::nothrow); }
void delete_array_nothrow(char* p) { operator delete[](p, std::nothrow); }
void* new_huge() { return new Huge; }
void* new_huge_nothrow() { return new (std::nothrow) Huge; }

// Filled by position, so the order must follow ModHeapEntry; delete_cell, delete_plain and
// delete_nothrow share a signature, and swapping them would still compile.
const ModHeapEntry kEntry = {
    c_malloc,          c_free,           c_calloc,       c_realloc,      new_cell,
    delete_cell,       delete_plain,     new_ints,       delete_ints,    new_counted,
    delete_counted,    destroyed,        new_cell_nothrow, new_chars_nothrow, delete_nothrow,
    delete_array_nothrow, new_huge,      new_huge_nothrow};
}  // namespace

extern "C" const ModHeapEntry* _DLL_ENTRY() { return &kEntry; }
