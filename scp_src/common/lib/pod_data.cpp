// The pod scenes' data that vary from module to module: the gate-1 walk
// targets (scene053's, along x) and the station's sub-field maps, hidden
// map object and event-camera tracks (scene160's). A pod station defines
// its own move_pos (boarding point, pod point, leaving point).
#include "scp_src/common/scene.h"

SCP_LIB f32 move_pos[3][4] = {{10.0f, 0.0f, 0.0f, 0.0f}, {244.2f, 0.0f, 0.0f, 0.0f}, {-35.0f, 0.0f, 0.0f, 0.0f}};

SCP_LIB const char* podgate2_map[2] = {"map/city/c02/a_scene160_1.map", "map/city/c02/a_scene160_2.map"};
SCP_LIB const char* podgate2_anime = "podgate2anime";

// The boarding view from behind the pod point, and the arrival view from
// in front of it.
SCP_LIB _EVENT_CAM_DATA event_cam_data_00 = {
    .frame = 0, .end_frame = 120, .fov = 45, .key_n = 3,
    .look = {{0, -60, 20, 0}, {40, -70, 90, 0}, {60, -80, 160, 0}},
    .at = {{0, -30, 120, 0}, {0, -40, 170, 0}, {0, -50, 180, 0}},
    .val = {}};
SCP_LIB _EVENT_CAM_DATA event_cam_data_01 = {
    .frame = 0, .end_frame = 120, .fov = 45, .key_n = 3,
    .look = {{60, -80, 100, 0}, {30, -60, 60, 0}, {0, -50, 20, 0}},
    .at = {{0, -50, 180, 0}, {0, -40, 150, 0}, {0, -30, 105, 0}},
    .val = {}};
