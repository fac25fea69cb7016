// The common map objects: field parts whose model entry carries a common
// id and that need no script of their own (chests, hidden keys, ore
// deposits, rubbish, signs, and the handlers of the table below), and the
// restore of their opened state when a map is set up.
#pragma once
#include "base/types.h"
#include "script/scp_hover.h"  // kFlagHoverRide

struct CMN_PARAM_SHEET_TAG;
struct _EFFECT_PLAY_WORK;

// Common ids.
inline constexpr s32 kCommonChest = 137, kCommonKey = 135, kCommonOre = 69, kCommonRubbish = 154;
// The jewel piece of the litter game (script/scp_minigame.h: 154 paper,
// 155 can, 156 jewel).
inline constexpr s32 kCommonJewel = 156;
inline constexpr s32 kCommonIdEnd = 167;  // valid ids are below
// A part whose state is saved has a uid from 1000 on: bit uid - 1000 of
// common_open (218 words: uids 1000..7975).
inline constexpr s32 kCommonUidFirst = 1000;
inline constexpr s32 kCommonUidEnd = 1000 + 218 * 32;

// Story flags.
inline constexpr u32 kFlagKeysFindable = 4, kFlagPodsAllOpen = 17, kFlagPodsOff = 33,
                     kFlagPodRouted = 43, kFlagBookTaken = 158, kFlagBallDesk = 164, kFlagPod2 = 263,
                     kFlagPod6 = 305, kFlagPod6Gone = 353, kFlagPod3 = 373, kFlagPostsClosed = 501,
                     kFlagOreHint = 597, kFlagOreMoney1 = 601, kFlagPod4 = 1262, kFlagExchanged = 1509;
// int_flag words.
inline constexpr u32 kIntPodBooked = 0, kIntPodCity = 1, kIntPodCursor = 2, kIntPodSpecial = 3, kIntOreFinds = 11,
                     kIntOreMoney = 12;
// Bit of a part's flag: opened.
inline constexpr s32 kPartOpened = 0x1000000;  // FOBJ_NOT_DRAWN: the open model shows instead

// The handler of a common map object id, null when the id has none. It is
// given the part's SCP_FLD_OBJ_PARAM (script/scp_event.h).
using CommonObjFunc = void (*)(void*);
// The shared open model (image of size bytes) copied and shown as a
// sub-field of the per-map list at the part, at frame when not 0; null
// without the image or when it is refused.
struct _FLD_OBJ;
struct _SCP_SUBFLD;
_SCP_SUBFLD* common_open_model(const void* image, s32 size, const _FLD_OBJ& part, s32 frame);
// The handler of a table id, null for any other.
CommonObjFunc common_obj_tbl_get(s32 id);
// The built-in handler by the part's common row; nothing for uid 0.
void common_obj_func(s32 uid, s32 id);
// Restores opened chests, broken deposits, found keys and hides rubbish on
// the current field.
void common_obj_restore();
void treasure_open_func(const CMN_PARAM_SHEET_TAG* row);
void hkey_open(const CMN_PARAM_SHEET_TAG* row);
void kouseki_open_func(const CMN_PARAM_SHEET_TAG* row);
void gomi_open_func(s32 uid);
// Each frame of the drilling and suction effects: the player's alpha.
void hover_ctrl3(_EFFECT_PLAY_WORK* eff);
// The pod stand's destination choice from city now: the destination
// chosen, 0 without entries, -1 without a choice.
s32 powerstand2_set_msg(s32 now);
// 1 when destination d may be visited.
s32 powerstand2_check_scenario_msg1(s32 d);

// The vending machines' shops by the field name's first three characters.
struct ScpShopData {
  const char* name;
  s32 shop_id;
};
extern const ScpShopData shop_data[4];
// The training ball desks (uids 1000..1009).
struct ScpBallDesk {
  s32 id, btl_id, help;
};
extern const ScpBallDesk balldesk_data[10];

// The nine table handlers (the record is the check search's; unread).
void ID_scene033_dbox4_func(void*);
void ID_c01star3fa_jihanki02b_func(void*);
void ID_c01star_balldesk_03_func(void*);
void ID_tv3_func(void*);
void ID_powerstand2_func(void*);
void ID_scene113_booktana_func(void*);
void ID_r_post_func(void*);
void ID_save_post001_func(void*);
void ID_powerstand2_ss_func(void*);
