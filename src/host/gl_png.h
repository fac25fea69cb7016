// PNG files of RGBA8 pictures (libpng), for screenshots and picture tests.
#pragma once
#include <string>
#include <vector>
#include "base/types.h"

bool gl_png_write(const std::string& path, const u8* rgba, u32 w, u32 h);
bool gl_png_read(const std::string& path, std::vector<u8>& rgba, u32& w, u32& h);
struct GLPicture;
// Writes a picture copied for the display as a screen shows it: opaque.
bool gl_png_write_shown(const std::string& path, const GLPicture& p);
// Writes the last picture copied to the display (screenshots).
bool gl_png_write_display(const std::string& path);
