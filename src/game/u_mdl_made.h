// Models made from the entries of a loaded pack, once each: the owner of
// the pack keeps one of these beside it and releases it with the pack.
#pragma once
#include "base/types.h"

struct _PS2_MODEL;

struct PackModels {
  static constexpr int kMax = 16;
  struct Row {
    const void* entry;
    _PS2_MODEL* mdl;
  };
  Row row[kMax];
  int n;

  // The model of the pack's entry `name`: made the first time it is asked
  // for, the same one after. Null without the entry, when the model cannot
  // be made or when kMax models are made already.
  _PS2_MODEL* get(void* pack, u32 size, const char* name);
  // Deletes every model made (before the pack itself is freed).
  void release();
};
