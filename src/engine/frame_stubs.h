// STUB TABLE: every call the start-up and the frame make into parts of the
// system that are not built yet. Each entry has the name and the prototype
// its owner will give it and answers what the frame needs of it (the
// warning word, for instance, behaves as the interface layer's does).
//
// To replace an entry: define the real function in its own unit, delete the
// entry here and in frame_stubs.cpp, and include the owner's header where
// the frame calls it. Entries are strong symbols on purpose: a forgotten
// stub shows as a duplicate symbol, never as a silently used stand-in.
#pragma once
#include "base/types.h"

struct _TsSys;
struct _PRIM_LIST;

// Packets.
void stub_set_vtx_attr_fmt7();
// File layer: engine/vq_fs.h, platform/jx_fsys.h.
// Scenes: game/main_f.h.
// Developer tools: game/debug_menu.h. The camera step: game/cam.h.
// Movies: platform/jx_movie.h.
// Home-button menu: platform/jx_home.h, sdk/hbm.h.
// Interface layer and menu core (the warning overlay: ui/n_warning.h).
s32 SoundLibModeToRuvSoundMode(s32 mode);
s32 RuvSoundModeToSoundLibMode(s32 value);
void ExecSettingSoundMode(s32 from_load);
void ExecSettingBgmVolume(s32 from_load);
void ExecSettingSeVolume(s32 from_load);
void ruv_data_init(s32 mode);
// Menu pages: the GPS card is at hand (the minus button acts only then).
s32 check_ruv_gps_open();
extern s32 stub_ruv_gps_open;  // its answer, set by tests until the menu pages exist
// Effects and forces.
void effect_sys_ctrl();
void effect_sys_draw();
// The start-up warning screen's sprites and pack lookups. The stand-in
// sprites (frame_stubs_sprites.cpp) draw themselves into WindowPrim every
// frame in priority order (a higher priority over a lower one), with the
// row's texture index naming an entry of the shared texture table
// (`tex_info`, -1 = a plain rectangle in the row's colour); fade-out (set)
// and fade-in (fade-out cleared) take 15 frames; delete ends the sprite.
// A row of the easy sprite table: centre, size, texture size, colour,
// alpha, texture index, priority.
struct EasySprRow {
  s16 x, y, w, h;
  s16 tw, th;
  u32 colour;
  s32 alpha;
  s32 tex;
  s32 pri;
  s32 pad;
};
static_assert(sizeof(EasySprRow) == 32);
void* easy_spr_init_one(const void* row);
void easy_spr_ctrl_cmd_set(void** sprites, s32 index, u32 cmd);
void easy_spr_ctrl_cmd_unset(void** sprites, s32 index, u32 cmd);
// Lookup in a pack image of `size` bytes (engine/vqfa.h); null pack finds nothing.
void* n_vqfa_search(void* pack, u64 size, const char* name, s32* entry_size = nullptr);
// The commands a sprite has been given (what the sprite layer acts on).
u32 stub_sprite_cmd(const void* sprite);
// Every sprite gone and the drawing program forgotten, as at start: for a
// start-up made again over fresh program lists.
void stub_sprites_reset();
