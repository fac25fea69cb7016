// The entry table of the loader's test modules.
#pragma once
struct ModTestEntry {
  int (*count)(int step);          // module-local state
  unsigned (*hash)(const char*);   // calls an engine function
  int (*read_flag)();              // reads exported data
  void* (*alloc)(unsigned size);   // engine heap through the export list
};
