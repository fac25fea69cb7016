// A model's texture table for the fuzz targets that do not bind textures:
// one record stands for every entry.
#pragma once
#include "engine/vq_tex.h"

static _TEX_LIST g_list;
static _PSI_TEX g_rec;
_TEX_LIST* vq_tex_list_create(void*, u32, s32 ntex, _LinearHeap*) {
  g_list = _TEX_LIST{ntex, s32(sizeof(_PSI_TEX)), 1, 0};
  return &g_list;
}
_PSI_TEX* vq_tex_list_get(_TEX_LIST*, s32) { return &g_rec; }
void vq_tex_list_free(_TEX_LIST*) {}
