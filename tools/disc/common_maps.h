// The common map objects' field images (tools/disc/common_maps.cpp).
#pragma once
#include <vector>
#include "tools/lib/map_writer.h"

// The open models of the global data: the chest's lid opening over 20
// frames, the found key rising and turning over 30, the deposit's three
// pieces flying apart over 15, the broken deposit (still).
MapDesc map_common_chest_open();
MapDesc map_common_key_found();
MapDesc map_common_rock_break();
MapDesc map_common_rock_broken();
// "common/system/a_ptent01_1.map": the tent unfolding over 40 frames.
MapDesc map_common_tent();

// A closed common object on a field: its model is named as the common
// pack's entry ("t_box01", "hkey01", "kouseki", "r_post", "save_post001",
// any other name a sign), so the part takes that entry's common id.
struct CommonPartDesc {
  const char* model;
  s32 uid;
  f32 x, y, z, rot_y;  // rot_y in radians
};
// Adds the objects' models (once each, with their walls) and parts.
void map_common_parts(MapDesc& d, const std::vector<CommonPartDesc>& parts);
// The common pack's named entries of these objects: {common id, name}.
struct CommonPackName {
  s32 id;
  const char* name;
};
inline constexpr CommonPackName kCommonPackNames[] = {
    {69, "kouseki"}, {40, "kanban01"}, {135, "hkey01"}, {137, "t_box01"}, {152, "r_post"}, {153, "save_post001"},
};
