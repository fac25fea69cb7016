// The model's texture table: one texture record per image of its texture
// pack, in the model's linear heap.
#include "engine/vq_gs_mdl.h"
#include "engine/vq_tex.h"
#include "engine/vqfa.h"

void CreateModelTexture(_PS2_MODEL* mdl) {
  if (mdl->tex_list) return;
  mdl->tex_list = mdl->ntex ? vq_tex_list_create(mdl->texture, u32(vqfa_extent(mdl->texture)), mdl->ntex, mdl->heap) : nullptr;
}

// Null when the model has no table or the table no such record.
_PSI_TEX* ModelGetTextureAddr(_PS2_MODEL* mdl, s32 index) {
  if (!mdl->tex_list || index < 0 || index >= mdl->tex_list->nsize) return nullptr;
  return vq_tex_list_get(mdl->tex_list, index);
}

void FreeModelTexture(_PS2_MODEL* mdl) {
  vq_tex_list_free(mdl->tex_list);
  mdl->tex_list = nullptr;
}
