// The TV set's pictures: an entry of the common or the programme's pack
// shown on the set's screen area.
#include <cstdio>
#include "base/trace.h"
#include "engine/vq_tex.h"
#include "engine/vqfa.h"
#include "menu/ruv_tv.h"
#include "ui/n_easy.h"
#include "ui/scp_picture.h"

void* tv_data[2];
u32 tv_data_size[2];

namespace {
constexpr s32 kPicX = 320, kPicY = 198, kPicW = 256, kPicH = 160;
}  // namespace

s32 scp_tv_picture_set(const char* name, s32 old) {
  if (old) scp_picture_off(old);
  char entry[64];
  if (std::snprintf(entry, sizeof entry, "%s.tpl", name) >= s32(sizeof entry)) return 0;
  for (s32 k = 0; k < 2; ++k) {
    if (!tv_data[k]) continue;
    s32 size = 0;
    void* img = n_vqfa_search(tv_data[k], tv_data_size[k], entry, &size);
    if (!img) continue;
    // Checked and bound here within the entry's size: the picture layer
    // takes the image without one.
    _PSI_TEX rec{};
    if (size <= 0 || (PsiTexInit(&rec, img, u32(size)), rec.ntex == 0)) {
      gh_trace("tv picture %s refused", name);
      return 0;
    }
    const s32 h = scp_picture_set2(img, kPicX, kPicY, kPicW, kPicH, 0, 0, kPicW, kPicH);
    gh_trace("tv picture %s pack %d handle %d", name, k, h);
    return h;
  }
  gh_trace("tv picture %s missing", name);
  return 0;
}
