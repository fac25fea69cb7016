// An effect loader for the benchmarks whose effect models are listed
// already (resource_entry from memory): nothing is read from the disc.
#pragma once
#include "effect/effect_res.h"
#include "game/u_resource.h"

inline _RESOURCE_WORK* bench_listed_only(_RESOURCE_WORK* head, const char*, s32 id, const char* name, s32, s32,
                                         ResourceFunc, ResourceFunc, s32) {
  _RESOURCE_WORK* r = resource_find(head, id, name);
  if (r) ++r->smf;
  return r;
}
inline constexpr EffectLoader kBenchListedOnly{bench_listed_only, [] {}};
