// Shared set-up of the party and item rule tests: the character, force,
// item and licence sheets made by the sheet writer, loaded into game memory,
// with GameEnv cleared and the generator reset.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include "engine/vq_rand.h"
#include "game/game_env.h"
#include "game/item_param.h"
#include "game/pc_param.h"
#include "tests/game/party_sheets.h"
#include "tests/game/test_param_fixture.h"
#include "tools/lib/disc_writer.h"

namespace party_test {

// The disc's "system/param.bin" (GH_DISC_DIR in the environment, else the
// build's disc).
inline std::vector<u8> disc_param_bin() {
  const char* disc = std::getenv("GH_DISC_DIR");
  std::filesystem::path dir = disc ? disc : GH_DISC_DIR;
  return read_whole_file(dir / "system/param.bin");
}

// The sheets of `text` loaded; GameEnv cleared, the generator at its start.
struct Sheets {
  std::unique_ptr<param_test::GuardedImage> img;
  explicit Sheets(const std::string& text = all_sheets())
      : Sheets(param_pack_build(param_test::parse_ascii(text))) {}
  // A param.bin image as it is.
  explicit Sheets(const std::vector<u8>& bytes) {
    img = std::make_unique<param_test::GuardedImage>(bytes);
    std::memset(&GameEnv, 0, sizeof GameEnv);
    GameFlag = 0;
    param_test::fresh();
    param_data_prepare(img->data, static_cast<u32>(bytes.size()));
    game_srand(1);
  }
  ~Sheets() {
    param_data_reset();
    std::memset(&GameEnv, 0, sizeof GameEnv);
    GameFlag = 0;
    game_srand(1);
  }
};

// A table of edge cases, each run on its own freshly made Fixture.
struct EdgeCase {
  const char* what;
  void (*run)();
};
template <class Fixture, size_t N>
void run_edge_cases(const EdgeCase (&cases)[N]) {
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture f;
    c.run();
  }
}

inline _PC_SAVE& save_of(int n) { return GameEnv.pc_param_work[n].save; }

}  // namespace party_test
