// The character functions most scenes share: a character that cannot be
// talked to in the scene's state ends the talk at once.
#include "scp_src/common/scene.h"

SCP_LIB bool scp_end_when_requested(_TsSys* task) {
  _OBJECT* obj = scp_task_obj(task);
  if (!scp_requested(obj)) return false;
  _scp_event_end_ex(obj, nullptr);
  return true;
}

SCP_LIB void npc1_func(_TsSys* task) { scp_end_when_requested(task); }
SCP_LIB void npc2_func(_TsSys* task) { scp_end_when_requested(task); }
SCP_LIB void npc3_func(_TsSys* task) { scp_end_when_requested(task); }
SCP_LIB void npc4_func(_TsSys* task) { scp_end_when_requested(task); }
SCP_LIB void npc5_func(_TsSys* task) { scp_end_when_requested(task); }
SCP_LIB void npc6_func(_TsSys* task) { scp_end_when_requested(task); }
SCP_LIB void npc7_func(_TsSys* task) { scp_end_when_requested(task); }
SCP_LIB void npc8_func(_TsSys* task) { scp_end_when_requested(task); }
SCP_LIB void null3_func(_TsSys* task) { scp_end_when_requested(task); }
