#include "engine/vq_font.h"
#include "engine/vq_pkt.h"
#include "game/cam.h"
#include "sdk/gx.h"

void FontDrawStart(_PRIM_LIST* list) {
  BeginDisplayList2();
  BeginDisplay2D();
  EndDisplayList2(list, 0);
}

void FontDrawEnd(_PRIM_LIST*) { GXSetProjection(ViewScreenMatrix, GX_PERSPECTIVE); }
