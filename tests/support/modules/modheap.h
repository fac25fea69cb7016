// The entry table of the heap test module: each member reaches the engine
// heaps through one of the C and C++ allocation names a module may import.
#pragma once
#include <cstddef>

struct ModHeapCell {
  int value;
  int pad[7];
};

struct ModHeapEntry {
  void* (*c_malloc)(std::size_t size);
  void (*c_free)(void* p);
  void* (*c_calloc)(std::size_t count, std::size_t size);
  void* (*c_realloc)(void* p, std::size_t size);
  ModHeapCell* (*new_cell)(int value);             // new T
  void (*delete_cell)(ModHeapCell* c);             // delete T (sized)
  void (*delete_plain)(ModHeapCell* c);            // operator delete (p)
  int* (*new_ints)(std::size_t count);             // new int[n]
  void (*delete_ints)(int* p);                     // delete[] (unsized)
  void* (*new_counted)(std::size_t count);         // new T[n], T with a destructor
  void (*delete_counted)(void* p);                 // delete[] (sized)
  int (*destroyed)();                              // destructor runs so far
  ModHeapCell* (*new_cell_nothrow)(int value);     // new (std::nothrow) T
  char* (*new_chars_nothrow)(std::size_t count);   // new (std::nothrow) char[n]
  void (*delete_nothrow)(ModHeapCell* c);          // operator delete (p, nothrow)
  void (*delete_array_nothrow)(char* p);           // operator delete[] (p, nothrow)
  void* (*new_huge)();                             // new T larger than every heap
  void* (*new_huge_nothrow)();                     // the same, nothrow
};
