// Inside the field unit: the bounds pass, the conversion walk and the
// embedded images, shared by its source files.
#pragma once
#include <vector>
#include "engine/vq_fld.h"

// Byte order of an image's words.
enum class FldOrder : u8 { Little, Big };

// Big-endian when bit 0x1000 of the header flag, read big-endian, is set
// (byte +34, bit 0x10). The image must hold at least 36 bytes.
FldOrder fld_image_order(const void* image);

// What the bounds pass learns that set-up needs: the byte extent of each
// plain FTEX image (up to the next record or image of the file).
struct FldScan {
  std::vector<u64> tex_extent;
};

// Checks an image of `size` bytes, reading it in `order`, touching nothing:
// the chain (FHDR first, FMAP and FMDL present, each of FHDR, FMAP, FMDL and
// FTEX once), every count, offset, track and key size, name and embedded
// image inside the image and aligned, and no two regions that set-up
// converts or patches overlapping (nor a name or wall chunk over one).
// Null when sound, else a static message.
const char* fld_check(const void* image, u64 size, FldOrder order, FldScan* scan);

// Converts a checked image from `order` to host order in place.
void fld_convert(void* image, FldOrder order);

// Set-up with the image's size given (fld_init2 takes it from the heap).
_FLD_ENV* fld_init2_size(_FLD_HDR* hdr, u64 size, s32 opt);

// Decodes and binds the FTEX images (false: out of memory).
bool fld_tex_decode(_FLD_ENV* fld, const FldScan& scan);
// Decodes and prepares the FMDL models (false: out of memory).
bool fld_mdl_decode(_FLD_ENV* fld);
// The FTTB texture table over the prepared models (false: out of memory).
bool fld_tex_table(_FLD_ENV* fld, _FLD_TEX_TBL* tbl);

// Frees what set-up made, also of a field whose set-up stopped part-way.
void fld_release(_FLD_ENV* fld);

// Model record of a part; null for an index outside FMDL.
_FLD_MDL_DATA* fld_obj_mdl(const _FLD_ENV* fld, const _FLD_OBJ* obj);
