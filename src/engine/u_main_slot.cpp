// The start-up's way into a saved game (gamehost --load-slot N): the slot is
// read through the save-record service's load machine, as the load page
// reads it, and the game is entered as the menu's load mode enters it after
// a successful load. Before the first scene there is no window for the
// machine's failure notice: the run ends with a line of its own instead.
#include <cstdio>
#include <cstring>
#include <string>
#include "base/text_utf8.h"
#include "base/trace.h"
#include "engine/u_main.h"
#include "game/game.h"
#include "game/game_env.h"
#include "game/main_f.h"
#include "game/pc_param.h"
#include "game/u_etc.h"
#include "menu/ruv_if.h"
#include "platform/jx_record.h"
#include "sdk/nand_host.h"
#include "sdk/os.h"
#include "sdk/sc.h"

s32 game_first_slot = -1;

namespace {
// The line names the slot's file on this PC, under the flash-memory folder.
[[noreturn]] void refuse(s32 slot, const char* why) {
  std::fprintf(stderr, "gamehost: --load-slot %d: %s (%s%s/tavrin_usr%02d)\n", slot, why, nand_host_root(),
               kNandHomeDir, slot);
  gh_trace("load slot %d refused: %s", slot, why);
  gh_exit(GH_EXIT_HOST);
}

// Why the load machine failed, from its read's result: the bytes read or a
// flash error.
void failure(s32 got, char (&why)[96]) {
  if (got == NAND_RESULT_NOEXISTS) std::snprintf(why, sizeof why, "the slot holds no save");
  else if (got > static_cast<s32>(TRECORD_SLOT_FILE_SIZE))
    std::snprintf(why, sizeof why, "damaged: longer than a save (17408 bytes)");
  else if (got >= 0) std::snprintf(why, sizeof why, "damaged: %d bytes, a save is 17408", got);
  else std::snprintf(why, sizeof why, "the slot file cannot be read (flash error %d)", got);
}
// Why a loaded game cannot be played, or false. The leader is the first
// party slot: the scene's characters are made from it (its id picks the
// model), so a party without one (a slot emptied, an id outside the
// characters) would start a scene with nobody in it. The saved scene must
// have a module: without one the fallback scene would run the loaded game.
bool unplayable(const _GAME_ENV& env, const char* scene, char (&why)[160]) {
  const s32 leader = env.party_id[0];
  if (leader <= 0 || leader >= PC_PARAM_NUM) {
    std::snprintf(why, sizeof why, "damaged: the party has no leader (character id %d)", leader);
    return true;
  }
  char file[80];
  std::snprintf(file, sizeof file, "dll/%s.dll", scene);
  if (!file_chk(file)) {
    const std::string shown = printable_ascii(scene, std::strlen(scene));
    std::snprintf(why, sizeof why, "the saved scene '%.100s' has no module on the disc", shown.c_str());
    return true;
  }
  return false;
}
}  // namespace

void game_saved_slot_check(s32 slot) {
  char path[64];
  std::snprintf(path, sizeof path, "%s/tavrin_usr%02d", kNandHomeDir, slot);
  u8 type = 0;
  if (nand_host_get_type(path, &type) == NAND_RESULT_NOEXISTS) refuse(slot, "the slot holds no save");
}

void game_start_saved(s32 slot) {
  tRECORD_StartLoad2(slot);
  // The machine's steps up to its verdict register the read and wait for
  // the flash-memory thread; none of them needs a task.
  s32 r = 0;
  while ((r = tRECORD_ExeLoad()) == 0 && tRECORD_load_exe_lv != TRECORD_LOAD_NOTICE_LV) OSSleepMilliseconds(1);
  if (r != 1) {
    char why[96];
    failure(tRECORD_load_result(), why);
    refuse(slot, why);
  }
  // A saved field name that names no scene (none, too long, climbing out)
  // would start the fallback scene with the loaded game in it.
  char scene[64];
  game_load_scene_name(scene, sizeof scene, LoadGameEnv);
  if (!game_scene_name_ok(scene)) refuse(slot, "damaged: the saved field name is no scene name");
  char why[160];
  if (unplayable(LoadGameEnv, scene, why)) refuse(slot, why);
  gh_trace("load slot %d: %s", slot, scene);
  // As after the load page: the first scene re-applies the saved settings.
  Loaded_flag = 1;
  game_load_request();
}
