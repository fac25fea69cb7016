// The game sound interface: music and its counter, counted slot loads,
// one-shot 3D effects and coordinate conversion.
#include <cmath>
#include "tests/platform/test_sound_fixture.h"

TEST_F(SoundTest, PlayBgmReplacesTheCurrentMusic) {
  run([&] {
    int a = PlayBgm(kBgmA);
    ASSERT_GE(a, 0);
    EXPECT_EQ(GetCurrentBgmNo(), kBgmA);
    EXPECT_EQ(GetBgmCount(), 2);
    int b = PlayBgm(kBgmB);
    EXPECT_FALSE(tSARC_handle[a].ctl.IsAttachedSound());  // stopped at once
    EXPECT_EQ(CurrentBGMHD, b);
    // PlayBgm(-1) stops the music and leaves none.
    EXPECT_EQ(PlayBgm(-1), -1);
    EXPECT_EQ(GetCurrentBgmNo(), -1);
    EXPECT_EQ(GetBgmCount(), 6);
    EXPECT_EQ(active(), 0);
    EXPECT_FLOAT_EQ(GetBgmVolume(), 0.0f);
    SetBgmVolume(0.5f, 0);  // no current music: ignored
  });
}

TEST_F(SoundTest, FailedBgmStartStillNamesTheMusic) {
  run([&] {
    EXPECT_EQ(PlayBgm(kExtra), -1);  // its group is not loaded
    EXPECT_EQ(GetCurrentBgmNo(), kExtra);
    EXPECT_EQ(CurrentBGMHD, -1);
  });
}

TEST_F(SoundTest, CrossFadeLeavesNoCurrentMusic) {
  run([&] {
    PlayBgm(kBgmA);
    int h = PlayBgmCrossFade(kBgmB, 30);
    ASSERT_GE(h, 0);
    EXPECT_EQ(GetCurrentBgmNo(), -1);
    EXPECT_EQ(GetBgmCount(), 4);
    StopBgm(10);  // stops nothing
    EXPECT_EQ(GetBgmCount(), 5);
    EXPECT_TRUE(tSARC_handle[h].ctl.IsAttachedSound());
    EXPECT_EQ(active(), 2);  // the old piece still fades out
    frames(30);
    EXPECT_EQ(active(), 1);
    StopAllBgm(0);
    EXPECT_EQ(GetBgmCount(), 6);
    EXPECT_EQ(active(), 0);
  });
}

TEST_F(SoundTest, StopBgmFadesTheCurrentMusic) {
  run([&] {
    int h = PlayBgm(kBgmA);
    SetBgmVolume(0.5f, 0);
    EXPECT_FLOAT_EQ(GetBgmVolume(), 0.5f);
    StopBgm(3);
    EXPECT_EQ(GetBgmCount(), 3);
    EXPECT_EQ(tSARC_handle[h].own, -1);
    EXPECT_EQ(active(), 1);
    frames(3);
    EXPECT_EQ(active(), 0);
    StopBgm2(500, 0);  // ignored
  });
}

TEST_F(SoundTest, EffectsByHandle) {
  run([&] {
    int h = PlaySe(123, kLong1);
    ASSERT_GE(h, 0);
    EXPECT_EQ(PlaySe(0, -1), -1);
    EXPECT_EQ(CheckSeEnd(h), 0);
    SetSeVolume(h, 0.25f, 0);
    EXPECT_FLOAT_EQ(tSARC_GetVolume(h), 0.25f);
    PauseSe(h, 0);
    ResumeSe(h, 0);
    SetSePan(h, -1.0f);
    SetAllSeVolume(0.75f, 0);
    EXPECT_FLOAT_EQ(tSARC_GetVolume(h), 0.75f);
    SetSePan(h, std::nanf(""));  // plays on, centred and
    SetSeVolume(h, std::nanf(""), 0);  // silent
    frames(1);
    EXPECT_EQ(CheckSeEnd(h), 0);
    StopSe(-1, 0);
    StopAllSe(0);
    EXPECT_EQ(CheckSeEnd(h), 1);
  });
}

TEST_F(SoundTest, CountedLoadsClearOnTheLastFree) {
  run([&] {
    EXPECT_EQ(LoadSeSmf(1, 2, 0), 1);
    EXPECT_EQ(LoadSeSmf(1, 2, 1), 1);
    EXPECT_EQ(LoadSeSync(), 1);  // started, not ended
    while (LoadSeSync()) frames(1);  // the loads run while the frame waits
    EXPECT_EQ(slot_smf[1], 2);
    FreeSeSmf(1);
    EXPECT_TRUE(tSARC_GetApPtr()->IsGroupLoaded(2));
    FreeSeSmf(1);
    EXPECT_EQ(slot_smf[1], 0);
    EXPECT_FALSE(tSARC_GetApPtr()->IsGroupLoaded(2));
    // An extra free and slots outside 0..3 change nothing.
    FreeSeSmf(1);
    EXPECT_EQ(slot_smf[1], 0);
    FreeSeSmf(4);
    FreeSeSmf(-1);
    EXPECT_EQ(LoadSeSmf(7, -1, 0), 0);
    EXPECT_EQ(LoadSeSmf(2, -1, 0), 0);  // counted even for a negative group
    EXPECT_EQ(slot_smf[2], 1);
    FreeSe(-1);
  });
}

TEST_F(SoundTest, ActorsAreMadeInTheSmallHeap) {
  run([&] {
    for (const tS3D_ACTOR& a : tS3D_actor) {
      ASSERT_TRUE(vq_is_heap(a.ctl));
      EXPECT_EQ(hdr(a.ctl)->info.get(), gSmallHeap);
    }
  });
}

TEST_F(SoundTest, OneShot3DEffectFreesItsActorAfterItEnds) {
  run([&] {
    int h = PlaySe3D(kShort, 1.0f, 2.0f, 3.0f);
    ASSERT_GE(h, 0);
    EXPECT_EQ(PLAY_SE_3D_c, 1);
    const int actor = PlaySe3DTbl[0].actor;
    ASSERT_EQ(actor, 0);
    const float* p = tS3D_actor[actor].ctl->GetPosition();
    EXPECT_EQ(p[0], -1.0f);
    EXPECT_EQ(p[1], -2.0f);
    EXPECT_EQ(p[2], 3.0f);
    SoundSync();                     // still playing: now watched
    EXPECT_EQ(tS3D_actor[actor].own, 0);
    tSOUND_Update();                 // the sound ends; the watched handle is kept
    EXPECT_EQ(tSARC_handle[h].flag & 1, 1);
    SoundSync();
    EXPECT_EQ(tS3D_actor[actor].own, -1);
    EXPECT_EQ(PlaySe3DTbl[0].actor, -1);
    EXPECT_EQ(PlaySe3DTbl[0].se, -1);
    EXPECT_EQ(tSARC_handle[h].flag & 1, 0);
    // The record is reused, not a new one.
    PlaySe3D(kLong1, 0, 0, 0);
    EXPECT_EQ(PLAY_SE_3D_c, 1);
  });
}

TEST_F(SoundTest, FailedOneShot3DEffectGivesItsActorBack) {
  run([&] {
    EXPECT_EQ(PlaySe3D(-1, 0, 0, 0), -1);
    EXPECT_EQ(PLAY_SE_3D_c, 0);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(PlaySe3D(-2, 0, 0, 0), -1);
    EXPECT_EQ(PLAY_SE_3D_c, 1);  // the record was taken and given back each time
    EXPECT_EQ(PlaySe3DTbl[0].actor, -1);
    EXPECT_EQ(tS3D_SecureActor(), 0);  // no actor was kept
  });
}

TEST_F(SoundTest, OneShotTableFillsUpAt128) {
  run([&] {
    for (int i = 0; i < 128; ++i) ASSERT_GE(PlaySe3D(kLong1, 0, 0, 0), 0);
    EXPECT_EQ(PLAY_SE_3D_c, 128);
    EXPECT_EQ(PlaySe3D(kLong1, 0, 0, 0), -1);
  });
}

TEST_F(SoundTest, ListenerAndActorCoordinatesAreConverted) {
  run([&] {
    const float pos[3] = {5, 0, 0}, dir[3] = {0, 0, 1};
    Set3DListenerParam(pos, dir, 20.0f, 400.0f, 50.0f);
    EXPECT_FLOAT_EQ(tS3D_listener.GetMaxVolumeDistance(), 20.0f);
    EXPECT_FLOAT_EQ(tS3D_listener.GetUnitDistance(), 400.0f);
    EXPECT_FLOAT_EQ(tS3D_listener.GetInteriorSize(), 50.0f);
    // The listener stands at (-5, 0, 0) looking along -Z: its view moves it to the origin.
    float v[3];
    const float eye[3] = {-5, 0, 0};
    const auto& m = tS3D_listener.GetMatrix();
    for (int r = 0; r < 3; ++r) v[r] = m[r][0] * eye[0] + m[r][1] * eye[1] + m[r][2] * eye[2] + m[r][3];
    EXPECT_NEAR(v[0], 0.0f, 1e-6f);
    EXPECT_NEAR(v[2], 0.0f, 1e-6f);
    EXPECT_NEAR(m[2][2], 1.0f, 1e-6f);  // view axis: +Z behind
    const float a[3] = {1, 1, 1};
    int n = Start3DActor(a);
    ASSERT_EQ(n, 0);
    EXPECT_EQ(Set3DActorPos(n, a), 1);
    EXPECT_GE(Play3DActorSound(n, kLong1), 0);
    End3DActor(n);
    EXPECT_EQ(Set3DActorPos(n, a), 0);
    ReleaseAll3DActor();
  });
}
