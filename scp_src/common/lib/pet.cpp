// The pet messages at scene start: a map whose map-flag row forbids the pet
// (f_pet clear) leaves it waiting outside (flag 27), the next map allowing
// it brings it back; each change is told once.
#include "game/map_data.h"
#include "game/p_param_rows.h"
#include "scp_src/common/scene.h"

namespace {
constexpr u32 kFlagPetOutside = 27;
constexpr s32 kMsgPetOutside = 770068, kMsgPetCaged = 770070, kMsgPetBack = 770073;
constexpr s32 kSlotPetName = 33, kWait = 20, kPetSlot = 3, kFadeIn = 15;
// A copy: the header's inline table itself would make a group mkmod refuses.
constexpr ParamBits kPetAllowed = MAPFLAG_BITS[5];  // f_pet

void tell(s32 msg, const char* name) {
  scp_message_val_str_set(kSlotPetName, name);
  scp_message(msg);
  scp_message_wait();
  scp_message_close();
}
}  // namespace

SCP_LIB void scp_init_pet_dashiire() {
  const bool was_event = Player1 && (Player1->stat & OBJ_STAT_EVENT);
  if (!scp_get_party_pet()) return;
  const char* name = scp_get_party_name(kPetSlot);
  const void* row = CurrentFld ? CurrentFld->map_flag : nullptr;
  if (!row) return;
  const bool allowed = param_bits_get(row, kPetAllowed) != 0;
  if (allowed == !flag_bit(kFlagPetOutside)) return;  // no change
  const bool talk = !scp_skip_pet_dashiire_msg && Player1;
  if (talk) {
    scp_event_mode_set(Player1);
    TsWait(kWait);
    if (allowed) {
      tell(kMsgPetBack, name);
    } else if (!scp_item_check("ペットケージ")) {
      scp_message(kMsgPetOutside);  // closed by the event's end
    } else {
      tell(kMsgPetCaged, name);
    }
  }
  if (allowed) {
    flag_bit_clr(kFlagPetOutside);
  } else {
    flag_bit_set(kFlagPetOutside);
  }
  if (talk && !was_event) _scp_event_end_ex(Player1, nullptr);
}

SCP_LIB void scp_sib_msgset(s32 v) {
  sib_petmsg = v;
  sib_petflag = flag_bit(kFlagPetOutside) ? 1 : 0;
}

SCP_LIB void scp_sib_pet_message() {
  scp_init_pet_dashiire();
  if (sib_petflag != 1 || !Player1) return;
  _OBJECT* pet = scp_find_object_party(Player1, kPetSlot);
  if (!pet) return;
  pet->color[3] = 0.0f;
  scp_obj_visible(pet, 1);
  scp_obj_set_alpha(pet, 1, f32(kFadeIn));
}
