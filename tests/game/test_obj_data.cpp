// Object data: residency types and release masks, the load of map objects
// and characters with their substitutes, effect packs and modules, the
// file-phase limit, the load counter and damaged character packs.
#include "battle/btl_if.h"
#include "effect/eff_if.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_mot.h"
#include "game/map_data.h"
#include "game/u_resource.h"
#include "tests/game/test_loader_fixture.h"
#include "tests/support/modules/modtest.h"
#include "tools/disc/obj_data.h"
#include "tools/lib/pack_writer.h"

namespace {
s32 character(s32 number, s32 variant = 0) { return (variant << 16) | number; }

class ObjData : public LoaderTest {
 protected:
  void SetUp() override {
    LoaderTest::SetUp();
    // Fresh memory: no pack and no effect pack from an earlier test.
    ObjectDataRoot.next = ObjectDataRoot.prev = &ObjectDataRoot;
    ObjectDataReadSmf = 0;
    resource_head_init(&pac_res_root);
    from_disc("btl/1031.btl");
    from_disc("btl/2001.btl");
    from_disc("effects/chara/p001.bin");
    from_disc("map/001/001.mdl");
    from_disc("map/001/001.atb");
  }
  // Runs frames until no load is running.
  bool settle() { return run_until([] { return ObjectDataReadSmf == 0; }); }
  static s32 packs() {
    s32 n = 0;
    for (_OBJECT_DATA_PACK* p = ObjectDataRoot.next; p != &ObjectDataRoot; p = p->next) ++n;
    return n;
  }
};

TEST(ObjDataRules, RequestedTypesAndReleaseMasks) {
  struct TypeCase { s32 have, want, got; };
  const TypeCase types[] = {{1, 2, 1}, {4, 2, 2}, {8, 2, 2}, {2, 4, 2}, {0, 2, 2}, {1, 0, 0}, {2, 0, 0}, {8, 4, 4}};
  for (const auto& c : types) EXPECT_EQ(obj_data_type_rule(c.have, c.want), c.got) << c.have << " asked " << c.want;
  struct MaskCase { s32 mask; bool takes[5]; };  // types 0, 1, 2, 4, 8
  const MaskCase masks[] = {{0x1A, {true, false, true, false, true}},
                            {0x8, {true, false, false, false, true}},
                            {0, {true, false, false, false, false}},
                            {OBJ_DATA_ALL, {true, true, true, true, true}}};
  const s32 kTypes[5] = {0, 1, 2, 4, 8};
  for (const auto& m : masks)
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(obj_data_release_takes(kTypes[i], m.mask), m.takes[i]) << "type " << kTypes[i] << " mask " << m.mask;
}

TEST(ObjDataRules, FileNamesById) {
  struct Case { s32 id; const char *data, *atb, *dll, *effect; bool ok; };
  const Case cases[] = {
      {1, "map/001/001.mdl", "map/001/001.atb", "dll/map_001.dll", "", true},
      {1005, "btl/1005.btl", "", "dll/obj_1005.dll", "effects/chara/m005.bin", true},
      {character(1005, 2), "btl/1005c.btl", "", "dll/obj_1005.dll", "effects/chara/m005.bin", true},
      {2001, "btl/2001.btl", "", "dll/obj_2001.dll", "effects/chara/p001.bin", true},
      {1500, "btl/1500.btl", "", "dll/obj_1500.dll", "effects/chara/m500.bin", true},
      {1501, "btl/1501.btl", "", "dll/obj_1501.dll", "", true},
      {3000, "btl/3000.btl", "", "dll/obj_3000.dll", "", true},
      {character(1005, 25), "btl/1005z.btl", "", "dll/obj_1005.dll", "effects/chara/m005.bin", true},
      {character(1005, 26), "btl/1005{.btl", "", "dll/obj_1005.dll", "effects/chara/m005.bin", false},
      {-1, "", "", "", "", false},
  };
  for (const auto& c : cases) {
    ObjDataFiles f;
    EXPECT_EQ(obj_data_files(c.id, &f), c.ok) << c.id;
    EXPECT_STREQ(f.data, c.data) << c.id;
    EXPECT_STREQ(f.atb, c.atb) << c.id;
    EXPECT_STREQ(f.dll, c.dll) << c.id;
    EXPECT_STREQ(f.effect, c.effect) << c.id;
  }
}

TEST_F(ObjData, APartyCharacterLoadsItsPackMotionsAndEffectPack) {
  _OBJECT_DATA_PACK* p = obj_data_read(2001, OBJ_DATA_RESIDENT, 1);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->proc, OBJ_DATA_LOADING);
  EXPECT_EQ(ObjectDataReadSmf, 1);
  EXPECT_EQ(obj_data_read(2001, OBJ_DATA_SCENE, 1), p);  // shared; stays resident
  EXPECT_EQ(p->type, OBJ_DATA_RESIDENT);
  ASSERT_TRUE(settle());
  EXPECT_EQ(p->proc, OBJ_DATA_READY);
  ASSERT_NE(p->mdl, nullptr);
  EXPECT_EQ(p->mdl->version, 1);
  ASSERT_NE(p->mol, nullptr);
  auto* mol = static_cast<_PS2_MOTION_LIST*>(p->mol);
  EXPECT_EQ(mol->nmot, 1003);  // up to the battle's force use on the own side, 1002
  for (size_t n : kPartyMotions) EXPECT_TRUE(CheckMotion(mol, s32(n))) << n;
  // The wanderers' walks, the hover board's getting on and off, and the
  // surf jet's rider.
  for (s32 n : {120, 124, 157, 169, 170, 311, 320, 305, 308}) EXPECT_TRUE(CheckMotion(mol, n)) << n;
  EXPECT_FALSE(CheckMotion(mol, 1));
  EXPECT_NE(p->mol_m, nullptr);
  EXPECT_EQ(p->atb, nullptr);
  EXPECT_EQ(p->dll, nullptr);  // no "dll/obj_2001.dll"
  EXPECT_NE(p->tp, nullptr);
  ASSERT_NE(p->eff_res, nullptr);
  EXPECT_EQ(p->eff_res, pac_file_find("effects/chara/p001.bin", 0));
  EXPECT_EQ(obj_data_find(2001), p);
  _OBJECT_DATA_PACK* found = nullptr;
  EXPECT_GE(trace_at("obj data read 2001 type 1 btl/2001.btl"), 0);
  EXPECT_GT(trace_at("obj data ready 2001"), trace_at("resource ready effects/chara/p001.bin"));
  (void)found;
  obj_data_all_release(OBJ_DATA_SCENE_CHANGE_MASK);  // the scene change keeps the party
  EXPECT_EQ(obj_data_find(2001), p);
  obj_data_release(p, OBJ_DATA_RESIDENT);
  EXPECT_EQ(obj_data_find(2001), nullptr);
  EXPECT_EQ(pac_file_find("effects/chara/p001.bin", 0), nullptr);  // its effect pack went with it
}

TEST_F(ObjData, EveryBlockIsFreedOnceAfterSuccessFailureAndARequestedRelease) {
  const s32 before = blocks();
  obj_data_release(obj_data_read(2001, OBJ_DATA_SCENE, 1), OBJ_DATA_SCENE);  // released while loading
  obj_data_read(7, OBJ_DATA_SCENE, 1);                          // no such map object: fails
  obj_data_read(1, OBJ_DATA_SCENE, 1);                          // loads
  EXPECT_EQ(ObjectDataReadSmf, 3);
  ASSERT_TRUE(settle());
  EXPECT_EQ(obj_data_find(2001), nullptr);
  EXPECT_EQ(obj_data_find(7), nullptr);
  EXPECT_TRUE(has_dev_line("map object 7: no model map/007/007.mdl"));
  _OBJECT_DATA_PACK* prop = obj_data_find(1);
  ASSERT_NE(prop, nullptr);
  EXPECT_EQ(prop->proc, OBJ_DATA_READY);
  EXPECT_NE(prop->mdl, nullptr);
  EXPECT_NE(prop->atb, nullptr);
  EXPECT_GE(trace_at("obj data failed 7"), 0);
  EXPECT_EQ(trace_at("obj data failed 2001"), -1);  // released, not failed
  EXPECT_GE(trace_at("obj data released 2001"), 0);
  obj_data_all_release(0x1A);
  EXPECT_EQ(packs(), 0);
  EXPECT_EQ(ObjectDataReadSmf, 0);
  EXPECT_EQ(blocks(), before);
}

TEST_F(ObjData, AMapObjectWithoutAttributesHasNone) {
  std::filesystem::remove(root / "map/001/001.atb");
  _OBJECT_DATA_PACK* p = obj_data_read(1, OBJ_DATA_SCENE, 0);
  ASSERT_TRUE(settle());
  EXPECT_EQ(p->proc, OBJ_DATA_READY);
  EXPECT_NE(p->mdl, nullptr);
  EXPECT_EQ(p->atb, nullptr);
}

TEST_F(ObjData, AReadAheadGoesOnceItsFilesAreInUnlessAskedForMeanwhile) {
  obj_data_read(2001, OBJ_DATA_PRELOAD, 1);
  obj_data_read(1, OBJ_DATA_PRELOAD, 1);
  obj_data_read(1, OBJ_DATA_SCENE, 1);  // the scene asks for the prop while it loads
  ASSERT_TRUE(settle());
  EXPECT_EQ(obj_data_find(2001), nullptr);
  ASSERT_NE(obj_data_find(1), nullptr);
  EXPECT_EQ(obj_data_find(1)->type, OBJ_DATA_SCENE);
  EXPECT_EQ(obj_data_find(1)->proc, OBJ_DATA_READY);
  // The read-ahead warmed the load cache: the scene's own read hits it.
  obj_data_read(2001, OBJ_DATA_SCENE, 1);
  ASSERT_TRUE(settle());
  EXPECT_GE(trace_at("fs: cache hit btl/2001.btl"), 0);
}

TEST_F(ObjData, AMissingVariantReadsTheSubstituteAndSaysSo) {
  _OBJECT_DATA_PACK* p = obj_data_read(character(1005, 2), OBJ_DATA_SCENE, 0);
  ASSERT_TRUE(settle());
  EXPECT_EQ(p->proc, OBJ_DATA_READY);
  EXPECT_EQ(p->model_id, character(1005, 2));
  EXPECT_NE(p->mdl, nullptr);
  EXPECT_TRUE(has_dev_line("用意されていないキャラクタです"));
  EXPECT_TRUE(has_dev_line("m005c.btl"));
  EXPECT_GE(trace_at("obj data read 132077 type 2 btl/1031.btl"), 0);
  // Present, the variant itself is read; past 'z' it counts as missing.
  from_disc("btl/1031.btl", "btl/1006c.btl");
  obj_data_read(character(1006, 2), OBJ_DATA_SCENE, 0);
  obj_data_read(character(2002, 26), OBJ_DATA_SCENE, 0);
  ASSERT_TRUE(settle());
  EXPECT_GE(trace_at("obj data read 132078 type 2 btl/1006c.btl"), 0);
  EXPECT_GE(trace_at("obj data read " + std::to_string(character(2002, 26)) + " type 2 btl/2001.btl"), 0);
  EXPECT_TRUE(has_dev_line("p002.btl"));
}

TEST_F(ObjData, ASubstituteThatIsMissingTooFailsTheLoad) {
  std::filesystem::remove(root / "btl/1031.btl");
  obj_data_read(1007, OBJ_DATA_SCENE, 0);
  obj_data_read(character(3005, 1), OBJ_DATA_SCENE, 0);  // "ERR": the same number without its letter
  ASSERT_TRUE(settle());
  EXPECT_EQ(packs(), 0);
  EXPECT_TRUE(has_dev_line("ERRb.btl"));
  EXPECT_GE(trace_at("obj data read 68541 type 2 btl/3005.btl"), 0);
  EXPECT_GE(trace_at("obj data failed 1007"), 0);
}

// The first two loads read; the third waits until one has its files.
TEST_F(ObjData, AThirdLoadWaitsForTheFilePhase) {
  from_disc("btl/1031.btl", "btl/1032.btl");
  obj_data_read(2001, OBJ_DATA_SCENE, 0);
  obj_data_read(1031, OBJ_DATA_SCENE, 0);
  obj_data_read(1032, OBJ_DATA_SCENE, 0);
  ASSERT_TRUE(settle());
  const int third = trace_at("obj data read 1032 type 2 btl/1032.btl");
  const int first_done = std::min(trace_at("obj data ready 2001"), trace_at("obj data ready 1031"));
  ASSERT_GE(third, 0);
  ASSERT_GE(first_done, 0);
  EXPECT_GT(third, first_done);
  EXPECT_LT(trace_at("obj data read 1031 type 2 btl/1031.btl"), first_done);
  EXPECT_EQ(packs(), 3);
}

TEST_F(ObjData, AnObjectModuleIsLinkedWithItsPackAndClosedWithIt) {
  modules();
  from_disc("dll/modtest_a.dll", "dll/obj_1031.dll");
  _OBJECT_DATA_PACK* p = obj_data_read(1031, OBJ_DATA_SCENE, 1);
  ASSERT_TRUE(settle());
  ASSERT_NE(p->dll, nullptr);
  EXPECT_EQ(p->dll->state, DLL_STATE_LINKED);
  EXPECT_EQ(static_cast<const ModTestEntry*>(p->dll->entry.get())->count(2), 42);
  const u32 delayed = vq_get_delay_free_count();
  obj_data_release(p, OBJ_DATA_SCENE);
  EXPECT_EQ(obj_data_find(1031), nullptr);
  EXPECT_GE(vq_get_delay_free_count(), delayed + 2);  // the module's image and handle among them
  // dll 0 forbids the module; a missing character's substitute brings its own.
  _OBJECT_DATA_PACK* q = obj_data_read(1031, OBJ_DATA_SCENE, 0);
  _OBJECT_DATA_PACK* m = obj_data_read(1010, OBJ_DATA_SCENE, 1);
  ASSERT_TRUE(settle());
  EXPECT_EQ(q->dll, nullptr);
  ASSERT_NE(m->dll, nullptr);
  EXPECT_STREQ(m->dll->name, "dll/obj_1031.dll");
}

// ---- damaged character packs ----

std::vector<u8> le32(std::vector<u8> v, size_t at, u32 x) {
  for (int i = 0; i < 4; ++i) v[at + size_t(i)] = u8(x >> (8 * i));
  return v;
}
u32 get32(const std::vector<u8>& v, size_t at) {
  return u32(v[at]) | u32(v[at + 1]) << 8 | u32(v[at + 2]) << 16 | u32(v[at + 3]) << 24;
}

struct Damage {
  const char* what;
  std::vector<u8> (*make)(const std::vector<u8>& good);
};

// Entry i's words sit at 8 + i * loc_size.
size_t entry_at(const std::vector<u8>& v, int i) { return 8 + size_t(i) * (u32(v[4]) | u32(v[5]) << 8); }

const Damage kDamages[] = {
    {"empty", [](const std::vector<u8>&) { return std::vector<u8>{}; }},
    {"header only", [](const std::vector<u8>& g) { return std::vector<u8>(g.begin(), g.begin() + 8); }},
    {"cut in the directory", [](const std::vector<u8>& g) { return std::vector<u8>(g.begin(), g.begin() + 20); }},
    {"cut in the model", [](const std::vector<u8>& g) { return std::vector<u8>(g.begin(), g.begin() + g.size() / 8); }},
    {"count past the image", [](const std::vector<u8>& g) { return le32(g, 0, 100000); }},
    {"negative count", [](const std::vector<u8>& g) { return le32(g, 0, 0x80000000u); }},
    {"no entries", [](const std::vector<u8>& g) { return le32(g, 0, 0); }},
    {"entry size too small for a name", [](const std::vector<u8>& g) { auto v = g; v[4] = 8; v[5] = 0; return v; }},
    {"model offset past the end", [](const std::vector<u8>& g) { return le32(g, entry_at(g, 0), u32(g.size()) + 32); }},
    {"model size past the end", [](const std::vector<u8>& g) { return le32(g, entry_at(g, 0) + 4, u32(g.size())); }},
    {"negative model size", [](const std::vector<u8>& g) { return le32(g, entry_at(g, 0) + 4, 0xFFFFFFF0u); }},
    {"model absent", [](const std::vector<u8>& g) { return le32(g, entry_at(g, 0) + 4, 0); }},
    {"model over the directory", [](const std::vector<u8>& g) { return le32(g, entry_at(g, 0), 0); }},
    {"model misaligned", [](const std::vector<u8>& g) { return le32(g, entry_at(g, 0), get32(g, entry_at(g, 0)) + 2); }},
    {"motions over the model",
     [](const std::vector<u8>& g) { return le32(g, entry_at(g, 1), get32(g, entry_at(g, 0)) + 64); }},
    {"events shorter than a list head", [](const std::vector<u8>& g) { return le32(g, entry_at(g, 2) + 4, 4); }},
    {"events over the motions",
     [](const std::vector<u8>& g) { return le32(g, entry_at(g, 2), get32(g, entry_at(g, 1))); }},
};

TEST(BtlCheck, AGoodPackPassesWithItsThreeEntries) {
  const auto good = disc_party_pack(2001);
  BtlEntries e;
  ASSERT_TRUE(btl_check(good.data(), good.size(), &e));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(e.data[i], good.data() + get32(good, entry_at(good, i)));
    EXPECT_EQ(e.size[i], get32(good, entry_at(good, i) + 4));
  }
  // Motion lists may be absent; a pack of the model alone is whole.
  const auto model_only = pack_build({{"a.mdl", std::vector<u8>(good.begin() + get32(good, entry_at(good, 0)),
                                                                 good.begin() + get32(good, entry_at(good, 0)) +
                                                                     get32(good, entry_at(good, 0) + 4))}});
  ASSERT_TRUE(btl_check(model_only.data(), model_only.size(), &e));
  EXPECT_EQ(e.size[1], 0u);
  EXPECT_EQ(e.size[2], 0u);
}

TEST(BtlCheck, DamagedPacksAreRefusedWithoutReadingOutside) {
  const auto good = disc_party_pack(2001);
  for (const Damage& d : kDamages) {
    const auto bad = d.make(good);
    // A copy of exactly its size, so that a read past it is a sanitizer report.
    std::vector<u8> exact(bad);
    BtlEntries e;
    EXPECT_FALSE(btl_check(exact.empty() ? nullptr : exact.data(), exact.size(), &e)) << d.what;
  }
}

TEST_F(ObjData, DamagedPacksFailTheirLoadWithALine) {
  const auto good = disc_party_pack(2001);
  const s32 before = blocks();
  s32 number = 3000;  // a file of its own each: the load cache keeps names
  for (const Damage& d : kDamages) {
    const std::string file = "btl/" + std::to_string(number) + ".btl";
    put(file, d.make(good));
    const s32 lines = err_print_buf_max;
    obj_data_read(number, OBJ_DATA_SCENE, 1);
    ASSERT_TRUE(settle()) << d.what;
    EXPECT_EQ(obj_data_find(number), nullptr) << d.what;
    EXPECT_GT(err_print_buf_max, lines) << d.what;
    EXPECT_GE(trace_at("obj data failed " + std::to_string(number)), 0) << d.what;
    ++number;
  }
  EXPECT_EQ(blocks(), before);
}
}  // namespace

namespace {
// A release whose mask does not take a loading pack leaves its load alone;
// one that does is undone by a request before the load ends.
TEST_F(ObjData, AReleaseDuringTheLoadHonoursTheMaskAndALaterRequest) {
  obj_data_read(2001, OBJ_DATA_RESIDENT, 0);
  obj_data_read(1031, OBJ_DATA_SCENE, 0);
  obj_data_all_release(8);  // a preload's release of old read-aheads
  obj_data_all_release(0x1A);  // a scene change's: the scene's pack is marked
  EXPECT_EQ(obj_data_find(2001)->flag & OBJ_DATA_RELEASE_REQ, 0);
  EXPECT_EQ(obj_data_find(1031)->flag & OBJ_DATA_RELEASE_REQ, OBJ_DATA_RELEASE_REQ);
  obj_data_read(1031, OBJ_DATA_SCENE, 0);  // the next scene asks for it again
  ASSERT_TRUE(settle());
  ASSERT_NE(obj_data_find(2001), nullptr);
  EXPECT_EQ(obj_data_find(2001)->proc, OBJ_DATA_READY);
  ASSERT_NE(obj_data_find(1031), nullptr);
  EXPECT_EQ(obj_data_find(1031)->proc, OBJ_DATA_READY);
}
}  // namespace

namespace {
// The clean-up of every scene change takes the scene's packs, not the party.
TEST_F(ObjData, TheSceneChangeCleanUpReleasesTheScenesPacks) {
  obj_data_read(2001, OBJ_DATA_RESIDENT, 0);
  obj_data_read(1, OBJ_DATA_SCENE, 0);
  ASSERT_TRUE(settle());
  battle_free();
  EXPECT_NE(obj_data_find(2001), nullptr);
  EXPECT_EQ(obj_data_find(1), nullptr);
}
}  // namespace

namespace {
_OBJECT_DATA_PACK* g_found[2];
int g_waits_over;

// A task's wait gives the pack once it is ready, and null for one whose load
// fails (the pack goes while it waits).
TEST_F(ObjData, AWaitGivesTheReadyPackOrNullWhenItsLoadFails) {
  g_waits_over = 0;
  _OBJECT_DATA_PACK* good = obj_data_read(1, OBJ_DATA_SCENE, 0);
  obj_data_read(9, OBJ_DATA_SCENE, 0);  // no model: fails
  _TsCreate(&TsCtrlGrp1, [](_TsSys* t) {
    g_found[0] = obj_data_find_wait(1);
    g_found[1] = obj_data_find_wait(9);
    ++g_waits_over;
    TsDoneOne(t);
  }, 0x4000);
  frame();
  EXPECT_EQ(g_waits_over, 0);  // both still loading
  ASSERT_TRUE(run_until([] { return g_waits_over == 1; }));
  EXPECT_EQ(g_found[0], good);
  EXPECT_EQ(good->proc, OBJ_DATA_READY);
  EXPECT_EQ(g_found[1], nullptr);
  EXPECT_EQ(obj_data_find_wait(77), nullptr);  // none: at once
}

// A failed pack still listed ends the wait at once: null, with a line.
TEST_F(ObjData, AWaitOnAFailedPackStillListedEnds) {
  g_waits_over = 0;
  _OBJECT_DATA_PACK failed{};
  failed.model_id = 4242;
  failed.proc = OBJ_DATA_FAILED;
  failed.next = ObjectDataRoot.next, failed.prev = &ObjectDataRoot;
  ObjectDataRoot.next->prev = &failed, ObjectDataRoot.next = &failed;
  g_found[0] = &failed;
  _TsCreate(&TsCtrlGrp1, [](_TsSys* t) {
    g_found[0] = obj_data_find_wait(4242);
    ++g_waits_over;
    TsDoneOne(t);
  }, 0x4000);
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_EQ(g_waits_over, 1);
  EXPECT_EQ(g_found[0], nullptr);
  EXPECT_TRUE(has_dev_line("object data 4242: its load failed"));
  failed.prev->next = failed.next, failed.next->prev = failed.prev;
  run_until([] { return g_waits_over == 1; });  // a wait still going ends with the pack gone
}
}  // namespace
