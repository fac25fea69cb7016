// Parts of the current map for scripts: display, placement, alpha and
// finding by model name or uid (see scp_subfld.h).
#include <cstring>
#include "engine/vq_fld.h"
#include "engine/vq_fld_run.h"
#include "game/map_data.h"
#include "script/scp_subfld.h"

// Changes and finds parts of the current map on behalf of scripts. Placement and alpha go through
// each_part, which walks the map's part array and joins a test (by_name or by_uid) to an action,
// while display and finding are handed to the field engine. The current field is looked up afresh
// on each call, so no map pointer is kept here between calls. The two depth values stand apart
// from this: they are plain globals that hold until they are set again.
f32 bref_z_scale = 1.0f;
f32 bref_z_offset = 0.0f;

namespace {
constexpr s32 kFindNameUidMax = 20000;

_FLD_ENV* current_field() { return CurrentFld ? CurrentFld->fld : nullptr; }

// Calls fn on every part of the current field that match accepts.
template <class Match, class Fn>
void each_part(Match match, Fn fn) {
  // Both the field and its map may be missing; either case ends the walk without calling match or
  // fn.
  _FLD_ENV* fld = current_field();
  if (!fld || !fld->map) return;
  for (s32 i = 0; i < fld->map->nobj; ++i)
    if (match(fld, fld->map->obj[i])) fn(fld->map->obj[i]);
}

// Captures the pointer, not the text, so the string must outlive the walk. A null name, or a part
// without one, matches nothing.
auto by_name(const char* name) {
  return [name](_FLD_ENV* fld, const _FLD_OBJ& o) {
    const char* n = fld_obj_name(fld, &o);
    return n && name && std::strcmp(n, name) == 0;
  };
}
auto by_uid(s32 uid) {
  return [uid](_FLD_ENV*, const _FLD_OBJ& o) { return o.uid == uid; };
}

// pos (and rot when given) set, or added for opt != 0.
auto placer(const f32* pos, const f32* rot, s32 opt) {
  // The pointers are captured, not the arrays behind them. A null pos or rot leaves that part of
  // the placement alone. With o.pos[0] at 10 and pos[0] at 5, opt 1 gives 15 and opt 0 gives 5;
  // repeated calls with opt set therefore add up.
  return [=](_FLD_OBJ& o) {
    for (s32 i = 0; i < 3; ++i) {
      if (pos) o.pos[i] = opt ? o.pos[i] + pos[i] : pos[i];
      if (rot) o.rot[i] = opt ? o.rot[i] + rot[i] : rot[i];
    }
  };
}

// Copies the pointer to the part, not the part, so writing through obj changes the map itself.
void fill(_SCP_FLD_FIND* out, const _FLD_FIND& f) {
  out->obj = f.mobj;
  out->name = f.name;
  out->no = f.no;
  out->uid = f.uid;
  out->common_id = f.common_id;
}
}  // namespace

void scp_fld_disp_name(const char* name, s32 sw) { fld_obj_disp_by_name(current_field(), name, sw); }
void scp_fld_disp_name2(const char* name, s32 sw) { fld_obj_disp_and_atb_by_name(current_field(), name, sw); }
void scp_fld_disp_uid(s32 uid, s32 sw) { fld_obj_disp_by_uid(current_field(), uid, sw); }
void scp_fld_disp_uid2(s32 uid, s32 sw) { fld_obj_disp_and_atb_by_uid(current_field(), uid, sw); }
void scp_sub_fld_disp_uid(_SCP_SUBFLD* sub, s32 uid, s32 sw) {
  // These two work on the sub-field's own parts and leave the current map alone.
  if (sub && sub->fld) fld_obj_disp_by_uid(sub->fld, uid, sw);
}
void scp_sub_fld_disp_uid2(_SCP_SUBFLD* sub, s32 uid, s32 sw) {
  if (sub && sub->fld) fld_obj_disp_and_atb_by_uid(sub->fld, uid, sw);
}
// Only the low eight group bits are passed on: 0x104 becomes 0x04.
void scp_fld_disp_group(s32 group_bit, s32 sw) { fld_group_disp(current_field(), group_bit & 0xFF, sw); }

void scp_fld_disp_all(s32 sw) {
  if (CurrentFld) CurrentFld->draw = sw;
}

void scp_fld_pos(const char* name, const f32 pos[3]) { each_part(by_name(name), placer(pos, nullptr, 0)); }
void scp_fld_pos_rot(const char* name, const f32 pos[3], const f32 rot[3]) {
  each_part(by_name(name), placer(pos, rot, 0));
}
void scp_fld_pos_uid(s32 uid, const f32 pos[3], s32 opt) { each_part(by_uid(uid), placer(pos, nullptr, opt)); }
void scp_fld_pos_rot_uid(s32 uid, const f32 pos[3], const f32 rot[3], s32 opt) {
  each_part(by_uid(uid), placer(pos, rot, opt));
}

void scp_fld_alpha_uid(s32 uid, f32 alpha) {
  each_part(by_uid(uid), [alpha](_FLD_OBJ& o) { fld_obj_alpha2(&o, alpha); });
}
void scp_fld_alpha_name(const char* name, f32 alpha) {
  each_part(by_name(name), [alpha](_FLD_OBJ& o) { fld_obj_alpha2(&o, alpha); });
}

s32 scp_fld_find_id(_SCP_FLD_FIND* out, s32 uid) {
  _FLD_FIND f{};
  if (!fld_find_obj_uid(current_field(), uid, &f)) return 0;
  // A null out is allowed, which makes the call a plain test of whether the part exists.
  if (out) fill(out, f);
  return 1;
}

s32 scp_fld_find_name(_SCP_FLD_FIND* out, const char* name) {
  _FLD_FIND f{};
  if (!fld_find_obj_name(current_field(), name, 0, kFindNameUidMax, &f)) return 0;
  if (out) fill(out, f);
  return 1;
}

s32 scp_fld_enum_id(_FLD_OBJ** dst, s32 max, s32 uid) {
  // Without room for a single result the answer is 0, even if matching parts exist.
  if (!dst || max <= 0) return 0;
  return fld_enum_obj_uid(current_field(), uid, dst, max);
}

void scp_bref_z_scale_offset(f32 scale, f32 offset) {
  bref_z_scale = scale;
  bref_z_offset = offset;
}
