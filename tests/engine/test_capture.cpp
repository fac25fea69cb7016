// Screen capture: the conversions, the BMP image, and the task that saves
// it through the host save dialog.
#include <gtest/gtest.h>
#include <fstream>
#include <sstream>
#include "engine/capture.h"
#include "game/game_env.h"
#include "engine/dev.h"
#include "engine/dev_alloc.h"
#include "engine/s_system.h"
#include "sdk/host_files.h"
#include "base/trace.h"
#include "tests/platform/fs_fixture.h"

namespace {
std::vector<u8> rgb_of(u8 y, u8 cb, u8 cr) {
  const u8 in[3] = {y, cb, cr};
  std::vector<u8> out(3);
  YUV444ToRGB(in, out.data(), 1, 1);
  return out;
}
u32 le32(const u8* p) { return p[0] | p[1] << 8 | p[2] << 16 | u32(p[3]) << 24; }
}  // namespace

TEST(Capture, ColourConversion) {
  struct Case {
    u8 y, cb, cr;
    std::vector<u8> rgb;
  } cases[] = {
      {16, 128, 128, {0, 0, 0}},        // black
      {235, 128, 128, {255, 255, 255}}, // white
      {16, 128, 255, {203, 0, 0}},      // 1596 x 127 = 202692, + 500, / 1000
      {0, 0, 0, {0, 135, 0}},           // clamped at 0; G = (-18624 + 104064 + 50048 + 500) / 1000
      {255, 255, 255, {255, 125, 255}},     // G = (278196 - 103251 - 49657 + 500) / 1000
  };
  for (const Case& c : cases) EXPECT_EQ(rgb_of(c.y, c.cb, c.cr), c.rgb) << int(c.y) << " " << int(c.cb) << " " << int(c.cr);
}

// Pixel x takes its pair's chroma, x + 1 the mean with the next pair's;
// the row's last pair keeps its own.
TEST(Capture, WideningAveragesChromaExceptAtTheRowEnd) {
  const u8 src[] = {10, 100, 11, 200, 20, 51, 21, 31,   // row 0: two pairs
                    30, 60, 31, 70, 40, 80, 41, 90};    // row 1
  u8 dst[4 * 3 * 2];
  YUV422To444(src, dst, 4, 2);
  const u8 want[] = {10, 100, 200, 11, 75, 115, 20, 51, 31, 21, 51, 31,
                     30, 60, 70, 31, 70, 80, 40, 80, 90, 41, 80, 90};
  EXPECT_EQ(std::vector<u8>(dst, dst + sizeof dst), std::vector<u8>(want, want + sizeof want));
}

TEST(Capture, BmpHeaderAndBottomRowFirst) {
  const u8 rgb[] = {1, 2, 3, 4, 5, 6,      // top row: left, right
                    7, 8, 9, 10, 11, 12};  // bottom row
  u8 bmp[54 + 12];
  RGBToBMP(rgb, bmp, 2, 2);
  EXPECT_EQ(bmp[0], 'B');
  EXPECT_EQ(bmp[1], 'M');
  EXPECT_EQ(le32(bmp + 2), 66u);
  EXPECT_EQ(le32(bmp + 10), 54u);
  EXPECT_EQ(le32(bmp + 14), 40u);
  EXPECT_EQ(le32(bmp + 18), 2u);
  EXPECT_EQ(le32(bmp + 22), 2u);
  EXPECT_EQ(bmp[26] | bmp[27] << 8, 1);
  EXPECT_EQ(bmp[28] | bmp[29] << 8, 24);
  for (int i = 30; i < 54; ++i) EXPECT_EQ(bmp[i], 0) << i;
  const u8 rows[] = {9, 8, 7, 12, 11, 10, 3, 2, 1, 6, 5, 4};  // bottom-left first, B G R
  EXPECT_EQ(std::vector<u8>(bmp + 54, bmp + 66), std::vector<u8>(rows, rows + 12));
}

namespace {
class CaptureTask : public FsTest {
 protected:
  void SetUp() override {
    FsTest::SetUp();
    InitListAll();
    InitVqTsCommonGrp();
    frame = static_cast<u8*>(_OSAlloc(CAPTURE_W * CAPTURE_H * 2));
    for (u32 i = 0; i < CAPTURE_W * CAPTURE_H; i += 2) {  // black, the top row white
      const bool top = i < CAPTURE_W;
      u8* q = frame + i * 2;
      q[0] = q[2] = top ? 235 : 16;
      q[1] = q[3] = 128;
    }
    DemoCurrentBuffer = frame;
    GameFlag = 0;
  }
  void TearDown() override {
    DemoCurrentBuffer = nullptr;
    FsTest::TearDown();
  }
  u8* frame = nullptr;
};
}  // namespace

// GameFlag 0x8000 stays up for the 4 frames before the image is taken; the
// saved file is the 921654-byte BMP of the display buffer.
TEST_F(CaptureTask, FlagDuringTheFourFramesThenTheFile) {
  const std::string trace = root.string() + "_trace.txt";
  ASSERT_TRUE(gh_trace_open(trace.c_str()));
  BMPCapture();
  std::vector<u32> flags;
  for (int run = 1; run <= 6; ++run) {
    TsGrpExec(&TsDrawGrp2);
    flags.push_back(GameFlag & GAME_FLAG_CAPTURE);
  }
  gh_trace_close();
  EXPECT_EQ(flags, (std::vector<u32>{0x8000, 0x8000, 0x8000, 0x8000, 0, 0}));
  std::stringstream ss;
  ss << std::ifstream(trace).rdbuf();
  std::filesystem::remove(trace);
  EXPECT_NE(ss.str().find("capture: start\n"), std::string::npos);
  EXPECT_NE(ss.str().find("capture: saved 921654\ncapture: end\n"), std::string::npos);
  const std::vector<u8> bmp = read_whole_file(host / "out000.bmp");
  ASSERT_EQ(bmp.size(), CAPTURE_BMP_SIZE);
  EXPECT_EQ(le32(&bmp[2]), 921654u);
  EXPECT_EQ(bmp[54], 0);                               // bottom-left: black
  EXPECT_EQ(bmp[54 + 479 * 640 * 3], 255);             // the top row comes last: white
}

// Without room for one of the images nothing is saved, what was taken is
// given back, and the flag comes down.
TEST_F(CaptureTask, AnAllocationFailureSavesNothing) {
  for (u32 room : {100000u, CAPTURE_IMG_SIZE + 4096, 2 * CAPTURE_IMG_SIZE + 8192}) {
    _HeapInfo* small = vq_heap_init(_OSAlloc(room), room);
    _HeapInfo* old = vq_heap_set_current(small);
    const u32 free_before = vq_heap_info(small)->free_total;
    EXPECT_EQ(BMPCaptureImg(), nullptr) << room;
    EXPECT_EQ(vq_heap_info(small)->free_total, free_before) << room;
    vq_heap_set_current(old);
  }
  _HeapInfo* small = vq_heap_init(_OSAlloc(100000), 100000);
  _HeapInfo* old = vq_heap_set_current(small);
  BMPCapture();
  for (int run = 1; run <= 6; ++run) TsGrpExec(&TsDrawGrp2);
  vq_heap_set_current(old);
  EXPECT_EQ(GameFlag & GAME_FLAG_CAPTURE, 0u);
  EXPECT_TRUE(std::filesystem::is_empty(host));
}

// A host folder that fills up during the write keeps no partial file; the
// capture says so in one line of UTF-8 and ends, and the game goes on: the
// next capture, with room again, is saved.
TEST_F(CaptureTask, AFullHostFolderKeepsNoPartialFile) {
  hf_test_write_room(204800);
  testing::internal::CaptureStderr();
  BMPCapture();
  for (int run = 1; run <= 6; ++run) TsGrpExec(&TsDrawGrp2);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(GameFlag & GAME_FLAG_CAPTURE, 0u);
  EXPECT_TRUE(std::filesystem::is_empty(host));
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("out000.bmp"), std::string::npos) << err;
  EXPECT_TRUE(std::all_of(err.begin(), err.end(), [](char c) { return static_cast<u8>(c) < 0x80; })) << err;

  hf_test_write_room(-1);
  BMPCapture();
  for (int run = 1; run <= 6; ++run) TsGrpExec(&TsDrawGrp2);
  EXPECT_EQ(read_whole_file(host / "out000.bmp").size(), CAPTURE_BMP_SIZE);
}
