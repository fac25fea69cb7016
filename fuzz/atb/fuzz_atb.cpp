// Fuzzes the installation of attribute maps and the queries on what was
// accepted: the image is copied into game memory right against the end of
// a mapped bank (ASan or the page end catches a read past it), installed,
// and objects at points taken from the input ask for heights, walls,
// slides, exits and camera walls; common walls are made from a source that
// lies alone in the host heap.
#include <vector>
#include "fuzz/gh_fuzz_atb.h"
#include "game/obj.h"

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
  FuzzedDataProvider qp(qbytes.data(), qbytes.size());
  queries(qp);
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
