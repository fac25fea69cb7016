// Fuzzes field set-up: the input, a ".map" image, is copied into game
// memory right against the end of a bank (so that ASan or the page end
// catches a read past it), set up in place with field lighting (models,
// textures, the texture table, clones, prelighting, hide planes), its part
// walls made and removed, and freed; a second set-up of the same bytes is
// tried too. Texture binding and the wall copy read every byte they are
// given, so that an extent past the image shows. The field then plays: its
// tracks for a few updates (light sets inside and outside the five), frame
// controls, and a draw pass recorded from a camera in the field; the follow
// camera runs steps over the field's own camera and spare values. Last, the
// same bytes are a script's sub-field from memory over that field: flags,
// placement, alpha, camera track, control and draw passes, the part
// operations by name and uid with fuzzed arguments, and its free; and the
// litter game over that field with fuzzed spots and sweeper rows.
#include <cstdint>
#include <cstring>
#include "engine/mainloop.h"
#include "engine/vq_alloc.h"
#include "engine/vq_cmp.h"
#include "engine/vq_fld_impl.h"
#include "engine/vq_fld_run.h"
#include "engine/vq_fs_ext.h"
#include "engine/vq_gs.h"
#include "engine/vq_gs_fld.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_mtx.h"
#include "engine/vq_pkt.h"
#include "engine/vq_tex.h"
#include "engine/vqfa.h"
#include "fuzz/gh_fuzz_face.h"
#include "fuzz/gh_fuzz_heap.h"
#include "fuzz/gh_fuzz_texlist.h"
#include "fuzz/gh_fuzz_draw.h"
#include "fuzz/gh_fuzz_image.h"
#include "fuzz/gh_fuzz_cam.h"
#include "game/cam.h"
#include "game/fy_atb.h"
#include "game/map_data.h"
#include "game/p_param.h"
#include "script/scp_common.h"
#include "script/scp_minigame.h"
#include "script/scp_subfld.h"
#include "ui/n_field.h"
#include "game/game_env.h"
#include "sdk/os_arena.h"
#include "sdk/os_sema.h"
#include "sdk/os_thread.h"
#include "sdk/tpl.h"

_GAME_ENV GameEnv;  // the hide-wall switch reads a story flag
void* FsAllocWX(const char*, s32*) { return nullptr; }
static volatile u8 g_sink;
static void read_all(const void* p, u64 n) {
  const auto* b = static_cast<const u8*>(p);
  for (u64 i = 0; i < n; i += 61) g_sink = g_sink + b[i];
  if (n) g_sink = g_sink + b[n - 1];
}
_PSI_TEX* PsiTexInit(_PSI_TEX* rec, void* img, u32 size) {
  read_all(img, size);
  return rec;
}
// Decoding at the back of the heap, refused above 4 MB as a small heap would.
void* sld_decode2(const void* data) {
  const u32 n = sld_decode_size(data);
  if (n > (4u << 20)) return nullptr;
  void* out = _vq_malloc(n);
  sld_decode(data, out, 0, nullptr);
  return out;
}
// Walls: the source chunk is read whole, as the copy would.
_ATB_KAB_HD* g_atb_hd_kab;
_ATB_KAB_HD* atb_create_common_wall(const _ATB_KAB_HD* src, s32, const f32[4][4], s32) {
  if (src) read_all(src, load_be32(src));
  return nullptr;
}
void atb_delete_common_wall(s32) {}
// Palette timing chooses palettes of the stand-in textures above: nothing to select.
void TexSetPaletteFrame(_PSI_TEX*, s32) {}
// The draw pass's camera and the main field a sub-field takes its lights from.
_CAMERA* CurrentCamera;
f32 BillboardMatrixY[4][4];
static _FLD_ENV* g_main;
_FLD_ENV* map_fld_get(s32) { return g_main; }

// What the sub-field steps reach beyond the field: the follow camera's
// blend target, the program lists (no background functions run here) and a
// development line.
_TRACE_CAMERA trace_cam;
void fld_add_sub_fld() {}
void fld_del_sub_fld() {}
void gh_dev_line(const char*, ...) {}
void* _vq_small_alloc(u32 n) { return _vq_malloc(n); }
BOOL OSCreateThread(OSThread*, void* (*)(void*), void*, void*, u32, OSPriority, u16) { return 0; }
s32 OSResumeThread(OSThread*) { return 0; }
OSThread* OSGetCurrentThread() { return nullptr; }
BOOL OSIsThreadTerminated(OSThread*) { return 1; }

// The follow camera over this target's field: no attribute map is
// installed here, so no camera surface and no camera walls.
u32 GameFlag, FrameCtrlCount;
_MPAD_DATA MPadData[4];
_FLD_SLOT* CurrentFld;
void camera_set_atb_xyz(f32 dst[3], const f32 src[3]) {
  for (int i = 0; i < 3; ++i) dst[i] = src[i];
}
_ATB_KAB* check_camera_wall(f32[4], const f32[3], const f32[4]) { return nullptr; }
// The file part of the small utilities the camera's geometry comes with.
struct _FS_FILE;
_FS_FILE* FsOpen(const char*, int) { return nullptr; }

// A few frames of the field, and one draw pass from a camera above its middle.
static void play(_FLD_ENV* f) {
  g_main = f;
  fld_set_camera_no(f, 1);
  for (s32 i = 0; i < 7; ++i) {
    g_fld_light_no = s16(i == 6 ? -1 : i);  // 5 and -1 lie outside the sets
    fld_update(f);
  }
  g_fld_light_no = 0;
  fld_anim_frame_all(f, -30);
  fld_anim_frame_all(f, 0);
  fld_get_end_frame(f);
  fld_get_cur_frame(f);
  if (f->map->nobj > 0) fld_anim_frame(f, &f->map->obj[0], 4);
  static _CAMERA cam;
  cam.view[1] = -50.0f;
  CurrentCamera = &cam;
  const Mtx44 clip = {{1e-3f, 0, 0, 0}, {0, 1e-3f, 0, 0}, {0, 0, 1e-3f, 0}, {0, 0, 0, 1}};
  PSMTX44Copy(clip, WorldClipMatrix);
  PktSwap(0);  // the lists start empty
  fld_draw(f);
  fld_set_player_light(f);
  f->flag |= FLD_SUB;
  fld_update(f);
  fld_draw(f);
  CurrentCamera = nullptr;
  g_main = nullptr;
}

// The sub-field's copy is a file block of the input's size, as the
// script's loaded file would be.
static const void* g_copy;
static u32 g_copy_size;
static u32 copy_size(const void* p) { return p == g_copy ? g_copy_size : 0; }

// A script's sub-field of the same bytes over the field f as the current map.
static void sub_steps(const uint8_t* data, size_t size, _FLD_ENV* f) {
  FuzzedDataProvider q(data, size);
  static bool lists = (InitListAll(), true);
  (void)lists;
  static _FLD_SLOT slot;
  slot = {};
  slot.fld = f;
  CurrentFld = &slot;
  void* copy = _vq_malloc(u32(size));
  _SCP_SUBFLD* sub = nullptr;
  if (copy) {
    std::memcpy(copy, data, size);
    g_copy = copy, g_copy_size = u32(size);
    g_fuzz_file_size = copy_size;
    sub = scp_subfld_entry_mem(copy, &gSystemGrp[SUBFLD_CTRL_LIST], q.ConsumeBool());
  }
  const char* name = f->map->nobj > 0 ? fld_obj_name(f, &f->map->obj[0]) : nullptr;
  for (int i = 0; i < 6; ++i) {
    const s32 uid = q.ConsumeIntegral<s16>();
    const f32 v[3] = {f32(q.ConsumeIntegral<s8>()), q.ConsumeFloatingPoint<f32>(), f32(q.ConsumeIntegral<s8>())};
    const f32 alpha = q.ConsumeFloatingPoint<f32>();
    scp_subfld_flag(sub, q.ConsumeBool(), q.ConsumeBool());
    scp_subfld_pos_rot_scl(sub, v, v, v);
    scp_subfld_alpha(sub, alpha);
    scp_subfld_camera_no_set(sub, q.ConsumeIntegralInRange<s32>(-1, 3));
    scp_subfld_camera_update(sub);
    scp_subfld_frame(sub);
    scp_subfld_endframe(sub);
    if (q.ConsumeBool()) scp_subfld_atb_create(sub);
    scp_sub_fld_disp_uid2(sub, uid, q.ConsumeBool());
    scp_fld_disp_uid2(uid, q.ConsumeBool());
    scp_fld_disp_name2(name, q.ConsumeBool());
    scp_fld_disp_group(uid, q.ConsumeBool());
    scp_fld_pos_rot_uid(uid, v, v, q.ConsumeBool());
    scp_fld_pos_rot(name, v, v);
    scp_fld_alpha_uid(uid, alpha);
    scp_fld_alpha_name(name, alpha);
    _SCP_FLD_FIND found{};
    scp_fld_find_id(&found, uid);
    scp_fld_find_name(&found, name);
    _FLD_OBJ* list[4];
    scp_fld_enum_id(list, q.ConsumeIntegralInRange<s32>(-1, 4), uid);
    GameFlag = q.ConsumeBool() ? 0x2u : 0u;
    ExecPrgList(&gSystemGrp[SUBFLD_CTRL_LIST]);
    ExecPrgList(&gSystemGrp[SUBFLD_MEM_DRAW_LIST]);
  }
  GameFlag = 0;
  scp_subfld_atb_delete(sub);
  scp_subfld_free(sub);
  scp_subfld_free(sub);
  ExecPrgList(&gSystemGrp[SUBFLD_CTRL_LIST]);
  DeleteAllPrgList(&gSystemGrp[SUBFLD_CTRL_LIST]);
  g_fuzz_file_size = nullptr;
  g_copy = nullptr;
  CurrentFld = nullptr;
}

// The restore of the common objects over the field's own parts (their
// uids and common ids as the image has them), the open models being the
// same bytes, the opened marks and the two switches from the input.
void* treasure_open_fld;
void* hkey_open_fld;
void* rock_open_fld;
void* rock_aft_fld;
s32 treasure_open_fld_size, hkey_open_fld_size, rock_open_fld_size, rock_aft_fld_size;
static void restore_steps(const uint8_t* data, size_t size, _FLD_ENV* f) {
  FuzzedDataProvider q(data, size);
  static _FLD_SLOT slot;
  slot = {};
  slot.fld = f;
  CurrentFld = &slot;
  for (u32& w : GameEnv.common_open) w = q.ConsumeIntegral<u32>();
  GameFlag = q.ConsumeBool() ? GAME_FLAG_MAP_VIEWER : 0u;
  if (q.ConsumeBool()) flag_bit_set(4);
  treasure_open_fld = hkey_open_fld = rock_open_fld = rock_aft_fld = const_cast<uint8_t*>(data);
  treasure_open_fld_size = hkey_open_fld_size = rock_open_fld_size = rock_aft_fld_size = s32(size);
  common_obj_restore();
  ExecPrgList(&gSystemGrp[PRG_CTRL0_DEST]);
  DeleteAllPrgList(&gSystemGrp[PRG_CTRL0_DEST]);
  GameFlag = 0;
  std::memset(&GameEnv, 0, sizeof GameEnv);
  CurrentFld = nullptr;
}

// The litter game over the field as the current map: its parts' uids and
// common ids from the input (spots where the ids say 154), a fuzzed sweeper
// row, the litter pieces being the same bytes; scattered, counted, ended,
// and every link of a spot gone with its piece.
void* gomi_fld[3];
s32 gomi_fld_size[3];
static SWEEPER_PARAM_SHEET_TAG g_sweeper;
SWEEPER_PARAM_SHEET_TAG* find_SWEEPER_PARAM_SHEET(s32 id) { return id == 1 ? &g_sweeper : nullptr; }
void TsWait(s32) {}
void CenterStrListCtrl(const char* str, s32) { read_all(str, std::strlen(str)); }
void CenterStrListEnd() {}
static void gomi_steps(const uint8_t* data, size_t size, _FLD_ENV* f) {
  FuzzedDataProvider q(data, size);
  static _FLD_SLOT slot;
  slot = {};
  slot.fld = f;
  CurrentFld = &slot;
  for (s32 i = 0; i < f->map->nobj; ++i) {
    _FLD_OBJ& o = f->map->obj[i];
    o.uid = q.ConsumeIntegralInRange<s32>(-2, 40);
    o.common_id = q.ConsumeBool() ? 154 : q.ConsumeIntegral<s16>();
    o.user = nullptr;
  }
  for (s32 k = 0; k < 3; ++k) {
    gomi_fld[k] = const_cast<uint8_t*>(data);
    gomi_fld_size[k] = q.ConsumeBool() ? s32(size) : q.ConsumeIntegralInRange<s32>(-1, s32(size));
  }
  s16 w[16];
  for (s16& v : w) v = q.ConsumeIntegral<s16>();
  std::memcpy(&g_sweeper, w, sizeof g_sweeper);
  g_sweeper.st = q.ConsumeIntegralInRange<s16>(-64, 64);
  g_sweeper.ed = s16(g_sweeper.st + q.ConsumeIntegralInRange<s16>(-8, 64));
  for (s16* pair : {g_sweeper.kami, g_sweeper.kan, g_sweeper.jewel}) pair[1] = s16(pair[1] & 0x3F);
  scp_gomi_start(q.ConsumeIntegralInRange<s32>(0, 2));
  ExecPrgList(&gSystemGrp[SUBFLD_CTRL_LIST]);
  const s32 id = q.ConsumeIntegralInRange<s32>(-4, 40);
  _scp_gomi_start(q.ConsumeIntegral<s32>(), id, id + q.ConsumeIntegralInRange<s32>(-4, 48), 3,
                  q.ConsumeIntegralInRange<s32>(-4, 64), q.ConsumeIntegralInRange<s32>(-4, 64),
                  q.ConsumeIntegralInRange<s32>(-4, 64));
  ExecPrgList(&gSystemGrp[SUBFLD_CTRL_LIST]);
  for (s32 k = 150; k < 160; ++k) scp_gomi_get(k);
  GOMI_WORK out;
  scp_gomi_state(&out);
  scp_gomi_end();
  ExecPrgList(&gSystemGrp[SUBFLD_CTRL_LIST]);
  for (s32 i = 0; i < f->map->nobj; ++i)
    if (f->map->obj[i].user) __builtin_trap();  // a spot still names a freed piece
  DeleteAllPrgList(&gSystemGrp[SUBFLD_CTRL_LIST]);
  for (void*& p : gomi_fld) p = nullptr;
  CurrentFld = nullptr;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  u8* image = gh_fuzz_place_image(data, size);
  if (!image) return 0;
  gh_fuzz_draw_reset();
  ClearMatrix();
  ClearHidePlane();
  auto* hdr = reinterpret_cast<_FLD_HDR*>(image);
  _FLD_ENV* f = fld_init2_size(hdr, size, 1);
  if (!f) return 0;
  fld_atb_set(f);
  fld_atb_set2(f, 1);
  fld_atb_del(f);
  for (s32 i = 0; i < f->map->nobj; ++i) {
    fld_get_common_id(f, i | 0x8000);
    fld_get_common_uid(f, i);
  }
  play(f);
  {
    // The follow camera on an object near the camera track's target, with
    // the field's camera and spare values; the steering from the input.
    FuzzedDataProvider q(data, size);
    _OBJECT o{};
    for (int i = 0; i < 3; ++i) o.pos[i] = f32(q.ConsumeIntegral<s8>());
    gh_fuzz_trace_steps(q, f, &o);
  }
  sub_steps(data, size, f);
  restore_steps(data, size, f);
  gomi_steps(data, size, f);
  // Set-up again over the prepared image: refused, or (without offsets) harmless.
  fld_term(fld_init2_size(hdr, size, 1));
  fld_term(f);
  return 0;
}
