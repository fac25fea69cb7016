// Damaged archives: the start-up goes on without sound, and nothing reads
// outside the archive's tables or a group's data.
#include <array>
#include "engine/endian.h"
#include "sdk/snd_format.h"
#include "tests/platform/test_sound_fixture.h"

namespace {
struct Damage {
  const char* name;
  void (*apply)(std::vector<u8>& arc);
};
const Damage kDamages[] = {
    {"BadMagic", [](std::vector<u8>& a) { a[0] = 'X'; }},
    {"OldVersion", [](std::vector<u8>& a) { store_be32(a.data() + 4, 0); }},
    {"HeaderPastTheEnd", [](std::vector<u8>& a) { store_be32(a.data() + 8, static_cast<u32>(a.size()) + 32); }},
    {"TablesPastTheHeader", [](std::vector<u8>& a) { store_be32(a.data() + 12, 0x10000000); }},
    {"ShorterThanTheHead", [](std::vector<u8>& a) { a.resize(20); }},
    {"Missing", [](std::vector<u8>& a) { a.clear(); }},
};

}  // namespace

class SoundArchiveDamage : public SoundTest, public testing::WithParamInterface<int> {};

TEST_P(SoundArchiveDamage, StartUpGoesOnWithoutSound) {
  const Damage& d = kDamages[GetParam()];
  std::vector<u8> arc = sound_archive_build(test_sound_archive());
  d.apply(arc);
  std::filesystem::remove(disc_ / "sound/tavrin.brsar");
  if (!arc.empty()) disc_write_file(disc_, "sound/tavrin.brsar", arc);
  run([&] {
    EXPECT_FALSE(tSARC_GetApPtr()->IsAvailable()) << d.name;
    EXPECT_EQ(PlaySe(0, kShort), -1);
    EXPECT_EQ(PlayBgm(kBgmA), -1);
    EXPECT_EQ(in_use(), 0);  // every handle taken was given back
    EXPECT_EQ(LoadSe(1, 2, 0), 1);
    EXPECT_EQ(tSSYS_heapWork[0].m_num, 0);  // nothing was loaded
    int a = Start3DActor(std::array<float, 3>{0, 0, 0}.data());
    EXPECT_EQ(a, 0);
    EXPECT_EQ(Play3DActorSound(a, kShort), -1);
    frames(2);
    EXPECT_EQ(Crc2SoundId(kCrcHigh), 103);  // the id table is its own file
  });
}
INSTANTIATE_TEST_SUITE_P(Cases, SoundArchiveDamage, testing::Range(0, static_cast<int>(std::size(kDamages))),
                         [](const testing::TestParamInfo<int>& i) { return std::string(kDamages[i.param].name); });

// A wave that claims more frames than its group holds never plays.
TEST_F(SoundTest, WaveLongerThanItsGroupDoesNotPlay) {
  SoundArcDesc d = test_sound_archive();
  std::vector<u8> arc = sound_archive_build(d);
  const u32 np = static_cast<u32>(d.players.size()), ns = static_cast<u32>(d.sounds.size());
  const u32 wave_table = kArcHeadSize + np * kArcPlayerSize + ns * kArcSoundSize + d.group_count * kArcGroupSize;
  const u32 w = d.sounds[kShort].wave;
  store_be32(arc.data() + wave_table + w * kArcWaveSize + 8, 0x40000000);  // frames
  disc_write_file(disc_, "sound/tavrin.brsar", arc);
  run([&] {
    ASSERT_TRUE(tSARC_GetApPtr()->IsAvailable());
    EXPECT_EQ(PlaySe(0, kShort), -1);
    EXPECT_GE(PlaySe(0, kLong1), 0);
  });
}
