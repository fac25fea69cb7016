/*
 * Generates the data of a home-button menu from a HomeMenuDesc: a pack of textures and a button
 * table, a label table and a settings text. The parts refer to each other by position, so a button
 * names its picture and its label by their index in the description's lists, and reordering a list
 * means renumbering the buttons. The icon and the sound archives take no description and are
 * computed from fixed values.
 */
#include "tools/lib/home_menu_writer.h"
#include <cmath>
#include <cstring>
#include <stdexcept>
#include "base/byte_order.h"
#include "sdk/gx.h"
#include "sdk/tpl.h"
#include "tools/lib/pack_writer.h"
#include "tools/lib/sound_archive_writer.h"

namespace {
// The pixels start as zero, which is fully transparent; callers need to draw only what should
// show.
TplPicture picture(u32 w, u32 h) {
  TplPicture p;
  p.w = w, p.h = h;
  p.rgba.resize(size_t(w) * h * 4);
  return p;
}
void put(TplPicture& p, u32 x, u32 y, u8 r, u8 g, u8 b, u8 a) {
  u8* q = &p.rgba[(size_t(y) * p.w + x) * 4];
  q[0] = r, q[1] = g, q[2] = b, q[3] = a;
}

// A button face: a light vertical gradient inside a dark frame.
TplPicture button_face(u8 r, u8 g, u8 b) {
  TplPicture p = picture(64, 32);
  for (u32 y = 0; y < p.h; ++y)
    for (u32 x = 0; x < p.w; ++x) {
      // The frame is two texels wide on each side.
      const bool edge = x < 2 || y < 2 || x >= p.w - 2 || y >= p.h - 2;
      // The brightness falls by 3 per row from 255: at y = 29, the last row inside the frame, k is
      // 168 and a red of 200 becomes 131.
      const u32 k = 255 - y * 3;
      put(p, x, y, edge ? 30 : u8(r * k / 255), edge ? 40 : u8(g * k / 255), edge ? 70 : u8(b * k / 255), 255);
    }
  return p;
}

void be16(std::vector<u8>& v, u16 x) { v.push_back(u8(x >> 8)), v.push_back(u8(x)); }
void be32(std::vector<u8>& v, u32 x) { be16(v, u16(x >> 16)), be16(v, u16(x)); }

std::vector<u8> text_bytes(const std::string& s) { return {s.begin(), s.end()}; }

// Makes one sound per frequency, each a tenth of a second long (3200 samples at 32000 Hz). Sound i
// plays wave i, so the order of hz decides the sound numbers.
std::vector<u8> tones(const std::vector<f32>& hz) {
  constexpr u32 kRate = 32000;
  SoundArcDesc d;
  d.players = {{4, 0}};
  d.group_count = 1;
  for (size_t i = 0; i < hz.size(); ++i) {
    SoundArcWave w;
    w.pcm = sound_tone(kRate, kRate / 10, hz[i], 8000.0f);
    w.rate = kRate;
    d.waves.push_back(std::move(w));
    d.sounds.push_back({"hbm_se_" + std::to_string(i), 0, 127, false, u32(i)});
  }
  return sound_archive_build(d);
}
}  // namespace

HomeMenuDesc home_menu_default() {
  HomeMenuDesc d;
  TplPicture bar = picture(64, 16);
  // From top to bottom green rises from 30 to 90 and blue from 90 to 180; alpha 230 lets a little
  // of the background through.
  for (u32 y = 0; y < bar.h; ++y)
    for (u32 x = 0; x < bar.w; ++x) put(bar, x, y, 20, u8(30 + y * 4), u8(90 + y * 6), 230);
  d.pictures = {bar, button_face(200, 220, 255), button_face(255, 210, 190)};
  // Each row is left, top, right, bottom, picture, label, choice. The bar spans the full 832
  // units, from -416 to 416, and three of the buttons share picture 1.
  d.buttons = {
      {-416, 228, 416, 176, 0, 0, 0},     // the close bar
      {-352, 80, -48, -8, 1, 1, 1},       // system menu
      {48, 80, 352, -8, 2, 2, 2},         // reset
      {-352, -56, -48, -144, 1, 3, 3},
      {48, -56, 352, -144, 1, 4, 4},
  };
  // Row i is the text for the buttons whose label is i, so the rows must keep the order that the
  // table above counts on.
  d.labels = {
      {"Close", "Close", "Schliessen", "Fermer", "Cerrar", "Chiudi", "Sluiten"},
      {"System Menu", "System Menu", "Systemmenue", "Menu systeme", "Menu sistema", "Menu sistema", "Systeemmenu"},
      {"Reset", "Reset", "Neustart", "Redemarrer", "Reiniciar", "Riavvia", "Opnieuw"},
      {"Controllers", "Controllers", "Controller", "Manettes", "Mandos", "Controller", "Controllers"},
      {"Manual", "Manual", "Anleitung", "Mode d'emploi", "Manual", "Manuale", "Handleiding"},
  };
  return d;
}

// After the 8-byte header each button takes 16 bytes, so the five default ones make 8 + 5 * 16 =
// 88.
std::vector<u8> home_buttons_build(const HomeMenuDesc& d) {
  std::vector<u8> v = {'H', 'B', 'M', 'B'};
  be32(v, u32(d.buttons.size()));
  for (const HomeMenuButton& b : d.buttons) {
    // The casts keep negative coordinates in two's complement: -416 is stored as FE60.
    be16(v, u16(b.left)), be16(v, u16(b.top)), be16(v, u16(b.right)), be16(v, u16(b.bottom));
    be16(v, b.picture), be16(v, b.label), be32(v, u32(b.choice));
  }
  return v;
}

std::vector<u8> home_layout_build(const HomeMenuDesc& d) {
  std::vector<TplImage> images;
  // The images keep the order of d.pictures, which is what a button's picture number counts in.
  for (const TplPicture& p : d.pictures) images.push_back(TplImage{p, GX_TF_RGB5A3});
  return pack_build({{"pictures.tpl", tpl_build(images, TPL_VERSION)}, {"buttons.bin", home_buttons_build(d)}});
}

std::vector<u8> home_labels_build(const HomeMenuDesc& d) {
  std::string s;
  for (size_t i = 0; i < d.labels.size(); ++i) {
    s += std::to_string(i);
    for (const std::string& t : d.labels[i]) {
      // The table has no quoting, so a comma would shift the later languages by a column and a
      // line end would split the row.
      if (t.find(',') != std::string::npos || t.find('\n') != std::string::npos)
        throw std::invalid_argument("home menu label with a comma or a line end: " + t);
      s += "," + t;
    }
    s += "\n";
  }
  return text_bytes(s);
}

std::vector<u8> home_config_build(const HomeMenuDesc& d) {
  return text_bytes("fade_frames = " + std::to_string(d.fade_frames) +
                    "\ncursor_speed = " + std::to_string(d.cursor_speed) + "\n");
}

std::vector<u8> home_icon_build() {
  // A red ring with a slash across it on a clear ground.
  TplPicture p = picture(32, 32);
  for (u32 y = 0; y < 32; ++y)
    for (u32 x = 0; x < 32; ++x) {
      // 15.5 is the middle of pixels 0 to 31, which makes the ring symmetrical.
      const f32 dx = f32(x) - 15.5f, dy = f32(y) - 15.5f, r = std::sqrt(dx * dx + dy * dy);
      const bool ring = r >= 11.0f && r <= 15.0f;
      // dx + dy equals x + y - 31, so the slash covers the pixels whose x + y is 29 to 33, a
      // diagonal five steps wide.
      const bool slash = r < 11.0f && std::fabs(dx + dy) < 2.5f;
      if (ring || slash) put(p, x, y, 230, 30, 30, 255);
      else if (r < 11.0f) put(p, x, y, 255, 255, 255, 160);
    }
  return tpl_build({TplImage{p, GX_TF_RGBA8}}, TPL_VERSION);
}

// These become hbm_se_0 to hbm_se_3 in this order.
std::vector<u8> home_sound_build() { return tones({1760.0f, 1318.5f, 880.0f, 659.25f}); }
std::vector<u8> home_speaker_sound_build() { return tones({1046.5f}); }
