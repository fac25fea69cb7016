// Map sheets: exits between maps, the full path of a local map, map flags,
// GPS rows, move packs, and the exit switches on the link rows.
#include <algorithm>
#include <cstring>
#include <string>
#include "game/game_env.h"
#include "game/map_data.h"
#include "base/trace.h"
#include "script/scp_if.h"
#include "test_param_fixture.h"
#include "tests/engine/test_tasks_fixture.h"
#include "tests/support/startup_fixture.h"

using namespace param_test;

namespace {
// World w01 (two-level paths), w02/a02 (a three-level row the w02/a01 paths
// must skip) and w02/a01. Exit 150 pairs f003 with d001; exit 250 names
// exit 210, exit 251 the impossible exit 310.
const char8_t kMapLinks[] = u8R"([map_link_param.bin]
row 0
name = w01
name2 = -
row 1
exit = 1
name = f001
name2 = f002
row 1
exit = 2
name = -
name2 = f003
row 1
exit = 150
name = f003
name2 = -
row 1
exit = 250
name = f002
name2 = 210
row 1
exit = 251
name = f002
name2 = 310
row 0
name = w02
name2 = a02
row 1
exit = 1
name = x001
name2 = x002
row 0
name = w02
name2 = a01
row 1
exit = 150
name = d001
name2 = -
row 1
exit = 210
name = d002
name2 = -
row 1
exit = 1
name = d001
name2 = d003
[map_flag_param.bin]
row
fld_file = f001
gps_flag_no = 128
f_movepack2 = 5
row
fld_file = t02
gps_flag_no = 129
f_movepack2 = 31
row
fld_file = scene145
f_movepack2 = 6
[gps_param.bin]
row
id = g1
flag_no = 5
name = late
row
id = g1
flag_no = 0
name = early
[movepack_param.bin]
row
id = 4
fld_file = f001
z_exit = 3
)";

_FLD_SLOT g_slot;

struct MapSheets {
  std::vector<u8> bytes;
  GuardedImage img;
  explicit MapSheets(const char8_t* text = kMapLinks) : bytes(param_pack_build(parse(text))), img(bytes) {
    fresh();
    param_data_prepare(img.data, static_cast<u32>(bytes.size()));
    std::memset(&GameEnv, 0, sizeof GameEnv);
    CurrentFld = &g_slot;
  }
  ~MapSheets() { CurrentFld = nullptr; }
};

void at(const char* path) { std::snprintf(g_slot.name, sizeof g_slot.name, "%s", path); }

TEST(ParamMap, ExitLookupOverPathsSidesAndSpecialLinks) {
  MapSheets s;
  struct Case {
    const char* cur;
    s32 exit;
    const char* path;  // null: no link row
    const char* dev;   // a developer line wanted, or null for none
    const char* not_dev = nullptr;
  };
  const Case cases[] = {
    {"map/w01/f001", 1, "map/w01/f002", nullptr},
    {"map/w01/f002", 1, "map/w01/f001", nullptr},
    {"map/w01/f003", 150, "map/w02/a01/d001", nullptr},    // into the other map's folders
    {"map/w02/a01/d001", 150, "map/w01/f003", nullptr},
    {"map/w01/f002", 250, "map/w02/a01/d002", nullptr},    // name2 names the partner exit
    {"map/w01/f002", 251, nullptr, "EXIT_ID 251→310"},      // no exit 310 can exist
    {"map/w01/f001", 257, nullptr, "EXIT_ID 257"},          // not exit 1
    {"map/w02/a01/d001", 1, "map/w02/a01/d003", nullptr, "x001"},  // a02 is skipped
    {"map/w01/f009", 2, nullptr, "f001←→f003"},
    {"map/w01/f009", 2, nullptr, "MAP f009"},
    {"map/w01/f001", 7, nullptr, "EXIT_ID 7 の設定がありません"},
    {"map/zz/f001", 1, nullptr, "map/zz/f001"},
  };
  for (const Case& c : cases) {
    err_print_buf_cur = err_print_buf_max = 0;
    at(c.cur);
    char path[128] = "-", name[128] = "-";
    MAPLINK_PARAM_SHEET_LINK_TAG* l = find_maplink(path, name, c.exit);
    std::string what = std::string(c.cur) + " exit " + std::to_string(c.exit);
    if (c.path) {
      ASSERT_NE(l, nullptr) << what;
      EXPECT_EQ(l->exit, c.exit) << what;
      EXPECT_STREQ(path, c.path) << what;
      EXPECT_STREQ(name, std::strrchr(c.path, '/') + 1) << what;
      EXPECT_EQ(find_maplink(nullptr, nullptr, c.exit), l) << what;
    } else {
      EXPECT_EQ(l, nullptr) << what;
      EXPECT_STREQ(path, "-") << what;
      EXPECT_TRUE(dev_message("マップつながりに問題があります")) << what;
    }
    if (c.dev) {
      EXPECT_TRUE(dev_message(c.dev)) << what << " wants " << c.dev;
    } else {
      EXPECT_EQ(err_print_buf_max, 0) << what << ": " << err_print_buf[0];
    }
    if (c.not_dev) {
      EXPECT_FALSE(dev_message(c.not_dev)) << what;
    }
  }
  CurrentFld = nullptr;
  EXPECT_EQ(find_maplink(nullptr, nullptr, 1), nullptr);
}

TEST(ParamMap, TagPairSkipsTheLinkItselfAndClearsThePair) {
  MapSheets s;
  auto* first = param_rows<MAPLINK_PARAM_SHEET_WORLD_TAG>(maplink_param_sheet);
  auto* links = reinterpret_cast<MAPLINK_PARAM_SHEET_LINK_TAG*>(first + 1);
  MAPLINK_PAIR pair{first, links};
  MAPLINK_PARAM_SHEET_LINK_TAG* p = find_tag_pair(&pair, first, &links[2]);  // exit 150 of w01
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(pair.link, p);
  EXPECT_STREQ(p->name, "d001");
  EXPECT_STREQ(pair.map->name2, "a01");
  pair = {first, links};
  EXPECT_EQ(find_tag_pair(&pair, first, &links[4]), nullptr);  // 251 -> 310
  EXPECT_EQ(pair.map, nullptr);
  EXPECT_EQ(pair.link, nullptr);
  EXPECT_TRUE(dev_message("マップつながりに問題があります(特殊移動)"));
}

TEST(ParamMap, FullPathOfALocalMap) {
  MapSheets s;
  struct Case { const char* name; s32 ret; const char* out; };
  const Case cases[] = {
    {"map/f002", 1, "w01/f002"},       // a link's second name
    {"x/d003", 1, "w02/a01/d003"},
    {"map/x002/y", 1, "w02/a02/x002"},
    {"map/none", 0, "-"},
    {"title", 0, "-"},  // no component 1: the links' blank names do not match it
  };
  for (const Case& c : cases) {
    char out[128] = "-";
    EXPECT_EQ(get_fld_name_local(out, c.name), c.ret) << c.name;
    EXPECT_STREQ(out, c.out) << c.name;
  }
  std::string long_name(200, 'f');
  char out[128] = "-";
  EXPECT_EQ(get_fld_name_local(out, ("map/" + long_name).c_str()), 0);
}

// Texts that fill their fields have no terminator: paths are cut from them
// at their widths, never from the bytes after them.
TEST(ParamMap, FullWidthTextsStayWithinTheirFields) {
  const std::string w24(24, 'w'), a24(24, 'a'), d48(48, 'd');
  // The writer keeps a terminator: the texts are written one byte short and
  // their last byte is put in afterwards.
  const std::string text = "[map_link_param.bin]\nrow 0\nname = " + w24.substr(1) + "\nname2 = " + a24.substr(1) +
                           "\nname_crc = 0x41414141\nname2_crc = 0x42424242\nrow 1\nexit = 9\nname = here\nname2 = " +
                           d48.substr(1) + "\nname_crc = 0x43434343\nname2_crc = 0x44444444\n";
  auto bytes = param_pack_build(parse_ascii(text));
  for (const std::string* t : {&w24, &a24, &d48}) {
    auto it = std::search(bytes.begin(), bytes.end(), t->begin() + 1, t->end());
    ASSERT_NE(it, bytes.end());
    it[static_cast<long>(t->size()) - 1] = static_cast<u8>((*t)[0]);
  }
  GuardedImage img(bytes);
  fresh();
  param_data_prepare(img.data, static_cast<u32>(bytes.size()));
  ASSERT_NE(maplink_param_sheet, nullptr);
  at(("map/" + w24 + "/" + a24 + "/here").c_str());
  CurrentFld = &g_slot;
  char path[129], name[129];
  path[128] = name[128] = 'Z';
  ASSERT_NE(find_maplink(path, name, 9), nullptr);
  EXPECT_EQ(std::string(path), "map/" + w24 + "/" + a24 + "/" + d48);
  EXPECT_EQ(std::string(name), d48);
  EXPECT_EQ(path[128], 'Z');
  char out[128];
  EXPECT_EQ(get_fld_name_local(out, ("x/" + d48).c_str()), 1);
  EXPECT_EQ(std::string(out), w24 + "/" + a24 + "/" + d48);
  CurrentFld = nullptr;
}

// The sheet is the image's last bytes, against an unreadable page: looking
// for an exit the last map row lacks must stop at the last accepted row.
TEST(ParamMap, LinkRowsEndWithTheAcceptedRows) {
  MapSheets s(u8"[map_link_param.bin]\nrow 0\nname = w\nrow 1\nexit = 1\nname = a\nname2 = b\n");
  ASSERT_NE(maplink_param_sheet, nullptr);
  at("map/w/a");
  EXPECT_EQ(find_maplink(nullptr, nullptr, 2), nullptr);
  EXPECT_NE(find_maplink(nullptr, nullptr, 1), nullptr);
}

TEST(ParamMap, ARowOfAnotherKindEndsTheLinks) {
  // tag_max counts the bad row: the load stops there and lookups never walk
  // into it or past it.
  auto src = parse(u8"[map_link_param.bin]\nrow 0\nname = w\nrow 1\nexit = 1\nname = a\nname2 = b\n"
                   u8"row 1\nexit = 2\nname = a\nname2 = c\n");
  auto bytes = param_pack_build(src);
  // The third row's kind (big-endian u16 at its start) becomes 7.
  const u8 needle[] = {0, 1, 2, 0};
  auto it = std::search(bytes.begin(), bytes.end(), std::begin(needle), std::end(needle));
  ASSERT_NE(it, bytes.end());
  it[1] = 7;
  GuardedImage img(bytes);
  fresh();
  param_data_prepare(img.data, static_cast<u32>(bytes.size()));
  ASSERT_NE(maplink_param_sheet, nullptr);
  EXPECT_TRUE(dev_message("マップつながりデータに問題があります"));
  CurrentFld = &g_slot;
  at("map/w/a");
  err_print_buf_cur = err_print_buf_max = 0;
  EXPECT_EQ(find_maplink(nullptr, nullptr, 2), nullptr);
  EXPECT_TRUE(dev_message("EXIT_ID 2 の設定がありません"));
  EXPECT_NE(find_maplink(nullptr, nullptr, 1), nullptr);
  CurrentFld = nullptr;
}

TEST(ParamMap, MapFlagsByPathAndByName) {
  MapSheets s;
  struct Case { const char* path; const char* want; };
  const Case cases[] = {
    {"map/test/t01/t02", "t02"},  // component 3
    {"map/w01/f001", "f001"},     // component 2
    {"map/f001", "f001"},         // component 1
    {"map/w01/t02x", nullptr},
  };
  for (const Case& c : cases) {
    MAPFLAG_PARAM_SHEET_TAG* r = find_MAPFLAG_PARAM_SHEET(c.path);
    if (!c.want) {
      EXPECT_EQ(r, nullptr) << c.path;
      continue;
    }
    ASSERT_NE(r, nullptr) << c.path;
    EXPECT_STREQ(r->fld_file, c.want) << c.path;
  }
  EXPECT_EQ(find2_MAPFLAG_PARAM_SHEET("t02"), find_MAPFLAG_PARAM_SHEET("map/a/b/t02"));
  EXPECT_EQ(find2_MAPFLAG_PARAM_SHEET("map/a/b/t02"), nullptr);  // compared whole
  curset_MAPFLAG_PARAM_SHEET(find2_MAPFLAG_PARAM_SHEET("t02"));
  EXPECT_STREQ(cur_mapflag.fld_file, "t02");
  curset_MAPFLAG_PARAM_SHEET(nullptr);  // keeps the current copy
  EXPECT_STREQ(cur_mapflag.fld_file, "t02");
}

TEST(ParamMap, EnteringAMapLearnsItsMovePackAndGpsPoint) {
  MapSheets s;
  MAPFLAG_PARAM_SHEET_TAG* f001 = find2_MAPFLAG_PARAM_SHEET("f001");
  MAPFLAG_PARAM_SHEET_TAG* t02 = find2_MAPFLAG_PARAM_SHEET("t02");
  MAPFLAG_PARAM_SHEET_TAG* skip = find2_MAPFLAG_PARAM_SHEET("scene145");
  movepack_learning(f001);
  EXPECT_EQ(GameEnv.movepack_flag, 1u << 5);
  movepack_learning(t02);
  EXPECT_EQ(GameEnv.movepack_flag, (1u << 5) | (1u << 31));
  movepack_learning(skip);
  EXPECT_EQ(GameEnv.movepack_flag & (1u << 6), 0u);
  movepack_learning2(skip);
  EXPECT_NE(GameEnv.movepack_flag & (1u << 6), 0u);
  movepack_learning(nullptr);

  gps_map_point_record(f001);  // 128: the last GPS point
  EXPECT_TRUE(flag_bit(3647 + 128));
  err_print_buf_cur = err_print_buf_max = 0;
  gps_map_point_record(t02);   // 129 would be switch 3776
  EXPECT_FALSE(flag_bit(3776));
  EXPECT_TRUE(dev_message("gps_flag_no 129"));
}

TEST(ParamMap, GpsRowsAreGatedByTheirFlag) {
  MapSheets s;
  auto* rows = param_rows<GPS_PARAM_SHEET_TAG>(gps_param_sheet);
  EXPECT_EQ(find_GPS_PARAM_SHEET("g1"), &rows[1]);
  EXPECT_EQ(find_GPS_PARAM_SHEET2("g1"), 2);
  flag_bit_set(3583 + 5);
  EXPECT_EQ(find_GPS_PARAM_SHEET("g1"), &rows[0]);
  EXPECT_EQ(find_GPS_PARAM_SHEET2("g1"), 1);
  EXPECT_EQ(find_GPS_PARAM_SHEET("g"), nullptr);
  EXPECT_EQ(find_GPS_PARAM_SHEET2("g"), 0);
}

TEST(ParamMap, MissingSheetsAnswerNothing) {
  MapSheets s(u8"[job_param.bin]\nrow\nid = 1\n");
  at("map/w01/f001");
  char out[128] = "-";
  EXPECT_EQ(find_maplink(out, out, 1), nullptr);
  EXPECT_EQ(get_fld_name_local(out, "map/f001"), 0);
  EXPECT_EQ(find_MAPFLAG_PARAM_SHEET("map/w01/f001"), nullptr);
  EXPECT_EQ(find2_MAPFLAG_PARAM_SHEET("f001"), nullptr);
  EXPECT_EQ(find_GPS_PARAM_SHEET("g1"), nullptr);
  EXPECT_EQ(find_GPS_PARAM_SHEET2("g1"), 0);
  EXPECT_EQ(find_tag_pair(nullptr, nullptr, nullptr), nullptr);
  init_work_maplink();
  EXPECT_EQ(scp_map_exit_check(1), 0);
  EXPECT_STREQ(out, "-");
  EXPECT_EQ(err_print_buf_max, 0);
}

TEST(ScpMap, ExitSwitchesLastUntilTheLinksAreReset) {
  MapSheets s;
  at("map/w01/f001");
  EXPECT_EQ(scp_map_exit_check(1), 0);
  scp_map_exit_sw(1, 1);
  EXPECT_EQ(scp_map_exit_check(1), 1);
  at("map/w01/f002");  // the same row seen from its other side
  EXPECT_EQ(scp_map_exit_check(1), 1);
  scp_map_exit_sw(1, 0);
  EXPECT_EQ(scp_map_exit_check(1), 0);
  scp_map_exit_sw(1, 7);
  init_work_maplink();  // the scene change
  EXPECT_EQ(scp_map_exit_check(1), 0);
  EXPECT_EQ(err_print_buf_max, 0);
  scp_map_exit_sw(905, 1);
  EXPECT_TRUE(dev_message("scp_map_exit_sw()"));
  EXPECT_TRUE(dev_message(" exit_id指定エラー"));
  err_print_buf_cur = err_print_buf_max = 0;
  EXPECT_EQ(scp_map_exit_check(905), 0);  // asked quietly
  EXPECT_EQ(err_print_buf_max, 0);
}

TEST(ScpMap, MoveIdsBelow900AreRecorded) {
  scp_map_move_id = -1;
  scp_map_move_id_set(905);
  EXPECT_EQ(scp_map_move_id_get(), -1);
  scp_map_move_id_set(899);
  EXPECT_EQ(scp_map_move_id_get(), 899);
  scp_map_next_id_set(3);
  scp_map_come_id_set(4);
  EXPECT_EQ(scp_map_next_id_get(), 3);
  EXPECT_EQ(scp_map_come_id_get(), 4);
  ScpExitId = 905;
  ScpDoorId = 12;
  EXPECT_EQ(scp_map_exit_get(), 905);
  EXPECT_EQ(scp_map_door_get(), 12);
  scp_map_exit_clr();
  scp_map_door_clr();
  EXPECT_EQ(ScpExitId, 0);
  EXPECT_EQ(ScpDoorId, 0);
}

struct MovePack : TaskSystemTest {};

// The fade, 30 frames, the sound, 30 frames, then the jump; without a row
// the same but no jump.
TEST_F(MovePack, FadesSoundsAndJumps) {
  std::filesystem::path dir = gh_test::temp_dir("movepack");
  // The trace read so far, taken in pieces: each cut closes it and opens the next.
  std::vector<std::string> lines;
  int piece = 0;
  ASSERT_TRUE(gh_trace_open((dir / "trace0.txt").c_str()));
  auto cut = [&] {
    EXPECT_TRUE(gh_trace_close());
    for (auto& l : gh_test::read_lines(dir / ("trace" + std::to_string(piece) + ".txt"))) lines.push_back(l);
    ++piece;
    EXPECT_TRUE(gh_trace_open((dir / ("trace" + std::to_string(piece) + ".txt")).c_str()));
  };
  auto bytes = param_pack_build(parse(kMapLinks));
  GuardedImage img(bytes);
  param_data_reset();
  param_services = param_services_default;
  param_data_prepare(img.data, static_cast<u32>(bytes.size()));
  static s32 ids[2] = {4, 5};
  static int ended;
  ended = 0;
  for (s32& id : ids)
    _TsCreate(&TsCtrlGrp1, [](_TsSys* t) {
      movepack_func(*static_cast<s32*>(t->work));
      ++ended;
      for (;;) TsWait(1);
    }, 0x4000)->work = &id;
  for (int f = 1; f <= 61; ++f) {
    TsGrpExec(&TsCtrlGrp1);
    vq_alloc_sync();
    // Without a row the task returns; the jump never returns to its task
    // (the scene change ends it).
    EXPECT_EQ(ended, f == 61 ? 1 : 0) << "frame " << f;
    if (f == 30 || f == 31) {  // the sound comes after the fade's 30 frames
      cut();
      EXPECT_EQ(std::count(lines.begin(), lines.end(), "se play 92"), f == 31 ? 2 : 0) << "frame " << f;
    }
  }
  cut();
  ASSERT_TRUE(gh_trace_close());
  std::vector<std::string> want = {"fade 10 30 0", "fade 10 30 0", "se play 92", "se play 92",
                                   "scene request scp_src/f001 mode 3"};
  EXPECT_EQ(lines, want);
}
}  // namespace

namespace {
// The disc's sample world: exit 1 leads from t01 to t02 and back.
TEST(ParamMap, DiscSampleLinksBothWays) {
  auto bytes = param_pack_build(disc_tables());
  GuardedImage img(bytes);
  fresh();
  param_data_prepare(img.data, static_cast<u32>(bytes.size()));
  CurrentFld = &g_slot;
  char path[128], name[128];
  at("map/test/t01/t01");
  ASSERT_NE(find_maplink(path, name, 1), nullptr);
  EXPECT_STREQ(path, "map/test/t01/t02");
  EXPECT_STREQ(name, "t02");
  at(path);
  ASSERT_NE(find_maplink(path, name, 1), nullptr);
  EXPECT_STREQ(path, "map/test/t01/t01");
  for (const char* m : {"t01", "t02"}) {
    MAPFLAG_PARAM_SHEET_TAG* r = find_MAPFLAG_PARAM_SHEET((std::string("map/test/t01/") + m).c_str());
    ASSERT_NE(r, nullptr) << m;
    EXPECT_GT(r->gps_flag_no, 0) << m;
    EXPECT_GT(param_bits_get(r, MAPFLAG_BITS[4]), 0) << m;  // f_movepack2
  }
  EXPECT_EQ(param_bits_get(find2_MAPFLAG_PARAM_SHEET("t01"), MAPFLAG_BITS[0]), 0);  // f_hover: may ride
  EXPECT_NE(find_GPS_PARAM_SHEET("t01"), nullptr);
  EXPECT_EQ(err_print_buf_max, 0);
  CurrentFld = nullptr;
}
}  // namespace
