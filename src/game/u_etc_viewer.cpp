// Model-viewer characters: the file list, the loader task, and the object's
// control, display and end hooks.
#include "game/u_etc_viewer.h"
#include <cmath>
#include <cstdio>
#include <cstring>
#include "effect/eff_if.h"
#include "engine/vq_alloc.h"
#include "engine/vq_dbg.h"
#include "engine/vq_fs.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_mot.h"
#include "engine/vq_sys.h"
#include "game/debug_menu.h"
#include "game/debug_print.h"
#include "game/fy_atb.h"
#include "game/game.h"
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/obj.h"
#include "game/u_etc.h"
#include "game/u_pad.h"
#include "game/u_resource.h"
#include "game/viewer.h"
#include "base/trace.h"

_VIEWER_CHARA* viewer_chara_last;

namespace {
constexpr s32 kLoaderStack = 0x4000;
constexpr s32 kCtrlStack = 0x2000;
constexpr u32 kCharaStat = 0x80025;
constexpr u32 kPadA = 0x100, kPadY = 0x800;
constexpr s32 kTextX = 32, kTextY0 = 432, kTextY1 = 448;

// The record and the object data behind it, in one block.
struct CharaBlock {
  _VIEWER_CHARA vc;
  _OBJECT_DATA_PACK data;
};

// The file name: the text after the last '/' or '\\'.
const char* file_name_of(const char* path) {
  const char* s = path;
  for (const char* p = path; *p; ++p)
    if (*p == '/' || *p == '\\') s = p + 1;
  return s;
}

// The motion name of a path: its file name without the last 4 characters
// (the extension), then without everything up to its last '_'. A name
// shorter than 4 characters keeps all of them; one without '_' is taken whole.
void motion_name(char (&out)[kViewerCharaName], const char* path) {
  const char* name = file_name_of(path);
  size_t len = std::strlen(name);
  if (len >= 4) len -= 4;
  const char* start = name;
  for (size_t i = 0; i < len; ++i)
    if (name[i] == '_') start = name + i + 1;
  len -= size_t(start - name);
  std::memcpy(out, start, len);  // len < kViewerCharaName: the entry holds it
  out[len] = '\0';
}

// Loads a whole file; null, with its size 0, when it cannot be had.
void* load(const char* name, s32* size) {
  *size = 0;
  if (!file_chk(name)) return nullptr;
  return FsAlloc(name, size, 0);
}

// The model path: list[0] with the text after its last '_' replaced by
// "base.mdl". False, with a development line, when it does not fit.
bool base_model_path(char (&out)[kViewerCharaName], const char* first) {
  char tail[kViewerCharaName];
  local_name_get(tail, first, "_");
  const size_t keep = std::strlen(first) - std::strlen(tail);
  const int n = std::snprintf(out, sizeof out, "%.*sbase.mdl", int(keep), first);
  if (n < 0 || size_t(n) >= sizeof out) {
    debug_print_addf("viewer chara %s: base model path too long, refused", first);
    return false;
  }
  return true;
}

// The listed motions into the motion list; an entry ending in "mdl" is
// changed to end in "mot" first. Missing or damaged files are skipped.
void add_motions(_VIEWER_CHARA* vc) {
  for (s32 i = 0; i < vc->n; ++i) {
    char* path = vc->list[i];
    const size_t len = std::strlen(path);
    if (len >= 3 && std::strcmp(path + len - 3, "mdl") == 0) std::memcpy(path + len - 3, "mot", 3);
    char name[kViewerCharaName];
    motion_name(name, path);
    const s32 num = name_motnum(name);
    s32 size = 0;
    void* image = load(path, &size);
    if (!image) continue;
    auto* mot = num >= 0 && num < kViewerCharaMotions
                    ? InitMotionDataSize(static_cast<_PS2_MOTION*>(image), u64(u32(size)))
                    : nullptr;
    if (!mot) {
      debug_print_addf("viewer chara %s: motion %d not taken", path, num);
      _vq_free(image);
      continue;
    }
    vc->motnum[i] = num;
    if (_PS2_MOTION* old = AddMotionList(vc->mol, mot, num); old && old != mot) _vq_free(old);
  }
}

// The character's effect pack "effects/chara/XXXX.bin" (the first 4
// characters of the first file's name), from the loaded packs or the disc.
_RESOURCE_WORK* effect_pack(const _VIEWER_CHARA* vc) {
  char name[48];
  std::snprintf(name, sizeof name, "effects/chara/%.4s.bin", file_name_of(vc->list[0]));
  if (_RESOURCE_WORK* r = pac_file_find(name, 0)) return r;
  if (!file_chk(name)) return nullptr;
  pac_file_read(name, 1, 0);
  return pac_file_find_wait(name, 0);
}

// Everything the record holds, and the record.
void free_chara(CharaBlock* b) {
  _VIEWER_CHARA* vc = &b->vc;
  u_mdl_delete(vc->mdl);
  if (vc->mdl_data) _vq_delay_free(vc->mdl_data, VQ_ATTR_DELAY, 2);
  FreeMotionList(vc->mol);
  if (vc->eff_res) resource_free_res(vc->eff_res);
  if (viewer_chara_last == vc) viewer_chara_last = nullptr;
  _vq_free(b);
}

// The frame rounded to a whole frame: a fraction above 0.5 rounds up.
f32 rounded(f32 f) {
  const f32 down = std::floor(f);
  return f - down > 0.5f ? down + 1.0f : down;
}

// One frame of play: at the motion's end the frame stays on the last frame
// and true is returned (the entry is finished).
bool play_step(_OBJECT* obj, const _VIEWER_CHARA* vc) {
  obj->fspd = 1.0f;
  obj->motlnk.spd = vc->motlink_spd;
  if (obj_motion_end_check(obj)) {
    obj->f = obj->mot->end_frame;
    return true;
  }
  obj_motion_update(obj);
  obj->f = rounded(obj->f);
  return false;
}

// One frame back; below frame 0 the previous entry (wrapping to the last)
// starts at its last frame.
void back_step(_OBJECT* obj, const _VIEWER_CHARA* vc, s32& now) {
  if (obj->motlnk.p) {
    obj->mot = obj->motlnk.p;
    obj->mot_m = obj->motlnk.p_m;
    obj->f = obj->f_prev = obj->motlnk.f;
    obj->motlnk.p = obj->motlnk.p_m = nullptr;
  } else {
    obj->f -= 1.0f;
  }
  // The end test reads f_prev: it follows the step back.
  obj->f = obj->f_prev = rounded(obj->f);
  if (obj->f >= 0.0f) return;
  now = now > 0 ? now - 1 : vc->n - 1;
  obj_motion_set(obj, vc->motnum[now]);
  if (obj->mot) obj->f = obj->f_prev = obj->mot->end_frame;
}

// The next entry's motion, by cross-fade when the blend switch and its
// blend value ask for one.
void start_entry(_OBJECT* obj, _VIEWER_CHARA* vc, s32 now) {
  const f32 s = now < kDebugValNum ? debug_val[now] : 0.0f;
  if (flag_bit(DSW_MOTLINK) && s > 1.0f) {
    obj_motion_linkf_spd2(obj, vc->motnum[now], 0.0f, 1.0f / s);
    vc->motlink_spd = obj->motlnk.spd;
    obj->motlnk.spd = 0.0f;
  } else {
    obj_motion_set(obj, vc->motnum[now]);
  }
}
}  // namespace

void viewer_chara_init(_VIEWER_CHARA* vc) { std::memset(vc, 0, sizeof *vc); }

void viewer_chara_add(_VIEWER_CHARA* vc, const char* name, s32 opt) {
  if (vc->n < 0 || vc->n > kViewerCharaMax) return;
  if (!viewer_path_copy(vc->list[vc->n], sizeof vc->list[0], name, "viewer_chara_add")) return;
  vc->opt[vc->n] = opt;
  if (vc->n < kViewerCharaMax) ++vc->n;
}

void viewer_chara_sub(_VIEWER_CHARA* vc) {
  if (vc->n > 0) --vc->n;
}

_OBJECT* viewer_chara_entry(_VIEWER_CHARA* vc, const f32 pos[3], s32 rot, s32 id, s32) {
  TsGrpDone(&TsCtrlBtlEff_Dest->child);
  TsGrpDone(&TsCtrlEff_Dest->child);
  auto* copy = static_cast<_VIEWER_CHARA*>(_vq_malloc(sizeof(_VIEWER_CHARA)));
  if (!copy) {
    debug_print_add("viewer chara: no memory for the list");
    return nullptr;
  }
  std::memcpy(copy, vc, sizeof *copy);
  std::memcpy(copy->pos, pos, 3 * sizeof(f32));
  copy->pos[3] = f32(rot);
  copy->mid = id;
  copy->mopt = 0;
  _TsSys* t = _TsCreate(&TsCtrlGrp0, viewer_chara_mod, kLoaderStack);
  if (!t) {
    _vq_free(copy);
    return nullptr;
  }
  t->work = copy;
  return nullptr;
}

void viewer_chara_mod(_TsSys* task) {
  auto* copy = static_cast<_VIEWER_CHARA*>(task->work);
  _viewer_chara_entry(copy, copy->pos, s32(std::trunc(copy->pos[3])), copy->mid, copy->mopt);
  _vq_free(copy);
  task->work = nullptr;
  TsDoneOne(task);
}

_OBJECT* _viewer_chara_entry(_VIEWER_CHARA* src, const f32 pos[4], s32 rot, s32 id, s32 opt) {
  // An empty list has no entry 0 to play; a count beyond the list is damage.
  if (src->n <= 0 || src->n > kViewerCharaList) return nullptr;
  char model[kViewerCharaName];
  if (!base_model_path(model, src->list[0])) return nullptr;
  auto* b = static_cast<CharaBlock*>(_vq_malloc(sizeof(CharaBlock)));
  if (!b) {
    debug_print_add("viewer chara: no memory for the record");
    return nullptr;
  }
  std::memcpy(&b->vc, src, sizeof b->vc);
  std::memset(&b->data, 0, sizeof b->data);
  _VIEWER_CHARA* vc = &b->vc;
  vc->obj = nullptr;
  vc->mdl = nullptr;
  vc->mol = nullptr;
  vc->mdl_data = nullptr;
  vc->eff_res = nullptr;

  s32 size = 0;
  const char* file = model;
  if (!file_chk(model)) {
    debug_print_add("baseモデルがありません");
    file = vc->list[0];
  }
  vc->mdl_data = load(file, &size);
  if (vc->mdl_data) vc->mdl = InitModelData(vc->mdl_data, u32(size));
  vc->mol = CreateMotionList(kViewerCharaMotions, nullptr);
  if (!vc->mdl || !vc->mol) {
    debug_print_addf("viewer chara: no model from %s", file);
    free_chara(b);
    return nullptr;
  }
  add_motions(vc);

  if (opt == 0) obj_id_release(id);
  _OBJECT* obj = obj_create(id);
  if (!obj) {
    free_chara(b);
    return nullptr;
  }
  vc->obj = obj;
  obj->mdl = vc->mdl;
  obj->mol = vc->mol;
  obj->motnum = vc->motnum[0];
  obj->data = &b->data;
  if (GameFlag & GAME_FLAG_VIEWER_CHARA) {
    vc->eff_res = effect_pack(vc);
    b->data.eff_res = vc->eff_res;
  }
  obj->stat |= kCharaStat;
  obj->fspd = 0.0f;
  _TsSys* t = _TsCreate(&TsCtrlBGrp2, viewer_chara_ctrl, kCtrlStack);
  if (!t) {
    // The object goes without its task: the record is freed here.
    obj->mdl = nullptr;
    obj_release(obj);
    free_chara(b);
    return nullptr;
  }
  t->draw_func = viewer_chara_draw;
  t->done_func = viewer_chara_done;
  t->work = b;
  obj->tp = t;
  std::memcpy(obj->pos, pos, sizeof obj->pos);
  obj->rot[1] = rot;
  if (obj->stat & OBJ_STAT_FLOOR) obj_update_height(obj);
  obj_motion_set(obj, obj->motnum);
  viewer_chara_last = vc;
  gh_trace("viewer chara %d: %s, %d files", id, file, vc->n);
  return obj;
}

void viewer_chara_ctrl(_TsSys* task) {
  auto* vc = &static_cast<CharaBlock*>(task->work)->vc;
  _OBJECT* obj = vc->obj;
  s32 now = 0;
  for (;;) {
    viewer_damage_apply(vc->mdl);
    bool finished = false;
    if (obj->mot) {
      if (flag_bit(DSW_VIEWER_CHARA_CTRL)) {
        if (CnData[0].rpt & kPadA)
          finished = play_step(obj, vc);
        else if (CnData[0].rpt & kPadY)
          back_step(obj, vc, now);
      } else {
        finished = play_step(obj, vc);
      }
    }
    if (finished) {
      if (now + 1 < vc->n) {
        ++now;
      } else {
        while (flag_bit(DSW_MOTION_LOOP) && !(CnData[0].trg & kPadA)) TsWait(1);
        now = 0;
      }
      start_entry(obj, vc, now);
    }
    vc->now = now;
    gh_trace("viewer chara %d: now %d frame %.1f", vc->mid, now, double(obj->f));
    obj->fspd = 0.0f;
    obj->motlnk.spd = 0.0f;
    TsWait(1);
    if (effect_all_free_viewer_c) obj_id_release(vc->mid);
  }
}

void viewer_chara_draw(_TsSys* task) {
  if (GameDebugMenu) return;
  const auto* vc = &static_cast<const CharaBlock*>(task->work)->vc;
  const _OBJECT* obj = vc->obj;
  if (!obj) return;
  if (!obj->mot) {
    dbg_printf(kTextX, kTextY0, "%s", vc->list[vc->now]);
    dbg_printf(kTextX, kTextY1, "MotionError!");
    return;
  }
  if (!flag_bit(DSW_VIEWER_CHARA_DRAW) || vc != viewer_chara_last) return;
  dbg_printf(kTextX, kTextY0, "%s", vc->list[vc->now]);
  if (obj->motlnk.p)
    dbg_printf(kTextX, kTextY1, "%.1f/%.1f (%.3f) (%d/%d)", double(obj->f), double(obj->mot->end_frame),
               double(obj->motlnk.t), vc->now + 1, vc->n);
  else
    dbg_printf(kTextX, kTextY1, "%.1f/%.1f (%d/%d)", double(obj->f), double(obj->mot->end_frame), vc->now + 1,
               vc->n);
}

void viewer_chara_done(_TsSys* task) {
  auto* b = static_cast<CharaBlock*>(task->work);
  if (!b) return;
  task->work = nullptr;
  if (_OBJECT* obj = b->vc.obj) {
    // The object may outlive its task (a scene change ends the task first).
    if (obj->tp == task) obj->tp = nullptr;
    if (obj->mdl == b->vc.mdl) obj->mdl = nullptr;
    if (obj->mol == b->vc.mol) obj->mol = nullptr;
    if (obj->data == &b->data) obj->data = nullptr;
    obj->mot = obj->mot_m = obj->motlnk.p = obj->motlnk.p_m = nullptr;
  }
  free_chara(b);
}
