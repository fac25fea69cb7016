// The model writer computes its matrices with the engine's matrix code; a
// caller in the middle of drawing keeps its current matrix and stack level.
#include <gtest/gtest.h>
#include <cstring>
#include "engine/vq_mtx.h"
#include "tools/lib/mdl_writer.h"

TEST(ModelWriter, KeepsTheCallersCurrentMatrixAndStackLevel) {
  InitMatrixSystem();
  TranslateXYZ(1, 2, 3);
  PushMatrix();
  ScaleXYZ(2, 2, 2);
  Mtx44 before, below;
  GetCurMatrix(before);
  const MtxPtr level = GetCurMatrixPtr();
  std::memcpy(below, CpuMatrixStack[0], sizeof below);

  MdlDesc d = mdl_figure();
  MdlObject head{.name = "head", .parent = 0};
  head.pos[1] = -40;
  head.base_matrix = true;  // the base-matrix pass works on the stack too
  d.objects.push_back(head);
  mdl_build(d);

  EXPECT_EQ(GetCurMatrixPtr(), level);
  Mtx44 after;
  GetCurMatrix(after);
  EXPECT_EQ(std::memcmp(after, before, sizeof after), 0);
  EXPECT_EQ(std::memcmp(CpuMatrixStack[0], below, sizeof below), 0);
  PopMatrix();
}
