// The debug viewer's file browsers over a disc folder, driven through
// scripted pad 0 words, and the model viewer program.
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "engine/u_main.h"
#include "engine/vq_dbg.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_mot.h"
#include "game/debug_menu.h"
#include "game/u_pad.h"
#include "game/viewer.h"
#include "game/viewer_browse.h"
#include "tests/game/test_obj_fixture.h"
#include "tests/support/dbg_menus.h"
#include "tools/lib/mdl_writer.h"
#include "tools/lib/mot_writer.h"

namespace {
constexpr u32 kA = DBG_PAD_A, kB = DBG_PAD_B, kX = 0x400, kY = 0x800, kBrowseDown = DBG_PAD_DOWN;

// One captured debug_puts call; the hook drops the third argument.
struct Printed {
  s32 x, y;
  std::string text;
};
std::vector<Printed> g_printed;

// A model pack carrying a motion of `end` frames as its own.
std::vector<u8> model_with_motion(f32 end) {
  MdlDesc d = mdl_figure();
  MotDesc m;
  m.end_frame = end;
  d.motion = mot_build(m);
  return mdl_build(d);
}

// Menus run as programs of gSystemGrp[3], the model viewer as a program of
// gSystemGrp[kViewerPrgHead]. The tests step these lists by hand, so each press falls in a known
// frame.
class ViewerBrowse : public ObjTest {
 protected:
  void SetUp() override {
    ObjTest::SetUp();
    // The viewer keeps its state in globals, which outlast a test; without these resets an open
    // flag or a remembered menu position would reach the next one.
    gViewerFlag = 0;
    viewer_chara_init(&g_inf);
    g_cur_fld[0] = g_cur_gmo[0] = '\0';
    g_gmo = nullptr;
    g_damge_model = g_damge_model_old = 0;
    std::fill(std::begin(g_dbg_menu_pos), std::end(g_dbg_menu_pos), u16(0));
    g_dbg_close_all = 0;
    CnData[0] = {};
    err_print_buf_cur = err_print_buf_max = 0;
    g_printed.clear();
    dbg_text_services.debug_puts = [](s32 x, s32 y, u32, const char* s) { g_printed.push_back({x, y, s}); };
  }
  void TearDown() override {
    dbg_text_services = dbg_text_services_default;
    CnData[0] = {};
    // Programs go before the base fixture is torn down, since a model program frees its model when
    // it ends.
    DeleteAllPrgList(&gSystemGrp[3]);
    DeleteAllPrgList(&gSystemGrp[kViewerPrgHead]);
    ObjTest::TearDown();
  }
  // One frame of the menus with these buttons newly pressed.
  static void menus(u32 trg = 0) {
    // The press goes into all three pad words, and the pad is cleared after the frame so that it
    // counts only once.
    CnData[0].trg = CnData[0].rpt = trg;
    CnData[0].cnt = trg;
    ExecPrgList(&gSystemGrp[3]);
    CnData[0] = {};
  }
  static std::vector<_DBG_SELECT*> open_menus() { return gh_test::open_dbg_menus(); }
  static _VIEWER_PRG* program() {
    // Null while no viewer program runs, which the missing-file test relies on.
    return reinterpret_cast<_VIEWER_PRG*>(FindPrgList(&gSystemGrp[kViewerPrgHead], viewer_prg_ctrl));
  }
  // The row of the menu whose label is `name`, reached with Down.
  static void choose(_DBG_SELECT* tp, const std::string& name, u32 button) {
    s32 row = -1;
    for (s32 i = 0; i < tp->ny; ++i)
      if (name == tp->item[i].str) row = i;
    // A failed ASSERT leaves only this helper, not the test that called it. It also keeps the loop
    // below from pressing Down forever for a row of -1.
    ASSERT_GE(row, 0) << name;
    while (tp->cursor.y != row) menus(kBrowseDown);
    menus(button);
  }
  // A down the browsers: each name in the newest menu, opened the frame before.
  static void choose_path(const std::vector<std::string>& names) {
    for (size_t i = 0; i < names.size(); ++i) {
      // A menu's first frame only starts it, so an empty frame is run before the press that is
      // meant for it.
      menus();
      const std::vector<_DBG_SELECT*> open = open_menus();
      // Each choice leaves its parent open: for "test", "t01", "t01.map" there are 1, 2 and then 3
      // menus, and the newest is always open[i].
      ASSERT_EQ(open.size(), i + 1) << names[i];
      choose(open[i], names[i], kA);
    }
  }
  // A browser of one entry `label` over the folder `dir`, made directly.
  static _DBG_SELECT* one_entry(const std::string& dir, const std::string& label) {
    _DBG_ITEM* items = dbg_alloc_select_item(1, 256);
    if (!items) return nullptr;
    items[0].type = DBG_ITEM_ANY;
    std::snprintf(items[0].str, 256, "%s", label.c_str());
    _DBG_SELECT* tp = dbg_select_create(32, 52, items, 1, nullptr, 50);
    // Hands the item array to the menu, so deleting the menu releases it as well.
    tp->flag |= DBG_SEL_OWN_ITEMS;
    // The first string is the folder and the second the file pattern, as in the browsers the
    // openers make.
    std::snprintf(tp->opt_str[0], sizeof tp->opt_str[0], "%s", dir.c_str());
    std::snprintf(tp->opt_str[1], sizeof tp->opt_str[1], "*.x");
    return tp;
  }
  static void act(_DBG_SELECT* tp, u32 button) {
    // Calls the action directly instead of running the menu list, so no starting frame is needed,
    // and a close request stays visible in g_dbg_close_all.
    CnData[0].trg = button;
    action_debug_file_select(tp);
    CnData[0] = {};
  }
  void sample_map() {
    // One byte is enough, as the browsers list files by name. From "map" the way down is "test",
    // "t01", then "t01.map".
    put("map/test/t01/t01.map", {1});
    put("map/test/t01/t01.atb", {1});
    put("map/001/001.mdl", {1});
  }
};

TEST_F(ViewerBrowse, TheMapBrowserOpenedTwiceOpensNothingNewAndReturns0OnceAfterItCloses) {
  sample_map();
  // The opener answers 1 while its browser is open. Closing sets gViewerFlag to VIEWER_CLOSED; the
  // next call turns that into a single 0 and clears the flag, and only the call after it opens a
  // browser again.
  EXPECT_EQ(viewer_map_select(0), 1);
  EXPECT_EQ(viewer_map_select(0), 1);
  std::vector<_DBG_SELECT*> open = open_menus();
  ASSERT_EQ(open.size(), 1u);
  _DBG_SELECT* tp = open[0];
  EXPECT_EQ(tp->id, 50);
  EXPECT_EQ(tp->xtop, 32);
  EXPECT_EQ(tp->ytop, 52);
  EXPECT_EQ(tp->flag & (DBG_SEL_OWN_ITEMS | DBG_SEL_PAGE), DBG_SEL_OWN_ITEMS | DBG_SEL_PAGE);
  EXPECT_STREQ(tp->opt_str[0], "map");
  EXPECT_STREQ(tp->opt_str[1], "*.map");
  ASSERT_EQ(tp->ny, 2);  // folders "001" and "test"
  EXPECT_STREQ(tp->item[0].str, "001");
  EXPECT_EQ(tp->item[0].type, DBG_ITEM_ANY);
  EXPECT_EQ(gViewerFlag, VIEWER_MAP_OPEN);
  menus();
  menus(kB);
  EXPECT_TRUE(open_menus().empty());
  EXPECT_EQ(gViewerFlag, VIEWER_CLOSED);
  EXPECT_EQ(viewer_map_select(0), 0);
  EXPECT_EQ(gViewerFlag, 0);
  EXPECT_EQ(viewer_map_select(0), 1);  // and then opens again
  EXPECT_EQ(open_menus().size(), 1u);
}

TEST_F(ViewerBrowse, AFolderThatCannotBeListedOpensNothing) {
  // No folder was put on the disc here, so each listing fails, and the openers leave gViewerFlag
  // at 0 instead of waiting for a menu that never opened.
  EXPECT_EQ(viewer_map_select(1), 0);
  EXPECT_EQ(viewer_effect_select(), 0);
  EXPECT_EQ(viewer_chara_select(), 0);
  EXPECT_TRUE(open_menus().empty());
  EXPECT_EQ(gViewerFlag, 0);
}

TEST_F(ViewerBrowse, AFolderOpensAChildBrowserBesideItThatListsTheCharacterList) {
  put("character/c001/c001_base.mdl", {1});
  put("character/c001/c001_idle.mdl", {1});
  put("character/c001/c001_idle.mot", {1});
  put("character/m066/m066_test.mot", {1});
  put("character/m066/m066_base.mdl", {1});
  g_inf.n = 3;  // cleared by the opener
  ASSERT_EQ(viewer_chara_select(), 1);
  EXPECT_EQ(g_inf.n, 0);
  _DBG_SELECT* root = open_menus()[0];
  EXPECT_EQ(root->id, 51);
  menus();
  choose(root, "m066", kA);  // row 1
  std::vector<_DBG_SELECT*> open = open_menus();
  ASSERT_EQ(open.size(), 2u);
  _DBG_SELECT* child = open[1];
  EXPECT_EQ(child->parent, root);
  // The child's id is the parent's id plus the chosen row plus 1: 51 + 1 + 1 = 53 here, and 52 for
  // row 0 in the next test.
  EXPECT_EQ(child->id, 51 + 1 + 1);
  EXPECT_EQ(child->xtop, root->xbtm + 12);
  EXPECT_EQ(child->ytop, root->ytop);
  EXPECT_STREQ(child->opt_str[0], "character/m066");
  EXPECT_STREQ(child->opt_str[1], "*.mdl");
  ASSERT_EQ(child->ny, 1);  // the pattern leaves out the motion
  EXPECT_STREQ(child->item[0].str, "m066_base.mdl");
  EXPECT_EQ(child->func, dbg_chara_select_func);
}

TEST_F(ViewerBrowse, ModelEntriesAddAndRemoveCharactersAndAEntersTheList) {
  put("character/c001/c001_base.mdl", mdl_build(mdl_figure()));
  put("character/c001/c001_idle.mdl", mdl_build(mdl_figure()));
  MotDesc m;
  m.end_frame = 4;
  put("character/c001/c001_idle.mot", mot_build(m));
  GameFlag |= GAME_FLAG_VIEWER_CHARA;
  ASSERT_EQ(viewer_chara_select(), 1);
  menus();
  menus(kA);  // "c001"
  _DBG_SELECT* child = open_menus().back();
  ASSERT_EQ(child->ny, 2);
  EXPECT_EQ(child->func, dbg_chara_select_func);
  EXPECT_EQ(child->id, 52);
  menus();
  // Moves to row 1 and adds it; the two presses after it add the same file again. Duplicates are
  // kept, so the list holds 3 until Y takes the last one off.
  choose(child, "c001_idle.mdl", kX);
  menus(kX);
  menus(kX);
  EXPECT_EQ(g_inf.n, 3);
  EXPECT_STREQ(g_inf.list[2], "character/c001/c001_idle.mdl");
  menus(kY);
  EXPECT_EQ(g_inf.n, 2);
  g_printed.clear();
  menus();
  ASSERT_EQ(g_printed.size(), 2u);  // the list beside the child browser
  // The list is numbered from 0, so the second line shows 1 and sits 16 below the top of the child
  // menu.
  EXPECT_EQ(g_printed[1].text, " 1 character/c001/c001_idle.mdl");
  EXPECT_EQ(g_printed[1].y, child->ytop + 16);
  // A hands the list over and empties it: g_inf.n drops to 0, while viewer_chara_last keeps the 2
  // entries that were loaded.
  menus(kA);
  EXPECT_EQ(g_inf.n, 0);
  // Gives the loads time to end; the object does not have to exist in the frame of the press.
  frames(20);
  _OBJECT* obj = obj_find_id(kViewerObjId);
  ASSERT_NE(obj, nullptr);
  ASSERT_NE(viewer_chara_last, nullptr);
  EXPECT_EQ(viewer_chara_last->n, 2);
  menus();
  EXPECT_TRUE(open_menus().empty());
  EXPECT_EQ(gViewerFlag, VIEWER_CLOSED);
  EXPECT_EQ(viewer_chara_select(), 0);
}

// With the jump bit and no module file for the name the entry only closes
// the menus; without the bit the map viewer scene shows the field; with the
// bit and the module file the map's own scene starts.
TEST_F(ViewerBrowse, AMapEntryJumpsOnlyToAModuleThatExistsElseShowsTheFieldInTheMapViewer) {
  sample_map();
  // A marker: the jump without a module file must leave the field name untouched.
  std::snprintf(g_cur_fld, sizeof g_cur_fld, "before");
  GameFlag |= GAME_FLAG_KEEP;
  ASSERT_EQ(viewer_map_select(1), 1);
  EXPECT_EQ(gViewerFlag, VIEWER_MAP_OPEN | VIEWER_MAP_JUMP);
  choose_path({"test", "t01", "t01.map"});
  menus();
  EXPECT_TRUE(open_menus().empty());
  EXPECT_STREQ(g_cur_fld, "before");
  EXPECT_TRUE(GameFlag & GAME_FLAG_KEEP);
  EXPECT_FALSE(GameFlag & GAME_FLAG_SCENE_CHANGE);
  EXPECT_EQ(gViewerFlag, VIEWER_CLOSED);
  // Takes the single 0 that follows a close; without this call the next one would return it
  // instead of opening the browser.
  EXPECT_EQ(viewer_map_select(0), 0);

  ASSERT_EQ(viewer_map_select(0), 1);
  EXPECT_EQ(gViewerFlag, VIEWER_MAP_OPEN);
  choose_path({"test", "t01", "t01.map"});
  // The entry's full path with ".map" cut off, which the map viewer scene then shows.
  EXPECT_STREQ(g_cur_fld, "map/test/t01/t01");
  EXPECT_FALSE(GameFlag & GAME_FLAG_KEEP);
  EXPECT_TRUE(GameFlag & GAME_FLAG_SCENE_CHANGE);
  const auto& lines = trace();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "scene request scene268 mode 3"), lines.end());

  // With the module file the jump bit changes to the map's own scene.
  put("dll/scp_src/t01.dll", {1});
  menus();
  ASSERT_TRUE(open_menus().empty());
  // Cleared by hand in place of the call that would return 0, so the next call opens at once.
  gViewerFlag = 0;
  g_cur_fld[0] = '\0';
  ASSERT_EQ(viewer_map_select(1), 1);
  choose_path({"test", "t01", "t01.map"});
  // The map's own scene is requested by its module name, so the viewer's field name stays empty.
  EXPECT_EQ(g_cur_fld[0], '\0');
  const auto& after = trace();
  EXPECT_NE(std::find(after.begin(), after.end(), "scene request scp_src/t01 mode 3"), after.end());
  // The choice only requests the close; no menu frame has run since to carry it out.
  EXPECT_EQ(g_dbg_close_all, 1);
}

// Entries act by the text in their label and the button pressed.
TEST_F(ViewerBrowse, EntriesActByTheirKindAndButton) {
  struct Case {
    const char* label;
    u32 button;
    const char* trace;  // the line it leaves, or null
    bool closes;
  };
  const Case cases[] = {
      {"e001.bin", kA, "effect play viewer e001.bin", false},  // the path after "effects/bin/"
      {"e001.bin", kX, "effect all free viewer", false},
      {"e001.bin", kY, nullptr, false},
      {"a.at3", kA, nullptr, false},
      {"a.se", kA, nullptr, false},
      {"a.pmf", kA, nullptr, false},
      {"a.scp", kX, nullptr, false},
      {"a.scp", kA, nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.label) + " " + std::to_string(c.button));
    // Sets up a viewed field before each case, so that an unload shows in all four: both names,
    // the vanish object and the data block.
    std::snprintf(g_cur_fld, sizeof g_cur_fld, "map/test/t01/t01");
    std::snprintf(g_cur_atb, sizeof g_cur_atb, "map/test/t01/t01.atb");
    g_vanish_obj = 3;
    g_atb_data = _vq_malloc(64);
    // The trace grows over the whole test, so only the lines after this count belong to the case.
    const size_t seen_before = trace().size();
    _DBG_SELECT* tp = one_entry("effects/bin", c.label);
    ASSERT_NE(tp, nullptr);
    act(tp, c.button);
    const std::vector<std::string>& lines = trace();
    const std::vector<std::string> added(lines.begin() + long(seen_before), lines.end());
    if (c.trace) EXPECT_NE(std::find(added.begin(), added.end(), c.trace), added.end());
    else EXPECT_TRUE(std::none_of(added.begin(), added.end(), [](const std::string& l) { return l.find("effect") == 0; }));
    EXPECT_EQ(g_dbg_close_all, c.closes ? 1 : 0);
    // ".scp" with A unloads the viewed field.
    EXPECT_EQ(g_cur_fld[0] == '\0', c.closes);
    EXPECT_EQ(g_cur_atb[0] == '\0', c.closes);
    EXPECT_EQ(g_vanish_obj, c.closes ? 0 : 3);
    EXPECT_EQ(g_atb_data == nullptr, c.closes);
    // Only the ".scp" entry with A frees the block; after the other cases it is still the test's
    // to release.
    if (g_atb_data) _vq_free(g_atb_data);
    g_atb_data = nullptr;
    // act() never runs the menu list, so even a menu asked to close is still there and has to be
    // deleted before the next case.
    DeleteAllPrgList(&gSystemGrp[3]);
    g_dbg_close_all = 0;
    EXPECT_EQ(err_print_buf_max, 0) << err_print_buf[0];
  }
}

TEST_F(ViewerBrowse, TheEffectBrowserListsEffectPacks) {
  put("effects/bin/e001.bin", {1});
  put("effects/bin/e002.bin", {1});
  ASSERT_EQ(viewer_effect_select(), 1);
  std::vector<_DBG_SELECT*> open = open_menus();
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(open[0]->id, 50);
  EXPECT_STREQ(open[0]->opt_str[0], "effects/bin");
  EXPECT_STREQ(open[0]->opt_str[1], "*.bin");
  EXPECT_EQ(open[0]->ny, 2);
  // The effect browser shares the character browser's open flag; it has none of its own here.
  EXPECT_EQ(gViewerFlag, VIEWER_CHARA_OPEN);
  menus();
  menus(kB);
  EXPECT_EQ(gViewerFlag, VIEWER_CLOSED);
  EXPECT_EQ(viewer_effect_select(), 0);
}

class ModelViewer : public ViewerBrowse {
 protected:
  _VIEWER_PRG* load(f32 end) {
    put("chara/v001.mdl", model_with_motion(end));
    std::snprintf(g_cur_gmo, sizeof g_cur_gmo, "chara/v001.mdl");
    // Starts the viewer program for the file named in g_cur_gmo; the 0 means that an earlier
    // model's object is released and not kept beside the new one.
    gmo_change(0);
    return program();
  }
  static void step(u32 rpt = 0, u32 trg = 0) {
    // The two words serve different tests: stepping a motion answers to rpt, as in step(kY), and
    // leaving a held end frame to trg, as in step(0, kA).
    CnData[0].rpt = rpt;
    CnData[0].trg = trg;
    ExecPrgList(&gSystemGrp[kViewerPrgHead]);
    CnData[0] = {};
  }
  void TearDown() override {
    // These switches are shared bits, so one left set would change how the next test's motion runs
    // or what it prints.
    for (u32 f : {DSW_MOTION_LOOP, DSW_VIEWER_CHARA_CTRL, DSW_VIEWER_CHARA_DRAW}) flag_bit_clr(f);
    ViewerBrowse::TearDown();
  }
};

TEST_F(ModelViewer, TheModelIsShownInAnObjectOfId7FFFAtItsMotionsFrame) {
  _VIEWER_PRG* p = load(3);
  ASSERT_NE(p, nullptr);
  ASSERT_NE(p->mdl, nullptr);
  EXPECT_EQ(g_gmo, p->mdl);
  ASSERT_NE(p->mot, nullptr);
  EXPECT_EQ(p->mot, p->mdl->motion);
  _OBJECT* obj = obj_find_id(kViewerObjId);
  ASSERT_NE(obj, nullptr);
  EXPECT_EQ(obj->mdl, p->mdl);
  EXPECT_EQ(obj->stat & 0x80025u, 0x80025u);
  std::vector<f32> seen;
  for (int i = 0; i < 5; ++i) {
    step();
    seen.push_back(obj->f);
  }
  // The end frame itself is shown before the wrap, so an end of 3 gives a cycle of four frames, 0
  // to 3.
  EXPECT_EQ(seen, (std::vector<f32>{1, 2, 3, 0, 1}));  // loops past the end
}

TEST_F(ModelViewer, MotionStepWithYAtFrame0GoesToTheEndFrame) {
  _VIEWER_PRG* p = load(5);
  ASSERT_NE(p, nullptr);
  // With this switch the motion no longer runs by itself: Y steps back and A forward. From 0, Y
  // wraps to 5 and then gives 4; A gives 5 and then wraps to 0.
  flag_bit_set(DSW_VIEWER_CHARA_CTRL);
  step();
  EXPECT_EQ(p->frame, 0.0f);  // no step input, no step
  step(kY);
  EXPECT_EQ(p->frame, 5.0f);
  step(kY);
  EXPECT_EQ(p->frame, 4.0f);
  step(kA);
  step(kA);
  EXPECT_EQ(p->frame, 0.0f);  // past the end: from 0 again
  gViewerFlag = VIEWER_CHARA_OPEN;  // a viewer menu takes the pad
  step(kA);
  EXPECT_EQ(p->frame, 0.0f);
}

TEST_F(ModelViewer, MotionLoopHoldsTheEndFrameUntilAIsPressed) {
  _VIEWER_PRG* p = load(2);
  ASSERT_NE(p, nullptr);
  // The bit works against its name: set, it stops the looping. With an end of 2 the five steps
  // give 1, 2, 2, 2, 2.
  flag_bit_set(DSW_MOTION_LOOP);
  for (int i = 0; i < 5; ++i) step();
  EXPECT_EQ(p->frame, 2.0f);
  step(0, kA);
  EXPECT_EQ(p->frame, 0.0f);
}

TEST_F(ModelViewer, DispFramePrintsTheFrameAndTheEndFrame) {
  _VIEWER_PRG* p = load(30);
  ASSERT_NE(p, nullptr);
  // Two steps bring the frame to 2. The text comes from a separate draw list, which prints nothing
  // while the switch is clear.
  step(), step();
  ExecPrgList(&gSystemGrp[kViewerPrgDrawHead]);
  EXPECT_TRUE(g_printed.empty());
  flag_bit_set(DSW_VIEWER_CHARA_DRAW);
  ExecPrgList(&gSystemGrp[kViewerPrgDrawHead]);
  ASSERT_EQ(g_printed.size(), 1u);
  EXPECT_EQ(g_printed[0].text, "  2/ 30");
  EXPECT_EQ(g_printed[0].x, 32);
  EXPECT_EQ(g_printed[0].y, 448);
}

// A load without `add` releases the earlier object; the program that showed
// it stops writing to it, and every program frees its model at its end.
TEST_F(ModelViewer, ALaterLoadReleasesTheEarlierObjectAndTheEndFreesTheModels) {
  const s32 before = blocks();
  _VIEWER_PRG* first = load(3);
  ASSERT_NE(first, nullptr);
  gmo_change(0);
  EXPECT_EQ(live(), 1);
  // The first program learns of the release only when it next runs; it then drops its object
  // pointer but goes on holding its model.
  step();
  EXPECT_EQ(first->obj, nullptr);
  gmo_change(1);
  EXPECT_EQ(live(), 2);
  DeleteAllPrgList(&gSystemGrp[kViewerPrgHead]);
  EXPECT_EQ(g_gmo, nullptr);
  // Deleting the programs frees their models but not the objects, so both steps are needed before
  // the block count is back.
  obj_all_release();
  EXPECT_EQ(blocks(), before);
}

TEST_F(ModelViewer, AMissingModelFileStartsNothing) {
  std::snprintf(g_cur_gmo, sizeof g_cur_gmo, "chara/none.mdl");
  gmo_change(0);
  EXPECT_EQ(program(), nullptr);
  EXPECT_EQ(live(), 0);
  EXPECT_EQ(err_print_buf_max, 1);
}

// Names that do not fit their buffers: refused with a development line, the
// buffers as they were, nothing written beyond them (the sanitizer build
// reports any write outside).
TEST_F(ViewerBrowse, NamesThatDoNotFitTheirBuffersAreRefused) {
  struct Case {
    const char* what;
    std::string dir, label;
    u32 button;
    s32 jump;
    bool refused;
  };
  const std::string d100(100, 'd');
  const Case cases[] = {
      {"g_cur_fld fits", "map", std::string(119, 'm') + ".map", kA, 0, false},     // 123 + ".map" cut
      {"g_cur_fld", "map", std::string(124, 'm') + ".map", kA, 0, true},
      {"module test", "map", std::string(120, 'm') + ".map", kA, 1, true},
      {"g_cur_gmo", "chara", std::string(120, 'g') + ".mdl", kA, 0, true},
      {"list entry fits", "c", std::string(57, 'e') + ".mdl", kX, 0, false},       // 63 bytes
      {"list entry", "c", std::string(58, 'e') + ".mdl", kX, 0, true},
      {"folder", d100, std::string(40, 'f'), kA, 0, true},
      {"short .bin", "e", "x.bin", kA, 0, true},
      {"bin of 12", "effect", "x.bin", kA, 0, true},
      {"long label", d100, std::string(251, 'l') + ".map", kA, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    err_print_buf_cur = err_print_buf_max = 0;
    viewer_chara_init(&g_inf);
    // Fills both buffers to the last byte before the terminator, so a refused name that was
    // written even in part would show in the comparison.
    std::memset(g_cur_fld, 'F', sizeof g_cur_fld - 1);
    g_cur_fld[sizeof g_cur_fld - 1] = '\0';
    std::memset(g_cur_gmo, 'G', sizeof g_cur_gmo - 1);
    g_cur_gmo[sizeof g_cur_gmo - 1] = '\0';
    const std::string fld_before = g_cur_fld, gmo_before = g_cur_gmo;
    gViewerFlag = c.jump ? VIEWER_MAP_JUMP : 0;
    // An accepted map entry requests a scene change, which must not carry over into the next case.
    GameFlag &= ~GAME_FLAG_SCENE_CHANGE;
    _DBG_SELECT* tp = one_entry(c.dir, c.label);
    ASSERT_NE(tp, nullptr);
    act(tp, c.button);
    EXPECT_EQ(err_print_buf_max, c.refused ? 1 : 0) << err_print_buf[0];
    if (c.refused) {
      EXPECT_EQ(g_cur_fld, fld_before);
      EXPECT_EQ(g_cur_gmo, gmo_before);
      EXPECT_EQ(g_inf.n, 0);
      // A refusal leaves the menu open, so another entry can still be chosen.
      EXPECT_EQ(g_dbg_close_all, 0);
      EXPECT_EQ(open_menus().size(), 1u);
    } else {
      // An accepted case leaves one of two traces: one list entry, or a field name that begins
      // with the "m" of "map" in place of the filler "F".
      EXPECT_TRUE(g_inf.n == 1 || g_cur_fld[0] == 'm');
    }
    DeleteAllPrgList(&gSystemGrp[3]);
    g_dbg_close_all = 0;
  }
}
}  // namespace
