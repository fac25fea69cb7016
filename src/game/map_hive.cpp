// The bee hives among the common map objects: walking into one that has not
// been opened asks, shows the bees and starts its battle; a won battle opens
// it for good.
#include <cstring>
#include "engine/vq_fld.h"
#include "engine/vq_sys.h"
#include "game/game_env.h"
#include "game/map_ctrl.h"
#include "game/obj.h"
#include "game/p_param.h"
#include "ui/scp_msg.h"
#include "platform/snd_if.h"
#include "script/scp_if.h"

namespace {
constexpr u32 kHiveMsg = 999;            // common-object rows of hives: msg2 is the battle
constexpr s32 kCommonUid0 = 1000;        // uid of bit 0 of common_open
constexpr u32 kCommonOpenBits = sizeof GameEnv.common_open * 8;
constexpr s32 kMsgHive = 770064, kMotHive = 184;
constexpr s32 kSeHive = 250;
constexpr s32 kHiveWait = 100;

constexpr const char* kHive1[3] = {"common/search/a_beehive01.map", "common/search/a_bee_attack01a.map",
                                   "common/search/a_bee_attack01b.map"};
constexpr const char* kHive2[3] = {"common/search/a_beehive02.map", "common/search/a_bee_attack02a.map",
                                   "common/search/a_bee_attack02b.map"};
}  // namespace

s32 move_hit_eve() {
  if (!Player1 || !scp_check_look(Player1, 0)) return 0;
  const s32 uid = scp_look_common_uid(1);
  if (!uid) return 0;
  const CMN_PARAM_SHEET_TAG* row = find_CMN_PARAM_SHEET(uid);
  if (!row || row->msg != kHiveMsg) return 0;
  // The opened mark is bit uid - 1000 of common_open: a uid outside it has
  // no mark to read or write, and no event.
  const s64 bit = static_cast<s64>(uid) - kCommonUid0;
  if (bit < 0 || bit >= kCommonOpenBits) return 0;
  if (word_bit(GameEnv.common_open, static_cast<u32>(bit))) return 0;
  // Without its map-field object there is nothing to place the bees at.
  _SCP_FLD_FIND found;
  if (!scp_fld_find_id(&found, uid) || !found.obj) return 0;
  _FLD_OBJ* o = found.obj;

  scp_message_motion(kMsgHive, kMotHive, OBJ_MOTNUM_STAND, Player1, 2, 1);
  scp_message_close();
  const f32 pos[4] = {o->pos[0], o->pos[1], o->pos[2], 1.0f};
  const f32 rot[3] = {o->rot[0], o->rot[1], o->rot[2]};
  const char* const* files = found.name && std::strcmp(found.name, "beehive01") == 0 ? kHive1 : kHive2;
  _SCP_SUBFLD* sub[3];
  for (int i = 0; i < 3; ++i) sub[i] = scp_subfld_entry(files[i]);

  PlaySe3D(kSeHive, pos[0], pos[1], pos[2]);
  // A sub-field that did not load is left out.
  for (_SCP_SUBFLD* s : sub) {
    if (!s) continue;
    scp_subfld_pos_rot(s, pos, rot);
    scp_subfld_flag(s, 1, 1);
  }
  o->flag |= FOBJ_NOT_DRAWN;
  TsWait(kHiveWait);

  if (scp_battle_start(static_cast<s32>(row->msg2), 0, 0)) {
    for (_SCP_SUBFLD* s : sub) {
      if (!s) continue;
      scp_subfld_flag(s, 0, 0);
      scp_subfld_free(s);
    }
    word_bit_set(GameEnv.common_open, static_cast<u32>(bit), true);
  }
  o->flag &= ~FOBJ_NOT_DRAWN;
  return 1;
}
