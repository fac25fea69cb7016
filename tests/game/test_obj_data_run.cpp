// The default run: effect models, the common effect pack and the party's
// character packs come through the resource and object-data loaders, and the
// start field through the field-slot loader.
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include "tests/support/startup_fixture.h"

namespace {
TEST(ObjDataRun, GlobalDataLoadsEffectModelsPacksAndTheResidentParty) {
  namespace fs = std::filesystem;
  const fs::path dir = gh_test::temp_dir("objdata_run");
  const auto lines = gh_test::run_gamehost_trace(dir, 300);
  ASSERT_FALSE(lines.empty());
  auto at = [&](const std::string& l) {
    auto it = std::find(lines.begin(), lines.end(), l);
    return it == lines.end() ? -1 : int(it - lines.begin());
  };
  for (const char* m : {"bonbon/o000/o000_01.mdl", "bonbon/c000/c000_01.mdl", "bonbon/p000/p000_01.mdl",
                        "system/effect.bin", "effects/chara/p001.bin"}) {
    EXPECT_GE(at(std::string("resource read ") + m), 0) << m;
    EXPECT_GT(at(std::string("resource ready ") + m), at(std::string("resource read ") + m)) << m;
  }
  for (int n : {2001, 2002, 2003}) {
    const std::string id = std::to_string(n);
    EXPECT_GT(at("obj data read " + id + " type 1 btl/" + id + ".btl"), at("global data stage 2")) << n;
    EXPECT_GT(at("obj data ready " + id), at("obj data read " + id + " type 1 btl/" + id + ".btl")) << n;
  }
  // scene268 reads the start field in the background and installs it.
  EXPECT_GE(at("map read map/test/t01/t01.map"), 0);
  EXPECT_GT(at("map read map/test/t01/t01.atb"), at("map read map/test/t01/t01.map"));
  EXPECT_GT(at("map loaded map/test/t01/t01"), at("map read map/test/t01/t01.atb"));
  EXPECT_GT(at("map installed map/test/t01/t01"), at("map loaded map/test/t01/t01"));
  for (const auto& l : lines) EXPECT_NE(l.rfind("dev: ", 0), 0u) << l;  // nothing refused
  fs::remove_all(dir);
}
}  // namespace
