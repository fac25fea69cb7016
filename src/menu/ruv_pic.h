// Pictures the map and friends pages read for themselves: a TPL file read
// whole, or an entry of the menu pack, kept only when the texture layer
// finds an image in it that fits the bytes there are.
#pragma once
#include "base/types.h"

struct RuvPic {
  void* data;  // the TPL, or null when there is none to use
  s32 w, h;    // its (first) image's size in texels
};

// The file `path` read whole (FsAllocWX); the caller frees data. A file
// that is missing or damaged gives no data and a development line.
RuvPic ruv_pic_read(const char* path);
// The menu pack's entry `name` (not to be freed); none when the pack has no
// such entry or the entry holds no usable image.
RuvPic ruv_pic_pack(const char* name);
// The sprite takes the picture as its texture (the old one freed) and the
// whole picture as its uv rectangle; ruv_pic_sprite also half its size as
// its half-extents (whole pixels when `whole`). Nothing changes without a
// picture.
struct _EASY_SPR;
void ruv_pic_texture(_EASY_SPR* spr, const RuvPic& pic);
void ruv_pic_sprite(_EASY_SPR* spr, const RuvPic& pic, bool whole);
