// The effect player's sounds over the test sound archive: each starts at its
// first frame at the record's volume; one with a stop frame of its own is
// stopped there, or by the effect's end when that comes first; a one-shot
// rings out; a footstep on a field object is the map's own.
#include <cstring>
#include "effect/eff_if.h"
#include "effect/effect_res.h"
#include "engine/vq_file_size.h"
#include "game/map_data.h"
#include "game/obj.h"
#include "game/p_param_rows.h"
#include "tests/platform/test_sound_fixture.h"
#include "tools/lib/eff_writer.h"
#include "tools/lib/pack_writer.h"

namespace {
class EffectSound : public SoundTest {
 protected:
  static void step() {
    TsGrpExec(&TsCtrlGrp3);
    TsGrpExecDraw(&TsCtrlGrp3);
    frames(1);
  }
  static EffRec sound(u8 kind, int id, s16 f1, s16 f2, u16 vol = 100) {
    EffRec r;
    r.kind = kind, r.sound_id = u32(id), r.frame_1 = f1, r.frame_2 = f2, r.vol = vol;
    return r;
  }
  static bool playing(int h) { return h >= 0 && tSARC_handle[h].ctl.IsAttachedSound(); }
  // A pack of one file of these records, in memory.
  static _RESOURCE_WORK* pack_of(const char* name, const std::vector<EffRec>& recs) {
    const std::vector<u8> img = pack_build({{"fx", eff_build(recs)}});
    void* data = _vq_malloc(u32(img.size()));
    std::memcpy(data, img.data(), img.size());
    vq_set_file_size(data, u32(img.size()));
    return pac_file_entry(name, data, RES_OWN_FILE, 0);
  }
};

TEST_F(EffectSound, StartStopAndTheEnd) {
  run([&] {
    EffRec three_d = sound(EFK_SE3D, 0, 0, 0);
    three_d.sound = "se_tone";
    _RESOURCE_WORK* p = pack_of("mem/se", {sound(EFK_SE, kLong1, 1, 1, 50), sound(EFK_SE, kLong2, 0, 3),
                                           sound(EFK_SE, kLong3, 1, 40), three_d});
    const f32 at[4] = {0, 0, 0, 1};
    _EFFECT_PLAY_WORK* w = effect_play_pac(p, at, nullptr, 0, nullptr, 0);
    ASSERT_NE(w, nullptr);
    step();  // frame 0
    EXPECT_TRUE(playing(w->se_id[1]));
    EXPECT_EQ(w->se_id[0], -1);
    EXPECT_GE(w->se3d_id[0], 0) << "at the effect's position, not attached";
    step();  // frame 1
    const int one = w->se_id[0], cut = w->se_id[2], held = w->se_id[1];
    ASSERT_TRUE(playing(one));
    ASSERT_TRUE(playing(cut));
    EXPECT_FLOAT_EQ(tSARC_GetVolume(one), 0.5f);
    EXPECT_FLOAT_EQ(tSARC_GetVolume(cut), 1.0f);
    step();
    step();  // frame 3: the second one's own stop
    EXPECT_FALSE(playing(held));
    EXPECT_EQ(w->se_id[1], -2);
    EXPECT_TRUE(playing(cut));
    s32 back = 0;
    w->eff_back = &back;
    effect_stop(w);
    step();
    EXPECT_EQ(back, 1);
    EXPECT_FALSE(playing(cut)) << "cut short by the end: stopped";
    EXPECT_TRUE(playing(one)) << "a one-shot rings out";
  });
}
}  // namespace

namespace {
// A 3D sound on an attached object plays on the object's actor; without an
// object it plays at the effect's position (a one-shot 3D record).
TEST_F(EffectSound, ThreeDOnTheAttachedObjectsActor) {
  run([&] {
    EffRec three_d = sound(EFK_SE3D, 0, 0, 0);
    three_d.sound = "se_long1";
    _RESOURCE_WORK* p = pack_of("mem/se3d", {three_d});
    const f32 at[4] = {0, 0, 0, 1};
    _OBJECT o{};
    o.stat = OBJ_STAT_VISIBLE;
    o.sound_hd = Start3DActor(at);
    ASSERT_GE(o.sound_hd, 0);
    for (bool attached : {true, false}) {
      SCOPED_TRACE(attached);
      _EFFECT_PLAY_WORK* w = effect_play_pac(p, at, nullptr, 0, nullptr, 0);
      ASSERT_NE(w, nullptr);
      if (attached) w->obj = &o;
      const int one_shots = PLAY_SE_3D_c;
      step();
      EXPECT_TRUE(playing(w->se3d_id[0]));
      EXPECT_EQ(PLAY_SE_3D_c, one_shots + (attached ? 0 : 1));
      effect_all_free();
    }
    End3DActor(o.sound_hd);
  });
}
}  // namespace

namespace {
// A 3D record of the footstep sound (202, as the sound-id table of this
// test gives it) on the leader is the field's own footstep: the map's row
// names the tone (10), which plays on the leader's actor; on any other
// object of a figure with footsteps the map gives none, and nothing plays.
class EffectFootSound : public EffectSound {
 protected:
  void SetUp() override {
    EffectSound::SetUp();
    SoundArcDesc d = test_sound_archive();
    std::vector<std::pair<u32, s32>> ids = {{calc_crc_code("se_foot"), 202}};
    for (size_t i = 0; i < d.sounds.size(); ++i) ids.emplace_back(calc_crc_code(d.sounds[i].name.c_str()), s32(i));
    disc_write_file(disc_, "sound/sound_id.bin", sound_id_table_build(ids));
  }
};

TEST_F(EffectFootSound, AThreeDFootstepOnTheLeaderIsTheMapsOwn) {
  run([&] {
    EffRec foot = sound(EFK_SE3D, 0, 0, 0);
    foot.sound = "se_foot";
    _RESOURCE_WORK* p = pack_of("mem/foot", {foot});
    ASSERT_NE(p, nullptr);
    static MAPFLAG_PARAM_SHEET_TAG row{};
    row.fld_se_foot = kTone;
    static _FLD_SLOT slot{};
    slot.map_flag = &row;
    CurrentFld = &slot;
    const f32 at[4] = {0, 0, 0, 1};
    _OBJECT leader{}, other{};
    for (_OBJECT* o : {&leader, &other}) {
      o->stat = OBJ_STAT_VISIBLE;
      o->model_id = 2001;
      o->sound_hd = Start3DActor(at);
      ASSERT_GE(o->sound_hd, 0);
    }
    Player1 = &leader;
    for (_OBJECT* o : {&leader, &other}) {
      SCOPED_TRACE(o == &leader ? "leader" : "other");
      _EFFECT_PLAY_WORK* w = effect_play_pac(p, at, nullptr, 0, nullptr, 0);
      ASSERT_NE(w, nullptr);
      w->obj = o;
      step();
      if (o == &leader) {
        ASSERT_TRUE(playing(w->se3d_id[0]));
        EXPECT_EQ(tSARC_handle[w->se3d_id[0]].ctl.GetId(), u32(kTone));
      } else {
        EXPECT_FALSE(playing(w->se3d_id[0]));
      }
      effect_all_free();
    }
    Player1 = nullptr;
    CurrentFld = nullptr;
    for (_OBJECT* o : {&leader, &other}) End3DActor(o->sound_hd);
  });
}
}  // namespace
