// Elevators on the writer's elevator floors: the scene entry's cars and
// animations, the standing slots, the ride with its sounds and riders, the
// gondola's boarding, the arrival's skip, missing parts and damaged files.
#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include "engine/s_system.h"
#include "engine/vq_alloc.h"
#include "engine/vq_fld.h"
#include "engine/vq_fld_run.h"
#include "engine/vq_mtx.h"
#include "game/fy_atb.h"
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/u_etc.h"
#include "script/scp_elv.h"
#include "script/scp_hover.h"
#include "script/scp_map.h"
#include "script/scp_subfld.h"
#include "tests/script/scp_test_fixture.h"
#include "tools/lib/atb_writer.h"
#include "tools/lib/map_writer.h"

namespace {
std::string path_of(const char* name) { return std::string("common/system/") + name + ".map"; }

class Elv : public ScpObjTest {
 protected:
  _FLD_SLOT slot_{};
  void SetUp() override {
    ScpObjTest::SetUp();
    InitMatrixSystem();
    for (const ElvAnimDesc& a : kElvAnims) put(path_of(a.name), map_build(map_sample_elevator_anim(a.name, a.car, a.y0, a.y1)));
  }
  void TearDown() override {
    // The floor is a sub-field of the same list here: it goes first, so the
    // cars' ends must not look at it as the current map.
    CurrentFld = nullptr;
    DeleteAllPrgList(&gSystemGrp[SUBFLD_CTRL_LIST]);
    DeleteAllPrgList(&gSystemGrp[24]);
    DeleteAllPrgList(&gSystemGrp[PRG_CTRL0 + 2]);
    ScpObjTest::TearDown();
  }
  // The floor (0 tst03, 1 tst04) as the current map, its elevators found.
  s32 floor(s32 which) {
    const std::vector<u8> img = map_build(map_sample_elevator_floor(which));
    void* block = _vq_malloc(u32(img.size()));
    std::memcpy(block, img.data(), img.size());
    _SCP_SUBFLD* sub = scp_subfld_entry_mem(block, nullptr, 0);
    if (!sub) return -1;
    slot_.fld = sub->fld;
    CurrentFld = &slot_;
    static s32 found;
    in_task([] { found = enum_elv_type(); });
    return found;
  }
  static bool any_dev_line() {
    for (const auto& l : err_print_buf)
      if (l[0]) return true;
    return false;
  }
  static s32 cells(s32 list) {
    s32 n = 0;
    auto* head = reinterpret_cast<_PRG_CELL*>(&gSystemGrp[list]);
    for (_PRG_CELL* c = head->next; c != head; c = c->next) ++n;
    return n;
  }
  static _FLD_OBJ* part(s32 uid) {
    _FLD_FIND f{};
    return fld_find_obj_uid(CurrentFld->fld, uid, &f) ? f.mobj : nullptr;
  }
  // A party of n at (x, 0, z): Player1 and its followers.
  static void party(s32 n, f32 x, f32 z) {
    Player1 = obj_create(1);
    Player1->stat = OBJ_STAT_LEADER | OBJ_STAT_PARTY | OBJ_STAT_VISIBLE | OBJ_STAT_FLOOR | OBJ_STAT_WALL;
    for (s32 i = 1; i < n; ++i) obj_create(1 + i)->stat = OBJ_STAT_PARTY | OBJ_STAT_VISIBLE | OBJ_STAT_FLOOR;
    for (_OBJECT* o = Player1; o != &ObjectRoot; o = o->prev) {
      o->pos[0] = x, o->pos[1] = 0, o->pos[2] = z;
      z -= 10;
      o->speed = 3.0f;
      o->color[3] = 1.0f;
    }
  }
};

// Two up and one down kind-0 part give three standing cars and one set of
// four animations; the gondola a car and its four. Marked parts are hidden,
// story flag 6 is set, and each kind counts once.
TEST_F(Elv, EntryFindsCarsAndAnimations) {
  ASSERT_EQ(floor(0), 1);
  EXPECT_EQ(elv_enum_c, 2);
  EXPECT_TRUE(flag_bit(kElvFlagMap));
  const ELV_WORL_TBL& k0 = elv_worl_tbl[0];
  EXPECT_EQ(k0.elv_enum_c[0], 2);
  EXPECT_EQ(k0.elv_enum_c[1], 1);
  for (const auto* f : {&k0.elv_fld[0][0], &k0.elv_fld[0][1], &k0.elv_fld[1][0], &k0.elv_fld[1][1]})
    EXPECT_NE(*f, nullptr);
  EXPECT_EQ(part(10011)->flag & (FOBJ_ELV_UP | FOBJ_ELV_DOWN | FOBJ_ELV_HIDDEN), FOBJ_ELV_UP | FOBJ_ELV_HIDDEN);
  EXPECT_EQ(part(10012)->flag & (FOBJ_ELV_UP | FOBJ_ELV_HIDDEN), FOBJ_ELV_UP | FOBJ_ELV_HIDDEN);
  EXPECT_EQ(part(10013)->flag & (FOBJ_ELV_DOWN | FOBJ_ELV_HIDDEN), FOBJ_ELV_DOWN | FOBJ_ELV_HIDDEN);
  EXPECT_EQ(elv_worl_tbl[2].raid_type, 1);
  EXPECT_EQ(elv_worl_tbl[2].elv_enum_c[1], 1);
  EXPECT_EQ(cells(24), 4) << "three elevator cars and the gondola";
  EXPECT_EQ(cells(SUBFLD_CTRL_LIST), 1 + 8) << "the map and two sets of four";
  for (s32 uid : {10011, 10012, 10013, 10014}) {
    _SCP_SUBFLD* car = elv_sub_fld_find(uid);
    ASSERT_NE(car, nullptr) << uid;
    EXPECT_EQ(car->flag & (SUBFLD_DRAW | SUBFLD_ANIM), SUBFLD_DRAW) << "shown, not animated";
    EXPECT_EQ(car->fld->mtx[0][3], part(uid)->pos[0]);
    EXPECT_EQ(car->fld->mtx[2][3], part(uid)->pos[2]);
  }
  EXPECT_EQ(elv_sub_fld_find(10015), nullptr);
  for (const ELV_WORL_TBL* t = &elv_worl_tbl[3]; t < elv_worl_tbl + kElvKinds; ++t)
    EXPECT_EQ(t->elv_fld[0][0], nullptr);
}

// The standing slots S0..S8 in a car: degrees from its facing, distance.
struct Slot {
  s32 angle;
  f32 dist;
};
const Slot S[9] = {{0, 0}, {-90, 14}, {90, 14}, {0, 14}, {180, 14}, {-45, 17}, {-135, 17}, {45, 17}, {135, 17}};

void slot_at(f32 want[4], s32 s, const f32 pos[4], s32 rot) { move_posi_calc(want, pos, rot + 65536 * S[s].angle / 360, S[s].dist); }

// The slots of the order list: a party of 4 on S3 S1 S2 S4; 3 with 2
// guests on S4 S6 S8, the guests on S3 S5; 0 + 2 and 1 + 1 on S1 S2; a
// fourth guest beside a party has no slot and stands on S0.
TEST_F(Elv, SlotsByTheOrderList) {
  struct Case {
    s32 party, guests;
    std::vector<s32> slots;
    bool line;
  };
  const Case cases[] = {
      {4, 0, {3, 1, 2, 4}, false},       {3, 2, {4, 6, 8, 3, 5}, false}, {0, 2, {1, 2}, false},
      {1, 1, {1, 2}, false},             {2, 0, {0, 1}, false},          {4, 3, {2, 1, 8, 6, 3, 5, 7}, false},
      {4, 4, {2, 1, 8, 6, 3, 5, 7, 0}, true}, {0, 3, {0, 1, 2}, false},
  };
  const f32 pos[4] = {10, -5, 20, 0};
  const s32 rot = 8192;
  for (const Case& c : cases) {
    std::memset(err_print_buf, 0, sizeof err_print_buf);
    f32 got[24][4] = {};
    scp_elv_pos_set(got, c.party, c.guests, pos, rot);
    for (size_t i = 0; i < c.slots.size(); ++i) {
      f32 want[4];
      slot_at(want, c.slots[i], pos, rot);
      EXPECT_NEAR(got[i][0], want[0], 1e-4) << c.party << "+" << c.guests << " rider " << i;
      EXPECT_NEAR(got[i][2], want[2], 1e-4) << c.party << "+" << c.guests << " rider " << i;
    }
    EXPECT_EQ(any_dev_line(), c.line) << c.party << "+" << c.guests;
  }
}

// End frame 61 carries the riders for 30 frames on the car's height; the
// departure sounds are stopped at the end, the arrival's plays out; the
// gondola's arrival sound comes after 60 (down) and 100 (up) frames.
TEST_F(Elv, RidesCarryAndSound) {
  struct Case {
    s32 floor, n, mode;
    const char* play;  // the sound line
    bool stopped;
    s32 delay;  // of the gondola's arrival
  };
  const Case cases[] = {
      {0, 11, 0, "se play 244", true, 0}, {0, 13, 0, "se play 245", true, 0}, {0, 12, 1, "se play 246", false, 0},
      {0, 14, 0, "se play 405", true, 0}, {0, 14, 1, nullptr, false, 60},     {1, 14, 1, nullptr, false, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.floor) + " link " + std::to_string(c.n) + " mode " + std::to_string(c.mode));
    ASSERT_EQ(floor(c.floor), 1);
    party(1, 30, 20);
    seen.clear();
    trace();
    static s32 n, mode;
    n = c.n, mode = c.mode;
    // Without the fade (a departure's opt) or the arrival's camera (opt 0)
    // the ride runs its whole length.
    in_task([] { scp_elv_move(Player1, n, nullptr, 0, mode, mode == 1 ? 0 : 1); });
    EXPECT_EQ(trace_count("elevator carried 30"), 1);
    EXPECT_TRUE(Player1->stat & OBJ_STAT_FLOOR) << "floor following back";
    if (c.play) {
      EXPECT_EQ(trace_count(c.play), 1);
    }
    const std::string id = c.play ? std::string(c.play).substr(8) : "";
    EXPECT_EQ(trace_count("elevator se stop " + id), c.stopped ? 1 : 0);
    if (c.delay) {
      int k = 0;
      for (; k < 200 && trace_count("delayed se played 406 -1") + trace_count("delayed se played 406 0") == 0; ++k)
        ExecPrgList(&gSystemGrp[PRG_CTRL0 + 2]);
      EXPECT_EQ(k, c.delay);
    }
    // Riders stand on the car: its field's base height plus the car part's.
    const ELV_WORL_TBL& t = elv_worl_tbl[c.n == 14 ? 2 : 0];
    const bool up = c.floor == 0 ? c.n <= 12 : c.n >= 13;
    _SCP_SUBFLD* anim = t.elv_fld[up ? 1 : 0][c.mode == 1 ? 1 : 0];
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(Player1->pos[1], anim->fld->mtx[1][3] + anim->fld->map->obj[0].pos[1]);
    EXPECT_EQ(anim->flag & SUBFLD_DRAW, 0) << "hidden after the ride";
    EXPECT_EQ(elv_sub_fld_find(10000 + c.n)->flag & SUBFLD_DRAW, c.mode == 1 ? SUBFLD_DRAW : 0);
    obj_all_release();
    DeleteAllPrgList(&gSystemGrp[SUBFLD_CTRL_LIST]);
    DeleteAllPrgList(&gSystemGrp[24]);
  }
}

// No part with the link's uid, or an animation without its car part: no
// ride, with the lines; nobody is carried.
TEST_F(Elv, MissingPartOrCarPart) {
  put(path_of("a_elv_ita_u_01"), map_build(map_sample_elevator_anim("a_elv_ita_u_01", "other_car", 0, -60)));
  ASSERT_EQ(floor(0), 1);
  party(1, 30, 20);
  in_task([] { scp_elv_move(Player1, 9, nullptr, 0, 0, 1); });
  EXPECT_EQ(trace_count("elevator ride 9: no part"), 1);
  in_task([] { scp_elv_move(Player1, 11, nullptr, 0, 0, 1); });
  EXPECT_TRUE(has_dev_line("エレベータのアニメーションFLDの構成が間違っています"));
  EXPECT_EQ(trace_count("elevator carried 0"), 1);
  EXPECT_EQ(Player1->pos[1], 0.0f);
}

// Damaged or missing departure models: no standing car for those parts, no
// ride for them, their lines; the rest of the map works.
TEST_F(Elv, DamagedCarFiles) {
  const std::vector<u8> good = map_build(map_sample_elevator_anim("a_elv_ita_u_01", "elv_ita_u", 0, -60));
  std::vector<u8> flipped = good;
  for (size_t i = 16; i < flipped.size(); i += 5) flipped[i] ^= 0xA5;
  struct Case {
    const char* what;
    std::vector<u8> bytes;
    bool missing;
  };
  const Case cases[] = {{"missing", {}, true},
                        {"empty", {}, false},
                        {"cut", std::vector<u8>(good.begin(), good.begin() + good.size() / 3), false},
                        {"header zeroed", [&] { auto v = good; std::memset(v.data(), 0, 32); return v; }(), false},
                        {"flipped", flipped, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.missing) std::filesystem::remove(root / path_of("a_elv_ita_u_01"));
    else put(path_of("a_elv_ita_u_01"), c.bytes);
    std::memset(err_print_buf, 0, sizeof err_print_buf);
    ASSERT_EQ(floor(0), 1);
    EXPECT_EQ(elv_sub_fld_find(10011), nullptr);
    EXPECT_EQ(elv_worl_tbl[0].elv_fld[1][0], nullptr);
    EXPECT_NE(elv_sub_fld_find(10013), nullptr) << "the down car stands";
    EXPECT_TRUE(any_dev_line());
    party(1, 30, 20);
    seen.clear();
    in_task([] { scp_elv_move(Player1, 11, nullptr, 0, 0, 1); });
    EXPECT_EQ(trace_count("elevator carried 0"), 1);
    in_task([] { scp_elv_move(Player1, 13, nullptr, 0, 0, 1); });
    EXPECT_EQ(trace_count("elevator carried 30"), 1);
    obj_all_release();
    DeleteAllPrgList(&gSystemGrp[SUBFLD_CTRL_LIST]);
    DeleteAllPrgList(&gSystemGrp[24]);
  }
}

// Boarding a gondola: the followers fade out near the centre and the walk
// returns only once they are invisible; the party gets its stat and speed
// back. Leaving fades them in again.
TEST_F(Elv, GondolaBoardingFadesFollowers) {
  ASSERT_EQ(floor(0), 1);
  party(3, 85, 30);
  static f32 pos[4];
  const _FLD_OBJ* p = part(10014);
  pos[0] = p->pos[0], pos[1] = p->pos[1], pos[2] = p->pos[2], pos[3] = 0;
  static bool early;
  early = false;
  start_task([] { scp_elv_move_party(Player1, pos, 0, 0, 1); });
  for (int i = 0; i < 600 && !task_done_; ++i) {
    frame();
    for (_OBJECT* o = Player1->prev; o != &ObjectRoot; o = o->prev)
      if (o->color[3] < 1.0f && CalcDistanceXZ(o->pos, pos) > 15.0f + o->speed + 0.01f) early = true;
  }
  ASSERT_TRUE(task_done_);
  EXPECT_FALSE(early) << "a follower faded before it came within 15";
  for (_OBJECT* o = Player1->prev; o != &ObjectRoot; o = o->prev) EXPECT_EQ(o->color[3], 0.0f);
  EXPECT_EQ(Player1->color[3], 1.0f);
  EXPECT_EQ(Player1->speed, 3.0f);
  EXPECT_TRUE(Player1->stat & OBJ_STAT_WALL);
  EXPECT_FALSE(Player1->stat & OBJ_STAT_EVENT);
  static f32 out[4] = {85, 0, 30, 0};
  in_task([] { scp_elv_move_party(Player1, out, 0, 1, 1); });
  for (_OBJECT* o = Player1->prev; o != &ObjectRoot; o = o->prev) EXPECT_EQ(o->color[3], 1.0f);
}

// After an arrival the party walks out to the standing point in front of
// the exit: the leader's radius (2) widened by its speed (3) for an
// elevator, by its speed times the party count for a gondola (three
// members: 9, a pet left outside not counted); the leader stays put.
TEST_F(Elv, TheExitPointWidensByTheSpeedOrTheSpeedTimesTheParty) {
  AtbSource s;
  s.floor.push_back({{{-40, 0, -40}, {40, 0, -40}, {40, 0, 40}}, 1});
  s.floor.push_back({{{-40, 0, -40}, {40, 0, 40}, {-40, 0, 40}}, 1});
  s.walls.push_back(_ATB_KAB{0, 0, 20, 0, 10, -20, 0, u16(ATB_KAB_EXIT | 5)});
  const std::vector<u8> file = atb_build(s);
  auto* img = static_cast<u8*>(_vq_malloc(u32(file.size())));
  std::memcpy(img, file.data(), file.size());
  atb_init(img);
  _OBJECT* o = obj_create(1);
  o->r = 2.0f;
  o->speed = 3.0f;
  o->pos[0] = 30.0f, o->pos[2] = 30.0f;
  struct Case {
    s32 raid_type;
    std::array<s32, 4> party;
    f32 away;
  } cases[] = {{0, {1, 2, 3, 0}, 5.0f}, {1, {1, 2, 3, 0}, 11.0f}, {1, {1, 2, 0, 0}, 8.0f}, {1, {1, 2, 3, 9}, 11.0f}};
  for (const Case& c : cases) {
    std::copy(c.party.begin(), c.party.end(), GameEnv.party_id);
    flag_bit_set(23);  // the pet waits outside
    f32 exit[4];
    elv_exit_point(o, 5, c.raid_type, exit);
    EXPECT_NEAR(exit[0], 10.0f, 1e-3f) << c.raid_type << " " << c.party[2];
    EXPECT_NEAR(std::fabs(exit[2]), c.away, 1e-3f) << c.raid_type << " " << c.party[2];
    EXPECT_EQ(o->pos[0], 30.0f);
    EXPECT_EQ(o->pos[2], 30.0f);
    EXPECT_EQ(o->r, 2.0f);
  }
  std::fill(std::begin(GameEnv.party_id), std::end(GameEnv.party_id), 0);
  atb_term(0);
}

// Arriving with flag 8: no arrival sequence, flags 7 and 8 cleared; the
// entry's placement is skipped too. Without elevators flag 7 just clears.
TEST_F(Elv, ArrivalSkippedWithFlag8) {
  ASSERT_EQ(floor(1), 1);
  party(1, 30, 20);
  scp_map_come_id = 11;
  flag_bit_set(kElvFlagArrive);
  flag_bit_set(kElvFlagSkip);
  elv_arrival_place(11);
  EXPECT_EQ(trace_count("elevator arrival 11 none"), 1);
  in_task([] { scp_start_system_event(); });
  EXPECT_EQ(trace_count("elevator out 11"), 0);
  EXPECT_FALSE(flag_bit(kElvFlagArrive));
  EXPECT_FALSE(flag_bit(kElvFlagSkip));
  // Placed in the arriving car: the part's x and z, its height plus the car's.
  elv_arrival_place(11);
  EXPECT_EQ(trace_count("elevator arrival 11 placed"), 1);
  EXPECT_TRUE(flag_bit(kElvFlagArrive));
  EXPECT_EQ(Player1->pos[0], part(10011)->pos[0]);
  EXPECT_EQ(Player1->pos[1], 60.0f) << "tst04's link 11 is a down car, whose arrival starts 60 below";
  elv_enum_c = 0;
  in_task([] { scp_elv_out_obj(Player1); });
  EXPECT_FALSE(flag_bit(kElvFlagArrive));
}

// Boarding and placing with guests (tst03's up car 11 at (15, 55), facing
// 0): the riders stand on the slots of the party (obj and its chain when
// it is Player1) and the guests, facing the car; the boarding walks them
// in and then rides away, giving back stat and speed. An obj other than
// Player1 takes a guest's slot. A link without a part moves nobody.
TEST_F(Elv, BoardingAndPlacingWithGuests) {
  struct Case {
    const char* what;
    bool boarding;  // scp_elv_event_in, else scp_elv_event_set
    s32 party;      // Player1's party; 0: obj is a character of its own
    s32 guests, link;
    std::vector<s32> slots;  // obj and its chain, then the guests; empty: nobody moves
  };
  const Case cases[] = {
      {"boarding: a party of 2 and a guest", true, 2, 1, 11, {4, 6, 3}},
      {"boarding: a character and a guest", true, 0, 1, 11, {1, 2}},
      {"boarding without a part", true, 2, 1, 9, {}},
      {"placing: a party of 3 and 2 guests", false, 3, 2, 11, {4, 6, 8, 3, 5}},
      {"placing: a character and a guest", false, 0, 1, 11, {1, 2}},
      {"placing without a part", false, 3, 2, 9, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(floor(0), 1);
    static _OBJECT* riders[8];
    static _OBJECT* guests[4];
    static s32 n_guests, link;
    static bool boarding;
    s32 n = 0;
    if (c.party) {
      party(c.party, 15, 20);
      riders[n++] = Player1;
      for (_OBJECT* o = Player1->prev; o != &ObjectRoot; o = o->prev) riders[n++] = o;
    } else {
      Player1 = nullptr;
      riders[n++] = obj_create(9);
    }
    for (s32 j = 0; j < c.guests; ++j) guests[j] = riders[n++] = obj_create(10 + j);
    for (s32 k = c.party ? c.party : 0; k < n; ++k) {
      riders[k]->pos[0] = 25.0f + 5.0f * f32(k), riders[k]->pos[1] = 0, riders[k]->pos[2] = 15;
      riders[k]->speed = 3.0f;
      riders[k]->stat = OBJ_STAT_VISIBLE | OBJ_STAT_FLOOR | OBJ_STAT_WALL;
    }
    f32 start[8][4];
    u32 stat[8];
    for (s32 k = 0; k < n; ++k) std::memcpy(start[k], riders[k]->pos, sizeof start[k]), stat[k] = riders[k]->stat;
    n_guests = c.guests, link = c.link, boarding = c.boarding;
    seen.clear();
    trace();
    in_task([] {
      if (boarding) scp_elv_event_in(riders[0], guests, n_guests, link, 1);
      else scp_elv_event_set(riders[0], guests, n_guests, link);
    });
    if (c.slots.empty()) {
      for (s32 k = 0; k < n; ++k) EXPECT_EQ(std::memcmp(start[k], riders[k]->pos, sizeof start[k]), 0) << k;
      EXPECT_EQ(trace_count("elevator ride " + std::to_string(c.link) + " mode 0"), 0);
    } else {
      ASSERT_EQ(c.slots.size(), size_t(n));
      const _FLD_OBJ* car = part(10000 + c.link);
      const f32 pos[4] = {car->pos[0], car->pos[1], car->pos[2], 0};
      for (s32 k = 0; k < n; ++k) {
        f32 want[4];
        slot_at(want, c.slots[k], pos, 0);
        // A walker stops within its step of the slot; a placed one stands on it.
        const f32 near = c.boarding ? 1.5f + 0.1f : 1e-4f;
        EXPECT_LE(CalcDistanceXZ(riders[k]->pos, want), near) << "rider " << k << " on S" << c.slots[k];
        EXPECT_EQ(riders[k]->rot[1], 0) << k;
      }
      if (c.boarding) {
        EXPECT_EQ(trace_count("elevator ride 11 mode 0"), 1);
        EXPECT_EQ(trace_count("elevator carried 30"), 1);
        for (s32 k = 0; k < n; ++k) {
          EXPECT_EQ(riders[k]->pos[1], riders[0]->pos[1]) << "every rider on the car, " << k;
          EXPECT_EQ(riders[k]->speed, 3.0f) << k;
          EXPECT_EQ(riders[k]->stat, stat[k]) << k;
        }
        EXPECT_LT(riders[0]->pos[1], -50.0f) << "the up car rose 60";
      }
    }
    obj_all_release();
    DeleteAllPrgList(&gSystemGrp[SUBFLD_CTRL_LIST]);
    DeleteAllPrgList(&gSystemGrp[24]);
  }
}

// The forms a script calls with the facing in pos[3] (truncated): the walk
// in onto the party's slots or, for a gondola, into the centre with the
// followers faded out; the walk out to the exit points 13 apart behind the
// facing; the party placed on its slots at once (as many as the game's
// party counts).
TEST_F(Elv, FormsWithTheFacingInPos3) {
  enum Form { In, InGondola, Out, Place };
  struct Case {
    const char* what;
    Form form;
    std::vector<s32> slots;  // S slots, or -k for the k-th exit point
    f32 follower_alpha;
  };
  const Case cases[] = {
      {"remodel, in", In, {3, 1, 2, 4}, 1.0f},
      {"remodel2, a gondola in", InGondola, {0, 0, 0, 0}, 0.0f},
      {"remodel, out", Out, {0, -1, -2, -3}, 1.0f},
      {"set_party_remodel", Place, {3, 1, 2, 4}, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    party(4, 30, 20);
    for (s32 i = 0; i < 4; ++i) GameEnv.party_id[i] = u8(i + 1);
    static f32 pos[4];
    pos[0] = 50, pos[1] = 0, pos[2] = 60, pos[3] = 16384.9f;
    const s32 rot = 16384;
    if (c.form == Out) {  // standing in the car
      for (_OBJECT* o = Player1; o != &ObjectRoot; o = o->prev) o->pos[0] = pos[0], o->pos[2] = pos[2];
    }
    static Form form;
    form = c.form;
    in_task([] {
      if (form == In) scp_elv_move_party_remodel(pos, 0);
      else if (form == InGondola) scp_elv_move_party_remodel2(pos, 0, 1);
      else if (form == Out) scp_elv_move_party_remodel(pos, 1);
      else scp_elv_set_party_remodel(pos);
    });
    s32 k = 0;
    for (_OBJECT* o = Player1; o != &ObjectRoot; o = o->prev, ++k) {
      f32 want[4];
      if (c.slots[k] >= 0) slot_at(want, c.slots[k], pos, rot);
      else move_posi_calc(want, pos, rot + 32768, 13.0f * f32(-c.slots[k]));
      const f32 near = c.form == Place ? 1e-4f : 1.5f + 0.1f;
      EXPECT_LE(CalcDistanceXZ(o->pos, want), near) << "member " << k;
      EXPECT_EQ(o->rot[1], rot) << "member " << k;
      if (k >= 1) {
        EXPECT_EQ(o->color[3], c.follower_alpha) << "member " << k;
      }
    }
    EXPECT_EQ(k, 4);
    EXPECT_EQ(Player1->color[3], 1.0f);
    obj_all_release();
  }
  std::memset(GameEnv.party_id, 0, sizeof GameEnv.party_id);
}
}  // namespace
