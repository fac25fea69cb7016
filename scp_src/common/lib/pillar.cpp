// Friendship talks: a friend's level raised with the standard messages, and
// the seven pillars (flag_int 13..19), each a friend id whose hashira_flag
// word-0 flag is set while it holds the pillar. Slots and levels come from
// the save: an id outside the table names no flag, one outside the friend
// ids (1..64) or without a sheet row is named "???".
#include <cstring>
#include "base/dev_line.h"
#include "base/trace.h"
#include "scp_src/common/scene.h"
#include "ui/scp_msg.h"

SCP_LIB extern const char dummy_name[] = "???";

namespace {
constexpr s32 kLevelTop = 7;
constexpr s32 kFriendMax = 64;
constexpr u32 kSlotFirst = 13;  // flag_int 13..19
constexpr s32 kSlots = 7;
constexpr u32 kFlagNoOffer = 1476;
constexpr s32 kWaitFrames = 10;
constexpr s32 kSlotCount = 12, kSlotPoints = 15, kSlotName = 29, kSlotType = 30, kSlotParam = 31;
constexpr s32 kMsgNewFriend = 770020, kMsgRaised = 770022, kMsgPoints = 770023, kMsgTop = 770024;
constexpr s32 kMsgOffer[] = {770082, 770083, 770084};
constexpr s32 kMsgCount = 770108, kMsgSeventh = 770110, kMsgFull = 770112, kMsgWhich = 770113, kMsgLeaves = 770115;

const char* friend_name(s32 id) {
  const char* n = id >= 1 && id <= kFriendMax ? scp_friend_name_get(id) : nullptr;
  return n ? n : dummy_name;
}

s32 slot(s32 k) { return flag_int(kSlotFirst + u32(k)); }
void slot_set(s32 k, s32 id) { flag_int_set(kSlotFirst + u32(k), s16(id)); }

// Word `word` (0 or 1) of the friend's row; 0 (no flag) outside the table.
u32 pillar_flag(s32 id, s32 word) {
  if (id < 0 || id >= kHashiraRows) return 0;
  const s32 f = hashira_flag[id][word];
  return f > 0 ? u32(f) : 0;
}
void pillar_on(s32 id) {
  if (const u32 f = pillar_flag(id, 0)) flag_bit_set(f);
}
void pillar_off(s32 id) {
  for (s32 w = 0; w < 2; ++w)
    if (const u32 f = pillar_flag(id, w)) flag_bit_clr(f);
}

void wait_if(s32 on) {
  if (on) TsWait(kWaitFrames);
}

// The pillars held (ids above 0), or -1 when id holds one already.
s32 pillar_count(s32 id) {
  s32 n = 0;
  for (s32 k = 0; k < kSlots; ++k) {
    const s32 s = slot(k);
    if (s <= 0) continue;
    if (s == id) return -1;
    ++n;
  }
  return n;
}

// The first empty slot (filled slots are 0..n-1, so this is slot n; a save
// with a gap keeps the pillars behind it).
s32 free_slot() {
  for (s32 k = 0; k < kSlots; ++k)
    if (slot(k) <= 0) return k;
  return -1;
}

// All seven taken: the player picks the friend who leaves (slot 6 listed
// first); a cancel asks again. Any other refusal of the choice (no message,
// no window) ends it with nothing changed.
void replace_pillar(s32 id) {
  scp_message(kMsgFull);
  scp_message(kMsgWhich);
  // The names are copied: a sheet name may live in a short-lived buffer.
  char names[kSlots][64];
  for (s32 c = 0; c < kSlots; ++c) {
    const s32 s = slot(kSlots - 1 - c);
    const char* from = s == 0 ? dummy_name : friend_name(s);
    size_t n = 0;
    while (n + 1 < sizeof names[c] && from[n]) ++n;
    std::memcpy(names[c], from, n);
    names[c][n] = 0;
  }
  s32 c;
  while ((c = scp_message_select(names[0], names[1], names[2], names[3], names[4], names[5], names[6])) ==
         MSG_SEL_CANCEL)
    scp_message(kMsgWhich);
  if (c < 0 || c >= kSlots) {
    gh_dev_line("scp_message_hashiraCnt: the choice answered %d: pillar of %d not given", c, id);
    return;
  }
  const s32 k = kSlots - 1 - c;
  const s32 leaving = slot(k);
  scp_message_val_str_set(kSlotName, friend_name(leaving));
  scp_message(kMsgLeaves);
  pillar_off(leaving);
  slot_set(k, id);
  pillar_on(id);
}
}  // namespace

SCP_LIB void scp_inc_tomodachi_ex(s32 id, s32 points, s32 show, s32 wait_after, s32 wait_before) {
  const s32 lv = friend_point(2, id, 0);
  const bool talk = show == 1;
  if (lv >= kLevelTop) {
    if (talk) {
      wait_if(wait_before);
      scp_message(kMsgTop);
    }
  } else if (lv >= 0) {
    const s32 now = friend_point(1, id, points);
    if (talk) {
      wait_if(wait_before);
      scp_message_val_str_set(kSlotName, friend_name(id));
      scp_message(kMsgRaised);
      scp_message_val_int_set(kSlotPoints, points);
      scp_message(kMsgPoints);
      if (now >= kLevelTop) scp_message(kMsgTop);
    }
  } else {
    friend_point(1, id, points);
    if (talk) {
      wait_if(wait_before);
      scp_message_val_str_set(kSlotName, friend_name(id));
      scp_message(kMsgNewFriend);
    }
  }
  scp_message_wait();
  scp_message_close();
  wait_if(wait_after);
}

SCP_LIB s32 scp_message_YN_tomoHashira(s32 id) {
  if (flag_bit(kFlagNoOffer)) return 0;
  const char* type = scp_friend_type_get(id);
  const char* param = scp_friend_param_name_get(id);
  TsWait(kWaitFrames);
  scp_message_val_str_set(kSlotName, friend_name(id));
  scp_message_val_str_set(kSlotType, type);
  scp_message_val_str_set(kSlotParam, param);
  for (s32 m : kMsgOffer) scp_message(m);
  // Only a yes accepts: the choice answers -1 when it could not be asked.
  return scp_message_YN() == 1 ? 1 : 0;
}

SCP_LIB void scp_message_hashiraCnt(s32 id, s32 wait_after) {
  const s32 n = pillar_count(id);
  gh_trace("scp_get_hitoHashira_cnt %d", n);
  if (n < 0) return;
  TsWait(kWaitFrames);
  if (n < kSlots) {
    if (n < kSlots - 1) {
      scp_message_val_int_set(kSlotCount, n + 1);
      scp_message(kMsgCount);
    } else {
      scp_message(kMsgSeventh);
    }
    slot_set(free_slot(), id);
    pillar_on(id);
  } else {
    replace_pillar(id);
  }
  scp_message_wait();
  scp_message_close();
  wait_if(wait_after);
}
