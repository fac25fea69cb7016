// Files whose absence the run carries on without, but which leave the game
// short of something a player would miss: each is said with one
// development line on standard error, also in a headless run. A scene
// module damaged in one byte of its symbol table stops the run with its line.
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <vector>
#include "base/byte_order.h"
#include "tests/support/scene_run.h"

namespace {
namespace fs = std::filesystem;

size_t count(const std::string& text, const std::string& needle) {
  size_t n = 0;
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
  return n;
}

TEST(SceneRun, AMissingFileTheRunGoesOnWithoutIsSaidOnce) {
  const fs::path dir = gh_test::temp_dir("missing_files");
  using Lines = std::vector<std::string>;
  struct Case {
    const char* what;
    Lines removed;                                           // disc files taken away
    std::vector<std::pair<std::string, std::string>> files;  // or replaced
    std::string scene;                                       // empty: the developer start
    int frames;
    Lines lines;                                             // each said exactly once
  } cases[] = {
      {"no message table", {"system/msg.bin"}, {}, "tst01", 80, {"system/msg.bin is missing: messages have no text"}},
      {"a message table of no messages", {}, {{"system/msg.bin", std::string(4, '\0')}}, "tst01", 80,
       {"system/msg.bin holds no messages"}},
      {"no common models", {"common/common.mdl"}, {}, "tst01", 80,
       {"fld_commmon_init: common/common.mdl is missing: no common object has a model"}},
      {"no bonbon module of the leader", {"dll/obj_2001.dll"}, {}, "tst01", 80,
       {"dll/obj_2001.dll is missing: character 2001 has no bonbon"}},
      {"no sound archive", {"sound/tavrin.brsar"}, {}, "tst01", 80, {"sound/tavrin.brsar is missing: no sound"}},
      {"an empty sound archive", {}, {{"sound/tavrin.brsar", ""}}, "tst01", 80,
       {"sound/tavrin.brsar is damaged: no sound"}},
      {"a damaged sound archive", {}, {{"sound/tavrin.brsar", std::string(256, 'x')}}, "tst01", 80,
       {"sound/tavrin.brsar is damaged: no sound"}},
      {"a scene without its module", {"dll/scp_src/tst02.dll"}, {}, "tst02", 80,
       {"scene scp_src/tst02 has no module, reading the fallback"}},
      // The field pieces of the common objects come with the second stage
      // of the global data, the dance motion with the third (the first
      // scene's set-up asks for it).
      {"no field pieces of the common objects",
       {"common/system/a_t_box01_1.map", "common/system/hkey02.map", "common/search/a_kouseki_1.map",
        "common/search/a_kouseki_aft_1.map", "common/search/gomikm.map", "common/search/gomikn.map",
        "common/search/gomijw.map"},
       {},
       "tst01",
       80,
       {"common/system/a_t_box01_1.map is missing: no open chest",
        "common/system/hkey02.map is missing: no found key",
        "common/search/a_kouseki_1.map is missing: no breaking deposit",
        "common/search/a_kouseki_aft_1.map is missing: no broken deposit",
        "common/search/gomikm.map is missing: no paper litter", "common/search/gomikn.map is missing: no can litter",
        "common/search/gomijw.map is missing: no jewel litter"}},
      {"no dance motion, sound names or prohibited icon",
       {"character/m066/m066_test.mot", "sound/sound_id.bin", "HomeButton2/homeBtnIcon.tpl"},
       {},
       "tst01",
       140,
       {"character/m066/m066_test.mot is missing: dancing enemies stand still",
        "sound/sound_id.bin is missing: no sound is found by its name",
        "home menu: HomeButton2/homeBtnIcon.tpl is missing: no prohibited icon"}},
      // Only the developer start shows the start-up warning, after its
      // first scene is read.
      {"no start-up warning pictures", {"menu/strap/strap.dat"}, {}, "", 110,
       {"menu/strap/strap.dat is missing: the start-up warning shows no pictures"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gh_test::SceneRun run{c.scene, {}, c.files, "", c.frames, ""};
    run.linked = true;
    run.removed = c.removed;
    ASSERT_EQ(gh_test::run_scene(dir, run), 0);
    const std::string out = gh_test::slurp(dir / "out.txt");
    for (const std::string& line : c.lines) EXPECT_EQ(count(out, "dev: " + line + "\n"), 1u) << line << "\n" << out;
  }
  fs::remove_all(dir);
}

// The first symbol of the module that lies in a section given the index
// one past the last section: its raw value would be linked as an address.
TEST(SceneRun, ASceneModuleWithASymbolInNoSectionStopsWithItsLine) {
  const fs::path dir = gh_test::temp_dir("symbol_no_section");
  std::string m = gh_test::scene_module_bytes("tst02");
  ASSERT_GT(m.size(), 64u);
  auto at = [&](size_t off) { return reinterpret_cast<const u8*>(m.data()) + off; };
  const u64 shoff = load_le32(at(40)) | u64{load_le32(at(44))} << 32;
  const u16 shnum = load_le16(at(60));
  size_t damaged = 0;
  long index = -1;
  for (u16 i = 0; i < shnum && index < 0; ++i) {
    const size_t sh = shoff + size_t{i} * 64;
    if (load_le32(at(sh + 4)) != 2) continue;  // the symbol table
    const size_t off = load_le32(at(sh + 24)), size = load_le32(at(sh + 32));
    for (size_t k = 0; k * 24 < size; ++k) {
      const u16 shndx = load_le16(at(off + k * 24 + 6));
      if (shndx == 0 || shndx >= shnum) continue;
      damaged = off + k * 24 + 6;
      index = static_cast<long>(k);
      break;
    }
  }
  ASSERT_GE(index, 0);
  ASSERT_LT(shnum, 256);
  m[damaged] = static_cast<char>(shnum);  // one byte: the high one is 0 already
  gh_test::SceneRun run{"tst02", {}, {{"dll/scp_src/tst02.dll", m}}, "", 60, ""};
  run.linked = true;
  EXPECT_EQ(gh_test::run_scene(dir, run), 70);
  const std::string out = gh_test::slurp(dir / "out.txt");
  EXPECT_NE(out.find("fatal: dll: dll/scp_src/tst02.dll cannot be linked: symbol " + std::to_string(index) +
                     " in no section\n"),
            std::string::npos)
      << out;
  EXPECT_EQ(out.find("Sanitizer"), std::string::npos) << out;
  fs::remove_all(dir);
}
}  // namespace
