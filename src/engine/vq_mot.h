// Motion data: motions (".mot", entry 2 of a ".mdl" pack, entries of motion
// lists) prepared in place, and motion lists. See docs/formats/motion.md.
#pragma once
#include "engine/layout.h"
#include "base/types.h"

// Motion flags.
enum : s32 {
  MOT_PREPARED = 0x2,
  MOT_SHAPE_CHAIN = 0x4,
  MOT_SHAPE_TABLE = 0x8,
  MOT_MORPH = 0x20,
  MOT_MTL = 0x40,
  MOT_SE = 0x80,
  MOT_NAME_CRC = 0x100,
  MOT_BIG = 0x200,  // stored big-endian
};
// Track flags.
enum : s32 {
  ANIM_OPT12 = 0x400,      // visibility keys of 12 bytes
  ANIM_NO_BASE_PS = 0x2000,  // no base position or scale when unkeyed
  ANIM_NO_BASE_ROT = 0x4000, // no base rotation when unkeyed
};

// A position or scale key: (x, y, z) * e / 32768. A rotation key: (x, y, z, e) / 4096.
struct _PS2_KEY {
  s16 x, y, z, e;
};
static_assert(sizeof(_PS2_KEY) == 8);

// A visibility key: frame in 1/4096 frames, value non-zero = hidden
// (12 bytes with ANIM_OPT12, the last word not read).
struct _PS2_OPT_KEY {
  s32 frame, value;
};

struct _PS2_ANIM {
  u16 npos, nrot, nscl, nopt;
  s32 flag;
  ptr32<_PS2_OPT_KEY> opt;
  ptr32<_PS2_KEY> rot;
  s32 pad[3];
  f32 base_pos[3];
  ptr32<_PS2_KEY> pos;
  f32 base_rot[4];
  f32 base_scl[3];
  ptr32<_PS2_KEY> scl;
};
static_assert(sizeof(_PS2_ANIM) == 80);

struct _PS2_OBJ_CRC {
  s32 crc, id;
};

struct _PS2_MOTION_SE {
  u16 frame;
  u8 yobi, flag;
  s32 no;
};
static_assert(sizeof(_PS2_MOTION_SE) == 8);

struct _PS2_MOTION_EXT {
  ptr32<_PS2_OBJ_CRC> name_crc;
  ptr32<_PS2_MOTION_SE> se;
  s32 yobi[6];
};
static_assert(sizeof(_PS2_MOTION_EXT) == 32);

struct _PS2_MORPH_MOTION {
  u16 nkey, morph_idx;
  f32 weight;
  ptr32<f32> key;
  u32 next;  // non-zero: another record follows; prepared: its address
};
static_assert(sizeof(_PS2_MORPH_MOTION) == 16);

struct _PS2_SHAPE_KEY {
  s32 fno, shape_id;
};
struct _PS2_SHAPE_VTX {
  f32 vtx[3];
  s16 nml[3];
  u16 ofs;
};
static_assert(sizeof(_PS2_SHAPE_VTX) == 20);

inline constexpr s32 kShapeMax = 322;
struct _PS2_SHAPE_MOTION {
  s32 nkey;
  ptr32<_PS2_SHAPE_KEY> shape_key;
  s32 nshape, nvtx, obj_id;
  ptr32<_PS2_SHAPE_MOTION> next;
  ptr32<_PS2_SHAPE_VTX> shape[kShapeMax];
};
static_assert(sizeof(_PS2_SHAPE_MOTION) == 24 + 4 * kShapeMax);

// A material table {s32 nmtl; offsets[nmtl]}, and a shape table of the same form.
struct _PS2_MTL_MOTION {
  s32 nmtl;
  ptr32<void> ofs[1];
};

struct _PS2_MOTION {
  f32 start_frame, end_frame, frame_rate;
  s32 nobj, flag, list_num, pad1, pad2;
  ptr32<void> shape_mot;
  ptr32<_PS2_MTL_MOTION> mtl_mot;
  ptr32<_PS2_MORPH_MOTION> morph_mot;
  ptr32<_PS2_MOTION_EXT> ext;
  _PS2_ANIM anim[1];  // nobj tracks
};
static_assert(sizeof(_PS2_MOTION) == 48 + 80);

// The head of a motion list, over the head of a pack container.
struct _PS2_MOTION_LIST {
  s32 nmot;
  u16 loc_size;
  u16 flag;  // 2: created list of motion addresses; 0: a prepared pack
};
static_assert(sizeof(_PS2_MOTION_LIST) == 8);
inline constexpr u16 MOT_LIST_CREATED = 2;

// Byte layouts of the records converted in place (also drive the writer).
extern const Layout kMotionHeadLayout;   // the first 48 bytes
extern const Layout kAnimLayout;
extern const Layout kMorphMotionLayout;
extern const Layout kMotionExtLayout;

// Prepares a loaded motion in place and returns it; the image may span the
// heap block holding it (else the rest of its memory bank). A damaged motion
// stays unprepared, with a development line.
_PS2_MOTION* InitMotionData(_PS2_MOTION* mot);
// The same, for an image of `size` bytes (a pack entry).
_PS2_MOTION* InitMotionDataSize(_PS2_MOTION* mot, u64 size);
// Why a raw motion image of `size` bytes cannot be prepared, or null when it can.
const char* motion_check(const void* image, u64 size);
// The prepared mark of a motion image, at any alignment.
bool motion_prepared(const void* mot);

_PS2_MOTION_LIST* InitMotionList(_PS2_MOTION_LIST* ml);
// The same, for a list image of `size` bytes (a pack entry).
_PS2_MOTION_LIST* InitMotionListSize(_PS2_MOTION_LIST* ml, u64 size);
_PS2_MOTION_LIST* CreateMotionList(s32 n, _PS2_MOTION_LIST* src);
_PS2_MOTION* AddMotionList(_PS2_MOTION_LIST* ml, _PS2_MOTION* mot, s32 no);
void FreeMotionList(_PS2_MOTION_LIST* ml);
s32 CheckMotion(_PS2_MOTION_LIST* ml, s32 n);
_PS2_MOTION* GetMotion(_PS2_MOTION_LIST* ml, s32 n);

// ---- Poses ----
struct _PS2_MODEL;
struct _PS2_OBJ;

// Object flags read or written by the pose functions.
enum : s32 {
  OBJ_MOT_OVERRIDE = 0x100,     // the object's own pos, rot, scl applied after the motion
  OBJ_MOT_NO_OVERRIDE = 0x800,  // the override is ignored
  OBJ_MOT_SKIP = 0x1000,        // the object and its subtree keep their matrices
  OBJ_LINK_UNIT = 0x2000,       // in a blend, the identity matrix
  OBJ_LINK_HIDDEN = 0x4000,     // hidden by its visibility key in the last blend
  OBJ_COLLAPSED = 0x80000,      // scaled to zero with its subtree
};

struct _QPSO {
  f32 quat[4];
  f32 pos[3];
  s32 opt;
  f32 scl[4];
};
static_assert(sizeof(_QPSO) == 48);

struct _MOTION_LINK {
  _QPSO* anim1;
  _QPSO* anim2;
  s32 f12;
  f32 f;
};

inline constexpr int kObjIdTable = 512;
extern s16 g_obj_id_tbl[kObjIdTable];
extern f32 RootAnimMatrix[4][4];
extern _QPSO* gQpso;
extern s32 CurFrame;
extern f32 CurFrameMod;

s16* create_index_tbl(_PS2_MODEL* mdl, _PS2_MOTION* mot, s16* table);
void CalcMotion(_PS2_MODEL* mdl, _PS2_MOTION* mot, f32 frame);
void DrawMotion(_PS2_MODEL* mdl, _PS2_MOTION* mot, f32 frame);
void CalcMotionSub(_PS2_OBJ* obj, _PS2_ANIM* anim, s32 nanim);
void CalcAnimMatrix(const _PS2_ANIM* anim, s32 frame);
void CalcMotionLink(_PS2_MODEL* mdl, _PS2_MOTION* mot1, _PS2_MOTION* mot2, f32 frame1, f32 frame2, f32 flink);
void DrawMotionLink(_PS2_MODEL* mdl, _PS2_MOTION* mot1, _PS2_MOTION* mot2, f32 frame1, f32 frame2, f32 flink);
void GetQPSO(_PS2_OBJ* obj, _PS2_ANIM* anim, s32 nanim);
void DrawMotionLinkSub(_PS2_OBJ* obj, _MOTION_LINK* link, s32 qs);
s32 quat_slerp(f32 q[4], const f32 a[4], const f32 b[4], f32 alpha);
void SetRootAnim(_PS2_MOTION* mot, f32 frame);
void SetObjMotionFlag(_PS2_OBJ* obj);
void ClrObjMotionFlag(_PS2_OBJ* obj);

// Shared by the two pose functions.
// The frame limited to [0, end_frame]; CurFrame and CurFrameMod set from it.
void motion_set_frame(const _PS2_MOTION* mot, f32 frame);
// False, with a development line, for a null or unprepared motion.
bool motion_usable(const _PS2_MOTION* mot, const char* who);
// The model's own transform (and the root animation when it is on).
void motion_model_transform(const _PS2_MODEL* mdl);
// The morph weights of the motion at CurFrame (damage morphs left alone).
void motion_apply_morphs(_PS2_MODEL* mdl, const _PS2_MOTION* mot);
// The object's own pos, rot, scl on top of the motion while it is overridden.
void motion_apply_override(const _PS2_OBJ* obj);
// Room for one more level on the matrix stack (else a development line).
bool motion_matrix_room();
// The track of an object, or null.
const _PS2_ANIM* motion_track(const _PS2_OBJ* obj, const _PS2_ANIM* anim, s32 nanim);
// Values of a track at CurFrame / CurFrameMod: keys clamped to the last one.
void anim_pos(const _PS2_ANIM* a, f32 out[3]);
void anim_scl(const _PS2_ANIM* a, f32 out[3]);
void anim_rot(const _PS2_ANIM* a, f32 out[4]);
// Visibility from the keys in force at CurFrame (1 hidden, 0 shown).
s32 anim_visibility(const _PS2_ANIM* a);
