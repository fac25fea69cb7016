/*
 * Builds an effect file as a header with the record count followed by records whose sizes depend
 * on their kind. For each EffRec, eff_build looks up the kind, fills a zeroed buffer in host order
 * through that kind's struct, converts it by the kind's layout and appends only the kind's size.
 * The helpers check names and arrange track values on the way.
 */
#include "tools/lib/eff_writer.h"
#include <cstring>
#include <stdexcept>
#include "effect/effect_res.h"
#include "engine/vq_fs.h"

namespace {
// Copies no NUL: the target must already be zeroed, and at most N - 1 characters are let in so
// that one zero remains. A NUL inside the name is refused, as it would end the name early.
template <size_t N>
void put_name(char (&dst)[N], const std::string& s, const char* what) {
  if (s.size() >= N || s.find('\0') != std::string::npos)
    throw std::invalid_argument(std::string("effect file: ") + what + " does not fit: " + s);
  std::memcpy(dst, s.data(), s.size());
}

// Start and end values alternate: st 1, 2, 3, 4 and ed 5, 6, 7, 8 are stored as 1, 5, 2, 6, 3, 7,
// 4, 8.
void put_track(EFF_TRACK& t, const EffRec& r) {
  t.frame_1 = r.frame_1;
  t.frame_2 = r.frame_2;
  // start x, end x, start y, end y, ... in the fields st then ed
  f32 v[8];
  for (int c = 0; c < 4; ++c) {
    v[2 * c] = r.st[c];
    v[2 * c + 1] = r.ed[c];
  }
  std::memcpy(t.st, v, sizeof v);
}

u32 crc_of(const EffRec& r) {
  if (r.sound.empty()) throw std::invalid_argument("effect file: a sound record without a sound name");
  return calc_crc_code(r.sound.c_str());
}
}  // namespace

EffRec eff_track(u8 kind, u8 id, s16 f1, s16 f2, const std::array<f32, 4>& st, const std::array<f32, 4>& ed) {
  EffRec r;
  r.kind = kind, r.id = id, r.frame_1 = f1, r.frame_2 = f2;
  for (int c = 0; c < 4; ++c) r.st[c] = st[size_t(c)], r.ed[c] = ed[size_t(c)];
  return r;
}

// The name cannot be left empty, because crc_of throws for a 3D sound without one.
EffRec eff_silent_hold(s16 frames) {
  EffRec hold;
  hold.kind = EFK_SE3D;
  hold.sound = "board_hold";
  hold.frame_2 = frames;
  return hold;
}

std::vector<u8> eff_build(const std::vector<EffRec>& recs) {
  // The count is stored in the header as an s16.
  if (recs.size() > 32767) throw std::invalid_argument("effect file: too many records");
  std::vector<u8> out(sizeof(EFF_HEADER));
  EFF_HEADER h{};
  h.tag_max = s16(recs.size());
  layout_host_to_be(kEffHeaderLayout, &h);
  std::memcpy(out.data(), &h, sizeof h);
  for (const EffRec& r : recs) {
    const EffKind* k = effect_kind(r.kind);
    if (!k) throw std::invalid_argument("effect file: invalid kind " + std::to_string(r.kind));
    // Zeroed anew for each record, so unset fields and the ends of names are 0. It must be at
    // least as large as the biggest k->size.
    alignas(4) u8 b[48] = {};
    b[0] = r.kind;
    switch (r.kind) {
      case EFK_MODEL: case EFK_PTC: case EFK_SWAVE: case EFK_BREF: {
        auto& e = *reinterpret_cast<EFF_ELEMENT*>(b);
        e.id = r.id;
        e.frame_1 = r.frame_1;
        e.frame_2 = r.frame_2;
        put_name(e.name, r.name, "name");
        break;
      }
      case EFK_BREF_DATA: put_name(reinterpret_cast<EFF_BREF_DATA*>(b)->name, r.name, "set name"); break;
      case EFK_MOTION: {
        auto& e = *reinterpret_cast<EFF_MOTION*>(b);
        e.id = r.id;
        put_name(e.name, r.name, "motion name");
        break;
      }
      case EFK_POS: case EFK_SCL: case EFK_ROT: case EFK_COLOR: case EFK_LPOS: {
        auto& t = *reinterpret_cast<EFF_TRACK*>(b);
        t.id = r.id;
        put_track(t, r);
        break;
      }
      case EFK_LINK: case EFK_LINK2: {
        auto& l = *reinterpret_cast<EFF_LINK*>(b);
        l.id = r.id;
        put_name(l.name, r.name, "node name");
        put_name(l.command, r.command, "command");
        l.link_id = r.link_id;
        break;
      }
      case EFK_SE_DATA: reinterpret_cast<EFF_SE_DATA*>(b)->crc = crc_of(r); break;
      case EFK_SE3D: case EFK_SE: {
        auto& s = *reinterpret_cast<EFF_SE*>(b);
        s.frame_1 = r.frame_1;
        s.frame_2 = r.frame_2;
        s.vol = r.vol;
        // Only the 3D sound is found by the CRC of its name; the plain one stores the number it is
        // given.
        s.crc = r.kind == EFK_SE3D ? crc_of(r) : r.sound_id;
        break;
      }
      case EFK_TGTZ: {
        auto& t = *reinterpret_cast<EFF_TGTZ*>(b);
        t.id = r.tgt_id;
        t.id2 = r.tgt_id2;
        put_name(t.name, r.name, "node name");
        t.frame_1 = r.frame_1;
        t.frame_2 = r.frame_2;
        t.imapct_1 = r.impact_1;
        t.imapct_2 = r.impact_2;
        t.shift_1 = r.shift_1;
        t.shift_2 = r.shift_2;
        break;
      }
      case EFK_SHADOW: {
        auto& s = *reinterpret_cast<EFF_SHADOW*>(b);
        s.id = r.id;
        s.shadow = r.shadow;
        break;
      }
      // Other kinds that effect_kind knows carry just an id here, so a new kind with more fields
      // needs its own case.
      default: reinterpret_cast<EFF_OUTLINE*>(b)->id = r.id; break;
    }
    layout_host_to_be(*k->layout, b);
    out.insert(out.end(), b, b + k->size);
  }
  return out;
}
