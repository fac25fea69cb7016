// Field set-up and freeing: a loaded ".map" image becomes a field record in
// place (checked, converted to host order, offsets turned into addresses),
// its models and textures prepared, its parts placed.
#include <cstring>
#include "engine/vq_alloc.h"
#include "engine/vq_file_size.h"
#include "engine/vq_fld_impl.h"
#include "engine/vq_fs.h"
#include "engine/vq_fs_ext.h"
#include "engine/vq_gs_fld.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_mtx.h"
#include "engine/vqfa.h"
#include "base/trace.h"
#include "sdk/mtx.h"

void* g_common_mdl;
u32 g_common_mdl_size;

void fld_commmon_init() {
  s32 size = 0;
  g_common_mdl = FsAllocWX("common/common.mdl", &size);
  g_common_mdl_size = g_common_mdl && size > 0 ? static_cast<u32>(size) : 0;
  if (!g_common_mdl) fs_dev_line("fld_commmon_init: common/common.mdl is missing: no common object has a model");
  if (g_common_mdl && !vqfa_check(g_common_mdl, g_common_mdl_size)) {
    fs_dev_line("fld_commmon_init: common/common.mdl is not a pack");
    _vq_free(g_common_mdl);
    g_common_mdl = nullptr;
    g_common_mdl_size = 0;
  }
  gh_trace("fld common pack %d entries", g_common_mdl ? vqfa_nfile(g_common_mdl) : 0);
}

_FLD_MDL_DATA* fld_obj_mdl(const _FLD_ENV* fld, const _FLD_OBJ* obj) {
  if (!fld || !fld->mdl || !obj || obj->mdl_id < 0 || obj->mdl_id >= fld->mdl->nmdl) return nullptr;
  return &fld->mdl->data[obj->mdl_id];
}

namespace {
// Model flag: the field-lighting draw option is not applied to the model.
constexpr s32 MDL_FLD_NO_LIGHT_OPT = 0x200000;

template <class T>
T* at(const _FLD_ENV* fld, u32 off) {
  return reinterpret_cast<T*>(reinterpret_cast<u8*>(fld->hdr) + off);
}

// Offsets of a group chunk's tracks become addresses.
template <class G>
void resolve_group(const _FLD_ENV* fld, G* g, s32 n, ptr32<_FLD_MOT>* list) {
  for (s32 i = 0; i < n; ++i) list[i] = at<_FLD_MOT>(fld, list[i].raw);
}

// The run-time copy of FMAP.
bool copy_parts(_FLD_ENV* fld, const _FLD_MAP* src) {
  const u64 bytes = offsetof(_FLD_MAP, obj) + (static_cast<u64>(src->nobj) + 1) * sizeof(_FLD_OBJ);
  auto* map = bytes <= 0xFFFFFFFFu ? static_cast<_FLD_MAP*>(_vq_malloc(static_cast<u32>(bytes))) : nullptr;
  if (!map) {
    fs_dev_line("fld_init2: no room for %d parts", src->nobj);
    return false;
  }
  map->cnk = src->cnk;
  map->nobj = src->nobj;
  map->flag = src->flag;
  const u8* file = reinterpret_cast<const u8*>(src->obj);
  for (s32 i = 0; i < src->nobj; ++i) {
    _FLD_OBJ& o = map->obj[i];
    std::memcpy(static_cast<void*>(&o), file + static_cast<u64>(i) * FLD_OBJ_FILE_SIZE, FLD_OBJ_FILE_SIZE);
    std::memcpy(&o.far_clip, &o.alpha, 4);
    o.scl2[0] = o.scl2[1] = o.scl2[2] = 1.0f;
    o.model = nullptr;
    o.common_id = 0;
    o.se_id = o.se_hd = o.se_frame = 0;
    o.user = nullptr;
  }
  fld->map = map;
  return true;
}

void light_track(_FLD_LGT* (&tbl)[FLD_LGT_SETS][FLD_LGT_PER_SET], s32& n, _FLD_LGT* c, const char* kind) {
  if (n >= FLD_MAX_LGT) {
    fs_dev_line("fld_init2: %s track %d past the %d lights ignored", kind, n, FLD_MAX_LGT);
  } else {
    tbl[n / FLD_LGT_PER_SET][n % FLD_LGT_PER_SET] = c;
  }
  ++n;
}
void fog_track(_FLD_FOG* (&tbl)[FLD_LGT_SETS], s32& n, _FLD_FOG* c, const char* kind) {
  if (n >= FLD_MAX_FOG) fs_dev_line("fld_init2: %s track %d past the %d sets ignored", kind, n, FLD_MAX_FOG);
  else tbl[n] = c;
  ++n;
}

// Step 3 of set-up: one walk over the converted chain.
bool walk_chunks(_FLD_ENV* fld, const FldScan& scan, _FLD_TEX_TBL** tbl) {
  s32 nlgt = 0, nlgt2 = 0, nfog = 0, nfog2 = 0;
  for (u8* c = reinterpret_cast<u8*>(fld->hdr);;) {
    auto* cnk = reinterpret_cast<_FLD_CHUNK*>(c);
    if (cnk->cnk_id == 0) break;
    switch (cnk->cnk_id) {
      case FLD_CNK_FHDR: fld->flag = fld->hdr->flag; break;
      case FLD_CNK_FMAP:
        if (!copy_parts(fld, reinterpret_cast<_FLD_MAP*>(c))) return false;
        break;
      case FLD_CNK_FMDL: {
        // Run-time fields: whatever the file holds there is not ours to free.
        fld->mdl = reinterpret_cast<_FLD_MDL*>(c);
        for (s32 i = 0; i < fld->mdl->nmdl; ++i) {
          fld->mdl->data[i].gmo = nullptr;
          fld->mdl->data[i].flag &= ~FMDL_OWN_IMAGE;
        }
        break;
      }
      case FLD_CNK_FETC: fld->etc = reinterpret_cast<_FLD_ETC*>(c); break;
      case FLD_CNK_FOPT: fld->yobi = reinterpret_cast<_FLD_OPT*>(c)->yobi; break;
      case FLD_CNK_FSEQ: fld->seq = reinterpret_cast<_FLD_SEQ*>(c); break;
      case FLD_CNK_FSQD: {
        auto* g = reinterpret_cast<_FLD_SEQ_DATA*>(c);
        resolve_group(fld, g, g->ngrp, g->grp);
        if (fld->nseq_data >= FLD_MAX_SEQ_DATA) {
          fs_dev_line("fld_init2: FSQd %d past the %d groups ignored", fld->nseq_data, FLD_MAX_SEQ_DATA);
          break;
        }
        fld->seq_data[fld->nseq_data++] = g;
        break;
      }
      case FLD_CNK_FPMV: {
        auto* g = reinterpret_cast<_FLD_PMV*>(c);
        resolve_group(fld, g, g->npmv, g->pmv_mot);
        for (s32 i = 0; i < g->npmv; ++i) {
          g->pmv_mot[i]->_start_delay = g->pmv_mot[i]->start_delay;
          g->pmv_mot[i]->_repeat_num = g->pmv_mot[i]->repeat_num;
        }
        fld->pmv = g;
        break;
      }
      case FLD_CNK_FEMV: {
        auto* g = reinterpret_cast<_FLD_EMV*>(c);
        resolve_group(fld, g, g->nemv, g->emv_mot);
        fld->emv = g;
        break;
      }
      case FLD_CNK_FPAM: {
        auto* p = reinterpret_cast<_FLD_PAM*>(c);
        for (s32 i = 0; i < p->npam; ++i) p->data[i] = at<_FLD_PAM_DATA>(fld, p->data[i].raw);
        fld->pam = p;
        break;
      }
      case FLD_CNK_FPLP: fld->plp = reinterpret_cast<_FLD_PLP*>(c); break;
      case FLD_CNK_FCRS: fld->cross = reinterpret_cast<_FLD_CROSS*>(c); break;
      case FLD_CNK_FTTB: *tbl = reinterpret_cast<_FLD_TEX_TBL*>(c); break;
      case FLD_CNK_FLGT:
        light_track(fld->lgt, nlgt, reinterpret_cast<_FLD_LGT*>(c), "FLGt");
        fld->flag |= FLD_HAS_LGT;
        break;
      case FLD_CNK_F2GT:
        light_track(fld->lgt2, nlgt2, reinterpret_cast<_FLD_LGT*>(c), "F2Gt");
        fld->flag |= FLD_HAS_LGT2;
        break;
      case FLD_CNK_FFOG:
        fog_track(fld->fog, nfog, reinterpret_cast<_FLD_FOG*>(c), "FFOg");
        fld->flag |= FLD_HAS_FOG;
        break;
      case FLD_CNK_F2OG:
        fog_track(fld->fog2, nfog2, reinterpret_cast<_FLD_FOG*>(c), "F2Og");
        fld->flag |= FLD_HAS_FOG2;
        break;
      case FLD_CNK_FTEX:
        fld->tex_data = reinterpret_cast<_FLD_TEX*>(c);
        if (!fld_tex_decode(fld, scan)) return false;
        break;
      default: break;
    }
    c += 8 + cnk->cnk_size;
  }
  return true;
}

// Records that name a part, a group or a palette outside the field are
// skipped by whoever plays them: their part index becomes -1.
void skip_bad_records(_FLD_ENV* fld) {
  const s32 nobj = fld->map->nobj;
  if (_FLD_SEQ* s = fld->seq) {
    for (s32 i = 0; i < s->nseq; ++i) {
      _FLD_SEQ_OBJ& r = s->obj[i];
      const bool ok = r.obj_id >= 0 && r.obj_id < nobj && r.seq_id >= 0 && r.seq_id < fld->nseq_data &&
                      r.grp_id >= 0 && r.grp_id < fld->seq_data[r.seq_id]->ngrp;
      if (!ok && r.obj_id != -1) {
        fs_dev_line("fld_init2: FSEq %d (part %d, group %d, track %d) skipped", i, r.obj_id, r.seq_id, r.grp_id);
        r.obj_id = -1;
      }
    }
  }
  if (_FLD_PMV* p = fld->pmv) {
    for (s32 i = 0; i < p->npmv; ++i) {
      _FLD_MOT* m = p->pmv_mot[i];
      if ((m->obj_id < 0 || m->obj_id >= nobj) && m->obj_id != -1) {
        fs_dev_line("fld_init2: FPMv %d (part %d) skipped", i, m->obj_id);
        m->obj_id = -1;
      }
    }
  }
  if (_FLD_PLP* p = fld->plp) {
    for (s32 i = 0; i < p->nplp; ++i) {
      _FLD_PLP_DATA& r = p->data[i];
      const bool ok = r.obj_id >= 0 && r.obj_id < nobj && fld->pam && r.pam_id >= 0 && r.pam_id < fld->pam->npam;
      if (!ok && r.obj_id != -1) {
        fs_dev_line("fld_init2: FPLP %d (part %d, palette %d) skipped", i, r.obj_id, r.pam_id);
        r.obj_id = -1;
      }
    }
  }
}

// Common model number of a model name: entry k of the common pack gives
// k + 1; no pack or no entry gives 0.
s32 common_lookup(const char* name, bool pack_ok) {
  if (!pack_ok) return 0;
  const s32 n = vqfa_nfile(g_common_mdl);
  for (s32 k = 0; k < n; ++k)
    if (std::strcmp(vqfa_name(g_common_mdl, k), name) == 0) return k + 1;
  return 0;
}

bool is_hide_wall(const char* name) { return std::strncmp(name, "h_wall", 6) == 0; }

// Step 7 of set-up: the parts. False when a clone cannot be made.
bool place_parts(_FLD_ENV* fld) {
  const bool pack_ok = g_common_mdl && vqfa_check(g_common_mdl, g_common_mdl_size);
  _FLD_MAP* map = fld->map;
  std::vector<u8> seen(static_cast<size_t>(fld->mdl->nmdl), 0);
  bool ok = true;
  PushMatrix();
  for (s32 j = 0; j < map->nobj && ok; ++j) {
    _FLD_OBJ& o = map->obj[j];
    o.alpha = 255;
    _FLD_MDL_DATA* data = fld_obj_mdl(fld, &o);
    if (!data) {
      fs_dev_line("fld_init2: part %d of model %d (of %d) skipped: hidden", j, o.mdl_id, fld->mdl->nmdl);
      o.flag |= FOBJ_HIDDEN;
      o.model = nullptr;
    } else {
      if (o.flag & FOBJ_COMMON) {
        if (data->common_id == 0) data->common_id = common_lookup(data->name, pack_ok);
        o.common_id = data->common_id;
      }
      if (data->flag & FMDL_FLAG1) o.flag |= FOBJ_MDL_FLAG1;
      o.model = data->gmo;
    }
    UnitCurMatrix();
    Translate(o.pos);
    RotateYRad(o.rot[1]);
    RotateXRad(o.rot[0]);
    RotateZRad(o.rot[2]);
    Scale(o.scl);
    ScaleXYZ(1.00001f, 1.00001f, 1.00001f);
    GetCurMatrix(o.mtx);
    if (data) {
      u8& first = seen[static_cast<size_t>(o.mdl_id)];
      if ((fld->flag & FLD_LIGHTING) && !(data->flag & FMDL_NO_PRELIGHT) && o.model) {
        if (first) {
          _PS2_MODEL* clone = CreateCloneModel(data->gmo, 1);
          if (!clone) {
            fs_dev_line("fld_init2: part %d: no room for a clone", j);
            ok = false;
            break;
          }
          o.model = clone;
        }
        PreLightModel(o.model);
        if (o.flag & FOBJ_COMMON) o.model->flag |= MDL_FLD_NO_LIGHT_OPT;
      }
      first = 1;
      if (data->flag & FMDL_FADE) o.flag |= FOBJ_FADE;
      if (data->flag & FMDL_FADE2) o.flag |= FOBJ_FADE2;
    }
    if (o.pri >= 1000) {
      o.pri -= 1000;
      o.flag |= FOBJ_FLOOR_TRANS;
    }
    o.pri = static_cast<s32>(static_cast<u32>(o.pri) * 16u);
    if (o.pri > fld->pri_shift) fld->pri_shift = o.pri;
    if (data && is_hide_wall(data->name)) {
      _PS2_MODEL* m = o.model;
      if (m && m->nobj > 0 && m->root_obj && m->root_obj[0].meshset) fld_create_hide_plane(fld, m->root_obj[0].meshset);
      fld->flag |= FLD_HIDE_PLANE;
      o.flag |= FOBJ_HIDDEN;
    }
  }
  PopMatrix();
  return ok;
}
}  // namespace

_FLD_ENV* fld_init2_size(_FLD_HDR* hdr, u64 size, s32 opt) {
  if (!hdr) return nullptr;
  const u8* img = reinterpret_cast<const u8*>(hdr);
  FldScan scan;
  const char* why = reinterpret_cast<std::uintptr_t>(hdr) % 32 ? "image not 32-byte aligned"
                    : size < sizeof(_FLD_HDR)                  ? "shorter than its header"
                                                               : nullptr;
  const FldOrder order = why ? FldOrder::Little : fld_image_order(img);
  if (!why) why = fld_check(hdr, size, order, &scan);
  if (why) {
    fs_dev_line("fld_init2 %p: image refused: %s", static_cast<void*>(hdr), why);
    return nullptr;
  }
  fld_convert(hdr, order);

  auto* fld = static_cast<_FLD_ENV*>(_vq_malloc(sizeof(_FLD_ENV)));
  if (!fld) {
    fs_dev_line("fld_init2: no room for the field record");
    return nullptr;
  }
  std::memset(static_cast<void*>(fld), 0, sizeof *fld);
  PSMTX44Identity(fld->mtx);
  fld->hdr = hdr;
  fld->hdr_size = size;
  _FLD_TEX_TBL* tbl = nullptr;
  bool ok = walk_chunks(fld, scan, &tbl) && fld_mdl_decode(fld) && (!tbl || fld_tex_table(fld, tbl));
  if (ok) {
    skip_bad_records(fld);
    if (opt == 1 && (fld->flag & FLD_LIGHTING)) {
      fld_update_lgt(fld);
      fld_set_light(fld);
    } else {
      fld->flag &= ~FLD_LIGHTING;
    }
    ok = place_parts(fld);
  }
  if (!ok) {
    fld_release(fld);
    return nullptr;
  }
  fld->flag |= FLD_DONE;
  gh_trace("fld set up \"%.24s\": %d parts, %d models, %d textures", hdr->name, fld->map->nobj, fld->mdl->nmdl,
           fld->tex_data ? fld->tex_data->ntex : 0);
  return fld;
}

_FLD_ENV* fld_init2(_FLD_HDR* hdr, s32 opt) {
  return hdr ? fld_init2_size(hdr, vq_file_size(hdr), opt) : nullptr;
}

void fld_release(_FLD_ENV* fld) {
  if (!fld) return;
  if (_FLD_MAP* map = fld->map) {
    for (s32 i = 0; i < map->nobj; ++i) {
      _PS2_MODEL* m = map->obj[i].model;
      if (m && (m->flag & MDL_CLONE)) DeleteCloneModel(m);
      map->obj[i].model = nullptr;
    }
  }
  if (_FLD_MDL* mdl = fld->mdl) {
    for (s32 i = 0; i < mdl->nmdl; ++i) {
      _FLD_MDL_DATA& d = mdl->data[i];
      if (d.flag & FMDL_OWN_IMAGE) {
        _vq_delay_free(d.addr, VQ_ATTR_DELAY, 2);
        d.flag &= ~FMDL_OWN_IMAGE;
      }
      if (d.gmo) FreeModelWork(d.gmo);
      d.gmo = nullptr;
    }
  }
  if (_FLD_TEX* tex = fld->tex_data) {
    const u8* lo = reinterpret_cast<const u8*>(fld->hdr);
    for (s32 i = 0; i < tex->ntex; ++i) {
      const u8* t = static_cast<const u8*>(tex->tex[i].get());
      // A block of its own lies outside the image (one decoded over consumed
      // bytes lies inside it and goes with the image).
      const bool inside = t >= lo && static_cast<u64>(t - lo) < fld->hdr_size;
      if (!inside && vq_is_heap(t)) _vq_delay_free(tex->tex[i], VQ_ATTR_DELAY, 2);
    }
  }
  if (fld->map) _vq_free(fld->map);
  _vq_free(fld);
}

void fld_term(_FLD_ENV* fld) { fld_release(fld); }

void fld_term_free(_FLD_ENV* fld) {
  if (!fld) return;
  if (fld->flag & FLD_HIDE_PLANE) ClearHidePlane();
  _FLD_HDR* hdr = fld->hdr;
  fld_term(fld);
  _vq_delay_free(hdr, VQ_ATTR_DELAY, 2);
}
