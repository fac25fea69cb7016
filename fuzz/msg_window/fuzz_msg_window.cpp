// Fuzzes the message window's print task. The input is one byte of typing
// option, one of advance pattern, a choice word's length and bytes, then a
// "system/msg.bin" image. When the table is accepted, each of its first
// four messages is started and its print task runs for 200 frames (the
// advance input pressed as the pattern says), its text drawn every frame by
// a font stand-in that reads each string to its end; the choice box gets the
// word (cut to its record) and the value slots hold texts of every length.
#include <sanitizer/asan_interface.h>
#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "engine/vq_alloc.h"
#include "engine/vq_font.h"
#include "engine/vq_msg.h"
#include "engine/vq_mtx.h"
#include "engine/vq_sys.h"
#include "game/game_env.h"
#include "game/p_param.h"
#include "game/p_param_rows.h"
#include "game/u_pad.h"
#include "platform/snd_if.h"
#include "ui/n_easy.h"
#include "ui/n_message.h"
#include "ui/ruv_cursor.h"
#include "ui/ruv_data.h"
#include "ui/scp_msg.h"

// What the window's units use of the rest of the program.
void gh_trace(const char*, ...) {}
void gh_dev_line(const char*, ...) {}
void fs_dev_line(const char*, ...) {}
// Game memory lies below 4 GB (records keep 32-bit addresses): blocks come
// from a static arena of the non-PIE program, each followed by a poisoned
// gap, so that a read past a block is reported; the arena starts over with
// every input.
namespace {
alignas(64) u8 g_arena[1 << 22];
size_t g_arena_at;
void arena_reset() {
  ASAN_POISON_MEMORY_REGION(g_arena, sizeof g_arena);
  g_arena_at = 0;
}
}  // namespace
void* _vq_malloc(u32 size) {
  const size_t n = (size_t(size) + 63) / 64 * 64;
  if (g_arena_at + n + 64 > sizeof g_arena) return nullptr;
  u8* p = g_arena + g_arena_at;
  g_arena_at += n + 64;
  ASAN_UNPOISON_MEMORY_REGION(p, size);
  return p;
}
void _vq_free(void* p) {
  if (p) ASAN_POISON_MEMORY_REGION(p, 64);
}
alignas(4) u8 system_msg_data[4];
const u32 system_msg_data_size = 4;
_GAME_ENV GameEnv;
_MPAD_DATA MPadData[4];
float SinTbl[kSinTblSize];
_TsSys *TsCtrlGrp1_Dest, *TsDrawGrp2_Dest;
_TsGrp TsCtrlGrp1, TsDrawGrp2;
u32 ruv_data_size;
namespace {
_TsSys g_task;
size_t g_read;  // units read by the font stand-in, so nothing is optimised out
}
_TsSys* _TsCreate(_TsGrp*, TsFunc, s32) { return &g_task; }
_TsSys* _TsChild(_TsSys*, TsFunc, s32) { return &g_task; }
void TsDoneOne(_TsSys*) {}
void TsWait(s32) {}
void font_opt_get(FONT_OPT* o) { std::memset(o, 0, sizeof *o); }
void font_opt_set(const FONT_OPT*) {}
s32 font_select(s32) { return 0; }
s32 font_puts(s32, s32, s32, u32, const char16_t* s) {
  while (*s) ++s, ++g_read;
  return 0;
}
s32 font_puts_sjis_wh(s32, s32, s32, s32, s32, u32, const char* s) {
  g_read += std::strlen(s);
  return 0;
}
int PlaySe(int, int) { return -1; }
int CheckSeEnd(int) { return 1; }
int LoadSe(int, int, int) { return 1; }
int LoadSeSync() { return 0; }
void FreeSe(int) {}
s32 scp_friend_point_get(s32 k) { return k & 7; }
MSG_SE_PARAM_SHEET_TAG* find_MSG_SE_PARAM_SHEET(s32) { return nullptr; }
COLONY_PARAM_SHEET_TAG* find_name_COLONY_PARAM_SHEET_uni(const char16_t* name) {
  static COLONY_PARAM_SHEET_TAG row;
  size_t n = 0;
  while (name[n]) ++n;
  row.id = u16(n * 7);
  return n & 1 ? &row : nullptr;
}
void scp_message_motion_return() {}
void scp_message_motion_forget() {}
void* get_ruv_data(u32* size) {
  if (size) *size = 0;
  return nullptr;
}
void* n_vqfa_search(void*, u64, const char*, s32*) { return nullptr; }
_TsSys* ruv_cursor_anime(_EASY_SPR*) { return nullptr; }
_EASY_SPR* easy_spr_init_one(const _EASY_SPR_TBL*, s32) { return nullptr; }
_EASY_FNT* easy_fnt_init_one(const _EASY_FNT_TBL*, s32) { return nullptr; }
void easy_spr_tex_set(_EASY_SPR*, void*, s32) {}
void easy_spr_tex_free(_EASY_SPR*) {}
void easy_cmn_ctrl_cmd_set(_EASY_CMN*, u32) {}
void easy_cmn_ctrl_cmd_unset(_EASY_CMN*, u32) {}
void easy_spr_ctrl_cmd_set(_EASY_SPR**, s32, u32) {}
void easy_fnt_ctrl_cmd_set(_EASY_FNT**, s32, u32) {}
void easy_spr_ctrl_cmd_unset(_EASY_SPR**, s32, u32) {}
void easy_fnt_ctrl_cmd_unset(_EASY_FNT**, s32, u32) {}
ParamServices param_services = [] {
  ParamServices s{};
  s.msg_get = [](s32 id) { return reinterpret_cast<const u8*>(msgGetData(message_data, id)); };
  s.msg_decode = [](const u8* r, char16_t* dst, u32 n) { msgDecode(reinterpret_cast<const _MSG_DATA*>(r), dst, n); };
  return s;
}();

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const u8 opt = data[0], pattern = data[1];
  const size_t word_len = std::min<size_t>(data[2], size - 3);
  std::vector<char> word(data + 3, data + 3 + word_len);
  word.push_back(0);
  data += 3 + word_len;
  size -= 3 + word_len;
  arena_reset();
  // An exact-size copy, so that a read past the image is caught.
  u8* image = static_cast<u8*>(std::malloc(size ? size : 1));
  if (size) std::memcpy(image, data, size);
  for (int k = 0; k < kMsgNumSlots; ++k)
    for (int i = 0; i < kMsgNumUnits; ++i) gNum[k][i] = i < k % kMsgNumUnits ? u'ゆ' : 0;
  if (msgDataInit(image, size)) {
    message_data = image;
    GameEnv.opt_msg_spd = s8(opt % 12);
    s32 count;
    std::memcpy(&count, image, 4);
    // A window work whose objects are absent: the words and the box logic.
    static _MSG_WND_WORK wnd;
    std::memset(&wnd, 0, sizeof wnd);
    msg_wnd_work = &wnd;
    for (s32 i = 0; i < count && i < 4; ++i) {
      s32 id;
      std::memcpy(&id, image + 4 + 8 * size_t(i), 4);
      msg_work = nullptr;
      _MSG_WORK* w = MessagePrintStartPro(id < 1 ? 1 : id, pattern);
      if (!w) continue;
      w->msg_id = id;
      message_word_set(0, word.data());
      message_word_set(1, "b");
      w->sel_flg = pattern & 1;
      g_task.work = w;
      for (int f = 0; f < 200 && w->msg_id >= 0; ++f) {
        MPadData[0].trg = (pattern >> (f & 7)) & 1 ? 0x8 : 0;
        message_print_frame(w);
        MessageWindowCtrl(&g_task);
        g_task.work = w;
        MessagePrintDraw(&g_task);
      }
      MessagePrintDest(&g_task);
    }
    msg_wnd_work = nullptr;
    message_data = nullptr;
  }
  std::free(image);
  return 0;
}
