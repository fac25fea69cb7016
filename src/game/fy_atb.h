// Attribute maps (".atb"): the floor grid, the walls and exits, the surface
// words and auto vectors of one field, and the camera grid and camera walls.
// The file is a chain of big-endian chunks; atb_init checks it against the
// heap block holding it, converts it to host order in place once and turns
// its offsets into addresses. Format: docs/formats/atb.md.
#pragma once
#include "engine/layout.h"
#include "base/types.h"

struct _OBJECT;

// ---- records (file layout; offsets become addresses once installed) ----

struct _ATB_POL {  // floor triangle
  u16 v0, v1, v2;  // vertex indices
  u16 n0;          // normal index
};
static_assert(sizeof(_ATB_POL) == 8);

struct _ATB_VRT {
  f32 x, y, z;
};
static_assert(sizeof(_ATB_VRT) == 12);

struct _ATB_FLOOR_ID {  // triangles below max carry val
  u16 max, val;
};
static_assert(sizeof(_ATB_FLOOR_ID) == 4);

struct _ATB_HD {  // grid chunk head (floor grid 128, camera grid 129)
  u32 chunk_size;
  u16 chunk_id;
  u16 n_atb;
  u8 x_max, z_max;
  u8 pad[2];
  s32 n_pol;
  ptr32<_ATB_POL> p_pol;
  ptr32<_ATB_VRT> p_vrt;
  ptr32<_ATB_VRT> p_nml;
  ptr32<u16> p_mas;  // cell map: start of each cell's list in p_idx, 0xFFFF empty
  ptr32<u16> p_idx;  // triangle index lists, each ended by 0xFFFF
  ptr32<_ATB_FLOOR_ID> p_atb;
  f32 x_rcp_size, z_rcp_size;
  f32 x_base_pos, z_base_pos;
};
static_assert(sizeof(_ATB_HD) == 56);
static_assert(offsetof(_ATB_HD, n_pol) == 12 && offsetof(_ATB_HD, x_rcp_size) == 40);

struct _ATB_KAB {  // one-sided wall
  f32 x0, z0, x1, z1;
  s16 y0;      // lower end of the height range (the larger y)
  s16 y1;      // upper end
  u16 angle;   // the direction the wall blocks
  u16 atb_id;  // id (0x1FFF) and kind (0xE000)
};
static_assert(sizeof(_ATB_KAB) == 24);

struct _ATB_KAB_HD;
struct _ATB_KAB_HD {  // wall chunk head (walls 0, camera walls 1)
  ptr32<_ATB_KAB_HD> next;  // chunk_size in the file
  u16 id;                   // chunk_id in the file; the list id in memory
  u16 n_kab;
  ptr32<_ATB_KAB> p_kab;
};
static_assert(sizeof(_ATB_KAB_HD) == 12);

struct _ATB_TBL_HD {  // table chunk head (auto vectors 32, surface words 64)
  u32 chunk_size;
  u16 chunk_id;
  u16 n_tbl;
};
static_assert(sizeof(_ATB_TBL_HD) == 8);

extern const Layout kAtbPolLayout;
extern const Layout kAtbVrtLayout;
extern const Layout kAtbFloorIdLayout;
extern const Layout kAtbHdLayout;
extern const Layout kAtbKabLayout;
extern const Layout kAtbKabHdLayout;
extern const Layout kAtbTblHdLayout;

// ---- constants ----

enum : u16 {
  ATB_CHUNK_WALL = 0,
  ATB_CHUNK_CAM_WALL = 1,
  ATB_CHUNK_AUTO = 32,
  ATB_CHUNK_SURFACE = 64,
  ATB_CHUNK_FLOOR = 128,
  ATB_CHUNK_CAM_GRID = 129,  // every id from 128 has the grid layout
};

enum : u16 {
  ATB_KAB_ID_MASK = 0x1FFF,
  ATB_KAB_KIND_MASK = 0xE000,
  ATB_KAB_PLAIN = 0,
  ATB_KAB_EXIT = 0x2000,
  ATB_KAB_CLOSE = 0x4000,
  ATB_KAB_OPEN = 0x8000,
};

enum : u16 {
  ATB_SRF_AUTO = 0x2000,       // kind (word & 0xE000) of an auto surface
  ATB_SRF_AUTO_INDEX = 0x3FF,  // its entry in the auto vectors
  ATB_CELL_EMPTY = 0xFFFF,     // empty cell, end of an index list
};

// ---- installed state (main thread) ----

extern _ATB_HD* g_atb_hd;
extern _ATB_HD* g_atb_hd_cam;
extern _ATB_KAB_HD* g_atb_hd_kab;  // wall list: common walls first, the field's own (id 0) last
extern _ATB_KAB_HD* g_atb_hd_ckb;
extern _ATB_TBL_HD* g_atb_hd_ato;
extern _ATB_TBL_HD* g_atb_hd_srf;
extern _ATB_KAB* g_atb_exit;
extern _ATB_KAB* g_atb_last_wall;
// Whether w points at a wall of a chunk still in the wall list.
bool atb_wall_listed(const _ATB_KAB* w);
extern s32 g_atb_common_id;
extern s32 g_kab_status;
extern _ATB_KAB_HD* g_atb_hd_kab_old;
extern _ATB_HD* g_atb_hd_cam_old;
extern _ATB_KAB_HD* g_atb_hd_ckb_old;
extern _ATB_TBL_HD* g_atb_hd_srf_old;
extern _ATB_TBL_HD* g_atb_hd_ato_old;
// No attribute map installed, the kept lists empty, as at process start:
// for a test that starts after others in the same process, when the lists
// lay in game memory that has been mapped anew.
void atb_test_reset();

// ---- installation, common walls, exits (fy_atb) ----

// Checks the image against `size` bytes, reading it in file order, and
// touches nothing; null when sound, else a static message naming the fault.
const char* atb_check(const void* image, u64 size);
// Installs an image that is a heap block; a refused image installs nothing
// and adds a development line. Returns the image.
void* atb_init(void* file);
void atb_term(s32 keep);
void atb_init_set(_ATB_HD* hd);

_ATB_KAB* get_atb_wall(u16 atb_id);
void change_wall_atb(s32 id, s32 sw);
// src is a wall chunk in file form (big-endian, offsets), e.g. a model's.
_ATB_KAB_HD* atb_create_common_wall(const _ATB_KAB_HD* src, s32 id, const f32 mat[4][4], s32 angle);
void atb_delete_common_wall(s32 id);

void obj_exit_stand(_OBJECT* obj, s32 id);
s32 obj_get_exit_near(_OBJECT* obj);
s32 get_atb_exit_id(const _ATB_KAB* kab);
void obj_erase_last_exit(_OBJECT* obj);

// ---- floor and wall queries (fy_grid) ----

u16* get_atb_index_p(const _ATB_HD* hd, f32 x, f32 z);
_ATB_POL* obj_update_height(_OBJECT* obj);
s32 obj_set_atb_walk(_OBJECT* obj, f32 v[3][4]);
s32 get_floor_triangle(f32 v[3][4], _OBJECT* obj);
s32 obj_set_atb_walk_normal(_OBJECT* obj, f32 n[3]);
s32 obj_get_floor_id(_OBJECT* obj);
s32 obj_get_atb_auto_nml(_OBJECT* obj, f32 v[4]);
void obj_set_grid();

_ATB_KAB* obj_check_atb_wall_sub(_OBJECT* obj, s32 heading, _ATB_KAB* walls, s32 n);
_ATB_KAB* obj_check_atb_wall(_OBJECT* obj, f32 heading);
_ATB_KAB* obj_check_wall(_OBJECT* obj);
_ATB_KAB* obj_check_wall_smooth(_OBJECT* obj, _ATB_KAB* hit, f32 prev[3], f32 heading);

// Shared by the queries: 16-bit angle of a heading in radians, the folded
// difference of two 16-bit angles, and the three edge tests of a triangle.
s32 atb_rad_to_ang(f32 rad);
s32 atb_ang_diff(s32 a, s32 b);
bool atb_tri_inside(const _ATB_HD* hd, const _ATB_POL& p, f32 x, f32 z);

// ---- camera grid and camera walls (fy_cam) ----

f32 camera_get_atb_ud(const _ATB_HD* atb, f32 cx, f32 cy, f32 cz);
void camera_set_atb_xyz(f32 dst[3], const f32 src[3]);
void _llp(f32 dst[3], const f32 a[4], const f32 b[4]);
s32 line_hit(f32 x0, f32 z0, f32 sx, f32 sz, f32 rx, f32 rz, f32 nx, f32 nz);
_ATB_KAB* check_cam_stop_sub(f32 dst[4], const f32 from[3], const f32 eye[4], _ATB_KAB* walls, s32 n);
_ATB_KAB* check_camera_wall(f32 dst[4], const f32 from[3], const f32 eye[4]);

// ---- debug drawing of the walls (fy_dbg) ----

void debug_draw_atb_stop_sub(const _ATB_KAB* walls, s32 n, f32 y, s32 heading);
void debug_draw_atb_stop(f32 y, s32 angle);
void debug_draw_cam_stop(f32 y, s32 angle);
