// The disc's fonts: the 26- and 16-pixel fonts of the text layer and the
// 16-pixel debug font, each with ASCII, U+3000 and the CP932 characters.
#include "tools/lib/disc_writer.h"
#include "tools/lib/font_writer.h"

GH_DISC_STEP(fonts) {
  FontDesc desc;
  desc.chars = font_chars_cp932();
  desc.pixel_size = 26;
  disc_write_file(root, "font/TTL4JTCS4_U16_26.brfnt", font_build(desc));
  desc.pixel_size = 16;
  const std::vector<u8> small = font_build(desc);
  disc_write_file(root, "font/TTL4JTCS4_U16_16.brfnt", small);
  disc_write_file(root, "font/MSGothic_u16_16_2.brfnt", small);
}
