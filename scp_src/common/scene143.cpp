// "scene143", the meeting room of the family and the station children:
// the sister and vovo always, and before the end of the story eight more
// characters added by read_main. Everyone but ジュニア4 wanders within 15
// while not talked to. Places and the model words of the first two rows are
// this module's own (docs/story_scenes.md).
#include "scp_src/common/scene.h"
#include "ui/scp_msg.h"

void npc101_func(_TsSys* task);
void npc102_func(_TsSys* task);
void npc103_func(_TsSys* task);
void npc104_func(_TsSys* task);
void npc105_func(_TsSys* task);
void npc106_func(_TsSys* task);
void npc107_func(_TsSys* task);
void npc108_func(_TsSys* task);
void npc109_func(_TsSys* task);
void npc110_func(_TsSys* task);
// Declared ahead because sister_talk, in the unnamed namespace, calls both of them above their
// definitions.
void talk_npc102_opening(_OBJECT* obj);
void talk_npc102_ending(_OBJECT* obj);

namespace {
constexpr f32 kWanderRange = 15.0f;
constexpr s32 kMotNod = 116, kMotLaugh = 177, kMotThink = 183, kMotPoint = 185;
// This module sets only 109, 111, 112 and 113, each at the talk it records, and just reads the
// others. Flag 110 is the one that plan_talk in scene172 sets under the name kFlagSisterPlan, so
// the talk there changes what the sister says here.
constexpr u32 kFlagAsked = 102, kFlagAsked2 = 103, kFlagVovoMet = 109, kFlagPlan = 110, kFlagSisterMet = 111,
              kFlagExplained = 112, kFlagLilyMet = 113, kFlagVovoLate = 118;
constexpr u32 kFlagFriendsFirst = 1301, kFlagFriendsLast = 1307;

bool flag(u32 n) { return flag_bit(n); }

// A row's body: the talk when talked to, else its wander.
void row(_TsSys* task, void (*talk)(_OBJECT*)) {
  // A null return means there is no talk to run on this call. Otherwise scp_talk_end has to follow
  // the talk, so the talk functions may return early but leave the ending to this function.
  _OBJECT* self = scp_talk_or_wander(task, kWanderRange);
  if (!self) return;
  talk(self);
  scp_talk_end(self);
}

// The children: one message at the end of the story, a run of them before.
struct ChildTalk {
  s32 ending;
  // Places not given in the initialiser are zero, and child_talk skips them: kTalk104 holds 182,
  // 183, 184 and a 0, while kTalk109 fills all four.
  s32 before[4];
};
void child_talk(const ChildTalk& t) {
  if (scp_story_ended()) {
    scp_message(t.ending);
    return;
  }
  for (s32 m : t.before)
    if (m > 0) scp_message(m);
}
constexpr ChildTalk kTalk104{272026, {182, 183, 184}}, kTalk105{272028, {186, 187, 188}},
    kTalk106{272030, {190, 191, 192}}, kTalk107{272044, {205, 206, 207}}, kTalk108{272046, {209, 210, 211}},
    kTalk109{272050, {215, 216, 217, 218}}, kTalk110{272054, {250, 251, 252, 253}};

// The branches go from the latest state of the story to the earliest, and the first that matches
// wins. With flag 118 set the introduction (13, 14) is passed over even if vovo was never met, and
// flag 109 then stays as it was.
void vovo_talk(_OBJECT* self) {
  if (scp_story_ended()) {
    scp_message(272022);
    // Here and in the sister's steps, a page end stands between earlier messages and the next
    // scp_say_motion. A talk that opens with scp_say_motion has none before it.
    scp_page_end();
    scp_say_motion(272023, kMotNod, self);
    scp_message(272024);
    return;
  }
  if (flag(kFlagVovoLate)) {
    scp_message(95);
    scp_page_end();
    scp_say_motion(96, kMotNod, self);
    return;
  }
  // Only the introduction depends on this flag. The first talk runs 13, 14 and then falls through
  // to 15, 16, 105, 238; later talks start at 15.
  if (!flag(kFlagVovoMet)) {
    flag_bit_set(kFlagVovoMet);
    scp_message(13);
    scp_page_end();
    scp_say_motion(14, kMotNod, self);
  }
  scp_message(15);
  scp_page_end();
  scp_say_motion(16, kMotLaugh, self);
  scp_message(105);
  scp_message(238);
}

void sister_talk(_OBJECT* self) {
  if (scp_story_ended())
    talk_npc102_ending(self);
  else
    talk_npc102_opening(self);
}

void lily_talk(_OBJECT*) {
  scp_message(179);
  // Message 180 comes once, in the first talk before the end of the story. After the end the flag
  // is neither needed nor set.
  if (scp_story_ended() || flag(kFlagLilyMet)) return;
  flag_bit_set(kFlagLilyMet);
  scp_message(180);
}

// The sister's talk before the end of the story, its steps in order; each
// step names the one after it.
enum class Step { questions, last_question, close, done };

// Picks where the talk enters the chain questions, last_question, close, done, and plays what
// belongs before that step. Step::done means the whole talk has already been played here.
Step sister_first(_OBJECT* self) {
  // Once explained, the sister only offers to repeat it: yes to 278 goes through all the steps
  // again, no goes straight to the closing messages.
  if (flag(kFlagExplained)) return scp_ask(278) ? Step::questions : Step::close;
  if (!flag(kFlagPlan)) {
    // Without the plan flag, 198 to 200 play at the first meeting and again once both 102 and 103
    // are set. With only one or neither of them set, a later talk gives the shorter 202 and 203.
    if (!flag(kFlagSisterMet) || (flag(kFlagAsked) && flag(kFlagAsked2))) {
      flag_bit_set(kFlagSisterMet);
      scp_say_motion(198, kMotNod, self);
      scp_message(199);
      scp_message(200);
    } else {
      scp_say_motion(202, kMotThink, self);
      scp_message(203);
    }
    return Step::done;
  }
  // The player may get the plan flag before ever talking to the sister, so this path needs an
  // introduction of its own and sets the same flag 111.
  if (!flag(kFlagSisterMet)) {
    flag_bit_set(kFlagSisterMet);
    scp_say_motion(226, kMotNod, self);
    scp_message(227);
    scp_message(228);
  }
  // A no to 264 skips 265 altogether. Any no leads to the messages 269 and 270; two yes answers
  // play 266 instead and go past them to last_question.
  if (!scp_ask(264) || !scp_ask(265)) return Step::questions;
  scp_message(266);
  return Step::last_question;
}

// Plays one step and returns the next. Each step leads only forward, so the loop in
// talk_npc102_opening ends after at most three calls.
Step sister_step(Step step, _OBJECT* self) {
  switch (step) {
    case Step::questions:
      scp_message(269);
      scp_message(270);
      return Step::last_question;
    case Step::last_question:
      scp_message(271);
      scp_message(scp_ask(272) ? 273 : 275);
      return Step::close;
    case Step::close:
      scp_page_end();
      scp_say_motion(89, kMotPoint, self);
      scp_message(90);
      scp_message(91);
      scp_message(92);
      scp_page_end();
      scp_say_motion(93, kMotThink, self);
      // The only place that sets flag 112. From the next talk on, sister_first opens with question
      // 278 and no longer looks at the plan or meeting flags.
      flag_bit_set(kFlagExplained);
      scp_page_end();
      scp_say_motion(229, kMotNod, self);
      return Step::done;
    case Step::done:
      break;
  }
  return Step::done;
}
}  // namespace

void talk_npc102_opening(_OBJECT* obj) {
  for (Step step = sister_first(obj); step != Step::done;) step = sister_step(step, obj);
}

void talk_npc102_ending(_OBJECT* obj) {
  // Counts the set flags from 1301 to 1307. All seven give 272040 to 272042 with the thinking
  // motion; six or fewer give 272036 to 272038 with the nod.
  s32 n = 0;
  for (u32 f = kFlagFriendsFirst; f <= kFlagFriendsLast; ++f) n += flag(f) ? 1 : 0;
  const bool all = n == s32(kFlagFriendsLast - kFlagFriendsFirst + 1);
  scp_say_motion(all ? 272040 : 272036, all ? kMotThink : kMotNod, obj);
  scp_message(all ? 272041 : 272037);
  scp_message(all ? 272042 : 272038);
}

void npc101_func(_TsSys* task) { row(task, vovo_talk); }
void npc102_func(_TsSys* task) { row(task, sister_talk); }
void npc103_func(_TsSys* task) { row(task, lily_talk); }
// row takes a plain function pointer, so the lambda must not capture anything; it can name
// kTalk104 because that is a namespace constant. A new child needs its own constant and its own
// function in the same way.
void npc104_func(_TsSys* task) { row(task, [](_OBJECT*) { child_talk(kTalk104); }); }
void npc105_func(_TsSys* task) { row(task, [](_OBJECT*) { child_talk(kTalk105); }); }
// ジュニア4 stays where it stands.
void npc106_func(_TsSys* task) {
  _OBJECT* self = scp_task_obj(task);
  // Without scp_talk_or_wander, the request check and the talk pose have to be done here before
  // the talk.
  if (!scp_requested(self)) return;
  scp_talk_pose(self);
  child_talk(kTalk106);
  scp_talk_end(self);
}
void npc107_func(_TsSys* task) { row(task, [](_OBJECT*) { child_talk(kTalk107); }); }
void npc108_func(_TsSys* task) { row(task, [](_OBJECT*) { child_talk(kTalk108); }); }
void npc109_func(_TsSys* task) { row(task, [](_OBJECT*) { child_talk(kTalk109); }); }
void npc110_func(_TsSys* task) { row(task, [](_OBJECT*) { child_talk(kTalk110); }); }

// The fourth value of pos is the facing, with 65536 to a full turn: 16384 is a quarter and 49152
// three quarters.
struct chara_list chara_list = {
    .model_max = 3,
    .model_id = {0, 2, 3},
    .pc = {.uid = 0, .name = "主人公", .type = 1, .model = 0, .func = pc_func, .pos = {10.0f, 0.0f, 20.0f, 49152.0f}},
    .entry_max = 2,
    .tag = {
        {.uid = 102, .name = "コタヴリン", .type = 1, .model = 1, .func = npc102_func,
         .pos = {24.0f, 0.0f, 20.0f, 16384.0f}},
        {.uid = 101, .name = "vovo", .type = 1, .model = 2, .func = npc101_func, .pos = {45.0f, 0.0f, 8.0f, 0.0f}},
    },
};

namespace {
// These entries name no model; the word that goes with each is in kChildren and is handed over
// beside the entry in read_main.
chara_list_tag npc103_entry = {.uid = 103, .name = "リリー", .type = 1, .func = npc103_func, .pos = {45.0f, 0.0f, 32.0f, 32768.0f}};
chara_list_tag npc104_entry = {.uid = 104, .name = "ジュニア1", .type = 1, .func = npc104_func, .pos = {62.0f, 0.0f, 8.0f, 0.0f}};
chara_list_tag npc105_entry = {.uid = 105, .name = "ジュニア3", .type = 1, .func = npc105_func, .pos = {62.0f, 0.0f, 32.0f, 32768.0f}};
chara_list_tag npc106_entry = {.uid = 106, .name = "ジュニア4", .type = 1, .func = npc106_func, .pos = {90.0f, 0.0f, 20.0f, 16384.0f}};
chara_list_tag npc107_entry = {.uid = 107, .name = "ジュニア6", .type = 1, .func = npc107_func, .pos = {76.0f, 0.0f, 8.0f, 0.0f}};
chara_list_tag npc108_entry = {.uid = 108, .name = "ジュニア5", .type = 1, .func = npc108_func, .pos = {76.0f, 0.0f, 32.0f, 32768.0f}};
chara_list_tag npc109_entry = {.uid = 109, .name = "ジュニア2", .type = 1, .func = npc109_func, .pos = {88.0f, 0.0f, 6.0f, 0.0f}};
chara_list_tag npc110_entry = {.uid = 110, .name = "ジュニア7", .type = 1, .func = npc110_func, .pos = {88.0f, 0.0f, 34.0f, 32768.0f}};

struct Added {
  s32 word;
  chara_list_tag* entry;
};
// 141 is 0x8D, so the seven ジュニア share that low half and differ in the high half, 0 to 6. The high
// half follows the uid order 104 to 110 and not the number in the name: ジュニア3 has 1 and ジュニア2 has
// 5.
const Added kChildren[] = {{120, &npc103_entry},     {141, &npc104_entry},     {0x1008D, &npc105_entry},
                           {0x2008D, &npc106_entry}, {0x3008D, &npc107_entry}, {0x4008D, &npc108_entry},
                           {0x5008D, &npc109_entry}, {0x6008D, &npc110_entry}};
}  // namespace

void read_main() {
  // The additions must come before scp_chara_list_read, which is given the finished list.
  scp_chara_list_add(&chara_list, -1, &save_stand_entry);
  if (!scp_story_ended())
    for (const Added& a : kChildren) scp_chara_list_add(&chara_list, a.word, a.entry);
  scp_chara_list_read(&chara_list);
}

SCP_MAIN_CTRL(SCP_BGM_ONLY)
SCP_SCENE_ENTRY()
