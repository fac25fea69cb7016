// Loading the writer's param.bin: every sheet, the round trip of every
// field, the load-time fix-ups and a broken file.
#include <map>
#include <set>
#include <string>
#include <cstdlib>
#include <filesystem>
#include "engine/vqfa.h"
#include "tools/lib/disc_writer.h"
#include "game/game_env.h"
#include "test_param_fixture.h"

using namespace param_test;

namespace {
// Stands in for the sound lookup with a result that can be read off the input: the id is the low
// 16 bits of the crc, so a crc ending in 5678 gives 0x5678. All ones means no sound and stays -1.
s32 test_sound_id(u32 crc) { return crc == 0xffffffffu ? -1 : static_cast<s32>(crc & 0xffff); }

// Builds the sample tables, packs them and loads them. The members initialize in the order they
// are declared, and each one needs the one before it, so that order must stay. The sound service
// is set before param_data_prepare because the sound fields are converted during the load.
struct LoadedParams {
  std::vector<ParamSheetSrc> src = disc_tables();
  std::vector<u8> bytes = param_pack_build(src);
  GuardedImage img{bytes};
  LoadedParams() {
    fresh();
    param_services.sound_id = test_sound_id;
    param_data_prepare(img.data, static_cast<u32>(bytes.size()));
  }
};

// Fields that the load rewrites on purpose; checked by their own tests.
const std::set<std::string> kRewritten = {
  "encounter.bin/bgm_crc", "encounter.bin/floor_name", "enemy_area_param.bin/b_tbl",
  "enemy_area_param.bin/c_tbl", "enemy_area_param.bin/f_tbl", "force_param.bin/motnum",
  "force_param.bin/act_type", "item_param.bin/ftag", "enemy_param.bin/action1",
  "enemy_param.bin/action2", "enemy_param.bin/action3", "enemy_param.bin/action4",
  "enemy_param.bin/action5", "enemy_param.bin/action6", "map_link_param.bin/name",
  "map_link_param.bin/name2", "map_link_param.bin/next", "map_flag_param.bin/bgm_id",
  "map_flag_param.bin/fld_se_gruop", "map_flag_param.bin/fld_se_gruop2",
  "map_flag_param.bin/fld_se_id", "map_flag_param.bin/fld_se_foot", "msg_se_param.bin/group",
  "msg_se_param.bin/play1", "msg_se_param.bin/play2", "msg_se_param.bin/play3",
  "msg_se_param.bin/play4",
};
}  // namespace

TEST(ParamLoad, AllSheetsLoadWithTheirCounts) {
  LoadedParams l;
  // Listed in the order of param_sheet_order, because the loop below pairs the two by index.
  PARAM_SHEET* all[] = {
    pc_param_sheet, enemy_area_param_sheet, enemy_encounter_sheet, job_param_sheet,
    personality_param_sheet, code_param_sheet, condition_param_sheet, situation_param_sheet,
    force_param_sheet, item_param_sheet, license_param_sheet, bonbon_rank_param_sheet,
    key_param_sheet, tv_param_sheet, enemy_book_param_sheet, catalog_param_sheet,
    work_param_sheet, colony_param_sheet, maplink_param_sheet, people_rank_param_sheet,
    style_param_sheet, shopp_param_sheet, netshop_param_sheet, single_param_sheet,
    mapflag_param_sheet, gps_param_sheet, gps_plus_param_sheet, msg_se_param_sheet,
    cmn_param_sheet[0], cmn_param_sheet[1], cmn_param_sheet[2], cmn_param_sheet[3],
    cmn_param_sheet[4], movepack_param_sheet, word_param_sheet, sweeper_param_sheet,
    enemy_param_sheet,
  };
  for (size_t i = 0; i < std::size(all); ++i) {
    ASSERT_NE(all[i], nullptr) << param_sheet_order[i].file;
    // The sheet pointer must equal the address found by name in the image: sheets are used where
    // they lie, so they are valid only as long as the image is.
    EXPECT_EQ(all[i], vqfa_search(l.img.data, l.bytes.size(), param_sheet_order[i].file)) << param_sheet_order[i].file;
    EXPECT_GT(all[i]->tag_max, 0);
  }
  // Stored 87 gives 17 rows and 24 gives 8; TV and word sheets store 2 and 10 per row.
  EXPECT_EQ(work_param_sheet->tag_max, 17);
  EXPECT_EQ(enemy_area_param_sheet->tag_max, 9);
  EXPECT_EQ(tv_param_sheet->tag_max, 21);
  EXPECT_EQ(word_param_sheet->tag_max, 40);
  // `tag` points at the first row.
  EXPECT_EQ(static_cast<u8*>(job_param_sheet->tag.get()), reinterpret_cast<u8*>(job_param_sheet) + 12);
}

// Rebuilds each row from its source text and compares it with the loaded row field by field.
// Working by field rather than by whole row lets the rewritten ones be skipped and puts the field
// name in the failure message.
TEST(ParamLoad, EveryFieldReadsBackAsItsSourceValue) {
  LoadedParams l;
  for (const ParamSheetSrc& s : l.src) {
    SCOPED_TRACE(s.file);
    const ParamSheetEntry* d = nullptr;
    for (const ParamSheetEntry& e : param_sheet_order)
      if (s.file == e.file) d = &e;
    ASSERT_NE(d, nullptr);
    auto* sheet = static_cast<PARAM_SHEET*>(vqfa_search(l.img.data, l.bytes.size(), s.file.c_str()));
    ASSERT_NE(sheet, nullptr);
    u8* row = reinterpret_cast<u8*>(sheet) + 12;
    for (const ParamRowSrc& r : s.rows) {
      // A nonzero kind selects the second row layout, which only sheets with two kinds of row
      // have.
      const Layout& lay = r.kind ? *d->row2 : *d->row;
      std::vector<u8> want(lay.size, 0);
      if (d->row2) std::memcpy(want.data(), &r.kind, 2);  // host-order kind word
      // The row starts as zeros and receives only the fields the source names, so a field left out
      // of the source is expected to load as 0.
      for (const ParamFieldSrc& f : r.fields) param_set_field(s, r.kind, want.data(), f);
      for (const LayoutField& f : lay.fields) {
        if (kRewritten.count(s.file + "/" + f.name)) continue;
        u32 n = f.type == LayoutType::Record ? f.sub->size * f.count : layout_type_size(f.type) * f.count;
        EXPECT_EQ(std::memcmp(row + f.offset, want.data() + f.offset, n), 0) << "row line " << r.line << " " << f.name;
      }
      // Rows of different kinds can follow each other in one sheet and differ in size, so the step
      // is the size of the row just compared.
      row += lay.size;
    }
  }
  // A few by type, to be sure the bytes mean what they should.
  auto* item = find_ITEM_PARAM_SHEET(1);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->buy, 50u);
  // This value is above 2147483647, the signed 32-bit maximum, so it checks that the field is read
  // as unsigned.
  EXPECT_EQ(item->experience_3, 4000000000u);
  EXPECT_EQ(item->lost_rate_2, -1);
  EXPECT_EQ(item->force_tbl[0][1], -1);
  EXPECT_FLOAT_EQ(find_ENEMY_BOOK_PARAM_SHEET(1)->updown, -0.25f);
  EXPECT_STREQ(find_TV_PARAM_SHEET(1)->regional[15], "西の町");
  EXPECT_EQ(find_ENEMY_ENCOUNTER_SHEET(1)->per[10].ene, 2);
  EXPECT_EQ(find_SWEEPER_PARAM_SHEET(-2)->sp[1], -1);
  // The level rows start 200 bytes after the first row. Taking the rows as u8 makes the addition
  // count bytes instead of rows.
  auto* lv = reinterpret_cast<PC_PARAM_SHEET_LV_TAG*>(param_rows<u8>(pc_param_sheet) + 200);
  EXPECT_EQ(lv->tag_id, 1);
  EXPECT_EQ(lv->stiff_def_2, -2);
}

TEST(ParamLoad, SoundNamesBecomeSoundIds) {
  LoadedParams l;
  EXPECT_EQ(find_ENEMY_ENCOUNTER_SHEET(1)->bgm_crc, 0x5678);
  EXPECT_EQ(find_ENEMY_ENCOUNTER_SHEET(2)->bgm_crc, -1);
  auto* se = find_MSG_SE_PARAM_SHEET(-1);
  ASSERT_NE(se, nullptr);
  EXPECT_EQ(se->group, 0x1111);
  EXPECT_EQ(se->play1, 0x2222);
  EXPECT_EQ(se->play2, 0);
  EXPECT_EQ(se->play4, 0xffff);
  auto* mf = param_rows<MAPFLAG_PARAM_SHEET_TAG>(mapflag_param_sheet);
  EXPECT_EQ(mf->bgm_id, 0xabcd);
  EXPECT_EQ(mf->fld_se_foot, 1);
  EXPECT_EQ(mf->gps_flag_no, 2);  // not a sound
  // The bit fields are picked by their position in MAPFLAG_BITS, so inserting an entry in that
  // table shifts the indices used here.
  EXPECT_EQ(param_bits_get(mf, MAPFLAG_BITS[0]), 2);   // f_hover
  EXPECT_EQ(param_bits_get(mf, MAPFLAG_BITS[4]), 17);  // f_movepack2
  EXPECT_EQ(param_bits_get(mf, MAPFLAG_BITS[5]), 1);   // f_pet
  EXPECT_STREQ(mf->tv_name, "朝の番組");
}

TEST(ParamLoad, EncounterFloorNamesInheritAndMissingMapsFallBack) {
  LoadedParams l;
  EXPECT_STREQ(find_ENEMY_ENCOUNTER_SHEET(2)->floor_name, "森");
  EXPECT_STREQ(find_ENEMY_ENCOUNTER_SHEET(3)->floor_name, "森");

  // A floor name of "0" takes the name of the row before it. The first row has none before it and
  // keeps the text "0", which the second row then inherits.
  auto first_zero = parse(u8"[encounter.bin]\nrow\nid = 1\nfloor_name = 0\nrow\nid = 2\nfloor_name = 0\n");
  auto bytes = param_pack_build(first_zero);
  GuardedImage img(bytes);
  fresh();
  param_data_prepare(img.data, static_cast<u32>(bytes.size()));
  EXPECT_STREQ(find_ENEMY_ENCOUNTER_SHEET(1)->floor_name, "0");
  EXPECT_STREQ(find_ENEMY_ENCOUNTER_SHEET(2)->floor_name, "0");

  // Only the map file of btl01 exists here. Encounter 1 therefore keeps its map, while encounter 2
  // names btl02 and is sent to btl00.
  param_services.file_exists = [](const char* path) -> s32 { return std::strcmp(path, "map/btl/btl01/btl01.map") == 0; };
  LoadedParams again;
  param_services.file_exists = [](const char* path) -> s32 { return std::strcmp(path, "map/btl/btl01/btl01.map") == 0; };
  EXPECT_STREQ(find_ENEMY_ENCOUNTER_SHEET(1)->map_name, "btl01");
  // No message may exist yet, although the load is over: the map file is checked when a row is
  // looked up, and the lookup of encounter 2 produces the message.
  EXPECT_FALSE(dev_message("用意されていない戦闘マップです"));
  EXPECT_STREQ(find_ENEMY_ENCOUNTER_SHEET(2)->map_name, "btl00");
  EXPECT_TRUE(dev_message("用意されていない戦闘マップです"));
  EXPECT_TRUE(dev_message("btl02"));
  EXPECT_EQ(find_ENEMY_ENCOUNTER_SHEET(99), nullptr);
}

TEST(ParamLoad, EnemyAreaPatternsAreEncoded) {
  LoadedParams l;
  auto* a = find_ENEMY_AREA_PARAM_SHEET(1);
  ASSERT_NE(a, nullptr);
  const s8 b[13] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 2};
  // The tables are plain char, whose sign depends on the platform. The cast makes a stored -1
  // compare as -1 everywhere.
  for (int i = 0; i < 13; ++i) EXPECT_EQ(static_cast<s8>(a->b_tbl[i]), b[i]) << i;
  // Letters continue after the digits 0 and 1: 'B' becomes 3, and 'J', eight letters later,
  // becomes 11.
  EXPECT_EQ(a->c_tbl[0], 3);   // 'B'
  EXPECT_EQ(a->f_tbl[0], 11);  // 'J'
  EXPECT_FALSE(dev_message("パターンエラー"));

  // This sheet stores three counts per row, so tag_max = 3 stands for the single row given. The
  // 'k' and the 'z' are characters the encoding does not know.
  auto bad = parse(u8"[enemy_area_param.bin]\ntag_max = 3\nrow\nid = 7\nb_tbl = 0k00000000000\n"
                   u8"c_tbl = 0000000z\nf_tbl = 000000000\n");
  auto bytes = param_pack_build(bad);
  GuardedImage img(bytes);
  fresh();
  param_data_prepare(img.data, static_cast<u32>(bytes.size()));
  auto* r = find_ENEMY_AREA_PARAM_SHEET(7);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(static_cast<s8>(r->b_tbl[1]), -1);
  EXPECT_TRUE(dev_message("enemy_area_param.xls パターンエラー [k]"));
  EXPECT_TRUE(dev_message("ID: 7"));
  // This is not a hexadecimal number: it is the pattern 0k00000000000 printed with an x where the
  // bad character stood. The next line shows the same for the z.
  EXPECT_TRUE(dev_message("0x00000000000"));
  EXPECT_TRUE(dev_message("0000000x"));
}

TEST(ParamLoad, ForceMotionsAndActTypes) {
  fresh();
  // Knows one motion, "idle", as number 4 and answers -1 for every other name.
  param_services.motion_number = [](const char* name) -> s32 { return std::strcmp(name, "idle") == 0 ? 4 : -1; };
  auto src = parse(u8"[force_param.bin]\nrow\nid = 1\nname = セルフボム\nmotnum = idle\n"
                   u8"row\nid = 2\nname = 自爆待機小\nmotnum = dance\n");
  auto bytes = param_pack_build(src);
  GuardedImage img(bytes);
  param_data_prepare(img.data, static_cast<u32>(bytes.size()));
  // The number replaces the motion's name inside the same field, so it is read from the first
  // element.
  EXPECT_EQ(find_FORCE_PARAM_SHEET(1)->motnum[0], 4);
  EXPECT_EQ(find_FORCE_PARAM_SHEET(1)->act_type, 3);
  // An unknown motion does not keep the -1 from the service: it becomes motion 1 and is reported
  // by name. The act types, 3 and 1 here, differ although neither source row sets one.
  EXPECT_EQ(find_FORCE_PARAM_SHEET(2)->motnum[0], 1);
  EXPECT_EQ(find_FORCE_PARAM_SHEET(2)->act_type, 1);
  EXPECT_TRUE(dev_message("force_param.xls 対応外モーション　dance"));
}

TEST(ParamLoad, ItemsFindTheirForcesAndTheDirectTable) {
  LoadedParams l;
  EXPECT_EQ(find_ITEM_PARAM_SHEET(1)->ftag.get(), find_name_FORCE_PARAM_SHEET("ヒール"));
  EXPECT_EQ(find_ITEM_PARAM_SHEET(2)->ftag.get(), nullptr);  // names no force
  // With the direct table on, an id is also a row index: item 255 is row 255, and 256 is past the
  // end. A negative id gives null too, but is reported as well.
  EXPECT_EQ(item_tbl_fst, 1);
  EXPECT_FALSE(dev_message("リストの歯抜け又は書式を間違えています"));
  EXPECT_EQ(find_ITEM_PARAM_SHEET(3)->next_id, 2);
  EXPECT_EQ(find_ITEM_PARAM_SHEET(255), param_rows<ITEM_PARAM_SHEET_TAG>(item_param_sheet) + 255);
  EXPECT_EQ(find_ITEM_PARAM_SHEET(256), nullptr);
  EXPECT_EQ(find_ITEM_PARAM_SHEET(-1), nullptr);
  EXPECT_TRUE(dev_message("find_ITEM_PARAM_SHEET(-1) idが不正です"));
  EXPECT_EQ(find_name_ITEM_PARAM_SHEET("薬草")->id, 1);
  // Names are compared whole, so the first character of a longer name is no match. A name that is
  // not found gives row 0 and a message, not null, so callers cannot detect a miss by testing for
  // null.
  EXPECT_EQ(find_name_ITEM_PARAM_SHEET("薬"), param_rows<ITEM_PARAM_SHEET_TAG>(item_param_sheet));
  EXPECT_TRUE(dev_message("指定されたアイテムが見つかりません"));
}

// Only 256 rows holding ids 0..255 in order make the direct table; any other
// sheet is reported and searched row by row.
TEST(ParamLoad, ItemSheetsWithGapsAreReportedAndSearched) {
  // Writes n rows whose id is the row index, except that odd_row gets odd_id; -1 matches no row
  // and leaves them all regular. Each buy holds the row index, which lets the lookups below prove
  // which row they found.
  auto rows = [](int n, int odd_row, int odd_id) {
    std::string t = "[item_param.bin]\n";
    for (int i = 0; i < n; ++i) t += "row\nid = " + std::to_string(i == odd_row ? odd_id : i) + "\nbuy = " + std::to_string(i) + "\n";
    return t;
  };
  struct Case { const char* what; std::string src; bool direct; };
  // The cases break one condition at a time: too few rows, one too many, or 256 rows with a wrong
  // id. In the last case row 0 has id 256 and the rest are 1 to 255, so neither the row count nor
  // a correct ending is enough.
  const Case cases[] = {
    {"ids 0..255", rows(256, -1, 0), true},
    {"four rows", rows(4, -1, 0), false},
    {"255 rows", rows(255, -1, 0), false},
    {"257 rows", rows(257, -1, 0), false},
    {"id 7 missing", rows(256, 7, 300), false},
    {"ids 0..255 starting at 1", rows(256, 0, 256), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto bytes = param_pack_build(parse_ascii(c.src));
    GuardedImage img(bytes);
    fresh();
    param_data_prepare(img.data, static_cast<u32>(bytes.size()));
    EXPECT_EQ(item_tbl_fst, c.direct ? 1 : 0);
    EXPECT_EQ(dev_message("item_param.xls"), !c.direct);
    EXPECT_EQ(dev_message("リストの歯抜け又は書式を間違えています"), !c.direct);
    // A sheet that cannot be indexed directly gives exactly two message lines, and a good one
    // gives none.
    EXPECT_EQ(err_print_buf_max, c.direct ? 0 : 2);
    // Rows 1 and 3 keep their own index as id in every case, so the expected price equals the id
    // whether the row was indexed or searched for.
    for (s32 id : {1, 3}) {  // found directly or by search
      ASSERT_NE(find_ITEM_PARAM_SHEET(id), nullptr) << id;
      EXPECT_EQ(find_ITEM_PARAM_SHEET(id)->buy, static_cast<u32>(id));
    }
  }
}

TEST(ParamLoad, EnemyActionsResolveInTheirOrder) {
  LoadedParams l;
  auto* e = find_ENEMY_PARAM_SHEET(1);
  ASSERT_NE(e, nullptr);
  // The load writes the resolved action over the name, in the same bytes of the row, so after the
  // load a text field has to be read as an ENEMY_ACTION.
  auto act = [](char* text) { return reinterpret_cast<ENEMY_ACTION*>(text); };
  EXPECT_EQ(act(e->action1)->type, 0);  // built-in, no force of that name
  EXPECT_EQ(act(e->action1)->work.get(), nullptr);
  EXPECT_EQ(act(e->action1)->val, 10);
  EXPECT_EQ(act(e->action2)->type, 2);  // built-in and also a force
  EXPECT_EQ(act(e->action2)->work.get(), find_name_FORCE_PARAM_SHEET("防御"));
  // Type 102 is a force and work points at it. Type 101, used below, is an item: work points at
  // the item and work2 at the item's force, or is null if that names nothing. The built-in actions
  // here have the types 0 to 5.
  EXPECT_EQ(act(e->action3)->type, 102);
  EXPECT_EQ(act(e->action3)->work.get(), find_FORCE_PARAM_SHEET(1));
  EXPECT_EQ(act(e->action3)->val, 30);
  EXPECT_EQ(act(e->action4)->type, 101);
  EXPECT_EQ(act(e->action4)->work.get(), find_ITEM_PARAM_SHEET(1));
  EXPECT_EQ(act(e->action4)->work2.get(), find_name_FORCE_PARAM_SHEET("ヒール"));
  // The unused bytes must be cleared, or the rest of the old name would remain in them.
  for (u8 b : act(e->action4)->data) EXPECT_EQ(b, 0);
  EXPECT_EQ(act(e->action5)->type, 3);
  EXPECT_EQ(act(e->action6)->type, 101);  // an item whose force names nothing
  EXPECT_EQ(act(e->action6)->work.get(), find_ITEM_PARAM_SHEET(2));
  EXPECT_EQ(act(e->action6)->work2.get(), nullptr);
  EXPECT_EQ(act(e->action6)->val, 60);
  auto* g = find_ENEMY_PARAM_SHEET(2);
  EXPECT_EQ(act(g->action1)->type, 1);
  EXPECT_EQ(act(g->action2)->type, 101);
  EXPECT_EQ(act(g->action2)->work2.get(), find_FORCE_PARAM_SHEET(1));
  EXPECT_EQ(act(g->action2)->val, 7);
  EXPECT_EQ(act(g->action3)->type, 4);
  EXPECT_EQ(act(g->action4)->type, 5);
  EXPECT_EQ(act(g->action5)->type, 102);
  EXPECT_EQ(act(g->action5)->work.get(), find_FORCE_PARAM_SHEET(3));
  EXPECT_EQ(act(g->action6)->work.get(), find_FORCE_PARAM_SHEET(4));
  EXPECT_EQ(err_print_buf_max, 0);  // every action resolved
  EXPECT_EQ(param_bits_get(e, ENEMY_BITS[0]), 3);    // group1
  EXPECT_EQ(param_bits_get(e, ENEMY_BITS[5]), 2);    // group6
  EXPECT_EQ(param_bits_get(e, ENEMY_BITS[10]), -100);  // dmg_posY
}

// An unknown name, an empty one and the name of item 0 stay text, each
// reported with its index from 0.
TEST(ParamLoad, UnresolvedEnemyActionsStayTextAndAreReported) {
  fresh();
  // Item 2 has no name: an empty slot still names nothing.
  auto src = parse(u8"[item_param.bin]\nrow\nid = 0\nname = なし\nrow\nid = 1\nname = 薬草\nrow\nid = 2\n"
                   u8"[enemy_param.bin]\nrow\nid = 1\nname = スライム\naction1 = 踊る\naction3 = なし\n"
                   u8"action4 = 薬草\naction5 = 待機\naction6 = 踊る\n");
  auto bytes = param_pack_build(src);
  GuardedImage img(bytes);
  param_data_prepare(img.data, static_cast<u32>(bytes.size()));
  auto* e = find_ENEMY_PARAM_SHEET(1);
  ASSERT_NE(e, nullptr);
  EXPECT_STREQ(e->action1, "踊る");
  EXPECT_STREQ(e->action2, "");
  EXPECT_STREQ(e->action3, "なし");
  EXPECT_STREQ(e->action6, "踊る");
  // Slots 3 and 4 do resolve, to an item and to a built-in action, which shows that one bad name
  // does not stop the others. That is why their indices must be absent from the messages below.
  EXPECT_EQ(reinterpret_cast<ENEMY_ACTION*>(e->action4)->type, 101);
  EXPECT_EQ(reinterpret_cast<ENEMY_ACTION*>(e->action5)->type, 0);
  for (const char* m : {"[スライム]の行動0[踊る]", "[スライム]の行動1[]", "[スライム]の行動2[なし]",
                        "[スライム]の行動5[踊る]"})
    EXPECT_TRUE(dev_message(m)) << m;
  EXPECT_FALSE(dev_message("の行動3"));
  EXPECT_FALSE(dev_message("の行動4"));
}

TEST(ParamLoad, MapLinksAreChainedAndBlanksFilled) {
  LoadedParams l;
  auto* m1 = param_rows<MAPLINK_PARAM_SHEET_WORLD_TAG>(maplink_param_sheet);
  EXPECT_EQ(m1, reinterpret_cast<void*>(reinterpret_cast<u8*>(maplink_param_sheet) + 12));
  EXPECT_STREQ(m1->name, "w01");
  EXPECT_STREQ(m1->name2, "");
  // A world row is followed directly by its link rows, so the first link begins where the world
  // row ends.
  auto* links = reinterpret_cast<MAPLINK_PARAM_SHEET_LINK_TAG*>(m1 + 1);
  EXPECT_STREQ(links[1].name, "f001");   // "-" takes the previous link's name
  EXPECT_STREQ(links[1].name2, "f003");
  EXPECT_STREQ(links[2].name2, "");      // exits 100..199 have no second name
  auto* m2 = static_cast<MAPLINK_PARAM_SHEET_WORLD_TAG*>(m1->next.get());
  ASSERT_NE(m2, nullptr);
  // next leads past the three link rows of the first world to the following world row. The step
  // depends on how many links a world has, so worlds cannot be indexed like an array.
  EXPECT_EQ(reinterpret_cast<u8*>(m2), reinterpret_cast<u8*>(links + 3));
  EXPECT_STREQ(m2->name2, "a01");
  EXPECT_STREQ(reinterpret_cast<MAPLINK_PARAM_SHEET_LINK_TAG*>(m2 + 1)->name2, "");
  auto* m3 = static_cast<MAPLINK_PARAM_SHEET_WORLD_TAG*>(m2->next.get());
  ASSERT_NE(m3, nullptr);
  EXPECT_EQ(reinterpret_cast<u8*>(m3), reinterpret_cast<u8*>(m2 + 1) + sizeof(MAPLINK_PARAM_SHEET_LINK_TAG));
  EXPECT_STREQ(m3->name, "test");
  // Then "test" "t94" (the field "scene094"), the test scenes' second area,
  // the story rooms' world and the pod station's.
  auto* m4 = static_cast<MAPLINK_PARAM_SHEET_WORLD_TAG*>(m3->next.get());
  ASSERT_NE(m4, nullptr);
  EXPECT_STREQ(m4->name2, "t94");
  EXPECT_STREQ(reinterpret_cast<MAPLINK_PARAM_SHEET_LINK_TAG*>(m4 + 1)->name, "scene094");
  auto* m5 = static_cast<MAPLINK_PARAM_SHEET_WORLD_TAG*>(m4->next.get());
  ASSERT_NE(m5, nullptr);
  EXPECT_STREQ(m5->name2, "t05");
  auto* m6 = static_cast<MAPLINK_PARAM_SHEET_WORLD_TAG*>(m5->next.get());
  ASSERT_NE(m6, nullptr);
  EXPECT_STREQ(m6->name, "space_ship");
  EXPECT_STREQ(m6->name2, "");
  // The pod stations' areas come last: c01, then destination 2's c02.
  auto* m7 = static_cast<MAPLINK_PARAM_SHEET_WORLD_TAG*>(m6->next.get());
  ASSERT_NE(m7, nullptr);
  EXPECT_STREQ(m7->name, "city");
  EXPECT_STREQ(m7->name2, "c01");
  auto* m8 = static_cast<MAPLINK_PARAM_SHEET_WORLD_TAG*>(m7->next.get());
  ASSERT_NE(m8, nullptr);
  EXPECT_STREQ(m8->name, "city");
  EXPECT_STREQ(m8->name2, "c02");
  EXPECT_STREQ(reinterpret_cast<MAPLINK_PARAM_SHEET_LINK_TAG*>(m8 + 1)->name, "scene160");
  // A null next ends the chain.
  EXPECT_EQ(m8->next.get(), nullptr);
}

TEST(ParamLoad, MissingSheetsLeaveNullsAndFindersMiss) {
  auto bytes = param_pack_build(parse(u8"[job_param.bin]\nrow\nid = 1\n"));
  GuardedImage img(bytes);
  fresh();
  param_data_prepare(img.data, static_cast<u32>(bytes.size()));
  EXPECT_NE(job_param_sheet, nullptr);
  EXPECT_EQ(item_param_sheet, nullptr);
  EXPECT_EQ(cmn_param_sheet[0], nullptr);
  EXPECT_EQ(find_ITEM_PARAM_SHEET(1), nullptr);
  EXPECT_EQ(find_name_ITEM_PARAM_SHEET("薬草"), nullptr);
  EXPECT_EQ(find_CMN_PARAM_SHEET(1), nullptr);
  EXPECT_EQ(find_name_COLONY_PARAM_SHEET_uni(u"ミラ"), nullptr);
  // Neither a sheet that is absent from the file nor a search in it produces a message.
  EXPECT_EQ(err_print_buf_max, 0);
}

// A cut or damaged file never reads outside itself: each sheet either loads
// or is refused with a developer message.
TEST(ParamLoad, TruncatedAndCorruptedFilesNeverReadPastTheEnd) {
  const std::vector<ParamSheetSrc> tables = disc_tables();
  auto bytes = param_pack_build(tables);
  // One guarded image is used again for every cut. Each call to prepare_cut places the first n
  // bytes in it, resets the state and loads, so nothing from the previous cut can hide a failure.
  GuardedImage cut(bytes);
  QuietStderr quiet;  // some 100,000 refusals
  auto prepare_cut = [&](const std::vector<u8>& pack, size_t n) {
    cut.place(pack.data(), n);
    fresh();
    param_data_prepare(cut.data, static_cast<u32>(n));
  };
  // The whole pack cut inside its header and directory, and on each side of
  // every entry's first and last byte: the entries before the cut load, the
  // cut one is refused or loads what lies inside, the later ones are outside.
  std::vector<size_t> cuts;
  for (size_t n = 0; n < 600 && n <= bytes.size(); ++n) cuts.push_back(n);
  // The pack starts with the number of entries, then the size of one directory entry at byte 4;
  // the directory begins at byte 8. Each directory entry holds the data's offset and its size.
  const s32 nfile = static_cast<s32>(load_le32(bytes.data()));
  const size_t loc = load_le16(bytes.data() + 4);
  ASSERT_EQ(nfile, static_cast<s32>(tables.size()));
  for (s32 i = 0; i < nfile; ++i) {
    const u8* d = bytes.data() + 8 + size_t(i) * loc;
    const size_t at = load_le32(d), size = load_le32(d + 4);
    for (size_t edge : {at, at + size})
      for (size_t n = edge > 16 ? edge - 16 : 0; n <= edge + 16 && n <= bytes.size(); ++n) cuts.push_back(n);
  }
  for (size_t n : cuts) prepare_cut(bytes, n);
  // The uncut pack goes last, to show that the setup does load when nothing is missing.
  prepare_cut(bytes, bytes.size());
  EXPECT_NE(enemy_param_sheet, nullptr);
  // Each sheet in a pack of its own, cut at every byte of its first 600 and
  // then every 7: every way its own rows can be cut, without reading again
  // the sheets before it at each cut.
  for (const ParamSheetSrc& t : tables) {
    auto one = param_pack_build({t});
    for (size_t n = 0; n <= one.size(); n += (n < 600 ? 1 : 7)) prepare_cut(one, n);
  }
  fresh();
  {
    GuardedImage img(bytes.data(), bytes.size() / 2);
    param_data_prepare(img.data, static_cast<u32>(bytes.size() / 2));
    EXPECT_NE(enemy_param_sheet, nullptr);  // the first entry of the pack
    EXPECT_EQ(sweeper_param_sheet, nullptr);  // the last
    EXPECT_TRUE(dev_message("outside the file"));
  }
  // The seed is fixed, so a failing round can be repeated exactly. The lowest 8 bits are dropped
  // because in a generator of this kind they repeat after very few steps.
  u32 seed = 12345;
  auto next = [&] { seed = seed * 1103515245u + 12345u; return seed >> 8; };
  for (int round = 0; round < 400; ++round) {
    std::vector<u8> bad = bytes;
    // The limit is drawn again on each pass, which gives between one and eight changed bytes per
    // round.
    for (int k = 0; k < 1 + static_cast<int>(next() % 8); ++k) bad[next() % bad.size()] = static_cast<u8>(next());
    cut.place(bad.data(), bad.size());
    fresh();
    param_data_prepare(cut.data, static_cast<u32>(bad.size()));
    // The results are ignored on purpose. The lookups only have to walk through whatever the
    // damaged sheets contain without reading outside the image.
    find_CMN_PARAM_SHEET(2);
    find_name_COLONY_PARAM_SHEET_uni(u"ミラ");
    find_ENEMY_ENCOUNTER_SHEET(1);
    if (cmn_param_sheet[1]) money_check_CMN_PARAM_SHEET_TAG(param_rows<CMN_PARAM_SHEET_TAG>(cmn_param_sheet[1]));
  }
  // A count that claims more rows than the entry holds refuses that sheet.
  auto big = parse(u8"[work_param.bin]\nrow\nid = 1\n[job_param.bin]\nrow\nid = 2\n");
  auto bb = param_pack_build(big);
  // The work sheet stores five per row, so 25 claims 25 / 5 = 5 rows where the entry has only one.
  // Just this sheet is refused; the job sheet beside it still loads.
  set_tag_max(bb, 0, 25);
  GuardedImage img(bb);
  fresh();
  param_data_prepare(img.data, static_cast<u32>(bb.size()));
  EXPECT_EQ(work_param_sheet, nullptr);
  EXPECT_NE(job_param_sheet, nullptr);
  EXPECT_TRUE(dev_message("param.bin work_param.bin: rows outside the file"));
}

// Entries that share bytes, with each other or with the directory, would be
// converted in place twice: the later one is refused and the earlier one
// keeps its rows as written.
TEST(ParamLoad, EntriesThatOverlapAreRefused) {
  auto bytes = param_pack_build(disc_tables());
  std::vector<u8> area_rows;
  s32 area_max = 0;
  {
    // An undamaged load first provides the expected area rows, already converted, for comparison
    // with the overlapping load below.
    GuardedImage img(bytes);
    fresh();
    param_data_prepare(img.data, static_cast<u32>(bytes.size()));
    ASSERT_NE(enemy_area_param_sheet, nullptr);
    area_max = enemy_area_param_sheet->tag_max;
    auto* rows = param_rows<u8>(enemy_area_param_sheet);
    area_rows.assign(rows, rows + area_max * sizeof(ENEMY_AREA_PARAM_SHEET_TAG));
  }
  const u32 nfile = load_le32(bytes.data()), loc = load_le16(bytes.data() + 4);
  // Returns a pointer into bytes, or null if the name is absent. The changes below write through
  // such pointers, so bytes must not be resized before they are done.
  auto entry = [&](const char* name) -> u8* {
    for (u32 i = 0; i < nfile; ++i) {
      u8* e = bytes.data() + 8 + i * loc;
      if (std::strcmp(reinterpret_cast<const char*>(e + 8), name) == 0) return e;
    }
    return nullptr;
  };
  u8* area = entry("enemy_area_param.bin");
  u8* job = entry("job_param.bin");
  u8* code = entry("code_param.bin");
  ASSERT_TRUE(area && job && code);
  // Copies only the offset and size. The entry keeps its own name, so the job sheet is still
  // found, but at the area sheet's data. The area sheet comes first in the load order, so it is
  // the one that stays.
  std::memcpy(job, area, 8);        // the same bytes as the area sheet
  store_le32(code, 4);              // over the directory
  GuardedImage img(bytes);
  fresh();
  param_data_prepare(img.data, static_cast<u32>(bytes.size()));
  EXPECT_EQ(job_param_sheet, nullptr);
  EXPECT_EQ(code_param_sheet, nullptr);
  EXPECT_TRUE(dev_message("param.bin job_param.bin: entry overlaps another"));
  EXPECT_TRUE(dev_message("param.bin code_param.bin: entry overlaps another"));
  ASSERT_NE(enemy_area_param_sheet, nullptr);
  ASSERT_EQ(enemy_area_param_sheet->tag_max, area_max);
  auto* rows = param_rows<u8>(enemy_area_param_sheet);
  // Converting the rows a second time would swap their bytes back, and this comparison would then
  // fail.
  EXPECT_TRUE(std::equal(area_rows.begin(), area_rows.end(), rows));
  EXPECT_NE(sweeper_param_sheet, nullptr);  // later entries still load
  for (s32 id = 0; id < 8; ++id) find_ENEMY_AREA_PARAM_SHEET(id);
}

TEST(ParamLoad, GameLoadRunsOnceThroughTheFileService) {
  fresh();
  // The service functions are lambdas without captures, so whatever they share with the test has
  // to be static.
  static std::vector<u8> bytes;
  bytes = param_pack_build(disc_tables());
  static GuardedImage* img;
  img = new GuardedImage(bytes);
  static int loads, refreshes;
  param_services.load_file = [](const char* path, u32* size) -> void* {
    // Every other path fails, including the message table's, which is why message_data is expected
    // to be null at the end.
    if (std::strcmp(path, "system/param.bin") != 0) return nullptr;
    ++loads;
    *size = static_cast<u32>(bytes.size());
    return img->data;
  };
  param_services.party_refresh = [] { ++refreshes; };
  game_param_load();
  // The second call finds the tables already there and does not read the file again, but it does
  // refresh the party each time: one load, two refreshes.
  game_param_load();
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(refreshes, 2);
  EXPECT_EQ(param_data, img->data);
  EXPECT_NE(enemy_param_sheet, nullptr);
  EXPECT_EQ(message_data, nullptr);
  // The loaded sheets lie inside this image, so it is released only after the last check.
  delete img;
}

TEST(ParamLoad, MessageTableLoadsOnceAndRaisesItsFlag) {
  fresh();
  static u8 table[8];
  static int loads, prepared;
  param_services.load_file = [](const char* path, u32* size) -> void* {
    if (std::strcmp(path, "system/msg.bin") != 0) return nullptr;
    ++loads;
    *size = sizeof table;
    return table;
  };
  param_services.msg_prepare = [](void* t, u64) -> s32 {
    // Counts a call only if it receives the very table that the file service returned.
    prepared += t == table;
    return 1;
  };
  GameInitFlag = 0;
  // The parameter file is refused here, yet the messages still load. GameInitFlag stays 0 on this
  // path; only game_msg_load raises it.
  game_param_load();  // loads the messages without the flag
  EXPECT_EQ(message_data, table);
  EXPECT_EQ(GameInitFlag, 0);
  game_msg_load();    // already there: nothing more
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(prepared, 1);
  // The pointer itself records that the table is loaded, so clearing it makes the next call load
  // again. That load goes through game_msg_load and raises bit 2.
  message_data = nullptr;
  game_msg_load();
  EXPECT_EQ(loads, 2);
  EXPECT_EQ(GameInitFlag & 2, 2);
  message_data = nullptr;
}

TEST(ParamLoad, TheDiscCarriesTheTablesAsWritten) {
  // The environment variable takes precedence over the directory set at build time, so the test
  // can be pointed at another disc.
  const char* disc = std::getenv("GH_DISC_DIR");
  std::filesystem::path dir = disc ? disc : GH_DISC_DIR;
  std::vector<u8> on_disc = read_whole_file(dir / "system/param.bin");
  // Compares the whole file byte for byte, so a change to the tables or the writer fails here
  // until the disc is written again.
  EXPECT_EQ(on_disc, param_pack_build(disc_tables()));
  GuardedImage img(on_disc);
  fresh();
  param_data_prepare(img.data, static_cast<u32>(on_disc.size()));
  int loaded = 0;
  // Looks for each name in the image itself, which shows that the file contains all 37 sheets.
  for (const ParamSheetEntry& e : param_sheet_order) loaded += vqfa_search(img.data, on_disc.size(), e.file) != nullptr;
  EXPECT_EQ(loaded, 37);
  EXPECT_NE(enemy_param_sheet, nullptr);
}
