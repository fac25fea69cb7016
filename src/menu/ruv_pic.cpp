// Pictures of the map and friends pages.
#include "menu/ruv_pic.h"
#include "base/dev_line.h"
#include "engine/vq_alloc.h"
#include "engine/vq_fs.h"
#include "engine/vq_tex.h"
#include "ui/n_easy.h"
#include "ui/ruv_data.h"

namespace {
// The image's size when the texture layer binds one inside `size` bytes.
bool usable(void* img, s32 size, RuvPic* out) {
  if (!img || size <= 0) return false;
  _PSI_TEX rec{};
  // The byte count goes in with the image, so a header describing more than was read can be
  // refused; out is written only after success.
  if (!PsiTexInit(&rec, img, static_cast<u32>(size)) || rec.ntex == 0) return false;
  out->w = rec.w;
  out->h = rec.h;
  return true;
}
}  // namespace

RuvPic ruv_pic_read(const char* path) {
  RuvPic pic{};
  s32 n = 0;
  void* img = FsAllocWX(path, &n);
  if (usable(img, n, &pic)) {
    pic.data = img;
    // Ownership of the block passes to the caller here; on the failure path below it is freed
    // before the empty result is returned.
    return pic;
  }
  if (img) _vq_free(img);
  gh_dev_line("ruv: picture %s missing or damaged", path);
  return {};
}

RuvPic ruv_pic_pack(const char* name) {
  RuvPic pic{};
  u32 size = 0;
  void* pack = get_ruv_data(&size);
  s32 n = 0;
  // img belongs to the menu pack, so an unusable entry is dropped without being freed.
  void* img = n_vqfa_search(pack, size, name, &n);
  if (usable(img, n, &pic)) pic.data = img;
  return pic.data ? pic : RuvPic{};
}

void ruv_pic_texture(_EASY_SPR* spr, const RuvPic& pic) {
  if (!spr || !pic.data) return;
  easy_spr_tex_set(spr, pic.data, 1);
  spr->spr.u = spr->spr.v = 0;
  spr->spr.uw = pic.w;
  spr->spr.vw = pic.h;
}

void ruv_pic_sprite(_EASY_SPR* spr, const RuvPic& pic, bool whole) {
  if (!spr || !pic.data) return;
  ruv_pic_texture(spr, pic);
  // Only odd sizes differ: a width of 65 gives 32 when whole, by integer division, and 32.5
  // otherwise.
  spr->spr.size[0] = whole ? f32(pic.w / 2) : f32(pic.w) / 2.0f;
  spr->spr.size[1] = whole ? f32(pic.h / 2) : f32(pic.h) / 2.0f;
}
