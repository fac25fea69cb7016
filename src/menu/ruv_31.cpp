// Menu page 31: the GPS map.
#include "menu/ruv_31.h"
#include <algorithm>
#include <cstdio>
#include "base/trace.h"
#include "engine/sjistoucs2.h"
#include "engine/vq_alloc.h"
#include "engine/vq_sys.h"
#include "game/debug_print.h"
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/obj.h"
#include "game/p_param.h"
#include "game/p_param_util.h"
#include "game/u_pad.h"
#include "menu/ruv_if.h"
#include "menu/ruv_pic.h"
#include "platform/snd_if.h"
#include "ui/ruv_common.h"
#include "ui/ruv_list.h"
#include "ui/ruv_main.h"

using param_util::FieldText;

namespace {
constexpr s32 kCx = 320, kCy = 243;          // the map's centre on screen
// Half of the 400 by 300 size that the map sprite has in its table row.
constexpr s32 kNoMapW = 200, kNoMapH = 150;  // the origin without a map picture
constexpr u32 kPlusFlag = 3647;              // story flags of the world marks
constexpr s32 kMarkerRows = 5;
constexpr char kWorld[] = "gps_world01";
constexpr char kMark[] = "menu/ruv/gps/mark000.tpl";

// Null while no field is loaded; callers then treat the place as having no map.
const MAPFLAG_PARAM_SHEET_TAG* map_row() {
  return CurrentFld ? static_cast<const MAPFLAG_PARAM_SHEET_TAG*>(CurrentFld->map_flag) : nullptr;
}

template <size_t N>
RuvPic read_gps(const char (&field)[N]) {
  char path[64];
  std::snprintf(path, sizeof path, "menu/ruv/gps/%s.tpl", FieldText<N>(field).s);
  return ruv_pic_read(path);
}

// The two bounds may come in either order, so a rectangle can be given by any pair of opposite
// corners.
bool inside(f32 v, s32 a, s32 b) { return v >= f32(std::min(a, b)) && v <= f32(std::max(a, b)); }

// The first marker row whose rectangle holds the player (x, z), bounds
// included; -1 when none.
s32 area_of(const GPS_PARAM_SHEET_TAG& row, s32 n, f32 x, f32 z) {
  for (s32 k = 0; k < n; ++k) {
    const auto& r = row.marker[k].range;
    if (inside(x, r[0][0], r[1][0]) && inside(z, r[0][1], r[1][1])) return k;
  }
  return -1;
}

// Negates through unsigned arithmetic, because -v would overflow for the smallest s32, a value
// that a saturating conversion can produce.
s32 negate(s32 v) { return s32(0u - u32(v)); }

// The destination moves along with the position, so the sprite stays put instead of travelling
// back to its table place.
void move_by(_EASY_SPR* s, s64 dx, s64 dy) {
  if (!s) return;
  s->inf.pos[0] += f32(dx);
  s->inf.pos[1] += f32(dy);
  s->inf.destination[0] = s->inf.pos[0];
  s->inf.destination[1] = s->inf.pos[1];
}

// The line table stores 16-bit coordinates. A value of 40000 becomes 32767 and does not wrap round
// to a negative one.
s16 clamp16(s64 v) { return s16(std::clamp<s64>(v, -32768, 32767)); }

// Raises just the ceiling; the page's fade then brings the object in.
void show(_EASY_CMN* o) {
  if (o) o->alpha_max = 255.0f;
}

// "%s %s" of the field's two names, cut before a character that does not
// fit whole.
void place_name(char* out, size_t cap, const MAPFLAG_PARAM_SHEET_TAG* fld) {
  const FieldText<sizeof fld->fld_name> a(fld->fld_name);
  const FieldText<sizeof fld->fld_name2> b(fld->fld_name2);
  size_t n = 0;
  auto put = [&](const char* s) {
    for (size_t i = 0; s[i];) {
      // A lead byte takes its second byte along, unless the text ends right after it.
      const size_t len = sjis_is_lead(u8(s[i])) && s[i + 1] ? 2 : 1;
      // One byte is kept for the terminator: with cap 10 and n 8 a single byte still fits, a
      // two-byte character does not.
      if (n + len >= cap) return false;
      for (size_t k = 0; k < len; ++k) out[n++] = s[i++];
    }
    return true;
  };
  if (put(a.s) && put(" ")) put(b.s);
  out[n] = 0;
}

// Step 7: the world marks and routes whose story flags are set.
void world_plus(RUV_31_WORK* p, s32 cx, s32 cy) {
  for (const GPS_PLUS_PARAM_SHEET_TAG& r : param_util::rows_of<GPS_PLUS_PARAM_SHEET_TAG>(gps_plus_param_sheet)) {
    // Sheet offsets count from the picture's top left corner. On a map 400 wide cx is 200, so an
    // offset of 250 lands at x 320 - 200 + 250 = 370.
    const s64 x0 = kCx - cx + r.ofs[0][0], y0 = kCy - cy + r.ofs[0][1];
    if (r.type == 1) {
      // Flag number 0 means that the mark needs no flag.
      if (r.flag_no != 0 && !flag_bit(kPlusFlag + r.flag_no)) continue;
      if (p->spr2_num >= RUV_31_PLUS) {
        debug_print_add("GPS_PLUS_TEX 登録数限界");
        continue;
      }
      _EASY_SPR* s = ruv_spr_make(&spr2_tbl_31[0], &p->alpha_scale);
      if (!s) continue;
      // The count grows only once the sprite exists, and k ties the sprite to its picture in
      // data2.
      const s32 k = p->spr2_num++;
      p->spr_ctrl2[k] = s;
      s->inf.pos[0] = s->inf.destination[0] = f32(x0);
      s->inf.pos[1] = s->inf.destination[1] = f32(y0);
      const FieldText<sizeof r.marker_tex> tex(r.marker_tex);
      char name[48];
      std::snprintf(name, sizeof name, "%s.tpl", tex.s);
      // The pack is tried first. Only a picture read from a file is noted in data2, and
      // ruv_31_free frees just those; one from the pack is not this page's to free.
      RuvPic pic = ruv_pic_pack(name);
      if (!pic.data) {
        pic = read_gps(r.marker_tex);
        p->data2[k] = pic.data;
      }
      ruv_pic_sprite(s, pic, true);
    } else if (r.type == 2) {
      // A route is open when both flag numbers are 0, or when both of its flags are set.
      const bool open = (r.flag_no == 0 && r.flag_no2 == 0) ||
                        (flag_bit(kPlusFlag + r.flag_no) && flag_bit(kPlusFlag + r.flag_no2));
      if (!open) continue;
      if (p->line2_num >= RUV_31_PLUS) {
        debug_print_add("GPS_PLUS_LINE 登録数限界");
        continue;
      }
      _EASY_LINE_TBL row = line2_tbl_31[0];
      row.x0 = clamp16(x0);
      row.y0 = clamp16(y0);
      row.x1 = clamp16(kCx - cx + r.ofs[1][0]);
      row.y1 = clamp16(kCy - cy + r.ofs[1][1]);
      if (_EASY_LINE* l = ruv_line_make(&row, &p->alpha_scale)) p->line_ctrl2[p->line2_num++] = l;
    }
  }
  gh_trace("menu page 31 marks %d routes %d", p->spr2_num, p->line2_num);
}
}  // namespace

// Hidden until shown: no alpha to fade out from at the start.
#define SPR(w, h, pri) {kCx, kCy, w, h, 0, 0, 0, 0, 0x00ffffffu, 0, 0, pri, 0}
const _EASY_SPR_TBL spr_tbl_31[3] = {SPR(400, 300, 50), SPR(32, 32, 71), SPR(32, 32, 72)};
#undef SPR
const _EASY_FNT_TBL fnt_tbl_31[3] = {
    {60, 68, 18, 18, 0xffffffffu, 255, 0, 52, "", {}},
    {602, 68, 18, 18, 0xffffffffu, 255, 512, 52, "", {}},
    {kCx, kCy, 18, 18, 0x00ffffffu, 0, 256, 52, "ＮＯ　ＤＡＴＡ", {}},
};
const _EASY_SPR_TBL spr2_tbl_31[1] = {{0, 0, 16, 16, 0, 0, 0, 0, 0xffffffffu, 255, 0, 60, 0}};
const _EASY_LINE_TBL line2_tbl_31[1] = {{0, 0, 0, 0, 0xffffffffu, 255, 0, 61, {}}};

// Builds the page in one pass: choose the pictures by marker type, make the sprites, place them by
// the player, then raise the alpha of what is to be seen. A missing map, player or picture leaves
// its part hidden.
void ruv_31_build(RUV_31_WORK* p) {
  const MAPFLAG_PARAM_SHEET_TAG* fld = map_row();
  const GPS_PARAM_SHEET_TAG* row = fld ? find_GPS_PARAM_SHEET(FieldText<sizeof fld->fld_file>(fld->fld_file).s) : nullptr;
  const _OBJECT* pl = Player1;
  RuvPic pic[3]{};
  f32 scale = 0.0f;
  s32 ofs[2] = {0, 0}, ofs2[2] = {0, 0};
  // Counts from 1, so that 0 can mean no area; marker rows are read with area - 1.
  p->area = 0;
  if (row) {
    pic[0] = read_gps(row->base_txt);
    // Areas past the sheet's five rows do not exist: a larger type is five.
    const s32 type = std::min<s32>(row->marker_type, kMarkerRows);
    if (!pl) {
      // Without a player there is no position: the map alone.
    } else if (type == 0) {
      // Scale is set for type 0 alone. For the other types it stays 0, which cancels the player's
      // position below, and the mark rests at the offset from its marker row.
      scale = row->base_scale;
      ofs[0] = row->marker[0].ofs[0];
      ofs[1] = row->marker[0].ofs[1];
      pic[1] = ruv_pic_read(kMark);
    } else if (type == 1) {
      pic[1] = read_gps(row->marker[0].marker_txt);
      // A single area is taken without testing its rectangle.
      p->area = 1;
    } else {
      const s32 k = area_of(*row, type, pl->pos[0], pl->pos[2]);
      if (k >= 0) {
        pic[1] = read_gps(row->marker[k].marker_txt);
        p->area = k + 1;
      }
    }
    if (p->area) {
      const GPS_MARKER& m = row->marker[p->area - 1];
      ofs[0] = m.ofs[0], ofs[1] = m.ofs[1];
      // The first offset places the area's picture, the second the player's marker on top of it.
      ofs2[0] = m.ofs2[0], ofs2[1] = m.ofs2[1];
      pic[2] = ruv_pic_read(kMark);
    }
    gh_trace("menu page 31 gps row %d area %d", find_GPS_PARAM_SHEET2(FieldText<sizeof row->id>(row->id).s), p->area);
  } else {
    gh_trace("menu page 31 gps row none");
  }
  // The picture pointers go into the work block so that ruv_31_free can release them. A sprite is
  // made even for an empty picture, and stays hidden through its table alpha.
  for (s32 k = 0; k < 3; ++k) {
    p->data[k] = pic[k].data;
    p->spr_ctrl[k] = ruv_spr_make(&spr_tbl_31[k], &p->alpha_scale);
    _EASY_SPR* s = p->spr_ctrl[k];
    ruv_pic_sprite(s, pic[k], k == 0);
    if (k == 2 && s) {  // the marker keeps its row's size here
      s->spr.size[0] = f32(spr_tbl_31[2].sx) / 2.0f;
      s->spr.size[1] = f32(spr_tbl_31[2].sy) / 2.0f;
    }
  }
  const s32 cx = pic[0].data ? pic[0].w / 2 : kNoMapW, cy = pic[0].data ? pic[0].h / 2 : kNoMapH;
  if (pl) {
    s32 px = f2i_sat(pl->pos[0] * scale), pz = f2i_sat(pl->pos[2] * scale);
    const u8 flg = row ? row->coordinate_flg : 0;
    // The signs are changed before the axes are swapped: with flags 1 and 4 set, (30, 10) becomes
    // (-30, 10) and then (10, -30).
    if (flg & 0x1) px = negate(px);
    if (flg & 0x2) pz = negate(pz);
    if (flg & 0x4) std::swap(px, pz);
    // Summed in 64 bits, since a saturated coordinate plus an offset would overflow s32.
    const s64 dx = s64(ofs[0]) + px - cx, dy = s64(ofs[1]) + pz - cy;
    move_by(p->spr_ctrl[1], dx, dy);
    // 65536 units make a full turn, and half a turn is added: a rotation of 0 gives pi, 16384
    // gives about 4.712.
    const f32 angle = f32(6.283185307179586 * (f64(pl->rot[1]) + 32768.0) / 65536.0);
    // Within an area the separate marker shows the player's direction; without one the mark itself
    // turns.
    _EASY_SPR* turned = p->spr_ctrl[p->area ? 2 : 1];
    if (p->area && turned) {
      if (pic[2].data) {
        turned->spr.size[0] = f32(pic[2].w) / 2.0f;
        turned->spr.size[1] = f32(pic[2].h) / 2.0f;
      }
      move_by(turned, s64(ofs2[0]) - cx, s64(ofs2[1]) - cy);
    }
    if (turned) turned->spr.rot = angle;
    if (row) gh_trace("menu page 31 mark %lld %lld angle %.3f", static_cast<long long>(kCx + dx),
                      static_cast<long long>(kCy + dy), f64(angle));
  }
  // The extra marks belong to the world map alone and use the same cx and cy as its picture, so
  // they line up with it.
  if (row && param_util::text_eq(row->base_txt, sizeof row->base_txt, kWorld, sizeof kWorld - 1)) world_plus(p, cx, cy);
  ruv_fnt_make_all(p->fnt_ctrl, fnt_tbl_31, 3, &p->alpha_scale);
  p->fnt_data[0] = 0;
  if (fld) place_name(p->fnt_data, sizeof p->fnt_data, fld);
  if (p->fnt_ctrl[1]) p->fnt_ctrl[1]->str = p->fnt_data;
  if (row && CheckGPSDisplay() == 1) {
    ruv_sheet_text(p->name, row->name);
    if (p->fnt_ctrl[0]) p->fnt_ctrl[0]->str = p->name;
    show(p->spr_ctrl[0] ? &p->spr_ctrl[0]->inf : nullptr);
    // The mark and the marker only with their pictures: a player outside
    // every area sees the map alone, not an empty square over it.
    if (pl && p->data[1]) show(p->spr_ctrl[1] ? &p->spr_ctrl[1]->inf : nullptr);
    if (p->area && p->data[2]) show(p->spr_ctrl[2] ? &p->spr_ctrl[2]->inf : nullptr);
  } else {
    show(p->fnt_ctrl[2] ? &p->fnt_ctrl[2]->inf : nullptr);
    gh_trace("menu page 31 no data");
  }
  ruv_length_scale = 0.0f;
  // State 3 is the fade in, the first one ruv_31_step handles.
  p->proc = 3;
}

// Advances the page by one frame: 3 fades in, 4 waits for a key, 5 fades out. It returns true once
// 6 is reached.
bool ruv_31_step(RUV_31_WORK* p) {
  switch (p->proc) {
    case 3:
      if (ruv_fade_in(&p->alpha_scale)) p->proc = 4;
      break;
    case 4: {
      const u32 trg = MPadData[0].trg;
      // The GPS key asks for the menu to close through a flag, while cancel just sets the mode to
      // 0. If both come in one frame the GPS key wins.
      if (trg & MPAD_GPS) {
        PlaySe(0, RUV_SE_CANCEL);
        p->w->flg |= RUV_FLG_CLOSE;
        gh_trace("menu page 31 gps key");
        p->proc = 5;
      } else if (trg & RUV_KEY_CANCEL) {
        PlaySe(0, RUV_SE_CANCEL);
        p->w->mode = 0;
        gh_trace("menu page 31 cancel");
        p->proc = 5;
      }
      break;
    }
    case 5:
      if (ruv_fade_out(&p->alpha_scale)) p->proc = 6;
      break;
    default:
      break;
  }
  return p->proc == 6;
}

// The sprites go before the pictures they draw from. Freed pointers are nulled and the counts
// reset, so a second call finds nothing to free.
void ruv_31_free(RUV_31_WORK* p) {
  ruv_spr_free_all(p->spr_ctrl, 3);
  ruv_spr_free_all(p->spr_ctrl2, RUV_31_PLUS);
  ruv_fnt_free_all(p->fnt_ctrl, 3);
  ruv_line_free_all(p->line_ctrl2, RUV_31_PLUS);
  for (void*& d : p->data2)
    if (d) _vq_free(d), d = nullptr;
  for (void*& d : p->data)
    if (d) _vq_free(d), d = nullptr;
  p->spr2_num = p->line2_num = 0;
}

void ctrl_menu_31(_TsSys* tp) {
  auto* p = static_cast<RUV_31_WORK*>(tp->work);
  ruv_31_build(p);
  for (;;) {
    if (ruv_31_step(p)) ruv_page_hand_back(tp, 0);
    TsWait(1);
  }
}

void dest_menu_31(_TsSys* tp) {
  auto* p = static_cast<RUV_31_WORK*>(tp->work);
  if (!p) return;
  ruv_31_free(p);
  _vq_free(p);
  tp->work = nullptr;
}

_TsSys* init_menu_31(_RUV_WORK* w) {
  _TsSys* tp = ruv_page_create(w, ctrl_menu_31, dest_menu_31, sizeof(RUV_31_WORK));
  if (!tp) return nullptr;
  auto* p = static_cast<RUV_31_WORK*>(tp->work);
  // The menu bar is given this page's alpha_scale, the same value that the fades in ruv_31_step
  // drive.
  ruv_list_page_bar(w, &p->alpha_scale, true);
  if (_EASY_FNT* f = w->fnt_ctrl[8]) f->str = "ＲＵＶメニュー";
  gh_trace("menu page 31 start");
  return tp;
}
