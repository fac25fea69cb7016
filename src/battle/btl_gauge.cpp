// The party gauges: the work, its task and drawing, the enemies' status
// letter holders and the draw-flag word.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include "base/trace.h"
#include "battle/btl.h"
#include "battle/btl_hud.h"
#include "effect/eff_if.h"
#include "effect/ef_kira.h"
#include "engine/vq_alloc.h"
#include "engine/vq_gs.h"
#include "engine/vq_mtx.h"
#include "engine/vq_rand.h"
#include "engine/vq_sys.h"
#include "game/game_env.h"
#include "game/pc_param.h"
#include "ui/n_easy.h"
#include "ui/ruv_data.h"

using namespace btl_hud;
// Runs the party gauges as one task: its control step eases the shown values toward the members'
// state, and its draw step places and sizes the sprites. The sprites and texts are built on the
// first control pass, and nothing is drawn before that. Callers steer a gauge by setting command
// bits, which a later control pass takes and clears. Shutting down only marks the work as ended;
// the task finishes once the hold count is zero, and its done hook frees everything. Enemy letter
// holders live on child tasks of their objects.
s32 Btl2DDrawFlg = -1;
// Filled by draw_gauge, so a sparkle starts where the gauge was last drawn.
f32 kira_draw_pos[GAUGE_NUM][2];

namespace {
// The tables are written with red in the low byte; the easy objects take
// red in the high byte.
constexpr u32 bgr(u32 c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }
constexpr u32 kWhite = 0xFFFFFF;
constexpr u32 kRed = bgr(0x0000FF);
constexpr u32 kNegative = bgr(0x7C5842);
constexpr u32 kLabel = bgr(0xB0E0B6);
// Rows 4 and 7 take the member's colour.
constexpr s32 kFrontHp = 4, kFill = 7;
constexpr f32 kBarWidth = 80.0f;
constexpr f32 kFillMin = 0.06f;
// Seven digits take 14 bytes once full-width, which leaves room for the end mark in a 16-byte
// buffer.
constexpr s32 kFigureMax = 9999999;
}  // namespace

_GAUGE_WORK* btl_hud::work;
const _EASY_SPR_TBL btl_hud::spr_tbl[GAUGE_SPR_NUM] = {
    {-31, -7, 82, 11, 0, 0, 82, 11, kWhite, 255, 1, 0, 0},
    {-31, 20, 82, 11, 0, 0, 82, 11, kWhite, 255, 1, 0, 0},
    {45, 1, 52, 48, 72, 56, 52, 48, kWhite, 255, 1, 0, 0},
    {-71, -7, 80, 9, 0, 0, 80, 9, kRed, 255, 0, 1, 0},
    {-71, -7, 80, 9, 0, 0, 80, 9, 0, 230, 0, 2, 0},
    {-71, 20, 80, 9, 0, 0, 80, 9, kRed, 255, 0, 1, 0},
    {-71, 20, 80, 9, 0, 0, 80, 9, bgr(0x99FF66), 230, 0, 2, 0},
    {45, 1, 50, 46, 0, 0, 50, 46, 0, 230, 0, 1, 0},
};
// Rows 1, 3 and 6 have no text here; build_objects points them at the work's string buffers.
const _EASY_FNT_TBL btl_hud::fnt_tbl[GAUGE_FNT_NUM] = {
    {-71, -20, 18, 18, kLabel, 255, 0x1000, 2, "ＨＰ", {}},
    {-32, -20, 18, 18, kWhite, 255, 0x1000, 2, nullptr, {}},
    {-71, 7, 18, 18, kLabel, 255, 0x1800, 2, "ＦＰ", {}},
    {-32, 7, 18, 18, kWhite, 255, 0x1000, 2, nullptr, {}},
    {24, -10, 18, 18, kLabel, 255, 0x1000, 2, "Ｅ", {}},
    {36, -10, 18, 18, kLabel, 255, 0x1000, 2, "ＮＧ", {}},
    {43, 12, 18, 18, kWhite, 255, 0x2900, 2, nullptr, {}},
};
const _EASY_FNT_TBL btl_hud::gauge_fnt_tbl[GAUGE_MARK_NUM] = {
    {-28, -44, 24, 26, bgr(0xFFA0A0), 0, 0x500, 32, "眠", {}},
    {-4, -44, 24, 26, bgr(0xA0FFA0), 0, 0x500, 32, "盲", {}},
    {-40, -22, 24, 24, bgr(0xA0FFFF), 0, 0x500, 32, "痺", {}},
    {8, -22, 24, 24, bgr(0xA0A0FF), 0, 0x500, 32, "封", {}},
    {-16, -22, 24, 24, bgr(0xFFFFFF), 0, 0x500, 32, "回", {}},
};
const _EASY_FNT_TBL btl_hud::gauge_fnt_tbl2[GAUGE_MARK_NUM] = {
    {-12, -28, 24, 26, bgr(0xFFA0A0), 0, 0x500, 32, "眠", {}},
    {12, -28, 24, 26, bgr(0xA0FFA0), 0, 0x500, 32, "盲", {}},
    {-24, -4, 24, 24, bgr(0xA0FFFF), 0, 0x500, 32, "痺", {}},
    {24, -4, 24, 24, bgr(0xA0A0FF), 0, 0x500, 32, "封", {}},
    {0, -4, 24, 24, bgr(0xFFFFFF), 0, 0x500, 32, "回", {}},
};
const u32 btl_hud::chara_color_tbl2[4] = {bgr(0x0099FF), bgr(0xCC66CC), bgr(0x1CE1E8), bgr(0x2F14C3)};
const s32 btl_hud::spr_no_tbl[6] = {0, 1, 3, 4, 5, 6};
const s32 btl_hud::fnt_no_tbl[4] = {0, 1, 2, 3};

namespace {
void* pack_texture(s32 tex_no) {
  if (tex_no <= 0 || tex_no >= s32(std::size(tex_name2)) || !tex_name2[tex_no]) return nullptr;
  u32 size = 0;
  void* pack = get_ruv_data(&size);
  return n_vqfa_search(pack, size, tex_name2[tex_no]);
}

// Ties an object to a position, and optionally an alpha, by pointer. Moving a gauge is then one
// write to the shared array, but the array must outlive the object.
void attach(_EASY_CMN* c, f32* parent, f32* alpha_scale, f32 alpha_spd) {
  c->ppos = parent;
  c->flg |= EASY_PARENT_ADD;
  c->alpha_spd = alpha_spd;
  if (alpha_scale) {
    c->alpha_scale = alpha_scale;
    c->flg |= EASY_ALPHA_SCALE;
  }
}

void build_objects(_GAUGE_WORK* w) {
  for (s32 i = 0; i < GAUGE_NUM; ++i) {
    _GAUGE_CTRL& c = w->ctrl[i];
    // An unassigned gauge has mode -1, which clamps to colour 0. Row 4 keeps the colour picked
    // here, so the member has to be bound before the task's first pass.
    const u32 colour = chara_color_tbl2[std::clamp(c.mode, 0, 3)];
    for (s32 k = 0; k < GAUGE_SPR_NUM; ++k) {
      _EASY_SPR_TBL row = spr_tbl[k];
      if (k == kFrontHp || k == kFill) row.col = colour;
      _EASY_SPR* s = easy_spr_init_one(&row, 0);
      w->spr_ctrl[i][k] = s;
      if (!s) continue;
      if (void* tex = pack_texture(row.tex_no)) easy_spr_tex_set(s, tex, 0);
      attach(&s->inf, w->pos[i], &w->alpha_scale[i], 4.0f);
      if (k >= 3 && k <= 6) s->spr.org[0] = -1.0f;
    }
    for (s32 k = 0; k < GAUGE_FNT_NUM; ++k) {
      _EASY_FNT* f = easy_fnt_init_one(&fnt_tbl[k], 0);
      w->fnt_ctrl[i][k] = f;
      if (!f) continue;
      attach(&f->inf, w->pos[i], &w->alpha_scale[i], 4.0f);
      // The object keeps a pointer to the buffer, so draw_gauge changes the text just by rewriting
      // the buffer.
      if (k == 1) f->str = w->str[i][0];
      if (k == 3) f->str = w->str[i][1];
      if (k == 6) f->str = w->str[i][2];
    }
    // The status letters stay at alpha 0: nothing shows them.
    for (s32 k = 0; k < GAUGE_MARK_NUM; ++k) {
      _EASY_FNT* f = easy_fnt_init_one(&gauge_fnt_tbl[k], 0);
      w->fnt_ctrl___[i][k] = f;
      if (f) attach(&f->inf, c.pos, nullptr, 1.0f);
    }
  }
  // Opens the gate in draw_func.
  w->prc = 1;
}

// The energy percentage of the displayed value toward goal.
s32 energy_percent(f32 now, s32 max, f32 goal) {
  // The magnitude counts, so negative energy gives a positive percentage; a max of 0 is kept out
  // of the division.
  const f32 r = max ? std::fabs(now / f32(max)) : 0.0f;
  // Zero is shown only when energy is really heading for 0. With max 1000, a value of 4 gives 0 on
  // the way to 0, but 1 for any other goal.
  if (goal == 0.0f && r < 0.02f) return 0;
  return std::clamp(s32(100.0f * r), 1, 100);
}

// The order inside matters: commands first, then fresh targets from the member's state, then
// easing, and visibility last.
void gauge_frame(_GAUGE_WORK* w, s32 i) {
  _GAUGE_CTRL& c = w->ctrl[i];
  if (c.cmd & GAUGE_CMD_HIDE) {
    c.cmd &= ~GAUGE_CMD_HIDE;
    c.flg |= GAUGE_HIDDEN;
    gh_trace("gauge %d hide", i);
  }
  if (c.cmd & GAUGE_CMD_SHOW) {
    c.cmd &= ~GAUGE_CMD_SHOW;
    c.flg &= ~GAUGE_HIDDEN;
    for (s32 k = 0; k < 3; ++k) c.now[k] = c.destination[k];
    // Levelling the history drops the curve from before the gauge was shown, so the peak and
    // trough test starts from the snapped value.
    for (f32& h : c.history) h = c.destination[0];
    gh_trace("gauge %d show", i);
  }
  if (c.cmd & GAUGE_CMD_SHAKE) {
    c.cmd &= ~GAUGE_CMD_SHAKE;
    const s32 a = (game_rand() >> 3) & 0x1FFF;
    c.vib[0] = 16.0f * SinTbl[a];
    // 2048 is a quarter of the 8192 entries the mask covers, so the two reads act as sine and
    // cosine: an offset of length 16 in a random direction.
    c.vib[1] = 16.0f * SinTbl[(a + 2048) & 0x1FFF];
    gh_trace("gauge %d shake", i);
  }
  if (_BTL_CHARA_STATE* st = c.state) {
    if (!(c.flg & GAUGE_HIDDEN)) {
      // Must come before the target is overwritten, since it compares the old HP target with the
      // new HP. The command check has already run, so the shake starts on the next pass.
      if (c.destination[1] > f32(st->hp)) c.cmd |= GAUGE_CMD_SHAKE;
      c.destination[0] = f32(st->energy);
      c.destination[1] = f32(st->hp);
      c.destination[2] = f32(st->fp);
      c.max[1] = st->hp_max;
      c.max[2] = st->fp_max;
      auto* pc = static_cast<_PC_PARAM_WORK*>(st->param);
      if (pc && pc->save) c.lv = pc->save->lv;
    }
    if (!(c.flg & GAUGE_VALUES_SET)) {
      c.now[1] = c.destination[1];
      c.now[2] = c.destination[2];
      c.flg |= GAUGE_VALUES_SET;
    }
  }
  // A peak or trough of the energy target is latched: the display reaches
  // it before it follows the target back.
  c.history[3] = c.history[2];
  // Shifted from the oldest end, so that no entry is overwritten before it has been copied.
  c.history[2] = c.history[1];
  c.history[1] = c.history[0];
  c.history[0] = c.destination[0];
  const f32 h0 = c.history[0], h1 = c.history[1], h2 = c.history[2];
  // Targets of 40, 60 and then 50 latch a peak of 60. The <= also lets a level stretch followed by
  // a fall count, as in 60, 60, 50.
  if (h2 <= h1 && h0 < h1) c.flg |= GAUGE_PEAK, c.hi = s32(h1);
  if (h2 >= h1 && h0 > h1) c.flg |= GAUGE_TROUGH, c.low = s32(h1);
  f32 energy_goal = c.destination[0];
  for (s32 k = 0; k < 3; ++k) {
    if (c.now[k] == c.destination[k]) continue;
    f32 goal = c.destination[k];
    // If both are latched the trough wins, and reaching it clears both flags.
    if (k == 0 && (c.flg & GAUGE_TROUGH)) goal = f32(c.low);
    else if (k == 0 && (c.flg & GAUGE_PEAK)) goal = f32(c.hi);
    // Energy closes half the gap each pass and HP and FP a tenth: energy going from 100 to 60
    // passes 80, 70 and 65. The snap below ends an approach that would otherwise drag on in ever
    // smaller steps.
    c.now[k] -= (k == 0 ? 0.5f : 0.1f) * (c.now[k] - goal);
    if (std::fabs(c.now[k] - goal) < 0.1f) {
      c.now[k] = goal;
      if (k == 0) c.flg &= ~(GAUGE_TROUGH | GAUGE_PEAK);
    }
    if (k == 0) energy_goal = goal;
  }
  // Every frame, so that a snapped display shows its percentage too.
  c.eng = energy_percent(c.now[0], c.max[0], energy_goal);

  // While this member aims, the HP and FP parts are shown only if the energy target has reached
  // its maximum.
  if (c.state && i == w->target.mode && (w->target.flg & TCUR_ON)) {
    hpfp_onoff(w, i, c.destination[0] >= f32(c.max[0]));
    w->alpha_scale[i] = 1.0f;
  } else if (!(c.flg & GAUGE_HIDDEN)) {
    hpfp_onoff(w, i, 1);
    w->alpha_scale[i] = c.now[0] == f32(c.max[0]) ? 1.0f : 0.8f;
  }
  // Comes after the alpha choices above so that a cleared BTL2D_GAUGES bit overrides them.
  if (!(Btl2DDrawFlg & BTL2D_GAUGES)) w->alpha_scale[i] = 0.0f;
  // The offset flips and halves each pass: 16 becomes -8, then 4, then -2.
  c.vib[0] *= -0.5f;
  c.vib[1] *= -0.5f;
}

// Each pointer is nulled along with its delete command, so a second call finds nothing left to
// delete.
void delete_objects(_GAUGE_WORK* w) {
  for (s32 i = 0; i < GAUGE_NUM; ++i) {
    for (_EASY_SPR*& s : w->spr_ctrl[i]) {
      if (!s) continue;
      easy_spr_tex_free(s);
      easy_cmn_ctrl_cmd_set(&s->inf, EASY_DELETE);
      s = nullptr;
    }
    for (_EASY_FNT*& f : w->fnt_ctrl[i])
      if (f) easy_cmn_ctrl_cmd_set(&f->inf, EASY_DELETE), f = nullptr;
    for (_EASY_FNT*& f : w->fnt_ctrl___[i])
      if (f) easy_cmn_ctrl_cmd_set(&f->inf, EASY_DELETE), f = nullptr;
  }
}

// A bar pair: rows back and front for value now easing to dest of max.
void draw_bar(_GAUGE_WORK* w, s32 i, s32 back, s32 front, f32 now, f32 dest, s32 max) {
  _EASY_SPR* b = w->spr_ctrl[i][back];
  _EASY_SPR* f = w->spr_ctrl[i][front];
  if (!b || !f) return;
  if (max == 0) {
    b->spr.size[0] = f->spr.size[0] = 0.0f;
    return;
  }
  // Half the bar's width per point. With a max of 200 this is 0.2, so 200 points give a size of 40
  // and 100 points give 20.
  const f32 k = kBarWidth / f32(max) * 0.5f;
  // In both uneven cases the back row takes the larger value, so the difference shows beyond the
  // front row.
  if (dest < now) {  // a fall trails in red
    b->inf.col = kRed;
    b->spr.size[0] = now * k;
    f->spr.size[0] = dest * k;
  } else if (dest > now) {  // a rise shows its goal in white
    b->inf.col = kWhite;
    b->spr.size[0] = dest * k;
    f->spr.size[0] = now * k;
  } else {
    b->inf.col = f->inf.col;
    b->spr.size[0] = f->spr.size[0] = dest * k;
  }
}

void draw_gauge(_GAUGE_WORK* w, s32 i) {
  _GAUGE_CTRL& c = w->ctrl[i];
  f32 x = c.vib[0], y = c.vib[1];
  // Reads state without a check; draw_func only passes gauges that have one.
  if (_BATTLE_OBJECT* o = c.state->obj) {
    // The projection is done once and kept until n_CalcPosGauge clears the flag.
    if (!(c.flg & GAUGE_PROJECTED)) {
      s32 s[3];
      PushMatrix();
      SetCurMatrix(WorldClipMatrix);
      CalcScreenPos2(s, o->pos_tmp);
      PopMatrix();
      // The low 4 bits are dropped: 5120 becomes 320.
      c.pos[0] = f32(s[0] >> 4);
      c.pos[1] = f32(s[1] >> 4);
      c.flg |= GAUGE_PROJECTED;
    }
    x = c.pos[0], y = c.pos[1];
  }
  // The gauge's objects hold a pointer to this position, so this write moves them all.
  w->pos[i][0] = kira_draw_pos[i][0] = x;
  w->pos[i][1] = kira_draw_pos[i][1] = y - 8.0f;
  draw_bar(w, i, 3, 4, c.now[1], c.destination[1], c.max[1]);
  draw_bar(w, i, 5, 6, c.now[2], c.destination[2], c.max[2]);
  // The figure prints the target, not the eased value, so the number jumps at once while the bar
  // catches up.
  if (c.max[1]) gauge_figure(w->str[i][0], "%3d", s32(c.destination[1]));
  else w->str[i][0][0] = 0;
  if (c.max[2]) gauge_figure(w->str[i][1], "%3d", s32(c.destination[2]));
  else w->str[i][1][0] = 0;
  _EASY_SPR* fill = w->spr_ctrl[i][kFill];
  if (c.max[0]) {
    const f32 r = c.now[0] / f32(c.max[0]);
    if (fill) {
      fill->inf.col = r < 0.0f ? kNegative : chara_color_tbl2[std::clamp(c.mode, 0, 3)];
      // The floor keeps a small charge visible: 1 percent is drawn at scale 0.06. A percentage of
      // 0 hides the disc's fill.
      fill->spr.scale = c.eng ? std::max(std::fabs(r), kFillMin) : 0.0f;
    }
    gauge_figure(w->str[i][2], "%d", c.eng);
  } else {
    if (fill) fill->spr.scale = 0.0f;
    w->str[i][2][0] = 0;
  }
}

_GAUGE_WORK* new_work(_TsSys* tp) {
  auto* w = static_cast<_GAUGE_WORK*>(_vq_malloc(sizeof(_GAUGE_WORK)));
  if (!w) return nullptr;
  std::memset(w, 0, sizeof *w);
  for (_GAUGE_CTRL& c : w->ctrl) {
    // A gauge stays hidden until it is sent GAUGE_CMD_SHOW.
    c.flg = GAUGE_HIDDEN;
    c.mode = -1;
    c.max[0] = ACTION_ENERGY_MAX;
    c.max[1] = c.max[2] = 1;
    for (s32 k = 0; k < 3; ++k) c.destination[k] = c.now[k] = f32(c.max[k]);
    for (s32 k = 0; k < 3; ++k) c.history[k] = f32(ACTION_ENERGY_MAX);
    c.pos[3] = c.vib[3] = 1.0f;
    c.eng = 100;
    c.lv = 1;
    c.a = 96;
    c.work = w;
  }
  for (f32* p : w->pos) p[3] = 1.0f;
  tp->work = w;
  return w;
}
}  // namespace

void gauge_figure(char out[16], const char* fmt, s32 value) {
  std::snprintf(out, 16, fmt, std::clamp(value, 0, kFigureMax));
  strnum_han2zen(out, 16, 0);
}

// Fades only the HP and FP parts. The number tables leave out sprite rows 2 and 7 and text rows 4
// to 6, so the energy disc and its percentage stay.
void hpfp_onoff(_GAUGE_WORK* w, s32 gauge, s32 on) {
  if (!w || gauge < 0 || gauge >= GAUGE_NUM) return;
  for (s32 k : spr_no_tbl) {
    _EASY_SPR* s = w->spr_ctrl[gauge][k];
    if (!s) continue;
    if (on) easy_cmn_ctrl_cmd_unset(&s->inf, EASY_FADE_OUT);
    else easy_cmn_ctrl_cmd_set(&s->inf, EASY_FADE_OUT);
  }
  for (s32 k : fnt_no_tbl) {
    _EASY_FNT* f = w->fnt_ctrl[gauge][k];
    if (!f) continue;
    if (on) easy_cmn_ctrl_cmd_unset(&f->inf, EASY_FADE_OUT);
    else easy_cmn_ctrl_cmd_set(&f->inf, EASY_FADE_OUT);
  }
}

void btl_hud::ctrl_func(_TsSys* tp) {
  auto* w = static_cast<_GAUGE_WORK*>(tp->work);
  for (;;) {
    if (w->prc == 0) build_objects(w);
    // A nonzero hold count puts off the end, and the gauges keep running until it drops to zero.
    if (w->end && w->smf == 0) {
      w->prc = 3;
      TsDoneOne(tp);
    }
    w->target.flg &= ~TCUR_SETTLED;
    for (s32 i = 0; i < GAUGE_NUM; ++i) gauge_frame(w, i);
    _TARGET_CUR& t = w->target;
    if (t.flg & TCUR_FADING) {
      t.a_scl *= 0.5f;
      // Halving from 1.0 gets under 0.01 on the seventh pass, at about 0.0078. The scale then
      // returns to 1 for the cursor's next use.
      if (t.a_scl <= 0.01f) {
        t.a_scl = 1.0f;
        t.flg &= ~(TCUR_ON | TCUR_FADING);
      }
    }
    TsWait(1);
  }
}

void btl_hud::draw_func(_TsSys* tp) {
  auto* w = static_cast<_GAUGE_WORK*>(tp->work);
  if (!w || w->prc != 1) return;
  if (GameFlag & 0x40) DrawTargetCur(w);
  for (s32 i = 0; i < GAUGE_NUM; ++i)
    if (!(w->ctrl[i].flg & GAUGE_HIDDEN) && w->ctrl[i].state) draw_gauge(w, i);
}

void btl_hud::done_func(_TsSys* tp) {
  auto* w = static_cast<_GAUGE_WORK*>(tp->work);
  if (!w) return;
  // The objects point at positions, alphas and strings inside the work, so they are deleted before
  // it is freed.
  delete_objects(w);
  // After n_Dest_Gauge the global is already null, or may belong to a newer gauge task, which must
  // keep it.
  if (work == w) work = nullptr;
  tp->work = nullptr;
  _vq_free(w);
  gh_trace("gauge done");
}

void n_Init_Gauge() {
  if (work) return;
  _TsSys* tp = _TsCreate(&TsCtrlGrp0, ctrl_func, 6144);
  if (!tp) return;
  _GAUGE_WORK* w = new_work(tp);
  if (!w) {
    TsDoneOne(tp);
    return;
  }
  // The hooks are set only once the work exists, so the failure path above ends a task that has
  // nothing to clean up.
  tp->done_func = done_func;
  tp->draw_func = draw_func;
  InitTargetCur(&w->target);
  work = w;
  gh_trace("n_Init_Gauge");
}

s32 n_InitGaugeUser(s32 player_id, _BTL_CHARA_STATE* state) {
  n_Init_Gauge();
  if (!work || work->use >= GAUGE_NUM) {
    gh_trace("n_InitGaugeUser %d -1", player_id);
    return -1;
  }
  // Gauges are handed out in order and the count never goes down within a work, so a fourth member
  // gets -1.
  const s32 g = work->use++;
  _GAUGE_CTRL& c = work->ctrl[g];
  c.state = state;
  c.mode = (player_id == 1 || player_id == 7) ? 0 : player_id == 2 ? 1 : player_id == 3 ? 2 : 3;
  gh_trace("n_InitGaugeUser %d %d", player_id, g);
  return g;
}

void n_SetGaugeCmd(s32 gauge, s32 bits) {
  if (!work || gauge < 0 || gauge >= GAUGE_NUM) return;
  // Bits add up until the next control pass. Hide and show sent together leave the gauge shown,
  // because show is handled second.
  work->ctrl[gauge].cmd |= bits;
}

_BTL_CHARA_STATE* get_pc_gauge_btl(s32 n) {
  if (!work) return nullptr;
  // The mode >= 0 test keeps n = 0 from matching an unassigned gauge, whose mode is -1.
  for (const _GAUGE_CTRL& c : work->ctrl)
    if (c.mode >= 0 && c.mode == n - 1) return c.state;
  return nullptr;
}

s32 get_gauge_target_pos(f32 out[4]) {
  if (!work || !(work->target.flg & TCUR_ON) || !out) return 0;
  // The cursor's mode is used as an index here, so it is held to 0..2.
  const s32 m = std::clamp(work->target.mode, 0, GAUGE_NUM - 1);
  std::memcpy(out, work->ctrl[m].pos, sizeof work->ctrl[m].pos);
  return 1;
}

// Makes the next draw project each member again; without this call the gauges keep their old
// screen position.
void n_CalcPosGauge() {
  if (!work) return;
  for (_GAUGE_CTRL& c : work->ctrl) c.flg &= ~GAUGE_PROJECTED;
}

void n_Dest_Gauge() {
  if (!work) return;
  // Nothing is freed here, as the task may still be held. Dropping the global at once turns the
  // other gauge calls into no-ops and lets n_Init_Gauge start afresh.
  work->end = 1;
  work = nullptr;
  gh_trace("n_Dest_Gauge");
}

void n_GaugeKiraEffect(s32 gauge) {
  if (!work || gauge < 0 || gauge >= GAUGE_NUM) return;
  // 45 and 1 are the offsets of the disc's rows in spr_tbl.
  const f32 pos[4] = {kira_draw_pos[gauge][0] + 45.0f, kira_draw_pos[gauge][1] + 1.0f, 0.0f, 1.0f};
  ef_init_kira(pos, 0);
}

// ---- the enemies' status letters

void btl_hud::ene_ctrl_func(_TsSys*) {}
void btl_hud::ene_draw_func(_TsSys*) {}
void btl_hud::ene_done_func(_TsSys* tp) {
  auto* w = static_cast<_ENE_GAUGE_WORK*>(tp->work);
  if (!w) return;
  // The letters point at ene_pos_2d inside the work, so they go first.
  for (_EASY_FNT*& f : w->fnt_ctrl)
    if (f) easy_cmn_ctrl_cmd_set(&f->inf, EASY_DELETE), f = nullptr;
  tp->work = nullptr;
  _vq_free(w);
}

void n_InitGaugeEnemy(_BATTLE_OBJECT* obj) {
  if (!obj || !obj->tp) return;
  _TsSys* tp = _TsChild(obj->tp, ene_ctrl_func, 0);
  if (!tp) return;
  // The block has a fixed size; the assert stops the build if the struct outgrows it.
  auto* w = static_cast<_ENE_GAUGE_WORK*>(_vq_malloc(64));
  static_assert(sizeof(_ENE_GAUGE_WORK) <= 64);
  if (!w) {
    TsDoneOne(tp);
    return;
  }
  std::memset(w, 0, sizeof *w);
  w->obj = obj;
  w->ene_pos_2d[3] = 1.0f;
  tp->work = w;
  tp->draw_func = ene_draw_func;
  tp->done_func = ene_done_func;
  for (s32 k = 0; k < GAUGE_MARK_NUM; ++k) {
    w->fnt_ctrl[k] = easy_fnt_init_one(&gauge_fnt_tbl2[k], 0);
    if (w->fnt_ctrl[k]) attach(&w->fnt_ctrl[k]->inf, w->ene_pos_2d, nullptr, 1.0f);
  }
}

void btl_hud_test_reset() {
  work = nullptr;
  timer_work = nullptr;
  Btl2DDrawFlg = -1;
  std::memset(kira_draw_pos, 0, sizeof kira_draw_pos);
}

// ---- the draw flag

void SetBtl2DDrawFlg(s32 v) {
  // Replaces the whole word, while the two calls below change only the bits they are given.
  Btl2DDrawFlg = v;
  gh_trace("SetBtl2DDrawFlg %d", v);
}
void SetOnBtl2DDrawFlg(s32 v) {
  Btl2DDrawFlg |= v;
  gh_trace("SetOnBtl2DDrawFlg %d", v);
}
void SetOffBtl2DDrawFlg(s32 v) {
  Btl2DDrawFlg &= ~v;
  gh_trace("SetOffBtl2DDrawFlg %d", v);
}
// Returns the matching bits themselves, not 0 or 1.
s32 CheckBtl2DDrawFlg(s32 v) { return Btl2DDrawFlg & v; }
