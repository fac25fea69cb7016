// Screen capture end to end: a frame drawn and copied to the display
// buffer (YUV 4:2:2 in game memory), captured by the task into
// "out000.bmp" under the host folder, decodes to the frame's picture.
#include <unistd.h>
#include "engine/capture.h"
#include "engine/dev.h"
#include "engine/s_system.h"
#include "engine/vq_alloc.h"
#include "engine/vq_fs.h"
#include "sdk/host_disc.h"
#include "platform/jx_hfio.h"
#include "tests/gfx/gfx_harness.h"
#include "tools/lib/disc_writer.h"

namespace {
class CaptureRun : public gfxtest::Gfx {
 protected:
  std::filesystem::path dir;
  void SetUp() override {
    Gfx::SetUp();
    if (IsSkipped()) return;
    OSSetMEM2ArenaLo(gfxtest::game_alloc(0));  // the heaps begin after the FIFO and the display buffer
    dir = std::filesystem::path(testing::TempDir()) / ("capture_run_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "disc");
    std::filesystem::create_directories(dir / "host");
    disc_set_root((dir / "disc").string());
    hfio_set_root((dir / "host").string());
    heap_init();
    FsInit();
    InitListAll();
    InitVqTsCommonGrp();
  }
  void TearDown() override {
    std::filesystem::remove_all(dir);
    DemoCurrentBuffer = nullptr;
    Gfx::TearDown();
  }
};
}  // namespace

TEST_F(CaptureRun, TheSavedBmpIsTheShownFrame) {
  desc_pos_clr();
  // Colour changes from row to row; along a row only grey levels change
  // (4:2:2 keeps one chroma sample per pixel pair).
  const u32 bands[] = {0xC83228FF, 0x1EB43CFF, 0x1428DCFF, 0xF0E614FF, 0x808080FF};
  for (int i = 0; i < 5; ++i) rect(0, s16(i * 48), 640, s16(i * 48 + 48), bands[i]);
  for (int x = 0, k = 0; x < 640; x += 37, ++k) {
    const u32 g = u32(k * 15 % 256);
    rect(s16(x), 240, s16(std::min(640, x + 37)), 480, g << 24 | g << 16 | g << 8 | 0xFF);
  }
  const GLPicture& shown = finish();
  ASSERT_EQ(shown.w, 640u);
  ASSERT_EQ(shown.h, 480u);
  DemoCurrentBuffer = xfb;
  BMPCapture();
  for (int run = 1; run <= 6; ++run) TsGrpExec(&TsDrawGrp2);
  const std::vector<u8> bmp = read_whole_file(dir / "host" / "out000.bmp");
  ASSERT_EQ(bmp.size(), CAPTURE_BMP_SIZE);
  int worst = 0, off = 0;
  for (u32 y = 0; y < 480; ++y)
    for (u32 x = 0; x < 640; ++x)
      for (u32 c = 0; c < 3; ++c) {
        const int want = shown.rgba[(size_t(y) * 640 + x) * 4 + c];
        const int got = bmp[54 + (size_t(479 - y) * 640 + x) * 3 + (2 - c)];
        worst = std::max(worst, std::abs(got - want));
        off += std::abs(got - want) > 2;
      }
  EXPECT_LE(worst, 2);
  EXPECT_EQ(off, 0);
}
