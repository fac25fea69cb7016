// Fields: the scenery of a scene, stored as one ".map" chunk file and turned
// into a field record in place by fld_init2. Layout of the file:
// docs/formats/map.md.
//
// The file's words are little-endian (host order here); an image whose header
// flag, read big-endian, has bit 0x1000 is big-endian and converted the same
// way. After set-up the image's offsets are addresses (ptr32 fields: game
// memory lies below 2 GB) and its values are in host order. Mesh data of the
// models, their wall chunks and the FCRS body keep their own byte order.
#pragma once
#include "engine/layout.h"
#include "base/types.h"

struct _PS2_MODEL;
struct _PS2_MESHSET;
struct _ATB_KAB_HD;

// ---- chunk ids: the four file characters, the first at the lowest address,
// as the host-order value of the converted word ----

constexpr u32 fld_cnk_id(const char (&s)[5]) {
  return static_cast<u32>(static_cast<u8>(s[0])) | static_cast<u32>(static_cast<u8>(s[1])) << 8 |
         static_cast<u32>(static_cast<u8>(s[2])) << 16 | static_cast<u32>(static_cast<u8>(s[3])) << 24;
}

enum : u32 {
  FLD_CNK_END = 0,
  FLD_CNK_FHDR = fld_cnk_id("FHDR"),
  FLD_CNK_FMAP = fld_cnk_id("FMAP"),
  FLD_CNK_FMDL = fld_cnk_id("FMDL"),
  FLD_CNK_FETC = fld_cnk_id("FETC"),
  FLD_CNK_FOPT = fld_cnk_id("FOPT"),
  FLD_CNK_FSEQ = fld_cnk_id("FSEq"),
  FLD_CNK_FSQD = fld_cnk_id("FSQd"),
  FLD_CNK_FEMV = fld_cnk_id("FEMv"),
  FLD_CNK_FPMV = fld_cnk_id("FPMv"),
  FLD_CNK_FLGT = fld_cnk_id("FLGt"),
  FLD_CNK_F2GT = fld_cnk_id("F2Gt"),
  FLD_CNK_FFOG = fld_cnk_id("FFOg"),
  FLD_CNK_F2OG = fld_cnk_id("F2Og"),
  FLD_CNK_FPAM = fld_cnk_id("FPAM"),
  FLD_CNK_FPLP = fld_cnk_id("FPLP"),
  FLD_CNK_FTTB = fld_cnk_id("FTTB"),
  FLD_CNK_FTEX = fld_cnk_id("FTEX"),
  FLD_CNK_FCRS = fld_cnk_id("FCRS"),
  FLD_CNK_FCRT = fld_cnk_id("FCRT"),
  FLD_CNK_FNAM = fld_cnk_id("FNAM"),
  FLD_CNK_FATB = fld_cnk_id("FATB"),
  FLD_CNK_FPTX = fld_cnk_id("FPTX"),
};

// ---- field flags (_FLD_ENV flag; start as the header's flag word) ----

enum : s32 {
  FLD_DONE = 0x1,            // set-up finished
  FLD_NO_DRAW = 0x2,
  FLD_NO_UPDATE = 0x4,
  FLD_HAS_LGT = 0x8,         // field light tracks (FLGt)
  FLD_HAS_FOG = 0x10,        // field fog tracks (FFOg)
  FLD_SUB = 0x20,            // sub-field: part moves, sequences and palettes only
  FLD_HAS_FOG2 = 0x80,       // player fog tracks (F2Og)
  FLD_HAS_LGT2 = 0x100,      // player light tracks (F2Gt)
  FLD_LIGHTING = 0x200,      // field lighting: lights applied, models prelit
  FLD_TRANS_NORMAL = 0x400,  // translucent parts stay in the normal lists
  FLD_PRI_SHIFT = 0x800,     // priorities relative to pri_shift
  FLD_MACHINE_ORDER = 0x1000,  // header only: the image is big-endian
  FLD_HIDE_PLANE = 0x2000,   // hide planes were built
};

// ---- part flags (_FLD_OBJ flag) ----

enum : s32 {
  FOBJ_SEQ_RETURN = 0x2,       // the sequence returns to its first shape
  FOBJ_BILLBOARD_Y = 0x4,
  FOBJ_BILLBOARD = 0x20,       // full billboard (when 0x4 is clear)
  FOBJ_GROUP_MASK = 0xFF00,    // eight display groups
  FOBJ_GROUP_SHIFT = 8,
  FOBJ_HIDDEN = 0x20000,       // not drawn, no walls
  FOBJ_COMMON = 0x40000,       // model name looked up in the common pack
  FOBJ_MDL_FLAG1 = 0x80000,    // copied from model-record flag 0x1
  FOBJ_FADE = 0x100000,        // near-camera fade (model-record flag 0x2)
  FOBJ_FADE2 = 0x200000,       // near-camera fade (model-record flag 0x4)
  FOBJ_ANIM_HOLD = 0x400000,   // tracks evaluated without advancing
  FOBJ_FLOOR_TRANS = 0x800000, // floor translucent list (file pri >= 1000)
  FOBJ_NOT_DRAWN = 0x1000000,  // set by the scripts' common-object state
  FOBJ_DOOR_LOCKED = 0x4000000,
};

// ---- model-record flags (_FLD_MDL_DATA flag) ----

enum : s32 {
  FMDL_FLAG1 = 0x1,          // -> part flag 0x80000
  FMDL_FADE = 0x2,           // -> part flag 0x100000
  FMDL_FADE2 = 0x4,          // -> part flag 0x200000
  FMDL_NO_PRELIGHT = 0x8,    // shared by its parts and not prelit
  FMDL_OWN_IMAGE = 0x1000,   // run-time: image decoded into a block of its own
};

// ---- track flags (_FLD_MOT flag) ----

enum : s16 {
  FMOT_LOOP_KEY = 0x1,  // the last key is a loop key (sequences)
  FMOT_HOLD = 0x2,      // the frame does not advance
};

// ---- sizes the record arrays and the file rely on ----

inline constexpr int FLD_MAX_SEQ_DATA = 128;  // FSQd chunks
inline constexpr int FLD_LGT_SETS = 5;        // light sets
inline constexpr int FLD_LGT_PER_SET = 8;     // lights of a set
inline constexpr int FLD_MAX_LGT = FLD_LGT_SETS * FLD_LGT_PER_SET;  // FLGt or F2Gt chunks
inline constexpr int FLD_MAX_FOG = 5;         // FFOg or F2Og chunks
inline constexpr u32 FLD_OBJ_FILE_SIZE = 64;  // a part in the file
inline constexpr u32 FLD_MOT_HEAD = 32;       // track head; keys follow
inline constexpr u32 FLD_PAM_KEY16 = 34;      // palette key of 16 entries (flag 0)
inline constexpr u32 FLD_PAM_KEY256 = 514;    // palette key of 256 entries
inline constexpr int FLD_YOBI_COUNT = 6;      // FOPT values

// ---- records of the file (offsets become addresses at set-up) ----

struct _FLD_CHUNK {
  u32 cnk_id;
  u32 cnk_size;  // bytes after this head
};
static_assert(sizeof(_FLD_CHUNK) == 8);

struct _FLD_HDR {  // FHDR
  _FLD_CHUNK cnk;
  char name[24];  // not read
  s32 flag;
  s32 reserve2[31];  // not converted, not read
};
static_assert(sizeof(_FLD_HDR) == 160 && offsetof(_FLD_HDR, flag) == 32);

struct _FLD_MDL_EXT {
  f32 vanish_max;
  f32 vanish_range;
  f32 vanish_alpha;
  s32 mdl_id;  // not read
};
static_assert(sizeof(_FLD_MDL_EXT) == 16);

// A placed part. The first 64 bytes are its form in the file.
struct _FLD_OBJ {
  f32 pos[3];
  s32 id;  // the part's own index (wall ids)
  f32 rot[3];  // radians
  s32 mdl_id;  // FMDL record
  f32 scl[3];
  s32 uid;  // for scripts; 0 = none
  s32 flag;  // FOBJ_*
  s32 pri;   // after set-up: file pri (less 1000 when >= 1000) x 16
  ptr32<_PS2_MODEL> model;  // not read in the file
  s32 alpha;  // file: the far-clip distance (f32); 255 after set-up
  // Run-time only:
  f32 scl2[3];  // base scale of part-move keys
  s32 common_id;
  f32 far_clip;  // 0 or less: no far clip
  s32 se_id, se_hd, se_frame;
  void* user;
  f32 mtx[4][4];  // world matrix
};
static_assert(offsetof(_FLD_OBJ, model) == 56 && offsetof(_FLD_OBJ, alpha) == 60);
static_assert(offsetof(_FLD_OBJ, scl2) == FLD_OBJ_FILE_SIZE);

struct _FLD_MAP {  // FMAP; the run-time copy holds _FLD_OBJ records
  _FLD_CHUNK cnk;
  s32 nobj;
  s32 flag;  // not read
  _FLD_OBJ obj[1];  // nobj (64 bytes each in the file)
};
static_assert(offsetof(_FLD_MAP, obj) == 16);

struct _FLD_MDL_DATA {
  ptr32<void> addr;  // ".mdl" pack image, possibly SLD-compressed
  s32 size;          // its byte size
  ptr32<_PS2_MODEL> gmo;  // set-up: the prepared model
  s32 flag;  // FMDL_*
  ptr32<_FLD_MDL_EXT> ext;  // or 0
  s32 common_id;  // 0 = not yet known
  ptr32<char> name;
  ptr32<_ATB_KAB_HD> atb;  // wall chunk (big-endian, not converted) or 0
};
static_assert(sizeof(_FLD_MDL_DATA) == 32);

struct _FLD_MDL {  // FMDL
  _FLD_CHUNK cnk;
  s32 nmdl;
  s32 reserve;  // not read
  _FLD_MDL_DATA data[1];  // nmdl
};
static_assert(offsetof(_FLD_MDL, data) == 16);

struct _FLD_ETC {  // FETC
  _FLD_CHUNK cnk;
  u8 bg_color[4];  // R, G, B, unused: file order; read as a big-endian word
  f32 fov;
  f32 height;
  f32 dist;
  f32 limit_r, limit_l, limit_u, limit_d;
  s32 reserve[2];
};
static_assert(sizeof(_FLD_ETC) == 48);

struct _FLD_OPT {  // FOPT
  _FLD_CHUNK cnk;
  f32 yobi[FLD_YOBI_COUNT];
};
static_assert(sizeof(_FLD_OPT) == 32);

struct _FLD_SEQ_OBJ {
  s16 obj_id;  // part index
  s16 seq_id;  // FSQd chunk, in file order
  s16 grp_id;  // track of that chunk
  s16 start_delay;
  s16 repeat_delay;
  s16 repeat_num;
  s32 cur_frame;  // 0 in the file, not converted
};
static_assert(sizeof(_FLD_SEQ_OBJ) == 16);

struct _FLD_SEQ {  // FSEq
  _FLD_CHUNK cnk;
  s32 nseq;
  _FLD_SEQ_OBJ obj[1];  // nseq
};
static_assert(offsetof(_FLD_SEQ, obj) == 12);

// A track: 32-byte head, then nkey keys of key_size bytes, each a run of
// 32-bit words whose first is the key's frame.
struct _FLD_MOT {
  s16 flag;  // FMOT_*
  s16 nkey;
  s16 repeat_num;    // plays left: < 0 endless, 0 finished
  s16 start_delay;
  s16 repeat_delay;
  s16 key_size;      // bytes per key, a multiple of 4
  s32 cur_frame;
  s32 end_frame;
  s32 obj_id;        // part index (part-move tracks)
  s32 _start_delay;  // restored on a restart
  s32 _repeat_num;
};
static_assert(sizeof(_FLD_MOT) == FLD_MOT_HEAD);

// Key i of a track (i < nkey).
inline s32* fld_mot_key(_FLD_MOT* m, s32 i) {
  return reinterpret_cast<s32*>(reinterpret_cast<u8*>(m) + FLD_MOT_HEAD +
                                static_cast<s64>(i) * m->key_size);
}
inline const s32* fld_mot_key(const _FLD_MOT* m, s32 i) {
  return reinterpret_cast<const s32*>(reinterpret_cast<const u8*>(m) + FLD_MOT_HEAD +
                                      static_cast<s64>(i) * m->key_size);
}

struct _FLD_SEQ_KEY {
  s32 frame;
  s32 shape_id;
};
static_assert(sizeof(_FLD_SEQ_KEY) == 8);

struct _FLD_EMV_KEY {
  s32 frame;
  f32 pos[3];  // camera position
  f32 tag[3];  // camera target
  f32 vec[3];  // camera up vector
};
static_assert(sizeof(_FLD_EMV_KEY) == 40);

struct _FLD_PMV_KEY {
  s32 frame;
  f32 pos[3];
  f32 rot[3];  // radians
  f32 scl[3];
};
static_assert(sizeof(_FLD_PMV_KEY) == 40);

struct _FLD_LGT_KEY {
  s32 frame;
  f32 ki, kj, kk;  // attenuation
  f32 amb[4];
  f32 diffuse[4];
  f32 spec[4];
  f32 pos[4];  // w = 0: directional
  f32 dir[3];
  f32 pe;  // spot exponent
  f32 pc;  // spot cut-off angle, degrees
  s32 reserv[3];
};
static_assert(sizeof(_FLD_LGT_KEY) == 112);

struct _FLD_FOG_KEY {
  s32 frame;
  f32 nz;  // fog start
  f32 fz;  // fog end
  s32 reserve;
  f32 color[4];
};
static_assert(sizeof(_FLD_FOG_KEY) == 32);

// Track groups: a count, then that many offsets of tracks.
struct _FLD_SEQ_DATA {  // FSQd
  _FLD_CHUNK cnk;
  s32 ngrp;
  ptr32<_FLD_MOT> grp[1];
};
struct _FLD_EMV {  // FEMv: camera tracks
  _FLD_CHUNK cnk;
  s32 nemv;
  ptr32<_FLD_MOT> emv_mot[1];
};
struct _FLD_PMV {  // FPMv: part-move tracks
  _FLD_CHUNK cnk;
  s32 npmv;
  ptr32<_FLD_MOT> pmv_mot[1];
};
static_assert(offsetof(_FLD_SEQ_DATA, grp) == 12 && offsetof(_FLD_EMV, emv_mot) == 12 &&
              offsetof(_FLD_PMV, pmv_mot) == 12);

struct _FLD_LGT {  // FLGt, F2Gt: one light track
  _FLD_CHUNK cnk;
  s32 pad[2];
  _FLD_MOT lgt_mot;  // keys _FLD_LGT_KEY
};
struct _FLD_FOG {  // FFOg, F2Og: one fog track
  _FLD_CHUNK cnk;
  s32 pad[2];
  _FLD_MOT fog_mot;  // keys _FLD_FOG_KEY
};
static_assert(offsetof(_FLD_LGT, lgt_mot) == 16 && offsetof(_FLD_FOG, fog_mot) == 16);

struct _FLD_PAM_DATA {
  s16 _cur_frame;  // 0 in the file, not converted
  s16 _cur_key;    // 0 in the file, not converted
  s16 nclut;       // keys
  s16 flag;        // 0: keys of 34 bytes, else 514
  s16 clut[1];     // keys: s16 frame, then 16 or 256 clut words (not converted)
};
static_assert(offsetof(_FLD_PAM_DATA, clut) == 8);

struct _FLD_PAM {  // FPAM: palette timing
  _FLD_CHUNK cnk;
  s32 npam;
  ptr32<_FLD_PAM_DATA> data[1];
};
static_assert(offsetof(_FLD_PAM, data) == 12);

struct _FLD_PLP_DATA {
  s16 obj_id;
  s16 mtl_id;
  s16 pam_id;
  s16 tex_id;  // not read
};
struct _FLD_PLP {  // FPLP: palette bindings
  _FLD_CHUNK cnk;
  s32 nplp;
  _FLD_PLP_DATA data[1];
};
static_assert(sizeof(_FLD_PLP_DATA) == 8 && offsetof(_FLD_PLP, data) == 12);

struct _FLD_CROSS_DATA {
  s16 obj_id;
  s16 mtl_id;
  s16 tex_id[6];
};
struct _FLD_CROSS {  // FCRS: not converted, not read
  _FLD_CHUNK cnk;
  s32 ncross;
  _FLD_CROSS_DATA data[1];
};
static_assert(sizeof(_FLD_CROSS_DATA) == 16 && offsetof(_FLD_CROSS, data) == 12);

struct _FLD_TEX {  // FTEX
  _FLD_CHUNK cnk;
  s32 ntex;
  ptr32<void> tex[1];  // texture images, possibly SLD-compressed
};
static_assert(offsetof(_FLD_TEX, tex) == 12);

struct _FLD_TEX_TBL_DATA {
  s16 tex_id;  // FTEX image
  s16 mtl_id;  // material of the model
  s16 mdl_id;  // FMDL record
  s16 pad;
};
struct _FLD_TEX_TBL {  // FTTB
  _FLD_CHUNK cnk;
  s32 ntbl;
  _FLD_TEX_TBL_DATA data[1];
};
static_assert(sizeof(_FLD_TEX_TBL_DATA) == 8 && offsetof(_FLD_TEX_TBL, data) == 12);

// Descriptions of the converted records, shared with the writer tool. The
// head layouts name only the words after the chunk head.
extern const Layout kFldChunkLayout;
extern const Layout kFldHdrLayout;      // flag only
extern const Layout kFldMapLayout;      // nobj, flag
extern const Layout kFldObjFileLayout;  // the 64-byte file form
extern const Layout kFldMdlLayout;      // nmdl, reserve
extern const Layout kFldMdlDataLayout;
extern const Layout kFldMdlExtLayout;
extern const Layout kFldEtcLayout;      // bg_color stays bytes
extern const Layout kFldOptLayout;
extern const Layout kFldSeqLayout;      // nseq
extern const Layout kFldSeqObjLayout;   // six 16-bit values, not cur_frame
extern const Layout kFldGrpLayout;      // the count of FSQd, FEMv, FPMv
extern const Layout kFldMotLayout;      // track head
extern const Layout kFldSeqKeyLayout;
extern const Layout kFldEmvKeyLayout;
extern const Layout kFldPmvKeyLayout;
extern const Layout kFldLgtKeyLayout;
extern const Layout kFldFogKeyLayout;
extern const Layout kFldPamLayout;      // npam
extern const Layout kFldPamDataLayout;  // nclut, flag
extern const Layout kFldPlpLayout;      // nplp
extern const Layout kFldPlpDataLayout;
extern const Layout kFldTexLayout;      // ntex
extern const Layout kFldTexTblLayout;   // ntbl
extern const Layout kFldTexTblDataLayout;

// ---- the field record ----

struct _FLD_ENV {
  f32 mtx[4][4];  // placement of the whole field; identity after set-up
  s32 flag;       // FLD_*
  _FLD_HDR* hdr;  // the image
  _FLD_MAP* map;  // run-time copy of FMAP
  _FLD_MDL* mdl;
  _FLD_ETC* etc;
  _FLD_SEQ* seq;
  s32 nseq_data;
  _FLD_SEQ_DATA* seq_data[FLD_MAX_SEQ_DATA];
  _FLD_LGT* lgt[FLD_LGT_SETS][FLD_LGT_PER_SET];
  _FLD_FOG* fog[FLD_LGT_SETS];
  _FLD_PMV* pmv;
  _FLD_EMV* emv;
  _FLD_PAM* pam;
  _FLD_PLP* plp;
  _FLD_CROSS* cross;
  _FLD_TEX* tex_data;
  s32 nzisei;     // not read
  s32 info_flag;  // 0 after set-up, not used
  s32 pri_shift;  // largest part pri
  _FLD_LGT* lgt2[FLD_LGT_SETS][FLD_LGT_PER_SET];
  _FLD_FOG* fog2[FLD_LGT_SETS];
  f32* yobi;  // FOPT values or null
  void* heap;  // not read
  s32 camera_no;  // 1-based camera track that plays; 0 = none
  s32 camera_end_frame;
  s32 camera_cur_frame;
  f32 cam_pos[4];
  f32 cam_tag[4];
  f32 cam_vec[4];
  _FLD_ENV* sub_fld;  // null, not used
  u64 hdr_size;  // bytes of the image, as set-up checked it
};

// The common model pack "common/common.mdl": entry k is the field image of
// common model k + 1, named after the model. Loaded once, never freed.
extern void* g_common_mdl;
extern u32 g_common_mdl_size;

// ---- operations (every one accepts a null field) ----

// Sets up a field from a loaded image that is a heap block (or lies inside
// one): checks it, converts it to host order, resolves its offsets, prepares
// its models and textures. opt 1 = the main map field. Null (with a
// development line) for a damaged image or when the heap runs out.
_FLD_ENV* fld_init2(_FLD_HDR* hdr, s32 opt);
// Converts a little-endian image to host order in place (the image must
// have passed the checks of fld_init2).
void fld_rev(_FLD_HDR* hdr);
void fld_term(_FLD_ENV* fld);       // not the image
void fld_term_free(_FLD_ENV* fld);  // hide planes, fld_term, then the image
void fld_commmon_init();
void fld_create_hide_plane(_FLD_ENV* fld, _PS2_MESHSET* mset);
void fld_create_common_wall(_FLD_ENV* fld, _FLD_OBJ* mobj, s32 opt);
void fld_atb_set(_FLD_ENV* fld);
void fld_atb_set2(_FLD_ENV* fld, s32 id);
void fld_atb_del(_FLD_ENV* fld);
void fld_delete_atb(_FLD_OBJ* mobj);
// Of the part behind a wall id (index id & 0x7FFF); 0 outside the parts.
s32 fld_get_common_id(_FLD_ENV* fld, s32 id);
s32 fld_get_common_uid(_FLD_ENV* fld, s32 id);

// Field lights: the current lights of the field's light tracks, and their
// loading into the light slots.
void fld_update_lgt(_FLD_ENV* fld);
void fld_set_light(_FLD_ENV* fld);
