// The exit-ride station's data: the boarding and alighting places of the
// riders and the two ends' records. A station module with other ends or
// wagons defines its own.
#include "scp_src/common/scene.h"

// Place i of rider slot i; the +z end mirrors the -z end with x swapped.
SCP_LIB f32 ride_point[2][kRideMembers][4] = {
    {{-13.5f, 0.0f, -3476.0f, 32768.0f},
     {13.5f, 0.0f, -3476.0f, 32768.0f},
     {-13.5f, 0.0f, -3504.0f, 32768.0f},
     {13.5f, 0.0f, -3504.0f, 32768.0f},
     {-13.5f, 0.0f, -3532.0f, 32768.0f},
     {13.5f, 0.0f, -3532.0f, 32768.0f}},
    {{13.5f, 0.0f, 3476.0f, 0.0f},
     {-13.5f, 0.0f, 3476.0f, 0.0f},
     {13.5f, 0.0f, 3504.0f, 0.0f},
     {-13.5f, 0.0f, 3504.0f, 0.0f},
     {13.5f, 0.0f, 3532.0f, 0.0f},
     {-13.5f, 0.0f, 3532.0f, 0.0f}},
};

SCP_LIB f32 ride_off_point[2][kRideMembers][4] = {
    {{13.5f, 0.0f, -3726.0f, 0.0f},
     {-13.5f, 0.0f, -3726.0f, 0.0f},
     {13.5f, 0.0f, -3754.0f, 0.0f},
     {-13.5f, 0.0f, -3754.0f, 0.0f},
     {13.5f, 0.0f, -3782.0f, 0.0f},
     {-13.5f, 0.0f, -3782.0f, 0.0f}},
    {{-13.5f, 0.0f, 3726.0f, 0.0f},
     {13.5f, 0.0f, 3726.0f, 0.0f},
     {-13.5f, 0.0f, 3754.0f, 0.0f},
     {13.5f, 0.0f, 3754.0f, 0.0f},
     {-13.5f, 0.0f, 3782.0f, 0.0f},
     {13.5f, 0.0f, 3782.0f, 0.0f}},
};

SCP_LIB ScpExitRide exitride[2] = {
    {48, "map/city/c01/scene052_a_wagon_1.map", -3700.0f, -3504.0f, "wagon", 2},
    {101, "map/city/c01/scene052_a_wagon2_1.map", 3700.0f, 3504.0f, "wagon2", 3},
};

// Its z sign marks the end the wagon waits at.
SCP_LIB chara_list_tag ride_entry = {
    .uid = 400, .name = "イグジットライドＡ", .type = 1, .model = -1, .func = ride_func,
    .pos = {0.0f, 0.0f, -3504.0f, 0.0f}, .talk_r = -1.0f};
