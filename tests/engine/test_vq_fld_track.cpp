// Field tracks: the stepper's delays, wraps and ends, held parts, frame
// control, light, fog, camera and palette tracks, and mesh sequences.
#include <cmath>
#include "fld_run_fixture.h"

using namespace fldtest;

namespace {
// Records the x of key1 and key2 and t of every evaluation.
struct Seen {
  f32 a, b, t;
};
std::vector<Seen> g_seen;
s32 watch(const s32* k1, const s32* k2, f32 t, void*) {
  g_seen.push_back({reinterpret_cast<const _FLD_PMV_KEY*>(k1)->pos[0], reinterpret_cast<const _FLD_PMV_KEY*>(k2)->pos[0], t});
  return 0;
}
// The frame a key pair stands for in a track whose key x equals its frame.
std::vector<f32> frames() {
  std::vector<f32> out;
  for (const Seen& s : g_seen) out.push_back(s.a + (s.b - s.a) * s.t);
  return out;
}
// Keys at frames 0, 2, ... 10 with x = frame.
std::vector<_FLD_PMV_KEY> ramp() {
  std::vector<_FLD_PMV_KEY> k;
  for (s32 f = 0; f <= 10; f += 2) k.push_back(pkey(f, f32(f)));
  return k;
}

class Track : public FldRun {
 protected:
  void SetUp() override {
    FldRun::SetUp();
    g_seen.clear();
  }
};
}  // namespace

TEST_F(Track, StartDelaySixHoldsKeyZeroForThreeUpdates) {
  _FLD_MOT* m = track(ramp(), 10, -1, 6);
  for (int i = 0; i < 4; ++i) fld_motion_update(m, watch, nullptr);
  EXPECT_EQ(frames(), (std::vector<f32>{0, 0, 0, 0}));
  EXPECT_EQ(m->cur_frame, 2);  // the fourth update played frame 0 and moved on
  EXPECT_EQ(m->start_delay, 0);
}

TEST_F(Track, PlaysTwiceWithRepeatDelayThenRestsOnTheLastState) {
  _FLD_MOT* m = track(ramp(), 10, 2, 0, 4);
  std::vector<s32> results;
  for (int i = 0; i < 16; ++i) results.push_back(fld_motion_update(m, watch, nullptr));
  EXPECT_EQ(frames(), (std::vector<f32>{0, 2, 4, 6, 8, 10, 0, 0, 2, 4, 6, 8, 10}));
  EXPECT_EQ(results[12], 0);
  EXPECT_EQ(results[13], -1);
  EXPECT_EQ(m->repeat_num, 0);
  EXPECT_EQ(m->cur_frame, 2);
}

TEST_F(Track, EndlessTrackNeverFinishes) {
  _FLD_MOT* m = track(ramp(), 10, -1);
  for (int i = 0; i < 200; ++i) ASSERT_EQ(fld_motion_update(m, watch, nullptr), 0);
  EXPECT_EQ(m->repeat_num, -1);
}

TEST_F(Track, FramesBeyondTheLastKeyHoldTheLastKey) {
  // Cases: a frame set past the keys; end_frame 0; a last key before end_frame.
  struct Case {
    s32 cur, end;
  } cases[] = {{500, 1000}, {70, 0}, {12, 20}};
  for (const Case& c : cases) {
    g_seen.clear();
    _FLD_MOT* m = track(ramp(), c.end);
    m->cur_frame = c.cur;
    fld_motion_update(m, watch, nullptr);
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0].a, 10.0f);
    EXPECT_EQ(g_seen[0].b, 10.0f);
    EXPECT_EQ(g_seen[0].t, 0.0f);
  }
}

TEST_F(Track, HeldPartIsEvaluatedWithoutAdvancing) {
  _FLD_ENV* f = field(1);
  _FLD_MOT* m = track(ramp(), 10, -1);
  m->cur_frame = 4;
  f->pmv = group<_FLD_PMV>({m});
  f->map->obj[0].flag |= FOBJ_ANIM_HOLD;
  fld_update(f);
  EXPECT_EQ(f->map->obj[0].pos[0], 4.0f);
  reinterpret_cast<_FLD_PMV_KEY*>(fld_mot_key(m, 2))->pos[0] = 40.0f;  // the key at frame 4
  fld_update(f);
  EXPECT_EQ(f->map->obj[0].pos[0], 40.0f);
  EXPECT_EQ(m->cur_frame, 4);
  EXPECT_EQ(m->flag & FMOT_HOLD, 0);
  f->map->obj[0].flag &= ~FOBJ_ANIM_HOLD;
  fld_update(f);
  EXPECT_EQ(m->cur_frame, 6);
}

// A held track set past its end is evaluated there, then wraps and counts
// a play, as a moving one does.
TEST_F(Track, HeldTrackSetPastItsEndWraps) {
  _FLD_ENV* f = field(1);
  _FLD_MOT* m = track(ramp(), 10, 3);
  f->pmv = group<_FLD_PMV>({m});
  f->map->obj[0].flag |= FOBJ_ANIM_HOLD;
  fld_anim_frame(f, &f->map->obj[0], 15);
  fld_update(f);
  EXPECT_EQ(f->map->obj[0].pos[0], 10.0f);
  EXPECT_EQ(m->cur_frame, 5);
  EXPECT_EQ(m->repeat_num, 2);
}

TEST_F(Track, PartMoveScalesByTheBaseScale) {
  _FLD_ENV* f = field(1);
  _FLD_PMV_KEY k0{0, {0, 0, 0}, {0, 1, 0}, {1, 1, 1}}, k1{10, {10, 20, 30}, {0, 3, 0}, {3, 3, 3}};
  f->pmv = group<_FLD_PMV>({track(std::vector<_FLD_PMV_KEY>{k0, k1}, 10)});
  fld_obj_scale(&f->map->obj[0], 2, 2, 2);
  f->pmv->pmv_mot[0]->cur_frame = 5;
  fld_update(f);
  const _FLD_OBJ& o = f->map->obj[0];
  EXPECT_EQ(o.pos[1], 10.0f);
  EXPECT_EQ(o.rot[1], 2.0f);
  EXPECT_EQ(o.scl[0], 4.0f);
}

TEST_F(Track, AnimFrameAllJumpsAndRestarts) {
  _FLD_ENV* f = field(1);
  std::vector<_FLD_PMV_KEY> k;
  for (s32 fr = 0; fr <= 40; fr += 10) k.push_back(pkey(fr, f32(fr)));
  _FLD_MOT* m = track(k, 40, 1, 6);
  f->pmv = group<_FLD_PMV>({m});
  _FLD_EMV_KEY e0{0, {0, 0, 0}, {0, 0, 1}, {0, 1, 0}}, e1{40, {40, 0, 0}, {0, 0, 1}, {0, 1, 0}};
  _FLD_MOT* cam_track = track(std::vector<_FLD_EMV_KEY>{e0, e1}, 40, 1, 6);
  f->emv = group<_FLD_EMV>({cam_track});
  f->camera_no = 1;

  fld_anim_frame_all(f, -30);
  EXPECT_EQ(g_fld_update_speed, 2);
  EXPECT_EQ(m->cur_frame, 30);
  EXPECT_EQ(m->start_delay, 0);
  EXPECT_EQ(f->map->obj[0].pos[0], 30.0f);  // evaluated at once, not advanced
  EXPECT_EQ(cam_track->cur_frame, 30);
  EXPECT_EQ(f->cam_pos[0], 30.0f);
  EXPECT_EQ(f->camera_cur_frame, 30);

  // Played to its end, the track is finished; frame 0 restarts it with its delay.
  for (int i = 0; i < 10; ++i) fld_update(f);
  ASSERT_EQ(m->repeat_num, 0);
  fld_anim_frame_all(f, 0);
  EXPECT_EQ(m->repeat_num, 1);
  EXPECT_EQ(m->cur_frame, 0);
  EXPECT_EQ(m->start_delay, 4);  // armed at 6, one delayed evaluation done
  EXPECT_EQ(cam_track->repeat_num, 1);

  // Limited to the end frame.
  fld_anim_frame_all(f, 90);
  EXPECT_EQ(m->cur_frame, 40);
  EXPECT_EQ(fld_get_end_frame(f), 40);
  EXPECT_EQ(fld_get_cur_frame(f), 40);
  EXPECT_EQ(fld_anim_frame(f, &f->map->obj[0], 12), 40);
  EXPECT_EQ(m->cur_frame, 12);
  EXPECT_EQ(fld_anim_frame(f, &f->map->obj[0], -1), 12);
}

TEST_F(Track, CameraNumbersOutsideTheTracksPlayNothing) {
  _FLD_ENV* f = field(0);
  _FLD_EMV_KEY e0{0, {5, 6, 7}, {0, 0, 1}, {0, 1, 0}};
  f->emv = group<_FLD_EMV>({track(std::vector<_FLD_EMV_KEY>{e0}, 10)});
  // The words before the table hold a track, as a chunk head may.
  _FLD_EMV_KEY e9{0, {9, 9, 9}, {0, 0, 1}, {0, 1, 0}};
  f->emv->cnk.cnk_size = addr32(track(std::vector<_FLD_EMV_KEY>{e9}, 10));
  for (s32 no : {-1, -100, 0, 2}) {
    f->camera_no = no;
    fld_update(f);
    EXPECT_EQ(f->cam_pos[0], 0.0f) << no;
  }
  fld_set_camera_no(f, 1);
  EXPECT_EQ(f->cam_pos[0], 5.0f);
  EXPECT_EQ(f->camera_end_frame, 10);
}

TEST_F(Track, LightKeysMakeDirectionalOrSpotLights) {
  _FLD_LGT_KEY k{};
  k.ki = 1;
  k.pe = 2;
  k.pc = 60;
  k.pos[0] = 3;
  k.pos[1] = 4;
  k.dir[2] = 2;
  k.diffuse[0] = 0.5f;
  _FLD_LIGHT l{};
  fld_lgt_func(&k.frame, &k.frame, 0, &l);
  EXPECT_EQ(l.type, FLD_LIGHT_DIRECTIONAL);
  EXPECT_FLOAT_EQ(l.dir[0], 0.6f);
  EXPECT_FLOAT_EQ(l.dir[1], 0.8f);
  EXPECT_NEAR(l.spot_c, 0.5f, 1e-6f);
  EXPECT_EQ(l.diffuse[0], 0.5f);

  k.pos[3] = 1;
  fld_lgt_func(&k.frame, &k.frame, 0, &l);
  EXPECT_EQ(l.type, FLD_LIGHT_SPOT);
  EXPECT_EQ(l.pos[0], 3.0f);
  EXPECT_EQ(l.dir[2], -1.0f);  // against the key's direction
  EXPECT_EQ(l.dir[3], 0.0f);
  EXPECT_EQ(l.ka, 1.0f);
  EXPECT_EQ(l.spot_s, 2.0f);
}

TEST_F(Track, LightAndFogTracksOfTheLightSet) {
  _FLD_ENV* f = field(0);
  _FLD_LGT_KEY lk{};
  lk.pos[1] = 1;
  _FLD_FOG_KEY fk0{0, 10, 100, 0, {1, 0, 0, 1}}, fk1{10, 20, 200, 0, {0, 0, 1, 1}};
  f->lgt[1][2] = light_track({lk}, 10);
  f->fog[1] = fog_track({fk0, fk1}, 10, 1);
  f->flag |= FLD_HAS_LGT | FLD_HAS_FOG;
  g_fld_light_no = 1;
  fld_update(f);
  for (int i = 0; i < FLD_LIGHTS; ++i) EXPECT_EQ(gMapLight[i].type, i == 2 ? FLD_LIGHT_DIRECTIONAL : FLD_LIGHT_OFF);
  EXPECT_EQ(gMapFog.flag & FLD_FOG_ON, FLD_FOG_ON);
  fld_update(f);
  EXPECT_EQ(gMapFog.nz, 12.0f);
  EXPECT_EQ(gMapFog.color[0], 0.8f);
  // The fog track ends: its fog goes off.
  for (int i = 0; i < 6; ++i) fld_update(f);
  EXPECT_EQ(gMapFog.flag & FLD_FOG_ON, 0);
  // A set scene code chose outside 0 to 4 plays nothing: lights off, fog
  // off, whatever lies beside the track tables.
  f->lgt[4][7] = light_track({lk}, 10);
  f->seq_data[127] = reinterpret_cast<_FLD_SEQ_DATA*>(light_track({lk}, 10));
  f->lgt2[0][0] = light_track({lk}, 10);
  for (s16 no : {s16(5), s16(-1), s16(300)}) {
    g_fld_light_no = no;
    gMapFog.flag = FLD_FOG_ON;
    gMapLight[2].type = FLD_LIGHT_DIRECTIONAL;
    fld_update(f);
    EXPECT_EQ(gMapLight[2].type, FLD_LIGHT_OFF);
    EXPECT_EQ(gMapFog.flag & FLD_FOG_ON, 0);
  }
}

TEST_F(Track, PaletteKeysOfFourFourAndEightUpdates) {
  _FLD_ENV* f = field(1);
  auto* d = zalloc<_FLD_PAM_DATA>(8 + 3 * FLD_PAM_KEY16);
  d->nclut = 3;
  const s16 dur[3] = {4, 4, 8};
  for (int k = 0; k < 3; ++k) std::memcpy(reinterpret_cast<u8*>(d->clut) + k * FLD_PAM_KEY16, &dur[k], 2);
  auto* empty = zalloc<_FLD_PAM_DATA>(8 + FLD_PAM_KEY16);  // nclut 0
  f->pam = zalloc<_FLD_PAM>(20);
  f->pam->npam = 2;
  f->pam->data[0] = d;
  f->pam->data[1] = empty;
  // A binding whose part has no model (and one past the parts): skipped.
  f->plp = zalloc<_FLD_PLP>(12 + 16);
  f->plp->nplp = 2;
  f->plp->data[0] = _FLD_PLP_DATA{0, 0, 0, 0};
  f->plp->data[1] = _FLD_PLP_DATA{5, 0, 0, 0};
  std::vector<s32> shown;
  for (int i = 0; i < 9; ++i) {
    shown.push_back(d->_cur_key);
    fld_update(f);
  }
  EXPECT_EQ(shown, (std::vector<s32>{0, 0, 1, 1, 2, 2, 2, 2, 0}));
  EXPECT_EQ(empty->_cur_key, 0);
  EXPECT_EQ(empty->_cur_frame, 0);
}

TEST_F(Track, LoopKeyOfATrackOfOneKeyIsLeftAlone) {
  _FLD_ENV* f = field(1);
  _FLD_MOT* m = track(std::vector<_FLD_SEQ_KEY>{{0, 7}}, 10);
  m->flag = FMOT_LOOP_KEY;
  // Key -1 would be the last words of the track head.
  f->seq_data[0] = group<_FLD_SEQ_DATA>({m});
  f->nseq_data = 1;
  f->seq = zalloc<_FLD_SEQ>(12 + 16);
  f->seq->nseq = 1;
  f->seq->obj[0] = _FLD_SEQ_OBJ{0, 0, 0, 0, 0, -1, 0};
  const _FLD_MOT before = *m;
  fld_update(f);
  EXPECT_EQ(reinterpret_cast<_FLD_SEQ_KEY*>(fld_mot_key(m, 0))->shape_id, 7);
  EXPECT_EQ(m->end_frame, before.end_frame);
  EXPECT_EQ(m->obj_id, before.obj_id);
  EXPECT_EQ(m->_repeat_num, before._repeat_num);
  EXPECT_EQ(f->seq->obj[0].cur_frame, 2);
}

namespace {
// A sequence model: objects 0 and 1 are the output copies, 2 and 3 the
// shapes (boxes of half size 1 and `half1`, or a sphere for a shape of
// another layout), in the 36-byte vertex format.
std::vector<u8> seq_model(f32 half1, bool odd_layout = false) {
  MdlDesc d;
  d.name = "seq";
  d.materials = {MdlMaterial{}};
  d.materials[0].flag |= MTL_VTX_COLOR;
  const f32 one[3] = {1, 1, 1}, big[3] = {half1, half1, half1};
  for (int i = 0; i < 4; ++i) {
    MdlObject o;
    o.name = "o" + std::to_string(i);
    o.parent = i ? 0 : -1;
    o.meshes = {mdl_box(i == 3 ? big : one, 0, 2)};
    if (i == 3 && odd_layout) o.meshes = {mdl_sphere(2, 4, 6, 0, 2)};
    d.objects.push_back(o);
  }
  return mdl_build(d);
}

// Every position word of the first mesh of an object's mesh set.
std::vector<f32> positions(_PS2_OBJ& o) {
  std::vector<f32> out;
  u8* mesh = reinterpret_cast<u8*>(o.meshset.get() + 1);
  u8* end = mesh + reinterpret_cast<_PS2_MESH*>(mesh)->mesh_size;
  u8* g = from_addr32<u8>(GH_ALIGN_UP(addr32(mesh + sizeof(_PS2_MESH)), 32u));
  while (g + 4 <= end) {
    const u32 n = load_be16(g + 2);
    for (u32 v = 0; v < n; ++v)
      for (int k = 0; k < 3; ++k) out.push_back(load_bef32(g + 4 + 36 * v + 4 * k));
    g += 4 + 36 * n;
  }
  return out;
}

_FLD_ENV* seq_field(_PS2_MODEL* m, std::vector<_FLD_SEQ_KEY> keys, s32 cur) {
  _FLD_ENV* f = field(1);
  f->map->obj[0].model = m;
  f->seq_data[0] = group<_FLD_SEQ_DATA>({track(keys, 20)});
  f->nseq_data = 1;
  f->seq = zalloc<_FLD_SEQ>(12 + 16);
  f->seq->nseq = 1;
  f->seq->obj[0] = _FLD_SEQ_OBJ{0, 0, 0, 0, 0, -1, cur};
  return f;
}
}  // namespace

TEST_F(Track, SequenceBlendsTheShownCopyHalfWay) {
  _PS2_MODEL* m = InitModelData(load(seq_model(3)));
  ASSERT_EQ(m->nobj, 4);
  _FLD_ENV* f = seq_field(m, {{0, 0}, {10, 1}, {20, 1}}, 5);
  FrameIndex = 1;
  fld_update(f);
  EXPECT_EQ(m->root_obj[1].flag & OBJ_HIDE, 0);
  EXPECT_EQ(m->root_obj[0].flag & OBJ_HIDE, OBJ_HIDE);
  const std::vector<f32> p = positions(m->root_obj[1]);
  ASSERT_FALSE(p.empty());
  for (f32 v : p) EXPECT_EQ(std::fabs(v), 2.0f);
  EXPECT_EQ(f->seq->obj[0].cur_frame, 7);
  // The shapes themselves are untouched.
  for (f32 v : positions(m->root_obj[3])) EXPECT_EQ(std::fabs(v), 3.0f);
}

TEST_F(Track, SequenceOfShapesThatDoNotFitIsNotPlayed) {
  struct Case {
    bool odd;
    s32 shape;
  } cases[] = {{false, 2}, {false, 600}, {false, -1}, {false, -3}, {true, 1}};
  for (const Case& c : cases) {
    _PS2_MODEL* m = InitModelData(load(seq_model(3, c.odd)));
    _FLD_ENV* f = seq_field(m, {{0, 0}, {10, c.shape}, {20, 0}}, 5);
    const std::vector<f32> before = positions(m->root_obj[0]);
    const s32 flag = m->root_obj[1].flag;
    err_print_buf_max = err_print_buf_cur = 0;
    fld_update(f);
    EXPECT_EQ(positions(m->root_obj[0]), before) << c.shape;
    EXPECT_EQ(m->root_obj[1].flag, flag);
    EXPECT_NE(last_dev_line().find("fld_seq_func"), std::string::npos);
  }
}

// The loop key of a sequence: with the loop flag the last key takes the
// shape of the first key when the part returns to it, else of the key
// before it, and keeps it; without the flag the last key is not played
// (frame 15 holds the shape of key 1 instead of blending toward key 2's).
// Either way the track keeps its key count.
TEST_F(Track, SequenceLoopKeyAndKeyCount) {
  struct Case {
    u16 track_flag;
    s32 part_flag;
    s32 last_shape;  // after the update
    f32 half;        // of the shown copy at frame 15
  } cases[] = {
      {FMOT_LOOP_KEY, FOBJ_SEQ_RETURN, 1, 2},  // halfway from shape 0 to shape 1
      {FMOT_LOOP_KEY, 0, 0, 1},               // shape 0 to shape 0
      {0, 0, 1, 1},                           // key 1 held, the last key as it was
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.track_flag * 10 + c.part_flag);
    _PS2_MODEL* m = InitModelData(load(seq_model(3)));
    _FLD_ENV* f = seq_field(m, {{0, 1}, {10, 1}, {20, 1}}, 15);
    _FLD_MOT* mot = f->seq_data[0]->grp[0].get();
    // Key 1 shows shape 0 with the first key's shape 1 kept apart from it.
    reinterpret_cast<_FLD_SEQ_KEY*>(fld_mot_key(mot, 1))->shape_id = 0;
    mot->flag = c.track_flag;
    f->map->obj[0].flag |= c.part_flag;
    FrameIndex = 0;
    fld_update(f);
    EXPECT_EQ(mot->nkey, 3);
    EXPECT_EQ(reinterpret_cast<_FLD_SEQ_KEY*>(fld_mot_key(mot, 2))->shape_id, c.last_shape);
    const std::vector<f32> p = positions(m->root_obj[0]);
    ASSERT_FALSE(p.empty());
    for (f32 v : p) EXPECT_EQ(std::fabs(v), c.half);
  }
}

// A sub-field updates its part moves, sequences and palettes only: its
// camera, fog and light tracks stay where they are.
TEST_F(Track, ASubFieldLeavesItsCameraFogAndLights) {
  for (u32 sub : {0u, u32(FLD_SUB)}) {
    SCOPED_TRACE(sub);
    _FLD_ENV* f = field(1);
    _FLD_EMV_KEY e0{0, {5, 6, 7}, {0, 0, 1}, {0, 1, 0}};
    f->emv = group<_FLD_EMV>({track(std::vector<_FLD_EMV_KEY>{e0}, 10)});
    f->camera_no = 1;
    f->pmv = group<_FLD_PMV>({track(ramp(), 10)});
    f->flag |= sub;
    fld_update(f);
    EXPECT_EQ(f->cam_pos[0], sub ? 0.0f : 5.0f);
    EXPECT_EQ(f->pmv->pmv_mot[0].get()->cur_frame, 2);  // the part move runs in both
  }
}
