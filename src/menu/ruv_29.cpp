// Menu page 29: the TV set. The episode handed over by the channel list
// plays as a script over the set's colour bars; the page ends when the
// script returns and the window has closed.
#include <cstdio>
#include <cstring>
#include "base/trace.h"
#include "engine/vq_alloc.h"
#include "engine/vq_fs.h"
#include "engine/vq_sys.h"
#include "engine/vqfa.h"
#include "menu/ruv_if.h"
#include "menu/ruv_tv.h"
#include "platform/jx_movie.h"
#include "engine/vq_tex.h"
#include "ui/n_easy.h"
#include "ui/ruv_common.h"
#include "ui/ruv_list.h"
#include "ui/ruv_main.h"
#include "ui/scp_msg.h"
#include "ui/scp_picture.h"

namespace {
constexpr u32 kPanel = 0xff404850u, kFrame = 0xffe2cdd4u, kWhite = 0xffffffffu;
constexpr u32 kLateFreeAttr = 32;
constexpr s32 kPicX = 320, kPicY = 198, kPicH = 160;
// Eight bars 32 wide, centred from x 208 to 432, fill 192 to 448 without gaps.
#define BAR(k, c) {s16(208 + 32 * (k)), kPicY, 32, kPicH, 0, 0, 0, 0, c, 255, 0, 42, 0}
}  // namespace

const _EASY_SPR_TBL spr_tbl_29[10] = {
    {kPicX, kPicY, 385, 185, 0, 0, 0, 0, kPanel, 255, 0, 40, 0},
    {kPicX, kPicY + 120, 174, 32, 0, 0, 0, 0, kPanel, 255, 0, 41, 0},
    BAR(0, 0xffc0c0c0u), BAR(1, 0xffc0c000u), BAR(2, 0xff00c0c0u), BAR(3, 0xff00c000u),
    BAR(4, 0xffc000c0u), BAR(5, 0xffc00000u), BAR(6, 0xff0000c0u), BAR(7, 0xff000000u),
};
#undef BAR
// The name ends at the set's right edge, or at x 570 with the episode
// number after it.
const _EASY_FNT_TBL fnt_tbl_29[3] = {
    {600, 82, 18, 18, kWhite, 255, EASY_RIGHT, 50, "", {}},
    {574, 82, 18, 18, kWhite, 255, 0, 50, "", {}},
    {140, 60, 18, 18, kWhite, 255, 0, 50, "", {}},
};
#define FRAME(x0, y0, x1, y1) {s16(x0), s16(y0), s16(x1), s16(y1), kFrame, 160, 0, 45, {}}
// The first four lines enclose the bars, 192 to 448 by 118 to 278; the other four run round the
// whole set.
const _EASY_LINE_TBL line_tbl_29[8] = {
    FRAME(192, 118, 448, 118), FRAME(192, 278, 448, 278), FRAME(192, 118, 192, 278), FRAME(448, 118, 448, 278),
    FRAME(128, 106, 512, 106), FRAME(128, 290, 512, 290), FRAME(128, 106, 128, 290), FRAME(512, 106, 512, 290),
};
#undef FRAME

namespace {
// Loads one pack into slot k: 0 for the common pack, 1 for the programme's own. A file that is
// missing or fails the check leaves a null pointer with size 0, so the two globals agree.
void pack_load(s32 k, const char* path) {
  s32 n = 0;
  void* pack = FsAllocWX(path, &n);
  // The size is tested before the cast, because a negative n would turn into a huge unsigned
  // length.
  if (pack && (n <= 0 || !vqfa_check(pack, u64(n)))) {
    gh_trace("tv pack %s is no pack", path);
    _vq_free(pack);
    pack = nullptr;
  }
  tv_data[k] = pack;
  tv_data_size[k] = pack ? u32(n) : 0;
  gh_trace("tv pack %s %u", path, tv_data_size[k]);
}
void packs_free() {
  // A picture just removed is drawn for 30 more frames from the pack.
  for (s32 k = 0; k < 2; ++k) {
    // The delay of 32 outlasts those 30 frames. The globals are cleared at once, so no new user
    // picks up a pack that is about to go.
    if (tv_data[k]) _vq_delay_free(tv_data[k], kLateFreeAttr, 32);
    tv_data[k] = nullptr;
    tv_data_size[k] = 0;
  }
}

void build(RUV_29_WORK* p) {
  _RUV_WORK* w = p->w;
  f32* as = &p->alpha_scale;
  ruv_spr_make_all(p->spr_ctrl, spr_tbl_29, 10, as);
  ruv_fnt_make_all(p->fnt_ctrl, fnt_tbl_29, 3, as);
  ruv_line_make_all(p->line_ctrl, line_tbl_29, 8, nullptr);
  // A quarter turn in radians, which stands the 174 by 32 piece upright.
  if (_EASY_SPR* s = p->spr_ctrl[1]) s->spr.rot = 1.5707964f;
  const TV_PARAM_SHEET_TAG* r = tv_row(w->use_act_type);
  if (r) ruv_sheet_text(p->name, r->name);
  if (p->fnt_ctrl[0]) p->fnt_ctrl[0]->str = p->name;
  // The genre table is read only for types up to 5; a larger type or a missing row gives an empty
  // text.
  if (p->fnt_ctrl[2]) p->fnt_ctrl[2]->str = r && r->type <= 5 ? genre_tbl[r->type] : "";
  if (p->fnt_ctrl[1]) p->fnt_ctrl[1]->str = p->fnt_data;
  // Mode 0 shows the episode number and moves the name left to make room. Position and destination
  // are set together so that the text does not travel back to 600.
  if (w->use_act_mode == 0) {
    ruv_fmt_zen(p->fnt_data, sizeof p->fnt_data, "%02d", w->use_act_no);
    if (p->fnt_ctrl[0]) p->fnt_ctrl[0]->inf.pos[0] = p->fnt_ctrl[0]->inf.destination[0] = 570.0f;
  }
}

void objects_free(RUV_29_WORK* p) {
  ruv_spr_free_all(p->spr_ctrl, 10);
  ruv_fnt_free_all(p->fnt_ctrl, 3);
  ruv_line_free_all(p->line_ctrl, 8);
}
}  // namespace

_TsSys* init_menu_29(_RUV_WORK* w) {
  _TsSys* tp = ruv_page_create(w, ctrl_menu_29, dest_menu_29, sizeof(RUV_29_WORK));
  if (!tp) return nullptr;
  // The pack slots are globals, and dest_menu_29 frees whatever is in them. Clearing them here
  // keeps a task that ends before loading from freeing old pointers.
  tv_data[0] = tv_data[1] = nullptr;
  tv_data_size[0] = tv_data_size[1] = 0;
  for (s32 i : {10, 11, 12, 13, 14, 16}) easy_spr_ctrl_cmd_set(w->spr_ctrl, i, EASY_FADE_OUT);
  for (s32 i : {7, 8, 9})
    if (w->fnt_ctrl[i]) w->fnt_ctrl[i]->str = "";
  gh_trace("menu page 29 start programme %d episode %d mode %d", w->use_act_type, w->use_act_no, w->use_act_mode);
  return tp;
}

// The page runs straight through without a state variable: load, fade in, play, close the window,
// fade out, give the menu its icons back. Each wait yields to the other tasks with TsWait.
void ctrl_menu_29(_TsSys* tp) {
  auto* p = static_cast<RUV_29_WORK*>(tp->work);
  _RUV_WORK* w = p->w;
  char path[40];
  pack_load(0, "menu/ruv/tv_com.dat");
  std::snprintf(path, sizeof path, "menu/ruv/tv_%02d.dat", w->use_act_type);
  pack_load(1, path);
  build(p);
  for (;;) {
    TsWait(1);
    if (ruv_fade_in(&p->alpha_scale)) break;
  }
  ruv_page_faded_in(p->spr_ctrl, nullptr, 0, p->line_ctrl, 8, &p->alpha_scale);
  // Programme and episode both count from 1: programme 2, episode 3 is slot TV_EPISODES + 2.
  if (TvScpFunc f = tv_scp_of(w->use_act_type, w->use_act_no)) {
    gh_trace("tv episode slot %d", (w->use_act_type - 1) * TV_EPISODES + (w->use_act_no - 1));
    // The script runs inside this task and the call returns when the episode is over, so the
    // closing steps below can simply follow it.
    f(p);
  } else {
    gh_trace("tv episode programme %d episode %d no script", w->use_act_type, w->use_act_no);
    // An episode without a script shows a message instead and then closes the same way.
    scp_message(999206);
  }
  scp_message_close();
  for (s32 i = 0; i < 30; ++i) TsWait(1);
  for (;;) {
    TsWait(1);
    if (ruv_fade_out(&p->alpha_scale)) break;
  }
  ruv_bg_plus_onoff(w, 2, 0);
  // Takes back the fade that init_menu_29 put on icon 12, and gives icon 16 its alpha ceiling from
  // the table again.
  easy_spr_ctrl_cmd_unset(w->spr_ctrl, 12, EASY_FADE_OUT);
  if (_EASY_SPR* s = w->spr_ctrl[16]) s->inf.alpha_max = spr_tbl[16].a_max;
  gh_trace("menu page 29 end");
  ruv_sub_page_end(tp);
}

// Also runs after a normal end, so each step has to cope with there being nothing left to stop.
// The picture is taken off before the packs are released because it is drawn from them.
void dest_menu_29(_TsSys* tp) {
  auto* p = static_cast<RUV_29_WORK*>(tp->work);
  if (!p) return;
  // Ended from outside mid-episode: nothing of the episode stays on.
  if (p->movie_on) {
    tMOVIE_Stop();
    p->movie_on = 0;
    gh_trace("tv movie stopped");
  }
  if (p->pic) scp_picture_off(p->pic);
  p->pic = 0;
  tv_13_restore(p);
  packs_free();
  objects_free(p);
  _vq_free(p);
  tp->work = nullptr;
}
