// gamehost's screenshots in tests: the picture read back, its hash over the
// colour channels (the alpha of a screenshot is not part of the picture),
// and whether this machine renders with the pinned renderer.
#pragma once
#include "tests/support/fnv.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>
#include "host/egl_context.h"
#include "host/gl_png.h"

namespace gh_test {

struct Shot {
  std::vector<u8> rgba;
  u32 w = 0, h = 0;
  const u8* at(u32 x, u32 y) const { return &rgba[(size_t(y) * w + x) * 4]; }
  u64 hash() const {
    return fnv1a_rgb(rgba.data(), rgba.size());
  }
};

// A screenshot of a run whose trace is beside it (dir/trace.txt) is as a
// run drawing every frame would take it only if that trace notes no
// picture read from a frame --shots-only did not draw ("raster: ", e.g. a
// menu's saved frame): such a frame needs a screenshot of its own.
inline bool read_shot(const std::string& path, Shot& s) {
  std::ifstream trace(std::filesystem::path(path).parent_path() / "trace.txt");
  for (std::string l; std::getline(trace, l);) EXPECT_NE(l.rfind("raster: ", 0), 0u) << l;
  return gl_png_read(path, s.rgba, s.w, s.h);
}

// Picture hashes are held only on the renderer they were taken with.
inline bool pinned_renderer() {
  static const bool pinned = [] {
    std::string renderer;
    if (egl_headless_open(true, nullptr)) renderer = gl_renderer_name();
    return renderer.find("llvmpipe") != std::string::npos;
  }();
  return pinned;
}

// On a mismatch the picture is written to the build directory as
// "shot_<what>.png" (spaces as underscores), to be looked at.
inline void expect_shot_hash(const Shot& s, u64 want, const char* what) {
  if (pinned_renderer()) {
    EXPECT_EQ(s.hash(), want) << what << ": 0x" << std::hex << s.hash();
    if (s.hash() != want) {
      std::string name = std::string(GH_BINARY_DIR) + "/shot_" + what + ".png";
      std::replace(name.begin() + long(std::string(GH_BINARY_DIR).size()), name.end(), ' ', '_');
      gl_png_write(name, s.rgba.data(), s.w, s.h);
    }
  }
}

// The leftmost and rightmost columns of bright (text) pixels, all three
// channels above min, in columns x0..x1 of rows y0..y1; (w, 0) when none.
// The screenshots "frameN.png" a gamehost run wrote into dir, each at its
// pinned hash. False when the run had no graphics (the caller skips).
inline bool expect_run_shots(const std::string& dir, const std::vector<std::pair<int, u64>>& shots) {
  for (const auto& [frame, hash] : shots) {
    Shot shot;
    if (!read_shot(dir + "/frame" + std::to_string(frame) + ".png", shot)) return false;
    expect_shot_hash(shot, hash, ("frame " + std::to_string(frame)).c_str());
  }
  return true;
}

inline std::pair<u32, u32> bright_span(const Shot& s, u32 x0, u32 x1, u32 y0, u32 y1, u8 min = 200) {
  u32 lo = s.w, hi = 0;
  for (u32 y = y0; y < y1; ++y)
    for (u32 x = x0; x < x1; ++x)
      if (s.at(x, y)[0] > min && s.at(x, y)[1] > min && s.at(x, y)[2] > min) {
        lo = std::min(lo, x);
        hi = std::max(hi, x);
      }
  return {lo, hi};
}

}  // namespace gh_test
