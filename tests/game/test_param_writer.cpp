// The sheet writer refuses what it cannot write faithfully, naming the line.
#include <stdexcept>
#include <string>
#include "test_param_fixture.h"

using namespace param_test;

TEST(ParamWriter, BadSourcesAreRefusedWithTheirLine) {
  struct Case { const char8_t* text; const char* says; };
  // The expected text is looked for anywhere in the error, so a case can name the line or only the
  // reason. Limits belong to the field: id refuses 65536, one past 16 bits, and dmg_posY already
  // refuses 512.
  const Case cases[] = {
    {u8"[nosuch.bin]\n", "test:1: unknown sheet nosuch.bin"},
    {u8"row\n", "test:1: a sheet line"},
    {u8"[job_param.bin]\nrow\nnam = x\n", "test:3: no field nam"},
    {u8"[job_param.bin]\nrow\nid = 65536\n", "test:3: id: value out of range"},
    {u8"[people_rank_param.bin]\nrow\nid = -1\n", "value out of range"},
    {u8"[job_param.bin]\nrow\nname = 0123456789012345678901234567890123\n", "text longer than the field"},
    {u8"[job_param.bin]\nrow\nname = 一二三四五六七八九十一二三四五六\n", "text longer than the field"},
    {u8"[job_param.bin]\nrow\nname = \U0001F600\n", "no Shift-JIS form"},
    {u8"[job_param.bin]\nrow 1\n", "has no row kind 1"},
    {u8"[sweeper_param.bin]\nrow\ntime = 1 2 3\n", "too many values"},
    {u8"[sweeper_param.bin]\nrow\ntime[2] = 1\n", "index out of range"},
    {u8"[encounter.bin]\nrow\nper = 1\n", "give an index"},
    {u8"[enemy_param.bin]\nrow\ndmg_posY = 512\n", "value out of range"},
    {u8"[job_param.bin]\nrow\nid = 12x\n", "not a number"},
    {u8"[job_param.bin]\nid = 1\n", "only tag_max and pass"},
  };
  for (const Case& c : cases) {
    try {
      // A bad source must throw here; getting past it is a failure, but the remaining cases still
      // run.
      parse(c.text);
      ADD_FAILURE() << "accepted: " << reinterpret_cast<const char*>(c.text);
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

TEST(ParamWriter, RowsAreBigEndianWithTheKindWordAndCount) {
  auto s = parse(u8"[work_param.bin]\npass = conv\nrow\nid = 0x102\nday_money = -2\n"
                 u8"[pc_param.bin]\nrow 0\nid = 3\nrow 1\nlv = 2\n");
  auto work = param_sheet_bytes(s[0]);
  // After the 12-byte header comes one row of 364 bytes, although the count below says five.
  ASSERT_EQ(work.size(), 12u + 364u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(work.data()), 4), "conv");
  EXPECT_EQ(work[6], 0);  // one row stored as five
  EXPECT_EQ(work[7], 5);
  // The two bytes of 0x102 differ, so a swapped order would show.
  EXPECT_EQ(work[12], 0x01);
  EXPECT_EQ(work[13], 0x02);
  // As 32 bits big-endian, -2 is ff ff ff fe; its first and last bytes are checked.
  EXPECT_EQ(work[12 + 100], 0xff);
  EXPECT_EQ(work[12 + 103], 0xfe);
  auto pc = param_sheet_bytes(s[1]);
  // The two kinds differ in length: 200 bytes for kind 0 and 220 for kind 1, which puts the second
  // row at 12 + 200 = 212.
  ASSERT_EQ(pc.size(), 12u + 200u + 220u);
  EXPECT_EQ(pc[12 + 1], 0);      // header kind 0
  EXPECT_EQ(pc[12 + 3], 3);
  EXPECT_EQ(pc[212 + 1], 1);     // level kind 1
  EXPECT_EQ(pc[212 + 3], 2);
}
