// Inside model drawing: the pieces that model, field-model and repeated
// drawing share.
#pragma once
#include "base/types.h"

struct _PRIM_LIST;
struct _PS2_BBOX;
struct _PS2_MATERIAL;
struct _PS2_MESHSET;
struct _PS2_MODEL;
struct _PS2_OBJ;

// Material packets into `list` with gDrawModelZ; the bytes recorded (0 when
// the packet buffer had no room).
u32 send_mtl(_PRIM_LIST* list, const _PS2_MATERIAL* m);
u32 send_mtl_outline(_PRIM_LIST* list);
// The vertex description of a material's meshes: position, normal, colour 0
// when the material has vertex colours, texture coordinate 0 (all direct).
// A mesh's display list parses only under its own material's description.
void mtl_vtx_desc(const _PS2_MATERIAL* m);
// Draws the mesh set of gCurDrawObj under the current matrix: false when the
// packet buffer ran short (the model stops and is marked not drawn).
bool DrawMeshset2(_PS2_MESHSET* ms);
// Draws the objects of a model whose object matrices are built.
void draw_objects(_PS2_MODEL* mdl);
// lw_mtx of every object under the current matrix.
void build_matrices(_PS2_MODEL* mdl);
// The skinning matrices g_work_mtx from lw_mtx (and the base matrices).
void fill_work_mtx(const _PS2_MODEL* mdl);
// Corner i (0 .. 7) of a box, in the order the clip tests take them.
void bbox_corner(const _PS2_BBOX* bbox, int i, f32 out[3]);
// Draws an object's mesh set (nothing for a hidden object) under the current
// matrix; false when the packet buffer ran short (the model is marked not drawn).
bool draw_object(_PS2_MODEL* mdl, _PS2_OBJ* o);
// The model's rotation onto the current matrix: Y, X, Z for field models
// (flag 0x20000), else Z, X, Y.
void rotate_model(const _PS2_MODEL* mdl);
