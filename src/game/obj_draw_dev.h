// The developer displays of the object drawing (game/obj_draw_dev.cpp) and
// the developer switches the drawing reads.
#pragma once
#include "base/types.h"

struct _OBJECT;

// Labels, boxes and talk ranges of objects and map-field objects, and the
// wall displays of the player.
inline constexpr u32 kObjDevOverlayFlag = 3847;
// Objects with an outline draw with kObjDrawOption.
inline constexpr u32 kObjOptionFlag = 3887;
inline constexpr s32 kObjDrawOption = 0x800;
// Common map-object ids from this one on have no handling.
inline constexpr s32 kCommonObjIdMax = 167;

// The attribute-wall and camera-wall displays at obj's height and facing.
void obj_dev_stop_display(_OBJECT* obj);
// One object's label, box and talk range.
void obj_dev_overlay(_OBJECT* obj);
// The map-field objects' labels and boxes, once after the objects'.
void obj_dev_map_objects();
