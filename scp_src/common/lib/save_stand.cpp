// The save stand's script and its revival talk, with the revival state they
// read. The same text is compiled into every module and into gamehost: the
// module's copies act (the module sets its own stand_start); gamehost's are
// exported and never reached, as nothing of the main program sets its copy.
#include "scp_src/common/scene.h"

s32 stand_start = 0;
s32 zenmetsu_tiryoudai = 0;
s32 zenmetsu_genYokin = 0;

namespace {
constexpr s32 kSlotFee = 11, kSlotLeft = 10;
constexpr s32 kFadeOut = 10, kFadeIn = 6, kDark = 30, kFadeFrames = 30, kAfterFade = 40;
}  // namespace

// The talk on waking after a revival: dark at once, the wake-up page, the
// fade in, the fee (slot 11), and what was short when the fee was larger
// than money and bank together (slot 10 what was left, or nothing left).
SCP_LIB void scp_revival_talk(const ScpRevivalTalk& m) {
  scp_fade_set(kFadeOut, 1, 1);
  TsWait(kDark);
  scp_message(m.wake);
  scp_message_wait();
  scp_message(0);
  scp_fade_set(kFadeIn, kFadeFrames, 1);
  TsWait(kAfterFade);
  if (m.fee_lead) scp_message(m.fee_lead);
  scp_message_val_int_set(kSlotFee, zenmetsu_tiryoudai);
  scp_message(m.fee);
  if (zenmetsu_tiryoudai > zenmetsu_genYokin) {
    if (zenmetsu_genYokin > 0) {
      scp_message_val_int_set(kSlotLeft, zenmetsu_genYokin);
      scp_message(m.short_of);
    } else {
      scp_message(m.nothing_left);
    }
  }
  scp_message_wait();
  scp_message_close();
  scp_roomname_disp_switch(1);
}

SCP_LIB void save_stand_start() { scp_revival_talk({770122, 770102, 770103, 770123, 770124}); }

// A request (the event bit) runs the talk; a due talk starts the event, so
// that the talk runs on the next call.
SCP_LIB void save_stand_func(_TsSys* task) {
  auto* self = static_cast<_OBJECT*>(task->work);
  if (!self) return;
  if (self->stat & OBJ_STAT_EVENT) {
    save_stand_start();
    stand_start = 0;
    _scp_event_end_ex(self, nullptr);
  } else if (stand_start == 1) {
    scp_event_mode_set(self);
  }
}
