// The scripted elevator ride of a scene's set-up: the player and named
// characters come up or down in a map elevator.
#include <cstring>
#include "base/dev_line.h"
#include "scp_src/common/scene.h"

SCP_LIB ScpElevatorEvent elevator_event = {};

// Row 0 is empty: a module's request of 0 means no elevator event.
SCP_LIB extern const ScpElevatorEventRow elevator_event_data[kElevatorEventRows] = {
    {0, {0.0f, 0.0f, 0.0f, 0.0f}},
    {2, {-170.0f, 0.0f, -50.0f, 49152.0f}},
    {40, {-95.89f, 0.0f, 663.29f, 0.0f}},
    {42, {-62.1f, 0.0f, 7.9f, 0.0f}},
    {58, {-1130.0f, -350.0f, -186.0f, 32768.0f}},
    {33, {130.0f, 0.0f, -50.0f, 16384.0f}},
    {30, {0.0f, 0.0f, 90.0f, 0.0f}},
    {25, {0.0f, 0.0f, -230.0f, 32768.0f}},
    {19, {0.0f, 0.0f, 90.0f, 0.0f}},
    {18, {60.0f, 0.0f, 70.0f, 32768.0f}},
    {52, {-62.1f, 0.0f, 7.9f, 0.0f}},
    {36, {130.0f, 0.0f, 50.0f, 16384.0f}},
    {57, {133.3f, 0.0f, 50.0f, 16384.0f}},
    {38, {0.0f, 0.0f, 0.0f, 16384.0f}},
    {8, {0.0f, 0.0f, 57.0f, 0.0f}},
    {5, {0.0f, -9.5f, 391.0f, 0.0f}},
    {2, {-1186.4f, -285.0f, -412.2f, -16384.0f}},
    {53, {417.2f, 0.0f, -317.0f, 49152.0f}},
};

SCP_LIB s32 scp_elevator_event_riders(_OBJECT** leader, _OBJECT* riders[kElevatorEventNames]) {
  *leader = nullptr;
  s32 n = 0;
  for (const char* name : elevator_event.names) {
    if (!name) continue;
    if (std::strcmp(name, "Player1") == 0) {
      *leader = Player1;
      continue;
    }
    if (_OBJECT* obj = scp_find_object(name)) riders[n++] = obj;
  }
  return n;
}

SCP_LIB void scp_elevator_event() {
  const s32 row = elevator_event.row;
  if (row == 0) return;
  // The row is module data a script fills in: one past the table would be
  // read as an elevator number.
  if (row < 0 || row >= kElevatorEventRows) {
    gh_dev_line("scp_elevator_event: row %d is not in 0..%d", row, kElevatorEventRows - 1);
    return;
  }
  _OBJECT* leader = nullptr;
  _OBJECT* riders[kElevatorEventNames] = {};
  const s32 n = scp_elevator_event_riders(&leader, riders);
  // The elevator carries its riders with the leader: without the player
  // nobody rides.
  if (!leader) {
    gh_dev_line("scp_elevator_event: row %d names no player", row);
    return;
  }
  const s32 e = elevator_event_data[row].elevator;
  scp_elv_event_set(leader, riders, n, e);
  scp_elv_move(leader, e, riders, n, 1, 0);
}
