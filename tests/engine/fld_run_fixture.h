// Fields put together in heap memory record by record, as the set-up leaves
// them (host order, addresses resolved), for the tests of the tracks, the
// draw pass, the part queries and the doors.
#pragma once
#include <cstring>
#include <string>
#include <vector>
#include "engine/vq_alloc.h"
#include "engine/vq_fld_run.h"
#include "game/cam.h"
#include "test_vq_gs_draw_fixture.h"

namespace fldtest {

template <class T>
T* zalloc(u64 bytes) {
  void* p = _vq_malloc(u32(bytes));
  EXPECT_NE(p, nullptr);
  std::memset(p, 0, bytes);
  return static_cast<T*>(p);
}

// A track with the given keys (their first word is the frame).
template <class K>
_FLD_MOT* track(const std::vector<K>& keys, s32 end_frame, s16 repeat_num = -1, s16 start_delay = 0,
                s16 repeat_delay = 0, s32 obj_id = 0) {
  auto* m = zalloc<_FLD_MOT>(FLD_MOT_HEAD + sizeof(K) * keys.size());
  m->nkey = s16(keys.size());
  m->key_size = s16(sizeof(K));
  m->repeat_num = repeat_num;
  m->start_delay = start_delay;
  m->repeat_delay = repeat_delay;
  m->end_frame = end_frame;
  m->obj_id = obj_id;
  m->_start_delay = start_delay;
  m->_repeat_num = repeat_num;
  std::memcpy(fld_mot_key(m, 0), keys.data(), sizeof(K) * keys.size());
  return m;
}

// A key of one float value per word after the frame: enough for the tests
// that only watch which key is evaluated.
inline _FLD_PMV_KEY pkey(s32 frame, f32 x, f32 y = 0, f32 z = 0) {
  return _FLD_PMV_KEY{frame, {x, y, z}, {0, 0, 0}, {1, 1, 1}};
}

// A field of `nobj` parts at the origin (scale 1, alpha 255, index as id),
// all using model record 0, and `nmdl` model records named "m0", "m1" ...
inline _FLD_ENV* field(s32 nobj, s32 nmdl = 1) {
  auto* f = zalloc<_FLD_ENV>(sizeof(_FLD_ENV));
  for (int i = 0; i < 4; ++i) f->mtx[i][i] = 1.0f;
  f->flag = FLD_DONE;
  f->map = zalloc<_FLD_MAP>(16 + sizeof(_FLD_OBJ) * u64(nobj + 1));
  f->map->nobj = nobj;
  for (s32 i = 0; i < nobj; ++i) {
    _FLD_OBJ& o = f->map->obj[i];
    o.id = i;
    for (int k = 0; k < 3; ++k) o.scl[k] = o.scl2[k] = 1.0f;
    o.alpha = 255;
  }
  f->mdl = zalloc<_FLD_MDL>(16 + 32 * u64(nmdl));
  f->mdl->nmdl = nmdl;
  for (s32 i = 0; i < nmdl; ++i) {
    const std::string n = "m" + std::to_string(i);
    char* s = zalloc<char>(n.size() + 1);
    std::memcpy(s, n.c_str(), n.size());
    f->mdl->data[i].name = s;
  }
  return f;
}

inline void set_name(_FLD_ENV* f, s32 mdl, const char* name) {
  char* s = zalloc<char>(std::strlen(name) + 1);
  std::strcpy(s, name);
  f->mdl->data[mdl].name = s;
}

// A group chunk (FSQd, FEMv, FPMv share the layout) of the given tracks.
template <class G>
G* group(const std::vector<_FLD_MOT*>& tracks) {
  auto* g = zalloc<G>(12 + 4 * u64(tracks.size()));
  reinterpret_cast<s32*>(g)[2] = s32(tracks.size());
  auto* p = reinterpret_cast<ptr32<_FLD_MOT>*>(reinterpret_cast<u8*>(g) + 12);
  for (size_t i = 0; i < tracks.size(); ++i) p[i] = tracks[i];
  return g;
}

inline _FLD_LGT* light_track(const std::vector<_FLD_LGT_KEY>& keys, s32 end, s16 repeat = -1) {
  auto* l = zalloc<_FLD_LGT>(16 + FLD_MOT_HEAD + sizeof(_FLD_LGT_KEY) * keys.size());
  _FLD_MOT* m = track(keys, end, repeat);
  std::memcpy(&l->lgt_mot, m, FLD_MOT_HEAD + sizeof(_FLD_LGT_KEY) * keys.size());
  return l;
}
inline _FLD_FOG* fog_track(const std::vector<_FLD_FOG_KEY>& keys, s32 end, s16 repeat = -1) {
  auto* l = zalloc<_FLD_FOG>(16 + FLD_MOT_HEAD + sizeof(_FLD_FOG_KEY) * keys.size());
  _FLD_MOT* m = track(keys, end, repeat);
  std::memcpy(&l->fog_mot, m, FLD_MOT_HEAD + sizeof(_FLD_FOG_KEY) * keys.size());
  return l;
}

class FldRun : public mdltest::Draw {
 protected:
  void SetUp() override {
    Draw::SetUp();
    g_fld_update_speed = 2;
    g_fld_light_no = 0;
    g_fld_camera_no = 0;
    gMapFog = gPlayerFog = _FLD_FOG_ENV{};
    for (int i = 0; i < FLD_LIGHTS; ++i) gMapLight[i] = gPlayerLight[i] = _FLD_LIGHT{};
    cam = _CAMERA{};
    CurrentCamera = &cam;
    // Clip space: x, y, z as they are, w 1000; everything within 1000 is in view.
    const Mtx44 clip = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1000}};
    PSMTX44Copy(clip, WorldClipMatrix);
  }
  void TearDown() override { CurrentCamera = nullptr; }
  _CAMERA cam{};
};

}  // namespace fldtest
