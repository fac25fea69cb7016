// TPL: texture palette files, the platform's container of textures. The
// file is big-endian and stays so in memory (the texel data is read by the
// graphics side in the console's byte order); binding turns its offsets into
// 32-bit addresses in place. Layout: docs/formats/tpl.md.
#pragma once
#include "base/byte_order.h"
#include "base/types.h"

inline constexpr u32 TPL_VERSION = 2142000;  // 0x0020AF30: what TPLBind accepts in word 0

struct TPLHeader {  // one image, 36 bytes
  be_u16 height;
  be_u16 width;
  be_u32 format;        // GXTexFmt / GXCITexFmt
  be_u32 data;          // offset, an address once bound
  be_u32 wrapS, wrapT;  // GXTexWrapMode
  be_u32 minFilter, magFilter;
  be_f32 LODBias;
  u8 edgeLODEnable;
  u8 minLOD;
  u8 maxLOD;
  u8 unpacked;
};
static_assert(sizeof(TPLHeader) == 36);

struct TPLClutHeader {  // one palette, 12 bytes
  be_u16 numEntries;
  u8 unpacked;
  u8 pad;
  be_u32 format;  // GXTlutFmt
  be_u32 data;    // offset, an address once bound; entries are big-endian u16
};
static_assert(sizeof(TPLClutHeader) == 12);

struct TPLDescriptor {  // 8 bytes; 0 = no image / no palette
  be_u32 textureHeader;
  be_u32 CLUTHeader;
};
static_assert(sizeof(TPLDescriptor) == 8);

struct TPLPalette {  // the file header, 12 bytes
  be_u32 versionNumber;
  be_u32 numDescriptors;
  be_u32 descriptorArray;  // offset (12 in files we write), an address once bound
};
static_assert(sizeof(TPLPalette) == 12);

// Size given to TPLBind when the caller does not know the file's length: the
// file is then only held inside the bank of game memory it lies in.
inline constexpr u32 TPL_SIZE_UNKNOWN = 0;

// Bytes from p to the end of the bank of game memory it lies in (0 when p is
// not game memory): the most any image at p can hold.
u32 tpl_bank_room(const void* p);

// Binds the file in place: every offset becomes the address it names. The
// whole file is checked first (version word, every header, palette and texel
// range inside `size` bytes, known formats, at most 1024 texels a side); a
// file that fails is left as it was and false is returned. A header that two
// descriptors share is bound once. Binding records the file's address, size
// and table address: that record, not the file's contents, tells it bound.
bool TPLBind(TPLPalette* tpl, u32 size = TPL_SIZE_UNKNOWN);
// Whether the file at tpl, of `size` bytes, is one TPLBind bound, still as
// binding left it: its table where binding put it, and every address inside
// both the size binding checked and `size`.
bool TPLIsBound(const TPLPalette* tpl, u32 size = TPL_SIZE_UNKNOWN);
// Descriptor id of a bound file, or null when id is out of range or the file
// is not one binding recorded at this address.
TPLDescriptor* TPLGet(TPLPalette* tpl, u32 id);
// The image and palette of a bound descriptor (null when absent).
TPLHeader* TPLGetHeader(const TPLDescriptor* d);
TPLClutHeader* TPLGetClutHeader(const TPLDescriptor* d);
void* TPLGetImageData(const TPLHeader* h);
void* TPLGetClutData(const TPLClutHeader* c);
