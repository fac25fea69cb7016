// Fuzzes the installation of attribute maps and the queries on what was
// accepted: the image is copied into game memory at the start of a 2048-byte
// block that ends a mapped bank (ASan or the page end catches a read past the
// file), installed, and objects at points taken from the input ask for
// heights, walls, slides, exits and camera walls; common walls are made
// from a source that lies alone in the host heap. The follow camera then runs steps over the
// map's camera surface and camera walls with camera and spare values taken
// from the input's tail.
#include <cmath>
#include <vector>
#include "fuzz/gh_fuzz_atb.h"
#include "fuzz/gh_fuzz_cam.h"
#include "game/obj.h"

// What the follow camera reads of the game and the field.
_GAME_ENV GameEnv;
u32 GameFlag, FrameCtrlCount;
_MPAD_DATA MPadData[4];
_FLD_SLOT* CurrentFld;
f32 fld_get_yobi(_FLD_ENV* fld, s32 n) {
  return fld && fld->yobi && n >= 0 && n < FLD_YOBI_COUNT ? fld->yobi[n] : 0.0f;
}

namespace {
f32 span_point(FuzzedDataProvider& q, f32 base, f32 rcp, u8 cells) {
  const u8 b = q.ConsumeIntegral<u8>();
  if (b == 255) return q.ConsumeFloatingPoint<f32>();
  if (rcp == 0.0f) return base;
  return base + (f32(b) / 254.0f) * f32(cells + 1) / rcp - 1.0f / rcp * 0.5f;
}

void queries(FuzzedDataProvider& q) {
  const _ATB_HD* hd = g_atb_hd;
  for (int k = 0; k < 6 && q.remaining_bytes() > 0; ++k) {
    _OBJECT o{};
    o.pos[0] = span_point(q, hd->x_base_pos, hd->x_rcp_size, hd->x_max);
    o.pos[2] = span_point(q, hd->z_base_pos, hd->z_rcp_size, hd->z_max);
    o.pos[1] = f32(q.ConsumeIntegral<s8>());
    o.r = f32(q.ConsumeIntegralInRange<u8>(0, 16));
    o.speed = f32(q.ConsumeIntegralInRange<u8>(0, 8));
    o.rot[1] = q.ConsumeIntegral<u16>();
    o.atb_index = q.ConsumeIntegralInRange<s32>(-2, 70000);
    const f32 heading = f32(q.ConsumeIntegral<s8>()) / 20.0f;
    obj_update_height(&o);
    f32 v[3][4], n[4];
    obj_set_atb_walk(&o, v);
    obj_set_atb_walk_normal(&o, n);
    obj_get_floor_id(&o);
    obj_get_atb_auto_nml(&o, n);
    f32 prev[3] = {o.pos[0] - 1.0f, o.pos[1], o.pos[2] - 1.0f};
    _ATB_KAB* hit = obj_check_atb_wall(&o, heading);
    get_atb_exit_id(hit);
    obj_check_wall_smooth(&o, hit, prev, heading);
    obj_check_wall(&o);
    obj_get_exit_near(&o);
    const s32 id = q.ConsumeIntegralInRange<s32>(0, 4);
    obj_exit_stand(&o, id);
    obj_erase_last_exit(&o);
    change_wall_atb(id, q.ConsumeIntegralInRange<s32>(0, 2));
    get_atb_wall(u16(id | ATB_KAB_EXIT));
    const f32 eye[4] = {o.pos[0] + 30.0f, o.pos[1], o.pos[2] - 20.0f, 1.0f};
    f32 dst[4];
    camera_set_atb_xyz(dst, o.pos);
    check_camera_wall(dst, o.pos, eye);
  }
}
// A camera value: a special one (0 takes no default here, -1 locks a
// turn, 0.4555 leaves no near distance, values beyond any field, not a
// number) or one from a field's range.
f32 cam_value(FuzzedDataProvider& q) {
  static const f32 special[] = {0.0f, -1.0f, 0.4555f, 1e-30f, 1e30f, -1e30f, NAN, INFINITY, 90.0f, 20.0f};
  const u8 b = q.ConsumeIntegral<u8>();
  if (b < 40) return special[b % 10];
  return f32(q.ConsumeIntegral<s16>()) / 64.0f;
}

// Steps of the follow camera over the installed map.
void camera_steps(FuzzedDataProvider& q) {
  const _ATB_HD* hd = g_atb_hd;
  static _FLD_ETC etc;
  static f32 yobi[FLD_YOBI_COUNT];
  static _FLD_ENV env;
  etc = _FLD_ETC{};
  etc.fov = cam_value(q);
  etc.height = cam_value(q);
  etc.dist = cam_value(q);
  etc.limit_l = cam_value(q);
  etc.limit_r = cam_value(q);
  etc.limit_u = cam_value(q);
  for (f32& v : yobi) v = cam_value(q);
  env = _FLD_ENV{};
  env.etc = &etc;
  env.yobi = yobi;
  _OBJECT o{};
  o.pos[0] = hd->x_rcp_size == 0.0f ? hd->x_base_pos : hd->x_base_pos + f32(q.ConsumeIntegral<u8>()) / 254.0f * f32(hd->x_max + 1) / hd->x_rcp_size;
  o.pos[2] = hd->z_rcp_size == 0.0f ? hd->z_base_pos : hd->z_base_pos + f32(q.ConsumeIntegral<u8>()) / 254.0f * f32(hd->z_max + 1) / hd->z_rcp_size;
  o.pos[1] = f32(q.ConsumeIntegral<s8>());
  // An object the game could hold: a place of a damaged grid may be none.
  if (!(std::fabs(o.pos[0]) < 1e5f && std::fabs(o.pos[2]) < 1e5f)) return;
  gh_fuzz_trace_steps(q, &env, &o);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const GhFuzzAtbInput in = gh_fuzz_atb_image(data, size);
  if (!in.image) return 0;
  FuzzedDataProvider q(in.rest, in.rest_size);
  const std::vector<u8> qbytes = q.ConsumeBytes<u8>(96);
  // The common-wall source: its chunk lies inside what the caller holds.
  const u16 src_len = q.ConsumeIntegral<u16>();
  std::vector<u8> src = q.ConsumeBytes<u8>(src_len);
  if (src.size() >= 4 && load_be32(src.data()) > src.size()) store_be32(src.data(), u32(src.size()));
  atb_init(in.image);
  if (!g_atb_hd) return 0;
  const std::vector<u8> cbytes = q.ConsumeRemainingBytes<u8>();
  FuzzedDataProvider qp(qbytes.data(), qbytes.size());
  queries(qp);
  FuzzedDataProvider cp(cbytes.data(), cbytes.size());
  camera_steps(cp);
  if (src.size() >= sizeof(_ATB_KAB_HD) && reinterpret_cast<std::uintptr_t>(src.data()) % 4 == 0) {
    Mtx44 m = {{0, 0, 1, 5}, {0, 1, 0, 2.5f}, {-1, 0, 0, 0}, {0, 0, 0, 1}};
    atb_create_common_wall(reinterpret_cast<const _ATB_KAB_HD*>(src.data()), 3, m, 16384);
    FuzzedDataProvider qp2(qbytes.data(), qbytes.size());
    queries(qp2);
    atb_delete_common_wall(3);
  }
  atb_term(1);
  atb_init_set(reinterpret_cast<_ATB_HD*>(in.image));
  atb_term(0);
  return 0;
}
