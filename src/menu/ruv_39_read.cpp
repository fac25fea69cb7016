// The enemy viewer's model loader and its model record. A loader task per
// request waits for the older ones to end, reads the enemy's model pack
// (SLD-compressed or plain) through the file cache, builds the record and
// its object, and reads the neighbouring known entries' packs ahead into
// the cache. Only the newest request builds; a loader that was cancelled,
// or whose page has gone, frees what it read and touches nothing of the
// page: the page cancels and cuts loose every loader when it ends.
#include <cmath>
#include <cstdio>
#include <cstring>
#include "base/dev_line.h"
#include "base/trace.h"
#include "effect/effect_res.h"
#include "engine/vq_alloc.h"
#include "engine/vq_file_size.h"
#include "engine/vq_fs.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_mot.h"
#include "engine/vq_sys.h"
#include "game/game.h"
#include "game/main_f.h"
#include "game/map_data.h"
#include "game/obj.h"
#include "game/u_etc.h"
#include "game/u_resource.h"
#include "menu/ruv_39.h"
#include "menu/ruv_book_detail.h"
#include "menu/ruv_book_loader.h"
#include "menu/ruv_books.h"
#include "ui/n_easy.h"
#include "ui/ruv_common.h"

namespace {
constexpr u32 kObjStat = OBJ_STAT_VISIBLE | OBJ_STAT_NO_CLIP | OBJ_STAT_OUTLINE;
constexpr u32 kEffOptions = 0x8000;

// The record and the object data behind it, in one block.
struct Block {
  RUV_39_MDL rec;
  _OBJECT_DATA_PACK data;
};

using Loaders = RuvBookLoaders<RUV_39_READ_WORK>;
bool stopped(const RUV_39_READ_WORK* r) { return Loaders::stopped(r); }
bool stopped_ctx(const void* r) { return stopped(static_cast<const RUV_39_READ_WORK*>(r)); }

bool live(const _OBJECT* obj) {
  for (const _OBJECT* o = ObjectRoot.next; o != &ObjectRoot; o = o->next)
    if (o == obj) return true;
  return false;
}

// The decoded model pack of entry no; null when missing, damaged or stopped.
void* read_pack(RUV_39_READ_WORK* r, s32 no, const char** why) {
  char name[64];
  std::snprintf(name, sizeof name, "book_mdl/book_m%03d.dat", ruv_book_enemy_id(no));
  return ruv_book_read(name, stopped_ctx, r, why);
}

// Entry `name` of the pack: its data, or null when absent or empty.
void* entry(void* pack, u32 size, const char* name, s32* entry_size) {
  *entry_size = 0;
  void* d = n_vqfa_search(pack, size, name, entry_size);
  return d && *entry_size > 0 ? d : nullptr;
}

// The number of a motion name: its file part without the extension.
s32 motion_number(const char* path) {
  const char* file = std::strrchr(path, '/');
  file = file ? file + 1 : path;
  char stem[RUV_39_NAME] = {};
  const size_t len = std::strlen(file);
  std::memcpy(stem, file, len >= 4 ? len - 4 : len);
  return name_motnum(stem);
}

// The entry shown: its record, object and pack to the page.
void build(RUV_39_READ_WORK* r) {
  const char* why = nullptr;
  void* pack = read_pack(r, r->no, &why);
  if (!pack) {
    gh_trace("enemy viewer load %d entry %d %s", r->cnt, r->no, why);
    return;
  }
  RUV_39_MDL* rec = ruv_39_obj_entry(pack, r->no);
  if (stopped(r)) {
    ruv_39_obj_free(rec);
    _vq_free(pack);
    gh_trace("enemy viewer load %d entry %d cancelled", r->cnt, r->no);
    return;
  }
  RUV_39_WORK* p = r->w;
  ruv_39_release_shown(p);
  p->inf = rec;
  p->obj = rec ? rec->obj : nullptr;
  p->data[0] = pack;
  gh_trace("enemy viewer load %d entry %d %s", r->cnt, r->no, rec ? "built" : "no model");
}

void prefetch(RUV_39_READ_WORK* r) {
  const char* why = nullptr;
  for (s32 dir : {1, -1}) {
    if (stopped(r)) return;
    const s32 n = get_next_book_enemy(r->no, dir);
    if (n == r->no) continue;
    void* d = read_pack(r, n, &why);
    if (d) {
      _vq_free(d);
      why = "read";
    }
    gh_trace("enemy viewer prefetch %d %s", n, why);
  }
}
}  // namespace

void ruv_39_release_shown(RUV_39_WORK* p) {
  if (p->inf) ruv_39_obj_free(p->inf);
  p->inf = nullptr;
  p->obj = nullptr;
  if (p->data[0]) _vq_delay_free(p->data[0], VQ_ATTR_DELAY, 1);
  p->data[0] = nullptr;
}

void ruv_39_obj_read_start(RUV_39_WORK* p, s32 no) {
  if (!Loaders::start(p, no, ruv_39_obj_read_ctrl)) {
    gh_trace("enemy viewer entry %d no loader", no);
    return;
  }
  gh_trace("enemy viewer load %d entry %d start", p->cnt, no);
}

void ruv_39_obj_read_ctrl(_TsSys* tp) {
  RUV_39_READ_WORK* r = Loaders::work_of(tp);
  if (Loaders::wait_turn(r)) {
    build(r);
    prefetch(r);
  } else {
    gh_trace("enemy viewer load %d entry %d cancelled", r->cnt, r->no);
  }
  Loaders::end(tp);
}

void ruv_39_obj_read_cancel_all(RUV_39_WORK* p) { Loaders::cancel_all(p); }

s32 ruv_39_loaders_alive() { return Loaders::alive(); }

RUV_39_MDL* ruv_39_obj_entry(void* pack, s32 no) {
  const s32 id = ruv_book_enemy_id(no);
  const u32 size = vq_file_size(pack);
  RUV_39_MDL rec;
  std::memset(&rec, 0, sizeof rec);
  rec.n = 1;
  std::snprintf(rec.list[0], sizeof rec.list[0], "m%03d_idle.mdl", id);
  char name[32];
  std::snprintf(name, sizeof name, "m%03d_base.mdl", id);
  rec.mdl_data = entry(pack, size, name, &rec.mdl_size);
  std::snprintf(name, sizeof name, "m%03d_idle.mot", id);
  rec.mot_data = entry(pack, size, name, &rec.mot_size);
  std::snprintf(name, sizeof name, "m%03d.bin", id);
  rec.eff_data = entry(pack, size, name, &rec.eff_size);
  const f32 pos[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  return ruv_2d_obj_entry(&rec, pos, 0, RUV_39_OBJ_ID, 0);
}

RUV_39_MDL* ruv_2d_obj_entry(RUV_39_MDL* src, const f32 pos[4], s32 rot, s32 id, s32 opt) {
  void* mot = src->mot_data;
  void* eff = src->eff_data;
  const s32 mot_size = src->mot_size, eff_size = src->eff_size;
  src->mot_data = src->eff_data = nullptr;
  src->mot_size = src->eff_size = 0;
  if (src->n < 0) return nullptr;
  if (!src->mdl_data) {
    gh_dev_line("enemy viewer %s: no model entry", src->list[0]);
    return nullptr;
  }
  if (mot)
    if (const char* why = motion_check(mot, u64(u32(mot_size)))) {
      gh_dev_line("enemy viewer %s: motion refused: %s", src->list[0], why);
      return nullptr;
    }
  auto* b = static_cast<Block*>(_vq_malloc(sizeof(Block)));
  if (!b) return nullptr;
  std::memcpy(&b->rec, src, sizeof b->rec);
  std::memset(&b->data, 0, sizeof b->data);
  RUV_39_MDL* rec = &b->rec;
  rec->now = 0;
  rec->obj = nullptr;
  rec->mol = nullptr;
  rec->eff_res = nullptr;
  rec->mdl = InitModelData(rec->mdl_data, u32(rec->mdl_size));
  if (!rec->mdl || rec->mdl->nobj == 0) {
    gh_dev_line("enemy viewer %s: the model does not read", rec->list[0]);
    ruv_39_obj_free(rec);
    return nullptr;
  }
  rec->mol = CreateMotionList(RUV_39_MOTIONS, nullptr);
  char* first = rec->list[0];
  const size_t len = std::strlen(first);
  if (len >= 3 && std::strcmp(first + len - 3, "mdl") == 0) std::memcpy(first + len - 3, "mot", 3);
  s32 num = motion_number(first);
  if (num < 0 || num >= RUV_39_MOTIONS) {
    gh_dev_line("enemy viewer %s: motion number %d outside the list", first, num);
    num = 0;
    mot = nullptr;
  }
  rec->motnum[0] = num;
  // The list holds the motion without owning it: the pack or the model does.
  _PS2_MOTION* m = mot ? InitMotionDataSize(static_cast<_PS2_MOTION*>(mot), u64(u32(mot_size))) : rec->mdl->motion;
  if (mot && !(m && m->end_frame > 0.0f && std::isfinite(m->end_frame))) {
    gh_dev_line("enemy viewer %s: the motion has no frames", first);
    ruv_39_obj_free(rec);
    return nullptr;
  }
  if (m) AddMotionList(rec->mol, m, num);

  if (opt == 0) obj_id_release(id);
  vq_heap_reset_current();
  _OBJECT* obj = obj_create(id);
  if (!obj) {
    ruv_39_obj_free(rec);
    return nullptr;
  }
  rec->obj = obj;
  rec->mid = id;
  obj->mdl = rec->mdl;
  obj->mol = rec->mol;
  obj->motnum = num;
  obj->data = &b->data;
  obj->color[3] = 1.0f;
  obj->scp_stat |= OBJ_SCP_NO_FAR_CUT;
  if (eff) {
    // The resource owns a copy of its own: its reader bounds itself by its
    // block's file size.
    char res_name[16];
    std::snprintf(res_name, sizeof res_name, "%.4s.bin", first);
    void* copy = _vq_malloc(u32(eff_size));
    if (copy) {
      std::memcpy(copy, eff, size_t(eff_size));
      vq_set_file_size(copy, u32(eff_size));
      rec->eff_res = pac_file_entry(res_name, copy, RES_OWN_FILE, kEffOptions);
      if (!rec->eff_res || rec->eff_res->file != copy) _vq_free(copy);
      b->data.eff_res = rec->eff_res;
    }
  }
  obj->stat |= kObjStat;
  obj->fspd = 1.0f;
  obj->rot[1] = rot;
  std::memcpy(obj->pos, pos, sizeof obj->pos);
  obj_motion_set(obj, num);
  return rec;
}

void ruv_39_obj_free(RUV_39_MDL* rec) {
  if (!rec) return;
  gh_trace("enemy viewer release %s", rec->list[0]);
  if (rec->obj && live(rec->obj)) {
    rec->obj->mdl = nullptr;
    rec->obj->mol = nullptr;
    rec->obj->data = nullptr;
    obj_release(rec->obj);
    obj_delay_free();
  }
  if (rec->mol) {
    if (rec->motnum[0] >= 0 && rec->motnum[0] < RUV_39_MOTIONS) AddMotionList(rec->mol, nullptr, rec->motnum[0]);
    FreeMotionList(rec->mol);
  }
  u_mdl_delete(rec->mdl);
  resource_free_res(rec->eff_res);
  _vq_free(rec);  // the block begins with the record
}
