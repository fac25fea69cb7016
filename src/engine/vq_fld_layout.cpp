// Layouts of the field file's records: the conversion walk, the checks and
// the writer tool read them.
#include "engine/vq_fld.h"

namespace {
// Describes the field file's records as tables, each entry naming a member and the kind of value
// it holds. The arrays at the top feed the Layout constants at the bottom, which add a record name
// and a byte size. Where a record ends in a variable run of elements, the size stops at that run
// and covers only the fixed head. A member added to a file record needs an entry of the right
// width here, or code driven by the tables will not know of it.
constexpr LayoutField kChunkFields[] = {
    GH_FIELD(_FLD_CHUNK, cnk_id, U32),
    GH_FIELD(_FLD_CHUNK, cnk_size, U32),
};
// The byte order is itself read from this flag, so it must be settled before the table can be
// applied. Bit 0x10 of byte +34 is 0x1000 when the word at +32 is read big-endian, but 0x100000
// when read little-endian.
constexpr LayoutField kHdrFields[] = {GH_FIELD(_FLD_HDR, flag, S32)};
constexpr LayoutField kMapFields[] = {
    GH_FIELD(_FLD_MAP, nobj, S32),
    GH_FIELD(_FLD_MAP, flag, S32),
};
// Lists only what the file stores. Members the draw pass uses at run time, such as mtx and
// far_clip, have no entry.
constexpr LayoutField kObjFileFields[] = {
    GH_FIELD(_FLD_OBJ, pos, F32),
    GH_FIELD(_FLD_OBJ, id, S32),
    GH_FIELD(_FLD_OBJ, rot, F32),
    GH_FIELD(_FLD_OBJ, mdl_id, S32),
    GH_FIELD(_FLD_OBJ, scl, F32),
    GH_FIELD(_FLD_OBJ, uid, S32),
    GH_FIELD(_FLD_OBJ, flag, S32),
    GH_FIELD(_FLD_OBJ, pri, S32),
    GH_FIELD(_FLD_OBJ, model, Addr32),
    GH_FIELD(_FLD_OBJ, alpha, S32),  // the far-clip distance in the file
};
constexpr LayoutField kMdlFields[] = {
    GH_FIELD(_FLD_MDL, nmdl, S32),
    GH_FIELD(_FLD_MDL, reserve, S32),
};
// addr, name, ext and atb arrive as offsets from the start of the image, and fld_mdl_decode adds
// the base to them. Byte order must be put right before that, since swapping a finished pointer
// would ruin it. Zero in ext or atb means there is none.
constexpr LayoutField kMdlDataFields[] = {
    GH_FIELD(_FLD_MDL_DATA, addr, Addr32),
    GH_FIELD(_FLD_MDL_DATA, size, S32),
    GH_FIELD(_FLD_MDL_DATA, gmo, Addr32),
    GH_FIELD(_FLD_MDL_DATA, flag, S32),
    GH_FIELD(_FLD_MDL_DATA, ext, Addr32),
    GH_FIELD(_FLD_MDL_DATA, common_id, S32),
    GH_FIELD(_FLD_MDL_DATA, name, Addr32),
    GH_FIELD(_FLD_MDL_DATA, atb, Addr32),
};
// The three floats steer near_fade: the distance where fading is complete, the distance where it
// starts, and the alpha left at the end.
constexpr LayoutField kMdlExtFields[] = {
    GH_FIELD(_FLD_MDL_EXT, vanish_max, F32),
    GH_FIELD(_FLD_MDL_EXT, vanish_range, F32),
    GH_FIELD(_FLD_MDL_EXT, vanish_alpha, F32),
    GH_FIELD(_FLD_MDL_EXT, mdl_id, S32),
};
// bg_color is Bytes because it is read one byte at a time. Bytes 10 20 30 FF pack to 0x102030FF in
// fld_set_light; swapped as a word they would give 0xFF302010.
constexpr LayoutField kEtcFields[] = {
    GH_FIELD(_FLD_ETC, bg_color, Bytes),
    GH_FIELD(_FLD_ETC, fov, F32),
    GH_FIELD(_FLD_ETC, height, F32),
    GH_FIELD(_FLD_ETC, dist, F32),
    GH_FIELD(_FLD_ETC, limit_r, F32),
    GH_FIELD(_FLD_ETC, limit_l, F32),
    GH_FIELD(_FLD_ETC, limit_u, F32),
    GH_FIELD(_FLD_ETC, limit_d, F32),
    GH_FIELD(_FLD_ETC, reserve, S32),
};
constexpr LayoutField kOptFields[] = {GH_FIELD(_FLD_OPT, yobi, F32)};
constexpr LayoutField kSeqFields[] = {GH_FIELD(_FLD_SEQ, nseq, S32)};
// Widths matter as much as order. Big-endian halves 1 and 2 are bytes 00 01 00 02; reversed as one
// 32-bit word they read back as 2 and 1, so neighbours would trade places.
constexpr LayoutField kSeqObjFields[] = {
    GH_FIELD(_FLD_SEQ_OBJ, obj_id, S16),
    GH_FIELD(_FLD_SEQ_OBJ, seq_id, S16),
    GH_FIELD(_FLD_SEQ_OBJ, grp_id, S16),
    GH_FIELD(_FLD_SEQ_OBJ, start_delay, S16),
    GH_FIELD(_FLD_SEQ_OBJ, repeat_delay, S16),
    GH_FIELD(_FLD_SEQ_OBJ, repeat_num, S16),
};
constexpr LayoutField kGrpFields[] = {GH_FIELD(_FLD_SEQ_DATA, ngrp, S32)};
// Mixes 16-bit members with 32-bit ones, so it cannot be treated as a plain run of words.
constexpr LayoutField kMotFields[] = {
    GH_FIELD(_FLD_MOT, flag, S16),
    GH_FIELD(_FLD_MOT, nkey, S16),
    GH_FIELD(_FLD_MOT, repeat_num, S16),
    GH_FIELD(_FLD_MOT, start_delay, S16),
    GH_FIELD(_FLD_MOT, repeat_delay, S16),
    GH_FIELD(_FLD_MOT, key_size, S16),
    GH_FIELD(_FLD_MOT, cur_frame, S32),
    GH_FIELD(_FLD_MOT, end_frame, S32),
    GH_FIELD(_FLD_MOT, obj_id, S32),
    GH_FIELD(_FLD_MOT, _start_delay, S32),
    GH_FIELD(_FLD_MOT, _repeat_num, S32),
};
// This and the four key tables after it all begin with a 32-bit frame; the rest of each key
// differs by track type.
constexpr LayoutField kSeqKeyFields[] = {
    GH_FIELD(_FLD_SEQ_KEY, frame, S32),
    GH_FIELD(_FLD_SEQ_KEY, shape_id, S32),
};
constexpr LayoutField kEmvKeyFields[] = {
    GH_FIELD(_FLD_EMV_KEY, frame, S32),
    GH_FIELD(_FLD_EMV_KEY, pos, F32),
    GH_FIELD(_FLD_EMV_KEY, tag, F32),
    GH_FIELD(_FLD_EMV_KEY, vec, F32),
};
constexpr LayoutField kPmvKeyFields[] = {
    GH_FIELD(_FLD_PMV_KEY, frame, S32),
    GH_FIELD(_FLD_PMV_KEY, pos, F32),
    GH_FIELD(_FLD_PMV_KEY, rot, F32),
    GH_FIELD(_FLD_PMV_KEY, scl, F32),
};
constexpr LayoutField kLgtKeyFields[] = {
    GH_FIELD(_FLD_LGT_KEY, frame, S32),
    GH_FIELD(_FLD_LGT_KEY, ki, F32),
    GH_FIELD(_FLD_LGT_KEY, kj, F32),
    GH_FIELD(_FLD_LGT_KEY, kk, F32),
    GH_FIELD(_FLD_LGT_KEY, amb, F32),
    GH_FIELD(_FLD_LGT_KEY, diffuse, F32),
    GH_FIELD(_FLD_LGT_KEY, spec, F32),
    GH_FIELD(_FLD_LGT_KEY, pos, F32),
    GH_FIELD(_FLD_LGT_KEY, dir, F32),
    GH_FIELD(_FLD_LGT_KEY, pe, F32),
    GH_FIELD(_FLD_LGT_KEY, pc, F32),
    GH_FIELD(_FLD_LGT_KEY, reserv, S32),
};
constexpr LayoutField kFogKeyFields[] = {
    GH_FIELD(_FLD_FOG_KEY, frame, S32),
    GH_FIELD(_FLD_FOG_KEY, nz, F32),
    GH_FIELD(_FLD_FOG_KEY, fz, F32),
    GH_FIELD(_FLD_FOG_KEY, reserve, S32),
    GH_FIELD(_FLD_FOG_KEY, color, F32),
};
constexpr LayoutField kPamFields[] = {GH_FIELD(_FLD_PAM, npam, S32)};
constexpr LayoutField kPamDataFields[] = {
    GH_FIELD(_FLD_PAM_DATA, nclut, S16),
    GH_FIELD(_FLD_PAM_DATA, flag, S16),
};
constexpr LayoutField kPlpFields[] = {GH_FIELD(_FLD_PLP, nplp, S32)};
constexpr LayoutField kPlpDataFields[] = {
    GH_FIELD(_FLD_PLP_DATA, obj_id, S16),
    GH_FIELD(_FLD_PLP_DATA, mtl_id, S16),
    GH_FIELD(_FLD_PLP_DATA, pam_id, S16),
    GH_FIELD(_FLD_PLP_DATA, tex_id, S16),
};
// Only the count is listed. The ntex image offsets that fld_tex_decode turns into pointers lie
// beyond this head and need handling of their own.
constexpr LayoutField kTexFields[] = {GH_FIELD(_FLD_TEX, ntex, S32)};
constexpr LayoutField kTexTblFields[] = {GH_FIELD(_FLD_TEX_TBL, ntbl, S32)};
// The indices are signed, so 0xFFFF reads as -1 and tbl_target skips the record as out of range.
constexpr LayoutField kTexTblDataFields[] = {
    GH_FIELD(_FLD_TEX_TBL_DATA, tex_id, S16),
    GH_FIELD(_FLD_TEX_TBL_DATA, mtl_id, S16),
    GH_FIELD(_FLD_TEX_TBL_DATA, mdl_id, S16),
    GH_FIELD(_FLD_TEX_TBL_DATA, pad, S16),
};
}  // namespace

const Layout kFldChunkLayout{"_FLD_CHUNK", sizeof(_FLD_CHUNK), kChunkFields};
const Layout kFldHdrLayout{"_FLD_HDR", sizeof(_FLD_HDR), kHdrFields};
// The size ends where obj begins, so the parts are not counted in it.
const Layout kFldMapLayout{"_FLD_MAP", offsetof(_FLD_MAP, obj), kMapFields};
// Uses the file's own record size, because sizeof(_FLD_OBJ) would measure the structure used in
// memory.
const Layout kFldObjFileLayout{"_FLD_OBJ file form", FLD_OBJ_FILE_SIZE, kObjFileFields};
const Layout kFldMdlLayout{"_FLD_MDL", offsetof(_FLD_MDL, data), kMdlFields};
const Layout kFldMdlDataLayout{"_FLD_MDL_DATA", sizeof(_FLD_MDL_DATA), kMdlDataFields};
const Layout kFldMdlExtLayout{"_FLD_MDL_EXT", sizeof(_FLD_MDL_EXT), kMdlExtFields};
const Layout kFldEtcLayout{"_FLD_ETC", sizeof(_FLD_ETC), kEtcFields};
const Layout kFldOptLayout{"_FLD_OPT", sizeof(_FLD_OPT), kOptFields};
const Layout kFldSeqLayout{"_FLD_SEQ", offsetof(_FLD_SEQ, obj), kSeqFields};
const Layout kFldSeqObjLayout{"_FLD_SEQ_OBJ", sizeof(_FLD_SEQ_OBJ), kSeqObjFields};
// Covers the ngrp count alone; the tracks behind it are described by kFldMotLayout and the key
// layouts.
const Layout kFldGrpLayout{"_FLD_SEQ_DATA", offsetof(_FLD_SEQ_DATA, grp), kGrpFields};
const Layout kFldMotLayout{"_FLD_MOT", sizeof(_FLD_MOT), kMotFields};
const Layout kFldSeqKeyLayout{"_FLD_SEQ_KEY", sizeof(_FLD_SEQ_KEY), kSeqKeyFields};
const Layout kFldEmvKeyLayout{"_FLD_EMV_KEY", sizeof(_FLD_EMV_KEY), kEmvKeyFields};
const Layout kFldPmvKeyLayout{"_FLD_PMV_KEY", sizeof(_FLD_PMV_KEY), kPmvKeyFields};
const Layout kFldLgtKeyLayout{"_FLD_LGT_KEY", sizeof(_FLD_LGT_KEY), kLgtKeyFields};
const Layout kFldFogKeyLayout{"_FLD_FOG_KEY", sizeof(_FLD_FOG_KEY), kFogKeyFields};
const Layout kFldPamLayout{"_FLD_PAM", offsetof(_FLD_PAM, data), kPamFields};
// Stops before clut, whose entries no table here describes.
const Layout kFldPamDataLayout{"_FLD_PAM_DATA", offsetof(_FLD_PAM_DATA, clut), kPamDataFields};
const Layout kFldPlpLayout{"_FLD_PLP", offsetof(_FLD_PLP, data), kPlpFields};
const Layout kFldPlpDataLayout{"_FLD_PLP_DATA", sizeof(_FLD_PLP_DATA), kPlpDataFields};
const Layout kFldTexLayout{"_FLD_TEX", offsetof(_FLD_TEX, tex), kTexFields};
const Layout kFldTexTblLayout{"_FLD_TEX_TBL", offsetof(_FLD_TEX_TBL, data), kTexTblFields};
// A whole fixed-size record, so sizeof also gives the step from one table entry to the next.
const Layout kFldTexTblDataLayout{"_FLD_TEX_TBL_DATA", sizeof(_FLD_TEX_TBL_DATA), kTexTblDataFields};
