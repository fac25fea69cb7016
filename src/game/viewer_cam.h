// The viewer's free camera: a record the developer tools make current while
// the free-camera switch is on, steered by the first pad.
#pragma once
#include "game/cam.h"

extern _CAMERA _gViewerCaemra;
extern _CAMERA* gViewerCaemra;

// Sets a record (or the viewer camera for null) to the viewer defaults.
void viewer_camera_init(_CAMERA* cam);
// One frame of the free camera: pad input, then the matrices.
void viewer_camera_move();
