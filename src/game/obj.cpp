#include "game/obj.h"

// An empty ring: the head points at itself both ways.
_OBJECT ObjectRoot{&ObjectRoot, &ObjectRoot};
_OBJECT* Player1;
_OBJECT* Player2;
f32 ObjAlphaScale = 1.0f;
