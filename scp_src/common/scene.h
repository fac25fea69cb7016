// What every scene module includes: the exported headers of the script
// interface, the module globals and the shared scene library that the plug-in
// build merges into each module (scp_src/common/lib/), and the template
// pieces. See docs/modules.md and docs/scripts.md.
#pragma once
#include "base/types.h"
#include "battle/btl_if.h"
#include "engine/vq_face.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_sys.h"
#include "game/game.h"
#include "game/game_env.h"
#include "game/main_f.h"
#include "game/map_ctrl.h"
#include "game/obj.h"
#include "menu/ruv_first_start.h"
#include "script/scp_chara.h"
#include "script/scp_if.h"
#include "script/scp_find.h"
#include "script/scp_hashira.h"
#include "script/scp_look.h"
#include "script/scp_place.h"
#include "script/scp_talk.h"
#include "script/scp_walk.h"
#include "ui/n_field.h"
#include "ui/scp_msg.h"

// A definition of the shared library: weak, so that a scene's own definition
// of the same name replaces it when the module is linked.
#define SCP_LIB __attribute__((weak))

// ---- Module globals: one set per module, fresh at every load ----
// 0 before the scene's set-up and after done_func; 1 entered from a loaded
// save; 2 a normal entry.
extern s32 init_func_flag;
// State shared between a module's own scripts; 0 idle.
extern s32 func_flag;
// Pet-message state (sib_petmsg starts as 1).
extern s32 sib_petmsg, sib_petflag, scp_skip_pet_dashiire_msg;
// Revival state of the save stand.
extern s32 stand_start, zenmetsu_tiryoudai, zenmetsu_genYokin;
// The scene's own character list, defined by every scene source that uses
// the templates (the variable hides the type's name: the type is then
// written `struct chara_list`).
extern struct chara_list chara_list;
// The save stand's row (uid 2400, no model, never talked to), added first by
// every read_main.
extern chara_list_tag save_stand_entry;

// ---- Scene entry points and script functions of the library ----
// The standard done_func: init_func_flag 0, story flag 13 cleared, and the
// five carried flags (each set source sets its target; nothing is cleared).
// scp_done_func is the same body.
void done_func(_TsSys* task = nullptr);
void scp_done_func();
// One body under many names: when requested (the object in event mode), the
// talk ends at once.
void npc1_func(_TsSys* task);
// Their body under its own name, for rows of the library that do the same:
// true when it ended the request.
bool scp_end_when_requested(_TsSys* task);
void npc2_func(_TsSys* task);
void npc3_func(_TsSys* task);
void npc4_func(_TsSys* task);
void npc5_func(_TsSys* task);
void npc6_func(_TsSys* task);
void npc7_func(_TsSys* task);
void npc8_func(_TsSys* task);
void null3_func(_TsSys* task);
// Starts a walk along n points once: nothing before the scene's set-up
// (init_func_flag 0) or when *done is set; else *done = 1, the object placed
// at the first point with its facing (normal entry) or turned towards it (a
// loaded save), and the walk started (scp_obj_move_atb, flag 3).
void scp_obj_move_npos(_OBJECT* obj, s32 n, f32 (*pos)[4], s32 a, f32 speed, s32 b, s32* done);
// The set-up of the dolphin-ride scenes, which define their own; the
// library's default only adds a development line. The pod station's set-up
// scp_init_func_podgate2 is declared with the pods below.
void scp_init_func_iruka();
// The player's script: nothing in event mode; else the talk and check search
// and, when that started nothing, the field control and the search again.
void pc_func(_TsSys* task);
// The same, doing nothing while func_flag is not 0 (SCP_PC_FUNC_FLAG).
void scp_pc_func_flag(_TsSys* task);
// Exit 900 with the hover board: while story flag 11 is set, stepping on it
// shows message 720053 in a short event, and wall 900 is switched to 2 (back
// to 0 when the flag is cleared).
void pcNull_func(_TsSys* task);
// Trigger bodies (defined under the scene's own names with the macros
// below). A hand-over trigger, when requested, puts its named character into
// event mode and clears its own request (the character's script then runs
// the talk); without the character the talk ends at once.
void scp_handover_trigger(_TsSys* task, const char* name);
// The same, and while not requested it stands at the character's position
// with facing 47331 every frame.
void scp_handover_follow(_TsSys* task, const char* name);
// When requested the event ends; while *motion_check is 1, party member 1
// plays motion 189 over and over until it is 2, then motion 101 and
// *motion_check 0 (at once without a party member 1).
void scp_motion189_trigger(_TsSys* task, s32* motion_check);
// A sign: when requested the player turns to it over 15 frames, messages 5
// and 6 are shown and the event ends.
void scp_sign_trigger(_TsSys* task);
// The same with messages first..last.
void scp_sign_trigger_msgs(_TsSys* task, s32 first, s32 last);

// ---- Save stand, set-up and pet messages ----
// scp_chara_list_add of save_stand_entry without a model, to the module's
// list (scp_read_main_a) or to a given one.
void scp_read_main_a();
void scp_chara_list_add_save_stand(struct chara_list* list);
// The first step of every scene's set-up: init_func_flag 1 when the scene
// is entered from a loaded save, else 2; then the pending scene-entry
// command (int_flag 123, arguments 124..127) once, and the revival.
void scp_init_bgm(s32 unused);
// ---- save stand, entry commands, pets (bgm.cpp, save_stand*.cpp, pet.cpp) ----
// The revival at scene start after a wipe-out (flag 3 with flag 39 or 40):
// the fee, the night, the payment, the wake-up place and stand_start 1.
void scp_init_func_save_stand();
// The save stand's script and its revival talk.
void save_stand_func(_TsSys* task);
void save_stand_start();
// The revival talk of the save stand and of the bed, by their messages: the
// wake-up page, the fee (slot 11; a lead message first when non-zero), and
// when the fee was more than money and bank: what was left (slot 10) or
// that nothing was.
struct ScpRevivalTalk {
  s32 wake, fee_lead, fee, short_of, nothing_left;
};
void scp_revival_talk(const ScpRevivalTalk& messages);
// The night of a revival: the fee counted before it, sleep_sub, then the
// fee paid from money and the bank, or added to the debt (int_flag 4) in
// "scene094". Sets zenmetsu_tiryoudai and zenmetsu_genYokin.
void scp_revival_night();
// The payment alone: zenmetsu_tiryoudai = fee, zenmetsu_genYokin = money +
// bank, then the fee paid or added to the debt.
void scp_revival_pay(s32 fee);
// The pet messages at scene start (the map's f_pet against flag 27).
void scp_init_pet_dashiire();
void scp_sib_msgset(s32 v);
// The pet messages, then the waiting pet faded back in.
void scp_sib_pet_message();
// ---- beds, sleep and the day change (bed*.cpp, sleep.cpp) ----
// Story kind of the coming sleep (0..4) and the bed state of the module.
extern s32 bed_func_st;
extern f32 c_bed_pos[4];
extern s32 c_bed_start, c_party_start, bed_flag;
struct ScpBedEx {
  s32 state;
  _OBJECT* obj;
};
extern ScpBedEx st_bed_func_ex;
// Where the second bed lays the player (module data; scene012's by default).
extern const f32 c_bed_pos2[4];
void init_bed_func_st();
void bed_func_set(const f32 pos[4]);
void bed_func_ex();
void _bed_func_calc(const f32 pos[4], s32 cost, s32 mode, s32 keep_place);
s32 bed_func_start(const f32 pos[4], s32 ask);
void playerBed_func(_TsSys* task);
// The player rising from the bed: motion 105, 30 frames, eyes 0 and the
// shadow on, the end of the motion, then standing (101) with free eyes.
void scp_bed_get_up();
void playerBed_func2(_TsSys* task);
// The overnight day change: 1 after the first night of the game, else 0.
s32 sleep_sub();
// main_ctrl's first step (flags 22 and 23 cleared, 23 set again while flag
// 398 is) and its last ones (the flags cleared, the pet message when
// sib_petmsg is 1).
void scp_main_ctrl_a();
void scp_main_ctrl_b();

// ---- Friendship pillars (lib/pillar.cpp) ----
// The name shown for friend 0 and for a friend without a name: "???".
extern const char dummy_name[];
// Raises friend id by points; show 1 prints the standard messages;
// wait_before and wait_after add 10 frames before the messages and after
// the window has closed. Task code.
void scp_inc_tomodachi_ex(s32 id, s32 points, s32 show, s32 wait_after, s32 wait_before);
// The pillar offer: 1 when the player says yes, else 0 (also without an
// offer: story flag 1476). Task code.
s32 scp_message_YN_tomoHashira(s32 id);
// Makes friend id one of the seven pillars (flag_int 13..19), with the count
// message or, when all seven are taken, the choice of the friend it
// replaces; nothing for a friend who is one already. Task code.
void scp_message_hashiraCnt(s32 id, s32 wait_after);

// ---- Job licence talks (lib/license_talk.cpp, lib/license_data.cpp) ----
// A licence's row: its job-group bit and texts (empty rows: group 0, "").
struct _LICENSE_NAME {
  s32 zero;
  s32 group;
  const char* job;
  const char* rank;
};
inline constexpr s32 kLicenseNameRows = 72;
extern const _LICENSE_NAME license_name[kLicenseNameRows];
// A promotion a desk gives: desk mask, job (GameEnv work list), the licence
// it promotes from and the one it grants.
struct _WORK_LICENSE {
  s32 desk;
  s32 job;
  s32 now;
  s32 next;
};
inline constexpr s32 kWorkLicenseRows = 24;
extern const _WORK_LICENSE work_license[kWorkLicenseRows];
// The OR of the group bits of the held licences 0..71.
s32 scp_get_license0();
// mask AND that OR.
s32 scp_chk_license0(s32 mask);
// The promotion talk of licence desk `desk` (mask 1, 2 or 4): every row of
// the desk whose job was worked and whose licence is not held is granted,
// in order, with its messages; the window stays open for the caller. Task
// code.
void talk_chk_new_license(s32 desk);

// ---- Template bodies and their variants ----
// The set-up step of main_ctrl and the body of init_func: the scene's own
// init_func (main_ctrl only), or scp_init_bgm(0) and then the dolphin ride,
// the pod gate or the named characters put into a motion.
struct ScpSetup {
  enum Kind : s32 { own, bgm_only, dolphin, pod_gate, posed } kind;
  s32 motion = 0;
  const char* names[2] = {};
};
constexpr ScpSetup SCP_TEMPLATE{ScpSetup::own};
constexpr ScpSetup SCP_BGM_ONLY{ScpSetup::bgm_only};
constexpr ScpSetup SCP_DOLPHIN{ScpSetup::dolphin};
constexpr ScpSetup SCP_POD_GATE{ScpSetup::pod_gate};
// Named characters (one or two) in motion 107, or one in another motion.
constexpr ScpSetup scp_seated(const char* name, const char* name2 = nullptr) {
  return {ScpSetup::posed, 107, {name, name2}};
}
constexpr ScpSetup scp_posed(const char* name, s32 motion) { return {ScpSetup::posed, motion, {name, nullptr}}; }
void scp_tpl_setup(_TsSys* task, const ScpSetup& setup);
// The standard read_main: the save stand, up to two further rows without a
// model (a ride's or a pod gate's), then scp_chara_list_read.
void scp_tpl_read_main(chara_list_tag* extra0 = nullptr, chara_list_tag* extra1 = nullptr);
// The standard main_ctrl: flags, encounters off, the list's entry, done_func,
// the set-up, loaded objects and hover board, MainFuncInitFlag and GameFlag
// 0x800004, the system events, the pet message, then a frame at a time
// (each_frame, when given, is called first in every frame: a gate-1
// scene's scp_main_ctrl_podgate1).
void scp_tpl_main_ctrl(_TsSys* task, const ScpSetup& setup, void (*each_frame)() = nullptr);
// The scene's own set-up called by the template main_ctrl (the library's:
// SCP_BGM_ONLY).
void init_func(_TsSys* task);

// ---- Template pieces: one line of a scene source each ----
// read_main: SCP_READ_MAIN() or with the extra rows, SCP_READ_MAIN(&ride_entry).
#define SCP_READ_MAIN(...) \
  void read_main() { scp_tpl_read_main(__VA_ARGS__); }
// main_ctrl: SCP_MAIN_CTRL(SCP_TEMPLATE) (the scene's init_func),
// SCP_BGM_ONLY, SCP_DOLPHIN, SCP_POD_GATE or scp_seated("name").
#define SCP_MAIN_CTRL(setup) \
  void main_ctrl(_TsSys* task) { scp_tpl_main_ctrl(task, setup); }
// init_func: SCP_INIT_FUNC(SCP_BGM_ONLY), SCP_DOLPHIN, SCP_POD_GATE,
// scp_seated("a"), scp_seated("a", "b"), scp_posed("a", 143) ...
#define SCP_INIT_FUNC(setup)                                                    \
  static_assert((setup).kind != ScpSetup::own, "init_func cannot call itself"); \
  void init_func(_TsSys* task) { scp_tpl_setup(task, setup); }
// done_func that also switches random encounters back on.
#define SCP_DONE_FUNC_BATTLE_ON() \
  void done_func(_TsSys*) {       \
    scp_done_func();              \
    scp_battle_on();              \
  }
// pc_func that waits while func_flag is not 0.
#define SCP_PC_FUNC_FLAG() \
  void pc_func(_TsSys* task) { scp_pc_func_flag(task); }
// Trigger functions under the scene's names.
#define SCP_HANDOVER_FUNC(fn, name) \
  void fn(_TsSys* task) { scp_handover_trigger(task, name); }
#define SCP_HANDOVER_FOLLOW_FUNC(fn, name) \
  void fn(_TsSys* task) { scp_handover_follow(task, name); }
#define SCP_MOTION189_FUNC(fn, check) \
  void fn(_TsSys* task) { scp_motion189_trigger(task, &(check)); }
#define SCP_SIGN_FUNC(fn) \
  void fn(_TsSys* task) { scp_sign_trigger(task); }
#define SCP_SIGN_MSGS_FUNC(fn, first, last) \
  void fn(_TsSys* task) { scp_sign_trigger_msgs(task, first, last); }
// The module's entry function (the first function of its code): returns the
// address of its entry table.
#define SCP_DLL_ENTRY(table) \
  extern "C" const decltype(table)* _DLL_ENTRY() { return &table; }
// The entry table of a scene, {read_main, main_ctrl}, and its entry function.
#define SCP_SCENE_ENTRY()                                  \
  void read_main();                                        \
  void main_ctrl(_TsSys* task);                            \
  const _MAIN_FUNC_ENTRY entry = {read_main, main_ctrl}; \
  SCP_DLL_ENTRY(entry)

// ---- Story talks (scp_src/common/lib/story_talk.cpp) ----
// The object of a row's script task, and whether it is requested (in event
// mode: talked to).
_OBJECT* scp_task_obj(_TsSys* task);
bool scp_requested(const _OBJECT* obj);
// The usual talk pose of the player and a character (heads over 5 frames,
// bodies over 15, walk motion 102).
void scp_talk_pose(_OBJECT* obj);
// A row that wanders within range while not talked to: null then, else
// its object, in the talk pose.
_OBJECT* scp_talk_or_wander(_TsSys* task, f32 range);
// A message while obj plays motion, back to 101 after it.
void scp_say_motion(s32 msg, s32 motion, _OBJECT* obj);
// A yes/no question: message msg, then 1 only for a yes.
bool scp_ask(s32 msg);
// "wait, close the page": the page waited for, then the window's page closed.
void scp_page_end();
// The end of a talk: the page waited for, the window closed, the event ended.
void scp_talk_end(_OBJECT* obj);
// Chapter 51 and later: the end of the story.
bool scp_story_ended();

// ---- Picture select (scp_src/common/lib/picture_select.cpp) ----
// One candidate: the script picture's file ("scp_tex/" is added), the photo
// number recorded, the question.
struct PICT_SEL_CHOICE {
  const char* picture;
  s32 photo;
  s32 msg;
};
// A row: the party member (1 or 2), three candidates, and the two messages
// shown when all three are declined.
struct PICT_SEL_TAG {
  s32 member;
  PICT_SEL_CHOICE choice[3];
  s32 declined, declined2;
};
constexpr s32 kPictSelRows = 5;
extern PICT_SEL_TAG pict_sel[kPictSelRows];
// Offers row's three pictures until one is accepted and records its photo
// for the row's member. A row outside the table, or a question that cannot
// be shown, ends without a photo and a development line.
void scp_picture_select(s32 row);

// ---- Dolphin ride (scp_src/common/lib/iruka*.cpp) ----
// One swim path: matched by the arrival link (negative: the event row,
// matched by the exit in event_start_id and its value), the exit of its
// map jump, n keys of positions and of facings (word 0), the frame of the
// fade-out (-1 none), the frames of a time-driven swim, the mode (0 once
// along the keys, 1 over `frames`, 2..4 circling), the scene to jump to
// (null: stay) and the speed.
struct IRUKA_JUMP_TBL {
  s32 come_id;
  s32 exit_id;
  s32 value;
  f32 (*pos)[4];
  f32 (*rot)[4];
  s32 n;
  s32 fade_frame;
  s32 frames;
  s32 mode;
  const char* scene;
  f32 speed;
};
constexpr s32 kIrukaRiders = 4;
constexpr s32 kIrukaJumpRows = 2;
// Module state: riders set on the dolphin, 1 while they are attached, the
// bob request (1 strong, 2 weak), the camera's swim state, the exit whose
// use starts the leaving swim as an event (-1 none; module data), the
// riders by party place, their places on the dolphin this frame and the
// dolphin's nodes they sit on.
extern s32 partyCount, ride_proc, iruka_up_down, camera_stat, event_start_id;
extern _OBJECT* pobj[kIrukaRiders];
// The riders' places on the dolphin (apart from the exit ride's own
// `ride_point`, which every module carries too).
namespace iruka {
extern f32 ride_point[kIrukaRiders][4];
}
extern const char* const null_name[kIrukaRiders];
// The swim paths (module data; the library's are scene046's).
extern IRUKA_JUMP_TBL jump_tbl[kIrukaJumpRows];
// The riders counted in partyCount, within 0..kIrukaRiders.
s32 iruka_riders();
// scp_stat bits of a rider: it sits on its node of the dolphin, and it
// takes the dolphin's facing.
constexpr u32 kIrukaFollowNode = 0x2, kIrukaFollowFacing = 0x4;
// The dolphin's row label, by which the rows find it.
constexpr const char* kIrukaName = "シャチルカ(124)";
// The dolphin placed at pos (facing pos[3]) and the party set on it.
void scp_init_func_ride_iruka(_OBJECT* dolphin, const f32 pos[4]);
// The riders jump onto the dolphin, one after the other, to targets[i].
void scp_get_on_iruka(_OBJECT* dolphin, f32 (*targets)[4]);
// One jump of obj to target: on (kind 0) or off (kind non-zero); late
// waits two frames more.
void scp_obj_jump_move(_OBJECT* obj, const f32 target[4], s32 kind, s32 late);
// The jump_tbl row for this arrival or exit, -1 none.
s32 get_jump_tbl_id(s32 value);
// The swim along the keys (blocks until it ends; modes 2..4 never end).
void scp_iruka_move(_OBJECT* dolphin, s32 n, f32 (*pos_keys)[4], f32 (*rot_keys)[4], s32 fade_frame, s32 frames,
                    s32 mode, f32 speed);
// The module's ride event (the library's: nothing but a trace line).
void iruka_move_event(_OBJECT* dolphin);
// Row functions of a dolphin scene.
void iruka_func(_TsSys* task);
void link_coordinate_func(_TsSys* task);
void iruka_up_down_func(_TsSys* task);
void cam_func(_TsSys* task);
void sub_iruka1_func(_TsSys* task);
void sub_iruka2_func(_TsSys* task);
void sub_iruka3_func(_TsSys* task);
void skip_event_scene070_func(_TsSys* task);
// ---- Rides: the scripted elevator ride, the escalator, leaving the map,
// the exit ride (lib/elevator_event.cpp, escalator.cpp, map_out.cpp,
// exitride.cpp; the station data lib/exitride_data.cpp) ----
inline constexpr s32 kElevatorEventRows = 18, kElevatorEventNames = 5;
// The module's request, filled at scene start: a row of
// elevator_event_data (0 none) and up to five labels ("Player1" the player).
struct ScpElevatorEvent {
  s32 row;
  const char* names[kElevatorEventNames];
};
struct ScpElevatorEventRow {
  s32 elevator;  // what scp_elv_event_set and scp_elv_move take
  f32 pos[4];    // x, y, z, facing: for the module's own placement
};
extern ScpElevatorEvent elevator_event;
extern const ScpElevatorEventRow elevator_event_data[kElevatorEventRows];
// The riders the request names that are present (the player apart, as
// *leader, null when not named); their number.
s32 scp_elevator_event_riders(_OBJECT** leader, _OBJECT* riders[kElevatorEventNames]);
// Rides the request's elevator (task code). A row outside the table or a
// request without the player rides nothing (development line).
void scp_elevator_event();
// The escalator's trigger row (uid 2300), placed by the module; the
// tickets the module counted ("朝食券") and the once-per-approach latch.
extern chara_list_tag escalator_entry;
extern s32 item_tyousyokuken_cnt;
extern s32 range_flag;
void escalator_func(_TsSys* task);
// The module's breakfast event (the library's default: a development line).
void event_tyousyokuken();
// obj plays motion and fades out of the map (task code); effect, a name of
// the effect pack or null, plays at obj first. Motion 3 ends the fade with
// the motion. Afterwards obj is hidden, untalkable and not solid.
void scp_obj_map_out_ex(_OBJECT* obj, s32 motion, const char* effect);

inline constexpr s32 kRideMembers = 6, kRideFrames = 270;
inline constexpr f32 kRideLength = 7008.0f;
// One end of the exit ride.
struct ScpExitRide {
  s32 exit_id;
  const char* map;    // the moving wagon's sub-field
  f32 start_z, end_z;
  const char* wagon;  // the standing wagon's map objects
  s32 light;          // g_fld_light_no during the journey
};
extern _SCP_SUBFLD* sub_fld[2];
// 0 idle, 1 a journey asked by the module, 2 the player boarded.
extern s32 ride_start;
extern s32 ride_setup;
// 0 the wagon waits at -z and goes to +z, 1 the other way.
extern s32 ride_type;
extern s32 ride_member_c;
extern _OBJECT* ride_member[kRideMembers];
extern f32 ride_point[2][kRideMembers][4];
extern f32 ride_off_point[2][kRideMembers][4];
extern ScpExitRide exitride[2];
extern chara_list_tag ride_entry;
void scp_chara_list_add_exitride(struct chara_list* list);
void scp_init_func_exitride();
void exitride_pos_init();
void ride_func(_TsSys* task);
// 1 when obj became a rider; a seventh is refused (development line).
s32 ride_member_add(_OBJECT* obj);
void ride_member_add_party(_OBJECT* leader);
void ride_member_ride(_OBJECT* obj);
void ride_member_ride_party(_OBJECT* leader);
// The eased share 0..1 of the journey at t = frame / 270.
f32 ride_ease(f32 t);
// One frame of the journey: the row to z, the wagon of `type` and every
// rider moved with it.
void ride_journey_step(_OBJECT* obj, s32 type, f32 z);
void ride_member_ride_move(_OBJECT* obj, s32 type);
void ride_member_ride_off(_OBJECT* obj);
void ride_member_ride_off_party(_OBJECT* leader);

// ---- Pods: gate 1 (a city's gate scene), gate 2 (the pod station) and
// the pod world (the landing sites); lib/podgate1.cpp, podgate2.cpp,
// podgate_cues.cpp, podworld.cpp, the data lib/pod_data.cpp ----
inline constexpr s32 kGateMen = 7, kGateInObjs = 4, kPodSceneName = 32;
// Rows 1300/1301, 1400/1401 (or the special pod's), 1800/1801.
extern chara_list_tag podgate1_entry, podgate1_2_entry;
extern chara_list_tag podgate2_entry, podgate2_sub_entry, podgate2_sp_entry, podgate2_sp_sub_entry;
extern chara_list_tag podworld_entry, podworld_sub_entry;
void scp_chara_list_add_podgate1(struct chara_list* list);
void scp_chara_list_add_podgate2(struct chara_list* list);
void scp_chara_list_add_podgate2_sp(struct chara_list* list);
void scp_chara_list_add_podworld(struct chara_list* list);
// Gate 1: map objects 100..106 (obj null when the map lacks one), their
// popped marks, the characters that also make them pop, where the gate
// leads, the pop and gate-sound state.
extern _SCP_FLD_FIND gate_man[kGateMen];
extern s32 gate_man_chk[kGateMen];
extern _OBJECT* gate_in_obj[kGateInObjs];
extern char podgate2_name[kPodSceneName];
extern s32 podgate2_exit_id;
extern s32 se_check, se_gate;
// Walk targets: gate 1's (module data) or the station's boarding point,
// pod point and leaving point.
extern f32 move_pos[3][4];
// The party in a row at the player's place and facing, their moves reset,
// the player faded in (both gates' set-ups; Player1 present).
void scp_pod_party_row();
void scp_init_func_podgate1_list(const char* name, s32 exit_id, const char* obj1 = nullptr,
                                 const char* obj2 = nullptr, const char* obj3 = nullptr,
                                 const char* obj4 = nullptr);
void scp_main_ctrl_podgate1();
// A pop of a gate man (a task of control group 1): scale 1.0 up by 0.25
// a frame for 4 frames, down by 0.125 for 8, within 1.0..2.0.
void gate_man_anim(_FLD_OBJ* part);
f32 gate_man_scale_step(f32 s, f32 step);
void podgate1_2_func(_TsSys* task);
// The walk-out's stop range for a party of n: 40 - 15 (n - 1), 40 for one,
// never below 0.
f32 gate_walk_out_range(s32 party);
void scp_obj_move_gate_in(_OBJECT* obj, s32 kind);
void podgate1_func(_TsSys* task);
void scp_done_func_podgate1();
// Gate 2 and the pod world.
extern _SCP_SUBFLD* pod_fld;
extern _SCP_SUBFLD* pod_fld2;
extern s32 pod_check_flag, pod_check_sound, se_fld;
extern const char* podgate2_map[2];  // departure, arrival
extern const char* podgate2_anime;   // the map object hidden at scene start
extern _EVENT_CAM_DATA event_cam_data_00, event_cam_data_01;
void scp_init_func_podgate2();
void podgate2_func(_TsSys* task);
void podgate2_sp_func(_TsSys* task);  // the special pod's module (default: a development line)
void scp_podgate2_sp_message();
extern f32 c_wait_pos[4], c_pod_pos[4], c_out_pos[4];
extern _SCP_SUBFLD* c_pod_world;
extern _SCP_SUBFLD* c_pod_world2;
void podworld_func(_TsSys* task);  // the landing site's module (default: a development line)
void scp_podworld_exit_pos();
void scp_obj_podworld_move(_OBJECT* obj, const f32 pos[4], f32 stop_dist);
// A departure talk: `intro` the first time (flag `seen` then set), the
// pages ask and ask2 with a yes/no; yes: `yes` and flag 18 (travel); no:
// `no`, the pending exit cleared and the player's event ended.
struct ScpPodOffer {
  u32 seen;
  s32 intro, ask, ask2, yes, no;
};
void scp_pod_offer(const ScpPodOffer& m);
void scp_podworld_message_f09();
void scp_podworld_message_f07();
// The sound cues of the pod animations. A cue fires once, when the
// animation's frame is past `frame`: its sound and the extras below; the
// table's last cue also ends the animation (pod_check_flag 0).
enum : u32 {
  POD_CUE_KEEP_SE = 0x1,   // the sound's handle into se_fld
  POD_CUE_STOP_SE = 0x2,   // se_fld stopped first
  POD_CUE_HIDE = 0x4,      // the player and the party hidden
  POD_CUE_SHOW = 0x8,      // shown
  POD_CUE_PET_HIDE = 0x10, // the pet hidden while sib_petflag is 1
  POD_CUE_MARK0 = 0x20,    // pod_check_sound 0, 1, 2
  POD_CUE_MARK1 = 0x40,
  POD_CUE_MARK2 = 0x80,
};
struct PodCue {
  s32 frame, se;
  u32 extra;
};
struct PodCueTable {
  const PodCue* cues;
  s32 n;
};
inline constexpr s32 kPodCueTables = 6, kPodCuesMax = 8;
// Gate 2 departure, arrival; the special pod's departure, arrival; the pod
// world's leaving, arriving.
extern const PodCueTable pod_cue_tables[kPodCueTables];
// The cues fired of the leaving (sound_on) and the arriving animation.
extern s32 sound_on[kPodCuesMax], sound_on2[kPodCuesMax];
void scp_pod_cues(const PodCueTable& t, s32 frame, s32* fired);
// The cue row's body: pod_check_flag 1 reads `out`, 2 `in`, with tables
// first_table and first_table + 1. Without the animation's sub-field every
// cue fires at once (a development line).
void scp_pod_cue_func(_TsSys* task, s32 first_table, _SCP_SUBFLD* out, _SCP_SUBFLD* in);
void podgate2_sub_func(_TsSys* task);
void podgate2_sp_sub_func(_TsSys* task);
void podworld_sub_func(_TsSys* task);
