// Elevators: the kinds, the scene entry's standing cars and animation
// sub-fields, the standing slots and the car animation (see scp_elv.h).
#include "script/scp_elv.h"
#include <cstdio>
#include <cstring>
#include "base/dev_line.h"
#include "base/trace.h"
#include "engine/s_system.h"
#include "engine/vq_alloc.h"
#include "engine/vq_fb.h"
#include "engine/vq_fld.h"
#include "engine/vq_fld_run.h"
#include "engine/vq_fs.h"
#include "engine/vq_sys.h"
#include "game/cam.h"
#include "game/debug_print.h"
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/obj.h"
#include "game/u_etc.h"
#include "platform/snd_if.h"
#include "script/scp_find.h"
#include "script/scp_subfld.h"
#include "ui/scp_picture.h"

// Each map's lifts are prepared once and then looked up by uid. enum_elv_type collects the parts
// of each kind, builds their standing cars and stores the sub-fields in elv_worl_tbl, which the
// other functions read. scp_elv_move finds the part and its row, swaps the standing car for an
// animation sub-field and steps that field while copying the car's height to the riders. The rows
// hold raw pointers into the current field, so enum_elv_type has to run again after a field change
// and before any lookup or ride.
ELV_WORL_TBL elv_worl_tbl[kElvKinds] = {
    {"elv_ita_d", "elv_ita_u", "a_elv_ita_d_01", "a_elv_ita_d_02", "a_elv_ita_u_01", "a_elv_ita_u_02", 0, {}, {}, {}, {}, {}},
    {"elv_ita_haikyo_d", "elv_ita_haikyo_u", "a_elv_ita_haikyo_d_01", "a_elv_ita_haikyo_d_02", "a_elv_ita_haikyo_u_01",
     "a_elv_ita_haikyo_u_02", 0, {}, {}, {}, {}, {}},
    {"gondola_d", "gondola_u", "a_gondola_d", "a_gondola_d_02", "a_gondola_u", "a_gondola_u_02", 1, {}, {}, {}, {}, {}},
    {"elv_hotel_d", "elv_hotel_u", "a_elv_hotel_d_01", "a_elv_hotel_d_02", "a_elv_hotel_u_01", "a_elv_hotel_u_02", 0,
     {}, {}, {}, {}, {}},
    {"elv_ita_mu_d", "elv_ita_mu_u", "a_elv_ita_mu_d_01", "a_elv_ita_mu_d_02", "a_elv_ita_mu_u_01", "a_elv_ita_mu_u_02",
     0, {}, {}, {}, {}, {}},
    {"elv_pit_d", "elv_pit_u", "a_elv_pit_d_01", "a_elv_pit_d_02", "a_elv_pit_u_01", "a_elv_pit_u_02", 0, {}, {}, {}, {},
     {}},
    {"elv_bill_d", "elv_bill_u", "a_elv_bill_d_01", "a_elv_bill_d_02", "a_elv_bill_u_01", "a_elv_bill_u_02", 0, {}, {},
     {}, {}, {}},
};
s32 elv_enum_c;

const ElvSlot elv_slot[kElvSlots] = {{0, 0.0f},    {-90, 14.0f}, {90, 14.0f},  {0, 14.0f},  {180, 14.0f},
                                     {-45, 17.0f}, {-135, 17.0f}, {45, 17.0f}, {135, 17.0f}};
// Several lists laid end to end, entered at the index scp_elv_pos_set chooses: 0 and 3 for a party
// alone, 7 and 10 for a party with guests, 14 for the guests themselves. Moving an entry shifts
// the lists after it.
const s32 elv_slot_order[kElvOrder] = {0, 1, 2, 3, 1, 2, 4, 4, 6, 8, 2, 1, 8, 6, 3, 5, 7};

namespace {
constexpr s32 kCtrlHead = 24;        // the standing cars' control list
constexpr s32 kDebugSwitch = 3847;  // cleared by every ride
constexpr s32 kCarUidMax = 20000;
constexpr s32 kFadeOutMode = 10, kFadeOutFrames = 30;
constexpr s32 kGondolaDelayDown = 60, kGondolaDelayUp = 100;

_FLD_ENV* current_field() { return CurrentFld ? CurrentFld->fld : nullptr; }

void* load_model(const char* name, s32* size) {
  char path[96];
  std::snprintf(path, sizeof path, "common/system/%s.map", name);
  *size = 0;
  void* data = FsAllocWX(path, size);
  if (!data) gh_dev_line("elevator: %s missing", path);
  return data;
}

_SCP_SUBFLD* load_anim(const char* name) {
  char path[96];
  std::snprintf(path, sizeof path, "common/system/%s.map", name);
  return scp_subfld_entry(path);
}

// A private copy of a loaded model as a still, shown car at the part.
_SCP_SUBFLD* standing_car(const void* data, s32 size, const _FLD_OBJ* part) {
  if (!data || size <= 0) return nullptr;
  void* copy = _vq_malloc(u32(size));
  if (!copy) {
    gh_dev_line("elevator: no room for a standing car");
    return nullptr;
  }
  std::memcpy(copy, data, size_t(size));
  _SCP_SUBFLD* sub = scp_subfld_entry_mem(copy, &gSystemGrp[kCtrlHead], 0);
  if (!sub) return nullptr;
  const f32 rot[3] = {0.0f, part->rot[1], 0.0f};
  scp_subfld_pos_rot(sub, part->pos, rot);
  scp_subfld_flag(sub, 0, 1);
  return sub;
}

void enum_kind(_FLD_ENV* fld, ELV_WORL_TBL& t) {
  // Entries that no later step fills must read as null: parts below the uid base and refused cars
  // leave holes in elv_enum_fld.
  std::memset(t.elv_fld, 0, sizeof t.elv_fld);
  std::memset(t.elv_enum, 0, sizeof t.elv_enum);
  std::memset(t.elv_enum_fld, 0, sizeof t.elv_enum_fld);
  t.elv_enum_c[0] = t.elv_enum_c[1] = 0;
  // Index 0 is the up model in elv_enum and elv_enum_fld, but the down model in elv_fld. An index
  // from one must not be used on the other.
  t.elv_enum_c[0] = fld_enum_obj_name(fld, t.elv_ita_u, t.elv_enum[0], kElvEnumMax);
  t.elv_enum_c[1] = fld_enum_obj_name(fld, t.elv_ita_d, t.elv_enum[1], kElvEnumMax);
  bool marked = false;
  for (s32 u = 0; u < 2; ++u)
    for (s32 i = 0; i < t.elv_enum_c[u]; ++i) {
      _FLD_OBJ* p = t.elv_enum[u][i];
      // A part may share the model without serving a map link. It stays in the list, but gets no
      // flags and no standing car.
      if (p->uid < kElvUidBase) continue;
      p->flag |= (u == 0 ? FOBJ_ELV_UP : FOBJ_ELV_DOWN) | FOBJ_ELV_HIDDEN;
      marked = true;
    }
  // A kind without a linked part loads no models, so its elv_fld entries stay null although its
  // part counts may not be zero.
  if (!marked) return;
  flag_bit_set(kElvFlagMap);
  ++elv_enum_c;
  s32 size_u = 0, size_d = 0;
  void* up = load_model(t.a_elv_ita_u_01, &size_u);
  void* down = load_model(t.a_elv_ita_d_01, &size_d);
  for (s32 u = 0; u < 2; ++u)
    for (s32 i = 0; i < t.elv_enum_c[u]; ++i) {
      const _FLD_OBJ* p = t.elv_enum[u][i];
      if (p->uid < kElvUidBase) continue;
      t.elv_enum_fld[u][i] = u == 0 ? standing_car(up, size_u, p) : standing_car(down, size_d, p);
    }
  // The loaded images themselves become the departure animations (the
  // field takes them over, so the copies are made first).
  t.elv_fld[0][0] = down ? scp_subfld_entry_mem(down, nullptr, 0) : nullptr;
  t.elv_fld[0][1] = load_anim(t.a_elv_ita_d_02);
  t.elv_fld[1][0] = up ? scp_subfld_entry_mem(up, nullptr, 0) : nullptr;
  t.elv_fld[1][1] = load_anim(t.a_elv_ita_u_02);
}

// Tests the leader bit, so a follower passed on its own counts as a single rider.
bool rides_in_party(const _OBJECT* o) { return o && (o->stat & OBJ_STAT_LEADER); }

// f(o) for obj and its chain, then for each guest and its chain.
template <class F>
void each_rider(_OBJECT* obj, _OBJECT** guest, s32 guest_num, F f) {
  auto chain = [&](_OBJECT* o) {
    if (!o) return;
    if (!rides_in_party(o)) {
      f(o);
      return;
    }
    for (s32 k = 0; k < 4; ++k)
      if (_OBJECT* m = scp_find_object_party(o, k)) f(m);
  };
  chain(obj);
  for (s32 j = 0; guest && j < guest_num; ++j) chain(guest[j]);
}

_OBJECT g_cam_stand;  // the frozen copy the camera watches while the car leaves
}  // namespace

s32 enum_elv_type() {
  elv_enum_c = 0;
  _FLD_ENV* fld = current_field();
  // With no field, zero counts keep elv_sub_fld_find from following old part pointers.
  if (!fld) {
    for (ELV_WORL_TBL& t : elv_worl_tbl) {
      std::memset(t.elv_fld, 0, sizeof t.elv_fld);
      t.elv_enum_c[0] = t.elv_enum_c[1] = 0;
    }
    return 0;
  }
  for (ELV_WORL_TBL& t : elv_worl_tbl) enum_kind(fld, t);
  gh_trace("elevator kinds %d", elv_enum_c);
  return elv_enum_c > 0 ? 1 : 0;
}

_SCP_SUBFLD* elv_sub_fld_find(s32 uid) {
  for (ELV_WORL_TBL& t : elv_worl_tbl)
    for (s32 u = 0; u < 2; ++u)
      for (s32 i = 0; i < t.elv_enum_c[u] && i < kElvEnumMax; ++i)
        if (t.elv_enum[u][i] && t.elv_enum[u][i]->uid == uid) return t.elv_enum_fld[u][i];
  return nullptr;
}

ELV_WORL_TBL* elv_part_find(s32 n, _FLD_FIND* out, s32* up) {
  _FLD_FIND f{};
  if (!fld_find_obj_uid(current_field(), kElvUidBase + n, &f) || !f.name) return nullptr;
  for (ELV_WORL_TBL& t : elv_worl_tbl) {
    const bool is_up = std::strcmp(f.name, t.elv_ita_u) == 0;
    if (!is_up && std::strcmp(f.name, t.elv_ita_d) != 0) continue;
    if (out) *out = f;
    if (up) *up = is_up ? 1 : 0;
    return &t;
  }
  return nullptr;
}

// A full turn is 65536 units, so a rotation of 1.5708 radians gives 16384.
s32 elv_part_facing(const _FLD_OBJ* part) { return f2i_sat(65536.0f * part->rot[1] / 6.2831853f); }

void scp_elv_flag(_OBJECT* obj, _OBJECT** guest, s32 guest_num, s32 on) {
  each_rider(obj, guest, guest_num, [on](_OBJECT* o) {
    if (on) o->stat |= OBJ_STAT_FLOOR;
    else o->stat &= ~OBJ_STAT_FLOOR;
  });
}

void scp_elv_pos_set(f32 dst[][4], s32 party_num, s32 guest_num, const f32 pos[4], s32 rot) {
  auto slot = [&](f32* out, s32 s) {
    const ElvSlot& e = elv_slot[s];
    // The slot angles are multiples of 45 degrees, so the division is exact: 90 gives 16384 and
    // -45 gives -8192. The sum is unsigned so that a large facing wraps instead of overflowing.
    move_posi_calc(out, pos, s32(u32(rot) + u32(65536 * e.angle / 360)), e.dist);
  };
  // Riders past the order list: no slot is tabled for them.
  auto ordered = [&](f32* out, s32 i) {
    if (i < 0 || i >= kElvOrder) {
      gh_dev_line("scp_elv_pos_set: rider %d has no slot, S0", i);
      slot(out, 0);
      return;
    }
    slot(out, elv_slot_order[i]);
  };
  // A pair that includes a guest stands side by side in S1 and S2. A party of two without guests
  // goes on to the order list and takes S0 and S1.
  if ((party_num == 0 && guest_num == 2) || (party_num == 1 && guest_num == 1)) {
    slot(dst[0], 1);
    slot(dst[1], 2);
    return;
  }
  if (party_num <= 0) {
    for (s32 j = 0; j < guest_num; ++j) ordered(dst[j], j);
    return;
  }
  // Four members with guests start at 10 and take S2, S1, S8 and S6, and the guests then take S3,
  // S5 and S7 from index 14. A fourth guest would be index 17, past the list, and gets S0.
  const s32 s = party_num == 4 ? (guest_num > 0 ? 10 : 3) : (guest_num > 0 ? 7 : 0);
  for (s32 k = 0; k < party_num; ++k) ordered(dst[k], s + k);
  for (s32 j = 0; j < guest_num; ++j) ordered(dst[party_num + j], 14 + j);
}

void scp_elv_move(_OBJECT* obj, s32 n, _OBJECT** guest, s32 guest_num, s32 mode, s32 opt) {
  flag_bit_clr(kDebugSwitch);
  _FLD_FIND part{};
  s32 up = 0;
  ELV_WORL_TBL* t = elv_part_find(n, &part, &up);
  if (!t) {
    gh_trace("elevator ride %d: no part", n);
    gh_dev_line("scp_elv_move: no elevator part for link %d", n);
    return;
  }
  const bool arrival = mode == 1;
  gh_trace("elevator ride %d mode %d", n, mode);
  // The camera gets a copy fixed at the part, so it doesn't follow the rider's changing height.
  // The copy is static because the camera still watches it after a departure returns, and its
  // links are cleared to keep it out of the object list.
  if (obj && !opt) {
    g_cam_stand = *obj;
    g_cam_stand.next = g_cam_stand.prev = nullptr;
    for (int i = 0; i < 3; ++i) g_cam_stand.pos[i] = part.mobj->pos[i];
    trace_camera_set(&g_cam_stand);
    obj->scp_prev_rot = obj->rot[1];
    // The event bit is still set on return; scp_elv_out_obj ends with _scp_event_end, which clears
    // it.
    obj->stat |= OBJ_STAT_EVENT;
  }
  _SCP_SUBFLD* stand = elv_sub_fld_find(kElvUidBase + n);
  // Here up is 1 for the up model, which matches the order of elv_fld.
  _SCP_SUBFLD* anim = t->elv_fld[up][arrival ? 1 : 0];
  _FLD_FIND car{};
  // The car is looked up under the map part's own model name. Without it the animation still
  // plays, but the riders keep their height.
  bool carried = anim && anim->fld && fld_find_obj_name(anim->fld, part.name, 0, kCarUidMax, &car) && car.mobj;
  if (!carried) {
    debug_print_add("エレベータのアニメーションFLDの構成が間違っています");
    gh_dev_line("elevator: the animation of %.63s has no car part", part.name);
  }
  // se_id is set only for departure sounds, so the stop at the end leaves an arrival sound
  // playing.
  s32 se = -1, se_id = -1;
  if (t->raid_type == 0) {
    if (arrival) PlaySe(0, kElvSeArrive);
    else se = PlaySe(0, se_id = up ? kElvSeUp : kElvSeDown);
  } else if (arrival) {
    DelayPlaySe(0, kGondolaSeArrive, up ? kGondolaDelayUp : kGondolaDelayDown, nullptr);
  } else {
    se = PlaySe(0, se_id = kGondolaSeLeave);
  }
  if (anim && anim->fld) {
    // The same sub-field serves each ride of its kind, so it has to be rewound and moved to this
    // part first.
    fld_anim_frame_all(anim->fld, 0);
    const f32 rot[3] = {0.0f, part.mobj->rot[1], 0.0f};
    scp_subfld_pos_rot(anim, part.mobj->pos, rot);
    scp_subfld_flag(anim, 0, 1);
  }
  scp_subfld_flag(stand, 0, 0);
  if (!arrival && !opt) FadeSet(kFadeOutMode, kFadeOutFrames);
  scp_elv_flag(obj, guest, guest_num, 0);
  // The ride lasts at most half the end frame: an end frame of 120 gives 60 passes. Without an
  // animation m is 0 and the loop never waits.
  const s32 m = anim && anim->fld ? fld_get_end_frame(anim->fld) / 2 : 0;
  // A finished fade cuts the ride short on a departure with opt 0, which starts its own fade
  // above, and on an arrival with opt set.
  const bool fade_ends = arrival ? (obj && opt) : (obj && !opt);
  s32 frames = 0;
  for (; frames < m; ++frames) {
    fld_update(anim->fld);
    if (carried) {
      // The height is the field's matrix height plus the car's own: 100 and -20 put the riders at
      // 80. Their x and z are left alone, so they must already stand in the car.
      const f32 y = anim->fld->mtx[1][3] + car.mobj->pos[1];
      each_rider(obj, guest, guest_num, [y](_OBJECT* o) { o->pos[1] = y; });
    }
    TsWait(1);
    if (fade_ends && IsFadeEnd()) {
      // The break skips the loop's own increment, and this frame has already been played.
      ++frames;
      break;
    }
  }
  gh_trace("elevator carried %d", carried ? frames : 0);
  scp_elv_flag(obj, guest, guest_num, 1);
  scp_subfld_flag(anim, 0, 0);
  // After a departure the standing car stays hidden; only an arrival shows it again and returns
  // the camera to obj.
  if (arrival) {
    scp_subfld_flag(stand, 0, 1);
    if (obj && !opt) trace_camera_set(obj);
  }
  if (se_id >= 0) {
    StopSe(se, 0);
    gh_trace("elevator se stop %d", se_id);
  }
}
