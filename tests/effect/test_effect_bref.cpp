// Particle sets as resources: slots by name, registration at start-up, a
// taken slot, a set without textures, damaged sets.
#include <gtest/gtest.h>
#include <cstddef>
#include "effect/effect_bref.h"
#include "effect/wm_efm.h"
#include "game/u_resource.h"
#include "tests/effect/efm_fixture.h"
#include "tests/game/test_loader_fixture.h"
#include "tools/disc/particles.h"

namespace {
using efmtest::entry;
using efmtest::heap_pair;
using efmtest::test_set;
using efmtest::test_tex;

TEST(BrefSlots, ByExactName) {
  const std::pair<const char*, s32> cases[] = {{"_force", 0}, {"force", 1}, {"monster", 4}, {"hit", 5},
                                               {"map", 0},    {"chr", 6},   {"Map", 6},     {"forc", 6}};
  for (const auto& [name, slot] : cases) EXPECT_EQ(bref_data_slot_get(name), slot) << name;
}

class BrefLoad : public LoaderTest {
 protected:
  void put_set(const std::string& name, const std::string& prefix) {
    put("effects/bref/" + name + ".breff", ptcl_set_build(test_set(prefix)));
    put("effects/bref/" + name + ".breft", test_tex());
  }
  // Reads the sets in a task and runs frames until each is ready.
  std::vector<_RESOURCE_WORK*> read(const std::vector<std::string>& names) {
    std::vector<_RESOURCE_WORK*> recs(names.size());
    start_task([&] {
      for (size_t i = 0; i < names.size(); ++i) recs[i] = effect_bref_data_read(names[i].c_str(), 0);
    });
    EXPECT_TRUE(run_until([&] {
      if (!task_done_) return false;
      for (_RESOURCE_WORK* r : recs)
        if (r && !(r->flag & RES_READY)) return false;
      return true;
    }));
    return recs;
  }
};

// The four start-up sets go into slots 0, 1, 4 and 5; a listed name is not
// read again; effects of each set can be made.
TEST_F(BrefLoad, FourSetsRegistered) {
  for (const ParticleFile& f : particle_startup_files()) put(f.path, f.bytes);
  const auto recs = read({"map", "force", "monster", "hit"});
  for (const char* line : {"bref map slot 0: 1", "bref force slot 1: 1", "bref monster slot 4: 1", "bref hit slot 5: 1"})
    EXPECT_EQ(trace_count(line), 1) << line;
  ASSERT_NE(bref_sys_work, nullptr);
  for (s32 s : {0, 1, 4, 5}) EXPECT_NE(bref_sys_work->breff[s], nullptr) << s;
  for (const char* e : {"ptcl_burst", "force_spark", "monster_puff", "hit_burst"})
    EXPECT_GE(CC_EFM_EffectCreate(e, 0), 0) << e;
  EXPECT_EQ(effect_bref_data_read("map", 0), nullptr);
  for (_RESOURCE_WORK* r : recs) resource_free_res(r);
  frames(4);
  for (s32 s : {0, 1, 4, 5}) EXPECT_EQ(bref_sys_work->breff[s], nullptr) << s;
}

// "map" and "_force" share slot 0: the second gets -1 and releasing it
// leaves the first registered.
TEST_F(BrefLoad, TakenSlotKeepsItsSet) {
  put_set("map", "");
  put_set("_force", "f_");
  const auto recs = read({"map", "_force"});
  EXPECT_EQ(trace_count("bref _force slot 0: -1"), 1);
  resource_free_res(recs[1]);
  frames(4);
  ASSERT_NE(bref_sys_work, nullptr);
  EXPECT_EQ(bref_sys_work->breff[0], recs[0]->file);
  EXPECT_GE(CC_EFM_EffectCreate("endless", 0), 0);
  EXPECT_EQ(CC_EFM_EffectCreate("f_endless", 0), -1);
}

// A set whose textures cannot be read is refused at once, with a line.
TEST_F(BrefLoad, UnreadableTexturesRefuseTheSet) {
  put("effects/bref/map.breff", ptcl_set_build(test_set()));
  const auto recs = read({"map"});
  EXPECT_EQ(recs[0], nullptr);
  EXPECT_TRUE(has_dev_line("effects/bref/map.breft is unreadable: particle set map refused"));
  EXPECT_EQ(bref_sys_work, nullptr);
}

// Damaged sets are refused with their line and make no manager; the next
// sound registration makes it.
TEST_F(BrefLoad, DamagedSetsRefused) {
  const std::vector<u8> good = ptcl_set_build(test_set());
  const size_t row0 = sizeof(ptcl::SetHeader) + ptcl::kNameSize + sizeof(ptcl::EffectHeader);
  struct Case {
    const char* why;
    std::function<void(std::vector<u8>&, std::vector<u8>&)> damage;
  };
  const Case cases[] = {
      {"counts past the file", [](auto& s, auto&) { store_be32(&s[12], 4); }},
      {"counts past the file", [](auto& s, auto&) { s.resize(s.size() - 1); }},
      {"a texture index out of range",
       [&](auto& s, auto&) { store_be32(&s[row0 + offsetof(ptcl::EmitterRow, texture)], 1); }},
      {"an unterminated name", [](auto& s, auto&) { std::memset(&s[16], 'a', ptcl::kNameSize); }},
      {"a negative size", [&](auto& s, auto&) { store_bef32(&s[row0 + offsetof(ptcl::EmitterRow, size_end)], -1); }},
      {"a missing texture", [](auto&, auto& t) { t = ptcl_tex_build({{"other", ptcl_soft_spot(8)}}); }},
      {"counts past the file", [](auto&, auto& t) { store_be32(&t[8], 9); }},
  };
  for (const Case& c : cases) {
    std::vector<u8> set = good, tex = test_tex();
    c.damage(set, tex);
    EXPECT_EQ(entry(heap_pair(set, tex), 0), 0) << c.why;
    EXPECT_TRUE(has_dev_line((std::string("particles: set of slot 0 refused: ") + c.why).c_str())) << c.why;
    EXPECT_EQ(bref_sys_work, nullptr) << c.why;
  }
  EXPECT_EQ(entry(heap_pair(good, test_tex()), 4), 1);
  ASSERT_NE(bref_sys_work, nullptr);
  EXPECT_EQ(entry(heap_pair(good, test_tex()), 4), -1);
  EXPECT_GE(CC_EFM_EffectCreate("endless", 0), 0);
}
}  // namespace
