// The field file's record layouts: sizes and offsets as the format gives them.
#include <gtest/gtest.h>
#include "engine/endian.h"
#include "engine/vq_fld.h"

TEST(FldLayout, DescriptionsAreSound) {
  // A sound layout gives null from the check; the layout's name is printed with a failure, as the
  // loop would not show which one broke.
  for (const Layout* l :
       {&kFldChunkLayout, &kFldHdrLayout, &kFldMapLayout, &kFldObjFileLayout, &kFldMdlLayout,
        &kFldMdlDataLayout, &kFldMdlExtLayout, &kFldEtcLayout, &kFldOptLayout, &kFldSeqLayout,
        &kFldSeqObjLayout, &kFldGrpLayout, &kFldMotLayout, &kFldSeqKeyLayout, &kFldEmvKeyLayout,
        &kFldPmvKeyLayout, &kFldLgtKeyLayout, &kFldFogKeyLayout, &kFldPamLayout, &kFldPamDataLayout,
        &kFldPlpLayout, &kFldPlpDataLayout, &kFldTexLayout, &kFldTexTblLayout, &kFldTexTblDataLayout})
    EXPECT_EQ(layout_check(*l), nullptr) << l->name;
  struct Case { const Layout* l; u32 size; };
  // Records stored in a row are stepped through by these sizes, so a wrong one shifts every record
  // after the first. A camera key, for example, is a 4-byte frame and three vectors of 12 bytes,
  // 40 in all.
  const Case sizes[] = {{&kFldHdrLayout, 160}, {&kFldObjFileLayout, 64}, {&kFldMdlDataLayout, 32},
                        {&kFldMdlExtLayout, 16}, {&kFldEtcLayout, 48}, {&kFldSeqObjLayout, 16},
                        {&kFldMotLayout, 32}, {&kFldSeqKeyLayout, 8}, {&kFldEmvKeyLayout, 40},
                        {&kFldPmvKeyLayout, 40}, {&kFldLgtKeyLayout, 112}, {&kFldFogKeyLayout, 32},
                        {&kFldMapLayout, 16}, {&kFldMdlLayout, 16}, {&kFldGrpLayout, 12},
                        {&kFldPamDataLayout, 8}};
  for (const Case& c : sizes) EXPECT_EQ(c.l->size, c.size) << c.l->name;
  // A name the layout lacks gives null, as the last check shows, so a field renamed in a layout
  // has to be renamed here too.
  EXPECT_EQ(layout_find(kFldHdrLayout, "flag")->offset, 32u);
  EXPECT_EQ(layout_find(kFldObjFileLayout, "mdl_id")->offset, 28u);
  EXPECT_EQ(layout_find(kFldObjFileLayout, "uid")->offset, 44u);
  EXPECT_EQ(layout_find(kFldObjFileLayout, "alpha")->offset, 60u);
  EXPECT_EQ(layout_find(kFldMdlDataLayout, "atb")->offset, 28u);
  EXPECT_EQ(layout_find(kFldEtcLayout, "fov")->offset, 12u);
  EXPECT_EQ(layout_find(kFldMotLayout, "key_size")->offset, 10u);
  EXPECT_EQ(layout_find(kFldMotLayout, "_repeat_num")->offset, 28u);
  EXPECT_EQ(layout_find(kFldLgtKeyLayout, "pc")->offset, 96u);
  // FSEq's cur_frame is left in file order.
  EXPECT_EQ(layout_find(kFldSeqObjLayout, "cur_frame"), nullptr);
}

TEST(FldLayout, ChunkIdsAreTheFileCharactersReadLittleEndian) {
  // Three ids of four characters stand back to back, read at offsets 0, 4 and 8. The first
  // character lands in the lowest byte: FHDR reads as 0x52444846. The explicit little-endian load
  // keeps this the same on a host of either byte order.
  const char file[] = "FHDRFSEqF2Og";
  EXPECT_EQ(load_le32(file), static_cast<u32>(FLD_CNK_FHDR));
  EXPECT_EQ(load_le32(file + 4), static_cast<u32>(FLD_CNK_FSEQ));
  EXPECT_EQ(load_le32(file + 8), static_cast<u32>(FLD_CNK_F2OG));
}
