// Fuzzes the GPS map page's build. The input is the picture every read of
// the page gets (the map, the mark, the areas, the world marks' files); its
// last bytes, zero-padded when it is shorter, are also the page's other
// inputs: a flags byte (1 a player, 2 the dungeon field, 4 the echo radar
// held, 8 the world map, 0x10 every file missing), the player's x, z
// (f32) and heading (s32), a registration entry (s16), then the field's
// GPS row (248 bytes, its id and flag kept so that it is found) and the
// first eight of seventy GPS-plus rows (44 bytes each; the others are
// marks and routes without flags, so the limits of 64 are passed). The
// page is built over sheets made once by the sheet writer, then checked:
// counts within their arrays, the area within the rows, texts ended inside
// their buffers, the mark's position a number.
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <string>
#include "engine/vq_alloc.h"
#include "engine/vq_fs.h"
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/obj.h"
#include "game/p_param.h"
#include "game/p_param_util.h"
#include "game/u_pad.h"
#include "menu/ruv_31.h"
#include "menu/ruv_if.h"
#include "menu/ruv_pages.h"
#include "sdk/os_arena.h"
#include "ui/n_easy.h"
#include "ui/ruv_common.h"
#include "ui/ruv_data.h"
#include "ui/ruv_main.h"

#include "fuzz/param_stubs.h"
#include "fuzz/btl_param_stubs.h"

_FLD_SLOT* CurrentFld;
_OBJECT* Player1;
_MPAD_DATA MPadData[4];
f32 ruv_length_scale;

namespace {
const u8* g_pic;
size_t g_pic_size;
bool g_missing, g_radar;

_EASY_SPR g_spr[3 + RUV_31_PLUS];
_EASY_FNT g_fnt[3];
_EASY_LINE g_line[RUV_31_PLUS];
s32 g_nspr, g_nfnt, g_nline;
}  // namespace

// The easy objects from fixed pools; textures recorded, never made.
_EASY_SPR* ruv_spr_make(const _EASY_SPR_TBL* row, f32*) {
  if (g_nspr >= s32(std::size(g_spr))) __builtin_trap();  // the page made more than it keeps
  _EASY_SPR* s = &g_spr[g_nspr++];
  *s = {};
  s->inf.pos[0] = s->inf.destination[0] = row->px;
  s->inf.pos[1] = s->inf.destination[1] = row->py;
  s->spr.size[0] = row->sx / 2.0f;
  s->spr.size[1] = row->sy / 2.0f;
  return s;
}
_EASY_FNT* ruv_fnt_make(const _EASY_FNT_TBL* row, f32*) {
  if (g_nfnt >= 3) __builtin_trap();
  _EASY_FNT* f = &g_fnt[g_nfnt++];
  *f = {};
  f->str = row->str;
  return f;
}
_EASY_LINE* ruv_line_make(const _EASY_LINE_TBL* row, f32*) {
  if (g_nline >= RUV_31_PLUS) __builtin_trap();
  _EASY_LINE* l = &g_line[g_nline++];
  *l = {};
  l->x0 = row->x0, l->y0 = row->y0, l->x1 = row->x1, l->y1 = row->y1;
  return l;
}
void ruv_fnt_make_all(_EASY_FNT** out, const _EASY_FNT_TBL* rows, s32 n, f32* a) {
  for (s32 k = 0; k < n; ++k) out[k] = ruv_fnt_make(&rows[k], a);
}
void ruv_spr_free_all(_EASY_SPR** spr, s32 n) { std::memset(spr, 0, sizeof(*spr) * size_t(n)); }
void ruv_fnt_free_all(_EASY_FNT** fnt, s32 n) { std::memset(fnt, 0, sizeof(*fnt) * size_t(n)); }
void ruv_line_free_all(_EASY_LINE** line, s32 n) { std::memset(line, 0, sizeof(*line) * size_t(n)); }
void easy_spr_tex_set(_EASY_SPR* s, void* data, s32) { s->spr.tex = static_cast<_PSI_TEX*>(data); }
void* get_ruv_data(u32* size) {
  if (size) *size = 0;
  return nullptr;
}
void* n_vqfa_search(void*, u64, const char*, s32*) { return nullptr; }
void* FsAllocWX(const char*, s32* size) {
  if (g_missing || g_pic_size == 0) return nullptr;
  void* p = _vq_malloc(u32(g_pic_size));
  std::memcpy(p, g_pic, g_pic_size);
  *size = s32(g_pic_size);
  return p;
}
void _vq_free(void*) {}
void* _vq_small_alloc(u32 size) { return _vq_malloc(size); }
void _vq_delay_free(void*, u32, s32) {}
s32 vq_is_heap(const void*) { return 0; }
void* linear_heap_alloc(_LinearHeap*, u32, u32) { return nullptr; }
void ruv_fmt_zen(char* buf, s32 size, const char* fmt, ...) {
  if (size > 0) std::snprintf(buf, size_t(size), "%s", fmt);
}
s32 check_item_num_all(s32 item_no) { return item_no == 216 && g_radar; }
int PlaySe(int, int) { return -1; }
void TsWait(s32) {}
void scp_fade_set(s32, s32, s32) {}
void scp_map_jump2(const char*, s32, s32, s32) {}
float float_rand() { return 0.5f; }
bool ruv_fade_in(f32* a) { return (*a = 1.0f), true; }
bool ruv_fade_out(f32* a, f32) { return (*a = 0.0f), true; }
_TsSys* ruv_page_create(_RUV_WORK*, void (*)(_TsSys*), void (*)(_TsSys*), u32) { return nullptr; }
void ruv_page_hand_back(_TsSys*, s32) { __builtin_trap(); }
void ruv_list_page_bar(_RUV_WORK*, f32*, bool) {}

namespace {
std::string sheets() {
  std::string t =
      "[map_flag_param.bin]\nrow\nfld_file = tst01\nfld_name = a\nfld_name2 = b\nrow\nfld_file = d001\n"
      "[gps_param.bin]\nrow\nid = tst01\nflag_no = 0\nbase_txt = m\nrow\nid = d001\nflag_no = 0\nbase_txt = m\n"
      "[gps_plus_param.bin]\n";
  for (int i = 0; i < 70; ++i) t += std::string("row\ntype = ") + (i % 2 ? "1" : "2") + "\nmarker_tex = k\n";
  return t;
}
template <class T>
T take(const u8* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
template <size_t N>
void ended(const char (&s)[N]) {
  if (!std::memchr(s, 0, N)) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (OSInitMemory(), true);
  (void)ready;
  constexpr size_t kHead = 15, kRow = sizeof(GPS_PARAM_SHEET_TAG), kPlus = sizeof(GPS_PLUS_PARAM_SHEET_TAG);
  constexpr size_t kParams = kHead + kRow + 8 * kPlus;
  u8 prm[kParams] = {};
  const size_t n = size < kParams ? size : kParams;
  std::memcpy(prm + kParams - n, data + size - n, n);

  // The writer's pack made once, prepared afresh for each input.
  static const std::vector<u8> pack = param_pack_build(param_parse(sheets(), "fuzz"));
  auto* image = static_cast<u8*>(OSGetMEM1ArenaLo());
  std::memcpy(image, pack.data(), pack.size());
  fuzz_param_alloc_reset();
  param_data_prepare(image, static_cast<u32>(pack.size()));
  g_nspr = g_nfnt = g_nline = 0;
  g_pic = data;
  g_pic_size = size;
  const u8 flg = prm[0];
  g_missing = flg & 0x10;
  g_radar = flg & 4;
  std::memset(&GameEnv, 0, sizeof GameEnv);
  GameEnv.gps_dungeon_flag[0] = take<s16>(prm + 13);
  static _OBJECT player;
  player = {};
  player.pos[0] = take<f32>(prm + 1);
  player.pos[2] = take<f32>(prm + 5);
  player.rot[1] = take<s32>(prm + 9);
  Player1 = (flg & 1) ? &player : nullptr;
  static _FLD_SLOT slot;
  const char* fld = (flg & 2) ? "d001" : "tst01";
  slot.map_flag = find2_MAPFLAG_PARAM_SHEET(fld);
  CurrentFld = &slot;
  GPS_PARAM_SHEET_TAG* row = find_GPS_PARAM_SHEET(fld);
  if (!row) __builtin_trap();
  const GPS_PARAM_SHEET_TAG keep = *row;
  std::memcpy(row, prm + kHead, kRow);
  std::memcpy(row->id, keep.id, sizeof row->id);
  row->flag_no = 0;
  if (flg & 8) std::memcpy(row->base_txt, "gps_world01", 12);
  auto plus = param_util::rows_of<GPS_PLUS_PARAM_SHEET_TAG>(gps_plus_param_sheet);
  for (size_t i = 0; i < 8 && i < plus.size(); ++i) std::memcpy(&plus[i], prm + kHead + kRow + i * kPlus, kPlus);
  for (u32 k = 0; k < 16; ++k)
    if (prm[kHead + k] & 1) flag_bit_set(3647 + prm[kHead + 16 + k]);

  static _RUV_WORK w;
  static RUV_31_WORK p;
  w = {};
  p = {};
  p.w = &w;
  ruv_31_build(&p);
  if (p.spr2_num < 0 || p.spr2_num > RUV_31_PLUS || p.line2_num < 0 || p.line2_num > RUV_31_PLUS) __builtin_trap();
  if (p.area < 0 || p.area > 5) __builtin_trap();
  ended(p.fnt_data);
  ended(p.name);
  for (s32 k = 0; k < 3; ++k)
    if (p.spr_ctrl[k] && (std::isnan(p.spr_ctrl[k]->inf.pos[0]) || std::isnan(p.spr_ctrl[k]->spr.rot))) __builtin_trap();
  for (const u32 key : {u32(MPAD_GPS), u32(0x10)}) {
    MPadData[0].trg = key;
    p.proc = 4;
    while (!ruv_31_step(&p)) {
    }
  }
  ruv_31_free(&p);
  CurrentFld = nullptr;
  Player1 = nullptr;
  return 0;
}
