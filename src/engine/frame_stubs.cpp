// STUB TABLE (see frame_stubs.h): stand-ins for parts not built yet.
#include "engine/frame_stubs.h"
#include <atomic>
#include <cmath>
#include <cstring>
#include <string>
#include "engine/mainloop.h"
#include "engine/u_main.h"
#include "engine/vq_alloc.h"
#include "engine/vq_fs.h"
#include "engine/vq_sys.h"
#include "engine/vq_fld.h"
#include "engine/vq_gs.h"
#include "engine/vq_mtx.h"
#include "sdk/gx.h"
#include "game/map_data.h"
#include "game/cam.h"
#include "game/game.h"
#include "game/game_env.h"
#include "game/main_f.h"
#include "base/trace.h"

// --- packets
void stub_set_vtx_attr_fmt7() {}

// --- scenes
