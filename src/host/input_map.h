// The PC's keyboard and game controllers as the console's controllers:
// channel 0 is a classic controller on the first remote and, at the same
// time, the first GameCube pad; further game controllers are classic
// controllers on remotes 1 to 3. The mapping is docs/input_map.md.
#pragma once
#include <SDL2/SDL.h>
#include "base/types.h"

// Raw ranges the stand-ins use: classic sticks +-511, GameCube sticks +-127.
inline constexpr int kClassicStickMax = 511;
inline constexpr int kPadStickMax = 127;

void host_input_init(bool keyboard);
void host_input_shutdown();
// Feeds one SDL event (keys, controller buttons and axes, hot-plugging).
void host_input_handle_event(const SDL_Event& e);
// Hands the current state to the pad and remote stand-ins; once per frame,
// before the game reads its controllers.
void host_input_apply();

struct HostInputScript;
// Hands a script's states for `frame` to the stand-ins: a device named
// anywhere in the script is plugged in for the whole run.
void host_input_apply_script(const HostInputScript& script, long frame);

// For tests: treat the controller with this instance id as plugged into slot.
void host_input_attach_for_test(int slot, SDL_JoystickID id);
void host_input_detach_for_test(SDL_JoystickID id);
