// The item effects: what a bonbon's item shows on the combatant it struck,
// and the two items that meter their results over frames in the calling
// item task (no force task of their own).
#include <cstring>
#include "base/dev_line.h"
#include "base/trace.h"
#include "battle/bhit.h"
#include "battle/btl_param.h"
#include "battle/btl_shot.h"
#include "effect/eff_if.h"
#include "engine/vq_alloc.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_mtx.h"
#include "engine/vq_rand.h"
#include "engine/vq_sys.h"
#include "force/eff_func.h"
#include "game/game.h"
#include "game/game_env.h"
#include "game/p_param.h"
#include "game/u_etc.h"
#include "platform/snd_if.h"

namespace {
const s32 kNoRot[4] = {};

// The visual of an item force: its entry at a null point of the struck
// combatant, projected onto its box, and the frames it holds the caller.
struct ItemVisual {
  s16 null_id, entry, wait;
};
enum ItemForce { k150, k151, k152, k153, k154, k155, k156, k158, k160 };
constexpr ItemVisual kVisuals[] = {
    {2, 750, 10}, {1, 755, 11}, {1, 55, 0},  {1, 765, 12}, {1, 770, 12},
    {1, 775, 0},  {1, 780, 0},  {1, 790, 10}, {1, 800, 12},
};

void show(ItemForce k, _BTL_CHARA_STATE* _w) {
  const ItemVisual& v = kVisuals[k];
  force_eff_call(_w, v.null_id, v.entry, 1);
  if (v.wait) TsWait(v.wait);
}

// The visual at pos of a state the item's results changed.
void on_change(_BTL_CHARA_STATE* _w, const f32 pos[4], s32 bit, s32 entry) {
  if (_w && (_w->stat_cng & bit)) force_eff_call2(_w, pos, entry);
}

// Item 75's five visuals and the forces that go with them.
constexpr s32 kLuckyEntry = 375, kLuckyForce = 181, kLuckyKinds = 5;

constexpr s32 kSpreadEntry = 776, kSpreadLead = 8;
constexpr s32 kBackEntry = 855, kBackStrike = 856, kBackSound = 1072, kBackFrames = 120, kBackFade = 15;
// Frames the item task waits for a flight to let go of the scratch
// object after being told to end (it does so at its next run).
constexpr s32 kLetGoFrames = 8;

using PerFrame = void (*)(_BTL_TGT_WORK* t);

// The item step: the results metered every frame until every hit has
// landed, the first landed hit marked.
void item_loop(_BTL_TGT_WORK* t, PerFrame each) {
  if (!(t->flag & btl_act::COMPUTED)) {  // it would wait for ever
    gh_dev_line("item %d: results not computed", t->force ? s32(t->force->id) : -1);
    return;
  }
  while (!force_work_hits_done(t)) {
    // Ahead of the frame's hits: a lead of L frames shows L frames early.
    if (each) each(t);
    if (GameFlag & FORCE_GF_EFFECTS) {
      param_calc_set(t);
      if ((t->flag & (btl_act::APPLIED | btl_act::FORCE_FIRST)) == btl_act::APPLIED) t->flag |= btl_act::FORCE_FIRST;
    }
    TsWait(1);
  }
}

// Force 155: each target but the main one shows its entry lead frames
// before its hit.
void spread_due(_BTL_TGT_WORK* t) {
  const s32 n = force_tgt_count(t);
  for (s32 i = 0; i < n; ++i)
    if (t->tgt[i] != t->main_tgt && force_work_target_due(t, i, kSpreadLead))
      force_eff_call(t->tgt[i], 1, kSpreadEntry, 1);
}

void copy3(f32 d[4], const f32 s[4]) { std::memcpy(d, s, sizeof(f32) * 3); }

// Force 171's returning bonbon: what the flight and the trail write into
// lives in one block off the task's stack, so that a task ended from
// outside (the battle's end) leaves them writing into live memory.
struct BackFlight {
  _BATTLE_OBJECT obj;  // the scratch object and model the flight carries
  _PS2_MODEL mdl;
  _BONBON_SHOT_ETC req;
  s32 trail_end;  // the trail's end word, touched only while 0
};

// The bonbon from the first target back to the thrower; the results land
// once it is back. False when it could not be set up (nothing thrown).
bool fly_back(_BTL_TGT_WORK* t, _BTL_CHARA_STATE* first) {
  auto* b = static_cast<BackFlight*>(_vq_malloc(sizeof(BackFlight)));
  if (!b) {
    gh_dev_line("item 171: no room for its bonbon");
    return false;
  }
  std::memset(b, 0, sizeof *b);
  _PS2_MODEL* mdl = &b->mdl;
  _BONBON_SHOT_ETC& req = b->req;
  const f32* start = first->obj->obj_pos[1];
  copy3(b->obj.pos, start);
  copy3(mdl->pos, start);
  b->obj.pos[3] = mdl->pos[3] = 1.0f;
  mdl->scl[0] = mdl->scl[1] = mdl->scl[2] = mdl->scl[3] = 1.0f;

  req.obj = &b->obj;
  req.mdl = mdl;
  req.bw = t->bw;
  req.tgt = first->obj;
  copy3(req.shot_pos, start);
  req.shot_pos[3] = 1.0f;
  std::memcpy(req.tgt_pos, act_force_null_posBOX(t, "Frame_b", -1, 0.0f), sizeof req.tgt_pos);
  f32 d[3] = {float_rand2(-1.0f, 1.0f), 0.0f, 0.0f};
  d[1] = float_rand2(0.5f, 1.0f);
  _NormalizeXYZ(d, d);
  req.x = d[0], req.y = d[1];
  req.pow = 0.3f, req.damage_scl = 0.0f, req.speed_scl = 1.0f;
  req.hit_eff = 0, req.hit_func = 1;
  req.flag = SHOT_ETC_TGT_POS | SHOT_ETC_OWN_OBJ;
  bonbon_shot(&req);
  if (req.bh) bhit_disable_id(req.bh->id, -1, mdl);  // it carries nothing to strike with
  const s32 se = PlaySe(0, kBackSound);

  b->trail_end = 1;
  _EFFECT_PLAY_WORK* trail = effect_play_pac(force_pac, start, kNoRot, 0, nullptr, kBackEntry);
  if (trail) trail->eff_back = &b->trail_end, b->trail_end = 0;
  for (s32 k = 0; k < kBackFrames && !req.hit && !req.end; ++k) {
    if (!b->trail_end) copy3(trail->pos, mdl->pos);
    TsWait(1);
  }
  if (req.hit || req.end) {
    if (!b->trail_end) effect_fade_stop(trail, kBackFade);
    if (t->hpD[0] != 0 && first->hp != 0) effect_play_pac(force_pac, mdl->pos, kNoRot, 0, nullptr, kBackStrike);
  }
  _act_force_timing_set2(t, 4, 0, 0, 1, 0, 0, 0, 0);
  item_loop(t, nullptr);
  StopSe(se, 0);
  req.end = 1;
  if (!b->trail_end) effect_fade_stop(trail, kBackFade);  // the 120 frames ran out

  // The flight reads `end` at its next run (control level 1, before this
  // task) and then lets go of the request and the scratch object; only
  // then does the block go.
  for (s32 k = 0; k < kLetGoFrames && req.main_work; ++k) TsWait(1);
  if (req.main_work) {
    force_shot_drop(&req);
    gh_dev_line("item 171: its bonbon did not land; its records are kept");
    return true;
  }
  _vq_free(b);
  return true;
}
}  // namespace

void f150_func(_BTL_CHARA_STATE* _w) { show(k150, _w); }
void f151_func(_BTL_CHARA_STATE* _w) { show(k151, _w); }
void f152_func(_BTL_CHARA_STATE* _w) { show(k152, _w); }
void f153_func(_BTL_CHARA_STATE* _w) { show(k153, _w); }
void f154_func(_BTL_CHARA_STATE* _w) { show(k154, _w); }
void f155_func(_BTL_CHARA_STATE* _w) { show(k155, _w); }
void f156_func(_BTL_CHARA_STATE* _w) { show(k156, _w); }
void f158_func(_BTL_CHARA_STATE* _w) { show(k158, _w); }
void f160_func(_BTL_CHARA_STATE* _w) { show(k160, _w); }

FORCE_PARAM_SHEET_TAG* f075_func(_BTL_CHARA_STATE* _w, const f32 pos[4]) {
  const s32 r = game_rand() % kLuckyKinds;
  force_eff_call2(_w, pos, kLuckyEntry + r);
  return find_FORCE_PARAM_SHEET(kLuckyForce + r);
}

void f901_func(_BTL_CHARA_STATE* _w, const f32[4]) { force_eff_call(_w, 0, FORCE_DEFAULT_EFFECT, 0); }
void f902_func(_BTL_CHARA_STATE* _w, const f32 pos[4]) { on_change(_w, pos, 0x20, 295); }
void f900_func(_BTL_CHARA_STATE* _w, const f32 pos[4]) { on_change(_w, pos, 0x800, 300); }
void f164_func(_BTL_CHARA_STATE* _w, const f32 pos[4]) { on_change(_w, pos, 0x40, 820); }
void f165_func(_BTL_CHARA_STATE* _w, const f32 pos[4]) { on_change(_w, pos, 0x80, 825); }

void f155_func_qx(_BTL_TGT_WORK* t) {
  if (!t) return;
  _act_force_timing_set2(t, 4, 8, 15, 1, 0, 0, 0, 0);
  item_loop(t, spread_due);
}

void f171_func_qx(_BTL_TGT_WORK* t) {
  if (!t) return;
  _BTL_CHARA_STATE* first = force_tgt_count(t) ? t->tgt[0] : nullptr;
  if (first && first->obj && t->bw && fly_back(t, first)) return;
  // Nothing to fly from or to: the results still land, without the bonbon.
  if (!first || !first->obj || !t->bw) gh_dev_line("item 171: no bonbon without a thrower and a first target's object");
  _act_force_timing_set2(t, 4, 0, 0, 1, 0, 0, 0, 0);
  item_loop(t, nullptr);
}
