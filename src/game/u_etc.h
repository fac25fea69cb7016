// Small utilities of the game core: file test, directions and 16-bit angles,
// vectors, launch vectors, model depth and screen rectangle, 2D segments,
// the millisecond timer, path names and full-width numbers.
//
// A 16-bit angle a points along (sin a, cos a) in x and z. Objects move
// opposite to their rot[1], which is why some routines add 32767.
// The pack lookup `vqfa_search` lives in engine/vqfa.h.
#pragma once
#include "base/types.h"
#include "sdk/mtx.h"

struct _PS2_MODEL;
struct _CAM_MOTION;

extern float zero_vector[4];  // (0, 0, 0, 1)
extern s32 zero_ivector[4];   // (0, 0, 0, 1)
extern float one_vector[4];   // (1, 1, 1, 1)
extern u32 cpu_timer_st;

// Files and models.
s32 file_chk(const char* name);
void mdl_z_off();
void mdl_z_clr();
_PS2_MODEL* u_mdl_init(void* data);  // InitModelData
void u_mdl_delete(_PS2_MODEL* mdl);  // a clone is deleted, else its work freed
// The camera of a camera motion at `frame` becomes the world-to-view matrix.
void SetMocCamera(const _CAM_MOTION* mot, float frame, float nearz, float farz);
// ov := node lw_c's local-to-world matrix applied to iv; nothing for a node
// the model does not have.
void u_CalcLwApply(_PS2_MODEL* mdl, s32 lw_c, float ov[3], const float iv[3]);
// The two below over the model's bbox_real with WorldClipMatrix.
s32 calc_mdl_bbox_z(_PS2_MODEL* mdl, s32 opt);
s32 calc_mdl_fill_rect(s32 dst[4], _PS2_MODEL* mdl);
// Model depth (`calc_mdl_bbox_z`) and screen rectangle (`calc_mdl_fill_rect`)
// over a model's real bounding box (bmin, bmax) and position, projected with
// the world-to-clip matrix `clip`. The model wrappers pass WorldClipMatrix;
// `hidden` is the model's "skip" flag (bit 30) or a failed box clip test.
s32 calc_bbox_z(const Mtx44 clip, const float bmin[3], const float bmax[3], const float pos[3], s32 opt);
s32 calc_bbox_fill_rect(s32 dst[4], const Mtx44 clip, const float bmin[3], const float bmax[3], bool hidden);

// Angles and directions.
void GetD2Ang(float ov[2], float x, float z);
s32 CalcP2PAng(const float a[3], const float b[3]);
s32 CalcP2PAng2(float x0, float z0, float x1, float z1);
s32 CalcP2PTurn(const float tgt[3], const float pos[3], s32 rot);
s32 calc_target_dir4(const float pos[3], const float tgt[3], s32 obj_rot, s32 opt);
void u_CalcVecRotate(s32 rot[3], const float v[3]);
void floor_rxz(float dst[3], const float n[3]);
void front_dir_pos(float dst[4], s32 rot, s32 add, float len);
void move_posi_calc(float dst[4], const float src[3], s32 rot, float len);

// Vectors.
float flen(const float v[3]);
void _NormalizeXYZ(float dst[3], const float src[3]);  // zero stays zero
void smooth_vector(float dst[3], const float a[3], const float b[3], float f);
void smooth_vector4(float dst[4], const float a[4], const float b[4], float f);
void range_vector(float dst[3], const float st[3], const float ed[3], float dis);
s32 shot_vect_calc(float dst[4], const float st[3], const float ed[3], float speed);
s32 shot_vect_calc2(float dst[4], const float st[3], const float ed[3], float speed);
s32 vec_insert0(float vl[][4], s32 n, s32 max, const float v[4]);
void vec_insert(float vl[][4], s32 idx, s32 max, const float v[4]);
void vec_delete(float vl[][4], s32 idx, s32 max);

// 2D lines in XZ: a = {x0, z0, x1, z1}, b = {x2, z2, x3, z3}. These are the
// camera walls' line routines too.
void line_intersectional(float dst[3], const float a[4], const float b[4]);
s32 line_hit_check(const float a[4], const float b[4]);

// Milliseconds since cpu_timer_start, on the OS clock.
void cpu_timer_start();
s32 cpu_timer_get2();

// Path names ('/' or '\\' separate components) and text.
void str_bet_get(char* dst, const char* src, s32 n);
void local_name_get(char* dst, const char* src, const char* seps);
void base_name_get(char* dst, const char* src);
s32 itoUTF16(char16_t* dst, s32 n);
