// Module data of the second bed (playerBed_func2): where it lays the player,
// x, y, z and the facing. A module with another second bed defines its own;
// this default is scene012's.
#include "scp_src/common/scene.h"

SCP_LIB extern const f32 c_bed_pos2[4] = {733.9f, 0.0f, -785.5f, 57890.0f};
