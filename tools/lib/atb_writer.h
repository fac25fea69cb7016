// Writer of attribute maps (".atb", docs/formats/atb.md) from triangles and
// walls: normals, the cell grid, floor-id ranges, the wall and table chunks,
// all through the records' layouts, big-endian.
#pragma once
#include <vector>
#include "base/types.h"
#include "game/fy_atb.h"

struct AtbTriSrc {
  f32 p[3][3];             // x, y, z of the corners (any winding)
  u16 floor_id = 0;        // runs of equal ids become the floor-id ranges
  u16 surface = 0;         // surface kind (0xE000 bits); 0x2000 needs auto_vec
  f32 auto_vec[3] = {};    // vector of an auto (sliding) surface
};

struct AtbSource {
  std::vector<AtbTriSrc> floor;
  f32 cell = 20.0f;                  // cell size of both grids
  std::vector<_ATB_KAB> walls;       // host order; id-carrying walls are moved first
  std::vector<AtbTriSrc> cam;        // camera grid, none when empty
  std::vector<_ATB_KAB> cam_walls;   // camera walls, none when empty
};

// The whole file; throws std::runtime_error on a floor normal with y = 0,
// a grid of more than 255 cells a side, too many triangles, or a wall whose
// y0 (lower end, the larger y) is smaller than its y1.
std::vector<u8> atb_build(const AtbSource& src);
// One wall chunk in file form (id 0), as a field file's model carries it.
std::vector<u8> atb_wall_chunk(const std::vector<_ATB_KAB>& walls, u16 chunk_id = 0);

// The disc's samples (tools/disc/fields.cpp), for the tests as well.
std::vector<u8> atb_sample_t01(u16 exit_id = 1);  // exit_id: the number of its exit
std::vector<u8> atb_sample_btl00();
// t01's neighbour "map/test/t01/t02".
std::vector<u8> atb_sample_t02();
// The same room with its exit numbered exit_id, or closed for 0 (the story
// rooms).
std::vector<u8> atb_sample_room(u16 exit_id);
// The bedroom's room: t02 open on its west side from z 0 to 30, exit 28.
std::vector<u8> atb_sample_bedroom();
// The sample scenes' copies: tst01 with exit 3 (to tst02) and exit 2 (to a
// scene without a module) at x 160; tst02 with its exit 3, a wall and its
// other exits.
std::vector<u8> atb_sample_tst01();
std::vector<u8> atb_sample_tst02();
// The elevator floors tst03 (with exit 15 from tst02) and tst04.
std::vector<u8> atb_sample_elevator_floor(bool from_tst02);
// The ride corridor tst06: exits 20 (-z end) and 21 (+z end), or walls
// there.
std::vector<u8> atb_sample_ride_corridor(bool exits = true);
// The pod stations scene162 and scene160.
std::vector<u8> atb_sample_pod_station();
// The gate of pod destination 2, scene077, with exit 65 in its +z wall.
std::vector<u8> atb_sample_pod_gate();
