// The pod destinations and the choice of a pod ride's destination
// (script/scp_pod.cpp). Rides are kept in int_flag words 0..3: 0 booked at
// a power stand, 1 the ride being taken, 2 the gate it started from, 3 a
// special booking. A word outside the table's rows 0..11 counts as 0 (no
// booking), as a saved game may hold anything there.
#pragma once
#include "base/types.h"

inline constexpr s32 kPodDestRows = 12;  // row 0 empty
struct ScpPodDest {
  const char* name;
  const char* movie_up;
  const char* movie_down;
  const char* map_gate1;
  const char* map_gate2;
};
extern const ScpPodDest pod_dest_data[kPodDestRows];

// A field of row n; null for an empty field and for n outside 0..11.
const char* scp_get_pod_dest_name(s32 n);
const char* scp_get_pod_dest_movie_up(s32 n);
const char* scp_get_pod_dest_movie_down(s32 n);
const char* scp_get_pod_dest_map_gate1(s32 n);
const char* scp_get_pod_dest_map_gate2(s32 n);
// The first row whose second gate map is the current field; 1 (with a
// developer line) when there is no field name or no row.
s32 scp_get_pod_dest_now_map_gate2();

// Settles the destination of the ride starting now and answers it: opt 0
// the normal pods, non-zero the second line.
s32 scp_pod_get_next(s32 opt);
// Its first step: the fixed pairs of pod stations.
void scp_pod_set_next(s32 opt);
// The story's destination from gate cur.
s32 scp_pod_get_scenario(s32 cur);
// An int_flag pod word (0..3) as a row: outside 0..11 it is 0.
s32 scp_pod_word(s32 n);
