// Immediate drawing utilities: the shared table of textures made from image
// data (one entry per image and primitive list, counted by its users).
#pragma once
#include "engine/types.h"
#include "engine/vq_tex.h"

struct _PRIM_LIST;

struct _U_TEX_ENTRY {
  _PSI_TEX* tex;      // made by PsiCreateTex
  void* addr;         // the image it was made from
  _PRIM_LIST* plist;  // the list its users draw into: part of the key
  s32 smf;            // users; 0 = free
  s32 set_time;       // FrameCount when filled
};

inline constexpr int kUTexMax = 128;
extern _U_TEX_ENTRY tex_info[kUTexMax];
extern s32 tex_info_init;
extern s32 tex_smf;

// The entry for (plist, addr), made on first use. At most 127 entries are in
// use at once; past that the request is reported and null is returned.
_U_TEX_ENTRY* _u_tex_cre(_PRIM_LIST* plist, void* addr);
// Drops one user; the last one frees the texture record and the entry.
void u_tex_del(_U_TEX_ENTRY* entry);
