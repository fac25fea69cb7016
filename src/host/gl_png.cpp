/*
 * Moves RGBA8 pictures between memory and PNG files through libpng's simplified API, with both
 * picture writers ending in gl_png_write.
 */
#include "host/gl_png.h"
#include <png.h>
#include <cstring>
#include "host/gl_render.h"

bool gl_png_write(const std::string& path, const u8* rgba, u32 w, u32 h) {
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  img.width = w;
  img.height = h;
  img.format = PNG_FORMAT_RGBA;
  // The row stride of 0 means tightly packed rows, so rgba must hold w * h * 4 bytes.
  const int ok = png_image_write_to_file(&img, path.c_str(), 0, rgba, 0, nullptr);
  png_image_free(&img);
  return ok != 0;
}

bool gl_png_read(const std::string& path, std::vector<u8>& rgba, u32& w, u32& h) {
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, path.c_str())) return false;
  // Set only after the header is read, which fills in the file's own format; PNG_IMAGE_SIZE then
  // counts 4 bytes a pixel, so 2 x 3 gives 24.
  img.format = PNG_FORMAT_RGBA;
  rgba.resize(PNG_IMAGE_SIZE(img));
  w = img.width;
  h = img.height;
  // If this fails, rgba, w and h have already been overwritten.
  const int ok = png_image_finish_read(&img, nullptr, rgba.data(), 0, nullptr);
  png_image_free(&img);
  return ok != 0;
}

bool gl_png_write_shown(const std::string& path, const GLPicture& p) {
  if (!p.w || !p.h || p.rgba.size() != size_t(p.w) * p.h * 4) return false;
  // The frame buffer's alpha is no part of the picture on the screen.
  std::vector<u8> rgba(p.rgba);
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return gl_png_write(path, rgba.data(), p.w, p.h);
}

bool gl_png_write_display(const std::string& path) { return gl_png_write_shown(path, gl_render_display()); }
