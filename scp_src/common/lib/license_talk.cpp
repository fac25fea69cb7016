// The licence desks: every promotion of a desk whose job was worked is
// granted in one talk, each announced in turn; the guard licences 3, 4 and
// 5 also raise the player's people rank. The tables are module data: a row
// naming a licence outside license_name shows empty texts.
#include <initializer_list>
#include "base/trace.h"
#include "scp_src/common/scene.h"
#include "ui/scp_msg.h"

namespace {
constexpr s32 kSlotJob = 2, kSlotRank = 3, kSlotNewRank = 4;
constexpr s32 kMsgFirst = 820212, kMsgAnnounce = 820213, kMsgGranted = 820214, kMsgNewRank = 820215,
              kMsgNext = 820287, kMsgDone = 820216;
constexpr s32 kMsgNothing[] = {820197, 820198};
constexpr u32 kFlagFarmTop = 12;       // set with licence 37
constexpr u32 kFlagGuardTop = 706;     // set with the third guard rank
constexpr s32 kPlayer = 1;

const _LICENSE_NAME* row_of(s32 licence) {
  return licence >= 0 && licence < kLicenseNameRows ? &license_name[licence] : nullptr;
}
const char* job_of(s32 licence) {
  const _LICENSE_NAME* r = row_of(licence);
  return r && r->job ? r->job : "";
}
const char* rank_of(s32 licence) {
  const _LICENSE_NAME* r = row_of(licence);
  return r && r->rank ? r->rank : "";
}

// The announcement of a promotion: the guard ranks have their own texts.
void announce(const _WORK_LICENSE& w) {
  switch (w.next) {
    case 3: scp_message(820201); break;
    case 4: scp_message(822050); break;
    case 5: scp_message(824137); break;
    default:
      scp_message_val_str_set(kSlotJob, job_of(w.now));
      scp_message_val_str_set(kSlotRank, rank_of(w.now));
      scp_message_val_str_set(kSlotNewRank, rank_of(w.next));
      scp_message(kMsgAnnounce);
      break;
  }
}

// The guard rank a licence gives (1..3), 0 for the others.
s32 guard_rank(s32 licence) { return licence >= 3 && licence <= 5 ? licence - 2 : 0; }

void rank_talk(s32 rank) {
  switch (rank) {
    case 1:
      scp_people_rank_id_set(kPlayer, 4);
      scp_message(820286);
      scp_message(kMsgDone);
      break;
    case 2:
      scp_people_rank_id_set(kPlayer, 5);
      scp_message(822247);
      scp_message(kMsgDone);
      break;
    case 3:
      scp_people_rank_id_set(kPlayer, 6);
      for (s32 m : {824140, 824142, 824152, 824153}) scp_message(m);
      flag_bit_set(kFlagGuardTop);
      scp_message(824154);
      scp_message(824155);
      break;
    default: scp_message(kMsgDone); break;
  }
}
}  // namespace

SCP_LIB s32 scp_get_license0() {
  s32 groups = 0;
  for (s32 n = 0; n < kLicenseNameRows; ++n)
    if (scp_license_get(n)) groups |= license_name[n].group;
  gh_trace(">>>>>>>>>>>>>>>>lisense0 0x%x", groups);
  return groups;
}

SCP_LIB s32 scp_chk_license0(s32 mask) { return mask & scp_get_license0(); }

SCP_LIB void talk_chk_new_license(s32 desk) {
  bool granted = false;
  s32 rank = 0;
  for (const _WORK_LICENSE& w : work_license) {
    if (!(w.desk & desk) || scp_work_info_get(w.job) <= 0 || scp_license_get(w.next)) continue;
    if (!granted) scp_message(kMsgFirst);
    announce(w);
    scp_page_end();
    scp_message(kMsgGranted);
    scp_license_set(w.next);
    if (w.next == 37) flag_bit_set(kFlagFarmTop);
    if (const s32 g = guard_rank(w.next)) rank = g;
    scp_message_val_str_set(kSlotJob, job_of(w.now));
    scp_message_val_str_set(kSlotRank, rank_of(w.next));
    scp_message(kMsgNewRank);
    scp_page_end();
    scp_message(kMsgNext);
    granted = true;
  }
  if (!granted) {
    for (s32 m : kMsgNothing) scp_message(m);
    return;
  }
  rank_talk(rank);
}
