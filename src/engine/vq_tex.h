// Textures: TPL and "TPLE" images bound in place and described by a texture
// record holding the graphics objects; loading a record for drawing; image
// and palette frames; the texture table of a model.
#pragma once
#include "engine/endian.h"
#include "base/types.h"
#include "sdk/gx.h"
#include "sdk/tpl.h"

struct _LinearHeap;

// Texture flags: word 0 of an engine TPL (where the platform keeps the version).
enum : s32 {
  TEX_FLAG_TRANS = 0x1,           // translucent texels
  TEX_FLAG_COMBINE = 0x2,         // combiner texture (point sampling, TexSet2)
  TEX_FLAG_OWN_CLUT = 0x10000,    // the record owns cdata
  TEX_FLAG_OWN_DATA = 0x20000,    // the record owns data
};

inline constexpr u32 TEX_ID_TIM2 = 0x54494D32;  // "TIM2"
inline constexpr u32 TEX_ID_TPLE = 0x54504C45;  // "TPLE"
inline constexpr int TEX_MAX_IMAGES = 4;

// Several TPL images (animation frames) and raw palettes behind one header.
// Big-endian, as the engine's tools write it.
struct _TEX_EXT {
  be_u32 cnk_id;  // "TPLE"
  be_s32 pal_num;
  be_s32 pal_size;    // bytes per palette
  be_s32 pal_offset;  // from the header
  be_s32 image_num;
  be_s32 image_size;  // bytes per image before rounding up to 32
  be_s32 image_offset;
  char name[32];
};
static_assert(sizeof(_TEX_EXT) == 60);

struct _TEX_SYS {
  ptr32<void> prev, next;
  u32 tbp;
  s32 size;
  s32 flag;
};

// The texture record.
struct _PSI_TEX {
  _TEX_SYS sys;
  u64 tex0, tex1, t_tex0;  // graphics-register images of the old format, unused
  u16 w, h;                // size of the last image bound
  ptr32<void> data;        // texels of the last image bound
  u16 cw, ch;
  ptr32<void> cdata;       // palette of the last image that has one
  u8 ntex;                 // images of the TPL, at most 4
  s32 flag;                // TEX_FLAG_*
  ptr32<void> head;        // the image given: TPL or "TPLE" header
  GXTexObj tex_obj[TEX_MAX_IMAGES];
  GXTlutObj clut_obj[TEX_MAX_IMAGES];
};

// Texture table of a model: this head, then one record per texture of its
// texture pack and room for one more.
struct _TEX_LIST {
  s32 nsize;  // records in use (the pack's texture count)
  s32 tsize;  // bytes per record
  s32 ref;    // models sharing the table
  s32 pad;
};

// Size of an image when its caller does not know it: the image is then only
// held inside the bank of game memory it lies in.
inline constexpr u32 TEX_SIZE_UNKNOWN = TPL_SIZE_UNKNOWN;

// Binds img in place (once: a bound TPL is not bound again) and fills rec.
// A "TIM2" image leaves rec untouched. A malformed image (an offset outside
// `size` bytes, an unknown format) leaves the record without images and adds
// a line to the developer message list.
_PSI_TEX* PsiTexInit(_PSI_TEX* rec, void* img, u32 size = TEX_SIZE_UNKNOWN);
void tpl_init(_PSI_TEX* rec, TPLPalette* tpl);
_PSI_TEX* PsiCreateTex(void* img, u32 size = TEX_SIZE_UNKNOWN);
void PsiTexFree(_PSI_TEX* rec);

// Record the texture state for drawing; the number of TEV stages used.
s32 TexSet(_PSI_TEX* rec);
s32 TexSet2(_PSI_TEX* rec);
void TexSetImageFrame(_PSI_TEX* rec, s32 frame);
void TexSetPaletteFrame(_PSI_TEX* rec, s32 frame);
const char* TexGetName(const _PSI_TEX* rec);
s32 TexGetImageNum(const _PSI_TEX* rec);

// The model texture table over a texture pack of `pack_size` bytes (the
// pack's little-endian directory, one image per entry); a pack that fails
// its check gives a table of empty records. The model unit's CreateModelTexture,
// ModelGetTextureAddr and FreeModelTexture call these with the model's
// texture pack, count and linear heap.
_TEX_LIST* vq_tex_list_create(void* texture_pack, u32 pack_size, s32 ntex, _LinearHeap* heap);
_PSI_TEX* vq_tex_list_get(_TEX_LIST* list, s32 i);
// Frees what the records own (2 frames late), and the table itself when it is
// a heap block of its own; a table inside a linear heap goes with the heap.
void vq_tex_list_free(_TEX_LIST* list);
