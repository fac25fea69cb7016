// STUB TABLE: every call the start-up and the frame make into parts of the
// system that are not built yet. Each entry has the name and the prototype
// its owner will give it and answers what the frame needs of it (the
// warning word, for instance, behaves as the interface layer's does).
//
// To replace an entry: define the real function in its own unit, delete the
// entry here and in frame_stubs.cpp, and include the owner's header where
// the frame calls it. Entries are strong symbols on purpose: a forgotten
// stub shows as a duplicate symbol, never as a silently used stand-in.
#pragma once
#include "base/types.h"

struct _TsSys;
struct _PRIM_LIST;

// Packets.
void stub_set_vtx_attr_fmt7();
// File layer: engine/vq_fs.h, platform/jx_fsys.h.
// Scenes: game/main_f.h.
// Developer tools: game/debug_menu.h. The camera step: game/cam.h.
// Movies: platform/jx_movie.h.
// Home-button menu: platform/jx_home.h, sdk/hbm.h.
// Interface layer and menu core (the warning overlay: ui/n_warning.h).
// Menu data and sound settings: ui/ruv_data.h.
// Menu pages: whether the GPS key acts, menu/ruv_if.h.
