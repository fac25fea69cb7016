/*
 * Derives the clip, billboard and view-direction globals from one world-to-view matrix;
 * ViewClipMatrix must already be current, since it is multiplied in here.
 */
#include "engine/vq_gs.h"
#include "engine/vq_mtx.h"
#include "sdk/gx.h"

_VU1_PARAM Vu1Param = {{}, {}, {1.0f, 1.0f, 1.0f, 1.0f}, 0, 0};
u32 gDrawModelZ;
Mtx44 WorldViewMatrix;
Mtx44 WorldClipMatrix;
Mtx44 WorldScreenMatrix;
Mtx44 WorldClipMatrixPtc;
Mtx44 BillboardMatrixXYZ;
f32 ViewVector[4];
f32 gViewPort[6];
f32 gProjectionMatrix[7];

void SetWsMatrix(const Mtx44 ws) {
  PSMTX44Concat(ViewClipMatrix, ws, WorldClipMatrix);
  PSMTX44Copy(ws, WorldScreenMatrix);
  PSMTX44Copy(ws, WorldClipMatrixPtc);
  PSMTX44Copy(WorldClipMatrix, Vu1Param.ws);
  // The camera turned back into the world: its forward axis and the
  // billboard matrix that faces it.
  static const f32 kForward[3] = {0.0f, 0.0f, 1.0f};
  PushMatrix();
  SetCurMatrix(ws);
  InverseCurMatrix();
  // 32768 is half a turn: it carries (0, 0, 1) to (0, 0, -1), so an identity ws gives that
  // ViewVector.
  RotateX(32768);
  ApplyCurMatrix33(ViewVector, kForward);
  ViewVector[3] = 0.0f;
  for (int i = 0; i < 4; ++i) Vu1Param.view_vec[i] = ViewVector[i];
  GetCurMatrix(BillboardMatrixXYZ);
  PopMatrix();
  // Copies of GX state at this moment; later changes don't reach them by themselves.
  GXGetViewportv(gViewPort);
  GXGetProjectionv(gProjectionMatrix);
}
