// The home-button menu's data under "HomeButton2/": the layout for each of
// the seven languages (the same buttons; the labels come from "home.csv"
// by language), the label table, the configuration, the prohibited icon
// and the two sound archives.
#include "tools/lib/disc_writer.h"
#include "tools/lib/home_menu_writer.h"

GH_DISC_STEP(home_menu) {
  const HomeMenuDesc d = home_menu_default();
  const std::vector<u8> layout = home_layout_build(d);
  for (const char* name : {"homeBtn.arc", "homeBtn_ENG.arc", "homeBtn_GER.arc", "homeBtn_FRA.arc", "homeBtn_SPA.arc",
                           "homeBtn_ITA.arc", "homeBtn_NED.arc"})
    disc_write_file(root, std::string("HomeButton2/") + name, layout);
  disc_write_file(root, "HomeButton2/SpeakerSe.arc", home_speaker_sound_build());
  disc_write_file(root, "HomeButton2/home.csv", home_labels_build(d));
  disc_write_file(root, "HomeButton2/config.txt", home_config_build(d));
  disc_write_file(root, "HomeButton2/homeBtnIcon.tpl", home_icon_build());
  disc_write_file(root, "HomeButton2/HomeButtonSe.arc", home_sound_build());
}
