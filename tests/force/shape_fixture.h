// Shaped forces run for real on the combatant fixture: the member (slot 0,
// with a one-bonbon work) or enemy 0 casts on two combatants, each with a
// model whose nodes stand at known offsets over its object (Frame_a 10
// up, Frame_b 20, Frame_c 30, Frame_kao 40, Frame_root at the object), the
// enemies with a body sphere at their aim point; a force pack whose every
// entry is a long effect unless told otherwise. A frame runs the flights,
// the effect group (forces and effects), the bonbon hook and the hit pass;
// the run keeps each frame's trace lines, the bonbon alpha, the caller's
// release and the targets' locks.
#pragma once
#include <gtest/gtest.h>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>
#include "battle/bhit.h"
#include "battle/btl_bonbon.h"
#include "battle/btl_if.h"
#include "battle/btl_shot.h"
#include "effect/effect_res.h"
#include "engine/vq_gs_mdl.h"
#include "force/eff_func.h"
#include "game/cam.h"
#include "tests/force/force_fixture.h"
#include "tools/lib/mdl_writer.h"

namespace force_test {
// The nodes of every combatant's model and their lift over the object.
struct Node {
  const char* name;
  f32 lift;
};
inline constexpr Node kNodes[] = {
    {"Frame_root", 0.0f}, {"Frame_a", 10.0f}, {"Frame_b", 20.0f}, {"Frame_c", 30.0f}, {"Frame_kao", 40.0f}};
inline constexpr s32 kPackSize = 1072;
inline constexpr s32 kLong = 400;  // frames of every entry: none ends during a force

// One frame's trace lines and state.
struct FrameLog {
  std::vector<std::string> lines;
  f32 alpha;     // the member's bonbon alpha after the frame
  s32 released;  // the caller's act_endback
  s32 locks;     // the targets' locks summed
  std::string bound;  // the entry bound for its end, "none"
};

struct Shapes : Forces {
  _PC_PARAM_WORK pc1{};
  _BTL_CHARA_STATE* m1;  // a second member (slot 1)
  _BONBON_WORK bon{};
  _PS2_MODEL ball{};
  std::vector<FrameLog> log;
  _BTL_TGT_WORK* t = nullptr;
  static inline _FORCE_WORK* running = nullptr;  // the work of the force run, while its choreography runs
  static inline ForceFunc real = nullptr;

  Shapes() {
    ACTION_ENERGY_MAX = 1000;
    CurrentCamera = nullptr;
    m1 = &btl_fixture::member_with(1, pc1, 60, 10, 100, 50);
    for (s32 i = 0; i < 2; ++i) {
      _BATTLE_OBJECT* o = &battle_obj_tbl.pc[i];
      btl_obj_clear(o, 0);
      _BTL_CHARA_STATE* st = i ? m1 : m;
      o->bw = st;
      st->obj = o;
      st->hp = st->hp_max = 100;
    }
    for (_BTL_CHARA_STATE* g : {m, m1, e0, e1}) g->obj->mdl = model();
    f32 p[4];
    battle_pos_get_pc(p, 0);
    place(m, p[0], -5.0f, p[2]);
    battle_pos_get_pc(p, 1);
    place(m1, p[0], -6.0f, p[2]);
    place(e0, e0->obj->pos[0], -7.0f, e0->obj->pos[2]);
    place(e1, e1->obj->pos[0], -9.0f, e1->obj->pos[2]);
    for (_BTL_CHARA_STATE* e : {e0, e1}) {
      _BATTLE_OBJECT* o = e->obj;
      o->bh = bhit_cre(bhit_get_id(), 2, 0, -1, o->mdl);
      bhit_set_pos_world(o->bh, o->tgt_pos);
      bhit_set_shape_sphere(o->bh, 5.0f);
      o->bh->btl_obj = o;
      o->bh->btl_state = e;
    }
    m->bonwork = &bon;
    bon.bw = m;
    bon.bon_c = 1;
    bon.bon[0] = &ball;
    bon.bon_col[0][3] = 1.0f;
    for (s32 a = 0; a < 3; ++a) bon.bon_mot_pos[0][a] = m->obj->pos[a];
    bon.bon_mot_pos[0][1] -= 10.0f;
  }
  ~Shapes() {
    bhit_all_delete();
    running = nullptr;
  }
  // The pack for force id: the entries of its row long, but those in
  // `absent`; every other entry empty.
  std::set<s32> absent;
  std::map<s32, int> lengths;  // entries of other lengths (any entry)
  void entries(s32 id) {
    std::vector<int> len(kPackSize, 0);
    if (const ForceRow* r = force_row_of(id))
      for (s32 e : r->shape.entry)
        if (e >= 0 && e < kPackSize && !absent.count(e)) len[size_t(e)] = kLong;
    for (auto [e, n] : lengths)
      if (e >= 0 && e < kPackSize) len[size_t(e)] = n;
    pack(len);
  }
  static _PS2_MODEL* model() {
    MdlDesc d;
    d.name = "body";
    MdlObject root;
    root.name = "root";
    d.objects.push_back(root);
    for (const Node& n : kNodes) {
      MdlObject o;
      o.name = n.name;
      o.parent = 0;
      d.objects.push_back(o);
    }
    const std::vector<u8> bytes = mdl_build(d);
    void* image = _vq_malloc(u32(bytes.size()));
    std::memcpy(image, bytes.data(), bytes.size());
    return InitModelData(image, u32(bytes.size()));
  }
  // g's object at (x, y, z), its nodes over it, its aim point 10 up.
  static void place(_BTL_CHARA_STATE* g, f32 x, f32 y, f32 z) {
    _BATTLE_OBJECT* o = g->obj;
    o->pos[0] = x, o->pos[1] = y, o->pos[2] = z, o->pos[3] = 1.0f;
    for (s32 a = 0; a < 3; ++a) o->tgt_pos[a] = o->pos[a];
    o->tgt_pos[1] -= 10.0f;
    o->tgt_pos[3] = 1.0f;
    if (o->bh) bhit_set_pos_world(o->bh, o->tgt_pos);
    _PS2_MODEL* mdl = o->mdl;
    for (s32 k = 0; k < mdl->nobj; ++k) {
      _PS2_OBJ& n = mdl->root_obj[k];
      std::memset(n.lw_mtx, 0, sizeof n.lw_mtx);
      for (s32 a = 0; a < 4; ++a) n.lw_mtx[a][a] = 1.0f;
      n.lw_mtx[0][3] = x, n.lw_mtx[1][3] = y, n.lw_mtx[2][3] = z;
    }
    for (const Node& nd : kNodes) {
      const s32 id = GetModelObjID(mdl, nd.name);
      ASSERT_GE(id, 0) << nd.name;
      mdl->root_obj[id].lw_mtx[1][3] = y - nd.lift;
    }
  }
  // "effect play N at X Y Z" for node `name` of g.
  static std::string play_at(s32 n, const _BTL_CHARA_STATE* g, const char* name) {
    f32 lift = 0.0f;
    for (const Node& nd : kNodes)
      if (std::string(nd.name) == name) lift = nd.lift;
    const f32* p = g->obj->pos;
    return play_at(n, p[0], p[1] - lift, p[2]);
  }
  static std::string play_at(s32 n, f32 x, f32 y, f32 z) {
    char b[96];
    std::snprintf(b, sizeof b, "effect play %d at %.1f %.1f %.1f", n, double(x), double(y), double(z));
    return b;
  }
  // Starts force id by `by` (the member when null) on the targets, the
  // work first handed to `prep` when given; the running work is kept in
  // `running`.
  void cast(s32 id, std::initializer_list<_BTL_CHARA_STATE*> targets, _BTL_CHARA_STATE* by = nullptr,
            const std::function<void(_BTL_TGT_WORK&)>& prep = {}) {
    force.id = u16(id);
    entries(id);
    t = &force_work(targets, by);
    if (!targets.size()) t->tgt_c = 0;
    t->main_tgt = targets.size() ? *targets.begin() : nullptr;
    if (prep) prep(*t);
    real = force_func_of(id);
    force_tbl[id] = [](_FORCE_WORK* w) {
      running = w;
      real(w);
      running = nullptr;  // the work is freed as the task ends, in this frame
    };
    trace.take();
    log.clear();
    btl_eff_call(t);
  }
  void step() {
    TsGrpExec(&TsCtrlGrp1);
    TsGrpExec(&TsCtrlGrp3);
    if (bon.ctrl)
      for (s32 i = 0; i < bon.bon_c; ++i) bon.ctrl(&bon, i);
    bhit_calc();
  }
  // Frames until the force has ended (at most max).
  void run(int max = 400) {
    for (int f = 0; f < max && force_live_count(); ++f) {
      step();
      FrameLog l{trace.take(), bon.bon_col[0][3], t->act_endback, 0, bound()};
      for (s32 i = 0; i < t->tgt_c; ++i) l.locks += t->tgt[i]->force_lock_smf;
      log.push_back(l);
    }
  }
  // The first frame (0-based) with a line starting with `head`, or -1.
  int frame_of(const std::string& head) const {
    for (size_t f = 0; f < log.size(); ++f)
      for (const std::string& l : log[f].lines)
        if (l.rfind(head, 0) == 0) return int(f);
    return -1;
  }
  // Every line starting with `head`, tagged with its hit step (the frame of
  // the timing line is step 1).
  std::vector<std::pair<int, std::string>> by_step(const std::string& head) const {
    const int t0 = frame_of("force timing");
    std::vector<std::pair<int, std::string>> out;
    for (size_t f = 0; f < log.size(); ++f)
      for (const std::string& l : log[f].lines)
        if (l.rfind(head, 0) == 0) out.push_back({int(f) - t0 + 1, l});
    return out;
  }
  // The steps target i was struck on.
  std::vector<int> hits_of(s32 i) const {
    std::vector<int> out;
    const std::string head = "force hit id " + std::to_string(force.id) + " target " + std::to_string(i) + " ";
    for (const auto& [s, l] : by_step(head)) out.push_back(s);
    return out;
  }
  // The entry of the effect the force reports the end of, while it runs
  // (an ended one is gone).
  static std::string bound() {
    if (!running || !force_live_count() || !running->end_back_eff || running->_t.eff_endback) return "none";
    const _EFFECT_FILE_WORK* f = running->end_back_eff->effect;
    return f && f->res ? f->res->name : "?";
  }
};
}  // namespace force_test
