// The crowd of the city scenes: members placed on random spots with random
// kinds, each wandering, noticing the player who walks or runs close, and
// turning to look or scrambling away with a surprise mark.
#include <cstring>
#include "base/trace.h"
#include "battle/btl_if.h"
#include "effect/eff_if.h"
#include "engine/vq_face.h"
#include "engine/vq_mtx.h"
#include "engine/vq_rand.h"
#include "engine/vq_sys.h"
#include "game/game.h"
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/obj.h"
#include "game/u_etc.h"
#include "script/scp_event.h"
#include "script/scp_look.h"
#include "script/scp_minigame.h"
#include "script/scp_minigame_impl.h"
#include "script/scp_place.h"
#include "script/scp_talk.h"
#include "script/scp_walk.h"

// Rows 0 to mob_work_c - 1 hold the crowd placed last. A new entry call restarts the count without
// wiping the rows beyond it, so the count decides which rows are current.
chara_list_tag mob_work[kMobMax];
s32 mob_work_c;

namespace {
constexpr s32 kMobUidBase = 100;
constexpr s32 kPreloadType = 4;
constexpr s32 kFadeFrames = 30, kTurnFrames = 15, kAimFrames = 8, kHeadBackFrames = 4;
constexpr s32 kMotWalk = 102, kMotStand = 101;
constexpr f32 kWanderRange = 25.0f;
constexpr f32 kNear = 30.0f, kClose = 15.0f, kAside = 20.0f;
constexpr f32 kScrambleChance = 0.6f;
constexpr s32 kScrambleSteps = 10, kScrambleRest = 10;
constexpr f32 kScrambleStep = 10.0f, kScrambleSpeed = 0.75f;
constexpr s32 kDirBehind = 0, kDirAhead = 1;
constexpr u32 kFlagHover = 11;
// Behind twice as likely as either side.
constexpr s32 kScrambleDir[4] = {32768, 16384, -16384, 32768};

// Keeps indexes within the kMobMarks long tables of scp_minigame_mob_entry: 70 gives 64, a
// negative count gives 0.
s32 clamp_count(s32 n) { return n < 0 ? 0 : n > kMobMarks ? kMobMarks : n; }

// A word with a non-zero top byte gets 1000 added, any other 2000: 5 becomes 2005, 0x01000005
// becomes 0x010003ED.
s32 model_data_id(s32 word) { return (u32(word) >> 24) != 0 ? 1000 + word : 2000 + word; }

bool moved_lately(const _OBJECT* p) {
  // Both stored earlier positions must match exactly in x and z for the object to count as still.
  // Height is not compared, so purely vertical motion does not count as moving.
  const bool still = p->pos[0] == p->prev_pos[0] && p->pos[2] == p->prev_pos[2] && p->pos[0] == p->prev_pos2[0] &&
                     p->pos[2] == p->prev_pos2[2];
  return !still;
}

// The mark above the head; false (nothing shown) without a head height.
bool surprise_mark(_OBJECT* m, const char* effect) {
  f32 head[4] = {m->pos[0], m->pos[1], m->pos[2], 1.0f};
  if (!scp_obj_get_head_height(head, m, 0)) return false;
  head[3] = 1.0f;
  effect_play_pac(effect_pac, head, m->rot, 0, effect, 0);
  return true;
}

// The uid of the member's list entry (its object id without one).
s32 uid_of(const _OBJECT* m) {
  const auto* t = static_cast<const chara_list_tag*>(m->scp_tbl);
  return t ? t->uid : m->id;
}

// Runs inside the member's own task, so the wandering in mob_ai_00 resumes only after the waits of
// atafuta.
void scramble(_OBJECT* m) {
  gh_trace("mob scrambled %d", uid_of(m));
  atafuta(m);
}

void turn_to_player(_OBJECT* m) { scp_obj_turn(m, Player1->pos, kTurnFrames); }

// Steps 4 to 8: what the moving player's approach does to the member.
void notice(_OBJECT* m) {
  const _OBJECT* p = Player1;
  const f32 dis = CalcDistanceXZ(m->pos, p->pos);
  const s32 dir_a = battle_calc_target_dir(m->pos, p->pos, m->rot[1], 0);
  const s32 dir_b = battle_calc_target_dir(p->pos, m->pos, p->rot[1], 0);
  const bool run = (p->scp_stat & OBJ_SCP_RUN) != 0;
  const bool hover = flag_bit(kFlagHover);
  // The two factors multiply. The base range of 30 becomes 60 for a running player and 120 when
  // flag 11 is set as well; kAside is not scaled.
  const f32 s1 = run ? 2.0f : 1.0f, s2 = hover ? 2.0f : 1.0f;
  // The order of the cases matters. With a walking player, flag 11 clear, distance 18, dir_a 0 and
  // dir_b not 0, the close limit of 15 fails and the member falls through to the last case, whose
  // limit is 20.
  if ((dis < kNear * s1 * s2 && dir_a == kDirBehind && dir_b == kDirBehind) ||
      (dis < kClose * s1 * s2 && dir_a == kDirBehind)) {
    // Without a head height there is no mark and no scramble.
    if (!surprise_mark(m, "e503")) return;
    gh_trace("mob startled %d", uid_of(m));
    scramble(m);
  } else if (dis < kNear * s2 && dir_a == kDirAhead && run) {
    gh_trace("mob startled %d", uid_of(m));
    // The result is ignored here, unlike in the other two cases: the member turns even when no
    // mark could be shown.
    surprise_mark(m, hover ? "e503" : "e505");
    turn_to_player(m);
  } else if (dis < kAside) {
    if (!surprise_mark(m, "e503")) return;
    gh_trace("mob startled %d", uid_of(m));
    // A draw below 0.6 scrambles, any other only turns the member to the player.
    if (float_rand() < kScrambleChance) scramble(m);
    else turn_to_player(m);
  }
}
}  // namespace

void scp_minigame_mob_entry(chara_list* list, const f32 (*entry_point)[4], s32 entry_point_max,
                            const MOB_STATE* mob_state, s32 mob_state_max, s32 entry_c) {
  // Reset before the early returns, so after a preload or a refused call the count is 0 and not
  // that of an earlier crowd.
  mob_work_c = 0;
  const s32 kinds = mob_state ? clamp_count(mob_state_max) : 0;
  // Preloading needs just the kinds; list and entry_point may be null here.
  if (GameFlag & GAME_FLAG_PRELOAD) {
    for (s32 k = 0; k < kinds; ++k) obj_data_read(model_data_id(mob_state[k].model_id), kPreloadType, 1);
    return;
  }
  const s32 spots = entry_point ? clamp_count(entry_point_max) : 0;
  // Also keeps the remainders by spots and kinds below from dividing by zero.
  if (!list || spots == 0 || kinds == 0) return;
  bool spot_used[kMobMarks] = {};
  s32 kind_count[kMobMarks] = {};
  const s32 members = entry_c < kMobMax ? entry_c : kMobMax;
  for (s32 i = 0; i < members; ++i) {
    // A taken spot is not drawn again; the search moves on from it and wraps. With 5 spots, a draw
    // of 3 and spots 3 and 4 used, spot 0 is taken.
    const s32 s = scp_first_free(game_rand() % spots, spots, [&](s32 j) { return !spot_used[j]; });
    if (s < 0) break;
    spot_used[s] = true;
    const s32 k = scp_first_free(game_rand() % kinds, kinds, [&](s32 j) { return kind_count[j] < mob_state[j].max; });
    // Every kind has reached its max, so no later member could be placed either.
    if (k < 0) break;
    ++kind_count[k];
    chara_list_tag& t = mob_work[mob_work_c];
    t = chara_list_tag{};
    // A failed draw ends the loop instead of skipping a member, so the uids run from 100 without
    // gaps, up to 115.
    t.uid = kMobUidBase + i;
    t.name = "モブ";
    t.type = 1;
    t.model = 0;
    t.func = mob_state[k].func;
    std::memcpy(t.pos, entry_point[s], sizeof t.pos);
    t.talk_r = 0.0f;
    scp_chara_list_add(list, mob_state[k].model_id, &t);
    ++mob_work_c;
    gh_trace("mob placed %d %d", t.uid, k);
  }
}

void mob_ai_00(_TsSys* task) {
  auto* m = task ? static_cast<_OBJECT*>(task->work) : nullptr;
  if (!m) return;
  // Cleared before any return below, so the bit is dropped during events and while the crowd is
  // off too.
  m->stat &= ~OBJ_STAT_TALK;
  if (m->stat & OBJ_STAT_EVENT) {
    _scp_event_end(m);
    return;
  }
  if (!flag_bit(kFlagCrowdOn)) {
    // The visible bit doubles as the marker that the fade was requested: it is cleared below, so
    // later passes do not request it again.
    if (m->stat & OBJ_STAT_VISIBLE) {
      scp_obj_set_alpha(m, 0, f32(kFadeFrames));
      m->stat &= ~(OBJ_STAT_TALK | OBJ_STAT_SOLID | OBJ_STAT_VISIBLE);
    }
    return;
  }
  if (Player1 && moved_lately(Player1)) notice(m);
  _scp_wandering(m, kWanderRange, kWanderRange, 0, kMotWalk);
}

void atafuta(_OBJECT* obj) {
  if (!obj) return;
  if (Player1) scp_head_aim(obj, Player1->pos, kAimFrames);
  obj->scp_stat |= OBJ_SCP_TALK_POSE;
  // Drawn once, so the ten steps share one offset from the facing. 65536 is a full turn: 32768 is
  // straight back, 16384 a quarter turn.
  const s32 offset = kScrambleDir[game_rand() % 4];
  obj_motion_linkf(obj, kMotWalk, 0.0f);
  for (s32 i = 0; i < kScrambleSteps; ++i) {
    f32 d[4];
    // The goal is worked out anew from the current position and facing, so it stays 10 units away
    // during the scramble. The unsigned sum lets the angle wrap without signed overflow.
    front_dir_pos(d, s32(u32(obj->rot[1]) + u32(offset)), 0, kScrambleStep);
    const f32 to[4] = {obj->pos[0] + d[0], obj->pos[1], obj->pos[2] + d[2], 1.0f};
    obj_pos_move(obj, to, kScrambleSpeed, 1, 0);
    TsWait(1);
  }
  obj_motion_linkf(obj, kMotStand, 0.0f);
  TsWait(kScrambleRest);
  if (obj->mdl) {
    head_return(obj->mdl, kHeadBackFrames);
    obj->scp_stat &= ~OBJ_SCP_TALK_POSE;
  }
}
