// The staged loader of the data every scene needs. One task works through
// stages 1, 2 and 3, each only once it is wanted (global_data_read); the
// scene change asks for one stage more at its end and waits for it.
#include <cstdio>
#include "effect/eff_if.h"
#include "engine/u_main.h"
#include "engine/vq_fld.h"
#include "engine/vq_fs.h"
#include "engine/vq_mot.h"
#include "engine/vq_sys.h"
#include "game/game.h"
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/p_param.h"
#include "game/debug_print.h"
#include "game/u_etc.h"
#include "base/trace.h"
#include "platform/snd_if.h"

s32 system_data_init_proc;

_RESOURCE_WORK* effect_pac;
_RESOURCE_WORK* coating_pac;
_RESOURCE_WORK* force_pac;
_PS2_MOTION* dance_mot;
void* treasure_open_fld;
void* hkey_open_fld;
void* rock_open_fld;
void* rock_aft_fld;
s32 treasure_open_fld_size, hkey_open_fld_size, rock_open_fld_size, rock_aft_fld_size;
void* gomi_fld[3];
s32 gomi_fld_size[3];

namespace {
constexpr s32 kLastStage = 3;
constexpr s32 kLoaderStack = 0x2000;
constexpr u32 kPackFlags = 0x10000;

constexpr const char* kEffectModels[] = {"bonbon/o000/o000_01", "bonbon/c000/c000_01", "bonbon/p000/p000_01",
                                         "effects/e000/e000"};
constexpr const char* kParticleSets[] = {"map", "force", "monster", "hit"};
constexpr s32 kSoundGroups[] = {2, 114};
constexpr const char* kGomiFields[3] = {"common/search/gomikm.map", "common/search/gomikn.map",
                                        "common/search/gomijw.map"};
constexpr const char* kGomiWhat[3] = {"no paper litter", "no can litter", "no jewel litter"};

void wait_wanted(s32 stage) {
  while (system_data_init_proc < stage) TsWait(1);
}

_RESOURCE_WORK* read_pack(const char* name) {
  pac_file_read(name, 1, kPackFlags);
  _RESOURCE_WORK* r = pac_file_find_wait(name, 0);
  if (!r) debug_print_addf("%s is missing: its effects do not play", name);
  return r;
}

// A whole file every scene may need; its absence leaves the game short of
// `what`, which is said once (a cached load of a missing file is quiet).
void* read_whole(const char* name, s32* size, const char* what) {
  void* p = FsAllocWX(name, size);
  if (!p) debug_print_addf("%s is missing: %s", name, what);
  return p;
}

// Effect models, particle sets, the parameter database, the system sounds.
void stage1() {
  // The parameter database takes sound ids from the sound-name table and the
  // sound groups need the sound system: both come with the second start-up
  // stage, which the first scene change runs.
  while (system_data_init_proc < 1 || !InitSystemWXEnd) TsWait(1);
  for (const char* m : kEffectModels) effect_model_read(m, 1);
  for (const char* p : kParticleSets) {
    char path[64];
    std::snprintf(path, sizeof path, "effects/bref/%s.breff", p);
    if (file_chk(path)) effect_bref_data_read(p, 1);
  }
  game_param_load();
  for (s32 g : kSoundGroups) LoadSe(0, g, 1);
  while (LoadSeSync()) TsWait(1);
}

// Common field model and field images, the common effect pack, the party's
// common object data.
void stage2() {
  fld_commmon_init();
  treasure_open_fld = read_whole("common/system/a_t_box01_1.map", &treasure_open_fld_size, "no open chest");
  hkey_open_fld = read_whole("common/system/hkey02.map", &hkey_open_fld_size, "no found key");
  rock_open_fld = read_whole("common/search/a_kouseki_1.map", &rock_open_fld_size, "no breaking deposit");
  rock_aft_fld = read_whole("common/search/a_kouseki_aft_1.map", &rock_aft_fld_size, "no broken deposit");
  for (s32 i = 0; i < 3; ++i) gomi_fld[i] = read_whole(kGomiFields[i], &gomi_fld_size[i], kGomiWhat[i]);
  effect_pac = read_pack("system/effect.bin");
  for (s32 id : {2001, 2002, 2003}) obj_data_read(id, 1, 1);
}

// Coating and force effect packs, the dance motion.
void stage3() {
  coating_pac = read_pack("system/coating.bin");
  force_pac = read_pack("system/force.bin");
  dance_mot = InitMotionData(
      static_cast<_PS2_MOTION*>(read_whole("character/m066/m066_test.mot", nullptr, "dancing enemies stand still")));
}
}  // namespace

void global_data_read_func(_TsSys* task) {
  stage1();
  system_data_init = 2;
  gh_trace("global data stage 1 done");
  wait_wanted(2);
  stage2();
  system_data_init = 3;
  gh_trace("global data stage 2 done");
  wait_wanted(3);
  stage3();
  system_data_init = 4;
  gh_trace("global data stage 3 done");
  TsDoneOne(task);
}

void global_data_read(s32 stage) {
  s32 want = stage < kLastStage ? stage : kLastStage;
  if (want > system_data_init_proc) system_data_init_proc = want;
  gh_trace("global data stage %d", system_data_init_proc);
  if (system_data_init == 0) {
    system_data_init = 1;
    _TsCreate(&TsDrawGrp1, global_data_read_func, kLoaderStack);
  }
}

s32 global_data_read_proc() { return system_data_init_proc; }

void global_data_read_wait() {
  // Before the loader exists nothing is being worked towards.
  while (system_data_init != 0 && system_data_init_proc >= system_data_init) TsWait(1);
}
