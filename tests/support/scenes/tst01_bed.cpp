// The sample scene's bed (uid 200, no model: tst01's map draws the bed) on
// the platform south of the house there (135, -20, 18), off every other
// scripted run's presses: A in front of it offers the night (770028); yes
// sleeps through it (fade, the day changes, the player gets up), no leaves
// the player standing.
#include "scp_src/common/scene.h"
#include "tests/support/scenes/bed_scene.h"
#include "tests/support/scenes/tst01_parts.h"

namespace {
constexpr f32 kBed[4] = {135.0f, -20.0f, 18.0f, 0.0f};
chara_list_tag bed_entry = {.uid = 200, .name = "試験のベッド", .type = 1, .model = -1, .func = playerBed_func,
                            .pos = {kBed[0], kBed[1], kBed[2], kBed[3]}, .talk_r = 20.0f};
}  // namespace

void tst01_bed_read() { scp_chara_list_add(&chara_list, -1, &bed_entry); }

// Back after the party was wiped out (flag 3), the night in this bed and
// the talk on waking.
void tst01_bed_init() { bed_scene_start(kBed); }
