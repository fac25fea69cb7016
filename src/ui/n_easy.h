// Easy 2D objects: sprites, Shift-JIS texts and lines that ease their alpha
// and position by themselves, each a cell of program list 1 of gSystemGrp,
// drawn by one shared cell of list 16 in ascending priority. Also the 2D
// primitives they rest on, the pack lookup by name and the digit converter
// for Shift-JIS strings.
//
// Colours of the objects are 0xAARRGGBB (24-bit colour, alpha on top); the
// engine's primitives take 0xRRGGBBAA: the draw pass converts.
//
// Main thread only: control runs with the system group, drawing in the
// draw phase.
#pragma once
#include "base/types.h"
#include "engine/s_system.h"

struct _PSI_TEX;
struct _PRIM_LIST;
struct _TsSys;
struct _U_TEX_ENTRY;

// Flag and command bits of `flg`.
enum : u32 {
  EASY_NO_BLINK = 0x1,        // alpha factor 1
  EASY_ALPHA_SCALE = 0x2,     // alpha times *alpha_scale
  EASY_PARENT_OWN_Y = 0x8,    // with a parent: y is the object's own
  EASY_PARENT_OWN_X = 0x10,   // with a parent: x is the object's own
  EASY_PARENT_ADD = 0x20,     // with a parent: parent + pos
  EASY_CENTRE = 0x100,        // font: centred on x
  EASY_MIRROR_U = 0x100,      // sprite: texture mirrored horizontally
  EASY_RIGHT = 0x200,         // font: right-aligned on x
  EASY_MIRROR_V = 0x200,      // sprite: texture mirrored vertically
  EASY_SHADOW = 0x400,        // font: shadow
  EASY_TIGHT1 = 0x800,        // font: spacing tighter by 1, 2 and 4 (added)
  EASY_TIGHT2 = 0x1000,
  EASY_TIGHT4 = 0x2000,
  EASY_BLINK = 0x10000,       // r += add_r a frame
  EASY_HIGHLIGHT = 0x20000,   // command
  EASY_DIM = 0x40000,         // command
  EASY_FAST_BLINK = 0x80000,  // r += 4 x add_r a frame
  EASY_FADE_IN = 0x100000,    // command: restart the fade-in
  EASY_MOVE = 0x200000,       // ease the position towards destination
  EASY_FADE_OUT = 0x400000,   // command
  EASY_FREEZE = 0x800000,     // no control at all
  EASY_DELETE = 0x1000000,    // command
};

// The sprite record.
struct _SPRITE2D {
  f32 pos[4];     // centre
  u64 alpha_reg;  // blend and primitive settings: filled, never read here
  u64 prim;
  f32 size[2];    // half width, half height
  f32 rot;        // radians
  f32 scale;
  f32 org[2];     // origin in half-size units: 0 centre, 1 an edge
  s32 u, v, uw, vw;  // texture rectangle, texels
  s32 z;          // the row's priority
  u32 col;        // 0xAARRGGBB
  u32 flag;       // 0x10 visible
  _PSI_TEX* tex;
};
inline constexpr u32 SPRITE2D_VISIBLE = 0x10;

// The head of every easy object.
struct _EASY_CMN {
  _PRG_ENTRY cell;
  f32 pos[4];
  f32 destination[4];
  f32 alpha_max;  // 0..255
  f32 alpha_now;
  f32 alpha_spd;  // ease divisor (8); 0 or less counts as 1
  f32* alpha_scale;
  u32 flg;
  u32 col;        // 24-bit colour
  u8 alpha;       // the alpha byte last drawn
  s16 wait;       // frames held unchanged
  s32 r;          // blink phase, 65536 to a turn
  s32 add_r;      // blink step (0x700)
  f32* pscale;    // drawn scale source (own scale)
  f32 scale;
  f32 move_spd;   // ease divisor of the position (8); 0 or less counts as 1
  f32* ppos;      // parent position (x, y) or null
  _TsSys* tp;
};
struct _EASY_SPR {
  _EASY_CMN inf;
  _SPRITE2D spr;
  _U_TEX_ENTRY* tex_addr;  // the texture object it owns, or null
};
struct _EASY_FNT {
  _EASY_CMN inf;
  s16 w, h;         // character cell
  const char* str;  // Shift-JIS, not owned
};
struct _EASY_LINE {
  _EASY_CMN inf;
  s16 x0, y0, x1, y1;  // relative to the position
};

// Table rows: compiled tables, one format per kind.
struct _EASY_SPR_TBL {
  s16 px, py, sx, sy, u1, v1, uw, vw;
  u32 col;  // top byte: the starting alpha
  s16 a_max;
  s16 tex_no;  // the owner's texture choice
  s32 priority;
  s32 spare;
};
static_assert(sizeof(_EASY_SPR_TBL) == 32);
struct _EASY_FNT_TBL {
  s16 x, y, w, h;
  u32 col;
  s16 a_max;
  s16 flg;  // initial flags
  s32 priority;
  const char* str;
  s32 spare[2];
};
struct _EASY_LINE_TBL {
  s16 x0, y0, x1, y1;
  u32 col;
  s16 a_max;
  s16 wait;  // initial hold
  s32 priority;
  s32 spare[3];
};

// The draw list: `root` is the sentinel of a circular list in ascending
// priority.
struct _SPRITE_DRAW_WORK {
  _SPRITE_DRAW_WORK* prev;
  _SPRITE_DRAW_WORK* next;
  s16 priority;
  u8 flg;   // 0x80: seen by the draw pass once
  u8 mode;  // 0 sprite, 1 font, 2 line
  _EASY_CMN* info;
};
extern _SPRITE_DRAW_WORK root;
extern s32 sprite_draw_init;  // non-zero while the shared draw cell exists
extern _PRIM_LIST* Draw2dPrim;

// Creation from a row. Mode 0 lists the object for the shared draw pass;
// any other mode leaves its drawing to the owner.
_EASY_SPR* easy_spr_init_one(const _EASY_SPR_TBL* tbl, s32 mode);
_EASY_FNT* easy_fnt_init_one(const _EASY_FNT_TBL* tbl, s32 mode);
_EASY_FNT* easy_fnt_init_one2(const _EASY_FNT_TBL* tbl, s32 mode);
_EASY_LINE* easy_line_init_one(const _EASY_LINE_TBL* tbl, s32 mode);

// The shared control step; false when the object deleted itself.
bool easy_cmn_ctrl_func(_EASY_CMN* obj);
void easy_spr_ctrl_tsk(void* addr, _PRG_CELL* node);
void easy_fnt_ctrl_tsk(void* addr, _PRG_CELL* node);
void easy_line_ctrl_tsk(void* addr, _PRG_CELL* node);
// The draw pass (the shared cell of list 16).
void easy_spr_draw_tsk(void* addr, _PRG_CELL* node);
// One object drawn now, into the 2D list (for objects made in mode 1).
void easy_spr_draw_one(_EASY_SPR* spr);
void easy_fnt_draw_one(_EASY_FNT* fnt);

// Commands. The array forms address entry n and do nothing for n < 0 or a
// null entry. Delete frees the object: its pointer is dead afterwards.
void easy_cmn_ctrl_cmd_set(_EASY_CMN* obj, u32 cmd);
void easy_cmn_ctrl_cmd_unset(_EASY_CMN* obj, u32 cmd);
void easy_spr_ctrl_cmd_set(_EASY_SPR** objs, s32 n, u32 cmd);
void easy_fnt_ctrl_cmd_set(_EASY_FNT** objs, s32 n, u32 cmd);
void easy_line_ctrl_cmd_set(_EASY_LINE** objs, s32 n, u32 cmd);
void easy_spr_ctrl_cmd_unset(_EASY_SPR** objs, s32 n, u32 cmd);
void easy_fnt_ctrl_cmd_unset(_EASY_FNT** objs, s32 n, u32 cmd);

// A new destination, held for one frame: bit 0 for x, bit 1 for y (the old
// destination becomes the current position).
void easy_cmn_pos_reset(_EASY_CMN* obj, s32 flags, f32 x, f32 y);

// The sprite's texture from TPL image data on the 2D list; with the texture
// table full the sprite stays untextured (a development line).
void easy_spr_tex_set(_EASY_SPR* spr, void* data, s32 free_old);
void easy_spr_tex_free(_EASY_SPR* spr);

// The list of all 2D drawing here; returns the previous one. While null,
// WindowPrim is taken (and kept) at the first use.
_PRIM_LIST* SetDraw2dPrim(_PRIM_LIST* prim);
_PRIM_LIST* easy_draw2d_prim();

void InitSprite(_SPRITE2D* sprite, const f32* pos, u32 col, _PSI_TEX* tex, s32 u, s32 v, s32 uw, s32 vw, u64 alpha_reg,
                u64 prim, f32 sx, f32 sy);
// One sprite: its own texture, else one bound from `tex` (image data), else
// a flat quad.
void n_DrawSprite2D(_SPRITE2D* sprite, u32 flg, void* tex, _PRIM_LIST* prim_list);

// Lookup by name in a pack image of `size` bytes (engine/vqfa.h): the
// entry's data or null; a null pack finds nothing.
void* n_vqfa_search(void* pack, u64 size, const char* name, s32* entry_size = nullptr);
void* n_get_eff_data();  // the loaded menu pack
void n_eff_data_init();

struct _PS2_MODEL;
struct _PS2_MOTION;

// A model drawn as a 2D overlay: on Window3dPrim, under its own projection
// (40 degrees, near 1, far 10000) with the camera at the origin looking
// along +z, y down, the model 2 units ahead at the screen position.
struct _N_OBJ {
  _PS2_MODEL* _mdl;  // the model handed in
  _PS2_MODEL* mdl;   // the one drawn: _mdl or its clone
  _PS2_MOTION* mot;  // or null: the bare model
  f32 f;             // motion frame
  f32 u, v;          // texture scroll, with N_OBJ_SCROLL
  f32 alpha;         // below 1: constant alpha, the outline's too
  u32 flg;
};
enum : u32 {
  N_OBJ_SCROLL = 0x4,  // texture scroll (u, v)
  N_OBJ_LIGHTS = 0x8,  // the overlay's own three lights
  N_OBJ_CREATED = 0x21,
};
inline constexpr u32 kNObjOutline = 0x161605FF;  // 0xRRGGBBAA
// opt bit 0 draws a clone of the model. A null model gives null; motion
// data that cannot be prepared leaves the object without motion.
_N_OBJ* n_init_obj(_PS2_MODEL* _mdl, void* _mot, s32 opt);
// In the draw phase: the object at the screen position pos (x, y).
void n_draw_obj_2d(_N_OBJ* obj, const f32* pos);
// Frees the drawn model (the clone, or the model handed in) and the record.
void n_dest_obj(_N_OBJ* obj);
// The overlay's model placement for the screen position (x, y).
void n_obj_2d_place(f32 out[3], f32 x, f32 y);

// Half-width digits to full-width in place (at most 255 bytes read): flg
// bit 0 blanks leading zeros of a run, bit 1 doubles half-width spaces.
// Output fits in max bytes, terminated; max below 1 writes nothing.
void strnum_han2zen(char* str, s32 max, s32 flg);

// Empty draw list, no draw cell, no 2D list chosen: for a machine whose
// program lists were cleared without their done functions.
void easy_test_reset();
