// STAND-IN for the motion unit until it is built: a motion is taken as it
// was loaded, unprepared.
#include "engine/vq_mot.h"

_PS2_MOTION* InitMotionData(_PS2_MOTION* mot) { return mot; }
