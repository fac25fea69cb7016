// The elevator floors "tst03" and "tst04" (one source, SCENE_VARIANT 3 and
// 4), each on its field under the scene's name ("map/test/t01/tst03",
// "tst04"): four cars stand behind the line z 40, over exits 11..14 (uids
// 10011..10014). On tst03 two elevators go up and one down, and a gondola
// goes down; tst04 has the other ends. tst03's exit 15 in the west wall
// leads back to tst02. Entered by its name the party stands at the west end
// facing east. The scene names every operation of the elevators and the
// script effects through the export list, behind a flag it never sets.
#include "scp_src/common/scene.h"
#include "script/scp_effect.h"
#include "script/scp_elv.h"

namespace {
constexpr u32 kFlagNever = 4000;

// Every operation of the elevators and the script effects, so that a
// missing export fails the module's link. Never run.
void named_only(_OBJECT* self) {
  f32 p[4] = {1.0f, 0.0f, 1.0f, 0.0f};
  f32 slots[4][4];
  _OBJECT* guest[1] = {self};
  enum_elv_type();
  elv_sub_fld_find(10011);
  scp_elv_flag(self, guest, 1, 1);
  scp_elv_pos_set(slots, 1, 1, p, 0);
  scp_elv_move(self, 11, guest, 1, 0, 0);
  scp_elv_move_party(self, p, 0, 0, elv_worl_tbl[0].raid_type + elv_enum_c);
  scp_elv_set_party2(self, p, 0, 0);
  scp_elv_move_party_remodel(p, 1);
  scp_elv_move_party_remodel2(p, 1, 0);
  scp_elv_set_party_remodel(p);
  scp_elv_event_in(self, guest, 1, 11, 0);
  scp_elv_event_set(self, guest, 1, 12);
  scp_elv_out_obj(self);
  scp_effect_set_prim(1);
  _EFFECT_PLAY_WORK* e = scp_effect_play("elv_arrive_lamp", p[0], p[1], p[2]);
  scp_effect_stop_fade(e, 30);
  scp_effect_stop(scp_force_play("force_test", 0.0f, 0.0f, 0.0f));
  scp_effect_stop(scp_coating_play("coating_test", 0.0f, 0.0f, 0.0f));
  scp_effect_load_se(2, "elv_arrive_lamp");
  scp_calc_null_pos(self, 0, 0);
  scp_get_null_pos(p, self, "Frame_turn2");
}

void player_func(_TsSys* task) {
  auto* self = static_cast<_OBJECT*>(task->work);
  if (self && flag_bit(kFlagNever)) named_only(self);
  pc_func(task);
}
}  // namespace

struct chara_list chara_list = {
    .model_max = 1,
    .model_id = {0},
    .pc = {.uid = 0, .name = "主人公", .type = 1, .model = 0, .func = player_func,
           .pos = {10.0f, 0.0f, 20.0f, 49152.0f}},
    .entry_max = 0,
};

void read_main() { scp_chara_list_read(&chara_list); }

void init_func(_TsSys*) { scp_init_bgm(0); }

SCP_MAIN_CTRL(SCP_TEMPLATE)
SCP_SCENE_ENTRY()
