// Writer of the home-button menu's data (docs/formats/home_menu.md): the
// layout pack (button pictures drawn here, the button table), the label
// table, the configuration text, the prohibited icon and the two sound
// archives (generated tones).
#pragma once
#include <array>
#include <string>
#include <vector>
#include "base/types.h"
#include "tools/lib/tpl_writer.h"

struct HomeMenuButton {
  s16 left, top, right, bottom;  // menu space 832 x 456, origin centre, y up
  u16 picture, label;
  s32 choice;                    // 0 close, 1 system menu, 2 reset, 3, 4
};
struct HomeMenuDesc {
  std::vector<TplPicture> pictures;
  std::vector<HomeMenuButton> buttons;
  std::vector<std::array<std::string, 7>> labels;  // one column per language
  s32 fade_frames = 20;
  s32 cursor_speed = 25;  // thousandths
};

// The disc's menu: a close bar and four buttons.
HomeMenuDesc home_menu_default();
std::vector<u8> home_layout_build(const HomeMenuDesc& d);   // the pack
std::vector<u8> home_buttons_build(const HomeMenuDesc& d);  // "buttons.bin"
std::vector<u8> home_labels_build(const HomeMenuDesc& d);   // "home.csv"
std::vector<u8> home_config_build(const HomeMenuDesc& d);   // "config.txt"
std::vector<u8> home_icon_build();                          // "homeBtnIcon.tpl"
std::vector<u8> home_sound_build();                         // "HomeButtonSe.arc": cursor, choose, open, close
std::vector<u8> home_speaker_sound_build();                 // "SpeakerSe.arc"
