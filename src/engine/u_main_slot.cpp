// The start-up's way into a saved game (gamehost --load-slot N): the slot is
// read through the save-record service's load machine, as the load page
// reads it, and the game is entered as the menu's load mode enters it after
// a successful load. Before the first scene there is no window for the
// machine's failure notice: the run ends with a line of its own instead.
#include <cstdio>
#include <cstring>
#include "base/trace.h"
#include "engine/u_main.h"
#include "game/game.h"
#include "game/game_env.h"
#include "game/main_f.h"
#include "menu/ruv_if.h"
#include "platform/jx_record.h"
#include "sdk/os.h"
#include "sdk/sc.h"

s32 game_first_slot = -1;

namespace {
[[noreturn]] void refuse(s32 slot, const char* why) {
  std::fprintf(stderr, "gamehost: --load-slot %d: %s (%s/tavrin_usr%02d)\n", slot, why, tNAND_GetHomeDirPath(), slot);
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
}  // namespace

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
  const size_t n = std::strlen(scene);
  if (!main_func_name_ok(scene) || scene[n - 1] == '/')
    refuse(slot, "damaged: the saved field name is no scene name");
  gh_trace("load slot %d: %s", slot, scene);
  // As after the load page: the first scene re-applies the saved settings.
  Loaded_flag = 1;
  game_load_request();
}
