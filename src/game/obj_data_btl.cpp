// The character pack (".btl"): its directory checked against the loaded size
// before anything in it is followed, and its entries prepared in place.
#include <algorithm>
#include "engine/vq_gs_mdl.h"
#include "engine/vq_mot.h"
#include "engine/vqfa.h"
#include "game/map_data.h"

namespace {
constexpr s32 kEntries = 3;  // model, motion list, motion-event list
}

bool btl_check(const void* pack, u64 size, BtlEntries* out) {
  *out = BtlEntries{};
  if (!vqfa_check(pack, size) || vqfa_nfile(pack) < 1) return false;
  const u64 dir_end = sizeof(VqfaHeader) + u64(vqfa_nfile(pack)) * u64(vqfa_loc_size(pack));
  const auto* base = static_cast<const u8*>(pack);
  u64 from[kEntries] = {}, to[kEntries] = {};
  for (s32 i = 0; i < std::min(kEntries, vqfa_nfile(pack)); ++i) {
    const u64 n = u64(vqfa_size(pack, i));
    if (!n) continue;
    from[i] = u64(static_cast<const u8*>(vqfa_data(pack, i)) - base);
    to[i] = from[i] + n;
    if (from[i] % 4 || from[i] < dir_end) return false;
    // A motion list needs at least its head: a refused list is marked empty there.
    if (i > 0 && n < sizeof(_PS2_MOTION_LIST)) return false;
    for (s32 j = 0; j < i; ++j)
      if (to[j] > from[j] && from[i] < to[j] && from[j] < to[i]) return false;
    out->data[i] = vqfa_data(pack, i);
    out->size[i] = u32(n);
  }
  return out->size[0] != 0;
}

void btl_prepare(const BtlEntries& e, _PS2_MODEL** mdl, void** mol, void** mol_m) {
  *mdl = InitModelData(e.data[0], e.size[0]);
  void** lists[2] = {mol, mol_m};
  for (s32 i = 1; i < kEntries; ++i)
    *lists[i - 1] = e.size[i] ? InitMotionListSize(static_cast<_PS2_MOTION_LIST*>(e.data[i]), e.size[i]) : nullptr;
}
