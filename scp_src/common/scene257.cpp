// "scene257", the escape-pod room: the pod is a sign of its own (messages
// 85 and 86). The module also carries a character script no row uses: a
// question that switches the field light.
#include "scp_src/common/scene.h"
#include "engine/vq_fld_run.h"
#include "ui/scp_msg.h"

void null1_func(_TsSys* task);
void npc1_func(_TsSys* task);

namespace {
constexpr s32 kPodFirst = 85, kPodLast = 86, kMsgLight = 110;
constexpr f32 kWanderRange = 20.0f;
}  // namespace

SCP_SIGN_MSGS_FUNC(null1_func, kPodFirst, kPodLast)

void npc1_func(_TsSys* task) {
  _OBJECT* self = scp_talk_or_wander(task, kWanderRange);
  if (!self) return;
  g_fld_light_no = scp_ask(kMsgLight) ? 1 : 0;
  _scp_event_end_ex(self, nullptr);
}

struct chara_list chara_list = {
    .model_max = 1,
    .model_id = {0},
    .pc = {.uid = 0, .name = "主人公", .type = 1, .model = 0, .func = pc_func, .pos = {10.0f, 0.0f, 20.0f, 49152.0f}},
    .entry_max = 1,
    .tag = {
        {.uid = 0, .name = "避難ポッド", .type = 1, .model = -1, .func = null1_func, .pos = {24.0f, 0.0f, 20.0f, 0.0f},
         .talk_r = 30.0f},
    },
};

SCP_READ_MAIN()
SCP_MAIN_CTRL(SCP_BGM_ONLY)
SCP_SCENE_ENTRY()
