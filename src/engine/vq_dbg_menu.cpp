// Debug select menus (see vq_dbg.h).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include "engine/vq_alloc.h"
#include "engine/vq_dbg.h"
#include "engine/vq_font.h"
#include "engine/vq_fs_ext.h"
#include "engine/vq_prim.h"
#include "game/u_pad.h"

// dbg_select_done stores a closing menu's row here and dbg_set_wh reads it back, so a menu opened
// later with the same id starts on that row, cut down to its own item count.
u16 g_dbg_menu_pos[kDbgMenuIds];
// Stays 1 until the next dbg_select_create clears it.
s32 g_dbg_close_all;

const DbgTextServices dbg_text_services_default = {dbg_font_puts, font_puts_sjis, strdot_sjis};
DbgTextServices dbg_text_services = {dbg_font_puts, font_puts_sjis, strdot_sjis};

namespace {
constexpr s32 kHeadCtrl = 3, kHeadDraw = 18;
constexpr s32 kRowStep = 18, kCharW = 12, kMaxRows = 20;
constexpr u32 kWhite = 0xFFFFFFFF, kYellow = 0xFFFF00FF;
// Extra label width per item kind, in characters (kind 9 adds nothing).
constexpr s32 w[10] = {0, 0, 4, 4, 5, 5, 5, 5, 6, 0};

const char* label(const _DBG_ITEM* it) { return it->str ? it->str : ""; }
bool has_names(const _DBG_ITEM* it) { return it->type >= 4 && it->type <= 7 && it->action.names; }

// The value name of v, or null when v has none (outside 0..val_max).
const char* value_name(const _DBG_ITEM* it, s64 v) {
  // The table is indexed by the value itself, not by its distance from val_min: a range of 2..4
  // still needs entries 0 to 4. A null entry falls back to the number.
  if (!has_names(it) || v < 0 || v > it->val_max) return nullptr;
  return it->action.names[v];
}

// A value name is a format of its own: only "%%" means anything in it, so a
// stray conversion never reads an argument that is not there.
void put_name(char* out, size_t cap, const char* name) {
  size_t n = 0;
  // Stops one byte short of cap to leave room for the terminator. "50%%" comes out as "50%", while
  // a lone "%d" is copied as it stands.
  for (const char* p = name; *p && n + 1 < cap; ++p) {
    if (p[0] == '%' && p[1] == '%') ++p;
    out[n++] = *p;
  }
  out[n] = 0;
}

// What is shown after an item's label.
void value_text(const _DBG_ITEM* it, char* out, size_t cap) {
  out[0] = 0;
  const u8* bytes = static_cast<const u8*>(it->data);
  switch (it->type) {
    case DBG_ITEM_BIT:
    case DBG_ITEM_NBIT: {
      // val_min is a bit number counted across the byte array: 11 is byte 1, mask 0x08.
      bool set = bytes[it->val_min >> 3] & (1u << (it->val_min & 7));
      std::snprintf(out, cap, "%s", set == (it->type == DBG_ITEM_BIT) ? "ON" : "OFF");
      break;
    }
    case DBG_ITEM_S16:
    case DBG_ITEM_S16_LOOP:
    case DBG_ITEM_S32:
    case DBG_ITEM_S32_LOOP: {
      s32 v = it->type <= DBG_ITEM_S16_LOOP ? *static_cast<const s16*>(it->data) : *static_cast<const s32*>(it->data);
      if (const char* name = value_name(it, v)) put_name(out, cap, name);
      else std::snprintf(out, cap, "%4d", v);
      break;
    }
    case DBG_ITEM_FLOAT:
      // The step is in thousandths, so 100 (0.1) shows one decimal and 50 (0.05) shows two.
      std::snprintf(out, cap, it->action.step >= 100 ? "%.1f" : "%.2f", *static_cast<const f32*>(it->data));
      break;
    default: break;
  }
}

// Steps a whole value by -1 / +1 per auto-repeated direction, clamped or
// wrapped to val_min..val_max.
s64 step_value(s64 v, const _DBG_ITEM* it, u32 rpt, bool wrap) {
  // The sum is 64-bit, so stepping past the end of the s32 range is caught by the limits instead
  // of overflowing. With 0..3 and wrap, Right on 3 gives 0. Without a direction the value is left
  // alone, even when it lies outside its range.
  for (u32 dir : {DBG_PAD_LEFT, DBG_PAD_RIGHT}) {
    if (!(rpt & dir)) continue;
    v += dir == DBG_PAD_LEFT ? -1 : 1;
    if (v < it->val_min) v = wrap ? it->val_max : it->val_min;
    if (v > it->val_max) v = wrap ? it->val_min : it->val_max;
  }
  return v;
}

// Input on the item at the cursor; false when the menu's function is not to
// be called this frame (an action of kind 1 ran).
bool act(_DBG_SELECT* tp, _DBG_ITEM* it, const _CN_DATA& pad) {
  switch (it->type) {
    case DBG_ITEM_FUNC:
      if ((pad.trg & DBG_PAD_A) && it->action.func) {
        // After the action returns, neither act nor dbg_select_thread touches tp again this frame.
        it->action.func(tp);
        return false;
      }
      break;
    case DBG_ITEM_BIT:
    case DBG_ITEM_NBIT:
      // Tests new presses rather than repeats, so holding a direction flips the bit once.
      if (pad.trg & (DBG_PAD_LEFT | DBG_PAD_RIGHT))
        static_cast<u8*>(it->data)[it->val_min >> 3] ^= static_cast<u8>(1u << (it->val_min & 7));
      break;
    case DBG_ITEM_S16:
    case DBG_ITEM_S16_LOOP: {
      // The result is narrowed to 16 bits, so val_min and val_max must themselves fit in an s16.
      auto* v = static_cast<s16*>(it->data);
      *v = static_cast<s16>(step_value(*v, it, pad.rpt, it->type == DBG_ITEM_S16_LOOP));
      break;
    }
    case DBG_ITEM_S32:
    case DBG_ITEM_S32_LOOP: {
      auto* v = static_cast<s32*>(it->data);
      *v = static_cast<s32>(step_value(*v, it, pad.rpt, it->type == DBG_ITEM_S32_LOOP));
      break;
    }
    case DBG_ITEM_FLOAT: {
      auto* v = static_cast<f32*>(it->data);
      f32 step = static_cast<f32>(it->action.step) * 0.001f;
      if (pad.rpt & DBG_PAD_LEFT) *v -= step;
      if (pad.rpt & DBG_PAD_RIGHT) *v += step;
      if (pad.rpt & (DBG_PAD_LEFT | DBG_PAD_RIGHT))
        *v = std::clamp(*v, static_cast<f32>(it->val_min), static_cast<f32>(it->val_max));
      break;
    }
    case DBG_ITEM_ANY:
      if (pad.trg && it->action.func) it->action.func(tp);
      break;
    default: break;
  }
  return true;
}

void close_menu(_DBG_SELECT* tp) { DeletePrgList(&tp->cell); }

// Vertical scroll after a move, and paging with DBG_SEL_PAGE.
void scroll(_DBG_SELECT* tp, u32 rpt) {
  // The first and last rows are tested first because a wrapping cursor jumps the whole list, while
  // other moves shift the window by one row. With 30 items and 20 visible, going from row 19 to 20
  // sets hofs to 1, and wrapping from row 0 to 29 sets it to 10.
  s32 row = tp->cursor.y;
  if (row == 0) tp->hofs = 0;
  else if (row == tp->ny - 1) tp->hofs = std::max(row - tp->h + 1, 0);
  else if (row - tp->hofs == tp->h) tp->hofs = std::min(tp->hofs + 1, tp->ny - tp->h);
  else if (row - tp->hofs == -1) tp->hofs = std::max(tp->hofs - 1, 0);
  if (!(tp->flag & DBG_SEL_PAGE) || !(rpt & (DBG_PAD_LEFT | DBG_PAD_RIGHT))) return;
  // Cursor and window move by the same page, each wrapped by itself. One correction in wrap is
  // enough while h is no larger than ny. Left and Right together cancel out.
  s32 d = ((rpt & DBG_PAD_RIGHT) ? tp->h : 0) - ((rpt & DBG_PAD_LEFT) ? tp->h : 0);
  auto wrap = [&](s32 v) {
    v += d;
    if (v < 0) v += tp->ny;
    if (v >= tp->ny) v -= tp->ny;
    return v;
  };
  row = wrap(row);
  tp->hofs = wrap(tp->hofs);
  // The two can wrap differently: with 30 items, 20 visible, row 12 and hofs 0, paging right gives
  // row 2 and hofs 20, so the cursor is pulled to row 20.
  if (row < tp->hofs || row >= tp->hofs + tp->h) row = tp->hofs;
  tp->cursor.y = static_cast<s16>(row);
}
}  // namespace

_DBG_ITEM* dbg_alloc_select_item(s32 n, s32 str_w) {
  if (n < 0 || str_w < 0) return nullptr;
  // Items come first, labels behind them, so freeing the item pointer releases both. The product
  // is taken in 64 bits so that the limit below sees the true size. str_w has to include the
  // terminator.
  u64 size = static_cast<u64>(n) * (sizeof(_DBG_ITEM) + static_cast<u64>(str_w));
  if (size == 0 || size > 0x7FFFFFFF) return nullptr;
  auto* items = static_cast<_DBG_ITEM*>(_vq_mallocf(static_cast<u32>(size), 0));
  if (!items) return nullptr;
  char* labels = reinterpret_cast<char*>(items + n);
  for (s32 i = 0; i < n; ++i) items[i].str = labels + static_cast<u64>(i) * str_w;
  return items;
}

s32 get_item_width(_DBG_SELECT* tp, _DBG_ITEM* item) {
  const char* s = label(item);
  if (tp->flag & DBG_SEL_SJIS) return dbg_text_services.width(s);
  s64 chars = static_cast<s64>(std::strlen(s));
  if (has_names(item)) {
    size_t longest = 0;
    for (s32 v = 0; v <= item->val_max; ++v)
      if (item->action.names[v]) longest = std::max(longest, std::strlen(item->action.names[v]));
    chars += static_cast<s64>(longest) + 1;
  } else if (item->type >= 0 && item->type < 10) {
    // The table's widths include the gap before the value: "OFF" takes 3 + 1 characters, so the
    // label "FOG" on a bit item measures 7 * 12 = 84 pixels.
    chars += w[item->type];
  }
  return static_cast<s32>(std::min<s64>(chars * kCharW, 0x7FFFFFFF));
}

// Needs id, item, nx, ny, dy and the top left corner set beforehand. It also puts the cursor back
// on the remembered row, so calling it on a menu in use loses the current position.
void dbg_set_wh(_DBG_SELECT* tp, s32 width, s32 height) {
  tp->w = width;
  tp->h = height;
  s32 row = std::clamp<s32>(g_dbg_menu_pos[tp->id], 0, std::max(tp->ny - 1, 0));
  // Scrolls just far enough to show the remembered row at the bottom: row 25 with height 20 gives
  // hofs 6.
  if (row >= height) tp->hofs = row - height + 1;
  _DBG_CURSOR& c = tp->cursor;
  c.x = c.xb = 0;
  c.y = c.yb = static_cast<s16>(row);
  c.xmax = static_cast<s16>(tp->nx);
  c.ymax = static_cast<s16>(tp->ny);
  // Turns on repeat and wrapping for both axes and clears DBG_CUR_MOVED.
  c.mode = 0x1F;
  c.delay = 8;
  c.disp_time = 0;
  c.dx = c.dy = 0;
  s32 widest = 0;
  // Measures every item, including those scrolled out of view, so the box keeps its width while
  // scrolling. Labels must be filled in by now.
  for (s32 i = 0; i < tp->nx * tp->ny; ++i) widest = std::max(widest, get_item_width(tp, &tp->item[i]));
  tp->xbtm = tp->xtop + widest;
  tp->ybtm = tp->ytop + tp->dy * std::min(height, tp->ny);
}

_DBG_SELECT* dbg_select_create(s32 x, s32 y, _DBG_ITEM* item, s32 nitem, _DBG_SELECT* parent, s32 id) {
  // A close request still standing would shut the new menu on its second run.
  g_dbg_close_all = 0;
  auto* tp = reinterpret_cast<_DBG_SELECT*>(
      EntryPrgList2(&gSystemGrp[kHeadCtrl], dbg_select_thread, nullptr, dbg_select_done, sizeof(_DBG_SELECT)));
  // Leaves before the parent is marked as waiting, so a failed open does not block its input.
  if (!tp) return nullptr;
  SetDrawPrgList(&gSystemGrp[kHeadDraw], dbg_select_draw, &tp->cell);
  tp->id = std::clamp(id, 0, kDbgMenuIds - 1);
  tp->flag = 0;
  tp->parent = parent;
  if ((x == -1 || y == -1) && !parent) fs_dev_line("dbg_select_create: position %d,%d needs a parent", x, y);
  // -1 is a request for placement, not a coordinate: a parent whose right edge is 104 puts its
  // child at x 116.
  tp->xtop = x != -1 ? x : parent ? parent->xbtm + 12 : 0;
  tp->ytop = y != -1 ? y : parent ? parent->ytop : 0;
  tp->item = item;
  tp->nx = 1;
  tp->ny = item ? std::max(nitem, 0) : 0;
  tp->dx = 0;
  tp->dy = kRowStep;
  tp->wofs = tp->hofs = 0;
  tp->work = nullptr;
  tp->func = tp->done = nullptr;
  if (parent) parent->flag |= DBG_SEL_CHILD;
  // Comes last because it reads the fields set above. Widths are measured with flag 0 here, so a
  // caller that then sets DBG_SEL_SJIS must call dbg_set_wh again to get a box measured in pixels.
  dbg_set_wh(tp, 1, std::min(tp->ny, kMaxRows));
  return tp;
}

s32 dbg_move_cursor(_DBG_CURSOR* cur) {
  const _CN_DATA& pad = CnData[0];
  const u32 dirs = DBG_PAD_LEFT | DBG_PAD_RIGHT | DBG_PAD_UP | DBG_PAD_DOWN;
  s32 x = cur->x, y = cur->y;
  if (pad.trg) {
    // A new press steps at once and restarts the wait: a held direction steps again on the 8th
    // frame, then on every second one.
    cur->delay = 8;
    if (pad.trg & DBG_PAD_UP) --y;
    if (pad.trg & DBG_PAD_DOWN) ++y;
    if (pad.trg & DBG_PAD_LEFT) --x;
    if (pad.trg & DBG_PAD_RIGHT) ++x;
  } else if (pad.cnt & dirs) {
    if (--cur->delay <= 0) {
      cur->delay = 2;
      if (cur->mode & DBG_CUR_REPEAT_Y) y += ((pad.cnt & DBG_PAD_DOWN) ? 1 : 0) - ((pad.cnt & DBG_PAD_UP) ? 1 : 0);
      if (cur->mode & DBG_CUR_REPEAT_X) x += ((pad.cnt & DBG_PAD_RIGHT) ? 1 : 0) - ((pad.cnt & DBG_PAD_LEFT) ? 1 : 0);
    }
  } else if (!pad.cnt) {
    return 0;
  }
  // Wrap or clamp each axis; an axis of no places stays at 0.
  auto fit = [](s32 v, s32 prev, s32 max, bool wrap, s16& d) {
    if (wrap) {
      // Taken before wrapping, so going from the last row to row 0 reads as one step (-1), not as
      // a jump back over the list. The clamped case takes it afterwards, so pushing against an
      // edge counts as no move.
      d = static_cast<s16>(prev - v);
      if (v < 0) v = max - 1;
      else if (v >= max) v = 0;
    } else {
      v = std::clamp(v, 0, std::max(max - 1, 0));
      d = static_cast<s16>(prev - v);
    }
    return max > 0 ? v : 0;
  };
  x = fit(x, cur->xb, cur->xmax, cur->mode & DBG_CUR_WRAP_X, cur->dx);
  y = fit(y, cur->yb, cur->ymax, cur->mode & DBG_CUR_WRAP_Y, cur->dy);
  cur->x = static_cast<s16>(x);
  cur->y = static_cast<s16>(y);
  if (cur->dx || cur->dy) {
    cur->mode |= DBG_CUR_MOVED;
    cur->xb = cur->x;
    cur->yb = cur->y;
    return 1;
  }
  cur->mode &= ~DBG_CUR_MOVED;
  return 0;
}

void dbg_select_thread(void* addr, _PRG_CELL*) {
  auto* tp = static_cast<_DBG_SELECT*>(addr);
  const _CN_DATA& pad = CnData[0];
  // The first run only settles the scroll offset and ignores the controller, so a press that
  // opened the menu does not also act on it.
  if (!(tp->flag & DBG_SEL_STARTED)) {
    if (tp->cursor.y >= tp->h) tp->hofs = tp->cursor.y - tp->h + 1;
    tp->flag |= DBG_SEL_STARTED;
    return;
  }
  // Tested before DBG_SEL_CHILD, so START also closes waiting parents, while B further down
  // reaches just a menu without an open child. DBG_SEL_KEEP_OPEN does not hold back the other two
  // requests.
  if (((pad.trg & DBG_PAD_START) && !(tp->flag & DBG_SEL_KEEP_OPEN)) || g_dbg_close_all ||
      (tp->flag & DBG_SEL_CLOSE)) {
    close_menu(tp);
    return;
  }
  if (tp->flag & DBG_SEL_CHILD) return;
  if (!(tp->flag & (DBG_SEL_NO_INPUT | DBG_SEL_SUSPEND))) {
    if (tp->ny > 0) {
      dbg_move_cursor(&tp->cursor);
      tp->wofs = tp->cursor.x >= tp->w ? tp->cursor.x - tp->w + 1 : 0;
      // Must follow the cursor move, since it fits the window to the new row.
      scroll(tp, pad.rpt);
    }
    if ((pad.trg & DBG_PAD_B) && !(tp->flag & DBG_SEL_KEEP_OPEN)) {
      close_menu(tp);
      return;
    }
    // A menu of no items acts on nothing.
    if (tp->ny > 0 && !act(tp, &tp->item[tp->cursor.y * tp->nx + tp->cursor.x], pad)) return;
  }
  // Also runs for suspended and no-input menus, but not while a child is open.
  if (tp->func) tp->func(tp);
}

void dbg_select_draw(void* addr, _PRG_CELL*) {
  auto* tp = static_cast<_DBG_SELECT*>(addr);
  const DbgTextServices& text = dbg_text_services;
  prim_draw_square(tp->xtop - 6, tp->ytop - 2, tp->xbtm, tp->ybtm, 0, 0x80);
  if (!(tp->flag & DBG_SEL_STARTED)) return;
  const bool sjis = tp->flag & DBG_SEL_SJIS;
  const s32 row = tp->cursor.y;
  _DBG_CURSOR& c = tp->cursor;
  if (!(tp->flag & (DBG_SEL_SUSPEND | DBG_SEL_CHILD | DBG_SEL_NO_INPUT))) {
    // The marker blinks: 14 frames on, 13 off, restarting on every move.
    if ((c.mode & DBG_CUR_MOVED) || c.disp_time > 26) c.disp_time = 0;
    if (c.disp_time < 14)
      text.debug_puts(tp->xtop + tp->dx * (c.x - tp->wofs) - 8, tp->ytop + tp->dy * (row - tp->hofs) + (sjis ? 4 : 0),
                      kWhite, ">");
    ++c.disp_time;
  }
  if (tp->flag & DBG_SEL_SUSPEND) return;
  char buf[256];
  // The counter appears when the list is taller than the window: the fifth of 25 items reads "
  // 5/25".
  if (tp->ny > tp->h) {
    s32 digits = tp->ny < 10 ? 1 : tp->ny < 100 ? 2 : 3;
    std::snprintf(buf, sizeof buf, "%*d/%*d", digits, row + 1, digits, tp->ny);
    text.debug_puts(tp->xtop, tp->ytop - 16, kWhite, buf);
  }
  // Paging can leave the window hanging over the end: hofs 20 with 20 visible of 30 items stops at
  // 30.
  const s32 last_row = std::min(tp->hofs + std::min(tp->h, tp->ny), tp->ny);
  const s32 last_col = tp->wofs + std::min(tp->nx, tp->w);
  for (s32 r = tp->hofs; r < last_row; ++r) {
    for (s32 col = tp->wofs; col < last_col; ++col) {
      _DBG_ITEM* it = &tp->item[r * tp->nx + col];
      const s32 x = tp->xtop + tp->dx * (col - tp->wofs), y = tp->ytop + tp->dy * (r - tp->hofs);
      const bool current = r == row && col == c.x && !(tp->flag & DBG_SEL_NO_HILITE);
      const u32 color = current ? kYellow : kWhite;
      auto put = [&](s32 px, const char* s) {
        if (sjis) text.font_puts(px, y, 0, color, s);
        else text.debug_puts(px, y, color, s);
      };
      put(x, label(it));
      value_text(it, buf, sizeof buf);
      // The value starts one 12-pixel cell after the label, counted in bytes: 48 pixels in for
      // "FOG".
      if (buf[0]) put(x + static_cast<s32>(std::strlen(label(it)) + 1) * kCharW, buf);
    }
  }
}

void dbg_select_done(void* addr) {
  auto* tp = static_cast<_DBG_SELECT*>(addr);
  // The callback runs first, while work, the items and the flags are still intact.
  if (tp->done) tp->done(tp);
  if (tp->work) _vq_free(tp->work);
  if (tp->flag & DBG_SEL_OWN_ITEMS) _vq_free(tp->item);
  tp->work = nullptr;
  // Lets the parent take input and draw its items again.
  if (tp->parent) tp->parent->flag &= ~(DBG_SEL_CHILD | DBG_SEL_SUSPEND);
  // A child still open outlives this menu: it must not reach back into it.
  for (_PRG_CELL* n = gSystemGrp[kHeadCtrl].next; n != reinterpret_cast<_PRG_CELL*>(&gSystemGrp[kHeadCtrl]);
       n = n->next) {
    // Other programs may share this list, so the function is compared before addr is read as a
    // menu.
    auto* other = static_cast<_DBG_SELECT*>(n->addr);
    if (n->func == dbg_select_thread && other->parent == tp) other->parent = nullptr;
  }
  tp->flag = 0;
  // A negative row would turn into a large u16, so it is stored as 0.
  g_dbg_menu_pos[tp->id] = static_cast<u16>(std::max<s16>(tp->cursor.y, 0));
}

void dbg_close_all() {
  // This just raises the request; each menu closes itself on its own turn. Clearing the buttons
  // keeps code that runs later in the frame from acting on the same press.
  g_dbg_close_all = 1;
  CnData[0].cnt = 0;
  CnData[0].trg = 0;
}

s32 dbg_menu_num() { return FindPrgList(&gSystemGrp[kHeadCtrl], dbg_select_thread) ? 1 : 0; }
