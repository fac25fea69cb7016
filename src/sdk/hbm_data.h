// The home-button menu's data readers (docs/formats/home_menu.md), shared by
// the menu library stand-in and its fuzz target. Each takes the size of what
// it reads and checks everything before it keeps anything.
#pragma once
#include "base/types.h"
#include "sdk/hbm.h"

struct TPLPalette;

struct HbmButton {
  s16 left, top, right, bottom;  // menu space, y up: left < right, bottom < top
  u16 picture;                   // image of the layout's TPL
  u16 label;                     // row of the label table
  s32 choice;                    // 0..4
};
inline constexpr u32 kHbmButtonRowSize = 16;
inline constexpr u32 kHbmLabelMax = 31;   // characters of one label
inline constexpr u32 kHbmLanguages = 7;   // label columns

struct HbmLayout {
  TPLPalette* tpl;  // bound in place inside the pack
  u32 picture_count;
  u32 button_count;
  HbmButton buttons[kHbmMaxButtons];
};
struct HbmLabels {
  u32 count;
  char text[kHbmMaxButtons][kHbmLabelMax + 1];  // the chosen language's column
};
struct HbmConfig {
  s32 fade_frames;     // black-out length, 1..600
  f32 cursor_speed;    // remote d-pad step without the pointer, (0, 0.25]
};

// The layout pack: "pictures.tpl" (bound in place) and "buttons.bin". Labels
// must already be read: every button's label must exist.
bool hbm_read_layout(void* pack, u64 size, u32 label_count, HbmLayout* out);
// The label table, keeping the column of `region` (0..6).
bool hbm_read_labels(const void* csv, u64 size, s32 region, HbmLabels* out);
bool hbm_read_config(const void* text, u64 size, HbmConfig* out);
