// Resource lists: reference-counted records of loaded files, found by number
// or name, loaded by a background task, set up by an init callback when the
// data is in and torn down by a done callback when the last user lets go.
// Every list has its own head record (see docs/resources.md).
#pragma once
#include "base/types.h"

struct _RESOURCE_WORK;
using ResourceFunc = void (*)(_RESOURCE_WORK* rec);

inline constexpr int kResourceNameSize = 64;

// One allocation: the record, then `user` bytes of the caller's area.
struct _RESOURCE_WORK {
  _RESOURCE_WORK* next;
  _RESOURCE_WORK* prev;
  void* file;
  void* user;
  char fname[kResourceNameSize];
  char name[kResourceNameSize];
  s32 id;
  s32 opt;
  s32 flag;
  s32 smf;  // users
  ResourceFunc done_func;
  ResourceFunc init_func;
};

enum : s32 {
  RES_OWN_FILE = 0x1,   // the file is freed with the record
  RES_LOADING = 0x2,
  RES_FREE_REQ = 0x4,   // freeing requested during the load, or the load failed
  RES_READY = 0x400,    // data in, init done
  RES_RESIDENT = 0x1000,
};

// Makes a head: an empty list is a head whose links point at itself.
void resource_head_init(_RESOURCE_WORK* head);

_RESOURCE_WORK* resource_create(_RESOURCE_WORK* head, s32 id, const char* name, s32 user_size, s32 flag,
                                ResourceFunc init_func, ResourceFunc done_func, s32 opt);
_RESOURCE_WORK* resource_find(_RESOURCE_WORK* head, s32 id, const char* name);
// Yields frame by frame until the record is ready (task code only); null when
// there is none, or once it has gone or its load ended without data.
_RESOURCE_WORK* resource_find_wait(_RESOURCE_WORK* head, s32 id, const char* name);
_RESOURCE_WORK* resource_read(_RESOURCE_WORK* head, const char* fname, s32 id, const char* name, s32 user_size,
                              s32 flag, ResourceFunc init_func, ResourceFunc done_func, s32 opt);
_RESOURCE_WORK* resource_entry(_RESOURCE_WORK* head, const char* fname, s32 id, const char* name, s32 user_size,
                               s32 flag, ResourceFunc init_func, ResourceFunc done_func, s32 opt, void* file,
                               s32 owned);
void _resource_free(_RESOURCE_WORK* rec);
void resource_free_res(_RESOURCE_WORK* rec);
void resource_all_free(_RESOURCE_WORK* head);
// The loader task of resource_read (work = the record).
struct _TsSys;
void resource_read_ctrl(_TsSys* task);
