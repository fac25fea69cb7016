// Model-viewer characters: the file list, the build from model and motion
// files, the frame steps, the display and the release.
#include <gtest/gtest.h>
#include <string>
#include "engine/vq_dbg.h"
#include "engine/vq_mot.h"
#include "game/debug_menu.h"
#include "game/u_etc_viewer.h"
#include "game/u_pad.h"
#include "game/viewer.h"
#include "tests/game/test_obj_fixture.h"
#include "tools/lib/mdl_writer.h"
#include "tools/lib/mot_writer.h"

namespace {
// Only the end frame is set in the description; the tests use it to time a motion and to tell one
// motion from another.
std::vector<u8> motion(f32 end) {
  MotDesc d;
  d.end_frame = end;
  return mot_build(d);
}

// Each test fills vc, enters it and then reads the result through viewer_chara_last and the object
// with id 7. The files must be put before enter(), which runs the loader.
class ViewerChara : public ObjTest {
 protected:
  _VIEWER_CHARA vc{};
  void SetUp() override {
    ObjTest::SetUp();
    viewer_chara_init(&vc);
    // These globals outlive a test, so they are reset here; a later check of viewer_chara_last
    // then sees only the character this test made.
    viewer_chara_last = nullptr;
    effect_all_free_viewer_c = 0;
    CnData[0] = {};
    // With the counters at 0, a test can read err_print_buf_max as the number of messages it
    // caused itself.
    err_print_buf_cur = err_print_buf_max = 0;
  }
  void TearDown() override {
    CnData[0] = {};
    ObjTest::TearDown();
  }
  void model(const std::string& path) { put(path, mdl_build(mdl_figure())); }
  // Starts the loader on the list and runs it to its end: the object with
  // id 7, or null.
  _OBJECT* enter() {
    const f32 pos[3] = {1, 2, 3};
    // The entry returns null even for a good list, because the object appears only once the loader
    // has run; hence the frames and then the lookup by id.
    EXPECT_EQ(viewer_chara_entry(&vc, pos, 0x4000, 7, 0), nullptr);
    frames(20);
    return obj_find_id(7);
  }
  // "chara/STEM_base.mdl" and, listed in order, "chara/STEM_NAME.mot" with
  // its end frame; then the character entered.
  _OBJECT* character(const std::string& stem, const std::vector<std::pair<std::string, f32>>& motions) {
    // The base model is not added to the list: the loader derives its name from the first listed
    // file, so "chara/c005_idle.mot" leads to "chara/c005_base.mdl".
    model("chara/" + stem + "_base.mdl");
    for (const auto& [name, end] : motions) {
      const std::string path = "chara/" + stem + "_" + name + ".mot";
      put(path, motion(end));
      viewer_chara_add(&vc, path.c_str(), 0);
    }
    return enter();
  }
  static void control(int n = 1) {
    // Each run of this group is one pass of the character's control, so n counts frame steps.
    for (int i = 0; i < n; ++i) TsGrpExec(&TsCtrlBGrp2);
  }
};

TEST_F(ViewerChara, AddOnAFullListKeepsNAt15AndReplacesEntry15) {
  // f0 to f14 fill entries 0 to 14 and bring n to 15. f15 then lands in entry 15 without raising
  // n, and f16 overwrites it.
  for (int i = 0; i < 17; ++i) viewer_chara_add(&vc, ("f" + std::to_string(i)).c_str(), i);
  EXPECT_EQ(vc.n, 15);
  EXPECT_STREQ(vc.list[14], "f14");
  EXPECT_STREQ(vc.list[15], "f16");
  EXPECT_EQ(vc.opt[15], 16);
  viewer_chara_sub(&vc);
  EXPECT_EQ(vc.n, 14);
  viewer_chara_init(&vc);
  viewer_chara_sub(&vc);
  EXPECT_EQ(vc.n, 0);
}

TEST_F(ViewerChara, ANameThatDoesNotFitAnEntryIsRefused) {
  struct Case { size_t len; bool taken; };
  // An entry holds 64 bytes with the terminator, so 63 characters are the longest name taken.
  for (const Case c : {Case{63, true}, Case{64, false}, Case{300, false}}) {
    viewer_chara_init(&vc);
    // The marker is written after the init, so that a changed byte can only come from the add.
    std::memset(vc.list[1], 'z', sizeof vc.list[1]);
    const std::string name(c.len, 'a');
    viewer_chara_add(&vc, name.c_str(), 0);
    EXPECT_EQ(vc.n, c.taken ? 1 : 0) << c.len;
    EXPECT_EQ(vc.list[1][0], 'z') << c.len;  // nothing written past entry 0
    EXPECT_EQ(err_print_buf_max, c.taken ? 0 : 1) << c.len;
    err_print_buf_cur = err_print_buf_max = 0;
  }
}

TEST_F(ViewerChara, AListStartingWithAMotionFileFindsTheBaseModelBesideIt) {
  model("chara/c001_base.mdl");
  put("chara/c001_idle.mot", motion(3));
  put("chara/c001_hit.mdl", mdl_build(mdl_figure()));  // the listed model of a motion
  put("chara/c001_hit.mot", motion(5));
  viewer_chara_add(&vc, "chara/c001_idle.mot", 0);
  viewer_chara_add(&vc, "chara/c001_hit.mdl", 0);
  _OBJECT* obj = enter();
  ASSERT_NE(obj, nullptr);
  EXPECT_EQ(err_print_buf_max, 0) << err_print_buf[0];
  ASSERT_NE(viewer_chara_last, nullptr);
  EXPECT_NE(viewer_chara_last->mdl, nullptr);
  EXPECT_EQ(obj->mdl, viewer_chara_last->mdl);
  // The entry was listed as the .mdl; the loader rewrites it to the motion file of the same stem.
  EXPECT_STREQ(viewer_chara_last->list[1], "chara/c001_hit.mot");
  EXPECT_EQ(viewer_chara_last->motnum[0], 1);  // "idle"
  EXPECT_EQ(viewer_chara_last->motnum[1], 2);  // "hit"
  EXPECT_EQ(obj->motnum, 1);
  ASSERT_NE(obj->mot, nullptr);
  EXPECT_EQ(obj->mot->end_frame, 3.0f);
  EXPECT_EQ(obj->pos[0], 1.0f);
  EXPECT_EQ(obj->rot[1], 0x4000);
  // The mask limits the check to the expected bits; others in stat may have either value.
  EXPECT_EQ(obj->stat & 0x80025u, 0x80025u);
}

TEST_F(ViewerChara, AMissingBaseModelLoadsTheFirstFileWithTheDevelopmentLine) {
  // No c002_base.mdl is put, so the listed c002_idle.mdl has to serve as the model, while its
  // motion still comes from c002_idle.mot.
  model("chara/c002_idle.mdl");
  put("chara/c002_idle.mot", motion(2));
  viewer_chara_add(&vc, "chara/c002_idle.mdl", 0);
  _OBJECT* obj = enter();
  ASSERT_NE(obj, nullptr);
  EXPECT_TRUE(has_dev_line("baseモデルがありません"));
  EXPECT_NE(obj->mdl, nullptr);
  EXPECT_NE(obj->mot, nullptr);
}

// Short names and names without '_' are taken whole (after the extension).
TEST_F(ViewerChara, MotionNumbersComeFromTheFileNames) {
  model("chara/c003_base.mdl");
  struct Case { const char* path; s32 motnum; };
  // Digits give 100 plus their value, so "5" becomes 105 and "12" becomes 112; words such as "hit"
  // and "at" have numbers of their own.
  const Case cases[] = {
      {"chara/c003_base.mdl", 0},  // no "c003_base.mot": left as listed
      {"chara/hit.mot", 2},        // no '_'
      {"chara/12", 112},           // shorter than 4 characters: all of it
      {"chara\\c003_at.mot", 15},  // '\\' separates too
      {"chara/c003_5.mot", 105},
  };
  for (const Case& c : cases) {
    // The first path is the base model stored above; putting a motion there would overwrite it.
    if (std::string(c.path) != cases[0].path) put(c.path, motion(1));
    viewer_chara_add(&vc, c.path, 0);
  }
  ASSERT_NE(enter(), nullptr);
  for (s32 i = 0; i < vc.n; ++i) EXPECT_EQ(viewer_chara_last->motnum[i], cases[i].motnum) << cases[i].path;
}

TEST_F(ViewerChara, AnEmptyListOrADamagedCountMakesNothing) {
  model("chara/c004_base.mdl");
  for (s32 n : {0, -1, 17}) {
    viewer_chara_init(&vc);
    // Entry 0 names a model that exists, so a null result can only come from the count.
    std::snprintf(vc.list[0], sizeof vc.list[0], "chara/c004_base.mdl");
    vc.n = n;
    EXPECT_EQ(_viewer_chara_entry(&vc, vc.pos, 0, 7, 0), nullptr) << n;
    EXPECT_EQ(enter(), nullptr) << n;
  }
  EXPECT_EQ(live(), 0);
}

TEST_F(ViewerChara, ABaseModelPathThatDoesNotFitIsRefused) {
  // 57 characters up to the '_': with "base.mdl" they do not fit 64 bytes.
  const std::string first = std::string(56, 'a') + "_x.mot";
  // The name itself has 62 characters and is accepted. The derived path needs 57 + 8 characters
  // and a terminator, 66 bytes, so the refusal comes at entry.
  viewer_chara_add(&vc, first.c_str(), 0);
  ASSERT_EQ(vc.n, 1);
  EXPECT_EQ(enter(), nullptr);
  EXPECT_EQ(err_print_buf_max, 1);
  EXPECT_EQ(live(), 0);
}

TEST_F(ViewerChara, ListedMotionsPlayOneAfterAnother) {
  _OBJECT* obj = character("c005", {{"idle", 2}, {"hit", 3}, {"at", 1}});
  ASSERT_NE(obj, nullptr);
  _VIEWER_CHARA* v = viewer_chara_last;
  std::vector<std::pair<s32, f32>> seen;
  // With end frames 2, 3 and 1, a round takes 3 + 4 + 2 = 9 passes, so twelve passes also cover
  // the wrap from the last entry to the first.
  for (int i = 0; i < 12; ++i) {
    control();
    seen.push_back({v->now, obj->f});
  }
  // The pass that finds the end starts the next entry at frame 0.
  const std::vector<std::pair<s32, f32>> want = {{0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {1, 3},
                                                 {2, 0}, {2, 1}, {0, 0}, {0, 1}, {0, 2}, {1, 0}};
  EXPECT_EQ(seen, want);
}

TEST_F(ViewerChara, SteppingBackFromFrame0OfTheFirstEntrySelectsTheLastEntryAtItsLastFrame) {
  _OBJECT* obj = character("c006", {{"idle", 2}, {"hit", 6}});
  ASSERT_NE(obj, nullptr);
  flag_bit_set(DSW_VIEWER_CHARA_CTRL);
  control(3);  // no step input: nothing moves
  EXPECT_EQ(obj->f, 0.0f);
  // rpt stays set until the test changes it, so each further pass steps back again: first to frame
  // 6 of entry 1, then to 5.
  CnData[0].rpt = 0x800;
  control();
  EXPECT_EQ(viewer_chara_last->now, 1);
  EXPECT_EQ(obj->motnum, 2);
  EXPECT_EQ(obj->f, 6.0f);
  control();
  EXPECT_EQ(obj->f, 5.0f);
  CnData[0].rpt = 0x100;
  control();
  EXPECT_EQ(obj->f, 6.0f);  // A steps forward up to the end frame
  control();
  EXPECT_EQ(viewer_chara_last->now, 0);  // and then on to the next entry
  EXPECT_EQ(obj->f, 0.0f);
  flag_bit_clr(DSW_VIEWER_CHARA_CTRL);
}

TEST_F(ViewerChara, WithMotionLoopTheLastEntryWaitsForANewPressOfA) {
  _OBJECT* obj = character("c008", {{"idle", 1}});
  ASSERT_NE(obj, nullptr);
  flag_bit_set(DSW_MOTION_LOOP);
  control(5);
  EXPECT_EQ(obj->f, 1.0f);  // stopped at its end
  // The restart uses trg, not the rpt of the stepping test. The pass that sees it only sets frame
  // 0; the next one, with trg cleared, advances to 1.
  CnData[0].trg = 0x100;
  control();
  EXPECT_EQ(obj->f, 0.0f);  // A restarts it
  CnData[0].trg = 0;
  control();
  EXPECT_EQ(obj->f, 1.0f);
  flag_bit_clr(DSW_MOTION_LOOP);
}

TEST_F(ViewerChara, ABlendValueAbove1CrossFadesIntoTheNextEntry) {
  _OBJECT* obj = character("c009", {{"idle", 1}, {"hit", 4}});
  ASSERT_NE(obj, nullptr);
  flag_bit_set(DSW_MOTLINK);
  // The value is the fade length in passes: 4 gives a weight step of 1 / 4 = 0.25, so the fourth
  // pass after the start reaches 1 and ends the fade.
  debug_val[1] = 4.0f;
  control(2);  // frame 1, then the end: the fade into entry 1 starts
  EXPECT_EQ(viewer_chara_last->now, 1);
  EXPECT_NE(obj->motlnk.p, nullptr);
  EXPECT_EQ(viewer_chara_last->motlink_spd, 0.25f);
  control(3);
  EXPECT_NE(obj->motlnk.p, nullptr);  // weights 0.25, 0.5, 0.75
  control();
  EXPECT_EQ(obj->motlnk.p, nullptr);
  ASSERT_NE(obj->mot, nullptr);
  // This 4 is the end frame of "hit", not the fade length; "idle" would give 1.
  EXPECT_EQ(obj->mot->end_frame, 4.0f);
  debug_val[1] = 0.0f;
  flag_bit_clr(DSW_MOTLINK);
}

// The display, as the debug font would get it.
TEST_F(ViewerChara, TheLastCharacterShowsItsFileAndFramesAndAMissingMotionShowsAnError) {
  // The lambda below becomes a plain function pointer and so cannot capture; a static can be used
  // without capturing. It keeps its contents between runs, hence the clear.
  static std::vector<std::string> got;
  got.clear();
  dbg_text_services.debug_puts = [](s32 x, s32 y, u32, const char* s) {
    got.push_back(std::to_string(x) + "," + std::to_string(y) + " " + s);
  };
  _OBJECT* obj = character("c010", {{"idle", 2}});
  ASSERT_NE(obj, nullptr);
  control();
  obj->tp->draw_func(obj->tp);
  EXPECT_TRUE(got.empty());  // DispFrame off
  flag_bit_set(DSW_VIEWER_CHARA_DRAW);
  obj->tp->draw_func(obj->tp);
  EXPECT_EQ(got, (std::vector<std::string>{"32,432 chara/c010_idle.mot", "32,448 1.0/2.0 (1/1)"}));
  got.clear();
  viewer_chara_last = nullptr;  // another character was made later
  obj->tp->draw_func(obj->tp);
  EXPECT_TRUE(got.empty());
  flag_bit_clr(DSW_VIEWER_CHARA_DRAW);
  // The error text must appear although the display flag is off and viewer_chara_last is null,
  // either of which suppresses the normal text.
  obj->mot = nullptr;
  obj->tp->draw_func(obj->tp);
  dbg_text_services = dbg_text_services_default;
  EXPECT_EQ(got, (std::vector<std::string>{"32,432 chara/c010_idle.mot", "32,448 MotionError!"}));
}

TEST_F(ViewerChara, InViewerModeTheCharacterTakesItsEffectPack) {
  // Set before the character is entered, because the pack is already expected on it when the entry
  // is done. Its name comes from the stem p001.
  GameFlag = GAME_FLAG_VIEWER_CHARA;
  _OBJECT* obj = character("p001", {{"idle", 2}});
  ASSERT_NE(obj, nullptr);
  ASSERT_NE(viewer_chara_last->eff_res, nullptr);
  EXPECT_STREQ(viewer_chara_last->eff_res->fname, "effects/chara/p001.bin");
  EXPECT_EQ(obj->data->eff_res, viewer_chara_last->eff_res);
  GameFlag = 0;
}

TEST_F(ViewerChara, ReleasingTheObjectFreesWhatItLoaded) {
  // Counted before anything is loaded, so the final comparison covers the model, the motion and
  // the object together.
  const s32 before = blocks();
  ASSERT_NE(character("c007", {{"idle", 2}}), nullptr);
  control(2);
  effect_all_free_viewer();
  control();
  EXPECT_EQ(obj_find_id(7), nullptr);
  EXPECT_EQ(viewer_chara_last, nullptr);
  // The object is already gone from the id lookup here, but the blocks are compared only after
  // this call has finished the delayed frees.
  obj_delay_free();
  EXPECT_EQ(blocks(), before);
  effect_all_free_viewer_c = 0;
}

}  // namespace
