// STAND-IN for the viewer's free camera until the developer menu lands: the
// record keeps its place and only its matrices are built.
#include "game/viewer_cam.h"

_CAMERA _gViewerCaemra;
_CAMERA* gViewerCaemra = &_gViewerCaemra;

void viewer_camera_init(_CAMERA* cam) { camera_init(cam ? cam : &_gViewerCaemra); }
void viewer_camera_move() { camera_calc_matrix(gViewerCaemra); }
