// Textures of the synthetic disc. The start-up warning pack
// "menu/strap/strap.dat" holds the two 640 x 480 warning pictures, 256
// colours each: a framed panel with a title and lines of text, drawn here
// with the source font of the disc fonts (the first page in Japanese, the
// second in English).
#include <stdexcept>
#include "sdk/gx.h"
#include "tools/lib/disc_writer.h"
#include "tools/lib/pack_writer.h"
#include "tools/lib/text_picture.h"
#include "tools/lib/tpl_writer.h"

namespace {
struct Rgba {
  u8 r, g, b, a;
};

void fill(TplPicture& p, u32 x0, u32 y0, u32 x1, u32 y1, Rgba c) {
  for (u32 y = y0; y < y1 && y < p.h; ++y)
    for (u32 x = x0; x < x1 && x < p.w; ++x) {
      u8* q = &p.rgba[(size_t(y) * p.w + x) * 4];
      q[0] = c.r; q[1] = c.g; q[2] = c.b; q[3] = c.a;
    }
}

// Texts are UTF-8 literals (""): plain literals are Shift-JIS here.
struct WarningText {
  const char8_t* title;
  std::vector<const char8_t*> lines;
  const char8_t* prompt;
};

std::string utf8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

// Panel (64..576 across): text starts 32 pixels in and must end as far from
// the right edge.
constexpr s32 kPanelLeft = 64, kPanelRight = 576, kTextLeft = kPanelLeft + 32;

void text_line(TplPicture& p, s32 x, s32 y, const char8_t* text, const TextStyle& st) {
  if (picture_text(p, x, y, utf8(text), st, false) > u32(kPanelRight - 32 - x))
    throw std::runtime_error("warning line too long: " + utf8(text));
  picture_text(p, x, y, utf8(text), st);
}

// A warning page: a vertical gradient backdrop, a framed panel, a title bar
// in `tint` with the title centred, the lines of text and, at the foot, the
// prompt.
TplPicture warning_page(Rgba tint, const WarningText& text, u8 backdrop_alpha) {
  TplPicture p;
  p.w = 640;
  p.h = 480;
  p.rgba.resize(size_t(p.w) * p.h * 4);
  for (u32 y = 0; y < p.h; ++y)
    fill(p, 0, y, p.w, y + 1, Rgba{u8(y / 16), u8(y / 12), u8(40 + y / 6), backdrop_alpha});
  fill(p, 60, 60, 580, 420, Rgba{200, 200, 210, 255});  // frame
  fill(p, 64, 64, 576, 416, Rgba{16, 20, 40, 255});     // panel
  fill(p, 64, 64, 576, 112, tint);                       // title bar
  const TextStyle title{26, 255, 255, 255}, body{20, 230, 230, 230}, prompt{20, 250, 210, 90};
  const u32 title_w = picture_text(p, 0, 0, utf8(text.title), title, false);
  text_line(p, (640 - s32(title_w)) / 2, 97, text.title, title);
  s32 y = 156;
  for (const char8_t* line : text.lines) {
    text_line(p, kTextLeft, y, line, body);
    y += 32;
  }
  const u32 prompt_w = picture_text(p, 0, 0, utf8(text.prompt), prompt, false);
  text_line(p, (640 - s32(prompt_w)) / 2, 396, text.prompt, prompt);
  return p;
}

const WarningText kPageA = {
    u8"あそぶ前に",
    {u8"へやを明るくして、画面から",
     u8"はなれてあそんでください。",
     u8"つかれていなくても、1時間ごとに",
     u8"10分から15分の休みをとりましょう。",
     u8"目が回ったり気分が悪くなったりしたら、",
     u8"すぐにあそぶのをやめてください。",
     u8"コントローラーのストラップは手首に。"},
    u8"ボタンを押すと先へ進みます",
};
const WarningText kPageB = {
    u8"Before you play",
    {u8"Play in a well-lit room, at a distance",
     u8"from the screen.",
     u8"Take a break of 10 to 15 minutes every",
     u8"hour, even when you do not feel tired.",
     u8"Stop at once if you feel dizzy or unwell.",
     u8"Wear the controller's wrist strap."},
    u8"Press a button to go on",
};

std::vector<u8> ci8(const TplPicture& p) { return tpl_build({TplImage{p, GX_TF_C8, GX_TL_RGB5A3}}); }
}  // namespace

GH_DISC_STEP(textures) {
  const TplPicture a = warning_page(Rgba{200, 40, 40, 255}, kPageA, 255);
  const TplPicture b = warning_page(Rgba{40, 120, 200, 255}, kPageB, 0);  // transparent around the panel
  disc_write_file(root, "menu/strap/strap.dat",
                  pack_build({{"strapa_640x480_256.tpl", ci8(a)}, {"strapb_640x480_256.tpl", ci8(b)}}));
}
