// The ".mdl" writer: lays the description out as the engine's chunk stream
// (records through the loader's own layout descriptions) and packs it with
// its texture pack and motion data.
#include "tools/lib/mdl_writer.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <stdexcept>
#include <tuple>
#include <array>
#include <bit>
#include "engine/vq_fs.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_mtx.h"
#include "tools/lib/pack_writer.h"

namespace {
using Bytes = std::vector<u8>;

void need(bool ok, const char* what) {
  if (!ok) throw std::invalid_argument(std::string("mdl_build: ") + what);
}

// Takes the offset before growing, then stores big-endian, as the stream's words are.
void put32(Bytes& b, u32 v) {
  const size_t at = b.size();
  b.resize(at + 4);
  store_be32(&b[at], v);
}
void putf(Bytes& b, f32 v) { put32(b, std::bit_cast<u32>(v)); }
// Aligns against the start of the whole stream, not of the current chunk.
void pad_to(Bytes& b, size_t align) { b.resize(GH_ALIGN_UP(b.size(), align), 0); }

// Takes the record by value because the byte swap works in place. The layout's size, not
// sizeof(R), decides how many bytes go out.
template <class R>
void put_rec(Bytes& b, R rec, const Layout& l) {
  layout_host_to_be(l, &rec);
  const auto* p = reinterpret_cast<const u8*>(&rec);
  b.insert(b.end(), p, p + l.size);
}

// Writes the id and a zero size, and returns an offset rather than a pointer, since the buffer may
// move as the chunk grows.
size_t open_chunk(Bytes& b, u32 id) {
  const size_t head = b.size();
  put32(b, id);
  put32(b, 0);
  return head;
}
// The size leaves out the 8-byte chunk head: a head at 0x40 in a stream now ending at 0x68 gets
// 0x20.
void close_chunk(Bytes& b, size_t head) { store_be32(&b[head + 4], u32(b.size() - head - 8)); }

// The string block: every name once, in the order first asked for.
struct Strings {
  std::string blob;
  std::map<std::string, u32> at;
  // Returns the name's offset in the blob. Adding "a", "bc", "a" gives 0, 2, 0, the terminator
  // counting as a byte.
  u32 add(const std::string& s) {
    auto it = at.find(s);
    if (it != at.end()) return it->second;
    const u32 off = u32(blob.size());
    blob += s;
    blob += '\0';
    at.emplace(s, off);
    return off;
  }
};

struct MeshPlace {
  size_t first = 0;  // stream offset of vertex 0
  u32 stride = 0;
};

// Builds one stream in b_ and is good for a single run(). Later steps use what earlier ones
// recorded: world matrices feed the boxes and base matrices, the object pass numbers the mesh
// sets, vertex places feed the morph references, and those feed the morphs. Offsets to mesh sets,
// vertices and morph data count from the stream's start.
class Writer {
 public:
  explicit Writer(const MdlDesc& d) : d_(d) {}
  Bytes run();

 private:
  void check() const;
  void world_matrices();
  void header();
  void objects();
  void materials();
  void meshsets();
  void mesh(const MdlObject& o, u32 oi, u32 mi);
  void base_matrices();
  void morph_refs();
  void morphs();
  void name_table();
  void strings();

  // Held by reference, so the description must outlive the writer.
  const MdlDesc& d_;
  Bytes b_;
  Strings str_;
  std::vector<std::array<std::array<f32, 4>, 4>> world_;
  std::vector<u32> meshset_of_;  // object -> SMDM index
  // Filled by mesh() under (object, mesh) and read by morph_refs() to turn vertex indices into
  // stream offsets.
  std::map<std::pair<u32, u32>, MeshPlace> place_;
  // Shared-vertex records: key (object, mesh, base vertex) -> record offset.
  std::map<std::tuple<u32, u32, u32>, u32> ref_at_;
  // Starts inside out so that the first vertex sets both ends; a minimum still above the maximum
  // means there were no vertices.
  _PS2_BBOX box_{{1e30f, 1e30f, 1e30f, 1}, {-1e30f, -1e30f, -1e30f, 1}};
  size_t header_at_ = 0;
};

// Runs before anything is written, as the later steps index objects, meshes, materials and
// vertices without testing again.
void Writer::check() const {
  const size_t nobj = d_.objects.size();
  need(nobj <= MDL_MAX_OBJ, "too many objects");
  for (size_t i = 0; i < nobj; ++i) {
    const MdlObject& o = d_.objects[i];
    // A parent's index must be below its child's, so one forward pass finds each parent's matrix
    // ready.
    need(o.parent < s32(i) && (i == 0) == (o.parent < 0), "objects must follow their parent, object 0 the root");
    for (const MdlMesh& m : o.meshes) {
      need(m.mtl < d_.materials.size(), "material index out of range");
      need(m.mtx_id.size() <= MDL_MAX_WEIGHT, "more than 8 weights");
      for (u16 k : m.mtx_id) need(k < nobj, "skin object out of range");
      need(!m.mtx_id.empty() || m.vtx_format == 3 || m.vtx_format == 2, "vertex format 2 or 3");
      need(m.mtx_id.empty() || o.skinned, "skinned meshes belong to a skinned object");
      need(m.vtx_format != 2 || !m.mtx_id.empty() || (d_.materials[m.mtl].flag & MTL_VTX_COLOR),
           "format 2 meshes need a vertex-colour material");
      // The count goes into 16 bits, both in the draw command and in the mesh head; 65535 is
      // itself a multiple of 3.
      need(!m.verts.empty() && m.verts.size() <= 0xFFFF && m.verts.size() % 3 == 0,
           "mesh vertex count (whole triangles, at most 65535 vertices)");
    }
  }
  // With field_textures the indices do not refer to this description's own textures, so only the
  // lower bound can be tested.
  for (const MdlMaterial& m : d_.materials)
    need(m.tex_id == -1 || (m.tex_id >= 0 && (d_.field_textures || size_t(m.tex_id) < d_.textures.size())),
         "texture index");
  for (const MdlMorph& t : d_.morphs) {
    need(t.verts.size() <= 0xFFFF, "morph vertex count");
    // The order of the tests matters: each index is proved before the next test uses it.
    for (const MdlMorphVertex& v : t.verts)
      need(v.object < nobj && v.mesh < d_.objects[v.object].meshes.size() &&
               v.vertex < d_.objects[v.object].meshes[v.mesh].verts.size(),
           "morph vertex out of range");
  }
}

// The engine's matrix code computes the writer's matrices, so that they
// match what it computes at run time to the bit; the caller's current matrix
// and stack level are kept (the writer works one level up).
struct MatrixLevel {
  MatrixLevel() {
    // Entry 2048 holds the sine's peak of 1 once the table is filled, so any other value calls for
    // the set-up.
    if (SinTbl[2048] != 1.0f) InitMatrixSystem();  // the sine table not yet filled
    PushMatrix();
  }
  ~MatrixLevel() { PopMatrix(); }
  // A copy would pop the matrix stack a second time.
  MatrixLevel(const MatrixLevel&) = delete;
  MatrixLevel& operator=(const MatrixLevel&) = delete;
};

// Starts from the parent's finished matrix, or the identity for the root, then applies
// translation, rotation and scale in that order.
void Writer::world_matrices() {
  const MatrixLevel level;
  world_.resize(d_.objects.size());
  for (size_t i = 0; i < d_.objects.size(); ++i) {
    const MdlObject& o = d_.objects[i];
    if (o.parent < 0)
      UnitCurMatrix();
    else
      SetCurMatrix(reinterpret_cast<const f32(*)[4]>(world_[o.parent].data()));
    if (!(o.flag & OBJ_NO_TRANS)) Translate(o.pos);
    if (!(o.flag & OBJ_NO_ROT)) RotateXYZ(o.rot);
    if (!(o.flag & OBJ_NO_SCALE)) Scale(o.scl);
    GetCurMatrix(reinterpret_cast<f32(*)[4]>(world_[i].data()));
  }
}

// Only reserves the space: counts, box and flags are filled in by run() at the end. _PS2_HEADER
// includes the 8-byte chunk head, hence the resize from header_at_.
void Writer::header() {
  header_at_ = open_chunk(b_, MDL_CNK_HEADER);
  b_.resize(header_at_ + sizeof(_PS2_HEADER), 0);
  close_chunk(b_, header_at_);
}

void Writer::objects() {
  const size_t head = open_chunk(b_, MDL_CNK_OBJ);
  put32(b_, 0);
  put32(b_, u32(d_.objects.size()));
  u32 nmset = 0;
  for (size_t i = 0; i < d_.objects.size(); ++i) {
    const MdlObject& o = d_.objects[i];
    _PS2_OBJ r{};
    std::copy(o.pos, o.pos + 3, r.pos);
    std::copy(o.rot, o.rot + 3, r.rot);
    std::copy(o.scl, o.scl + 3, r.scl);
    r.flag = o.flag | (o.base_matrix ? OBJ_BASE_MTX : 0) | (o.skinned ? OBJ_SKIN : 0);
    r.id = s16(i);
    r.scale[0] = r.scale[1] = r.scale[2] = r.scale[3] = 1.0f;
    // Mesh sets are numbered over objects that have meshes: if only objects 0 and 2 have some,
    // they get ids 0 and 1, and meshset_of_ becomes {0, 2}.
    if (!o.meshes.empty()) {
      r.flag |= OBJ_MESHSET;
      r.meshset_id = u16(nmset);
      meshset_of_.push_back(u32(i));
      ++nmset;
    }
    // Links are 1-based indices: the first child, the next sibling.
    for (size_t k = i + 1; k < d_.objects.size(); ++k)
      if (d_.objects[k].parent == s32(i)) {
        r.child.raw = u32(k + 1);
        break;
      }
    // A zero link means none. With parents -1, 0, 0, 1, object 0 gets child 2, object 1 gets child
    // 4 and sibling 3. The root is kept out of the sibling search.
    for (size_t k = i + 1; o.parent >= 0 && k < d_.objects.size(); ++k)
      if (d_.objects[k].parent == o.parent) {
        r.sibling.raw = u32(k + 1);
        break;
      }
    r.name.raw = str_.add(o.name);
    // The object's box: its own vertices (skinned ones are in model space).
    _PS2_BBOX ob{{1e30f, 1e30f, 1e30f, 1}, {-1e30f, -1e30f, -1e30f, 1}};
    for (const MdlMesh& m : o.meshes)
      for (const MdlVertex& v : m.verts) {
        // Two boxes grow here: the object's from the raw positions, the model's from w, which has
        // the world matrix applied unless the object is skinned.
        f32 w[3];
        if (o.skinned)
          std::copy(v.pos, v.pos + 3, w);
        else
          ApplyMatrix(w, reinterpret_cast<const f32(*)[4]>(world_[i].data()), v.pos);
        for (int k = 0; k < 3; ++k) {
          ob.min[k] = std::min(ob.min[k], v.pos[k]);
          ob.max[k] = std::max(ob.max[k], v.pos[k]);
          box_.min[k] = std::min(box_.min[k], w[k]);
          box_.max[k] = std::max(box_.max[k], w[k]);
        }
      }
    r.bbox = o.meshes.empty() ? _PS2_BBOX{} : ob;
    put_rec(b_, r, kMdlObjLayout);
  }
  close_chunk(b_, head);
}

void Writer::materials() {
  const size_t head = open_chunk(b_, MDL_CNK_MTL);
  put32(b_, 0);
  put32(b_, u32(d_.materials.size()));
  for (const MdlMaterial& m : d_.materials) {
    _PS2_MATERIAL r{};
    std::copy(m.emission, m.emission + 4, r.emission);
    std::copy(m.ambient, m.ambient + 4, r.ambient);
    std::copy(m.diffuse, m.diffuse + 4, r.diffuse);
    std::copy(m.specular, m.specular + 4, r.specular);
    r.flag = m.flag;
    r.tex_id = m.tex_id;
    r.tex_id2 = -1;
    r.transparency = m.transparency;
    put_rec(b_, r, kMdlMaterialLayout);
  }
  close_chunk(b_, head);
}

// One mesh: its head, then at the next 32-byte boundary one vertex group
// {0, draw command, count} (a no-operation byte makes a rigid mesh's group a
// display list) padded with zeros to 32 bytes.
void Writer::mesh(const MdlObject& o, u32 oi, u32 mi) {
  const MdlMesh& m = o.meshes[mi];
  const size_t head = b_.size();
  const bool skin = !m.mtx_id.empty();
  const u32 nw = u32(m.mtx_id.size());
  // Position and normal take 24 bytes. Two 16-bit texture coordinates make 28, plus 4 per weight;
  // format 2 instead adds 4 colour bytes and two floats, making 36.
  const u32 stride = skin ? 28 + 4 * nw : m.vtx_format == 2 ? 36 : 28;
  // The head is reserved now and copied in last, when the padded size is known.
  b_.resize(head + sizeof(_PS2_MESH), 0);
  pad_to(b_, 32);
  const size_t data = b_.size();
  b_.push_back(0);
  // 0x90 is the GX triangle-list command, with the vertex format in its low three bits.
  b_.push_back(u8(0x90 | (skin ? 3 : m.vtx_format)));  // triangles
  b_.push_back(u8(m.verts.size() >> 8));
  b_.push_back(u8(m.verts.size()));
  // Vertex 0 follows the four bytes of the group's head.
  place_[{oi, mi}] = MeshPlace{data + 4, stride};
  for (const MdlVertex& v : m.verts) {
    for (f32 f : v.pos) putf(b_, f);
    for (f32 f : v.nrm) putf(b_, f);
    if (!skin && m.vtx_format == 2) {
      b_.insert(b_.end(), v.rgba, v.rgba + 4);
      putf(b_, v.uv[0]);
      putf(b_, v.uv[1]);
    } else {
      for (f32 f : v.uv) {
        // Fixed point with 12 fraction bits: 0.5 becomes 2048. Values outside -8 to just under 8
        // are clamped rather than wrapped.
        const s16 q = s16(std::lround(std::clamp(f * 4096.0f, -32768.0f, 32767.0f)));
        b_.push_back(u8(u16(q) >> 8));
        b_.push_back(u8(q));
      }
    }
    if (skin)
      for (u32 k = 0; k < nw; ++k) putf(b_, v.weight[k]);
  }
  pad_to(b_, 32);
  _PS2_MESH r{};
  // Counted in 32-byte units: 36 vertices of 28 bytes plus the 4-byte head make 1012, padded to
  // 1024, so 32. Skinned meshes get 0.
  r.dma_size = skin ? 0 : u16((b_.size() - data) / 32);
  r.mtl_id = m.mtl;
  r.npoint = u16(m.verts.size());
  r.npoly = u16(m.verts.size() / 3);
  r.mesh_size = s32(b_.size() - head);
  for (u32 k = 0; k < nw; ++k) r.mtx_id[k] = m.mtx_id[k];
  r.nweight = s16(nw);
  layout_host_to_be(kMdlMeshLayout, &r);
  std::memcpy(&b_[head], &r, sizeof r);
}

// A table of offsets comes first, with one entry per mesh set in the order objects() numbered
// them, so that pass must have run.
void Writer::meshsets() {
  const size_t head = open_chunk(b_, MDL_CNK_MESHSET);
  put32(b_, 0);
  put32(b_, u32(meshset_of_.size()));
  const size_t table = b_.size();
  b_.resize(table + 4 * meshset_of_.size(), 0);
  for (size_t k = 0; k < meshset_of_.size(); ++k) {
    // Pad before taking the offset, or the table would point at the padding.
    pad_to(b_, 32);
    const u32 oi = meshset_of_[k];
    const MdlObject& o = d_.objects[oi];
    const size_t at = b_.size();
    store_be32(&b_[table + 4 * k], u32(at));
    b_.resize(at + sizeof(_PS2_MESHSET), 0);
    for (u32 mi = 0; mi < o.meshes.size(); ++mi) mesh(o, oi, mi);
    _PS2_MESHSET r{};
    r.size = s32(b_.size() - at);
    r.flag = o.meshset_flag;
    r.nmesh = u16(o.meshes.size());
    for (int i = 0; i < 4; ++i) r.bbox.min[i] = r.bbox.max[i] = 0;
    layout_host_to_be(kMdlMeshsetLayout, &r);
    std::memcpy(&b_[at], &r, sizeof r);
  }
  close_chunk(b_, head);
}

// Left out when no object asks for it. Otherwise every object gets 16 floats, the identity where
// not asked for, so that the object index still finds its matrix.
void Writer::base_matrices() {
  if (std::none_of(d_.objects.begin(), d_.objects.end(), [](const MdlObject& o) { return o.base_matrix; })) return;
  const size_t head = open_chunk(b_, MDL_CNK_BASE_MTX);
  put32(b_, 0);
  put32(b_, u32(d_.objects.size()));
  const MatrixLevel level;
  for (size_t i = 0; i < d_.objects.size(); ++i) {
    Mtx44 m;
    UnitCurMatrix();
    if (d_.objects[i].base_matrix) {
      SetCurMatrix(reinterpret_cast<const f32(*)[4]>(world_[i].data()));
      InverseCurMatrix();
    }
    GetCurMatrix(m);
    for (auto& row : m)
      for (f32 f : row) putf(b_, f);
  }
  close_chunk(b_, head);
}

// One reference record per base vertex a morph moves: every vertex of that
// mesh with the same position and normal shares it.
void Writer::morph_refs() {
  if (d_.morphs.empty()) return;
  const size_t head = open_chunk(b_, MDL_CNK_MORPH_REF);
  put32(b_, 0);
  // The number of records is known only once shared vertices have been merged, so the count is
  // patched in at the end.
  const size_t count_at = b_.size();
  put32(b_, 0);
  u32 n = 0;
  for (const MdlMorph& t : d_.morphs)
    for (const MdlMorphVertex& mv : t.verts) {
      const MdlMesh& m = d_.objects[mv.object].meshes[mv.mesh];
      const MdlVertex& base = m.verts[mv.vertex];
      // Compares bits, so 0.0 and -0.0 count as different. Texture coordinates are ignored, which
      // lets vertices split at a texture seam move together.
      auto same = [&](const MdlVertex& v) {
        return std::memcmp(v.pos, base.pos, sizeof v.pos) == 0 && std::memcmp(v.nrm, base.nrm, sizeof v.nrm) == 0;
      };
      u32 first = 0;
      while (!same(m.verts[first])) ++first;
      // The first matching vertex stands for the group: if vertices 4 and 9 coincide and a morph
      // names both, each gives key 4 and one record is written.
      const auto key = std::make_tuple(mv.object, mv.mesh, first);
      if (ref_at_.count(key)) continue;
      ref_at_[key] = u32(b_.size());
      const MeshPlace& pl = place_.at({mv.object, mv.mesh});
      std::vector<u32> refs;
      // For a mesh whose vertex 0 is at 0x100 with stride 28, vertex 3 gives 0x100 + 84 = 0x154.
      for (u32 j = 0; j < m.verts.size(); ++j)
        if (same(m.verts[j])) refs.push_back(u32(pl.first + size_t(j) * pl.stride));
      _PS2_MORPH_REF r{};
      r.vx = base.pos[0], r.vy = base.pos[1], r.vz = base.pos[2];
      r.nx = base.nrm[0], r.ny = base.nrm[1], r.nz = base.nrm[2];
      r.nref = u16(refs.size());
      r.org_idx = u16(first);
      layout_host_to_be(kMdlMorphRefLayout, &r);
      const auto* p = reinterpret_cast<const u8*>(&r);
      // Only the fixed part is copied from the struct; the list of offsets follows it with nref
      // entries.
      b_.insert(b_.end(), p, p + MORPH_REF_HEAD);
      for (u32 off : refs) put32(b_, off);
      pad_to(b_, 16);
      ++n;
    }
  store_be32(&b_[count_at], n);
  close_chunk(b_, head);
}

void Writer::morphs() {
  if (d_.morphs.empty()) return;
  const size_t head = open_chunk(b_, MDL_CNK_MORPH);
  put32(b_, 0);
  put32(b_, u32(d_.morphs.size()));
  const size_t table = b_.size();
  b_.resize(table + 4 * d_.morphs.size(), 0);
  for (size_t i = 0; i < d_.morphs.size(); ++i) {
    pad_to(b_, 16);
    const MdlMorph& t = d_.morphs[i];
    store_be32(&b_[table + 4 * i], u32(b_.size()));
    _PS2_MORPH r{};
    r.name.raw = str_.add(t.name);
    r.nvtx = u16(t.verts.size());
    r.flag = t.flag;
    r.weight = t.weight;
    put_rec(b_, r, kMdlMorphLayout);
    for (const MdlMorphVertex& mv : t.verts) {
      const MdlMesh& m = d_.objects[mv.object].meshes[mv.mesh];
      // This search must match the one in morph_refs(), byte for byte, or the lookup of the record
      // below would throw.
      u32 first = 0;
      while (std::memcmp(m.verts[first].pos, m.verts[mv.vertex].pos, 12) ||
             std::memcmp(m.verts[first].nrm, m.verts[mv.vertex].nrm, 12))
        ++first;
      _PS2_MORPH_VTX v{};
      v.vx = mv.pos[0], v.vy = mv.pos[1], v.vz = mv.pos[2];
      v.nx = mv.nrm[0], v.ny = mv.nrm[1], v.nz = mv.nrm[2];
      v.ref_idx = u16(first);
      v.ref.raw = ref_at_.at(std::make_tuple(mv.object, mv.mesh, first));
      put_rec(b_, v, kMdlMorphVtxLayout);
    }
  }
  close_chunk(b_, head);
}

void Writer::name_table() {
  std::vector<std::pair<s32, s32>> pairs;
  for (size_t i = 0; i < d_.objects.size(); ++i)
    pairs.emplace_back(s32(calc_crc_code(d_.objects[i].name.c_str())), s32(i));
  // The order is that of signed values, so a code with its top bit set comes before the positive
  // ones. Equal codes keep object order.
  std::stable_sort(pairs.begin(), pairs.end(), [](auto& a, auto& b) { return a.first < b.first; });
  const size_t head = open_chunk(b_, MDL_CNK_NAME_CRC);
  for (auto [crc, id] : pairs) {
    const size_t at = b_.size();
    b_.resize(at + 8);
    // These pairs are stored little-endian, unlike the big-endian words around them.
    store_le32(&b_[at], u32(crc));
    store_le32(&b_[at + 4], u32(id));
  }
  close_chunk(b_, head);
}

// Must follow every step that adds a name, as the blob is copied here once. The padding counts in
// the chunk's size.
void Writer::strings() {
  const size_t head = open_chunk(b_, MDL_CNK_STRING);
  b_.insert(b_.end(), str_.blob.begin(), str_.blob.end());
  pad_to(b_, 4);
  close_chunk(b_, head);
}

Bytes Writer::run() {
  check();
  world_matrices();
  // Being the first name added, it gets offset 0, so the header's 16-bit field can hold it.
  const u32 name = str_.add(d_.name);
  header();
  objects();
  materials();
  meshsets();
  base_matrices();
  morph_refs();
  morphs();
  name_table();
  strings();
  b_.resize(b_.size() + 8, 0);  // the end chunk

  // Taken only after the last resize, since growing the buffer could leave the pointer dangling.
  auto* h = reinterpret_cast<_PS2_HEADER*>(&b_[header_at_]);
  h->flag = d_.header_flag & ~HDR_FLAG_INITIALISED;
  h->version = 1;
  h->name = u16(name);
  // A model without vertices gets a zero box instead of the inverted starting values.
  if (box_.min[0] > box_.max[0]) box_ = _PS2_BBOX{{0, 0, 0, 1}, {0, 0, 0, 1}};
  for (int k = 0; k < 4; ++k) {
    h->bbox[k] = box_.min[k];
    h->bbox[4 + k] = box_.max[k];
  }
  h->nobj = u16(d_.objects.size());
  h->nmtl = u16(d_.materials.size());
  h->nmset = u16(meshset_of_.size());
  h->ntex = u16(d_.textures.size());
  // b_ is a member, so without the move it would be copied; the writer is spent afterwards.
  return std::move(b_);
}
}  // namespace

std::vector<u8> mdl_build_stream(const MdlDesc& d) { return Writer(d).run(); }

// The textures keep their order in the inner pack, matching the index a material's tex_id is
// checked against. Without textures the ".tex" entry stays in place but empty, and the motion
// bytes go in unchanged. An unusable description throws from mdl_build_stream.
std::vector<u8> mdl_build(const MdlDesc& d) {
  std::vector<PackEntry> tex;
  for (const MdlTexture& t : d.textures) tex.push_back({t.name, t.file});
  return pack_build({{d.name + ".mdb", mdl_build_stream(d)},
                     {d.name + ".tex", tex.empty() ? Bytes{} : pack_build(tex)},
                     {d.name + ".mot", d.motion}});
}
