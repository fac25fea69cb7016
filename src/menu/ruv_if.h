// What the main program calls of the menu pages; the menu task and its
// entry points are in ui/ruv_main.h.
#pragma once
#include "base/types.h"
#include "ui/ruv_main.h"
#include "script/scp_state.h"

// The save and load pages' shared state (menu/ruv_saveload.cpp): the
// highest save counter the save-record service reported, the slot cursor
// kept between openings, and the mark of a completed load that the first
// scene change after it consumes.
extern u32 save_count;
extern s8 saveload_cur_pos;
extern s32 Loaded_flag;
// Called by the save-record service with the highest counter of the slots
// (a trace line "save count N").
void set_save_count(u32 count);

// The first scene change after a load (Loaded_flag set) re-applies the
// loaded game's sound mode, volumes and wallpaper, and its music: 1 when it
// started or stopped the music itself, else 0 (menu/ruv_46.cpp).
s32 LoadedFirstMapChangeFunc();

struct _TsSys;
struct _RUV_WORK;
// The bank (menu/ruv_23.cpp) and the point exchange (menu/ruv_42.cpp).
_TsSys* init_menu_23(_RUV_WORK* w);
_TsSys* init_menu_42(_RUV_WORK* w);
// The secret key page (menu/ruv_41.cpp) and the settings page (ruv_44.cpp).
_TsSys* init_menu_41(_RUV_WORK* w);
_TsSys* init_menu_44(_RUV_WORK* w);
// The shop pages: the shop front (menu/ruv_22.cpp), buying (ruv_28.cpp),
// selling from a member (ruv_26.cpp) and from the bag (ruv_27.cpp).
_TsSys* init_menu_22(_RUV_WORK* w);
_TsSys* init_menu_26(_RUV_WORK* w);
_TsSys* init_menu_27(_RUV_WORK* w);
_TsSys* init_menu_28(_RUV_WORK* w);
// The TV channel list (menu/ruv_21.cpp) and the TV set it starts as its
// sub-page (menu/ruv_29.cpp).
_TsSys* init_menu_21(_RUV_WORK* w);
_TsSys* init_menu_29(_RUV_WORK* w);
// The GPS map page (menu/ruv_31.cpp) and the friends page (menu/ruv_32.cpp).
_TsSys* init_menu_31(_RUV_WORK* w);
_TsSys* init_menu_32(_RUV_WORK* w);
// The save page (menu/ruv_45.cpp) and the load page (menu/ruv_46.cpp).
_TsSys* init_menu_45(_RUV_WORK* w);
_TsSys* init_menu_46(_RUV_WORK* w);


// The shop whose goods the shop pages show next (menu/ruv_shop.cpp).
extern s32 ruv_shop_id;  // 1 at start
void set_shop_id(s32 id);

// 1 when the GPS map of the current field may be shown (menu/ruv_gps.cpp):
// 0 without a field; 1 outside dungeons; in a dungeon 1 when the party
// holds the echo radar or the dungeon's GPS row is registered.
s32 CheckGPSDisplay();

// The hover request (opt 0: GameFlag 0x40000; script/scp_hover.cpp). A member's battle
// state by gauge: get_pc_gauge_btl (battle/btl_hud.h).
void scp_hover_sys(s32 opt);
// Registration hooks of the word list and the art catalogue: every message
// the window shows passes its number here (menu/ruv_37.cpp, ruv_38.cpp).
// A catalogue registration raises the artistic parameter of each party
// character new to the work, with message 999106, and waits while it prints.
void check_word_msg_id(s32 msg_id);
void check_raisonne_msg_id(s32 msg_id);

// The book list pages: enemies, art catalogue, words (menu/ruv_33_page.cpp).
_TsSys* init_menu_33(_RUV_WORK* w);
_TsSys* init_menu_34(_RUV_WORK* w);
_TsSys* init_menu_35(_RUV_WORK* w);
// The enemy book's 3D viewer of a known entry (menu/ruv_39.cpp).
_TsSys* init_menu_39(_RUV_WORK* w);
// The kill record of an enemy-side target killed by a party-side attacker:
// its count (to 65535), the protagonist's level at the first kill and the
// enemy-book licences (menu/ruv_33.cpp). Enemy ids of 256 and above have no
// record (a development line).
struct _BTL_CHARA_STATE;
void SetEnemyKillInfo(_BTL_CHARA_STATE* target, _BTL_CHARA_STATE* attacker);

// The echo radar in the current dungeon (menu/ruv_gps.cpp): 1 when the
// dungeon has a GPS row not yet registered and a free entry is left; with
// opt 0 the row's number is then registered.
s32 UseEchoRadar(s32 opt);

// 1 when the GPS key may open the map page (menu/ruv_gps.cpp): there is a
// player object and the party holds the GPS card (the first card item) in
// the bag or in a member's battle items. Asked by the pad builder.
s32 check_ruv_gps_open();
