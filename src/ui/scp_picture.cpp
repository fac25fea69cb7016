// Script pictures as easy sprites, removed by a per-map fading task, and the
// delayed sound as a system-list cell.
#include "ui/scp_picture.h"
#include <cstdio>
#include <cstring>
#include "base/dev_line.h"
#include "base/trace.h"
#include "engine/s_system.h"
#include "engine/vq_alloc.h"
#include "engine/vq_file_size.h"
#include "engine/vq_fs.h"
#include "engine/vq_sys.h"
#include "engine/vq_tex.h"
#include "game/debug_print.h"
#include "game/u_effect.h"
#include "platform/snd_if.h"
#include "ui/n_easy.h"

// Shows images as single sprites, kept in a circular list whose fixed head is pic_root.
// scp_picture_set reads a file and hands it to _scp_picture_set, which builds texture, sprite and
// list node and returns an id. scp_picture_off unlinks the node at once and gives it to a child
// task that fades it and then frees it. Separately, DelayPlaySe counts down in a system-list cell,
// paired with a guard task so that each side can end first without leaving the other a stale
// pointer.
_PICTURE_WORK pic_root = {&pic_root, &pic_root, 0, 0, nullptr, nullptr};
s32 picture_id;

namespace {
constexpr s32 kPathSize = 128;
constexpr s32 kOffFrames = 30;
constexpr s32 kOffTaskSize = 8192;
constexpr s32 kPriority = 100;
constexpr s16 kAlphaMax = 255;
constexpr f32 kFadeDivisor = 8.0f;

// The fade task's work. It owns the node, which has already left the list.
struct PictureOff {
  _PICTURE_WORK* node;
  s32 count;
};

void picture_free(_PICTURE_WORK* p) {
  if (p->spr_ctrl) {
    easy_spr_tex_free(p->spr_ctrl);
    easy_cmn_ctrl_cmd_set(&p->spr_ctrl->inf, EASY_DELETE);
  }
  // With opt 1 the picture owns its image data and frees it, after the texture made from it;
  // otherwise the data stays with the caller.
  if (p->opt == 1 && p->data) _vq_free(p->data);
  gh_trace("picture freed %d", p->id);
  _vq_free(p);
}

void picture_off_ctrl(_TsSys* t) {
  auto* w = static_cast<PictureOff*>(t->work);
  // The sprite fades towards a maximum of 0 while the count runs down from 30. Freeing is left to
  // picture_off_done.
  if (w->node->spr_ctrl) w->node->spr_ctrl->inf.alpha_max = 0.0f;
  if (--w->count <= 0) TsDoneOne(t);
}

void picture_off_done(_TsSys* t) {
  auto* w = static_cast<PictureOff*>(t->work);
  // No work means the task ended before scp_picture_off attached any, so there is nothing to free.
  if (!w) return;
  picture_free(w->node);
  _vq_free(w);
  t->work = nullptr;
}

// A name is taken when it stays inside the picture folder and fits the path.
bool picture_path(char (&path)[kPathSize], const char* name) {
  if (!name || std::strstr(name, "..")) return false;
  const int n = std::snprintf(path, sizeof path, "scp_tex/%s", name);
  // snprintf returns the full length it wanted, so 128 or more means the path was cut. The folder
  // prefix takes 8 characters, which leaves 119 for the name.
  return n > 0 && n < kPathSize;
}

// The delayed sound's cell, and the per-map task whose end drops the
// handle's address (it may point into module data or a task's stack).
struct DelaySe {
  // Has to stay the first member: the entry pointer from EntryPrgList2 is cast to DelaySe.
  _PRG_ENTRY cell;
  s32 slot_id, se_id, delay;
  s32* se_hd;
  _TsSys* guard;
};

void delay_guard_ctrl(_TsSys*) {}
void delay_guard_done(_TsSys* t) {
  if (auto* d = static_cast<DelaySe*>(t->work)) {
    // The sound still plays after this; only the write of its handle is dropped.
    d->se_hd = nullptr;
    d->guard = nullptr;
  }
}

// However the cell goes, its guard goes with it.
void delay_se_dest(void* addr) {
  auto* d = static_cast<DelaySe*>(addr);
  if (_TsSys* g = d->guard) {
    d->guard = nullptr;
    // Detached before the guard is ended, so that delay_guard_done does not write into a cell that
    // is going away.
    g->work = nullptr;
    TsDoneOne(g);
  }
}

void delay_play_se_ctrl(void* addr, _PRG_CELL*) {
  auto* d = static_cast<DelaySe*>(addr);
  // A delay of 3 plays on the third run; 0, 1 or a negative delay plays on the first.
  if (--d->delay > 0) return;
  const s32 h = PlaySe(d->slot_id, d->se_id);
  if (d->se_hd) *d->se_hd = h;
  gh_trace("delayed se played %d %d", d->se_id, h);
  DeletePrgList(&d->cell);
}
}  // namespace

s32 _scp_picture_set(void* data, s32 x, s32 y, s32 sx, s32 sy, s32 u, s32 v, s32 uw, s32 vw, s32 opt) {
  if (!data) {
    gh_dev_line("picture: no image");
    return 0;
  }
  _U_TEX_ENTRY* tex = _u_tex_cre(easy_draw2d_prim(), data, opt == 1 ? vq_file_size(data) : TEX_SIZE_UNKNOWN);
  if (!tex || !tex->tex || tex->tex->ntex == 0) {
    if (tex) u_tex_del(tex);
    // With opt 1 the data is taken over even on failure, so the caller must not use or free it
    // afterwards.
    if (opt == 1) _vq_free(data);
    gh_dev_line("picture: the image is refused");
    return 0;
  }
  const _EASY_SPR_TBL row = {s16(x), s16(y), s16(sx), s16(sy), s16(u), s16(v), s16(uw), s16(vw),
                             0x00FFFFFFu, kAlphaMax, 0, kPriority, 0};
  _EASY_SPR* spr = easy_spr_init_one(&row, 0);
  auto* p = static_cast<_PICTURE_WORK*>(_vq_malloc(sizeof(_PICTURE_WORK)));
  // If either allocation fails, whatever the other steps produced is given back before returning
  // 0.
  if (!spr || !p) {
    u_tex_del(tex);
    if (spr) easy_cmn_ctrl_cmd_set(&spr->inf, EASY_DELETE);
    if (p) _vq_free(p);
    if (opt == 1) _vq_free(data);
    gh_dev_line("picture: no memory");
    return 0;
  }
  spr->inf.alpha_spd = kFadeDivisor;
  spr->tex_addr = tex;
  spr->spr.tex = tex->tex;
  // Ids start at 1, which keeps 0 free to mean failure.
  p->id = ++picture_id;
  p->opt = opt;
  p->data = data;
  p->spr_ctrl = spr;
  // Linked in just before the root, that is, at the tail. The root links to itself when the list
  // is empty, so no special case is needed.
  p->next = &pic_root;
  p->prev = pic_root.prev;
  pic_root.prev->next = p;
  pic_root.prev = p;
  gh_trace("picture set %d", p->id);
  return p->id;
}

s32 scp_picture_set(const char* name, s32 x, s32 y, s32 sx, s32 sy, s32 u, s32 v, s32 uw, s32 vw) {
  char path[kPathSize];
  if (!picture_path(path, name)) {
    gh_dev_line("picture: a name outside scp_tex is refused");
    return 0;
  }
  s32 size = 0;
  void* data = FsAllocWX(path, &size);
  if (!data) {
    gh_dev_line("picture: %s not read", path);
    return 0;
  }
  return _scp_picture_set(data, x, y, sx, sy, u, v, uw, vw, 1);
}

s32 scp_picture_set2(void* data, s32 x, s32 y, s32 sx, s32 sy, s32 u, s32 v, s32 uw, s32 vw) {
  return _scp_picture_set(data, x, y, sx, sy, u, v, uw, vw, 0);
}

void scp_picture_off(s32 id) {
  _PICTURE_WORK* p = pic_root.next;
  while (p != &pic_root && p->id != id) p = p->next;
  if (p == &pic_root) return;
  // Unlinked before the fade starts, so a second call with the same id finds nothing and returns.
  p->prev->next = p->next;
  p->next->prev = p->prev;
  p->prev = p->next = nullptr;
  gh_trace("picture off %d", id);
  auto* w = static_cast<PictureOff*>(_vq_malloc(sizeof(PictureOff)));
  // Without a task group or memory there is no fade task, and the picture is freed immediately.
  _TsSys* t = w && TsCtrlGrp2_Dest ? _TsChild(TsCtrlGrp2_Dest, picture_off_ctrl, kOffTaskSize) : nullptr;
  if (!t) {  // nothing to run the fade: gone at once
    if (w) _vq_free(w);
    picture_free(p);
    return;
  }
  *w = {p, kOffFrames};
  t->work = w;
  t->done_func = picture_off_done;
}

_PRG_ENTRY* DelayPlaySe(s32 slot_id, s32 se_id, s32 delay, s32* se_hd) {
  // The handle reads -1 until the sound has been started.
  if (se_hd) *se_hd = -1;
  auto* d = reinterpret_cast<DelaySe*>(
      EntryPrgList2(&gSystemGrp[PRG_CTRL0 + 2], delay_play_se_ctrl, nullptr, delay_se_dest, sizeof(DelaySe)));
  if (!d) return nullptr;
  d->slot_id = slot_id;
  d->se_id = se_id;
  d->delay = delay;
  d->se_hd = se_hd;
  // A guard is made only when there is an address to protect and a group to hang it on.
  d->guard = se_hd && TsCtrlGrp2_Dest ? _TsChild(TsCtrlGrp2_Dest, delay_guard_ctrl, 0) : nullptr;
  if (d->guard) {
    d->guard->work = d;
    d->guard->done_func = delay_guard_done;
  }
  return &d->cell;
}

s32 demo_check() { return 0; }

void scp_picture_test_reset() {
  // Empties the list by relinking the root alone; the nodes themselves are not freed.
  pic_root.prev = pic_root.next = &pic_root;
  picture_id = 0;
}
