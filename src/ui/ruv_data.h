// The menu data and settings: the menu pack (every texture of the 2D
// screens) with its wallpaper pack, the party portraits, the sound options,
// the use check of items and forces, the field effect of map items and the
// bookkeeping of a battle action. Pack names: docs/formats/menu_pack.md.
#pragma once
#include "base/types.h"

struct _TsSys;
struct _RUV_WORK;
struct ruv_ret_work;

extern void* ruv_data;        // the menu pack, or null
extern u32 ruv_data_size;     // its bytes
extern s32 ruv_data_mode;     // mode it was loaded for; -1 after a release
extern void* ruv_wall_data;   // the wallpaper pack, or null
extern u32 ruv_wall_size;

// One per party slot. A photo that is missing or damaged leaves `data` null
// and sets `failed`, so that a page waiting for it stops waiting.
struct RUV_PHOTO_DATA {
  s32 no;      // photo number, 0 = not yet loaded
  void* data;  // the bound TPL image, or null while loading
  void* w;     // the pending read's work, or null
  u32 size;    // bytes of data
  s32 failed;  // 1 when the read found no usable photo
};
extern RUV_PHOTO_DATA ruv_photo_data[3];
extern const char* const char_photo_name[3];
extern const f32 volume_table[11];

void ruv_data_init(s32 mode);
// The number n of the loaded wallpaper pack: its first entry named
// "wallpaper..." read as "wallpaper%d.tpl"; 0 without a pack or such entry.
s32 ruv_wall_number();
// The wallpaper pack "menu/ruv/ruv_wall%02d.dat" of number `no` read whole
// (decoded when compressed) in place of the loaded one, which is freed two
// frames late; a file that is missing or no pack leaves no wallpaper pack.
void ruv_wall_read(s32 no);
// `pack` (size bytes, may be null) becomes the wallpaper pack; the one it
// replaces is freed two frames late.
void ruv_wall_set(void* pack, u32 size);
// The same file read without waiting for it, the calling task's frames
// going on until the file queue is empty (the file is tested first: a
// missing one is no read), decoded when compressed: a checked pack and its
// bytes in *size, or null (size 0) with a development line when the file
// is missing, does not decode or is no pack.
void* ruv_wall_pack_read(s32 no, u32* size);
// Test hook: the packs, portraits and their models forgotten, not freed:
// for a test that starts on freshly mapped game memory after others in the
// same process.
void ruv_data_test_reset();
// The menu pack and, through size (may be null), its bytes.
void* get_ruv_data(u32* size = nullptr);
void ruv_photo_data_init(s32 from_load);
void ruv_photo_read_func(_TsSys* task);
// The photo number a save byte gives: 1 outside 1..99.
s32 ruv_photo_number(s32 no);

s32 RuvSoundModeToSoundLibMode(s32 value);
s32 SoundLibModeToRuvSoundMode(s32 mode);
// The factor of a volume option; options outside 0..10 are clamped.
f32 ruv_volume_factor(s32 option);
void ExecSettingSoundMode(s32 from_load);
void ExecSettingBgmVolume(s32 from_load);
void ExecSettingSeVolume(s32 from_load);

s32 ruv_item_force_use_check(_RUV_WORK* w, s32 target_type);
s32 ruv_map_item_use(s32 id);
void ruv_battle_itemfp_reduce(ruv_ret_work* action);

// The model made from the menu pack's entry `name` (made once, kept until
// the pack is released), or null.
struct _PS2_MODEL;
_PS2_MODEL* ruv_data_model(const char* name);
