// Home-button menu library stand-in: the menu that the HOME button opens
// over the stopped game. Its data (docs/formats/home_menu.md) is ours: a
// layout pack of button pictures and a button table, a label table per
// language, a configuration text and two sound archives of our own format.
// Every piece is checked when the menu is created; a menu whose data was
// refused is unavailable (HBMInit / HBMCalc do nothing, HBMCalc answers -1).
//
// Main thread only.
#pragma once
#include "base/types.h"
#include "sdk/wpad.h"

struct HBMVec2 {
  f32 x, y;
};

// The set-up record. Sizes beside the buffers are ours: every reader is
// given the size of what it reads.
struct HBMDataInfo {
  void* layoutBuf;      // the layout pack for the language
  u32 layoutSize;
  void* spkSeBuf;       // remote-speaker sound archive
  u32 spkSeSize;
  void* msgBuf;         // label table ("home.csv")
  u32 msgSize;
  void* configBuf;      // configuration text
  u32 configBufSize;
  void* mem;            // working block
  u32 memSize;
  void* sound_callback;
  s32 backFlag;
  s32 region;           // language column of the label table, 0..6
  s32 cursor;
  s32 messageFlag;
  f32 frameDelta;
  HBMVec2 adjust;       // horizontal / vertical shrink applied with the adjust flag
  void* pAllocator;
};

struct HBMKPadData {
  KPADStatus* kpad;     // newest sample of the channel, null when not usable
  HBMVec2 pos;          // cursor, -1..1 each axis, y down
  u32 use_devtype;
};
struct HBMControllerData {
  HBMKPadData wiiCon[4];
};

// The menu's space: 832 x 456, origin in the centre, y up.
inline constexpr f32 kHbmHalfW = 416.0f, kHbmHalfH = 228.0f;
inline constexpr u32 kHbmMaxButtons = 16;
inline constexpr u32 kHbmWorkSize = 4096;   // the part of `mem` the menu uses

// Menu choices.
enum : s32 { HBM_CLOSE = 0, HBM_SYSTEM_MENU = 1, HBM_RESET = 2, HBM_BUTTON3 = 3, HBM_BUTTON4 = 4 };

// What the menu borrows from the game that runs under it: finding a named
// entry in the layout pack, the 2D vertex format and its vertex description,
// and the game's font for the button labels (the labels are Shift-JIS, drawn
// in the picture's pixels, y down). The caller sets them before HBMCreate;
// without a pack lookup every layout is refused, without a label writer the
// labels are not drawn.
struct HBMGameServices {
  void* (*find_in_pack)(const void* pack, u64 size, const char* name, s32* entry_size) = nullptr;
  u8 vtx_fmt = 0;                       // the game's 2D vertex format slot
  void (*textured_vertices)() = nullptr;  // its position, colour, texture coordinate description
  void (*labels_begin)() = nullptr;
  s32 (*label_width)(const char* text) = nullptr;
  s32 (*label_height)() = nullptr;
  void (*label_put)(s32 x, s32 y, const char* text) = nullptr;
  void (*labels_end)() = nullptr;
};
void HBMSetGameServices(const HBMGameServices& services);
const HBMGameServices& hbm_game_services();

// Checks and takes the data; false (and a development line) when any of it
// is refused, and the menu stays unavailable.
bool HBMCreate(const HBMDataInfo* info);
bool HBMIsAvailable();
// Prepares the menu for opening: no button highlighted, no black-out.
void HBMInit();
// One frame of the open menu: HOME closes (0), A on a highlighted button
// gives its choice; -1 for none. During a black-out: -1 until it has
// finished, then 2 (reset).
s32 HBMCalc(const HBMControllerData* con);
// Draws the menu into the open display list, under a projection of the
// menu's space (top 228, bottom -228, left -416, right 416).
void HBMDraw();
// The menu sounds: our sound archive (cursor, choose, open, close), checked.
bool HBMCreateSound(const void* data, u32 size, void* buf, u32 bufSize);
void HBMUpdateSound();
void HBMSetAdjustFlag(s32 on);
// Fades the menu to black over the configured frames; then HBMCalc answers 2.
void HBMStartBlackOut();

// One textured quad of image `id` of a bound TPL in the open display list:
// corners xy and texture coordinates st in order, tinted with colour
// (0xRRGGBBAA), blended, no depth test, no culling. False when the image is
// missing or of a palette format.
struct TPLPalette;
bool hbm_draw_tpl_quad(TPLPalette* tpl, u32 id, const f32 xy[4][2], const f32 st[4][2], u32 colour);

// Read-outs for the owner's tests.
s32 hbm_highlight();          // button index under the cursor, -1 none
s32 hbm_blackout_frame();     // frames of the black-out so far, -1 none
s32 hbm_fade_frames();
const char* hbm_label(u32 button);  // the button's label in the menu's language
void hbm_reset_for_test();
