// The TV's dance lesson: the field swapped for the stage, a dancer showing
// the moves under a camera of its own while the lesson's messages play, and
// the field the lesson began on put back as it was.
#include <cstring>
#include "base/trace.h"
#include "battle/btl_sys.h"
#include "engine/vq_fb.h"
#include "engine/vq_mot.h"
#include "engine/vq_sys.h"
#include "game/cam.h"
#include "game/fy_atb.h"
#include "game/main_f.h"
#include "game/map_data.h"
#include "game/obj.h"
#include "game/u_etc.h"
#include "menu/ruv_tv.h"
#include "menu/ruv_tv_scp.h"
#include "script/scp_chara.h"
#include "script/scp_fade.h"
#include "script/scp_talk.h"
#include "ui/n_easy.h"
#include "ui/ruv_common.h"
#include "ui/ruv_main.h"
#include "ui/scp_msg.h"

void dancer_func(_TsSys*) {}

chara_list_tag dancer_entry = {
    .uid = 777, .name = "ダンサー", .type = 1, .model = 0, .func = dancer_func, .pos = {-270.0f, 0.0f, 0.0f, -16384.0f}};

namespace {
constexpr const char* kStage = "map/city/c03/scene010_dance";
constexpr s32 kDancerWord = 65536 + 69;      // object data 2069, variant 1
constexpr s32 kDancerData = 65536 + 2069;
constexpr s32 kFadeFrames = 30;
constexpr s32 kIntroPose = 212, kIdle = 118;
constexpr s32 kPause = 0;                    // a step that only waits
constexpr s32 kPauseFrames = 10;
constexpr s32 kMotionWaitMax = 600;          // frames a motion's end is waited for at most
constexpr s32 kStepsMax = 6;

struct Move {
  s32 mot;
  bool held;  // frozen at its end
};
// The moves of the six lessons.
constexpr struct {
  s32 n;
  Move m[kStepsMax];
} kLessons[6] = {
    {4, {{201, false}, {202, false}, {203, false}, {204, false}}},
    {4, {{203, false}, {205, false}, {228, false}, {215, false}}},
    {4, {{219, false}, {207, false}, {209, false}, {224, false}}},
    {4, {{209, false}, {224, true}, {kIdle, false}, {225, false}}},
    {6, {{227, true}, {kIdle, false}, {kPause, false}, {227, true}, {kIdle, false}, {225, false}}},
    {4, {{207, false}, {214, true}, {kIdle, false}, {226, false}}},
};

// The state the lesson saves and puts back, in one line.
void trace_state(const char* what) {
  const _FLD_SLOT* f = CurrentFld;
  const f32* pos = Player1 ? Player1->pos : nullptr;
  gh_trace("tv %s: field %s, player %.2f %.2f %.2f, camera type %d", what, f ? f->name : "none", pos ? pos[0] : 0.0,
           pos ? pos[1] : 0.0, pos ? pos[2] : 0.0, CurrentCamera ? CurrentCamera->type : -1);
}

bool in_ring(const _OBJECT* x) {
  for (_OBJECT* o = ObjectRoot.next; o != &ObjectRoot; o = o->next)
    if (o == x) return true;
  return false;
}

void fade(s32 mode) {
  FadeSet(mode, kFadeFrames);
  while (!IsFadeEnd()) TsWait(1);
}

void menu_alpha(_RUV_WORK* w, f32 a) {
  for (s32 k : {0, 15})
    if (_EASY_SPR* s = w->spr_ctrl[k]) s->inf.alpha_max = s->inf.alpha_now = a;
}

// The dancer's motion n from its start at speed 1.
void play(RUV_29_WORK* p, s32 n) {
  gh_trace("tv dance motion %d", n);
  if (!p->obj) return;
  p->obj->fspd = 1.0f;
  obj_motion_set2(p->obj, n);
}

// Stops the dancer on its motion's last frame once it has got there (the
// step that reaches the end has wrapped it to the start).
void freeze_at_end(_OBJECT* o) {
  if (!o || !o->mot || o->fspd == 0.0f || !obj_motion_end_check(o)) return;
  o->fspd = 0.0f;
  o->f = o->mot->end_frame;
}

// Waits until the dancer's motion has reached its end (bounded: a motion of
// no frames, or frozen, ends the wait), then freezes it there when asked.
void to_end(RUV_29_WORK* p, bool freeze) {
  _OBJECT* o = p->obj;
  if (!o) return;
  for (s32 i = 0; i < kMotionWaitMax && o->mot && o->fspd != 0.0f && !obj_motion_end_check(o); ++i) TsWait(1);
  if (!freeze) return;
  freeze_at_end(o);
  o->fspd = 0.0f;
}

// A held pose stops at its end while its run of messages is still being
// read: a task beside the page's, from the run's start to its end.
void hold_ctrl(_TsSys* tp) {
  for (;;) {
    freeze_at_end(static_cast<RUV_29_WORK*>(tp->work)->obj);
    TsWait(1);
  }
}
void hold_done(_TsSys* tp) { static_cast<RUV_29_WORK*>(tp->work)->hold_tp = nullptr; }
void hold_start(RUV_29_WORK* p) {
  if (p->hold_tp || !p->obj || !TsCurID) return;
  if (_TsSys* t = _TsChild(TsCurID, hold_ctrl, 0x1000)) {
    t->work = p;
    t->done_func = hold_done;
    p->hold_tp = t;
  }
}
void hold_stop(RUV_29_WORK* p) {
  if (p->hold_tp) TsDoneOne(p->hold_tp);
  p->hold_tp = nullptr;
}

void stage_camera(RUV_29_WORK* p) {
  _CAMERA& c = p->cam;
  if (CurrentCamera) c = *CurrentCamera;
  else camera_init(&c);
  const f32 view[4] = {-200.0f, 18.0f, 0.0f, 1.0f}, base[4] = {0.0f, 0.0f, 0.0f, 1.0f},
            look[4] = {-270.0f, 41.42f, 0.0f, 0.0f};
  std::memcpy(c.view, view, sizeof view);
  std::memcpy(c.base, base, sizeof base);
  std::memcpy(c.look, look, sizeof look);
  camera_calc_direction(&c, c.base);
  c.projection = 879.193f;
  c.fov = 30.0f;
  c.obj = nullptr;
  c.other_work = nullptr;
  c.type = 0;
  camera_push();
  CurrentCamera = &c;
  p->cam_pushed = 1;
  camera_calc_matrix(&c);
}
}  // namespace

bool tv_13_raedy(RUV_29_WORK* p) {
  p->model_id = kDancerData;
  ObjDataFiles f;
  if (!file_chk("map/city/c03/scene010_dance.map") || !obj_data_files(p->model_id, &f) || !file_chk(f.data)) {
    gh_trace("tv stage none");
    return false;
  }
  trace_state("stage from");
  map_fld_free(NextFld, 0);
  if (Player1) std::memcpy(p->pos, Player1->pos, sizeof p->pos);
  p->obj_n = 0;
  for (_OBJECT* o = ObjectRoot.next; o != &ObjectRoot && p->obj_n < 64; o = o->next) {
    p->obj_adr[p->obj_n] = o;
    p->obj_y[p->obj_n++] = o->pos[1];
  }
  currenct_fld_tmp = CurrentFld;
  currenct_fld_tmp_ctrl = CurrentFld ? CurrentFld->ctrl : 0;
  currenct_fld_tmp_draw = CurrentFld ? CurrentFld->draw : 0;
  atb_term(1);
  map_fld_read(kStage, 1, 0);
  p->stage = 1;
  p->data = obj_data_find(p->model_id);
  if (!p->data) p->obj_data = obj_data_read(p->model_id, OBJ_DATA_SCENE, 0);
  gh_trace("tv stage read %s, %d field objects", kStage, p->obj_n);
  return true;
}

void tv_13_change(RUV_29_WORK* p) {
  _RUV_WORK* w = p->w;
  p->alpha_scale = 0.0f;
  ruv_bg_plus_onoff(w, 0, 1);
  menu_alpha(w, 0.0f);
  scp_back_color_set(0);
  p->faded = 1;
  fade(10);
  map_fld_wait(1);
  while (!p->data && p->obj_data && p->obj_data->proc == OBJ_DATA_LOADING) TsWait(1);
  // Made from the list like a scene's character; a load that failed gives
  // no dancer, and the lesson goes on without one.
  p->obj = scp_chara_entry(kDancerWord, &dancer_entry, 0);
  if (p->obj) {
    p->obj->stat |= OBJ_STAT_VISIBLE | OBJ_STAT_NO_CLIP;
    p->obj->scp_stat |= OBJ_SCP_NO_FAR_CUT;
  }
  stage_camera(p);
  if (NextFld) {
    CurrentFld = NextFld;
    NextFld = nullptr;
    CurrentFld->type = 0;
    map_fld_set();
    if (CurrentFld) CurrentFld->ctrl = CurrentFld->draw = 1;
    p->stage = 2;
  }
  scp_back_color_set(0);
  fade(6);
  p->faded = 0;
  gh_trace("tv stage in, dancer %s", p->obj ? "shown" : "missing");
}

void tv_13_lesson(RUV_29_WORK* p, s32 prg, s32 ep, s32 from, s32 to) {
  const auto& l = kLessons[ep - 1];
  s32 motions = 0;
  for (s32 i = 0; i < l.n; ++i) motions += l.m[i].mot != kPause;
  // The messages in 1 + moves runs as even as they go, the first runs
  // taking one more.
  const s32 runs = 1 + motions, count = to - from + 1;
  s32 id = from, k = 0;
  auto run = [&](bool hold) {
    const s32 len = count / runs + (k < count % runs ? 1 : 0);
    ++k;
    if (len <= 0 || id > to) return;
    if (hold) hold_start(p);
    if (len == 1) scp_message(tv_msg_id(prg, id));
    else scp_message2(tv_msg_id(prg, id), tv_msg_id(prg, id + len - 1));
    scp_message_send_wait();
    hold_stop(p);
    id += len;
  };
  play(p, kIntroPose);
  to_end(p, false);
  play(p, kIdle);
  run(false);
  for (s32 i = 0; i < l.n; ++i) {
    const Move& m = l.m[i];
    if (m.mot == kPause) {
      for (s32 f = 0; f < kPauseFrames; ++f) TsWait(1);
      continue;
    }
    play(p, m.mot);
    run(m.held);
    if (m.held) to_end(p, true);
  }
  to_end(p, true);
  scp_message_close();
}

void tv_13_restore(RUV_29_WORK* p) {
  hold_stop(p);
  if (!p->stage) return;
  if (p->obj && in_ring(p->obj)) obj_release(p->obj);
  p->obj = nullptr;
  obj_delay_free();
  if (p->obj_data) obj_data_release(p->obj_data, OBJ_DATA_SCENE);
  p->obj_data = p->data = nullptr;
  // The stage: shown, or still read ahead.
  if (CurrentFld && CurrentFld != currenct_fld_tmp) map_fld_free(CurrentFld, 0);
  if (NextFld) map_fld_free(NextFld, 0);
  // The saved field (kept in the words the battle keeps it in).
  battle_field_restore();
  currenct_fld_tmp = nullptr;
  if (Player1) std::memcpy(Player1->pos, p->pos, sizeof p->pos);
  s32 heights = 0;
  for (s32 i = 0; i < p->obj_n; ++i)
    if (in_ring(p->obj_adr[i])) p->obj_adr[i]->pos[1] = p->obj_y[i], ++heights;
  gh_trace("tv stage heights %d of %d", heights, p->obj_n);
  p->obj_n = 0;
  if (p->cam_pushed) camera_pop();
  p->cam_pushed = 0;
  if (CurrentCamera) camera_calc_matrix(CurrentCamera);
  if (p->faded) FadeSet(6, 0);
  p->faded = 0;
  p->stage = 0;
  trace_state("stage out");
}

void tv_13_reverse(RUV_29_WORK* p, s32 move) {
  if (!p->stage) return;
  _RUV_WORK* w = p->w;
  p->faded = 1;
  FadeSet(10, kFadeFrames);
  while (!IsFadeEnd()) {
    if (move && p->cam_pushed) {
      p->cam.view[0] += 2.0f;
      camera_calc_direction(&p->cam, p->cam.base);
      camera_calc_matrix(&p->cam);
    }
    TsWait(1);
  }
  p->alpha_scale = 1.0f;
  ruv_bg_plus_onoff(w, 1, 1);
  menu_alpha(w, 255.0f);
  p->faded = 0;
  tv_13_restore(p);
  fade(6);
}
