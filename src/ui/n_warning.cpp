// The system warning overlay (see n_warning.h).
#include "ui/n_warning.h"
#include <algorithm>
#include "engine/s_system.h"
#include "engine/vq_alloc.h"
#include "engine/vq_font.h"
#include "engine/vq_pkt.h"
#include "engine/vq_prim.h"
#include "game/p_param.h"
#include "ui/n_easy.h"
#include "ui/n_message.h"

// Warning bits gather in one atomic word, and the cell's function turns them into a message number
// each time it runs. It draws the veil, then the centred lines, keeping the decoded page in the
// cell's work until the number changes. InitWarning has to run first to create that cell.
std::atomic<u32> warning_flag;

namespace {
struct WarningCell {
  _PRG_ENTRY cell;
  WARNING_WORK work;
};
WarningCell* g_cell;

constexpr s32 kFontSlot = 3, kCharSize = 26;
constexpr s32 kTextLeft = 34, kTextWidth = 572, kTextTop = 200, kLineStep = 25;
// The veil: 640 x 480 black at alpha 192 over the whole screen, untextured.
const _EASY_SPR_TBL spr_tbl_warning = {320, 240, 640, 480, 0, 0, 640, 480, 0xC0000000u, 192, 0, 1000, 0};
constexpr u32 kTextColor = 0xFFFFFFFF;

void ctrl_warning(void* addr, _PRG_CELL*) {
  WARNING_WORK& w = static_cast<WarningCell*>(addr)->work;
  // The word is read once, so a change from another thread cannot mix two notices in one frame.
  s32 id = warning_message(warning_flag.load(std::memory_order_relaxed));
  if (!id) return;
  if (id != w.mode) {
    if (w.text) _vq_free(w.text);
    w.text = find_TEXT_SHEET(id);
    w.mode = id;
  }
  _PRIM_LIST* saved = WindowPrim;
  // Text goes to the same list as the veil; WindowPrim must be restored before returning.
  WindowPrim = SysErrFontPrim;
  if (_EASY_SPR* veil = w.spr_ctrl) {
    veil->spr.col = veil->inf.col | std::min<u32>(f2u_sat(veil->inf.alpha_now * w.alpha_scale), 255) << 24;
    n_DrawSprite2D(&veil->spr, veil->inf.flg, nullptr, SysErrFontPrim);
  }
  s32 prev = font_select(kFontSlot);
  for (int k = 0; w.text && k < kTextLines; ++k) {
    TEXT_LINE* line = w.text->txt[k];
    if (!line) continue;
    auto* s = static_cast<const char16_t*>(str_top_space_cut(line->str, 1));
    // Ten full-width characters measure 260 pixels, giving x = (572 - 260) / 2 + 34 = 190.
    font_puts((kTextWidth - str_length(s, kCharSize, 1)) / 2 + kTextLeft, kTextTop + kLineStep * k, 0, kTextColor, s);
  }
  font_select(prev);
  WindowPrim = saved;
}
}  // namespace

s32 warning_message(u32 bits) {
  // Order is priority: bits 0x3 show 999302, and 0x9 shows 999300.
  if (bits & 0x6) return 999302;
  if (bits & 0x1) return 999300;
  if (bits & 0x8) return 999998;
  return 0;
}

void InitWarning() {
  g_cell = reinterpret_cast<WarningCell*>(EntryPrgList(&gSystemGrp[PRG_WARNING], ctrl_warning, sizeof(WarningCell)));
  if (!g_cell) return;
  // Mode 0 matches no notice, so the first one shown loads its page.
  g_cell->work = {0, 0, -139, 1.0f, nullptr, easy_spr_init_one(&spr_tbl_warning, 1)};
}

void SetWarning(u32 bits) { warning_flag.fetch_or(bits, std::memory_order_relaxed); }
void ClrWarning(u32 bits) { warning_flag.fetch_and(~bits, std::memory_order_relaxed); }
s32 CheckWarning() { return static_cast<s32>(warning_flag.load(std::memory_order_relaxed)); }

const WARNING_WORK* warning_work() { return g_cell ? &g_cell->work : nullptr; }
