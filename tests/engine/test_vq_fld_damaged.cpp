// compiled alone: names at file scope that other tests of this folder use too
// Damaged field images: each is refused, or its bad record skipped, with a
// development line, and nothing outside the image is read (the sanitizer
// build runs the same table).
#include <functional>
#include "engine/vq_cmp.h"
#include "engine/vq_fld.h"
#include "test_vq_fld_fixture.h"
#include "tools/lib/tpl_writer.h"
#include "sdk/gx.h"

using namespace fldtest;

namespace {
// Builds one sound field image in memory, spoils a copy of it in one place per case and hands that
// to fld_init2. Damage to the layout must give a null result and leave the heaps as they were,
// while a record that names something the field lacks must leave a working field with that record
// switched off. base() supplies the image and the small helpers find the bytes to overwrite. Both
// tables first prove that the unspoiled image sets up, since otherwise a refusal would say nothing
// about the damage.
class FldDamaged : public FldTest {};

std::vector<u8> small_tpl() {
  TplPicture p;
  p.w = p.h = 8;
  p.rgba.assign(8 * 8 * 4, 128);
  return tpl_build({TplImage{p, GX_TF_RGBA8}});
}

// Every chunk kind the checks look into.
MapDesc base() {
  // one_part() has to come first: the model and part pushed after it take index 1, which the
  // records below refer to. Model 1 carries the compression, the extension and the walls, so the
  // cases for those go through record 1, and the plain-model case through record 0.
  MapDesc d = one_part();
  d.models.push_back(model("m1", MapPack::Sl00));
  d.models[1].ext = _FLD_MDL_EXT{1, 2, 0.5f, 1};
  d.models[1].walls = {_ATB_KAB{-1, 0, 1, 0, 0, -10, 0, 0}};
  d.models[0].mdl = box(3, 0);
  d.parts.push_back(part(1));
  d.seq = {_FLD_SEQ_OBJ{1, 0, 0, 0, 0, -1, 0}};
  d.seq_data = {{track(8)}};
  d.emv = std::vector<MapTrack>{track(40)};
  d.pmv = std::vector<MapTrack>{track(40, 2, 1)};
  d.lgt = {track(112)};
  MapPalette pal;
  pal.keys = {{5, std::vector<s16>(16, 0)}};
  d.pam = {pal};
  d.plp = {_FLD_PLP_DATA{1, 0, 0, 0}};
  // Texture 1 is the compressed one, and the table row on the next line binds it to material 0 of
  // model 0.
  d.tex = {MapTexture{small_tpl(), MapPack::Plain}, MapTexture{small_tpl(), MapPack::Sl01}};
  d.tex_tbl = {_FLD_TEX_TBL_DATA{1, 0, 0, 0}};
  d.etc = MapEtc{};
  d.opt = std::array<f32, 6>{};
  return d;
}

using Img = std::vector<u8>;
// Records of 32 bytes follow 16 bytes of chunk head, so model 1 starts at 16 + 32 = 48. The cases
// use the words at 0 (data offset), 4 (size), 16 (extension), 24 (name) and 28 (walls).
size_t mdl_rec(const Img& s, int i) { return chunk(s, FLD_CNK_FMDL) + 16 + 32 * static_cast<size_t>(i); }
// The word at 12, after tag, size and count, is the first entry of the chunk's offset table. The
// light chunk holds its track in place at 16, so its case does not go through here.
size_t track_of(const Img& s, u32 id) { return get32(s, chunk(s, id) + 12); }
void put16(Img& s, size_t at, u16 v) { store_le16(&s[at], v); }
}  // namespace

TEST_F(FldDamaged, DamagedImagesAreRefused) {
  struct Case { const char* what; std::function<void(Img&)> damage; };
  // Some values are chosen to get past a weaker check. 0x40000000 texture offsets of 4 bytes come
  // to 0x100000000, which is 0 in 32 bits. The plain model moved by 4 is still word aligned, so it
  // needs a stricter alignment than that. The event track pointed at the sequence's track stays
  // inside the image, so a bounds check on the offset would accept it.
  const Case cases[] = {
      {"cut short", [](Img& s) { s.resize(chunk(s, FLD_CNK_FTEX) + 20); }},
      {"shorter than the header", [](Img& s) { s.resize(100); }},
      {"count past the image", [](Img& s) { put32(s, chunk(s, FLD_CNK_FTEX) + 4, 0); s.resize(chunk(s, FLD_CNK_FTEX) + 8); }},
      {"count past its chunk", [](Img& s) { put32(s, chunk(s, FLD_CNK_FPLP) + 4, 0); }},
      {"header not first", [](Img& s) { s[0] = 'X'; }},
      {"no parts", [](Img& s) { s[chunk(s, FLD_CNK_FMAP) + 3] = 'x'; }},
      {"no models", [](Img& s) { s[chunk(s, FLD_CNK_FMDL) + 3] = 'x'; }},
      {"parts twice", [](Img& s) { put32(s, chunk(s, FLD_CNK_FOPT), FLD_CNK_FMAP); }},
      {"chunk past the image", [](Img& s) { put32(s, chunk(s, FLD_CNK_FMDL) + 4, 0x7FFFFFF0); }},
      {"chunk size not words", [](Img& s) { put32(s, chunk(s, FLD_CNK_FETC) + 4, 41); }},
      {"part count negative", [](Img& s) { put32(s, chunk(s, FLD_CNK_FMAP) + 8, 0xFFFFFFFF); }},
      {"part count huge", [](Img& s) { put32(s, chunk(s, FLD_CNK_FMAP) + 8, 0x01000000); }},
      {"model count past the chunk", [](Img& s) { put32(s, chunk(s, FLD_CNK_FMDL) + 8, 5000); }},
      {"model outside", [](Img& s) { put32(s, mdl_rec(s, 0), static_cast<u32>(s.size())); }},
      {"plain model unaligned", [](Img& s) { put32(s, mdl_rec(s, 0), get32(s, mdl_rec(s, 0)) + 4); }},
      {"model size past the image", [](Img& s) { put32(s, mdl_rec(s, 0) + 4, static_cast<u32>(s.size())); }},
      {"name not ended", [](Img& s) { s.back() = 'x'; put32(s, mdl_rec(s, 0) + 24, static_cast<u32>(s.size() - 1)); }},
      {"name over the header", [](Img& s) { put32(s, mdl_rec(s, 0) + 24, 8); }},
      {"extension outside", [](Img& s) { put32(s, mdl_rec(s, 1) + 16, static_cast<u32>(s.size() - 8)); }},
      {"two models, one extension", [](Img& s) { put32(s, mdl_rec(s, 0) + 16, get32(s, mdl_rec(s, 1) + 16)); }},
      {"wall chunk past the image", [](Img& s) { store_be32(&s[get32(s, mdl_rec(s, 1) + 28)], 0xFFFF0); }},
      {"compressed model past the image", [](Img& s) { put32(s, get32(s, mdl_rec(s, 1)) + 8, 0x00100000); }},
      {"compressed model of nothing", [](Img& s) { put32(s, get32(s, mdl_rec(s, 1)) + 4, 0); }},
      {"track outside", [](Img& s) { put32(s, chunk(s, FLD_CNK_FSQD) + 12, static_cast<u32>(s.size())); }},
      {"track over a table", [](Img& s) { put32(s, chunk(s, FLD_CNK_FEMV) + 12, track_of(s, FLD_CNK_FSQD)); }},
      {"key size not words", [](Img& s) { put16(s, track_of(s, FLD_CNK_FSQD) + 10, 6); }},
      {"key smaller than the kind's", [](Img& s) { put16(s, track_of(s, FLD_CNK_FPMV) + 10, 8); }},
      {"no keys", [](Img& s) { put16(s, track_of(s, FLD_CNK_FEMV) + 2, 0); }},
      {"keys past the image", [](Img& s) { put16(s, track_of(s, FLD_CNK_FEMV) + 2, 0x7FFF); }},
      {"light keys past the chunk", [](Img& s) { put16(s, chunk(s, FLD_CNK_FLGT) + 16 + 2, 3); }},
      {"palette keys past the image", [](Img& s) { put16(s, track_of(s, FLD_CNK_FPAM) + 4, 0x7FFF); }},
      {"palette record outside", [](Img& s) { put32(s, chunk(s, FLD_CNK_FPAM) + 12, static_cast<u32>(s.size() - 4)); }},
      {"texture outside", [](Img& s) { put32(s, chunk(s, FLD_CNK_FTEX) + 12, static_cast<u32>(s.size())); }},
      {"texture count past the chunk", [](Img& s) { put32(s, chunk(s, FLD_CNK_FTEX) + 8, 0x40000000); }},
      {"sequence records past the chunk", [](Img& s) { put32(s, chunk(s, FLD_CNK_FSEQ) + 8, 9); }},
      {"table records past the chunk", [](Img& s) { put32(s, chunk(s, FLD_CNK_FTTB) + 8, 9); }},
  };
  const Img good = map_build(base());
  {
    _FLD_ENV* f = fld_init2(load(good), 1);
    ASSERT_NE(f, nullptr) << last_dev_line();
    fld_term_free(f);
    // Freed blocks come back after two frames; a heap state taken sooner would still count them
    // and the comparisons below would fail.
    frames(2);
  }
  const HeapState before = heaps();
  for (const Case& c : cases) {
    Img img = good;
    c.damage(img);
    // Emptied so that last_dev_line() can only return a line from this case.
    err_print_buf_max = err_print_buf_cur = 0;
    _FLD_HDR* h = load(img);
    EXPECT_EQ(fld_init2(h, 1), nullptr) << c.what;
    EXPECT_NE(last_dev_line().find("image refused"), std::string::npos) << c.what << ": " << last_dev_line();
    // A refused image still belongs to the caller, even with 1 as the second argument, so it is
    // freed here before the heaps are compared. The sound image above was left to fld_term_free.
    _vq_free(h);
    EXPECT_TRUE(heaps() == before) << c.what;
  }
}

TEST_F(FldDamaged, RecordsNamingWhatTheFieldLacksAreSkipped) {
  struct Case {
    const char* what;
    std::function<void(Img&)> damage;
    // Looks for the mark that setup leaves on a skipped record: obj_id -1, a null texture list, or
    // a hidden part with a null model.
    std::function<bool(_FLD_ENV*)> skipped;
  };
  // Part records are 64 bytes, so 16 + 64 + 28 is the model number of part 1. Sequence records
  // start at 12 with part, group and track as 16-bit numbers; track 1 is the first bad one, as the
  // group has one track.
  const Case cases[] = {
      {"part of no model", [](Img& s) { put32(s, chunk(s, FLD_CNK_FMAP) + 16 + 64 + 28, 99); },
       [](_FLD_ENV* f) { return (f->map->obj[1].flag & FOBJ_HIDDEN) && !f->map->obj[1].model; }},
      {"sequence of no part", [](Img& s) { put16(s, chunk(s, FLD_CNK_FSEQ) + 12, 99); },
       [](_FLD_ENV* f) { return f->seq->obj[0].obj_id == -1; }},
      {"sequence of no group", [](Img& s) { put16(s, chunk(s, FLD_CNK_FSEQ) + 14, 5); },
       [](_FLD_ENV* f) { return f->seq->obj[0].obj_id == -1; }},
      {"sequence of no track", [](Img& s) { put16(s, chunk(s, FLD_CNK_FSEQ) + 16, 1); },
       [](_FLD_ENV* f) { return f->seq->obj[0].obj_id == -1; }},
      {"part move of no part", [](Img& s) { put32(s, track_of(s, FLD_CNK_FPMV) + 20, 77); },
       [](_FLD_ENV* f) { return f->pmv->pmv_mot[0]->obj_id == -1; }},
      {"palette binding of no palette", [](Img& s) { put16(s, chunk(s, FLD_CNK_FPLP) + 16, 4); },
       [](_FLD_ENV* f) { return f->plp->data[0].obj_id == -1; }},
      {"texture table of no model", [](Img& s) { put16(s, chunk(s, FLD_CNK_FTTB) + 16, 9); },
       [](_FLD_ENV* f) { return f->mdl->data[0].gmo->tex_list == nullptr; }},
      {"texture table of no texture", [](Img& s) { put16(s, chunk(s, FLD_CNK_FTTB) + 12, 9); },
       [](_FLD_ENV* f) { return f->mdl->data[0].gmo->tex_list == nullptr; }},
      {"texture table of no material", [](Img& s) { put16(s, chunk(s, FLD_CNK_FTTB) + 14, 3); },
       [](_FLD_ENV* f) { return f->mdl->data[0].gmo->tex_list == nullptr; }},
  };
  const Img good = map_build(base());
  {
    _FLD_ENV* f = fld_init2(load(good), 1);
    ASSERT_NE(f, nullptr);
    ASSERT_NE(f->mdl->data[0].gmo->tex_list, nullptr);  // the table binds model 0 when sound
    fld_term_free(f);
    frames(2);
  }
  for (const Case& c : cases) {
    Img img = good;
    c.damage(img);
    err_print_buf_max = err_print_buf_cur = 0;
    _FLD_ENV* f = fld_init2(load(img), 1);
    ASSERT_NE(f, nullptr) << c.what << ": " << last_dev_line();
    EXPECT_TRUE(c.skipped(f)) << c.what;
    EXPECT_NE(last_dev_line().find("skipped"), std::string::npos) << c.what << ": " << last_dev_line();
    // Walls are set and removed with the bad record still in the field, because this step also has
    // to cope with a part that has no model.
    fld_atb_set(f);
    fld_atb_del(f);
    fld_term_free(f);
    frames(2);
  }
}

TEST_F(FldDamaged, AnImageSetUpOnceIsRefusedTheSecondTime) {
  _FLD_HDR* h = load(map_build(base()));
  _FLD_ENV* f = fld_init2(h, 0);
  ASSERT_NE(f, nullptr);
  // The refusal must leave the image usable, as f still works on it and is freed afterwards.
  EXPECT_EQ(fld_init2(h, 0), nullptr);  // its offsets are addresses now
  fld_term_free(f);
}
