// Layouts of the motion records that preparation converts in place and the
// writer tool fills by name.
#include "engine/vq_mot.h"

namespace {
// These entries cover only the fixed head. The address fields still hold offsets after this
// conversion; convert adds the image base afterwards, and only for the parts whose flags are set.
constexpr LayoutField kHeadFields[] = {
    GH_FIELD(_PS2_MOTION, start_frame, F32), GH_FIELD(_PS2_MOTION, end_frame, F32),
    GH_FIELD(_PS2_MOTION, frame_rate, F32),  GH_FIELD(_PS2_MOTION, nobj, S32),
    GH_FIELD(_PS2_MOTION, flag, S32),        GH_FIELD(_PS2_MOTION, list_num, S32),
    GH_FIELD(_PS2_MOTION, pad1, S32),        GH_FIELD(_PS2_MOTION, pad2, S32),
    GH_FIELD(_PS2_MOTION, shape_mot, Addr32), GH_FIELD(_PS2_MOTION, mtl_mot, Addr32),
    GH_FIELD(_PS2_MOTION, morph_mot, Addr32), GH_FIELD(_PS2_MOTION, ext, Addr32),
};
constexpr LayoutField kAnimFields[] = {
    GH_FIELD(_PS2_ANIM, npos, U16),     GH_FIELD(_PS2_ANIM, nrot, U16),
    GH_FIELD(_PS2_ANIM, nscl, U16),     GH_FIELD(_PS2_ANIM, nopt, U16),
    GH_FIELD(_PS2_ANIM, flag, S32),     GH_FIELD(_PS2_ANIM, opt, Addr32),
    GH_FIELD(_PS2_ANIM, rot, Addr32),   GH_FIELD(_PS2_ANIM, pad, S32),
    GH_FIELD(_PS2_ANIM, base_pos, F32), GH_FIELD(_PS2_ANIM, pos, Addr32),
    GH_FIELD(_PS2_ANIM, base_rot, F32), GH_FIELD(_PS2_ANIM, base_scl, F32),
    GH_FIELD(_PS2_ANIM, scl, Addr32),
};
// next is a plain U32 because convert_morph_chain uses the stored value only as a zero or nonzero
// mark, then writes an address worked out from the key count.
constexpr LayoutField kMorphFields[] = {
    GH_FIELD(_PS2_MORPH_MOTION, nkey, U16),   GH_FIELD(_PS2_MORPH_MOTION, morph_idx, U16),
    GH_FIELD(_PS2_MORPH_MOTION, weight, F32), GH_FIELD(_PS2_MORPH_MOTION, key, Addr32),
    GH_FIELD(_PS2_MORPH_MOTION, next, U32),
};
constexpr LayoutField kExtFields[] = {
    GH_FIELD(_PS2_MOTION_EXT, name_crc, Addr32),
    GH_FIELD(_PS2_MOTION_EXT, se, Addr32),
    GH_FIELD(_PS2_MOTION_EXT, yobi, S32),
};
}  // namespace

// The size is 48, the head without its tracks, matching kHead in the checker. Tracks start right
// behind it and are converted one at a time through kAnimLayout, so a larger size here would reach
// into them.
const Layout kMotionHeadLayout{"_PS2_MOTION", 48, kHeadFields};
const Layout kAnimLayout{"_PS2_ANIM", sizeof(_PS2_ANIM), kAnimFields};
const Layout kMorphMotionLayout{"_PS2_MORPH_MOTION", sizeof(_PS2_MORPH_MOTION), kMorphFields};
const Layout kMotionExtLayout{"_PS2_MOTION_EXT", sizeof(_PS2_MOTION_EXT), kExtFields};
