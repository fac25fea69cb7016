// The developer overlay of the object drawing: labels and wire boxes of
// the objects and of the scene's map-field objects, talk ranges, and the
// wall displays of the player.
#include <cstdio>
#include <cstring>
#include "engine/mainloop.h"
#include "engine/vq_fld.h"
#include "engine/vq_gs.h"
#include "engine/vq_mtx.h"
#include "engine/vq_pkt.h"
#include "game/debug_print.h"
#include "game/fy_atb.h"
#include "game/game_env.h"
#include "game/obj.h"
#include "game/obj_draw_dev.h"
#include "game/u_effect.h"
#include "script/scp_if.h"
#include "ui/line_shape.h"
#include "ui/wfnt.h"

namespace {
constexpr s32 kLabelMax = 64;  // bytes of a name read for a label
constexpr s32 kCellW = 12, kCellH = 20;
constexpr f32 kLabelLift = 20.0f, kTalkLift = 5.0f, kBoxDefault = 5.0f;
constexpr f32 kNearRange = 60.0f, kFarRange = 90.0f;
constexpr u32 kLabelFree = 0xFFFF20FF, kLabelQuiet = 0x4020FFFF, kLabelEvent = 0xFF2000FF;
constexpr u32 kBoxFree = 0x40FF80FF, kBoxMarked = 0xFF3000FF;
constexpr u32 kTalkFree = 0x00FF3CFF, kTalkEvent = 0xFF0000FF;
constexpr u32 kMapNear = 0x2280FFFF, kMapFar = 0x2280FF40;

// The character-list entry's head: its name is the second member.
struct CharaHead {
  s32 uid;
  const char* name;
};

// The screen point (whole pixels) of p raised by 20; false outside the view.
bool label_point(s32 xy[2], const f32 p[3]) {
  const f32 q[3] = {p[0], p[1] - kLabelLift, p[2]};
  PushMatrix();
  SetCurMatrix(WorldClipMatrix);
  s32 out[4];
  const u32 clip = CalcScreenPos3(out, q);
  PopMatrix();
  xy[0] = out[0] / 16;
  xy[1] = out[1] / 16;
  return clip == 0;
}

// A label centred at xy, a black copy 2 pixels down and right first.
void label(const char* text, const s32 xy[2], s32 lift, u32 col) {
  const s32 x = xy[0] - s32(std::strlen(text)) * kCellW / 4, y = xy[1] - lift;
  wfnt_puts_wh_sjis2(text, x + 2, y + 2, 0, kCellW, kCellH, 0, -1);
  wfnt_puts_wh_sjis2(text, x, y, 0, kCellW, kCellH, col, -1);
}

void box(const f32 pos[3], s32 yrot, f32 size, u32 col) {
  const f32 c[4] = {pos[0], pos[1], pos[2], 1.0f};
  const s32 rot[4] = {0, yrot, 0, 0};
  const f32 s[4] = {size, size, size, 0.0f};
  MakeLineCube(c, rot, s, col);
}

void object_label(_OBJECT* obj) {
  s32 xy[2];
  if (!label_point(xy, obj->pos)) return;
  const bool marked = obj->stat & (OBJ_STAT_NO_CHECK | OBJ_STAT_EVENT);
  const u32 col = obj->stat & OBJ_STAT_NO_CHECK ? kLabelQuiet : obj->stat & OBJ_STAT_EVENT ? kLabelEvent : kLabelFree;
  const auto* head = static_cast<const CharaHead*>(obj->scp_tbl);
  char text[kLabelMax + 1];
  if (head && head->name)
    std::snprintf(text, sizeof text, "%.*s", int(strnlen(head->name, kLabelMax)), head->name);
  else
    std::snprintf(text, sizeof text, "%s", "↓");
  label(text, xy, 0, col);
  const f32 size = obj->char_r > 0.0f ? obj->char_r : kBoxDefault;
  const f32 c[3] = {obj->pos[0], obj->pos[1] - size * 0.5f, obj->pos[2]};
  box(c, 0, size, marked ? kBoxMarked : kBoxFree);
}

void talk_range(_OBJECT* obj) {
  const f32 p[3] = {obj->pos[0], obj->pos[1] - kTalkLift, obj->pos[2]};
  const u32 col = obj->stat & OBJ_STAT_EVENT ? kTalkEvent : kTalkFree;
  if (obj->talk_a == 0.0f)
    CircleDrawXZ(p, 32, col, NormalPrim, 0, 0, obj->talk_r);
  else
    CircleDrawXZ2(p, 32, col, NormalPrim, obj->rot[1], f2i_sat(obj->talk_a * 65536.0f / 360.0f), obj->talk_r);
}

void map_object(const _FLD_OBJ* mobj, const _FLD_MDL_DATA* data) {
  if (!mobj || !Player1) return;
  s32 xy[2];
  if (!label_point(xy, mobj->pos)) return;
  const f32 p[3] = {mobj->pos[0], mobj->pos[1] - kLabelLift, mobj->pos[2]};
  const f32 d = CalcDistance(Player1->pos, p);
  if (!(d <= kFarRange)) return;
  const s32 common = data ? data->common_id : 0;
  if (common >= kCommonObjIdMax || common < 0) {
    debug_print_add("未対応の汎用配置物が追加されています\n");
    debug_print_addf("%s(%d)", "obj_draw_dev.cpp", __LINE__);
    return;
  }
  const char* name = data && data->name ? data->name.get() : "";
  const int len = int(strnlen(name, kLabelMax));
  char text[kLabelMax + 8];
  s32 lift = 40;
  if (common == 0) {
    std::snprintf(text, sizeof text, "▲%.*s", len, name);
  } else {
    std::snprintf(text, sizeof text, common_obj_tbl_get(common) ? "●%.*s" : "○%.*s", len, name);
    lift = 20;
  }
  const u32 col = d > kNearRange ? kMapFar : kMapNear;
  label(text, xy, lift, col);
  box(mobj->pos, s32(u64(FrameCount) * 65536u / 360u), kBoxDefault, col);
}
}  // namespace

void obj_dev_stop_display(_OBJECT* obj) {
  PushDrawEnv();
  PushMatrix();
  SetCurMatrix(WorldClipMatrix);
  debug_draw_atb_stop(obj->pos[1], obj->rot[1]);
  debug_draw_cam_stop(obj->pos[1], obj->rot[1]);
  PopMatrix();
  PopDrawEnv();
}

void obj_dev_overlay(_OBJECT* obj) {
  object_label(obj);
  talk_range(obj);
}

// Once a pass: drawn again for every object, the same labels on the same
// spots filled the frame's packet buffer (two of a field's objects' text
// lists each) in a scene of thirty characters, and the models drawn after
// them were lost.
void obj_dev_map_objects() {
  if (GameFlag & GAME_FLAG_CAPTURE) return;
  const s32 n = unique_enum_max < 0 ? 0 : unique_enum_max > kUniqueObjMax ? kUniqueObjMax : unique_enum_max;
  for (s32 i = 0; i < n; ++i) map_object(unique_obj[i], unique_data[i]);
}
