// A field frame: fld_update (tracks) and fld_draw (culling, fades, order and
// the models recorded into the lists; no renderer) of a field of 200 parts,
// 40 field light tracks (a light set of 8 plays), 50 part moves, 20
// sequences over meshes of 300 vertices and 4 hide-wall boxes (48 hide
// triangles), seen from a camera in the field. Each benchmark times one
// half, the third both.
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>
#include "engine/mainloop.h"
#include "engine/vq_alloc.h"
#include "engine/vq_fld_run.h"
#include "engine/vq_gs.h"
#include "engine/vq_gs_fld.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_mtx.h"
#include "engine/vq_pkt.h"
#include "game/cam.h"
#include "sdk/gx.h"
#include "sdk/os_arena.h"
#include "tools/lib/map_writer.h"

namespace {
// Parts 0 to 19 carry the sequences and parts 20 to 69 the moves, so kSeqs + kMoves must not
// exceed kParts. The walls come on top, which makes 204 parts.
constexpr int kParts = 200, kBoxModels = 20, kLights = 40, kMoves = 50, kSeqs = 20, kWalls = 4;

MdlDesc box(f32 h, bool prelit = false) {
  MdlDesc d;
  MdlObject o;
  o.name = "body";
  const f32 half[3] = {h, h, h};
  o.meshes = {mdl_box(half, 0, prelit ? 2 : 3)};
  d.objects = {o};
  MdlMaterial m;
  if (prelit) m.flag = MTL_VTX_COLOR;
  d.materials = {m};
  return d;
}

// Two output copies and two shapes: spheres of 15 x 20 quads (300 vertices).
MdlDesc sequence_model() {
  MdlDesc d;
  MdlMaterial m;
  m.flag = MTL_VTX_COLOR;
  d.materials = {m};
  // Object 0 is the root and parent of the other three. Only object 3 has radius 4 instead of 2,
  // so a sequence between the shapes really has vertices to move.
  for (int i = 0; i < 4; ++i) {
    MdlObject o;
    o.name = "s" + std::to_string(i);
    o.parent = i ? 0 : -1;
    o.meshes = {mdl_sphere(i == 3 ? 4.0f : 2.0f, 15, 20, 0, 2)};
    d.objects.push_back(o);
  }
  return d;
}

// Packs typed keys into the map writer's raw form. key_size comes from K, so the keys must all be
// of the one structure the track's reader expects.
template <class K>
MapTrack track(const std::vector<K>& keys, s32 end, s32 obj = 0) {
  MapTrack t;
  t.key_size = sizeof(K);
  t.end_frame = end;
  t.obj_id = obj;
  for (const K& k : keys) t.keys.push_back(map_key(k));
  return t;
}

// Part and track numbers below are positions in these vectors, so the order of the pushes matters:
// models 0 to 19 are boxes, 20 to 39 sequence spheres and 40 the hide wall.
std::vector<u8> bench_image() {
  MapDesc d;
  d.name = "bench";
  for (int m = 0; m < kBoxModels; ++m) d.models.push_back(MapModel{"box" + std::to_string(m), box(1.0f + m % 4)});
  const s32 seq_mdl = s32(d.models.size());
  for (int m = 0; m < kSeqs; ++m) d.models.push_back(MapModel{"seq" + std::to_string(m), sequence_model()});
  const s32 wall_mdl = s32(d.models.size());
  d.models.push_back(MapModel{"h_wall_bench", box(8, true)});
  for (int i = 0; i < kParts; ++i) {
    MapPart p;
    p.mdl_id = i < kSeqs ? seq_mdl + i : i % kBoxModels;
    // A grid of 20 columns and 10 rows, 12 apart. Part 57 stands in column 17, row 2: x = 17 * 12
    // - 120 = 84, z = 2 * 12 + 20 = 44.
    p.pos[0] = f32(i % 20) * 12 - 120;
    p.pos[2] = f32(i / 20) * 12 + 20;
    p.rot[1] = 0.1f * f32(i);
    p.pri = i % 7;
    if (i % 10 == 3) p.far_clip = 120;
    d.parts.push_back(p);
  }
  for (int w = 0; w < kWalls; ++w) {
    MapPart p;
    p.mdl_id = wall_mdl;
    p.pos[0] = -90.0f + 60.0f * f32(w);
    p.pos[2] = 100;
    d.parts.push_back(p);
  }
  MapEtc e;
  e.fov = 30;
  d.etc = e;
  std::vector<MapTrack> moves;
  for (int i = 0; i < kMoves; ++i) {
    // Skips the sequence parts, so no part has both a move and a sequence.
    const s32 obj = kSeqs + i;
    const _FLD_PMV_KEY a{0, {d.parts[obj].pos[0], 0, d.parts[obj].pos[2]}, {0, 0, 0}, {1, 1, 1}};
    const _FLD_PMV_KEY b{60, {d.parts[obj].pos[0], -10, d.parts[obj].pos[2]}, {0, 3, 0}, {1, 1, 1}};
    moves.push_back(track<_FLD_PMV_KEY>({a, b, a}, 120, obj));
    // The third key is a copy of the first and still says frame 0. Its first word is the frame,
    // set here to the track's end so that the keys run 0, 60, 120.
    moves.back().keys.back()[0] = 120;
  }
  d.pmv = moves;
  const _FLD_EMV_KEY c0{0, {0, -60, -80}, {0, 0, 60}, {0, -1, 0}}, c1{240, {40, -60, -80}, {20, 0, 60}, {0, -1, 0}};
  d.emv = std::vector<MapTrack>{track<_FLD_EMV_KEY>({c0, c1}, 240)};
  for (int l = 0; l < kLights; ++l) {
    _FLD_LGT_KEY k0{}, k1{};
    k1.frame = 100;
    for (_FLD_LGT_KEY* k : {&k0, &k1}) {
      k->ki = 1;
      // Lights slide 10 units along x during the track: light 10 goes from 2 * 10 - 40 = -20 at
      // frame 0 to -10 at frame 100.
      k->pos[0] = f32(l % 8) * 10 - 40 + f32(k->frame) * 0.1f;
      k->pos[1] = -30;
      k->pos[3] = l % 2 ? 1.0f : 0.0f;
      k->dir[1] = 1;
      k->diffuse[0] = k->diffuse[1] = k->diffuse[2] = k->diffuse[3] = 0.5f;
      k->pc = 30;
      k->pe = 2;
    }
    d.lgt.push_back(track<_FLD_LGT_KEY>({k0, k1}, 100));
  }
  MapTrack seq = track<_FLD_SEQ_KEY>({{0, 0}, {30, 1}, {60, 0}}, 60);
  seq.flag = FMOT_LOOP_KEY;
  d.seq_data = {{seq}};
  // All 20 entries share the single sequence track above; only the first number, 0 to 19, differs.
  for (int i = 0; i < kSeqs; ++i) d.seq.push_back(_FLD_SEQ_OBJ{s16(i), 0, 0, 0, 0, -1, 0});
  return map_build(d);
}

struct Bench {
  _FLD_ENV* fld = nullptr;
  _CAMERA cam{};
};

// Built on first use and shared by the three benchmarks, so the field's tracks go on from wherever
// the previous one left them. The heap must exist before the GX and packet buffers are taken from
// it. fld stays null if the image is refused, which each benchmark checks.
Bench& bench() {
  static Bench b = [] {
    Bench r;
    OSInitMemory();
    heap_init();
    InitMatrixSystem();
    GXInit(_vq_malloc(1 << 20), 1 << 20);
    InitPktSystem(_vq_malloc(2 * (2 << 20)), 2 << 20, _vq_malloc(2 * (1 << 20)), 1 << 20, 2);
    InitPacket();
    const std::vector<u8> img = bench_image();
    // The field gets its own heap block, since img is gone when this function returns.
    auto* h = static_cast<_FLD_HDR*>(_vq_malloc(u32(img.size())));
    std::memcpy(h, img.data(), img.size());
    r.fld = fld_init2(h, 1);
    if (r.fld) fld_set_camera_no(r.fld, 1);
    return r;
  }();
  return b;
}

// The camera where the camera track stands: eye and world-to-clip.
void place_camera(Bench& b) {
  // Reads cam_pos, so it has to run after fld_update. Only the eye follows the track; the
  // direction is fixed. With the eye at z = -80, a point at z = -70 gets view z = 70 - 80 = -10,
  // in front of the camera.
  _FLD_ENV* f = b.fld;
  for (int i = 0; i < 3; ++i) b.cam.view[i] = f->cam_pos[i];
  CurrentCamera = &b.cam;
  Mtx44 proj;
  My_MTXPerspective(proj, 60.0f, 1.212f, 1.0f, 10000.0f);  // also the clip projection
  // Looking along +z, y up on the screen (the world's y grows downward).
  const Mtx44 view = {{1, 0, 0, -f->cam_pos[0]}, {0, -1, 0, f->cam_pos[1]}, {0, 0, -1, f->cam_pos[2]}, {0, 0, 0, 1}};
  PSMTX44Copy(view, WorldViewMatrix);
  SetWsMatrix(WorldViewMatrix);
}

void frame_start() {
  // FrameIndex alternates between 0 and 1, matching the two packet buffers set up in bench().
  FrameIndex ^= 1;
  ++FrameCount;
  PktSwap(s32(FrameIndex));
  ClearScene();
}

void BM_FieldUpdate(benchmark::State& st) {
  Bench& b = bench();
  if (!b.fld) return st.SkipWithError("field refused");
  for (auto _ : st) fld_update(b.fld);
}

void BM_FieldDraw(benchmark::State& st) {
  Bench& b = bench();
  if (!b.fld) return st.SkipWithError("field refused");
  // One update before the loop gives the camera its position; after that every pass draws the same
  // field state.
  fld_update(b.fld);
  place_camera(b);
  s64 drawn = 0;
  for (auto _ : st) {
    st.PauseTiming();
    frame_start();
    st.ResumeTiming();
    fld_draw(b.fld);
    // Counts this pass's floor entries alone, because frame_start has reset the lists before the
    // draw.
    drawn += FloorPrim->cur - FloorPrim->top;
  }
  st.counters["floor_entries"] = f64(drawn) / f64(st.iterations());
  st.counters["hide_triangles"] = f64(g_nhide);
}

void BM_FieldFrame(benchmark::State& st) {
  Bench& b = bench();
  if (!b.fld) return st.SkipWithError("field refused");
  for (auto _ : st) {
    st.PauseTiming();
    frame_start();
    st.ResumeTiming();
    fld_update(b.fld);
    // The update has moved the eye, so the matrices are made again before the draw, inside the
    // measured time.
    place_camera(b);
    fld_draw(b.fld);
  }
}
BENCHMARK(BM_FieldUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FieldDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FieldFrame)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
