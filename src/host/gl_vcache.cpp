// Reuse of the vertex stage's output for draws in display lists met again
// with the same bytes.
#include "host/gl_vcache.h"
#include <algorithm>
#include <cstring>
#include "base/byte_order.h"
#include "sdk/gx.h"
#include <xxhash.h>

namespace glr {

void VertexInputs::take(const State& s) {
  std::memcpy(pos_mtx, s.pos_mtx, sizeof pos_mtx);
  std::memcpy(nrm_mtx, s.nrm_mtx, sizeof nrm_mtx);
  std::memcpy(tex_mtx, s.tex_mtx, sizeof tex_mtx);
  std::memcpy(proj, s.proj, sizeof proj);
  cur_mtx = s.cur_mtx;
  zscale = s.zscale;
  zoffset = s.zoffset;
  num_texgens = s.num_texgens;
  std::memcpy(texgen, s.texgen, sizeof texgen);
  num_chans = s.num_chans;
  chans_read = channels_read(s);
  std::memcpy(chan, s.chan, sizeof chan);
  std::memcpy(amb, s.amb, sizeof amb);
  std::memcpy(mat, s.mat, sizeof mat);
  std::memcpy(light, s.light, sizeof light);
  std::memcpy(array, s.array, sizeof array);
}

// Bit patterns are compared: a NaN matrix entry matches itself. Of the
// matrices only those the draw reads: every slot when its vertices carry
// matrix indices (desc), else the current position and normal matrix and
// the texture matrices its coordinate generators name.
bool VertexInputs::same(const State& s, const u8 desc[21]) const {
  // The matrices first: they are what differs between one model's draws
  // from frame to frame (a walker's) and between its variants.
  if (cur_mtx != s.cur_mtx) return false;
  if (desc[0]) {
    if (std::memcmp(pos_mtx, s.pos_mtx, sizeof pos_mtx) || std::memcmp(nrm_mtx, s.nrm_mtx, sizeof nrm_mtx))
      return false;
  } else {
    const u32 slot = (cur_mtx / 3) % 10;
    if (std::memcmp(pos_mtx[slot], s.pos_mtx[slot], sizeof pos_mtx[slot]) ||
        std::memcmp(nrm_mtx[slot], s.nrm_mtx[slot], sizeof nrm_mtx[slot]))
      return false;
  }
  if (!(num_texgens == s.num_texgens && num_chans == s.num_chans && chans_read == channels_read(s) &&
        !std::memcmp(&zscale, &s.zscale, 4) && !std::memcmp(&zoffset, &s.zoffset, 4) &&
        !std::memcmp(proj, s.proj, sizeof proj) && !std::memcmp(chan, s.chan, sizeof chan) &&
        !std::memcmp(light, s.light, sizeof light) && !std::memcmp(amb, s.amb, sizeof amb) &&
        !std::memcmp(mat, s.mat, sizeof mat) && !std::memcmp(texgen, s.texgen, sizeof texgen) &&
        !std::memcmp(array, s.array, sizeof array)))
    return false;
  for (u32 t = 0; t < num_texgens && t < 8; ++t) {
    if (desc[1 + t]) return !std::memcmp(tex_mtx, s.tex_mtx, sizeof tex_mtx);
    const u32 mid = texgen[t].mtx;
    if (mid >= 30 && mid < 60 && std::memcmp(tex_mtx[(mid - 30) / 3], s.tex_mtx[(mid - 30) / 3], sizeof tex_mtx[0]))
      return false;
  }
  return true;
}

void assemble(u8 prim, std::vector<OutVertex>& verts, std::vector<OutVertex>& scratch) {
  if (prim != GX_QUADS) return;
  scratch.clear();
  for (size_t i = 0; i + 3 < verts.size(); i += 4)
    for (int k : {0, 1, 2, 0, 2, 3}) scratch.push_back(verts[i + size_t(k)]);
  verts.swap(scratch);
}

namespace {
// The array elements a draw's indexed attributes reach (the draw was built,
// so every index lies inside its array).
void indexed_ranges(const State& s, u32 fmt, u32 count, const u8* data, const gxs::VtxState& vs,
                    std::vector<VertexCache::Entry::Range>& out) {
  u64 lo[21], hi[21];
  u32 esz[21], size[21];
  bool any = false;
  for (u32 a = 0; a < 21; ++a) {
    lo[a] = ~0ull;
    hi[a] = 0;
    esz[a] = gxs::attr_size(a, vs.fmt[fmt][a]);
    size[a] = vs.desc[a] == 1 ? esz[a] : vs.desc[a] == 2 ? 1 : vs.desc[a] == 3 ? 2 : 0;
    any |= vs.desc[a] >= 2;
  }
  if (!any) return;
  const u8* p = data;
  for (u32 n = 0; n < count; ++n)
    for (u32 a = 0; a < 21; ++a) {
      if (!size[a]) continue;
      if (vs.desc[a] >= 2) {
        const u32 index = vs.desc[a] == 2 ? p[0] : load_be16(p);
        if (index != (vs.desc[a] == 2 ? 0xFFu : 0xFFFFu)) {
          const u64 off = u64(index) * s.array[a].stride;
          lo[a] = std::min(lo[a], off);
          hi[a] = std::max(hi[a], off + esz[a]);
        }
      }
      p += size[a];
    }
  for (u32 a = 0; a < 21; ++a)
    if (hi[a] > lo[a]) out.push_back({from_addr32<const u8>(s.array[a].base) + lo[a], hi[a] - lo[a]});
}
}  // namespace

bool VertexCache::current(const Entry& e) const {
  if (!e.made) return false;
  for (const Entry::Range& r : e.reads)
    if (gh_written_stamp(r.p, r.n) >= e.made) return false;
  return true;
}

VertexCache::Entry* VertexCache::get(const State& s, u8 prim, u32 fmt, u32 count, const u8* data, u32 bytes,
                                     const gxs::VtxState& vs) {
  const u64 key = XXH3_64bits(data, bytes);
  if (count_ >= kMaxEntries && !entries_.count(key)) clear();
  std::vector<Entry>& variants = entries_[key];
  Entry* stale = nullptr;
  for (Entry& e : variants) {
    if (!current(e)) {
      stale = &e;
      continue;
    }
    // The variants of one hash differ by their state: that is compared
    // before the bytes, which are compared last, once for the one found.
    if (e.prim != prim || e.fmt != fmt || e.count != count || e.bytes.size() != bytes ||
        std::memcmp(e.desc, vs.desc, sizeof e.desc) || std::memcmp(e.afmt, vs.fmt[fmt], sizeof e.afmt) ||
        !e.in.same(s, e.desc) || std::memcmp(e.bytes.data(), data, bytes))
      continue;
    e.used = run_;
    ++hits;
    return &e;
  }
  // Built into a variant whose bytes changed, a new one, or in place of the
  // least recently used; its GL objects serve again.
  Entry* e = stale;
  if (!e && variants.size() < kMaxVariants) {
    variants.emplace_back();
    ++count_;
    e = &variants.back();
  }
  if (!e)
    e = &*std::min_element(variants.begin(), variants.end(),
                           [](const Entry& a, const Entry& b) { return a.used < b.used; });
  e->uploaded = false;
  e->extent_made = false;
  e->reads.clear();
  if (!build_vertices(s, fmt, count, data, vs, e->verts)) {
    e->made = 0;  // never current: the next draw there builds again
    return nullptr;
  }
  assemble(prim, e->verts, scratch_);
  e->prim = prim;
  e->fmt = fmt;
  e->count = count;
  std::memcpy(e->desc, vs.desc, sizeof e->desc);
  std::memcpy(e->afmt, vs.fmt[fmt], sizeof e->afmt);
  e->in.take(s);
  e->made = generation_;
  e->used = run_;
  e->bytes.assign(data, data + bytes);
  indexed_ranges(s, fmt, count, data, vs, e->reads);
  ++builds;
  return e;
}

void VertexCache::drop(Entry& e) {
  if (on_drop) on_drop(e);
  --count_;
}

void VertexCache::new_run() {
  generation_ = gh_written_advance();
  if (++run_ % 64) return;
  for (auto it = entries_.begin(); it != entries_.end();) {
    std::vector<Entry>& v = it->second;
    for (size_t i = v.size(); i-- > 0;) {
      if (run_ - v[i].used > 16 || !current(v[i])) {
        drop(v[i]);
        v.erase(v.begin() + std::ptrdiff_t(i));
      }
    }
    it = v.empty() ? entries_.erase(it) : std::next(it);
  }
}

void VertexCache::clear() {
  for (auto& [k, v] : entries_)
    for (Entry& e : v) drop(e);
  entries_.clear();
  count_ = 0;
}

}  // namespace glr
