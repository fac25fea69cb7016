// Effect packs, effect files and the elements they load (effect_res.h).
#include "effect/effect_res.h"
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <map>
#include <string>
#include <vector>
#include "base/trace.h"
#include "effect/eff_model_find.h"
#include "effect/effect_bref.h"
#include "engine/vq_file_size.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_mot.h"
#include "engine/vq_sys.h"
#include "engine/vqfa.h"
#include "game/debug_print.h"
#include "game/u_etc.h"
#include "platform/snd_if.h"

// Loads effect packs and effect files, converts their big-endian images in place, and starts the
// loads of the models, motions, particles, waves, textures and sounds they name. A pack's init
// enters each usable file into a ring kept in the pack's own user area, and each entry then goes
// through the effect file's init. That init checks all records before converting one, keeps
// pointers into the image, and waits until what it started has settled. The lists below are shared
// by all files, and the done functions give back what the matching init took.
_RESOURCE_WORK pac_res_root;
_RESOURCE_WORK eff_res_root;
_RESOURCE_WORK mdl_res_root;
_RESOURCE_WORK mot_res_root;
_RESOURCE_WORK ptc_res_root;
_RESOURCE_WORK sw_res_root;
_RESOURCE_WORK tex_res_root;

namespace {
// ---- layouts, one per record shape ----
constexpr LayoutField kHeaderFields[] = {GH_FIELD(EFF_HEADER, tag_max, S16), GH_FIELD(EFF_HEADER, tag, Addr32)};
// Text fields are listed as Bytes so that their characters keep their order, while the numbers
// around them are swapped.
constexpr LayoutField kElementFields[] = {GH_FIELD(EFF_ELEMENT, frame_1, S16), GH_FIELD(EFF_ELEMENT, frame_2, S16),
                                          GH_FIELD(EFF_ELEMENT, name, Bytes)};
constexpr LayoutField kBrefDataFields[] = {GH_FIELD(EFF_BREF_DATA, name, Bytes)};
constexpr LayoutField kMotionFields[] = {GH_FIELD(EFF_MOTION, name, Bytes)};
constexpr LayoutField kTrackFields[] = {GH_FIELD(EFF_TRACK, frame_1, S16), GH_FIELD(EFF_TRACK, frame_2, S16),
                                        GH_FIELD(EFF_TRACK, pad, U16), GH_FIELD(EFF_TRACK, st, F32),
                                        GH_FIELD(EFF_TRACK, ed, F32)};
constexpr LayoutField kLinkFields[] = {GH_FIELD(EFF_LINK, name, Bytes), GH_FIELD(EFF_LINK, command, Bytes)};
constexpr LayoutField kSeDataFields[] = {GH_FIELD(EFF_SE_DATA, dmy2, U16), GH_FIELD(EFF_SE_DATA, crc, U32)};
constexpr LayoutField kSeFields[] = {GH_FIELD(EFF_SE, frame_1, S16), GH_FIELD(EFF_SE, frame_2, S16),
                                     GH_FIELD(EFF_SE, vol, U16), GH_FIELD(EFF_SE, crc, U32)};
constexpr LayoutField kTgtzFields[] = {
    GH_FIELD(EFF_TGTZ, id, S16),       GH_FIELD(EFF_TGTZ, id2, S16),      GH_FIELD(EFF_TGTZ, name, Bytes),
    GH_FIELD(EFF_TGTZ, frame_1, S16),  GH_FIELD(EFF_TGTZ, frame_2, S16),  GH_FIELD(EFF_TGTZ, imapct_1, S16),
    GH_FIELD(EFF_TGTZ, imapct_2, S16), GH_FIELD(EFF_TGTZ, shift_1, F32), GH_FIELD(EFF_TGTZ, shift_2, F32)};
constexpr LayoutField kShadowFields[] = {GH_FIELD(EFF_SHADOW, pad, U16), GH_FIELD(EFF_SHADOW, shadow, F32)};
constexpr LayoutField kOutlineFields[] = {GH_FIELD(EFF_OUTLINE, pad, U16)};

constexpr Layout kElement{"element", sizeof(EFF_ELEMENT), kElementFields};
constexpr Layout kBrefData{"bref_data", sizeof(EFF_BREF_DATA), kBrefDataFields};
constexpr Layout kMotion{"motion", sizeof(EFF_MOTION), kMotionFields};
// convert_records recognises a track by the address of this object, so a track kind given another
// layout would keep its start and end values interleaved.
constexpr Layout kTrack{"track", sizeof(EFF_TRACK), kTrackFields};
constexpr Layout kLink{"link", sizeof(EFF_LINK), kLinkFields};
constexpr Layout kSeData{"se_data", sizeof(EFF_SE_DATA), kSeDataFields};
constexpr Layout kSe{"se", sizeof(EFF_SE), kSeFields};
constexpr Layout kTgtz{"btl_tgtz", sizeof(EFF_TGTZ), kTgtzFields};
constexpr Layout kShadow{"shadow", sizeof(EFF_SHADOW), kShadowFields};
constexpr Layout kOutline{"outline", sizeof(EFF_OUTLINE), kOutlineFields};

using W = _EFFECT_FILE_WORK;
// The kinds, in kind order.
const EffKind kKinds[] = {
    {EFK_MODEL, 36, &kElement, &W::model_c, kEffModelMax, " model 最大数を超えています"},
    {EFK_PTC, 36, &kElement, &W::ptc_c, kEffPtcMax, " ptc 最大数を超えています"},
    {EFK_SWAVE, 36, &kElement, &W::swave_c, kEffSwaveMax, " swave 最大数を超えています"},
    {EFK_BREF_DATA, 32, &kBrefData, &W::bref_data_c, kEffBrefDataMax, " bref 最大数を超えています"},
    {EFK_BREF, 36, &kElement, &W::bref_c, kEffBrefMax, " bref_play 最大数を超えています"},
    {EFK_MOTION, 32, &kMotion, &W::motion_c, kEffMotionMax, " motion 最大数を超えています"},
    {EFK_POS, 40, &kTrack, &W::pos_c, kEffTrackMax, " pos 最大数を超えています"},
    {EFK_SCL, 40, &kTrack, &W::scl_c, kEffTrackMax, " scl 最大数を超えています"},
    {EFK_ROT, 40, &kTrack, &W::rot_c, kEffTrackMax, " rot 最大数を超えています"},
    {EFK_COLOR, 40, &kTrack, &W::color_c, kEffTrackMax, " color 最大数を超えています"},
    {EFK_LINK, 32, &kLink, &W::link_c, kEffLinkMax, " link or link2 最大数を超えています"},
    {EFK_LPOS, 40, &kTrack, &W::lpos_c, kEffTrackMax, " lpos 最大数を超えています"},
    {EFK_LINK2, 32, &kLink, &W::link_c, kEffLinkMax, " link or link2 最大数を超えています"},
    {EFK_SE_DATA, 8, &kSeData, &W::se_data_c, kEffSeDataMax, " se_data 最大数を超えています"},
    {EFK_SE3D, 12, &kSe, &W::se3d_c, kEffSe3dMax, " se3d 最大数を超えています"},
    {EFK_SE, 12, &kSe, &W::se_c, kEffSeMax, " se 最大数を超えています"},
    {EFK_TGTZ, 48, &kTgtz, &W::tgtz_c, kEffTrackMax, " btl_tgtz 最大数を超えています"},
    {EFK_SHADOW, 8, &kShadow, &W::shadow_c, kEffTrackMax, " shadow 最大数を超えています"},
    {EFK_OUTLINE, 4, &kOutline, &W::outline_c, kEffTrackMax, " outline 最大数を超えています"},
    {EFK_WORLD, 4, &kOutline, &W::world_c, kEffTrackMax, " world 最大数を超えています"},
};

_RESOURCE_WORK* default_read(_RESOURCE_WORK* head, const char* fname, s32 id, const char* name, s32 user_size, s32 flag,
                             ResourceFunc init_func, ResourceFunc done_func, s32 opt) {
  return resource_read(head, fname, id, name, user_size, flag, init_func, done_func, opt);
}
void default_wait() { TsWait(1); }
constexpr EffectLoader kDefaultLoader{default_read, default_wait};
// Only the pointer is held, so a loader set from outside must stay alive as long as it is in use.
const EffectLoader* g_loader = &kDefaultLoader;

// The three lines of a refusal or an overflow: where, which file, what.
void say(s32 line, const _RESOURCE_WORK* rec, const char* what) {
  debug_print_addf("%s %d", "effect", line);
  debug_print_add(rec->name);
  debug_print_add(what);
}

// A name field read within its bytes.
template <size_t N>
std::string field(const char (&f)[N]) {
  // A name may fill its field with no closing zero; strnlen then stops at N instead of running
  // into the next field.
  return std::string(f, strnlen(f, N));
}

// Does no checking of its own: offsets must come from a walk that check_records has passed. The
// record sizes in kKinds are all multiples of 4, so each record keeps the alignment of the first.
template <class T>
T* at(u8* base, u64 off) {
  return reinterpret_cast<T*>(base + off);
}

_EFFECT_FILE_WORK* work_of(_RESOURCE_WORK* rec) { return static_cast<_EFFECT_FILE_WORK*>(rec->user); }

// The extension goes into the file name only. The record is registered under the bare name with id
// 0, which is how effect_model_find looks a model up.
_RESOURCE_WORK* read_element(_RESOURCE_WORK* head, const std::string& name, const char* ext, s32 user, s32 flag,
                             ResourceFunc init, ResourceFunc done) {
  const std::string fname = name + ext;
  return g_loader->read(head, fname.c_str(), 0, name.c_str(), user, flag, init, done, 0);
}

// Checks every record before anything is converted: a kind the format knows,
// the record inside the file. The header is read in the order it is in.
bool check_records(_RESOURCE_WORK* rec, u8* data, u64 size, s32 tag_max) {
  // Records vary in length, so the next one can be found only when the kind of the current one is
  // known. The kind is a single byte, which reads the same before and after conversion, so this
  // walk also works on a prepared image. A tag_max of zero or less passes as a file without
  // records.
  u64 off = sizeof(EFF_HEADER);
  for (s32 i = 0; i < tag_max; ++i) {
    // This guards the read of the kind byte; the test further down guards the rest of the record.
    // With 40 bytes after the header, a 36-byte model record fits, and a 32-byte motion record
    // after it starts inside the file but would end at 68, so it is refused as cut.
    if (off >= size) {
      say(__LINE__, rec, " records past the end of the file");
      return false;
    }
    const EffKind* k = effect_kind(data[off]);
    if (!k) {
      say(__LINE__, rec, " 対応外のデータが含まれています");
      gh_trace("id : %d", data[off]);
      return false;
    }
    if (off + k->size > size) {
      say(__LINE__, rec, " a record cut by the end of the file");
      return false;
    }
    off += k->size;
  }
  return true;
}

// Converts the records to host order; tracks from start/end pairs into
// st then ed; the sound names of kinds 20 and 21 into sound ids.
void convert_records(u8* data, s32 tag_max, s32 opt) {
  // Must run once per image and only after check_records has passed, because effect_kind's answer
  // is used without a null test and a second swap would undo the first.
  u64 off = sizeof(EFF_HEADER);
  for (s32 i = 0; i < tag_max; ++i) {
    const EffKind* k = effect_kind(data[off]);
    layout_be_to_host(*k->layout, data + off);
    if (k->layout == &kTrack) {
      auto* t = at<EFF_TRACK>(data, off);
      // The eight floats are copied out first because st and ed are rewritten over the same bytes.
      // Values 1 2 3 4 5 6 7 8 become st 1 3 5 7 and ed 2 4 6 8; done in place, st[1] = 3 would
      // destroy the 2 that ed[0] still needs.
      f32 v[8];
      std::memcpy(v, t->st, sizeof v);
      for (int c = 0; c < 4; ++c) {
        t->st[c] = v[2 * c];
        t->ed[c] = v[2 * c + 1];
      }
    }
    // With sound switched off the values stay as they are, and take_records skips the sound
    // records, so nothing reads them as ids. EFK_SE records are not translated in either case.
    if (!(opt & EFF_OPT_NO_SOUND)) {
      if (k->kind == EFK_SE_DATA) at<EFF_SE_DATA>(data, off)->crc = u32(Crc2SoundId(at<EFF_SE_DATA>(data, off)->crc));
      if (k->kind == EFK_SE3D) at<EFF_SE>(data, off)->crc = u32(Crc2SoundId(at<EFF_SE>(data, off)->crc));
    }
    off += k->size;
  }
}

// The caller has already compared the count with the kind's limit. Where a kind also has a res
// array, its slot must be filled before this call, because the count moves on here and both arrays
// share one index.
template <class T, size_t N>
void keep(s32& count, T* (&tags)[N], T* rec) {
  tags[count++] = rec;
}

// Step 2 over a checked, prepared file: keeps every record and starts the loads.
void take_records(_RESOURCE_WORK* rec, _EFFECT_FILE_WORK* w, u8* data, s32 tag_max) {
  const s32 opt = rec->flag;
  // What a resident file names is made resident too, so its elements are loaded with the same
  // lifetime as the file.
  const s32 res_flag = (rec->flag & RES_RESIDENT) ? RES_RESIDENT : 0;
  u64 off = sizeof(EFF_HEADER);
  // The offset advances in the loop's step, so the records left out by a continue below are still
  // stepped over.
  for (s32 i = 0; i < tag_max; off += effect_kind(data[off])->size, ++i) {
    const EffKind* k = effect_kind(data[off]);
    const bool sound = k->kind == EFK_SE_DATA || k->kind == EFK_SE3D || k->kind == EFK_SE;
    if (sound && (opt & EFF_OPT_NO_SOUND)) continue;
    // Records beyond the limit are reported and dropped, and the rest of the file is still taken.
    // EFK_LINK and EFK_LINK2 count into the same link_c, so the limit holds for both kinds
    // together.
    if (w->*k->count >= k->limit) {
      say(__LINE__, rec, k->message);
      continue;
    }
    u8* r = data + off;
    switch (k->kind) {
      case EFK_MODEL: {
        auto* e = at<EFF_ELEMENT>(r, 0);
        // model_res[i] belongs to model_tag[i]. If the read answers null the record is kept all
        // the same, with a null slot that the waiting and freeing loops skip.
        w->model_res[w->model_c] = read_element(&mdl_res_root, field(e->name), ".mdl", sizeof(EFF_MODEL_USER),
                                                res_flag, model_file_init, model_file_done);
        keep(w->model_c, w->model_tag, e);
        break;
      }
      case EFK_MOTION: {
        auto* e = at<EFF_MOTION>(r, 0);
        w->motion_res[w->motion_c] = read_element(&mot_res_root, field(e->name), ".mot", sizeof(EFF_MOTION_USER),
                                                  res_flag, motion_file_init, motion_file_done);
        keep(w->motion_c, w->motion_tag, e);
        break;
      }
      case EFK_PTC: {
        auto* e = at<EFF_ELEMENT>(r, 0);
        // The init function is chosen here because it receives nothing but the record: the keep
        // variant makes the texture resident along with a resident file.
        w->ptc_res[w->ptc_c] = read_element(&ptc_res_root, field(e->name), ".ptc", sizeof(EFF_TEX_USER), res_flag,
                                            res_flag ? ptc_tex_read_keep : ptc_tex_read_normal, ptc_tex_done);
        keep(w->ptc_c, w->ptc_tag, e);
        break;
      }
      case EFK_SWAVE: {
        auto* e = at<EFF_ELEMENT>(r, 0);
        w->swave_res[w->swave_c] = read_element(&sw_res_root, field(e->name), ".sw", sizeof(EFF_TEX_USER), res_flag,
                                                swave_tex_read, swave_tex_done);
        keep(w->swave_c, w->swave_tag, e);
        break;
      }
      case EFK_BREF_DATA: {
        auto* e = at<EFF_BREF_DATA>(r, 0);
        // Unlike the other elements, a null here keeps neither slot nor record, so this file will
        // not later free a set that it did not load.
        _RESOURCE_WORK* set = effect_bref_data_read(field(e->name).c_str(), res_flag ? 1 : 0);
        if (!set) break;  // already loaded by another file (or not loadable): not counted
        w->bref_data_res[w->bref_data_c] = set;
        keep(w->bref_data_c, w->bref_data_tag, e);
        break;
      }
      case EFK_BREF: keep(w->bref_c, w->bref_tag, at<EFF_ELEMENT>(r, 0)); break;
      case EFK_POS: keep(w->pos_c, w->pos_tag, at<EFF_TRACK>(r, 0)); break;
      case EFK_SCL: keep(w->scl_c, w->scl_tag, at<EFF_TRACK>(r, 0)); break;
      case EFK_ROT: keep(w->rot_c, w->rot_tag, at<EFF_TRACK>(r, 0)); break;
      case EFK_COLOR: keep(w->color_c, w->color_tag, at<EFF_TRACK>(r, 0)); break;
      case EFK_LPOS: keep(w->lpos_c, w->lpos_tag, at<EFF_TRACK>(r, 0)); break;
      case EFK_LINK:
      case EFK_LINK2: keep(w->link_c, w->link_tag, at<EFF_LINK>(r, 0)); break;
      case EFK_TGTZ: keep(w->tgtz_c, w->tgtz_tag, at<EFF_TGTZ>(r, 0)); break;
      case EFK_SHADOW: keep(w->shadow_c, w->shadow_tag, at<EFF_SHADOW>(r, 0)); break;
      case EFK_OUTLINE: keep(w->outline_c, w->outline_tag, at<EFF_OUTLINE>(r, 0)); break;
      case EFK_WORLD: keep(w->world_c, w->world_tag, at<EFF_OUTLINE>(r, 0)); break;
      case EFK_SE_DATA: {
        auto* e = at<EFF_SE_DATA>(r, 0);
        // With EFF_OPT_SE_NOLOAD the record is still kept but no load is started; effect_file_done
        // tests the same option so that loads and frees stay paired.
        if (!(opt & EFF_OPT_SE_NOLOAD)) LoadSeSmf(w->se_group, SoundIdGroup(s32(e->crc)), 1);
        keep(w->se_data_c, w->se_data_tag, e);
        break;
      }
      case EFK_SE3D: keep(w->se3d_c, w->se3d_tag, at<EFF_SE>(r, 0)); break;
      case EFK_SE: keep(w->se_c, w->se_tag, at<EFF_SE>(r, 0)); break;
      default: break;
    }
  }
}

// Polls the first n slots one after another, giving up a turn through the loader between looks.
// Null slots count as finished, and so does a load that ended without becoming ready, so a failed
// element does not hold the file up forever.
template <size_t N>
void wait_settled(_RESOURCE_WORK* const (&res)[N], s32 n) {
  for (s32 i = 0; i < n; ++i)
    while (res[i] && !effect_res_settled(res[i])) g_loader->wait();
}

// Must run after the particle and wave records have settled, since their init functions are what
// fill in u->tex. The list is packed: elements that failed or have no texture leave no gap, so
// tex_res[i] need not belong to ptc_res[i]. The pointers are borrowed, and the element that read a
// texture releases it.
void collect_textures(_EFFECT_FILE_WORK* w, _RESOURCE_WORK* const* res, s32 n) {
  for (s32 i = 0; i < n; ++i) {
    if (!res[i] || !(res[i]->flag & RES_READY) || w->tex_c >= kEffTexMax) continue;
    auto* u = static_cast<EFF_TEX_USER*>(res[i]->user);
    if (u->flag & 0x1) w->tex_res[w->tex_c++] = u->tex;
  }
}

// The texture named at `at` of a ".ptc" or ".sw" image, read from the same
// folder into the texture list.
void tex_read(_RESOURCE_WORK* rec, u64 name_at, bool keep_it, const char* what) {
  auto* u = static_cast<EFF_TEX_USER*>(rec->user);
  const u64 size = vq_file_size(rec->file);
  const char* p = static_cast<const char*>(rec->file);
  // The name must end with a zero inside the file. In a 140-byte image with the name at 128,
  // twelve bytes without a zero give len 12, and 128 + 12 reaches the size, so it is refused; an
  // empty name is refused as well.
  const size_t len = size > name_at ? strnlen(p + name_at, size - name_at) : 0;
  if (size <= name_at || name_at + len >= size || len == 0) {
    debug_print_addf("%s %s: no texture name (%u bytes)", what, rec->fname, unsigned(size));
    return;
  }
  const std::string tex(p + name_at, len);
  const char* slash = std::strrchr(rec->fname, '/');
  // Keeps the folder up to and including the last slash: "a/b/x.ptc" naming "t.tex" gives
  // "a/b/t.tex". Without a slash the texture name is used alone.
  const std::string path = std::string(rec->fname, slash ? size_t(slash - rec->fname + 1) : 0) + tex;
  u->tex = g_loader->read(&tex_res_root, path.c_str(), 0, tex.c_str(), 0, keep_it ? RES_RESIDENT : 0, nullptr, nullptr,
                          0);
  // Bit 0x1 says that a texture is held; collect_textures and ptc_tex_done both go by it and not
  // by the pointer.
  if (u->tex) u->flag |= 0x1;
}

void free_all(_RESOURCE_WORK** res, s32 n) {
  for (s32 i = 0; i < n; ++i)
    if (res[i]) resource_free_res(res[i]);
}
}  // namespace

const Layout kEffHeaderLayout{"effect header", sizeof(EFF_HEADER), kHeaderFields};

// Answers null for an unknown kind. Only check_records tests for that; the later walks over the
// same records rely on it having done so.
const EffKind* effect_kind(u32 kind) {
  for (const EffKind& k : kKinds)
    if (k.kind == kind) return &k;
  return nullptr;
}

void effect_res_test_reset() {
  for (_RESOURCE_WORK* h : {&pac_res_root, &eff_res_root, &mdl_res_root, &mot_res_root, &ptc_res_root, &sw_res_root,
                            &tex_res_root})
    resource_head_init(h);
  g_loader = &kDefaultLoader;
}

// Null brings the default loader back. The loader is not copied, so it has to outlive its use.
void effect_loader_set(const EffectLoader* loader) { g_loader = loader ? loader : &kDefaultLoader; }

bool effect_res_settled(const _RESOURCE_WORK* r) {
  // A free request counts as settled only once loading has stopped: RES_FREE_REQ alone is settled,
  // RES_FREE_REQ with RES_LOADING is not, because the load is still running.
  return (r->flag & RES_READY) || (r->flag & (RES_LOADING | RES_FREE_REQ)) == RES_FREE_REQ;
}

// ---- effect files ----
void effect_file_init(_RESOURCE_WORK* rec) {
  _EFFECT_FILE_WORK* w = work_of(rec);
  w->res = rec;
  auto* data = static_cast<u8*>(rec->file);
  // opt holds the entry's byte size (an effect file of a pack), else the
  // file layer's.
  const u64 size = rec->opt > 0 ? u64(rec->opt) : vq_file_size(rec->file);
  // The header is read in place, hence the demand for 4-byte alignment. A bad file is marked as
  // refused instead of being freed here; pac_file_init and the viewer look at that mark
  // afterwards.
  if (!data || size < sizeof(EFF_HEADER) || reinterpret_cast<std::uintptr_t>(data) % 4 != 0) {
    say(__LINE__, rec, " not an effect file");
    w->refused = 1;
    return;
  }
  auto* h = reinterpret_cast<EFF_HEADER*>(data);
  // The tag word holds the first record's address once the file is
  // prepared: a cached image parsed again is not converted twice.
  const bool prepared = h->tag == addr32(data + sizeof(EFF_HEADER));
  // In a fresh image the count is still big-endian, and it is needed before anything may be
  // converted, so it is loaded byte-wise: 00 05 gives 5. A prepared image already holds it in host
  // order.
  const s32 tag_max = prepared ? h->tag_max : s16(load_be16(&h->tag_max));
  if (!check_records(rec, data, size, tag_max)) {
    w->refused = 1;
    return;
  }
  if (!prepared) {
    layout_be_to_host(kEffHeaderLayout, h);
    convert_records(data, tag_max, rec->flag);
    // Stamped last, when all records are in host order, so the mark stands only on a fully
    // converted image.
    h->tag = addr32(data + sizeof(EFF_HEADER));
  }
  // Being resident wins over the option: a resident file uses group 0 even with EFF_OPT_SE_GROUP2
  // set. Otherwise the option gives group 2, and its absence group 1.
  w->se_group = (rec->flag & RES_RESIDENT) ? 0 : (rec->flag & EFF_OPT_SE_GROUP2) ? 2 : 1;
  take_records(rec, w, data, tag_max);
  // From here on the order matters: particles and waves must settle before their textures can be
  // collected, and the textures are waited for only after that. The function returns once
  // everything the file named has settled.
  wait_settled(w->model_res, w->model_c);
  wait_settled(w->motion_res, w->motion_c);
  wait_settled(w->ptc_res, w->ptc_c);
  wait_settled(w->swave_res, w->swave_c);
  collect_textures(w, w->ptc_res, w->ptc_c);
  collect_textures(w, w->swave_res, w->swave_c);
  wait_settled(w->tex_res, w->tex_c);
  wait_settled(w->bref_data_res, w->bref_data_c);
  while (LoadSeSync()) g_loader->wait();
}

void effect_file_done(_RESOURCE_WORK* rec) {
  _EFFECT_FILE_WORK* w = work_of(rec);
  free_all(w->model_res, w->model_c);
  free_all(w->motion_res, w->motion_c);
  free_all(w->ptc_res, w->ptc_c);
  free_all(w->swave_res, w->swave_c);
  free_all(w->bref_data_res, w->bref_data_c);
  // One free for each sound record kept, matching the one LoadSeSmf call each made in
  // take_records.
  if (!(rec->flag & (EFF_OPT_NO_SOUND | EFF_OPT_SE_NOLOAD)))
    for (s32 i = 0; i < w->se_data_c; ++i) FreeSeSmf(w->se_group);
  // Zeroed counts make a second call find nothing to free. The entries of tex_res are only
  // dropped, as they are released through their particle and wave records.
  w->model_c = w->motion_c = w->ptc_c = w->swave_c = w->bref_data_c = w->se_data_c = w->tex_c = 0;
}

// ---- packs ----
_RESOURCE_WORK* pac_file_ring(_RESOURCE_WORK* pack) { return static_cast<_RESOURCE_WORK*>(pack->user); }

_RESOURCE_WORK* pac_file_read(const char* name, s32 keep, u32 options) {
  const s32 flag = s32(options) | (keep ? RES_RESIDENT : 0);
  // The user area of a pack record is itself a list head, which is why its size is that of a whole
  // record; pac_file_init sets it up.
  return resource_read(&pac_res_root, name, 0, name, sizeof(_RESOURCE_WORK), flag, pac_file_init, pac_file_done, 0);
}

_RESOURCE_WORK* pac_file_entry(const char* name, void* data, s32 flags, u32 options) {
  // Only the resident bit of flags reaches the record. RES_OWN_FILE travels separately, as the
  // last argument, and tells whether the record owns the data.
  const s32 flag = s32(options) | (flags & RES_RESIDENT);
  return resource_entry(&pac_res_root, name, 0, name, sizeof(_RESOURCE_WORK), flag, pac_file_init, pac_file_done, 0,
                        data, flags & RES_OWN_FILE);
}

// Does not wait: a pack that is still loading answers null, just like an unknown one.
// pac_file_find_wait is the waiting counterpart.
_RESOURCE_WORK* pac_file_find(const char* name, s32) {
  _RESOURCE_WORK* r = resource_find(&pac_res_root, 0, name);
  return r && (r->flag & RES_READY) ? r : nullptr;
}

_RESOURCE_WORK* pac_file_find_wait(const char* name, s32) { return resource_find_wait(&pac_res_root, 0, name); }

namespace {
// A pack's present entries while its files are entered.
struct EnteredFile {
  // Position in the pack's directory, not in this list, which leaves out empty entries.
  s32 index;
  // Byte offsets from the start of the pack; end is one past the last byte.
  u64 at, end;
  std::string name;
  bool bad;
};
// Keyed by pack, because another pack may be entered while one waits for its files. Adding or
// erasing other keys in a std::map leaves references to this pack's list valid.
std::map<const _RESOURCE_WORK*, std::vector<EnteredFile>> s_entering;
}  // namespace

void pac_file_init(_RESOURCE_WORK* pack) {
  _RESOURCE_WORK* ring = pac_file_ring(pack);
  // Done before the directory is checked, so that pac_file_done finds a proper, empty ring even
  // for a damaged pack.
  resource_head_init(ring);
  const u64 size = vq_file_size(pack->file);
  if (!vqfa_check(pack->file, size)) {
    debug_print_addf("effect pack %s: damaged directory", pack->name);
    return;
  }
  // The files are converted in place: the directory is read whole first,
  // and a file lying over the directory or over another file is refused.
  // The list outlives the loop below, which waits while each file loads
  // what it names: it is kept where a run ended meanwhile still reaches it.
  std::vector<EnteredFile>& files = s_entering[pack];
  files.clear();
  const s32 n = vqfa_nfile(pack->file);
  // First byte after the directory. With three entries of 16 bytes it lies 48 bytes past the
  // header, and a file starting below that would overwrite the directory when converted.
  const u64 dir_end = sizeof(VqfaHeader) + u64(n) * u64(vqfa_loc_size(pack->file));
  auto* base = static_cast<u8*>(pack->file);
  for (s32 i = 0; i < n; ++i) {
    const s32 sz = vqfa_size(pack->file, i);
    // An empty entry is left out, but the ones after it keep their directory index, so index 2
    // still means the third entry when entry 1 is empty.
    if (sz == 0) continue;
    const char* entry = vqfa_name(pack->file, i);
    // Sized for the whole entry name and its zero, then cut to the length that local_name_get
    // really wrote; otherwise the trailing zeros would stay part of the string.
    std::string local(std::strlen(entry) + 1, '\0');
    local_name_get(local.data(), entry, "/\\");
    local.resize(std::strlen(local.c_str()));
    const u64 at = u64(static_cast<u8*>(vqfa_data(pack->file, i)) - base);
    files.push_back({i, at, at + u64(sz), local, at < dir_end});
  }
  {
    std::vector<EnteredFile*> by_at;
    // These pointers reach into files, so nothing may be added to it while by_at is in use.
    for (EnteredFile& e : files) by_at.push_back(&e);
    std::sort(by_at.begin(), by_at.end(), [](const EnteredFile* a, const EnteredFile* b) { return a->at < b->at; });
    EnteredFile* reach = nullptr;  // the entry ending furthest so far
    for (EnteredFile* e : by_at) {
      // Comparing with the furthest end, not just the neighbour, catches files nested in a long
      // one. For 100-300, 120-150 and 200-250, the third clears the second but still lies inside
      // the first, so all three are marked. A file that starts exactly where another ends is fine.
      if (reach && e->at < reach->end) e->bad = reach->bad = true;
      if (!reach || e->end > reach->end) reach = e;
    }
  }
  for (const EnteredFile& e : files) {
    if (e.bad) {
      debug_print_addf("effect pack %s: entry %d overlaps the directory or another file", pack->name, e.index);
      continue;
    }
    // Files are found by name: a second entry of a name would only share
    // the first one's record (and outlive the pack's release).
    if (resource_find(ring, 0, e.name.c_str())) {
      debug_print_addf("effect pack %s: entry %d repeats the name %.40s", pack->name, e.index, e.name.c_str());
      continue;
    }
    // The file's image stays inside the pack's memory, so the record does not own it. Its byte
    // length is passed as opt, which effect_file_init takes as the size, and the directory index
    // becomes the id that pac_file_work searches for.
    _RESOURCE_WORK* f = resource_entry(ring, pack->name, e.index, e.name.c_str(), sizeof(_EFFECT_FILE_WORK),
                                       pack->flag & EFF_OPT_MASK, effect_file_init, effect_file_done,
                                       s32(e.end - e.at), base + e.at, 0);
    // A refused file goes at once: the pack is ready without it.
    if (f && work_of(f)->refused) resource_free_res(f);
  }
  // Ends the life of the list, so files must not be touched after this.
  s_entering.erase(pack);
}

// The files hold pointers into the pack's image, so they have to go when the pack does.
void pac_file_done(_RESOURCE_WORK* pack) { resource_all_free(pac_file_ring(pack)); }

_EFFECT_FILE_WORK* pac_file_work(_RESOURCE_WORK* pack, s32 index) {
  if (!pack || !(pack->flag & RES_READY)) return nullptr;
  // With a null name the search goes by id, the directory index. An entry that was empty, refused
  // or overlapping has no record, and the answer is null.
  _RESOURCE_WORK* f = resource_find(pac_file_ring(pack), index, nullptr);
  return f && (f->flag & RES_READY) ? work_of(f) : nullptr;
}

// ---- elements ----
_RESOURCE_WORK* effect_model_read(const char* name, s32 keep) {
  const std::string fname = std::string(name) + ".mdl";
  // Goes straight to the resource layer, so a loader set with effect_loader_set has no part in
  // this read. The bare name and id 0 match what read_element uses for models.
  return resource_read(&mdl_res_root, fname.c_str(), 0, name, sizeof(EFF_MODEL_USER), keep ? RES_RESIDENT : 0,
                       model_file_init, model_file_done, 0);
}

void model_file_init(_RESOURCE_WORK* rec) {
  auto* u = static_cast<EFF_MODEL_USER*>(rec->user);
  u->model = InitModelData(rec->file, vq_file_size(rec->file));
  // If no model could be made the bit stays clear and effect_model_find answers null, even though
  // the record itself becomes ready.
  if (u->model) u->flag |= 0x1;
}

void model_file_done(_RESOURCE_WORK* rec) {
  auto* u = static_cast<EFF_MODEL_USER*>(rec->user);
  if (u->model) FreeModelWork(u->model);
  // Clearing the pointer and the flag keeps a later lookup or a second call from reaching the
  // freed model.
  u->model = nullptr;
  u->flag = 0;
}

void motion_file_init(_RESOURCE_WORK* rec) {
  auto* u = static_cast<EFF_MOTION_USER*>(rec->user);
  u->motion = InitMotionData(static_cast<_PS2_MOTION*>(rec->file));
  if (u->motion) u->flag |= 0x1;
}

void motion_file_done(_RESOURCE_WORK*) {}

void ptc_tex_read_keep(_RESOURCE_WORK* rec) { tex_read(rec, 128, true, "ptc"); }
void ptc_tex_read_normal(_RESOURCE_WORK* rec) { tex_read(rec, 128, false, "ptc"); }

void swave_tex_read(_RESOURCE_WORK* rec) {
  // The flag word tested below takes four bytes, so a shorter file is turned away first.
  if (vq_file_size(rec->file) < 4) {
    debug_print_addf("sw %s: no texture name (%u bytes)", rec->fname, unsigned(vq_file_size(rec->file)));
    return;
  }
  // The word is big-endian: first bytes 00 00 00 40 have the bit set, and the name is then read at
  // 112. Without the bit no texture is read and the user flag stays clear, so collect_textures
  // passes the wave by.
  if (load_be32(rec->file) & 0x40) tex_read(rec, 112, false, "sw");
}

void ptc_tex_done(_RESOURCE_WORK* rec) {
  auto* u = static_cast<EFF_TEX_USER*>(rec->user);
  // Releases the texture only if tex_read got one; the reset below makes a repeated call harmless.
  if (u->flag & 0x1) resource_free_res(u->tex);
  u->flag = 0;
  u->tex = nullptr;
}

// Waves use the same user record as particles, so the same release serves both.
void swave_tex_done(_RESOURCE_WORK* rec) { ptc_tex_done(rec); }

_PS2_MODEL* effect_model_find(const char* name, s32) {
  if (!name) return nullptr;
  _RESOURCE_WORK* r = resource_find(&mdl_res_root, 0, name);
  // Never waits or starts a load: a model that is unknown or still loading, or whose data could
  // not be set up, gives null.
  if (!r || !(r->flag & RES_READY)) return nullptr;
  auto* u = static_cast<EFF_MODEL_USER*>(r->user);
  return (u->flag & 0x1) ? u->model : nullptr;
}
