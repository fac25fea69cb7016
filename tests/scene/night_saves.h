// Save images of the night test scenes' starting states
// (tests/support/scenes/bed_test.cpp), written with tools/lib/save_writer:
// what a save made as the scene began would hold.
#pragma once
#include <string>

// The slot file of the scene's starting state, saved in that scene; empty
// for a name that is no night scene.
std::string night_save(const std::string& scene);
