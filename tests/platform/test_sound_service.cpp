// The sound service: start-up, the sound-id table, the handle table with its
// rover and watched bit, classes, volumes, heaps and 3D actors.
#include "tests/platform/test_sound_fixture.h"
#include "sdk/snd.h"

TEST_F(SoundTest, StartUpOpensTheArchiveAndLoadsTheCommonGroup) {
  run([&] {
    EXPECT_EQ(snd_low_libs_started(), 1);
    EXPECT_EQ(snd::SoundSystem::GetSoundThreadPriority(), 4);
    EXPECT_EQ(snd::SoundSystem::GetDvdThreadPriority(), 3);
    ASSERT_TRUE(tSARC_GetApPtr()->IsAvailable());
    EXPECT_NE(tSARC_dvd_header, nullptr);
    EXPECT_NE(tSARC_ap.play_buf, nullptr);
    EXPECT_NE(tSARC_ap.strm_buf, nullptr);
    // Start-up loads group 1 only. The slot test builds on this: its sound from group 2 is refused
    // until that group is loaded.
    EXPECT_TRUE(tSARC_GetApPtr()->IsGroupLoaded(1));
    EXPECT_FALSE(tSARC_GetApPtr()->IsGroupLoaded(2));
    EXPECT_EQ(tS3D_manager.GetMaxPriorityReduction(), 32);
    EXPECT_EQ(tS3D_manager.GetListener(), &tS3D_listener);
    // The audio-frame callback runs once per update.
    u32 before = snd_audio_frames_run();
    frames(3);
    EXPECT_EQ(snd_audio_frames_run(), before + 3);
  });
}

// Two of the hashes lie above 0x7FFFFFFF. Compared as signed numbers they would come out negative
// and sort before the small ones, so a search that relies on the order could miss them.
TEST_F(SoundTest, SoundIdSearchIsUnsignedAndMissesGiveMinusOne) {
  run([&] {
    EXPECT_EQ(tSARC_search_num, 15);
    EXPECT_EQ(tSARC_FindIdFromCrc(kCrcHigh), 103);  // above 2147483647
    EXPECT_EQ(tSARC_FindIdFromCrc(kCrcTop), 104);
    EXPECT_EQ(tSARC_FindIdFromCrc(kCrcLow), 101);
    EXPECT_EQ(tSARC_FindIdFromCrc(kCrcMid), 102);
    EXPECT_EQ(tSARC_FindIdFromCrc(calc_crc_code("se_tone")), kTone);
    // The smallest value with the top bit set is not in the table, so it must miss and not settle
    // on a neighbour.
    EXPECT_EQ(tSARC_FindIdFromCrc(0x80000000u), -1);
    EXPECT_EQ(Crc2SoundId(calc_crc_code("no_such_sound")), -1);
    // With the list gone and the count at zero, even a hash that was found above gives -1.
    tSARC_search_list = nullptr;
    tSARC_search_num = 0;
    EXPECT_EQ(tSARC_FindIdFromCrc(kCrcHigh), -1);
  });
}

TEST_F(SoundTest, FullHandleTableRefusesToPlay) {
  run([&] {
    // 64 rounds of three sounds make 192, the whole table. No frame runs in between, so no handle
    // is freed while it fills.
    for (int i = 0; i < 64; ++i)
      for (int id : {kLong1, kLong2, kLong3}) ASSERT_GE(tSARC_PlaySound(id), 0);
    ASSERT_EQ(in_use(), 192);
    ASSERT_EQ(active(), 192);
    EXPECT_EQ(tSARC_PlaySound(kShort), -1);
    EXPECT_EQ(tSARC_PlaySoundFadein(kBgmA, 10), -1);
    // The 3D path draws on the same handle table, so it is refused as well, although an actor is
    // still free.
    EXPECT_EQ(tS3D_PlayActorSound(tS3D_SecureActor(), kShort), -1);
    EXPECT_EQ(active(), 192);  // nothing started
  });
}

TEST_F(SoundTest, WatchedHandleIsNotReusedUntilItsEndIsSeen) {
  run([&] {
    ASSERT_EQ(tSARC_PlaySound(kShort), 0);
    // Asking about a playing sound returns 0 and also sets bit 0 of the handle's flag. From then
    // on the record stays reserved, even after its owner is reset to -1.
    EXPECT_EQ(tSARC_CheckSeEnd(0), 0);   // watched while it plays
    frames(1);                           // the sound ends, the record is freed
    EXPECT_EQ(tSARC_handle[0].own, -1);
    EXPECT_EQ(tSARC_handle[0].flag & 1, 1);
    // The first play moved the rover on to 1. Only with it back at 0 does the search meet the
    // watched handle and have to step over it.
    tSARC_handle_scr = 0;
    EXPECT_EQ(tSARC_PlaySound(kShort), 1);  // 0 is skipped
    EXPECT_EQ(tSARC_CheckSeEnd(0), 1);      // the end is seen: the bit clears
    EXPECT_EQ(tSARC_handle[0].flag & 1, 0);
    tSARC_handle_scr = 0;
    EXPECT_EQ(tSARC_PlaySound(kShort), 0);
    // Stopping clears the bit at once.
    EXPECT_EQ(tSARC_CheckSeEnd(0), 0);
    tSARC_StopSound(0, 0);
    EXPECT_EQ(tSARC_handle[0].flag, 0);
    // Handles outside 0 to 191 count as ended, so a caller that waits on the -1 of a failed play
    // does not wait for ever.
    EXPECT_EQ(tSARC_CheckSeEnd(-1), 1);
    EXPECT_EQ(tSARC_CheckSeEnd(192), 1);
  });
}

TEST_F(SoundTest, RoverWrapsAfterTheLastHandle) {
  run([&] {
    for (int i = 0; i < 192; ++i) {
      ASSERT_EQ(tSARC_PlaySound(kShort), i);
      // One frame ends the short sound and frees its record. The numbers still climb, because the
      // search starts at the rover and not at the lowest free handle; after 191 it comes round to
      // 0.
      frames(1);
    }
    EXPECT_EQ(in_use(), 0);
    EXPECT_EQ(tSARC_PlaySound(kShort), 0);
  });
}

TEST_F(SoundTest, NegativeIdTakesAHandleThatTheNextCheckFrees) {
  run([&] {
    // The call reports failure but leaves a record taken. It counts as in use until
    // tSARC_ChkHandle goes over the table.
    EXPECT_EQ(tSARC_PlaySound(-5), -1);
    EXPECT_EQ(in_use(), 1);
    tSARC_ChkHandle();
    EXPECT_EQ(in_use(), 0);
    EXPECT_EQ(tSARC_PlaySound(kShort), 1);  // the rover moved on
  });
}

TEST_F(SoundTest, StopByClassStopsOnlyThatClass) {
  run([&] {
    // Listed in player order, so the index is also the player number: 0 and 4 to 6 are music
    // (class 0), 1 to 3 effects (class 1).
    const int ids[] = {kBgmA, kLong1, kLong2, kLong3, kLong4, kLong5, kLong6};
    int h[7];
    for (int i = 0; i < 7; ++i) ASSERT_GE(h[i] = tSARC_PlaySound(ids[i]), 0);
    tSARC_StopSoundByClass(0, 0);
    for (int i = 0; i < 7; ++i) {
      const bool music = i == 0 || i >= 4;
      EXPECT_EQ(tSARC_handle[h[i]].own < 0, music) << "player " << i;
      EXPECT_EQ(tSARC_handle[h[i]].ctl.IsAttachedSound(), !music) << "player " << i;
    }
    EXPECT_EQ(active(), 3);
    tSARC_StopSoundByClass(1, 5);  // effects fade out over five frames
    // A stop with a fade gives up the handles at once, while the three sounds play on until the
    // fade is over. The old handle can no longer steer a sound that is fading.
    EXPECT_EQ(in_use(), 0);
    EXPECT_EQ(active(), 3);
    frames(5);
    EXPECT_EQ(active(), 0);
  });
}

TEST_F(SoundTest, VolumeFollowsItsChangeLinearly) {
  run([&] {
    int h = tSARC_PlaySound(kLong1);
    ASSERT_GE(h, 0);
    EXPECT_FLOAT_EQ(tSARC_GetVolume(h), 1.0f);
    tSARC_SetVolume(h, 0.0f, 10);
    frames(4);
    // Four of ten frames from 1 to 0: 1 - 4 / 10 = 0.6.
    EXPECT_FLOAT_EQ(tSARC_GetVolume(h), 0.6f);
    frames(6);
    EXPECT_FLOAT_EQ(tSARC_GetVolume(h), 0.0f);
    EXPECT_FLOAT_EQ(tSARC_GetVolume(-1), 0.0f);
    EXPECT_FLOAT_EQ(tSARC_GetVolume(191), 0.0f);
    tSARC_SetVolume(191, 0.5f, 0);  // no sound: ignored
    tSARC_Pause(191, 1, 0);
    tSARC_SetPan(-1, 1.0f);
  });
}

TEST_F(SoundTest, PausedSoundHoldsItsPlace) {
  run([&] {
    int h = tSARC_PlaySound(kShort);
    tSARC_Pause(h, 1, 0);
    // The short sound lasts one frame when it runs, so still being attached after ten shows that
    // the pause stopped its clock.
    frames(10);
    EXPECT_TRUE(tSARC_handle[h].ctl.IsAttachedSound());
    tSARC_Pause(h, 0, 2);
    frames(1);
    EXPECT_EQ(tSARC_handle[h].own, -1);
  });
}

TEST_F(SoundTest, MasterVolumeFramesBecomeMilliseconds) {
  run([&] {
    tSSYS_SetMasterVolume(0.5f, 15);
    // Frames count at 30 a second: 15 * 1000 / 30 = 500 ms. The 7 and 8 frames run below add up to
    // the same 15.
    EXPECT_EQ(snd::SoundSystem::GetMasterVolumeFadeMs(), 500);
    frames(7);
    const float mid = snd::SoundSystem::GetMasterVolume();
    EXPECT_GT(mid, 0.5f);
    EXPECT_LT(mid, 1.0f);
    frames(8);
    EXPECT_FLOAT_EQ(snd::SoundSystem::GetMasterVolume(), 0.5f);
    // This variant takes milliseconds as they are: 100 stays 100.
    tSSYS_SetMasterVolume2(1.0f, 100);
    EXPECT_EQ(snd::SoundSystem::GetMasterVolumeFadeMs(), 100);
    tSSYS_SetMasterVolume(0.25f, 1);  // 1000 / 30, integer division
    EXPECT_EQ(snd::SoundSystem::GetMasterVolumeFadeMs(), 33);
  });
}

TEST_F(SoundTest, ClassVolumesAreBackedUpAndRestored) {
  run([&] {
    tSARC_SetBgmMasterVolume(0.8f);
    tSARC_SetSeMasterVolume(0.6f);
    EXPECT_FLOAT_EQ(tSARC_GetBgmMasterVolume(), 0.8f);
    EXPECT_FLOAT_EQ(tSARC_GetApPtr()->GetSoundPlayer(5).GetVolume(), 0.8f);
    EXPECT_FLOAT_EQ(tSARC_GetApPtr()->GetSoundPlayer(2).GetVolume(), 0.6f);
    // Saves both class volumes before it overwrites all seven players. The restore then gives each
    // class its own value back, checked on players 4 and 3.
    tSARC_SetAllVolumeWithBup(0.1f);
    EXPECT_FLOAT_EQ(tSARC_bup_vol_bgm, 0.8f);
    EXPECT_FLOAT_EQ(tSARC_bup_vol_se, 0.6f);
    for (u32 p = 0; p < 7; ++p) EXPECT_FLOAT_EQ(tSARC_GetApPtr()->GetSoundPlayer(p).GetVolume(), 0.1f);
    tSARC_RestoreAllVolume();
    EXPECT_FLOAT_EQ(tSARC_GetApPtr()->GetSoundPlayer(4).GetVolume(), 0.8f);
    EXPECT_FLOAT_EQ(tSARC_GetApPtr()->GetSoundPlayer(3).GetVolume(), 0.6f);
  });
}

TEST_F(SoundTest, OutputModeAndEffectBuses) {
  run([&] {
    tSSYS_SetOutPutMode(0);
    EXPECT_EQ(tSSYS_GetOutPutMode(), 0);
    // 4 and -1 are out of range and leave the mode at 0, while 3 is accepted.
    tSSYS_SetOutPutMode(4);
    tSSYS_SetOutPutMode(-1);
    EXPECT_EQ(tSSYS_GetOutPutMode(), 0);
    tSSYS_SetOutPutMode(3);
    EXPECT_EQ(tSSYS_GetOutPutMode(), 3);
    tSSYS_ClearEffect(100);
    for (auto bus : {snd::AUX_A, snd::AUX_B, snd::AUX_C}) EXPECT_EQ(snd::SoundSystem::GetClearEffectCount(bus), 1);
  });
}

TEST_F(SoundTest, SndHeapHandsOutThirtyTwoBlocks) {
  run([&] {
    SndHeap heap;
    for (int i = 0; i < 32; ++i) ASSERT_NE(heap.Alloc(64), nullptr);
    // The 33rd request gives null and does not raise the count.
    EXPECT_EQ(heap.Alloc(64), nullptr);
    EXPECT_EQ(heap.m_num, 32);
  });
}

TEST_F(SoundTest, GroupLoadsIntoASlotAndClearingStopsItsSounds) {
  run([&] {
    EXPECT_EQ(tSARC_PlaySound(kExtra), -1);  // group 2 is not loaded
    EXPECT_EQ(tSARC_LoadSlot(2, 2), 1);
    EXPECT_EQ(tSARC_IsLoadingSlot(), 0);
    // Slot 2 keeps its block in tSSYS_heapWork[1], one index lower than the slot number.
    EXPECT_EQ(tSSYS_heapWork[1].m_num, 1);
    int h = tSARC_PlaySound(kExtra);
    ASSERT_GE(h, 0);
    // Clearing frees the data the sound is playing from, so the sound has to be detached as well.
    tSARC_ClearSlot(2);
    EXPECT_EQ(tSSYS_heapWork[1].m_num, 0);
    EXPECT_FALSE(tSARC_handle[h].ctl.IsAttachedSound());
    EXPECT_FALSE(tSARC_GetApPtr()->IsGroupLoaded(2));
    EXPECT_EQ(tSARC_PlaySound(kExtra), -1);
    // Slot 0 is the platform heap: clearing it drops the common group.
    tSARC_ClearSlot(0);
    EXPECT_FALSE(tSARC_GetApPtr()->IsGroupLoaded(1));
    EXPECT_EQ(tSSYS_GetHeap(4), nullptr);
  });
}

TEST_F(SoundTest, ActorsAreSecuredLowestFirst) {
  run([&] {
    for (int i = 0; i < 128; ++i) ASSERT_EQ(tS3D_SecureActor(), i);
    EXPECT_EQ(tS3D_SecureActor(), -1);
    tS3D_ReleaseActor(5);
    tS3D_ReleaseActor(128);  // ignored
    tS3D_ReleaseActor(-1);
    // All the others are still taken, so the released 5 is the only one to hand out.
    EXPECT_EQ(tS3D_SecureActor(), 5);
    const float p[3] = {1, 2, 3};
    EXPECT_EQ(tS3D_SetActorPos(5, p), 1);
    tS3D_ReleaseActor(5);
    EXPECT_EQ(tS3D_SetActorPos(5, p), 0);
    EXPECT_EQ(tS3D_SetActorPos(200, p), 0);
    EXPECT_EQ(tS3D_PlayActorSound(5, kShort), -1);
    // Unlike a negative sound id, a play refused for its actor takes no handle.
    EXPECT_EQ(in_use(), 0);
  });
}

TEST_F(SoundTest, ListenerViewGivesDistanceAndSide) {
  run([&] {
    const float pos[3] = {10, 0, 0}, dir[3] = {0, 0, -1};
    // The listener stands at x = 10 and looks along -z, so larger x is on its right. Volume is
    // full up to a distance of 2 and then falls as 1 / (1 + (d - 2) / 4); the case at x = 8 lies
    // exactly on that edge.
    tS3D_SetListenerAll(pos, dir, 2.0f, 4.0f, 1.0f);
    struct Case {
      float x, y, z, vol, pan;
    } cases[] = {
        {10, 0, -1, 1.0f, 0.0f},    // ahead, within full volume
        {11, 0, 0, 1.0f, 1.0f},     // on the right
        {8, 0, 0, 1.0f, -1.0f},     // on the left
        {10, 0, -10, 1.0f / 3.0f, 0.0f},  // 10 away: 1 / (1 + 8 / 4)
        {10, 0, 0, 1.0f, 0.0f},     // on top of the listener: centre
    };
    for (const Case& c : cases) {
      float v = 0, p = 0;
      const float at[3] = {c.x, c.y, c.z};
      tS3D_manager.Compute(at, &v, &p);
      EXPECT_NEAR(v, c.vol, 1e-5f) << c.x << "," << c.z;
      EXPECT_NEAR(p, c.pan, 1e-5f) << c.x << "," << c.z;
    }
  });
}
