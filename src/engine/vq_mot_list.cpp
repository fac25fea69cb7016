// Motion lists: a loaded motion pack prepared in place, or a created list of
// motion addresses owning its motions.
#include <algorithm>
#include <cstring>
#include "engine/endian.h"
#include "engine/vq_alloc.h"
#include "engine/vq_file_size.h"
#include "engine/vq_fs_ext.h"
#include "engine/vq_mot.h"
#include "engine/vqfa.h"
#include "sdk/tpl.h"

namespace {
constexpr u32 kCreatedEntry = 32;

bool created(const _PS2_MOTION_LIST* ml) { return ml->flag == MOT_LIST_CREATED; }
ptr32<_PS2_MOTION>& slot(_PS2_MOTION_LIST* ml, s32 n) {
  return *reinterpret_cast<ptr32<_PS2_MOTION>*>(reinterpret_cast<u8*>(ml + 1) + kCreatedEntry * u32(n));
}
bool in_range(const _PS2_MOTION_LIST* ml, s32 n) { return n >= 0 && n < ml->nmot; }

// Bytes the image at `p` may span: the file loaded into the heap block
// holding it, else the rest of its bank of game memory.
u64 image_room(const void* p) {
  const u64 room = tpl_bank_room(p);
  if (const u32 n = vq_file_size(p)) return std::min<u64>(n, room);
  return room;
}

// Entry n (in range) of a list, null when empty or too small for a motion head.
_PS2_MOTION* entry(_PS2_MOTION_LIST* ml, s32 n) {
  if (created(ml)) return slot(ml, n);
  if (vqfa_size(ml, n) < 48) return nullptr;
  return static_cast<_PS2_MOTION*>(vqfa_data(ml, n));
}

// Preparing an entry converts its bytes, so none may lie over the directory.
bool entries_after_directory(const _PS2_MOTION_LIST* ml) {
  const u64 dir_end = 8 + u64(vqfa_nfile(ml)) * u64(vqfa_loc_size(ml));
  for (s32 i = 0; i < vqfa_nfile(ml); ++i)
    if (vqfa_size(ml, i) && u64(static_cast<const u8*>(vqfa_data(ml, i)) - reinterpret_cast<const u8*>(ml)) < dir_end)
      return false;
  return true;
}

void dev(s32 line, const char* what, const void* ml, s32 n) {
  fs_dev_line("%s:%d:motion list %p: %s %d", "vq_mot_list.cpp", line, ml, what, n);
}
}  // namespace

_PS2_MOTION* InitMotionData(_PS2_MOTION* mot) { return InitMotionDataSize(mot, mot ? image_room(mot) : 0); }

_PS2_MOTION_LIST* InitMotionList(_PS2_MOTION_LIST* ml) { return InitMotionListSize(ml, ml ? image_room(ml) : 0); }

_PS2_MOTION_LIST* InitMotionListSize(_PS2_MOTION_LIST* ml, u64 room) {
  if (!ml) return ml;
  if (!vqfa_check(ml, room) || !entries_after_directory(ml)) {
    // Refused: the list then holds nothing.
    dev(__LINE__, "damaged pack, entries", ml, room >= 4 ? vqfa_nfile(ml) : 0);
    if (room >= sizeof(_PS2_MOTION_LIST)) {
      ml->nmot = 0;
      ml->flag = 0;
    }
    return ml;
  }
  ml->nmot = s32(le32_to_host(u32(ml->nmot)));
  ml->flag = 0;
  for (s32 i = 0; i < ml->nmot; ++i) {
    const s32 size = vqfa_size(ml, i);
    if (!size) continue;
    auto* m = InitMotionDataSize(static_cast<_PS2_MOTION*>(vqfa_data(ml, i)), u64(size));
    if (size >= 48 && motion_prepared(m)) m->list_num = i;
  }
  return ml;
}

_PS2_MOTION_LIST* CreateMotionList(s32 n, _PS2_MOTION_LIST* src) {
  if (n < 0 || u64(n) * kCreatedEntry + sizeof(_PS2_MOTION_LIST) > 0x7FFFFFFF) {
    dev(__LINE__, "cannot create with entries", src, n);
    return nullptr;
  }
  auto* ml = static_cast<_PS2_MOTION_LIST*>(_vq_mallocf(u32(sizeof(_PS2_MOTION_LIST) + kCreatedEntry * u32(n)), 0));
  if (!ml) return nullptr;
  ml->nmot = n;
  store_le16(&ml->loc_size, kCreatedEntry);
  ml->flag = MOT_LIST_CREATED;
  if (!src) return ml;
  // Copies of a prepared pack's motions; they keep pointing at its key data.
  const s32 count = std::min(n, created(src) ? 0 : src->nmot);
  for (s32 i = 0; i < count; ++i) {
    const s32 size = vqfa_size(src, i);
    _PS2_MOTION* m = entry(src, i);
    if (!m || !motion_prepared(m)) continue;
    void* copy = _vq_malloc(u32(size));
    if (!copy) continue;
    std::memcpy(copy, m, u32(size));
    slot(ml, i) = static_cast<_PS2_MOTION*>(copy);  // prepared already
  }
  return ml;
}

_PS2_MOTION* AddMotionList(_PS2_MOTION_LIST* ml, _PS2_MOTION* mot, s32 no) {
  if (!ml || !created(ml)) return nullptr;
  if (!in_range(ml, no)) {
    dev(__LINE__, "entry out of range", ml, no);
    return nullptr;
  }
  _PS2_MOTION* old = slot(ml, no);
  slot(ml, no) = mot;
  return old;
}

void FreeMotionList(_PS2_MOTION_LIST* ml) {
  if (!ml) return;
  if (created(ml))
    for (s32 i = 0; i < ml->nmot; ++i)
      if (_PS2_MOTION* m = slot(ml, i)) {
        _vq_free(m);
        slot(ml, i) = nullptr;
      }
  _vq_free(ml);
}

s32 CheckMotion(_PS2_MOTION_LIST* ml, s32 n) {
  if (!ml || !in_range(ml, n)) return 0;
  const _PS2_MOTION* m = entry(ml, n);
  return m && motion_prepared(m) ? 1 : 0;
}

_PS2_MOTION* GetMotion(_PS2_MOTION_LIST* ml, s32 n) {
  if (!ml || ml->nmot <= 0) return nullptr;
  if (!CheckMotion(ml, n)) n = 0;
  // Motion 0 untested: the pose functions refuse it when it is not prepared.
  return entry(ml, n);
}
