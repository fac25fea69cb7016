// Motion data. So far only the call the start-up data loading makes exists;
// src/engine/vq_mot_stubs.cpp answers for it.
#pragma once
#include "engine/types.h"

struct _PS2_MOTION;

// Prepares a loaded motion in place; returns it.
_PS2_MOTION* InitMotionData(_PS2_MOTION* mot);
