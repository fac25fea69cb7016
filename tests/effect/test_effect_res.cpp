// Effect packs and effect files: parsing every kind, limits, options,
// damaged files, release, and the writer's round trip.
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "effect/eff_if.h"
#include "effect/eff_model_find.h"
#include "effect/effect_res.h"
#include "engine/vq_alloc.h"
#include "engine/vq_fs.h"
#include "engine/vqfa.h"
#include "platform/jx_sound.h"
#include "platform/snd_if.h"
#include "tests/game/test_loader_fixture.h"
#include "tools/disc/motions.h"
#include "tools/disc/particles.h"
#include "tools/lib/eff_writer.h"
#include "tools/lib/mdl_writer.h"
#include "tools/lib/mot_writer.h"

namespace {

EffRec rec(u8 kind, const std::string& name = "", u8 id = 0) {
  EffRec r;
  r.kind = kind;
  r.name = name;
  r.id = id;
  return r;
}
EffRec sound(u8 kind, const std::string& name) {
  EffRec r;
  r.kind = kind;
  r.sound = name;
  r.sound_id = 77;
  return r;
}
EffRec track(u8 kind) {
  EffRec r;
  r.kind = kind;
  for (int c = 0; c < 4; ++c) {
    r.st[c] = f32(c + 1);
    r.ed[c] = f32(c + 5);
  }
  return r;
}
// A ".ptc" / ".sw" body with its texture name at `at`.
std::vector<u8> tex_file(size_t at, const char* tex, u32 first_word = 0) {
  std::vector<u8> b(at + std::strlen(tex) + 1 + 8, 0);
  b[0] = u8(first_word >> 24), b[1] = u8(first_word >> 16), b[2] = u8(first_word >> 8), b[3] = u8(first_word);
  std::memcpy(b.data() + at, tex, std::strlen(tex));
  return b;
}

std::vector<EffRec> every_kind() {
  EffRec link = rec(EFK_LINK, "head");
  link.command = "on";
  link.link_id = 1;
  EffRec link2 = link;
  link2.kind = EFK_LINK2;
  EffRec tgtz = rec(EFK_TGTZ, "hand");
  tgtz.tgt_id = 2;
  tgtz.impact_1 = 5;
  tgtz.shift_2 = 1.5f;
  EffRec shadow = rec(EFK_SHADOW, "", 1);
  shadow.shadow = 0.5f;
  return {rec(EFK_MODEL, "fx/m"),    rec(EFK_PTC, "fx/p"),      rec(EFK_SWAVE, "fx/s"),
          rec(EFK_BREF_DATA, "hit"), rec(EFK_BREF, "spark"),    rec(EFK_MOTION, "fx/walk"),
          track(EFK_POS),            track(EFK_SCL),            track(EFK_ROT),
          track(EFK_COLOR),          link,                      track(EFK_LPOS),
          link2,                     sound(EFK_SE_DATA, "se_a"), sound(EFK_SE3D, "se_b"),
          sound(EFK_SE, ""),         tgtz,                      shadow,
          rec(EFK_OUTLINE),          rec(EFK_WORLD)};
}

class EffectRes : public LoaderTest {
 protected:
  tSARC_SEARCH_DAT ids[2];
  tSARC_SEARCH_DAT* saved_list = nullptr;
  int saved_num = 0;
  s32 lines0 = 0;

  void SetUp() override {
    LoaderTest::SetUp();
    effect_res_test_reset();
    effect_play_test_reset();
    for (int& s : slot_smf) s = 0;
    // Two named sounds: "se_a" is sound 11, "se_b" sound 12.
    u32 a = calc_crc_code("se_a"), b = calc_crc_code("se_b");
    const bool swap = a > b;
    ids[0].crc = swap ? b : a, ids[0].id = swap ? 12 : 11;
    ids[1].crc = swap ? a : b, ids[1].id = swap ? 11 : 12;
    saved_list = tSARC_search_list, saved_num = tSARC_search_num;
    tSARC_search_list = ids, tSARC_search_num = 2;
    const f32 half[3] = {1, 1, 1};
    put("fx/m.mdl", mdl_build(mdl_plain("m", {mdl_box(half, 0)}, 1, 1, 1)));
    put("fx/walk.mot", mot_build(disc_walk_motion()));
    put("fx/p.ptc", tex_file(128, "t_p.tpl"));
    put("fx/s.sw", tex_file(112, "t_s.tpl", 0x40));
    put("fx/t_p.tpl", {1, 2, 3, 4});
    put("fx/t_s.tpl", {1, 2, 3, 4});
    for (const ParticleFile& f : particle_startup_files()) put(f.path, f.bytes);  // the sets "hit", "map" …
    clear_lines();
  }
  void TearDown() override {
    tSARC_search_list = saved_list, tSARC_search_num = saved_num;
    LoaderTest::TearDown();
  }
  // Reads a pack of these files (entry i = file i, empty = absent) and runs
  // the loads until it is ready. Each pack has a path of its own: the file
  // layer keeps what it loaded by name.
  int packs = 0;
  _RESOURCE_WORK* load(const std::vector<std::vector<u8>>& files, u32 options = 0, s32 keep = 0) {
    std::vector<PackEntry> e;
    for (size_t i = 0; i < files.size(); ++i) e.push_back({"fx\\f" + std::to_string(i), files[i]});
    const std::string path = "fx/pack" + std::to_string(packs++) + ".bin";
    put(path, pack_build(e));
    _RESOURCE_WORK* p = pac_file_read(path.c_str(), keep, options);
    EXPECT_NE(p, nullptr);
    EXPECT_TRUE(run_until([&] { return (p->flag & RES_READY) != 0; }));
    return p;
  }
  void clear_lines() {
    std::memset(err_print_buf, 0, sizeof err_print_buf);
    err_print_buf_cur = err_print_buf_max = lines0 = 0;
  }
  s32 new_lines() const { return err_print_buf_max - lines0; }
  static s32 listed(_RESOURCE_WORK* head) {
    s32 n = 0;
    for (_RESOURCE_WORK* r = head->next; r && r != head; r = r->next) ++n;
    return n;
  }
};

// One file with a record of every kind: each is kept in its list, loads
// what it names, and is read in host order.
TEST_F(EffectRes, EveryKindIsKeptConvertedAndLoaded) {
  _RESOURCE_WORK* p = load({eff_build(every_kind())});
  _EFFECT_FILE_WORK* w = pac_file_work(p, 0);
  ASSERT_NE(w, nullptr);
  EXPECT_STREQ(w->res->name, "f0");  // after the last "\"
  EXPECT_EQ(w->res->flag & EFF_OPT_MASK, 0);
  for (s32 c : {w->model_c, w->ptc_c, w->swave_c, w->bref_data_c, w->bref_c, w->motion_c, w->pos_c, w->scl_c,
                w->rot_c, w->color_c, w->lpos_c, w->se_data_c, w->se3d_c, w->se_c, w->tgtz_c, w->shadow_c,
                w->outline_c, w->world_c})
    EXPECT_EQ(c, 1);
  EXPECT_EQ(w->link_c, 2);  // link and link2 share the list
  EXPECT_EQ(w->tex_c, 2);   // the ptc's texture, then the sw's
  EXPECT_STREQ(w->tex_res[0]->fname, "fx/t_p.tpl");
  EXPECT_STREQ(w->tex_res[1]->fname, "fx/t_s.tpl");
  ASSERT_TRUE(w->model_res[0]->flag & RES_READY);
  EXPECT_NE(effect_model_find("fx/m", 0), nullptr);
  EXPECT_EQ(static_cast<EFF_MOTION_USER*>(w->motion_res[0]->user)->flag, 1);
  EXPECT_EQ(w->motion_tag[0]->tag_id, EFK_MOTION);
  for (EFF_TRACK* t : {w->pos_tag[0], w->scl_tag[0], w->rot_tag[0], w->color_tag[0], w->lpos_tag[0]})
    for (int c = 0; c < 4; ++c) {
      EXPECT_EQ(t->st[c], f32(c + 1));  // stored 1, 5, 2, 6, 3, 7, 4, 8
      EXPECT_EQ(t->ed[c], f32(c + 5));
    }
  EXPECT_EQ(w->se_data_tag[0]->crc, 11u);  // sound ids in place of the names' CRCs
  EXPECT_EQ(w->se3d_tag[0]->crc, 12u);
  EXPECT_EQ(w->se_tag[0]->crc, 77u);  // as stored
  EXPECT_EQ(w->se3d_tag[0]->vol, 100);
  EXPECT_EQ(slot_smf[1], 1);  // the sound bank's group, counted in group 1
  EXPECT_STREQ(w->link_tag[1]->command, "on");
  EXPECT_EQ(w->link_tag[1]->link_id, 1);
  EXPECT_EQ(w->tgtz_tag[0]->id, 2);
  EXPECT_EQ(w->tgtz_tag[0]->id2, -1);
  EXPECT_EQ(w->tgtz_tag[0]->imapct_1, 5);
  EXPECT_EQ(w->tgtz_tag[0]->shift_2, 1.5f);
  EXPECT_EQ(w->shadow_tag[0]->shadow, 0.5f);
  EXPECT_EQ(new_lines(), 0);
}

// The options a pack passes on, and residency: which group the sound
// banks load into, or whether they are read at all.
TEST_F(EffectRes, OptionsDecideTheSoundRecords) {
  struct Case {
    u32 options;
    s32 keep;
    s32 counted;   // se records kept
    s32 slot;      // slot whose hold is taken, -1 none
    u32 se3d_crc;  // what the 3D sound record holds afterwards
  };
  const u32 raw_b = calc_crc_code("se_b");
  for (const Case& c : {Case{0, 0, 1, 1, 12}, Case{0x20000, 0, 1, 2, 12}, Case{0, 1, 1, 0, 12},
                        Case{0x20000, 1, 1, 0, 12}, Case{0x10000, 0, 1, -1, 12}, Case{0x8000, 0, 0, -1, raw_b}}) {
    SCOPED_TRACE(testing::Message() << "options " << std::hex << c.options << " keep " << c.keep);
    effect_res_test_reset();
    effect_play_test_reset();
    for (int& s : slot_smf) s = 0;
    _RESOURCE_WORK* p = load({eff_build({sound(EFK_SE_DATA, "se_a"), sound(EFK_SE3D, "se_b"), sound(EFK_SE, "")})},
                             c.options, c.keep);
    _EFFECT_FILE_WORK* w = pac_file_work(p, 0);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->se_data_c, c.counted);
    EXPECT_EQ(w->se3d_c, c.counted);
    EXPECT_EQ(w->se_c, c.counted);
    for (int s = 0; s < 4; ++s) EXPECT_EQ(slot_smf[s], s == c.slot ? 1 : 0) << "slot " << s;
    const u8* file = static_cast<const u8*>(w->res->file);
    EXPECT_EQ(std::memcmp(file + 12 + 8 + 8, &c.se3d_crc, 4), 0);
    EXPECT_EQ(w->se_group, c.keep ? 0 : (c.options & 0x20000) ? 2 : 1);
    EXPECT_EQ(w->res->flag & RES_RESIDENT, c.keep ? RES_RESIDENT : 0);
  }
}

// Past a kind's limit: three lines per record, which is skipped; the
// records after it are still read.
TEST_F(EffectRes, RecordsPastALimitAreSkippedWithThreeLines) {
  std::vector<EffRec> r(34, track(EFK_POS));
  r.push_back(rec(EFK_OUTLINE));
  _RESOURCE_WORK* p = load({eff_build(r)});
  _EFFECT_FILE_WORK* w = pac_file_work(p, 0);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->pos_c, 32);
  EXPECT_EQ(w->outline_c, 1);
  EXPECT_EQ(new_lines(), 6);
  EXPECT_TRUE(has_dev_line(" pos 最大数を超えています"));
  EXPECT_TRUE(has_dev_line("f0"));
}

// Entries and sets: an absent entry keeps its index free; a particle set
// named by two files is loaded and counted once.
TEST_F(EffectRes, AbsentEntriesKeepTheirIndexAndASetIsCountedOnce) {
  const std::vector<u8> f = eff_build({rec(EFK_BREF_DATA, "map"), rec(EFK_BREF_DATA, "map")});
  _RESOURCE_WORK* p = load({f, {}, f});
  EXPECT_EQ(listed(pac_file_ring(p)), 2);
  ASSERT_NE(pac_file_work(p, 0), nullptr);
  EXPECT_EQ(pac_file_work(p, 1), nullptr);
  ASSERT_NE(pac_file_work(p, 2), nullptr);
  EXPECT_EQ(pac_file_work(p, 0)->bref_data_c + pac_file_work(p, 2)->bref_data_c, 1);
  EXPECT_EQ(trace_count("bref map slot 0: 1"), 1);
}

// Elements that cannot be read do not hold the file: a missing model or
// motion, a ".ptc" too short for its texture name, a texture missing.
TEST_F(EffectRes, MissingElementsLeaveTheFileReady) {
  put("fx/p.ptc", std::vector<u8>(128, 0));
  put("fx/s.sw", tex_file(112, "gone.tpl", 0x40));
  _RESOURCE_WORK* p = load({eff_build({rec(EFK_MODEL, "fx/none"), rec(EFK_MOTION, "fx/none"), rec(EFK_PTC, "fx/p"),
                                       rec(EFK_SWAVE, "fx/s")})});
  _EFFECT_FILE_WORK* w = pac_file_work(p, 0);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->model_c, 1);
  EXPECT_FALSE(w->model_res[0]->flag & RES_READY);
  EXPECT_EQ(effect_model_find("fx/none", 0), nullptr);
  EXPECT_EQ(w->tex_c, 1);  // the sw's texture record, whose load failed
  EXPECT_FALSE(w->tex_res[0]->flag & RES_READY);
  EXPECT_TRUE(has_dev_line("ptc fx/p.ptc: no texture name (128 bytes)"));
  // Released with the pack: nothing of them stays.
  resource_free_res(p);
  frames(2);
  for (_RESOURCE_WORK* h : {&pac_res_root, &mdl_res_root, &mot_res_root, &ptc_res_root, &sw_res_root, &tex_res_root})
    EXPECT_EQ(listed(h), 0);
}

// Damaged files are refused with their lines: the pack is ready without
// them and their entries play nothing; nothing is converted.
TEST_F(EffectRes, DamagedFilesAreRefused) {
  struct Case {
    const char* what;
    std::function<std::vector<u8>()> make;
    const char* line;
  };
  const std::vector<u8> good = eff_build({track(EFK_POS)});
  const Case cases[] = {
      {"kind 7", [] { auto f = eff_build({rec(EFK_OUTLINE), rec(EFK_MODEL, "fx/m")}); f[16] = 7; return f; },
       " 対応外のデータが含まれています"},
      {"tag_max 300 in 40 bytes",
       [] {
         auto f = eff_build(std::vector<EffRec>(7, rec(EFK_OUTLINE)));
         f[6] = 1, f[7] = 44;
         return f;
       },
       " records past the end of the file"},
      {"cut track", [&] { auto f = good; f.resize(f.size() - 4); return f; }, " a record cut by the end of the file"},
      {"no header", [] { return std::vector<u8>(8, 0); }, " not an effect file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    effect_res_test_reset();
    effect_play_test_reset();
    clear_lines();
    const std::vector<u8> bad = c.make();
    _RESOURCE_WORK* p = load({bad, good});
    EXPECT_EQ(pac_file_work(p, 0), nullptr);
    ASSERT_NE(pac_file_work(p, 1), nullptr);  // the next file is unharmed
    EXPECT_EQ(listed(pac_file_ring(p)), 1);
    EXPECT_EQ(listed(&mdl_res_root), 0);  // nothing started for the refused file
    EXPECT_EQ(new_lines(), 3);
    EXPECT_TRUE(has_dev_line(c.line));
    EXPECT_EQ(std::memcmp(vqfa_data(p->file, 0), bad.data(), bad.size()), 0);  // unconverted
  }
}

// Pack entries converted in place must not share bytes: an entry over the
// directory or over another file is refused, as is a second entry of a name
// (it would share the first one's record and outlive the pack).
TEST_F(EffectRes, EntriesThatWouldShareBytesOrNamesAreRefused) {
  const std::vector<u8> f = eff_build({track(EFK_POS)});
  std::vector<u8> img = pack_build({{"a", f}, {"b", f}, {"c", f}, {"x/c", f}});
  const u32 loc = img[4] | u32(img[5]) << 8;
  std::memcpy(img.data() + 8 + loc, img.data() + 8, 4);  // b at a's offset
  put("fx/shared.bin", img);
  _RESOURCE_WORK* p = pac_file_read("fx/shared.bin", 0, 0);
  ASSERT_TRUE(run_until([&] { return (p->flag & RES_READY) != 0; }));
  EXPECT_EQ(pac_file_work(p, 0), nullptr);
  EXPECT_EQ(pac_file_work(p, 1), nullptr);
  ASSERT_NE(pac_file_work(p, 2), nullptr);
  EXPECT_EQ(pac_file_work(p, 3), nullptr);
  EXPECT_EQ(pac_file_work(p, 2)->pos_tag[0]->ed[0], 5.0f);
  EXPECT_TRUE(has_dev_line("effect pack fx/shared.bin: entry 0 overlaps the directory or another file"));
  EXPECT_TRUE(has_dev_line("effect pack fx/shared.bin: entry 3 repeats the name c"));
  resource_free_res(p);
  EXPECT_EQ(listed(&pac_res_root), 0);
}

// Odd headers and names: a negative record count reads nothing; a name
// filling its field without a terminator is read within the field.
TEST_F(EffectRes, NegativeCountsAndFullNamesStayInTheirBounds) {
  std::vector<u8> neg = eff_build({rec(EFK_MODEL, "fx/m")});
  neg[6] = 0xFF, neg[7] = 0xFE;  // -2
  const std::string thirty(30, 'n');
  std::vector<u8> full = eff_build({rec(EFK_MODEL, std::string(29, 'n'))});
  full[12 + 6 + 29] = 'n';  // the NUL overwritten
  _RESOURCE_WORK* p = load({neg, full});
  ASSERT_NE(pac_file_work(p, 0), nullptr);
  EXPECT_EQ(pac_file_work(p, 0)->model_c, 0);
  ASSERT_NE(pac_file_work(p, 1), nullptr);
  EXPECT_STREQ(pac_file_work(p, 1)->model_res[0]->name, thirty.c_str());
  EXPECT_STREQ(pac_file_work(p, 1)->model_res[0]->fname, (thirty + ".mdl").c_str());
}

// A resident pack: its files are resident and outlive pac_file_done; an
// ordinary pack's files and everything they hold go, and every count with them.
TEST_F(EffectRes, ReleaseGivesEverythingBack) {
  const std::vector<u8> f = eff_build({rec(EFK_MODEL, "fx/m"), sound(EFK_SE_DATA, "se_a"), sound(EFK_SE_DATA, "se_b")});
  _RESOURCE_WORK* keep = load({f}, 0, 1);
  pac_file_done(keep);
  ASSERT_EQ(listed(pac_file_ring(keep)), 1);
  EXPECT_EQ(pac_file_ring(keep)->next->flag & RES_RESIDENT, RES_RESIDENT);
  EXPECT_EQ(slot_smf[0], 2);

  put("fx/other.bin", pack_build({{"g", f}}));
  _RESOURCE_WORK* p = pac_file_read("fx/other.bin", 0, 0x20000);
  ASSERT_TRUE(run_until([&] { return (p->flag & RES_READY) != 0; }));
  EXPECT_EQ(slot_smf[2], 2);
  _RESOURCE_WORK* model = pac_file_work(p, 0)->model_res[0];
  EXPECT_EQ(model->smf, 2);  // shared with the resident file
  resource_free_res(p);
  EXPECT_EQ(slot_smf[2], 0);
  EXPECT_EQ(model->smf, 1);
  EXPECT_EQ(pac_file_find("fx/other.bin", 0), nullptr);
}

// A pack already in memory is parsed in the calling task at once, its data
// not owned; parsing the same image again converts nothing twice.
TEST_F(EffectRes, PacksInMemoryAndImagesParsedTwice) {
  const std::vector<u8> img = pack_build({{"a", eff_build({track(EFK_POS), sound(EFK_SE3D, "se_b")})}});
  void* data = _vq_malloc(u32(img.size()));
  std::memcpy(data, img.data(), img.size());
  for (const char* name : {"mem/one", "mem/two"}) {
    SCOPED_TRACE(name);
    _RESOURCE_WORK* p = pac_file_entry(name, data, 0, 0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->flag & (RES_READY | RES_OWN_FILE | RES_RESIDENT), RES_READY);
    _EFFECT_FILE_WORK* w = pac_file_work(p, 0);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->pos_tag[0]->st[1], 2.0f);
    EXPECT_EQ(w->pos_tag[0]->ed[1], 6.0f);
    EXPECT_EQ(w->se3d_tag[0]->crc, 12u);
  }
  _RESOURCE_WORK* r = pac_file_entry("mem/three", data, 0x1000, 0x8000);
  EXPECT_EQ(r->flag & (0x1000 | 0x8000), 0x1000 | 0x8000);
  EXPECT_EQ(pac_file_work(r, 0)->se3d_c, 0);
}

// The writer: what it writes reads back field for field (above); it
// refuses kinds the format does not know and names that do not fit.
TEST(EffWriter, RefusesWhatTheFormatCannotHold) {
  EXPECT_THROW(eff_build({rec(7)}), std::invalid_argument);
  EXPECT_THROW(eff_build({rec(0)}), std::invalid_argument);
  EXPECT_THROW(eff_build({rec(43)}), std::invalid_argument);
  EXPECT_THROW(eff_build({rec(EFK_MODEL, std::string(30, 'x'))}), std::invalid_argument);
  EXPECT_THROW(eff_build({rec(EFK_BREF_DATA, std::string(31, 'x'))}), std::invalid_argument);
  EXPECT_NO_THROW(eff_build({rec(EFK_BREF_DATA, std::string(30, 'x'))}));
  EffRec l = rec(EFK_LINK, "a");
  l.command = "12345";
  EXPECT_THROW(eff_build({l}), std::invalid_argument);
  EXPECT_THROW(eff_build({rec(EFK_TGTZ, std::string(26, 'x'))}), std::invalid_argument);
  EXPECT_THROW(eff_build({sound(EFK_SE_DATA, "")}), std::invalid_argument);
  // Tracks stored as start/end pairs, big-endian.
  const std::vector<u8> t = eff_build({track(EFK_POS)});
  ASSERT_EQ(t.size(), 12u + 40u);
  EXPECT_EQ(t[7], 1);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(load_bef32(t.data() + 12 + 8 + 4 * i), f32(i % 2 ? i / 2 + 5 : i / 2 + 1));
}
}  // namespace
