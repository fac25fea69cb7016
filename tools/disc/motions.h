// Motions of the synthetic disc, for the disc steps and the tests that pose
// the disc's character with them.
#pragma once
#include "tools/lib/mot_writer.h"

// The character's walk: 24 frames, one track per object of the fallback
// character (root, Frame_turn1, Frame_turn2, body, head, glow), the root
// bobbing and swaying, the head nodding, the glow hidden for its second half;
// objects named by hash (in reverse order when `shuffled`).
MotDesc disc_walk_motion(bool shuffled = false);
// The character standing: 48 frames, a slow breath of the body and the head.
MotDesc disc_idle_motion();
// The character running: 16 frames, the root bobbing higher and the body
// leaning forward.
MotDesc disc_run_motion();
// The character talking: 24 frames of sparse keyframes, the head nodding
// and the mouth morph "m.01" (morph 2, no damage morph) opening twice.
MotDesc disc_talk_motion();
// A battle pose of `frames` frames: the figure leaning forward by `lean`
// (radians about x at its feet, negative backward) on top of a tilt
// `tilt` (lying near pi/2), the head raised by `look`, with a slow breath.
MotDesc disc_battle_pose(f32 frames, f32 lean, f32 tilt, f32 look);
// The character's lunge (motion 199 of the party): 24 frames, the root
// carried 100 units forward (local -z) by frame 12, held to 18 and back by
// 24, so that every node (the head's "Frame_a" too) travels with it.
MotDesc disc_lunge_motion();
