// What the player's units share.
#pragma once

struct _EFFECT_PLAY_WORK;

namespace effect_play_in {
// The effect the viewer played last (its text is shown), or null.
extern _EFFECT_PLAY_WORK* viewer_last;
}  // namespace effect_play_in
