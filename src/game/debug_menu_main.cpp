// The main developer menu, its scene and save/load lists, the developer
// switch list and the two font switches.
#include <cstdio>
#include <cstring>
#include "engine/capture.h"
#include "engine/vq_font.h"
#include "game/debug_menu.h"
#include "game/debug_menu_impl.h"
#include "game/debug_print.h"
#include "game/game.h"
#include "game/game_env.h"
#include "game/main_f.h"
#include "menu/ruv_if.h"
#include "sdk/pad.h"

// Steers (mode 0) and draws (mode 1) the main developer menu. _DebugMenuFunc shows the main list;
// once main_list.entered is set, it calls the chosen entry function in both passes, and that
// entry's answer keeps it open, returns to the list or closes the menu. Sub-pages keep their
// cursors in file-level lists, which debug_menu_pages_reset clears. The switch list turns
// developer flags on and off, and debug_font_switches turns two of them into the font table and
// the debug value labels. This label table and the flag table below share one index, so their
// orders must match.
char debug_switch_label[kDebugSwitchCount][kDebugSwitchLabelBytes] = {
    "  ValEdit:nnnnn", "  Perform:nnnnn", "  FreeCam:nnnnn", " DebugSpd:nnnnn", "  CamDisp:nnnnn",
    "  ScpDisp:nnnnn", "  HitDisp:nnnnn", "  Motlink:nnnnn", "  WallHit:nnnnn", "  Encount:nnnnn",
    "  SpotLgt:nnnnn", "   NonDmg:nnnnn", "   BonScp:nnnnn", "   Fill2D:nnnnn", " FadeTime:nnnnn",
    "   Floor2:nnnnn", "     Book:nnnnn", "    Speed:nnnnn", " SaveWipe:nnnnn"};
const u32 debug_switch_flag[kDebugSwitchCount] = {
    DSW_VAL_EDIT, DSW_PERFORM, DSW_FREE_CAM, DSW_DEBUG_SPD, DSW_CAM_DISP, DSW_SCP_DISP,
    DSW_HIT_DISP, DSW_MOTLINK, DSW_WALL_HIT, DSW_ENCOUNT,  DSW_SPOT_LGT, DSW_NON_DMG,
    DSW_BON_SCP,  DSW_FILL_2D, DSW_FADE_TIME, DSW_FLOOR2, DSW_BOOK,      DSW_SPEED, DSW_SAVE_WIPE};

namespace {
enum : s32 { kListX = 8, kListY = 20, kSubX = 8 + 12 * 16 };

// An entry's answer: 0 still running, 1 finished (the menu closes), -1 back
// to the list.
enum : s32 { kRunning = 0, kFinished = 1, kBack = -1 };
using EntryFunc = s32 (*)(s32 mode);

DebugMenuList main_list, prog_list, save_list, switch_list;

// The list functions take char* const*, so the const tables are cast for them. The strings are
// literals, and writing through the result would be undefined.
char* const* labels_of(const char* const* text) { return const_cast<char* const*>(text); }

s32 back_on_b(s32 mode) { return mode == 0 && (pad_trg & PAD_BUTTON_B) ? kBack : kRunning; }

s32 viewer_done(s32 (*viewer)(s32), s32 mode) { return viewer(mode) == 0 ? kFinished : kRunning; }
s32 e_script(s32 mode) { return viewer_done(debug_viewer_script, mode); }
s32 e_map(s32 mode) { return viewer_done(debug_viewer_map, mode); }
s32 e_script_flag(s32) {
  GameFlag |= GAME_FLAG_DEV_CHAPTER;
  return kFinished;
}
s32 chara(s32 mode, bool into_field) {
  // Until the resident data is loaded the viewer isn't called and the page only waits for B.
  // GAME_FLAG_VIEWER_CHARA is set or cleared before the viewer runs, so a value left by the other
  // chara entry can't reach it.
  if (!debug_resident_loaded()) return back_on_b(mode);
  if (into_field) GameFlag |= GAME_FLAG_VIEWER_CHARA;
  else GameFlag &= ~GAME_FLAG_VIEWER_CHARA;
  return viewer_done(debug_viewer_chara, mode);
}
s32 e_chara(s32 mode) { return chara(mode, false); }
s32 e_chara2(s32 mode) { return chara(mode, true); }
s32 e_battle_chara(s32 mode) {
  if (!debug_resident_loaded()) return back_on_b(mode);
  // The picker's answers 1, 0 and -1 have the values of kFinished, kRunning and kBack, so they
  // pass through unchanged.
  return viewer_battle_chara_select(mode, kSubX, kListY);
}
s32 e_effect(s32 mode) {
  if (!debug_resident_loaded()) return back_on_b(mode);
  return viewer_done(debug_viewer_effect, mode);
}
// Unlike the other viewers, the end of this one goes back to the list and leaves the menu open.
s32 e_viewer(s32 mode) { return debug_viewer_config(mode) == 0 ? kBack : kRunning; }
s32 e_parameter(s32) {
  // The current page function is pushed so that B in the parameter menu can pop it again.
  // Answering kBack clears main_list.entered, so the main menu comes back on its list and doesn't
  // run this entry again.
  if (DebugMenuFuncTmpC < kDebugMenuStack) DebugMenuFuncTmp[DebugMenuFuncTmpC++] = DebugMenuFuncP;
  DebugMenuFuncP = _DebugMenuFunc2;
  return kBack;
}

const char* const kSceneLabels[] = {" logo", " title", " snd_test", " cur_test", " movie_test", " m_null"};
constexpr s32 kSceneCount = 6;
s32 e_programer(s32 mode) {
  if (mode == 1) {
    menu_list_calc(labels_of(kSceneLabels), prog_list.cursor, kSceneCount, kSubX, kListY, 0, 1);
    return kRunning;
  }
  prog_list.cursor = menu_list_calc(labels_of(kSceneLabels), prog_list.cursor, kSceneCount, kSubX, kListY, 0, 0);
  // Each label starts with a space for the list; + 1 skips it, so " title" passes the scene name
  // "title".
  if (pad_trg & PAD_BUTTON_A) main_func_change2(kSceneLabels[prog_list.cursor] + 1, 3, 30, 50, 1);
  return back_on_b(mode);
}

s32 e_switches(s32 mode) { return debug_switch_list(mode, kSubX, kListY) ? kBack : kRunning; }

const char* const kSaveLabels[] = {" Save", " Load"};
s32 e_save_load(s32 mode) {
  save_list.cursor = menu_list_calc(labels_of(kSaveLabels), save_list.cursor, 2, kSubX, kListY, 0, mode);
  if (mode == 0 && (pad_trg & PAD_BUTTON_A)) StartBattleMenuTs(save_list.cursor == 0 ? 36 : 37, 0);
  return back_on_b(mode);
}

s32 e_capture(s32) {
  // Finishing at once closes the menu, so one opening takes one capture.
  BMPCapture();
  return kFinished;
}

const char* const kMainLabels[] = {" Script",         " Map",      " ScriptFlag", " Chara",    " Chara2",
                                   " BattleChara",    " Effect",   " Viewer",     " ParameterDebug",
                                   " ProgramerDebug", " DebugFlag", " SaveLoad",  " Capture"};
const EntryFunc kMainEntries[] = {e_script,  e_map,        e_script_flag, e_chara,    e_chara2,
                                  e_battle_chara, e_effect, e_viewer,      e_parameter, e_programer,
                                  e_switches, e_save_load,  e_capture};
constexpr s32 kMainCount = 13;
// One cursor indexes both tables, so a new entry needs a label and a function at the same
// position.
static_assert(std::size(kMainLabels) == kMainCount && std::size(kMainEntries) == kMainCount);

void close_menu() {
  GameDebugMenu = 0;
  main_list.entered = 0;
}
}  // namespace

bool debug_resident_loaded() { return system_data_init >= 4; }

void debug_menu_pages_reset() {
  main_list = prog_list = save_list = switch_list = DebugMenuList{};
  debug_param_pages_reset();
}

void _DebugMenuFunc(s32 mode) {
  if (GameDebugMenu) {
    if (mode == 0) flag_bit_set(DSW_MENU_OPEN);
    // The state is read once, before the keys. The A press that opens an entry therefore isn't
    // seen by that entry in the same control pass; it first runs on the next call.
    const s32 dim = main_list.entered;
    const s32 cur = menu_list_step(labels_of(kMainLabels), main_list.cursor, kMainCount, kListX, kListY, dim,
                                   dim, mode);
    if (mode == 0 && !dim) {
      main_list.cursor = cur;
      if (pad_trg & PAD_BUTTON_A) main_list.entered = 1;
      else if (pad_trg & PAD_BUTTON_B) close_menu();
    } else if (dim) {
      const s32 r = kMainEntries[main_list.cursor](mode);
      if (r == kFinished) close_menu();
      else if (r == kBack) main_list.entered = 0;
    }
  }
  // This runs with the menu closed too, so the font flags keep working.
  if (mode == 0) debug_font_switches();
}

s32 debug_switch_list(s32 mode, s32 x, s32 y) {
  char* labels[kDebugSwitchCount];
  for (s32 i = 0; i < kDebugSwitchCount; ++i) {
    labels[i] = debug_switch_label[i];
    // The value goes right after the colon, bounded by what is left of the row, and its NUL cuts
    // off the placeholder letters: "  ValEdit:nnnnn" becomes "  ValEdit:1". The colon stays, so
    // the next call finds the same place.
    if (char* colon = std::strchr(labels[i], ':'))
      std::snprintf(colon + 1, sizeof debug_switch_label[i] - size_t(colon + 1 - labels[i]), "%d",
                    flag_bit(debug_switch_flag[i]) ? 1 : 0);
  }
  switch_list.cursor = menu_list_calc(labels, switch_list.cursor, kDebugSwitchCount, x, y, 0, mode);
  if (mode != 0) return 0;
  if (pad_trg & (PAD_BUTTON_A | PAD_BUTTON_LEFT | PAD_BUTTON_RIGHT)) {
    const u32 f = debug_switch_flag[switch_list.cursor];
    if (flag_bit(f)) flag_bit_clr(f);
    else flag_bit_set(f);
    // The three values are reloaded whether the flag was just set or cleared, which discards edits
    // made to them.
    if (f == DSW_BON_SCP) debug_val[0] = 20.0f, debug_val[1] = 95.0f, debug_val[2] = 50.0f;
  }
  return (pad_trg & PAD_BUTTON_B) ? 1 : 0;
}

void debug_font_switches() {
  for (s32 i = 0; i < 16; ++i) {
    if (flag_bit(DSW_FONT_RAMP)) {
      // The division is in integers: entry 1 gives 64 + 4 = 68 and entry 15 gives 128. Entry 0
      // stays all zero.
      const u32 g = i == 0 ? 0 : u32(64 + 64 * i / 15);
      gIDX4Alpha_CLUT[i] = i == 0 ? 0 : g << 24 | g << 16 | g << 8 | 0x80;
    } else {
      // The top byte rises by 8 per entry, so entry 15 is 0x78FFFFFF.
      gIDX4Alpha_CLUT[i] = u32(8 * i) << 24 | 0xFFFFFF;
    }
  }
  static const char* const kNames[6] = {"   H", "   T", "   W", "   L", " SDW", "   V"};
  // All labels are rewritten on each call, so a name set elsewhere doesn't last. Null makes the
  // index show instead.
  for (s32 i = 0; i < kDebugValNum; ++i)
    debug_val_name[i] = flag_bit(DSW_FONT_ADJUST) && i < 6 ? kNames[i] : nullptr;
}
