// Effect packs and effect files: the resource lists, the loading of packs,
// the parsing of every effect file into an _EFFECT_FILE_WORK (records
// converted in place, once) and the release of what a file loaded. The
// format is docs/formats/effect.md; the lists are described in docs/effects.md.
#pragma once
#include "base/types.h"
#include "engine/layout.h"
#include "game/u_resource.h"

struct _PS2_MODEL;
struct _PS2_MOTION;

// Lists (each a whole record used as the ring head).
extern _RESOURCE_WORK pac_res_root;
extern _RESOURCE_WORK eff_res_root;
extern _RESOURCE_WORK mdl_res_root;
extern _RESOURCE_WORK mot_res_root;
extern _RESOURCE_WORK ptc_res_root;
extern _RESOURCE_WORK sw_res_root;
extern _RESOURCE_WORK tex_res_root;

// Options a pack passes on to its files (the pack's flag & EFF_OPT_MASK).
enum : s32 {
  EFF_OPT_NO_SOUND = 0x8000,    // sound records ignored: neither counted nor loaded
  EFF_OPT_SE_NOLOAD = 0x10000,  // sound records converted and counted, groups not loaded
  EFF_OPT_SE_GROUP2 = 0x20000,  // sound records load into group 2
  EFF_OPT_MASK = 0x39000,
};

// Record kinds (tag_id).
enum : u8 {
  EFK_MODEL = 1, EFK_PTC = 2, EFK_SWAVE = 3, EFK_BREF_DATA = 4, EFK_BREF = 5, EFK_MOTION = 6,
  EFK_POS = 10, EFK_SCL = 11, EFK_ROT = 12, EFK_COLOR = 13, EFK_LINK = 14, EFK_LPOS = 15, EFK_LINK2 = 16,
  EFK_SE_DATA = 20, EFK_SE3D = 21, EFK_SE = 22, EFK_TGTZ = 30, EFK_SHADOW = 40, EFK_OUTLINE = 41, EFK_WORLD = 42,
};

// ---- the file's records, byte for byte (big-endian on the disc, host order
// once the file is prepared) ----
struct EFF_HEADER {
  u8 pass[6];
  s16 tag_max;
  u32 tag;  // address of the first record once prepared (the "prepared" mark)
};
struct EFF_ELEMENT {  // kinds 1, 2, 3, 5
  u8 tag_id, id;
  s16 frame_1, frame_2;
  char name[30];
};
struct EFF_BREF_DATA {  // kind 4
  u8 tag_id;
  char name[31];
};
struct EFF_MOTION {  // kind 6
  u8 tag_id, id;
  char name[30];
};
struct EFF_TRACK {  // kinds 10..13, 15; st/ed after preparing (stored as start/end pairs)
  u8 tag_id, id;
  s16 frame_1, frame_2;
  u16 pad;
  f32 st[4];
  f32 ed[4];
};
struct EFF_LINK {  // kinds 14, 16
  u8 tag_id, id;
  char name[24];
  char command[5];
  u8 link_id;
};
struct EFF_SE_DATA {  // kind 20
  u8 tag_id, dmy;
  u16 dmy2;
  u32 crc;  // a sound id once prepared
};
struct EFF_SE {  // kinds 21 (crc, a sound id once prepared), 22 (a sound id as stored)
  u8 tag_id, dmy;
  s16 frame_1, frame_2;
  u16 vol;
  u32 crc;
};
struct EFF_TGTZ {  // kind 30
  u8 tag_id, dmy;
  s16 id, id2;
  char name[26];
  s16 frame_1, frame_2, imapct_1, imapct_2;
  f32 shift_1, shift_2;
};
struct EFF_SHADOW {  // kind 40
  u8 tag_id, id;
  u16 pad;
  f32 shadow;
};
struct EFF_OUTLINE {  // kinds 41, 42
  u8 tag_id, id;
  u16 pad;
};
static_assert(sizeof(EFF_HEADER) == 12 && sizeof(EFF_ELEMENT) == 36 && sizeof(EFF_BREF_DATA) == 32);
static_assert(sizeof(EFF_MOTION) == 32 && sizeof(EFF_TRACK) == 40 && sizeof(EFF_LINK) == 32);
static_assert(sizeof(EFF_SE_DATA) == 8 && sizeof(EFF_SE) == 12 && sizeof(EFF_TGTZ) == 48);
static_assert(sizeof(EFF_SHADOW) == 8 && sizeof(EFF_OUTLINE) == 4);

// ---- the parsed file ----
inline constexpr s32 kEffModelMax = 32, kEffMotionMax = 32, kEffPtcMax = 16, kEffSwaveMax = 8, kEffTexMax = 24,
                     kEffBrefDataMax = 16, kEffBrefMax = 32, kEffTrackMax = 32, kEffLinkMax = 32, kEffSeDataMax = 8,
                     kEffSe3dMax = 32, kEffSeMax = 16;

struct _EFFECT_FILE_WORK {
  s32 se_group;
  _RESOURCE_WORK* res;
  s32 model_c;
  EFF_ELEMENT* model_tag[kEffModelMax];
  _RESOURCE_WORK* model_res[kEffModelMax];
  s32 motion_c;
  EFF_MOTION* motion_tag[kEffMotionMax];
  _RESOURCE_WORK* motion_res[kEffMotionMax];
  s32 ptc_c;
  EFF_ELEMENT* ptc_tag[kEffPtcMax];
  _RESOURCE_WORK* ptc_res[kEffPtcMax];
  s32 swave_c;
  EFF_ELEMENT* swave_tag[kEffSwaveMax];
  _RESOURCE_WORK* swave_res[kEffSwaveMax];
  s32 tex_c;
  _RESOURCE_WORK* tex_res[kEffTexMax];
  s32 bref_data_c;
  EFF_BREF_DATA* bref_data_tag[kEffBrefDataMax];
  _RESOURCE_WORK* bref_data_res[kEffBrefDataMax];
  s32 bref_c;
  EFF_ELEMENT* bref_tag[kEffBrefMax];
  s32 pos_c;
  EFF_TRACK* pos_tag[kEffTrackMax];
  s32 scl_c;
  EFF_TRACK* scl_tag[kEffTrackMax];
  s32 rot_c;
  EFF_TRACK* rot_tag[kEffTrackMax];
  s32 color_c;
  EFF_TRACK* color_tag[kEffTrackMax];
  s32 link_c;
  EFF_LINK* link_tag[kEffLinkMax];
  s32 lpos_c;
  EFF_TRACK* lpos_tag[kEffTrackMax];
  s32 tgtz_c;
  EFF_TGTZ* tgtz_tag[kEffTrackMax];
  s32 shadow_c;
  EFF_SHADOW* shadow_tag[kEffTrackMax];
  s32 outline_c;
  EFF_OUTLINE* outline_tag[kEffTrackMax];
  s32 world_c;
  EFF_OUTLINE* world_tag[kEffTrackMax];
  s32 se_data_c;
  EFF_SE_DATA* se_data_tag[kEffSeDataMax];
  s32 se3d_c;
  EFF_SE* se3d_tag[kEffSe3dMax];
  s32 se_c;
  EFF_SE* se_tag[kEffSeMax];
  s32 refused;  // the file was refused (damaged): it holds nothing
};

// One row per valid kind: record size, layout, list in the work, limit and
// the message said past the limit. Null for an invalid kind.
struct EffKind {
  u8 kind;
  u32 size;
  const Layout* layout;
  s32 _EFFECT_FILE_WORK::*count;
  s32 limit;
  const char* message;
};
const EffKind* effect_kind(u32 kind);
// The layout of the header.
extern const Layout kEffHeaderLayout;

// User areas of the loaded elements.
struct EFF_MODEL_USER {
  s32 flag;  // 0x1 model ready
  _PS2_MODEL* model;
};
struct EFF_MOTION_USER {
  s32 flag;
  _PS2_MOTION* motion;
};
struct EFF_TEX_USER {  // ".ptc" and ".sw"
  s32 flag;            // 0x1 texture loaded
  _RESOURCE_WORK* tex;
};

_RESOURCE_WORK* pac_file_read(const char* name, s32 keep, u32 options);
_RESOURCE_WORK* pac_file_entry(const char* name, void* data, s32 flags, u32 options);
_RESOURCE_WORK* pac_file_find(const char* name, s32 mode);
_RESOURCE_WORK* pac_file_find_wait(const char* name, s32 mode);
void pac_file_init(_RESOURCE_WORK* pack);
void pac_file_done(_RESOURCE_WORK* pack);
// The ring head of a pack's effect files (the pack record's user area).
_RESOURCE_WORK* pac_file_ring(_RESOURCE_WORK* pack);
// A ready effect file of a pack by entry index, null when the pack has none.
_EFFECT_FILE_WORK* pac_file_work(_RESOURCE_WORK* pack, s32 index);

void effect_file_init(_RESOURCE_WORK* rec);
void effect_file_done(_RESOURCE_WORK* rec);

_RESOURCE_WORK* effect_model_read(const char* name, s32 keep);
void model_file_init(_RESOURCE_WORK* rec);
void model_file_done(_RESOURCE_WORK* rec);
void motion_file_init(_RESOURCE_WORK* rec);
void motion_file_done(_RESOURCE_WORK* rec);
void ptc_tex_read_keep(_RESOURCE_WORK* rec);
void ptc_tex_read_normal(_RESOURCE_WORK* rec);
void swave_tex_read(_RESOURCE_WORK* rec);
void ptc_tex_done(_RESOURCE_WORK* rec);
void swave_tex_done(_RESOURCE_WORK* rec);

// How parsing loads and waits: the resource loader and one frame of the
// calling task by default; the fuzz target and tests put their own in.
struct EffectLoader {
  _RESOURCE_WORK* (*read)(_RESOURCE_WORK* head, const char* fname, s32 id, const char* name, s32 user_size, s32 flag,
                          ResourceFunc init_func, ResourceFunc done_func, s32 opt);
  void (*wait)();
};
// Null puts the default back.
void effect_loader_set(const EffectLoader* loader);

// Tests: every list empty (a fresh machine's memory).
void effect_res_test_reset();

// True when a read of this element ended: ready, or its load ended without
// data (then it counts as absent).
bool effect_res_settled(const _RESOURCE_WORK* r);
