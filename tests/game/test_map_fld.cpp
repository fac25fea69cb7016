// Field slots: reading in the background, taking a read-ahead over, frees
// during the load, the btl00 fallbacks, the map-flag row and the install of
// damaged or refused data.
#include <cstring>
#include "engine/vq_fld.h"
#include "game/fy_atb.h"
#include "game/map_data.h"
#include "game/p_param.h"
#include "tests/game/test_loader_fixture.h"
#include "tools/lib/sl_writer.h"

namespace {
// Drives the field slot functions through real background loads of small maps on the test disc.
// map_fld_read puts a slot in CurrentFld (type 0) or NextFld (type 1), and the frames run the load
// until proc is 1. map_fld_set then installs the current slot, taking proc to 2, and map_fld_free
// gives it back, or marks it with proc 4 when its load is still running. The tests judge the
// outcome by the slot globals, the trace lines and the heap block count. No frame runs between two
// plain calls, so a second call made straight after map_fld_read meets a load in progress.
constexpr char kT01[] = "map/test/t01/t01";

class MapFld : public LoaderTest {
 protected:
  void SetUp() override {
    LoaderTest::SetUp();
    // The slot and sheet pointers are globals that outlive a test, while the heaps are made
    // afresh; a leftover pointer would lead into an old heap.
    CurrentFld = NextFld = nullptr;
    mapflag_param_sheet = nullptr;
    from_disc("common/common.mdl");
    from_disc("map/test/t01/t01.map");
    from_disc("map/test/t01/t01.atb");
    // The fallback pair has to be on the disc too: missing files and overlong names end up reading
    // it.
    from_disc("map/btl/btl00/btl00.map");
    from_disc("map/btl/btl00/btl00.atb");
  }
  // Holds only between the end of the load and the install: an empty global, a marked slot (4) and
  // an installed one (2) all give false.
  static bool loaded(s32 type) {
    _FLD_SLOT* s = type ? NextFld : CurrentFld;
    return s && s->proc == 1;
  }
  // map_fld_set run in a task, as the scenes run it; true once it returned.
  bool install() {
    // Static because the task function captures nothing, and because the task may still write it
    // after a wait that ran out of frames.
    static bool done;
    done = false;
    _TsSys* t = _TsCreate(&TsCtrlGrp0, [](_TsSys* me) {
      map_fld_set();
      done = true;
      TsDoneOne(me);
    }, 0x2000);
    // A task that could not be created gives false at once instead of after 600 frames.
    return t && run_until([] { return done; });
  }
  int count(const std::string& line) {
    int n = 0;
    for (const auto& l : trace()) n += l == line;
    return n;
  }
};

TEST_F(MapFld, ALoadedReadAheadIsTakenOverWithoutARead) {
  const s32 before = blocks();
  map_fld_read(kT01, 1, 0);
  ASSERT_TRUE(run_until([] { return loaded(1); }));
  _FLD_SLOT* ahead = NextFld;
  map_fld_read(kT01, 0, 0);
  // The takeover happens inside the call: the same slot moves from one global to the other before
  // any frame has run.
  EXPECT_EQ(CurrentFld, ahead);
  EXPECT_EQ(NextFld, nullptr);
  // Gives a wrongly started second read time to reach the trace, so that the count of 1 means
  // something.
  frames(2);
  EXPECT_EQ(count("map read map/test/t01/t01.map"), 1);
  EXPECT_EQ(count("map taken over map/test/t01/t01"), 1);
  ASSERT_TRUE(install());
  EXPECT_EQ(CurrentFld->proc, 2);
  EXPECT_NE(map_fld_get(0), nullptr);
  EXPECT_EQ(map_fld_get(1), nullptr);
  void* kept = CurrentFld->atb_data;
  map_fld_free(CurrentFld, 1);  // the caller keeps the attribute data
  EXPECT_EQ(CurrentFld, nullptr);
  // The one extra block is the attribute data kept by the free; blocks() runs four frames first,
  // so delayed frees are already counted.
  EXPECT_EQ(blocks(), before + 1);
  _vq_free(kept);
  EXPECT_EQ(blocks(), before);
}

TEST_F(MapFld, AReadAheadStillLoadingIsMarkedAndReadAgain) {
  const s32 before = blocks();
  map_fld_read(kT01, 1, 0);
  _FLD_SLOT* ahead = NextFld;
  map_fld_read(kT01, 0, 0);
  EXPECT_EQ(ahead->proc, 4);
  ASSERT_NE(CurrentFld, ahead);
  // Two loads are under way, so the wait covers both: the new slot becoming ready and the marked
  // one being freed, which empties NextFld.
  ASSERT_TRUE(run_until([] { return loaded(0) && !NextFld; }));
  EXPECT_EQ(count("map read map/test/t01/t01.map"), 2);
  EXPECT_EQ(count("map freed map/test/t01/t01"), 1);
  map_fld_free(CurrentFld, 0);
  EXPECT_EQ(blocks(), before);
}

TEST_F(MapFld, AFreeWhileLoadingReturnsAtOnceAndFreesAtTheLoadsEnd) {
  const s32 before = blocks();
  map_fld_read(kT01, 0, 0);
  _FLD_SLOT* s = CurrentFld;
  map_fld_free(s, 0);
  EXPECT_EQ(s->proc, 4);
  EXPECT_EQ(CurrentFld, s);
  map_fld_free(s, 0);  // already marked: left alone
  // From here on only the global is looked at, since s points to a freed slot once the load has
  // ended.
  ASSERT_TRUE(run_until([] { return !CurrentFld; }));
  EXPECT_EQ(count("map freed map/test/t01/t01"), 1);
  EXPECT_EQ(blocks(), before);
}

// Installing a slot already marked for freeing installs nothing: the load
// still frees it when its read ends.
TEST_F(MapFld, InstallingASlotMarkedForFreeingLeavesItToItsLoad) {
  const s32 before = blocks();
  map_fld_read(kT01, 0, 0);
  _FLD_SLOT* s = CurrentFld;
  map_fld_free(s, 0);
  // Called directly and not through install(), which is possible only because it returns without
  // yielding here.
  map_fld_set();  // a marked slot needs no wait
  EXPECT_EQ(s->proc, 4);
  ASSERT_TRUE(run_until([] { return !CurrentFld; }));
  EXPECT_EQ(count("map installed map/test/t01/t01"), 0);
  EXPECT_EQ(blocks(), before);
}

// A slot marked while loading ends after a new read of its kind took the
// global: freeing it leaves that global alone.
TEST_F(MapFld, AFreeClearsOnlyTheGlobalThatHoldsTheSlot) {
  map_fld_read(kT01, 0, 0);
  _FLD_SLOT* old = CurrentFld;
  map_fld_read(kT01, 0, 0);
  EXPECT_EQ(old->proc, 4);
  _FLD_SLOT* now = CurrentFld;
  // The older load ends within this wait as well; its free is the single one counted below.
  ASSERT_TRUE(run_until([] { return loaded(0); }));
  EXPECT_EQ(CurrentFld, now);
  EXPECT_EQ(count("map freed map/test/t01/t01"), 1);
}

TEST_F(MapFld, MissingFilesAreReplacedByBtl00WithTheirLines) {
  struct Case { const char* name; bool map_there; };
  put("map/test/t02/t02.map", read_whole_file(std::string(GH_DISC_DIR) + "/map/test/t01/t01.map"));
  for (const Case c : {Case{"map/test/t09/t09", false}, Case{"map/test/t02/t02", true}}) {
    err_print_buf_max = err_print_buf_cur = 0;
    map_fld_read(c.name, 0, 0);
    ASSERT_TRUE(run_until([] { return loaded(0); })) << c.name;
    EXPECT_EQ(has_dev_line("指定マップが無いのでbtl00で代用しました"), !c.map_there) << c.name;
    EXPECT_TRUE(has_dev_line("アトリビュートが無いのでbtl00で代用しました")) << c.name;
    EXPECT_TRUE(has_dev_line(c.name));
    EXPECT_NE(CurrentFld->fld_data, nullptr);
    EXPECT_NE(CurrentFld->atb_data, nullptr);
  }
  // The trace adds up over both cases: t09 lacks both files and t02 only its attributes, so the
  // fallback map is read once and its attributes twice.
  EXPECT_EQ(count("map read map/btl/btl00/btl00.map"), 1);
  EXPECT_EQ(count("map read map/btl/btl00/btl00.atb"), 2);
}

TEST_F(MapFld, TheMapFlagRowByPathOrTheBuiltInUnknownRow) {
  auto* rows = static_cast<MAPFLAG_PARAM_SHEET_TAG*>(_vq_mallocf(2 * sizeof(MAPFLAG_PARAM_SHEET_TAG), 0));
  std::memcpy(rows[0].fld_file, "scene007", 9);
  std::memcpy(rows[1].fld_file, "t01", 4);
  auto* sheet = static_cast<PARAM_SHEET*>(_vq_mallocf(sizeof(PARAM_SHEET), 0));
  sheet->tag = rows;
  sheet->tag_max = 2;
  mapflag_param_sheet = sheet;
  struct Case { const char* path; const MAPFLAG_PARAM_SHEET_TAG* row; };
  // The last part of the path is compared with fld_file, after either kind of slash.
  // "map/test/t01/x" therefore fails on "x", and a bare "t01" fails for want of a slash.
  const Case cases[] = {{"map/test/t01/t01", &rows[1]}, {"map/city/scene007", &rows[0]},
                        {"map\\test\\t01", &rows[1]}, {"map/test/t01/x", nullptr}, {"t01", nullptr}};
  for (const auto& c : cases) EXPECT_EQ(find_MAPFLAG_PARAM_SHEET(c.path), c.row) << c.path;
  map_fld_read(kT01, 0, 0);
  ASSERT_TRUE(run_until([] { return loaded(0); }));
  EXPECT_EQ(CurrentFld->map_flag, &rows[1]);
  // The sheet has no btl00 row, so this slot gets the built-in one.
  map_fld_read("map/btl/btl00/btl00", 0, 0);
  ASSERT_TRUE(run_until([] { return loaded(0); }));
  EXPECT_STREQ(static_cast<MAPFLAG_PARAM_SHEET_TAG*>(CurrentFld->map_flag)->fld_name, "不明");
}

TEST_F(MapFld, ANameOf128BytesOrMoreReadsTheFallbackMap) {
  // The two sides of the limit: 127 characters and the terminator make 128 bytes and fit, one more
  // does not.
  const std::string longest(127, 'a'), too_long(128, 'a');
  map_fld_read(too_long.c_str(), 0, 0);
  EXPECT_STREQ(CurrentFld->name, "map/btl/btl00/btl00");
  EXPECT_GT(err_print_buf_max, 0);
  ASSERT_TRUE(run_until([] { return loaded(0); }));
  // Counted before the next read, whose missing file brings in the fallback map again.
  EXPECT_EQ(count("map read map/btl/btl00/btl00.map"), 1);
  map_fld_read(longest.c_str(), 0, 0);  // fits: read (and missing)
  EXPECT_EQ(CurrentFld->name, longest);
  ASSERT_TRUE(run_until([] { return loaded(0); }));
}

// Data its reader refuses stays out; the slot is installed without it and
// the run goes on.
TEST_F(MapFld, RefusedOrUndecodableDataIsInstalledWithoutIt) {
  const std::vector<u8> map = read_whole_file(std::string(GH_DISC_DIR) + "/map/test/t01/t01.map");
  const std::vector<u8> atb = read_whole_file(std::string(GH_DISC_DIR) + "/map/test/t01/t01.atb");
  std::vector<u8> bad_sld = sl00_encode(map);
  // The first 16 bytes stay as encoded and the rest is spoiled, so this case fails in the
  // decoding, unlike m1, which is wrong from its first byte.
  for (size_t i = 16; i < bad_sld.size(); ++i) bad_sld[i] = 0xFF;
  // Each under a name of its own: the attribute file goes through the load cache.
  struct Case { const char* name; std::vector<u8> map, atb; bool fld, atb_ok; };
  const Case cases[] = {
      {"map/bad/m1", std::vector<u8>(64, 0x5A), atb, false, true},
      {"map/bad/m2", bad_sld, atb, false, true},
      {"map/bad/m3", map, std::vector<u8>(64, 0x5A), true, false},
  };
  for (const auto& c : cases) {
    put(std::string(c.name) + ".map", c.map);
    put(std::string(c.name) + ".atb", c.atb);
    // Starts the developer line count at zero for each case, so the check at the end of the loop
    // cannot pass on an earlier case's lines.
    err_print_buf_max = err_print_buf_cur = 0;
    map_fld_read(c.name, 0, 0);
    // No wait for the load comes first: map_fld_set itself waits for it, which is why it needs a
    // task.
    ASSERT_TRUE(install()) << c.name;
    EXPECT_EQ(CurrentFld->proc, 2) << c.name;
    EXPECT_EQ(CurrentFld->draw, 1) << c.name;
    EXPECT_EQ(map_fld_get(0) != nullptr, c.fld) << c.name;
    EXPECT_EQ(CurrentFld->atb != nullptr, c.atb_ok) << c.name;
    EXPECT_GT(err_print_buf_max, 0) << c.name;
  }
  // An installed slot has no load left to wait for, so the global is empty as soon as the call
  // returns.
  map_fld_free(CurrentFld, 0);
  EXPECT_EQ(CurrentFld, nullptr);
}
}  // namespace
