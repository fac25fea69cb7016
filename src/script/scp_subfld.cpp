// Sub-fields of scripts (see scp_subfld.h).
#include "script/scp_subfld.h"
#include <functional>
#include "base/dev_line.h"
#include "base/trace.h"
#include "engine/vq_alloc.h"
#include "engine/vq_fld.h"
#include "engine/vq_fld_run.h"
#include "engine/vq_fs.h"
#include "engine/vq_mtx.h"
#include "game/cam.h"
#include "game/game_env.h"
#include "game/map_data.h"

namespace {
constexpr u32 kDelayAttr = 64;  // the file queue's delayed free
// Binary angle units per radian, 65536 to a full turn; a quarter turn of 1.5708 radians becomes
// about 16384.
constexpr f32 kTurn = 65536.0f / 6.2831853f;

// Also turns away a record whose field is already released, as sub_fld_done sets fld to null. It
// still reads the record, so it is no substitute for the header's rule against use after the free.
bool live(const _SCP_SUBFLD* sub) { return sub && sub->fld; }

_FLD_ENV* current_field() { return CurrentFld ? CurrentFld->fld : nullptr; }

// Each frame on its control list: the field's tracks, then the free.
void sub_fld_main(_SCP_SUBFLD* sub) {
  if (!sub->fld) return;
  if (sub->flag & SUBFLD_ANIM) fld_update(sub->fld);
  // The litter bit ties the record to gomi_start: the first control pass that finds the game over
  // ends it, without a call to scp_subfld_free.
  if (((sub->flag & SUBFLD_LITTER) && !gomi_start) || (sub->flag & SUBFLD_FREE)) {
    // This must come before the cell is deleted, because cell_done leads to sub_fld_done, which
    // releases the field.
    fld_atb_del(sub->fld);
    DeletePrgList(&sub->cell);
  }
}

void sub_fld_draw(_SCP_SUBFLD* sub) {
  if (scp_subfld_visible(sub)) fld_draw(sub->fld);
}

// Parts of the current map that link into the field's parts (a litter
// spot to its piece) lose the link before the field goes.
void unlink_parts(const _FLD_ENV* fld) {
  _FLD_ENV* cur = current_field();
  if (!cur || !cur->map || !fld->map || fld->map->nobj <= 0) return;
  const _FLD_OBJ* first = &fld->map->obj[0];
  const _FLD_OBJ* end = first + fld->map->nobj;
  for (s32 i = 0; i < cur->map->nobj; ++i) {
    void*& user = cur->map->obj[i].user;
    // The link may point at something other than a part, so it is only compared as an address and
    // never dereferenced.
    const auto* p = static_cast<const _FLD_OBJ*>(user);
    // The range is half open: with 3 parts, obj[0] to obj[2] match and the address after them does
    // not. std::less orders pointers into different arrays, which the built-in operators leave
    // unspecified. `user` is a reference, so the assignment clears the link in the map part
    // itself.
    if (p && std::less_equal<>()(first, p) && std::less<>()(p, end)) user = nullptr;
  }
}

// Runs when the cell is deleted. Links are cut first, while the field's part array can still be
// read for its address range; both pointers are set to null after release, so a second run would
// free nothing twice.
void sub_fld_done(_SCP_SUBFLD* sub) {
  if (sub->fld) unlink_parts(sub->fld);
  if (current_field() && sub->fld) fld_del_sub_fld();
  if (sub->fld) fld_term_free(sub->fld);
  sub->fld = nullptr;
  if (sub->data) _vq_delay_free(sub->data, kDelayAttr, 2);
  sub->data = nullptr;
  gh_trace("subfld gone");
}

void cell_main(void* addr, _PRG_CELL*) { sub_fld_main(static_cast<_SCP_SUBFLD*>(addr)); }
void cell_draw(void* addr, _PRG_CELL*) { sub_fld_draw(static_cast<_SCP_SUBFLD*>(addr)); }
// The cell's address serves as the record's address, so `cell` must stay the first member of
// _SCP_SUBFLD.
void cell_done(void* cell) { sub_fld_done(static_cast<_SCP_SUBFLD*>(cell)); }

// The record around a loaded image: the field built from it (which then
// owns it), or null with the image freed.
_SCP_SUBFLD* make(void* data, _CELL_HEAD* ctrl, _CELL_HEAD* draw, const char* what) {
  // Missing data takes the same path as a refused image, so callers need not test the load
  // themselves.
  _FLD_ENV* fld = data ? fld_init2(static_cast<_FLD_HDR*>(data), 0) : nullptr;
  if (!fld) {
    gh_dev_line("sub-field: %s refused", what);
    gh_trace("subfld entry refused %s", what);
    if (data) _vq_free(data);
    return nullptr;
  }
  // Asking for sizeof(_SCP_SUBFLD) bytes gives room for the fields behind the entry; the cast
  // relies on the entry coming first.
  auto* sub = reinterpret_cast<_SCP_SUBFLD*>(EntryPrgList2(ctrl, cell_main, nullptr, cell_done, sizeof(_SCP_SUBFLD)));
  if (!sub) {
    gh_dev_line("sub-field: no room for %s", what);
    // The field owns the image by now, so releasing the field is enough; freeing data here as well
    // would release it twice.
    fld_term_free(fld);
    return nullptr;
  }
  SetDrawPrgList(draw, cell_draw, &sub->cell);
  fld->flag |= FLD_SUB;
  sub->fld = fld;
  sub->data = nullptr;
  // No bits set means hidden and still until scp_subfld_flag is called.
  sub->flag = 0;
  gh_trace("subfld entry %s", what);
  return sub;
}

s32 turn(f32 rad) { return f2i_sat(rad * kTurn); }

// Builds the matrix on the matrix stack from the identity, so the caller's current matrix neither
// affects the result nor changes. Each call replaces the whole base matrix: scp_subfld_pos after
// scp_subfld_pos_rot drops the rotation.
void place(_SCP_SUBFLD* sub, const f32 pos[3], const f32* rot, const f32* scl) {
  if (!live(sub) || !pos) return;
  PushMatrix();
  UnitCurMatrix();
  Translate(pos);
  if (rot) {
    RotateX(turn(rot[0]));
    RotateY(turn(rot[1]));
    RotateZ(turn(rot[2]));
  }
  if (scl) Scale(scl);
  GetCurMatrix(sub->fld->mtx);
  PopMatrix();
}
}  // namespace

_SCP_SUBFLD* scp_subfld_entry(const char* fname) {
  // The null lists are never touched, because make returns as soon as it sees there is no data.
  if (!fname) return make(nullptr, nullptr, nullptr, "(no name)");
  s32 size = 0;
  void* data = FsAllocWX(fname, &size);
  return make(data, &gSystemGrp[SUBFLD_CTRL_LIST], &gSystemGrp[SUBFLD_DRAW_LIST], fname);
}

_SCP_SUBFLD* scp_subfld_entry_mem(void* data, _CELL_HEAD* head, s32 add) {
  if (!head) head = &gSystemGrp[SUBFLD_CTRL_LIST];
  _SCP_SUBFLD* sub = make(data, head, &gSystemGrp[SUBFLD_MEM_DRAW_LIST], "(memory)");
  if (sub && add) fld_add_sub_fld();
  return sub;
}

void scp_subfld_free(_SCP_SUBFLD* sub) {
  if (!live(sub)) return;
  // Only marks the record; sub_fld_main does the release on its next pass, so the field stays
  // valid until then.
  sub->flag |= SUBFLD_FREE;
  gh_trace("subfld free");
}

void scp_subfld_flag(_SCP_SUBFLD* sub, s32 a, s32 b) {
  if (!live(sub)) return;
  // Flags 0x9 (draw and free) with a = 1, b = 0 become 0xA: a pending free survives a change of
  // display.
  sub->flag = (sub->flag & ~(SUBFLD_ANIM | SUBFLD_DRAW)) | (a ? SUBFLD_ANIM : 0) | (b ? SUBFLD_DRAW : 0);
  gh_trace("subfld flag %d %d", a ? 1 : 0, b ? 1 : 0);
}

void scp_subfld_pos(_SCP_SUBFLD* sub, const f32 pos[3]) { place(sub, pos, nullptr, nullptr); }
void scp_subfld_pos_rot(_SCP_SUBFLD* sub, const f32 pos[3], const f32 rot[3]) { place(sub, pos, rot, nullptr); }
void scp_subfld_pos_rot_scl(_SCP_SUBFLD* sub, const f32 pos[3], const f32 rot[3], const f32 scl[3]) {
  place(sub, pos, rot, scl);
}

void scp_subfld_alpha(_SCP_SUBFLD* sub, f32 alpha) {
  if (live(sub)) fld_obj_alpha_all(sub->fld, alpha);
}

s32 scp_subfld_frame(_SCP_SUBFLD* sub) { return live(sub) ? fld_get_cur_frame(sub->fld) : 0; }
s32 scp_subfld_endframe(_SCP_SUBFLD* sub) { return live(sub) ? fld_get_end_frame(sub->fld) : 0; }

void scp_subfld_atb_create(_SCP_SUBFLD* sub) {
  if (live(sub)) fld_atb_set(sub->fld);
}
void scp_subfld_atb_delete(_SCP_SUBFLD* sub) {
  if (live(sub)) fld_atb_del(sub->fld);
}

void scp_subfld_camera_no_set(_SCP_SUBFLD* sub, s32 no) {
  if (!live(sub)) return;
  fld_set_camera_no(sub->fld, no);
  if (no) {
    // The blend jumps straight to its end value; a gradual change needs
    // scp_subfld_camera_blend_set on later frames.
    trace_cam.blend = 1.0f;
    trace_cam.flag |= 0x1;
  } else {
    trace_cam.blend = 0.0f;
    trace_cam.flag &= ~0x1;
  }
  gh_trace("subfld camera %d", no);
}

void scp_subfld_camera_update(_SCP_SUBFLD* sub) {
  if (!live(sub)) return;
  // The tracks advance before the copy, so the follow camera gets this frame's points and not the
  // last ones.
  fld_update_emv(sub->fld);
  for (s32 i = 0; i < 4; ++i) {
    trace_cam.b_look[i] = sub->fld->cam_pos[i];
    trace_cam.b_at[i] = sub->fld->cam_tag[i];
    trace_cam.b_vec[i] = sub->fld->cam_vec[i];
  }
}

void scp_subfld_camera_blend_set(f32 blend) { trace_cam.blend = blend; }

bool scp_subfld_visible(const _SCP_SUBFLD* sub) {
  return live(sub) && (sub->flag & SUBFLD_DRAW) && !(GameFlag & (GAME_FLAG_MENU | GAME_FLAG_BATTLE_SCENE));
}
