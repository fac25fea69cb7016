// Elevators, gondolas and the like (exported to scene modules;
// script/scp_elv.cpp, scp_elv_party.cpp).
//
// An elevator is a part of the map with uid 10000 + the map link it serves,
// whose model is the up or the down part of one of seven kinds. At scene
// entry enum_elv_type hides every such part behind a standing car (a
// private sub-field copy of the kind's departure model) and sets up the
// kind's four animation sub-fields, hidden until a ride. A ride plays one of
// them over the part and carries its riders on the car part's height.
//
// Every movement blocks the calling task until it ends (task code). A
// missing or refused sub-field is accepted everywhere: that kind shows no
// car and carries nobody.
//
// Trace lines: "elevator kinds N", "elevator ride N mode M", "elevator
// ride N: no part", "elevator ride N: no kind", "elevator carried F",
// "elevator se stop ID", "elevator party in N", "elevator party out N",
// "elevator arrival N placed|none|no part|no car", "elevator out N".
#pragma once
#include "base/types.h"

struct _OBJECT;
struct _FLD_OBJ;
struct _SCP_SUBFLD;
struct _FLD_FIND;

inline constexpr s32 kElvKinds = 7;
inline constexpr s32 kElvEnumMax = 8;
inline constexpr s32 kElvUidBase = 10000;
inline constexpr s32 kElvNameSize = 64;

// Part flag bits set at scene entry.
enum : s32 {
  FOBJ_ELV_UP = 0x8000000,
  FOBJ_ELV_DOWN = 0x10000000,
  FOBJ_ELV_HIDDEN = 0x20000,  // the standing car shows in its place
};

// Story flags: an elevator move runs; the map has elevators; the party
// leaves and arrives by elevator; skip that arrival once.
inline constexpr u32 kElvFlagMove = 5, kElvFlagMap = 6, kElvFlagArrive = 7, kElvFlagSkip = 8;

// Sounds: elevator departure down and up (stopped at the end), arrival
// (played out); gondola departure (stopped), arrival.
inline constexpr s32 kElvSeDown = 245, kElvSeUp = 244, kElvSeArrive = 246;
inline constexpr s32 kGondolaSeLeave = 405, kGondolaSeArrive = 406;

struct ELV_WORL_TBL {
  char elv_ita_d[kElvNameSize];  // model of the down part
  char elv_ita_u[kElvNameSize];  // model of the up part
  char a_elv_ita_d_01[kElvNameSize];  // down car leaving (also the standing car)
  char a_elv_ita_d_02[kElvNameSize];  // down car arriving
  char a_elv_ita_u_01[kElvNameSize];
  char a_elv_ita_u_02[kElvNameSize];
  s32 raid_type;  // 0 elevator, 1 gondola (the party rides out of sight)
  s32 pad[3];
  // Filled at scene entry.
  _SCP_SUBFLD* elv_fld[2][2];          // [0] down, [1] up; [x][0] the _01, [x][1] the _02 model
  _FLD_OBJ* elv_enum[2][kElvEnumMax];  // [0] parts named like the up model, [1] like the down one
  _SCP_SUBFLD* elv_enum_fld[2][kElvEnumMax];  // the standing car at each
  s32 elv_enum_c[2];
};
extern ELV_WORL_TBL elv_worl_tbl[kElvKinds];
// The number of kinds present on the current map.
extern s32 elv_enum_c;

// A standing slot in a car: degrees from the car's facing, distance.
struct ElvSlot {
  s32 angle;
  f32 dist;
};
inline constexpr s32 kElvSlots = 9, kElvOrder = 17;
extern const ElvSlot elv_slot[kElvSlots];
extern const s32 elv_slot_order[kElvOrder];

// Scene entry (task code: the models load): 1 when the map has any
// elevator part, else 0.
s32 enum_elv_type();
// The standing car of the elevator part with this uid, or null.
_SCP_SUBFLD* elv_sub_fld_find(s32 uid);
// The elevator part of map link n on the current map and its kind's row;
// null (out untouched) when there is no such part or its model is no kind.
// up is 1 for the up model.
ELV_WORL_TBL* elv_part_find(s32 n, _FLD_FIND* out, s32* up);
// The 16-bit facing of a part's y rotation in radians.
s32 elv_part_facing(const _FLD_OBJ* part);

void scp_elv_flag(_OBJECT* obj, _OBJECT** guest, s32 guest_num, s32 on);
// The standing positions of a party of party_num and guest_num guests in a
// car at pos facing rot: the party first, then the guests. A rider past
// the slot list stands at S0, with a development line.
void scp_elv_pos_set(f32 dst[][4], s32 party_num, s32 guest_num, const f32 pos[4], s32 rot);
// Mode 1 arrival, any other departure (elevator number n).
void scp_elv_move(_OBJECT* obj, s32 n, _OBJECT** guest, s32 guest_num, s32 mode, s32 opt);
// opt 0 walks the party into the car, any other out.
void scp_elv_move_party(_OBJECT* obj, const f32 pos[4], s32 rot, s32 opt, s32 elv_type);
void scp_elv_set_party2(_OBJECT* obj, const f32 pos[4], s32 base_rot, s32 mode);
// pos[3] holds the facing as a float.
void scp_elv_move_party_remodel(const f32 pos[4], s32 opt);
void scp_elv_move_party_remodel2(const f32 pos[4], s32 opt, s32 elv_type);
void scp_elv_set_party_remodel(const f32 pos[4]);
void scp_elv_event_in(_OBJECT* obj, _OBJECT** guest, s32 guest_num, s32 exit_id, s32 opt);
void scp_elv_event_set(_OBJECT* obj, _OBJECT** guest, s32 guest_num, s32 n);
// The arrival through an elevator at scene start.
void scp_elv_out_obj(_OBJECT* obj);
// The point the party walks out to after an arrival through exit c: where
// obj_exit_stand puts obj, its radius widened by its speed (an elevator) or
// by its speed times the party count without a pet left outside (a
// gondola); obj stays where it was.
void elv_exit_point(_OBJECT* obj, s32 c, s32 raid_type, f32 exit[4]);

// The scene entry's placement of the player in the arriving car (arrival
// link `arrival`); sets story flag 7 when placed.
void elv_arrival_place(s32 arrival);
