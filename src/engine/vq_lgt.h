// Lights: eight slots reset to a default set every frame, written by the
// field pass, and turned into one display list for the lighting hardware
// (the light packet), rebuilt only after a slot has changed.
#pragma once
#include "base/types.h"
#include "sdk/gx.h"

struct _GS_RGBAF {
  f32 r, g, b, a;
};

// The sense of `dir`. A directional light travels along it: the packet
// places the light far away at -dir. A spot's (type 3) `dir` points from the
// lit area back toward the light: the field code stores its key's direction
// negated, and prelighting takes v . dir with v the vector toward the light.
// The light packet records -normalise(view x dir), the direction the spot
// points, which is what GXInitLightDir takes on the console.
struct _LIGHT {
  f32 pos[4];        // point or spot light position, world space
  f32 dir[4];        // light direction, world space (w 0); see below for its sense
  f32 ka, kb, kc;    // distance attenuation 1 / (ka + kb d + kc d^2)
  f32 radius;        // not consulted by the lighting
  _GS_RGBAF ambient, diffuse, specular;
  f32 spot_s;        // spot exponent (prelighting only)
  f32 spot_c;        // cosine of the cone's half angle; > 0 makes a spot light
  s32 flag;          // LIGHT_OFF
  s32 type;          // LIGHT_DIRECTIONAL, LIGHT_POINT; anything else: no light
  f32 spot_mtx[4][4];
};

enum : s32 { LIGHT_OFF = 0x1 };
enum : s32 { LIGHT_DIRECTIONAL = 1, LIGHT_POINT = 3 };
enum : s32 { LIGHT_FLAG_NO_POINT = 0x10 };  // gLightFlag: point and spot lights left out of the hardware

inline constexpr int kLightMax = 8;
inline constexpr int kPointLightMax = 32;

struct _POINT_LIGHT {
  f32 pos[4];
  f32 color[4];
  s32 flag;
  f32 factor;
  f32 k2;
  f32 radius;
};

extern _LIGHT gLight[kLightMax];
extern char g_vu1_light_changed;
extern void* gLightPacketData;
extern s32 gLightPacketSize;
extern s32 gLightFlag;
extern _POINT_LIGHT* ScenePointLight[kPointLightMax];
extern u16 nScenePointLight;
extern u16 nScreenPointLight;
// Scale of the field lights; every scene change sets 1.0.
extern f32 MapLightScale;

// Setters (slot numbers 0 to 7 are not checked); each marks the slots changed.
void SetLight(s32 i, s32 type, const f32 dir[4]);
void SetLightPos(s32 i, const f32 pos[4]);
void SetLightColorF(s32 i, s32 which, const f32 rgba[4]);  // 0 ambient, 1 diffuse, 2 specular
void SetLightAtt(s32 i, f32 ka, f32 kb, f32 kc);
void SetLightSpot(s32 i, const f32 pos[4], f32 spot_s, f32 spot_c);
void SetDirLight(const void* light_set);  // does nothing
s32 DeleteAllPointLight();
void SetDefaultLight();
u32 get_gx_color(const f32 rgba[4]);

// The light packet at the packet cursor, seen through WorldViewMatrix: built
// when a slot has changed since the last one (or none was built yet), else
// the last one; returns gLightPacketData.
void* MakeLightPacket();
// Queues the light packet for the model being drawn: into NormalPrim and
// TransPrim with gDrawModelZ, ahead of the model's own packets. Returns 0.
s32 SendLightParam2();

// MakeLightPacket at `cursor` with `room` bytes there: *used receives the
// bytes taken (0 when the last packet was reused). A packet that does not
// fit is recorded empty and rebuilt at the next call.
void* MakeLightPacketAt(void* cursor, const Mtx44 world_view, u32* used, u32 room = 262144);
// The cut-off angle in whole degrees for a spot cosine (8 to 90).
s32 light_spot_cutoff(f32 spot_c);
