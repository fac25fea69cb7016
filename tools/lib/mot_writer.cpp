/*
 * Lays a motion description out as one flat image in either byte order. The description is checked
 * first; then key arrays and records are appended to a growing buffer, and their offsets are kept
 * in records that are stored once complete. The head and the track table have their room reserved
 * at the front but are filled last, because they point at everything behind them. Sparse keyframes
 * become one key per frame before being quantised, so both input forms share one path. Finished
 * images can then be wrapped into a pack as a list.
 */
#include "tools/lib/mot_writer.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include "base/byte_order.h"
#include "engine/vq_mot.h"
#include "tools/lib/pack_writer.h"

namespace {
// Clamps instead of wrapping: 32768, which a component equal to its scale produces, becomes 32767.
s16 round_s16(f64 v) { return s16(std::clamp<f64>(std::lround(v), -32768, 32767)); }

// The image being built and its byte order. Places are handed out as offsets, not pointers, since
// each growth may move the storage.
struct Out {
  std::vector<u8> b;
  bool big;
  // Pads to the alignment, appends n zero bytes and returns where they start: at size 50, take(8)
  // returns 52 and leaves size 60. With n = 0 it only pads.
  size_t take(size_t n, size_t align = 4) {
    const size_t at = GH_ALIGN_UP(b.size(), align);
    b.resize(at + n);
    return at;
  }
  void w16(size_t at, u16 v) { big ? store_be16(&b[at], v) : store_le16(&b[at], v); }
  void w32(size_t at, u32 v) { big ? store_be32(&b[at], v) : store_le32(&b[at], v); }
  void wf(size_t at, f32 v) { w32(at, std::bit_cast<u32>(v)); }
  // A record written in host order, then put into the stored order.
  template <class T>
  void rec(size_t at, const T& r, const Layout& l) {
    // The bytes are swapped in place, field by field as the layout describes. Swapping is its own
    // inverse, so the little-endian to host conversion also serves for writing.
    std::memcpy(&b[at], &r, l.size);
    big ? layout_host_to_be(l, &b[at]) : layout_le_to_host(l, &b[at]);
  }
  // Stores keys of four s16 and returns their offset. 0 stands for no keys and cannot be mistaken
  // for a real offset, because mot_build reserves the head first.
  u32 keys(const std::vector<std::array<s16, 4>>& k) {
    if (k.empty()) return 0;
    const size_t at = take(8 * k.size());
    for (size_t i = 0; i < k.size(); ++i)
      for (int c = 0; c < 4; ++c) w16(at + 8 * i + 2 * c, u16(k[i][c]));
    return u32(at);
  }
};

template <class V, class F>
std::vector<std::array<s16, 4>> quantise(const std::vector<V>& v, F f) {
  std::vector<std::array<s16, 4>> k;
  for (const V& x : v) k.push_back(f(x));
  return k;
}

std::array<f32, 3> blend(const std::array<f32, 3>& a, const std::array<f32, 3>& b, f64 t) {
  std::array<f32, 3> r;
  for (int i = 0; i < 3; ++i) r[size_t(i)] = f32(a[size_t(i)] + (b[size_t(i)] - a[size_t(i)]) * t);
  return r;
}

// Along the shorter arc between two unit quaternions.
std::array<f32, 4> blend(const std::array<f32, 4>& a, std::array<f32, 4> b, f64 t) {
  f64 c = 0;
  for (int i = 0; i < 4; ++i) c += f64(a[size_t(i)]) * b[size_t(i)];
  // q and -q are the same rotation, so flipping one of them when the dot product is negative picks
  // the shorter way round.
  if (c < 0) {
    for (f32& x : b) x = -x;
    c = -c;
  }
  f64 wa = 1 - t, wb = t;
  // Spherical weights, except for nearly equal quaternions, where sin(th) nears 0 and the linear
  // weights set above are kept. With c = 0.7071 (th = 45 degrees) and t = 0.5 both weights are
  // 0.3827 / 0.7071 = 0.541.
  if (c < 0.9999) {
    const f64 th = std::acos(std::min(c, 1.0));
    wa = std::sin((1 - t) * th) / std::sin(th);
    wb = std::sin(t * th) / std::sin(th);
  }
  std::array<f32, 4> r;
  for (int i = 0; i < 4; ++i) r[size_t(i)] = f32(wa * a[size_t(i)] + wb * b[size_t(i)]);
  return r;
}

// Keyframes at 2 and 4 with end frame 4.5 give six keys: frames 0 to 2 hold the first value, frame
// 3 is the half-way blend, and frames 4 and 5 hold the last. Frames must rise strictly, as the
// blend divides by the distance between neighbours. No keyframes give no keys.
template <size_t N>
std::vector<std::array<f32, N>> sample(const std::vector<MotKeyframe<N>>& k, f32 end_frame) {
  for (size_t i = 1; i < k.size(); ++i)
    if (!(k[i].frame > k[i - 1].frame)) throw std::invalid_argument("mot_build: keyframes out of frame order");
  std::vector<std::array<f32, N>> out;
  if (k.empty()) return out;
  const int last = int(std::ceil(std::max(end_frame, 0.0f)));
  size_t j = 0;  // the last keyframe at or before the frame
  for (int f = 0; f <= last; ++f) {
    while (j + 1 < k.size() && k[j + 1].frame <= f32(f)) ++j;
    if (f32(f) <= k.front().frame) out.push_back(k.front().v);
    else if (j + 1 == k.size()) out.push_back(k.back().v);
    else out.push_back(blend(k[j].v, k[j + 1].v, (f - f64(k[j].frame)) / (f64(k[j + 1].frame) - k[j].frame)));
  }
  return out;
}

// The per-frame keys of one kind: given per frame, or sampled from keyframes.
template <size_t N>
std::vector<std::array<f32, N>> frames_of(const std::vector<std::array<f32, N>>& per_frame,
                                          const std::vector<MotKeyframe<N>>& at, f32 end_frame) {
  // Giving both forms is refused rather than letting one silently win.
  if (at.empty()) return per_frame;
  if (!per_frame.empty()) throw std::invalid_argument("mot_build: keys given per frame and as keyframes");
  return sample(at, end_frame);
}
}  // namespace

std::vector<std::array<f32, 3>> mot_sample(const std::vector<MotKeyframe<3>>& k, f32 end_frame) {
  return sample(k, end_frame);
}
std::vector<std::array<f32, 4>> mot_sample(const std::vector<MotKeyframe<4>>& k, f32 end_frame) {
  return sample(k, end_frame);
}

// Each component is stored as a fraction of e in 1/32768 steps: {1.5, -3, 0} has e = 3 and becomes
// {16384, -32768, 0, 3}.
std::array<s16, 4> mot_quantise_vec(const std::array<f32, 3>& v) {
  f64 m = 0;
  for (f32 c : v) m = std::max(m, std::fabs(f64(c)));
  const f64 e = std::ceil(m);
  // Only the zero vector gets here, and it would otherwise divide by zero.
  if (e == 0) return {0, 0, 0, 0};
  return {round_s16(v[0] / e * 32768), round_s16(v[1] / e * 32768), round_s16(v[2] / e * 32768), s16(std::min(e, 32767.0))};
}

std::array<s16, 4> mot_quantise_quat(const std::array<f32, 4>& q) {
  return {round_s16(q[0] * 4096.0), round_s16(q[1] * 4096.0), round_s16(q[2] * 4096.0), round_s16(q[3] * 4096.0)};
}

namespace {
[[noreturn]] void refuse(const std::string& why) { throw std::invalid_argument("mot_build: " + why); }

// Keys of one kind are one per whole frame from 0 to the end frame rounded
// up, or none (the track's base value).
void check_count(size_t n, size_t frames, const char* what, size_t t) {
  if (n != 0 && n != frames)
    refuse("track " + std::to_string(t) + " has " + std::to_string(n) + " " + what + " keys where " +
           std::to_string(frames) + " (one per whole frame) or 0 are meant");
}

// The rules of the format that a reader relies on.
void check(const MotDesc& d) {
  // Written as a negated comparison so that NaN is refused too. The upper limit keeps the key
  // count, at most 65535, within the u16 fields of the track record.
  if (!(d.end_frame >= 0) || d.end_frame > 65534) refuse("end frame out of range");
  if (d.tracks.size() > 512) refuse("more tracks than a model holds objects");
  // Has to agree with the number of keys sample() makes: end frame 4.5 gives 5 + 1 = 6.
  const size_t frames = size_t(std::ceil(d.end_frame)) + 1;
  for (size_t t = 0; t < d.tracks.size(); ++t) {
    const MotTrack& tr = d.tracks[t];
    if (tr.flag & ~(ANIM_OPT12 | ANIM_NO_BASE_PS | ANIM_NO_BASE_ROT)) refuse("unknown track flag");
    // Sparse keyframes pass by handing in the expected count, since sampling will produce exactly
    // that many. Their order is checked later, in sample().
    check_count(tr.pos_at.empty() ? tr.pos.size() : frames, frames, "position", t);
    check_count(tr.rot_at.empty() ? tr.rot.size() : frames, frames, "rotation", t);
    check_count(tr.scl_at.empty() ? tr.scl.size() : frames, frames, "scale", t);
    // The count is stored in a u16.
    if (tr.vis.size() > 0xFFFF) refuse("too many visibility keys");
    // The first key must sit at frame 0 and each later one strictly after its predecessor, so two
    // keys on one frame are refused.
    for (size_t k = 0; k < tr.vis.size(); ++k)
      if (k == 0 ? tr.vis[0][0] != 0 : tr.vis[k][0] <= tr.vis[k - 1][0])
        refuse("visibility keys of track " + std::to_string(t) + " not rising from frame 0");
  }
  for (const MotMorph& m : d.morphs) check_count(m.keys.size(), frames, "morph weight", 0);
  if (!d.name_crc.empty()) {
    if (d.name_crc.size() != d.tracks.size()) refuse("one name hash per track is meant");
    // The sign is tested before the cast, which would turn a negative index into a huge one.
    for (const auto& c : d.name_crc)
      if (c[1] < 0 || size_t(c[1]) >= d.tracks.size()) refuse("a name hash names a track past the last");
  }
}
}  // namespace

std::vector<u8> mot_build(const MotDesc& d) {
  check(d);
  Out o{{}, d.big};
  const s32 nobj = s32(d.tracks.size());
  // Room for the head (48 bytes) and 80 bytes per track. It must be the first thing taken: the
  // records are later written at these fixed places, and with two tracks the first key array lands
  // at 208.
  o.take(48 + 80 * d.tracks.size());
  s32 flag = d.big ? MOT_BIG : 0;
  std::vector<_PS2_ANIM> anims(d.tracks.size());
  for (size_t t = 0; t < d.tracks.size(); ++t) {
    const MotTrack& tr = d.tracks[t];
    const auto pos = frames_of(tr.pos, tr.pos_at, d.end_frame);
    const auto rot = frames_of(tr.rot, tr.rot_at, d.end_frame);
    const auto scl = frames_of(tr.scl, tr.scl_at, d.end_frame);
    _PS2_ANIM& a = anims[t];
    // Leaves the offsets of absent key arrays at 0.
    std::memset(&a, 0, sizeof a);
    a.npos = u16(pos.size());
    a.nrot = u16(rot.size());
    a.nscl = u16(scl.size());
    a.nopt = u16(tr.vis.size());
    a.flag = tr.flag;
    std::memcpy(a.base_pos, tr.base_pos, sizeof a.base_pos);
    std::memcpy(a.base_rot, tr.base_rot, sizeof a.base_rot);
    std::memcpy(a.base_scl, tr.base_scl, sizeof a.base_scl);
    a.pos.raw = o.keys(quantise(pos, mot_quantise_vec));
    a.rot.raw = o.keys(quantise(rot, mot_quantise_quat));
    a.scl.raw = o.keys(quantise(scl, mot_quantise_vec));
    if (!tr.vis.empty()) {
      // Visibility keys are big-endian in both forms.
      const size_t w = (tr.flag & ANIM_OPT12) ? 12 : 8;
      // In the 12-byte form the third word of each key stays zero, as take() left it.
      const size_t at = o.take(w * tr.vis.size());
      for (size_t i = 0; i < tr.vis.size(); ++i) {
        store_be32(&o.b[at + w * i], u32(tr.vis[i][0]));
        store_be32(&o.b[at + w * i + 4], u32(tr.vis[i][1]));
      }
      a.opt.raw = u32(at);
    }
  }
  u32 morph = 0;
  for (size_t i = 0; i < d.morphs.size(); ++i) {
    const MotMorph& m = d.morphs[i];
    // Each record is followed directly by its keys, then padding to 16: six keys take 16 + 24 = 40
    // bytes, padded to 48. Only the first record's offset is kept; the last field of each says
    // whether another follows.
    const size_t at = o.take(16 + 4 * m.keys.size(), 16);
    if (!i) morph = u32(at);
    _PS2_MORPH_MOTION r{u16(m.keys.size()), m.morph_idx, m.weight, {}, i + 1 < d.morphs.size() ? 1u : 0u};
    r.key.raw = 0;
    o.rec(at, r, kMorphMotionLayout);
    for (size_t k = 0; k < m.keys.size(); ++k) o.wf(at + 16 + 4 * k, m.keys[k]);
    o.take(0, 16);
  }
  if (!d.morphs.empty()) flag |= MOT_MORPH;
  // Reserved even when there is nothing to put in it, so the head's ext offset is always set;
  // absent parts keep offset 0 and their flag clear.
  const size_t ext = o.take(32);
  _PS2_MOTION_EXT e{};
  if (!d.name_crc.empty()) {
    flag |= MOT_NAME_CRC;
    const size_t at = o.take(8 * d.name_crc.size());
    for (size_t i = 0; i < d.name_crc.size(); ++i) {
      o.w32(at + 8 * i, u32(d.name_crc[i][0]));
      o.w32(at + 8 * i + 4, u32(d.name_crc[i][1]));
    }
    e.name_crc.raw = u32(at);
  }
  if (!d.se.empty()) {
    flag |= MOT_SE;
    const size_t at = o.take(8 * d.se.size());
    for (size_t i = 0; i < d.se.size(); ++i) {
      o.w16(at + 8 * i, d.se[i].frame);
      o.b[at + 8 * i + 3] = d.se[i].flag;
      o.w32(at + 8 * i + 4, u32(d.se[i].no));
    }
    e.se.raw = u32(at);
  }
  o.rec(ext, e, kMotionExtLayout);
  // The track records can be stored now that all their key offsets are known.
  for (size_t t = 0; t < anims.size(); ++t) o.rec(48 + 80 * t, anims[t], kAnimLayout);
  _PS2_MOTION h;
  std::memset(&h, 0, sizeof h);
  h.start_frame = d.start_frame;
  h.end_frame = d.end_frame;
  h.frame_rate = d.frame_rate;
  h.nobj = nobj;
  h.flag = flag;
  h.morph_mot.raw = morph;
  h.ext.raw = u32(ext);
  o.rec(0, h, kMotionHeadLayout);
  // Pads the whole image to a multiple of 32 bytes.
  o.take(0, 32);
  return o.b;
}

std::vector<u8> mot_list_build(const std::vector<std::vector<u8>>& motions) {
  if (motions.empty() || motions[0].empty()) throw std::invalid_argument("mot_list_build: motion 0 (the fallback) absent");
  return mot_list_build_unchecked(motions);
}

std::vector<u8> mot_list_build_unchecked(const std::vector<std::vector<u8>>& motions) {
  std::vector<PackEntry> e;
  // Empty motions are passed on as well, so that entry i remains motion i.
  for (size_t i = 0; i < motions.size(); ++i) e.push_back({"m" + std::to_string(i) + ".mot", motions[i]});
  return pack_build(e);
}
