// Eye animation: a program per model that blinks its "_eye" textures at
// random intervals (the game's generator), or holds a fixed image.
#include <cstring>
#include "engine/vq_face.h"
#include "engine/vq_fs_ext.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_rand.h"
#include "engine/vq_tex.h"

namespace {
// The eye image of each frame of a blink: half closed, closed, closed, half, open.
constexpr s32 kBlink[5] = {1, 2, 2, 1, 0};
constexpr s32 kBlinkLen = 5;
enum : s32 { EYE_NEW_CYCLE = 0, EYE_PAUSE = 1, EYE_BLINK = 2 };

void show(_EYE_PRG* e, s32 image) {
  for (s32 i = 0; i < e->ntex; ++i) TexSetImageFrame(e->tex[i], image);
}

// f1 + (f2 × r) / 32768 with r the generator's 15 bits; 64 bits, since a
// large f2 overflows the product, and held in an int.
s32 pause_frames(s32 f1, s32 f2) {
  const s64 w = s64(f1) + ((s64(f2) * (game_rand() & 0x7FFF)) >> 15);
  return w > 0x7FFFFFFF ? 0x7FFFFFFF : w < -0x7FFFFFFF ? -0x7FFFFFFF : s32(w);
}

void eye_func(void* addr, _PRG_CELL*) {
  auto* e = static_cast<_EYE_PRG*>(addr);
  if (e->anime != -1) {
    show(e, e->anime);
    return;
  }
  s32& state = e->cell.status;
  switch (state) {
    case EYE_NEW_CYCLE:
      e->t = 0;
      e->cnt = 0;
      e->wait = pause_frames(e->f1, e->f2);
      state = EYE_PAUSE;
      break;
    case EYE_PAUSE:
      if (--e->wait < 0) state = EYE_BLINK;
      break;
    case EYE_BLINK:
      show(e, kBlink[e->t]);
      if (++e->t < kBlinkLen) break;
      if (e->f1 == 0) {
        DeletePrgList(&e->cell);
      } else if (e->cnt == 0 && (game_rand() & 0x7FFF) < 8192) {  // one in four: a second blink
        e->cnt = 1;
        e->t = 0;
        e->wait = 2;
        state = EYE_PAUSE;
      } else {
        state = EYE_NEW_CYCLE;
      }
      break;
    default:
      break;
  }
}

// The program going, normally or with its list: the eyes open.
void eye_done(void* cell) {
  auto* e = static_cast<_EYE_PRG*>(cell);
  show(e, 0);
  if (e->mdl && e->mdl->eye_anime == e) e->mdl->eye_anime = nullptr;
}

bool is_eye_texture(const _PSI_TEX* t) {
  return t && std::strstr(TexGetName(t), "_eye") && TexGetImageNum(t) > 1;
}
}  // namespace

_EYE_PRG* init_eye_anime(_PS2_MODEL* mdl, s32 f1, s32 f2, s32 grp) {
  if (!mdl || grp < 0 || grp >= PRG_HEAD_COUNT) return nullptr;
  _EYE_PRG* e = nullptr;
  for (s32 i = 0; i < mdl->ntex; ++i) {
    _PSI_TEX* t = ModelGetTextureAddr(mdl, i);
    if (!is_eye_texture(t)) continue;
    if (!e) {
      e = reinterpret_cast<_EYE_PRG*>(
          EntryPrgList2(&gSystemGrp[grp], eye_func, nullptr, eye_done, sizeof(_EYE_PRG)));
      e->f1 = f1;
      e->f2 = f2;
      e->anime = -1;
      e->mdl = mdl;
    }
    if (e->ntex == kEyeTexMax) {
      fs_dev_line("init_eye_anime: model %s has more than %d eye textures; texture %d is not animated",
                  mdl->name ? mdl->name : "", kEyeTexMax, i);
      continue;
    }
    e->tex[e->ntex++] = t;
  }
  return e;
}

void set_eye_anime(_PS2_MODEL* mdl, s32 anime) {
  if (!mdl) return;
  auto* e = static_cast<_EYE_PRG*>(mdl->eye_anime);
  if (!e) {
    e = init_eye_anime(mdl, 90, 60, PRG_EYE);
    if (!e) return;
    mdl->eye_anime = e;
  }
  e->anime = anime;
}

void del_eye_anime(_PS2_MODEL* mdl) {
  if (!mdl) return;
  if (auto* e = static_cast<_EYE_PRG*>(mdl->eye_anime)) DeletePrgList(&e->cell);
  mdl->eye_anime = nullptr;
}

void del_face_anime(_PS2_MODEL* mdl) {
  if (!mdl) return;
  del_eye_anime(mdl);
  // One-shot programs may stand in any list.
  for (_CELL_HEAD& list : gSystemGrp) {
    for (_PRG_CELL* n = list.next; n && n != reinterpret_cast<_PRG_CELL*>(&list);) {
      auto* e = static_cast<_EYE_PRG*>(n->addr);
      n = n->func == eye_func && e->mdl == mdl ? DeletePrgList(&e->cell) : n->next;
    }
  }
  del_head_anime(mdl);
}
