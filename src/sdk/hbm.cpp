// The home-button menu library stand-in (sdk/hbm.h).
#include "sdk/hbm.h"
#include <algorithm>
#include <cstring>
#include "base/dev_line.h"
#include "base/trace.h"
#include "sdk/gx.h"
#include "sdk/hbm_data.h"
#include "sdk/hbm_sound.h"
#include "sdk/mtx.h"
#include "sdk/snd.h"
#include "sdk/tpl.h"

namespace {
// Runs a home-button menu: it checks the supplied resources, turns controller input into a
// highlighted button and a choice, and draws the result. HBMCreate must succeed before the menu
// does anything, and HBMCreateSound has to come after it because HBMCreate resets all state, sound
// included. HBMInit prepares one opening; then HBMCalc updates the highlight, HBMDraw shows it,
// and HBMUpdateSound plays the sounds queued as bits. All of them work on the one global Menu.
enum Se : u32 { SE_CURSOR, SE_CHOOSE, SE_OPEN, SE_CLOSE, SE_COUNT };
const char* const kSeName[SE_COUNT] = {"cursor", "choose", "open", "close"};

// Zero is a real button index and a real fade frame, so highlight and blackout use -1 for none and
// must be set after the struct is cleared.
struct Menu {
  bool available;
  bool sound;          // the sound archive was accepted
  HbmLayout layout;
  HbmLabels labels;
  HbmConfig config;
  HBMVec2 adjust;
  bool adjust_on;
  s32 highlight;
  s32 blackout;        // frames so far, -1 none
  HBMVec2 own_cursor[4];  // remotes without the pointer: moved by their d-pad
  u32 se_queue;        // bit per Se, played at the next HBMUpdateSound
};
Menu g;
HbmSound g_se;  // the menu's own sounds, one handle per sound
// Sounds are started with the Se value as index into the handles, so the two counts have to match.
static_assert(kHbmSoundHandles == SE_COUNT);


// Callers write "return refuse(...), false" to report and fail in one statement.
void refuse(const char* what) {
  g.available = false;
  gh_dev_line("home menu: %s refused; the menu is unavailable", what);
}

// A button's rectangle as drawn: the adjust flag shrinks x by adjust.x.
void button_rect(const HbmButton& b, f32 r[4]) {
  // The positive test keeps the division valid. With adjust.x at 1.25 an edge at 100 moves to 80.
  // Drawing and hit testing both come through here, so the highlight matches what is on screen.
  const f32 sx = g.adjust_on && g.adjust.x > 0 ? 1.0f / g.adjust.x : 1.0f;
  r[0] = b.left * sx, r[1] = b.top, r[2] = b.right * sx, r[3] = b.bottom;
}

s32 button_at(HBMVec2 pos) {
  // Cursor positions run from -1 to 1 with y down; the layout's y goes up, hence the sign change.
  const f32 x = pos.x * kHbmHalfW, y = -pos.y * kHbmHalfH;
  for (u32 i = 0; i < g.layout.button_count; ++i) {
    f32 r[4];
    button_rect(g.layout.buttons[i], r);
    // Left and top edges belong to the button, right and bottom don't, so a point on a shared edge
    // hits one button. Where buttons overlap, the first in the layout wins.
    if (x >= r[0] && x < r[2] && y <= r[1] && y > r[3]) return s32(i);
  }
  return -1;
}

// A classic controller or a valid pointer supplies its own position. Otherwise the channel's
// stored cursor moves by cursor_speed per call while the d-pad is held, and resumes from where it
// last stood.
HBMVec2 channel_cursor(s32 c, const HBMKPadData& k) {
  if (k.use_devtype == WPAD_DEV_CLASSIC || k.kpad->dpd_valid_fg > 0) return k.pos;
  HBMVec2& p = g.own_cursor[c];
  const u32 b = k.kpad->hold;
  const f32 v = g.config.cursor_speed;
  if (b & WPAD_BUTTON_LEFT) p.x -= v;
  if (b & WPAD_BUTTON_RIGHT) p.x += v;
  if (b & WPAD_BUTTON_UP) p.y -= v;
  if (b & WPAD_BUTTON_DOWN) p.y += v;
  p.x = std::clamp(p.x, -1.0f, 1.0f), p.y = std::clamp(p.y, -1.0f, 1.0f);
  return p;
}

// State common to plain and textured quads. Depth testing is off, so whatever is drawn later
// covers what came before.
void quad_state() {
  GXSetNumChans(1);
  GXSetChanCtrl(GX_COLOR0A0, 0, GX_SRC_REG, GX_SRC_VTX, 0, GX_DF_NONE, GX_AF_NONE);
  GXSetNumTexGens(1);
  GXSetTexCoordGen(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY);
  GXSetNumTevStages(1);
  GXSetZMode(0, GX_ALWAYS, 0);
  GXSetAlphaCompare(GX_ALWAYS, 0, GX_AOP_AND, GX_ALWAYS, 0);
  GXSetBlendMode(GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, GX_LO_CLEAR);
  GXSetCullMode(GX_CULL_NONE);
  if (auto vertices = hbm_game_services().textured_vertices) vertices();
}

void flat_quad(const f32 r[4], u32 colour) {
  quad_state();
  GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR0A0);
  GXSetTevOp(GX_TEVSTAGE0, GX_PASSCLR);
  GXBegin(GX_QUADS, GXVtxFmt(hbm_game_services().vtx_fmt), 4);
  const f32 xy[4][2] = {{r[0], r[3]}, {r[0], r[1]}, {r[2], r[1]}, {r[2], r[3]}};
  for (auto& v : xy) {
    GXPosition3s16(s16(v[0]), s16(v[1]), 0);
    GXColor1u32(colour);
    // Not sampled, but sent because both kinds of quad use the same vertex layout.
    GXTexCoord2f32(0, 0);
  }
}
}  // namespace

// xy and st must list corners in the same order. Returns false, with nothing drawn, for a null
// palette, a missing picture or an unsupported format.
bool hbm_draw_tpl_quad(TPLPalette* tpl, u32 id, const f32 xy[4][2], const f32 st[4][2], u32 colour) {
  const TPLDescriptor* d = tpl ? TPLGet(tpl, id) : nullptr;
  const TPLHeader* h = d ? TPLGetHeader(d) : nullptr;
  if (!h || h->format > GX_TF_CMPR) return false;  // palette formats are not used here
  GXTexObj obj;
  GXInitTexObj(&obj, TPLGetImageData(h), h->width, h->height, GXTexFmt(u32(h->format)), GX_CLAMP, GX_CLAMP, 0);
  GXInitTexObjFilter(&obj, GX_LINEAR, GX_LINEAR);
  GXLoadTexObj(&obj, GX_TEXMAP0);
  quad_state();
  GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR0A0);
  GXSetTevOp(GX_TEVSTAGE0, GX_MODULATE);
  GXBegin(GX_QUADS, GXVtxFmt(hbm_game_services().vtx_fmt), 4);
  for (int i = 0; i < 4; ++i) {
    GXPosition3s16(s16(xy[i][0]), s16(xy[i][1]), 0);
    GXColor1u32(colour);
    GXTexCoord2f32(st[i][0], st[i][1]);
  }
  return true;
}

bool HBMCreate(const HBMDataInfo* info) {
  // Clears any earlier menu first, so a failed create can't leave old resources in use.
  hbm_reset_for_test();
  if (!info || !info->mem || info->memSize < kHbmWorkSize) return refuse("work memory"), false;
  if (!hbm_read_labels(info->msgBuf, info->msgSize, info->region, &g.labels)) return refuse("home.csv"), false;
  if (!hbm_read_config(info->configBuf, info->configBufSize, &g.config)) return refuse("config.txt"), false;
  // Needs the label count, so the labels must be read before the layout.
  if (!hbm_read_layout(info->layoutBuf, info->layoutSize, g.labels.count, &g.layout))
    return refuse("layout"), false;
  if (!snd::ArchiveImageCheck(info->spkSeBuf, info->spkSeSize)) return refuse("SpeakerSe.arc"), false;
  g.adjust = info->adjust;
  // Set only after every check has passed; the other entry points test this flag.
  g.available = true;
  return true;
}

bool HBMIsAvailable() { return g.available; }

void HBMInit() {
  if (!g.available) return;
  g.highlight = -1;
  g.blackout = -1;
  for (HBMVec2& p : g.own_cursor) p = {0, 0};
  // Assigned rather than ORed, which discards sounds left over from an earlier opening.
  g.se_queue = 1u << SE_OPEN;
}

s32 HBMCalc(const HBMControllerData* con) {
  if (!g.available || !con) return -1;
  if (g.blackout >= 0) {
    // With fade_frames at 30, calls 1 to 29 after HBMStartBlackOut return -1 and call 30 returns
    // HBM_RESET. Input is ignored throughout.
    if (++g.blackout < g.config.fade_frames) return -1;
    return HBM_RESET;
  }
  for (s32 c = 0; c < 4; ++c) {
    const HBMKPadData& k = con->wiiCon[c];
    if (!k.kpad) continue;
    const u32 trig = k.kpad->trig, cl = k.use_devtype == WPAD_DEV_CLASSIC ? k.kpad->cl.trig : 0;
    // Tested before the cursor, so HOME closes the menu wherever the channel points.
    if ((trig & WPAD_BUTTON_HOME) || (cl & WPAD_CL_BUTTON_HOME)) {
      g.se_queue |= 1u << SE_CLOSE;
      return HBM_CLOSE;
    }
    const s32 over = button_at(channel_cursor(c, k));
    // Compares with the previous highlight, so it must run before the assignment below. Moving
    // onto a button queues the sound; moving off to empty space doesn't.
    if (over != g.highlight && over >= 0) g.se_queue |= 1u << SE_CURSOR;
    g.highlight = over;
    if (over >= 0 && ((trig & WPAD_BUTTON_A) || (cl & WPAD_CL_BUTTON_A))) {
      const s32 choice = g.layout.buttons[over].choice;
      g.se_queue |= 1u << (choice == HBM_CLOSE ? SE_CLOSE : SE_CHOOSE);
      return choice;
    }
    break;  // the first usable channel drives the menu
  }
  return -1;
}

void HBMDraw() {
  if (!g.available) return;
  const f32 all[4] = {-kHbmHalfW, kHbmHalfH, kHbmHalfW, -kHbmHalfH};
  flat_quad(all, 0x00000080);  // the game dimmed behind the menu
  const f32 st[4][2] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
  for (u32 i = 0; i < g.layout.button_count; ++i) {
    const HbmButton& b = g.layout.buttons[i];
    f32 r[4];
    button_rect(b, r);
    const f32 xy[4][2] = {{r[0], r[3]}, {r[0], r[1]}, {r[2], r[1]}, {r[2], r[3]}};
    // The colour is multiplied into the picture: a yellowish tint for the highlighted button, grey
    // for the others.
    hbm_draw_tpl_quad(g.layout.tpl, b.picture, xy, st, s32(i) == g.highlight ? 0xFFFF80FFu : 0xC0C0C0FFu);
  }
  // Labels in the game's font, in the picture's pixels (y down).
  const HBMGameServices& game = hbm_game_services();
  // Labels need all four functions; labels_end is optional.
  if (game.labels_begin && game.label_width && game.label_height && game.label_put) {
    game.labels_begin();
    for (u32 i = 0; i < g.layout.button_count; ++i) {
      const HbmButton& b = g.layout.buttons[i];
      f32 r[4];
      button_rect(b, r);
      const char* text = g.labels.text[b.label];
      const s32 w = game.label_width(text);
      // Maps the button's centre to 640x480 pixels: layout x 0 gives 320 and kHbmHalfW gives 640.
      // For y the sign flips, so kHbmHalfH gives 0.
      const s32 cx = 320 + s32((r[0] + r[2]) * 0.5f * 640.0f / (2 * kHbmHalfW));
      const s32 cy = 240 - s32((r[1] + r[3]) * 0.5f * 480.0f / (2 * kHbmHalfH));
      game.label_put(cx - w / 2, cy - game.label_height() / 2, text);
    }
    if (game.labels_end) game.labels_end();
  }
  if (g.blackout >= 0) {
    // Back in the menu's space for the cover.
    Mtx44 m;
    C_MTXOrtho(m, kHbmHalfH, -kHbmHalfH, -kHbmHalfW, kHbmHalfW, 0.0f, -16777215.0f);
    GXSetProjection(m, GX_ORTHOGRAPHIC);
    // The + 1 makes the cover opaque one frame before the reset: with 30 fade frames, blackout 0
    // gives alpha 8 and 29 gives 255. The min holds it there if counting goes on.
    const s32 a = std::min(255, 255 * (g.blackout + 1) / g.config.fade_frames);
    flat_quad(all, u32(a));
  }
}

// A refused sound archive makes the whole menu unavailable, not just silent.
bool HBMCreateSound(const void* data, u32 size, void* buf, u32 bufSize) {
  g.sound = hbm_sound_start(&g_se, data, size, buf, bufSize, SE_COUNT);
  if (!g.sound) refuse("HomeButtonSe.arc");
  return g.sound;
}

// Starts the sounds the last frames asked for; the library's next frame
// hands them to the mixer.
void HBMUpdateSound() {
  // Without sound the queue is left alone. Each sound is one bit, so several requests between two
  // updates play once.
  if (!g.sound) return;
  for (u32 i = 0; i < SE_COUNT; ++i) {
    if (!(g.se_queue & (1u << i))) continue;
    gh_trace("home menu sound %s", kSeName[i]);
    g_se.player.StartSound(&g_se.handle[i], i);
  }
  g.se_queue = 0;
}

void HBMSetAdjustFlag(s32 on) { g.adjust_on = on != 0; }

void HBMStartBlackOut() {
  // Starts only from -1, so repeated calls don't restart a running fade.
  if (g.available && g.blackout < 0) g.blackout = 0;
}

s32 hbm_highlight() { return g.highlight; }
s32 hbm_blackout_frame() { return g.blackout; }
s32 hbm_fade_frames() { return g.config.fade_frames; }
const char* hbm_label(u32 button) {
  return button < g.layout.button_count ? g.labels.text[g.layout.buttons[button].label] : nullptr;
}
void hbm_reset_for_test() {
  // The sound player lives outside Menu, so clearing the struct wouldn't stop it.
  hbm_sound_stop(&g_se);
  g = Menu{};
  g.highlight = -1;
  g.blackout = -1;
}
