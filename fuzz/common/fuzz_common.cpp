// The common objects' built-in handlers over fuzzed rows (see
// CMakeLists.txt). The stand-ins read every text they are given to its
// end, so a name without its terminator or a slot text past its field is
// seen by the address sanitizer; the opened marks are checked against the
// uids that may have one.
#include <fuzzer/FuzzedDataProvider.h>
#include <cstdlib>
#include <cstring>
#include "effect/eff_if.h"
#include "engine/vq_fld.h"
#include "engine/vq_fld_run.h"
#include "engine/vq_sys.h"
#include "game/fy_atb.h"
#include "game/game.h"
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/obj.h"
#include "game/p_param.h"
#include "game/p_param_util.h"
#include "platform/snd_if.h"
#include "script/scp_common.h"
#include "script/scp_event.h"
#include "script/scp_hover.h"
#include "script/scp_state.h"
#include "script/scp_subfld.h"
#include "script/scp_talk.h"
#include "ui/scp_msg.h"

namespace {
CMN_PARAM_SHEET_TAG* g_row;    // a block of the row's own size: a read past it is seen
CODE_PARAM_SHEET_TAG* g_code;
// Each input draws these four answers once, before any handler runs, so repeated lookups within
// one input agree with each other.
bool g_have_row, g_have_code, g_have_part, g_have_items;
_FLD_OBJ g_part;
_OBJECT g_player;
_FLD_SLOT g_slot;
_FLD_ENV g_env;

// A null text is accepted and skipped; any other is walked to its first zero byte, and that walk
// is the check itself.
void read_text(const char* s) {
  if (s) (void)std::strlen(s);
}
}  // namespace

// ---- the game state the handlers read ----
u32 GameFlag;
_GAME_ENV GameEnv;
_OBJECT* Player1;
_FLD_SLOT* CurrentFld;
// Nothing here assigns these pointers or sizes, so as globals they start out null and zero.
_RESOURCE_WORK* effect_pac;
void* treasure_open_fld;
void* hkey_open_fld;
void* rock_open_fld;
void* rock_aft_fld;
s32 treasure_open_fld_size, hkey_open_fld_size, rock_open_fld_size, rock_aft_fld_size;

// ---- stand-ins ----
void gh_trace(const char*, ...) {}
void gh_dev_line(const char*, ...) {}
// Returns at once, so a handler that waits runs straight on within the same call.
void TsWait(s32) {}
int PlaySe(int, int) { return 1; }
void StopSe(int, int) {}
void scp_message(s32) {}
void scp_message2(s32, s32) {}
s32 scp_message_wait() { return 0; }
void scp_message_close() {}
void scp_message_val_int_set(s32, s32) {}
void scp_message_val_str_set(s32, const char* text) { read_text(text); }
void scp_event_mode_set(_OBJECT*) {}
void _scp_event_end_ex(_OBJECT*, s32*) {}
void obj_motion_linkf(_OBJECT*, s32, f32) {}
s32 GetModelObjID(_PS2_MODEL*, const char* name) {
  read_text(name);
  return -1;
}
s32 scp_item_check_all(const char* name) {
  read_text(name);
  return g_have_items ? 1 : 0;
}
s32 scp_item_calc(const char* name, s32 val) {
  read_text(name);
  return val;
}
s32 scp_money_calc(s32 v) { return v; }
s32 scp_work_info_get(s32) { return 0; }
s32 scp_secret_key_set(s32) { return 1; }
s32 scp_timer_get() { return 0; }
s32 scp_hover_fill(s32 n) { return n; }
void scp_gomi_get(s32) {}
_EFFECT_PLAY_WORK* effect_play_pac(_RESOURCE_WORK*, const f32*, const s32*, s32, const char* name, s32) {
  read_text(name);
  return nullptr;
}
// Writes to out only on a hit; on a miss it returns 0 and leaves the caller's struct as it was.
s32 scp_fld_find_id(_SCP_FLD_FIND* out, s32 uid) {
  if (!g_have_part || uid != g_part.uid) return 0;
  out->obj = &g_part;
  out->uid = uid;
  return 1;
}
_SCP_SUBFLD* common_open_model(const void*, s32, const _FLD_OBJ&, s32) { return nullptr; }
void scp_subfld_free(_SCP_SUBFLD*) {}
s32 fld_obj_alpha_all(_FLD_ENV*, f32) { return 0; }
s32 fld_obj_disp_by_uid(_FLD_ENV*, s32, s32) { return 0; }
void fld_delete_atb(_FLD_OBJ*) {}
void atb_delete_common_wall(s32) {}
// The row keeps 16 bits of the uid while the id asked for has 32. With uid 70000 the row holds
// 4464, so asking for 70000 finds nothing and asking for 4464 finds the row.
CMN_PARAM_SHEET_TAG* find_CMN_PARAM_SHEET(s32 id) { return g_have_row && id == g_row->id ? g_row : nullptr; }
CODE_PARAM_SHEET_TAG* find_name_CODE_PARAM_SHEET(const char* name) {
  read_text(name);
  // The compare is bounded by the field because the code row's name may fill it with no
  // terminator.
  return g_have_code && std::strncmp(name, g_code->name, sizeof g_code->name) == 0 ? g_code : nullptr;
}
s32 money_check_CMN_PARAM_SHEET_TAG(const CMN_PARAM_SHEET_TAG* row) {
  const char* s = row->item_name;
  // An empty name starts with a zero byte, so it gives -1 like any other name that does not begin
  // with a digit.
  if (s[0] < '0' || s[0] > '9') return -1;
  return param_util::leading_digits(s, sizeof row->item_name);
}

// The order of the draws from q decides which bytes feed which value, so moving or adding one
// changes what saved inputs mean.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider q(data, size);
  if (!g_row) {
    g_row = static_cast<CMN_PARAM_SHEET_TAG*>(std::malloc(sizeof(CMN_PARAM_SHEET_TAG)));
    g_code = static_cast<CODE_PARAM_SHEET_TAG*>(std::malloc(sizeof(CODE_PARAM_SHEET_TAG)));
  }
  // Handlers may change this state, and clearing it keeps one input's result from depending on the
  // input before.
  std::memset(&GameEnv, 0, sizeof GameEnv);
  // The row and the code row as the sheet holds them: every byte fuzzed, no
  // terminator promised.
  const std::vector<u8> row = q.ConsumeBytes<u8>(sizeof(CMN_PARAM_SHEET_TAG));
  const std::vector<u8> code = q.ConsumeBytes<u8>(sizeof(CODE_PARAM_SHEET_TAG));
  // A short input yields fewer bytes than a row, or none. Clearing first leaves the remainder zero
  // instead of holding the previous input's bytes.
  std::memset(g_row, 0, sizeof *g_row);
  std::memset(g_code, 0, sizeof *g_code);
  if (!row.empty()) std::memcpy(g_row, row.data(), row.size());
  if (!code.empty()) std::memcpy(g_code, code.data(), code.size());
  static const char* const kKinds[] = {"t_box01", "hkey01", "kouseki", "kanban"};
  // Random bytes would hardly ever spell one of these names, so one is written in outright;
  // strncpy zeroes whatever is left of the field.
  if (q.ConsumeBool()) std::strncpy(g_row->filename, kKinds[q.ConsumeIntegralInRange<int>(0, 3)], sizeof g_row->filename);
  // Lets the row's item name match the code row, which two random fields would almost never do.
  if (q.ConsumeBool()) std::memcpy(g_row->item_name, g_code->name, sizeof g_row->item_name);
  const s32 uid = q.ConsumeBool() ? q.ConsumeIntegralInRange<s32>(990, 8000) : q.ConsumeIntegral<s32>();
  g_row->id = u16(uid);
  g_have_row = q.ConsumeBool();
  g_have_code = q.ConsumeBool();
  g_have_part = q.ConsumeBool();
  g_have_items = q.ConsumeBool();
  g_part = {};
  g_part.uid = uid;
  g_part.user = q.ConsumeBool() ? &g_part : nullptr;
  g_player = {};
  Player1 = q.ConsumeBool() ? &g_player : nullptr;
  g_env = {};
  g_slot = {};
  g_slot.fld = &g_env;
  CurrentFld = q.ConsumeBool() ? &g_slot : nullptr;
  GameFlag = q.ConsumeBool() ? GAME_FLAG_MAP_VIEWER : 0u;
  for (u32 f : {4u, 11u, 501u, 597u, 601u, 602u, 603u, 604u})
    if (q.ConsumeBool()) flag_bit_set(f);
  // A bit index from 0 to 6975, covering 218 words of 32 bits; 6975 is bit 31 of word 217.
  const s32 mark = q.ConsumeIntegralInRange<s32>(0, 218 * 32 - 1);
  if (q.ConsumeBool()) word_bit_set(GameEnv.common_open, u32(mark), true);
  GameEnv.int_flag[11] = q.ConsumeIntegral<s32>();
  GameEnv.int_flag[12] = q.ConsumeIntegral<s32>();
  // Taken after the fuzzed mark is set, so a later difference can only come from the handlers.
  const _GAME_ENV before = GameEnv;
  const s32 id = q.ConsumeIntegralInRange<s32>(-2, 200);
  common_obj_func(uid, id);
  // The row handlers get the row directly, even when g_have_row makes the lookup by id fail.
  // Nothing is reset between the calls, so each starts from the state the earlier ones left.
  treasure_open_func(g_row);
  hkey_open(g_row);
  kouseki_open_func(g_row);
  gomi_open_func(uid);
  // A uid without an opened mark writes none (the row's handlers go by
  // the row's own 16-bit id).
  auto marked = [](s32 u) { return u >= kCommonUidFirst && u < kCommonUidEnd; };
  // Both ids must lie outside the range, since truncation can bring the row's id inside it when
  // uid is not. If either is inside, a write may be legitimate and the comparison is skipped.
  if (!marked(uid) && !marked(g_row->id))
    if (std::memcmp(before.common_open, GameEnv.common_open, sizeof GameEnv.common_open) != 0) std::abort();
  return 0;
}
