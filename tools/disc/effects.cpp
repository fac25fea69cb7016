// The disc's effect packs. "system/effect.bin" holds the hit flashes 1-3,
// the hover boards' effects (200-202 the board, 205-207 the jet) and the
// named effects of the sample scenes; "system/coating.bin" the coatings'
// glows, "system/force.bin" the forces' and the parts' effects. The
// sparkle's model "effects/e000/e000" and the boards' models are written
// beside, and the effect browser's file "effects/bin/e001.bin" playing the
// sparkle.
#include "effect/effect_res.h"
#include <algorithm>
#include <array>
#include <cmath>
#include "tools/disc/effect_pack.h"
#include "tools/disc/force_bonbon_entries.h"
#include "tools/lib/disc_writer.h"
#include "tools/lib/eff_writer.h"
#include "tools/lib/mdl_writer.h"
#include "tools/lib/mot_writer.h"

namespace {
// A board's model: a flat board 8 wide and 14 long in one colour, with a
// motion of its own (24 frames of its rest pose), which the rider's frame
// poses.
MdlDesc board_model(f32 r, f32 g, f32 b) {
  const f32 half[3] = {4, 0.6f, 7};
  MotDesc rest;
  rest.end_frame = 24;
  rest.tracks.resize(1);
  MdlDesc d = mdl_plain("board", {mdl_box(half, 0)}, r, g, b);
  d.motion = mot_build(rest);
  return d;
}

// A board's file: its model as element 0. Getting on and off lasts
// `frames` (the model's span); the board itself (0) spans frame 0 only and
// is played looping, kept until stopped.
std::vector<u8> board_file(const char* model, s16 frames) {
  EffRec m;
  m.kind = EFK_MODEL;
  m.frame_2 = frames;
  m.name = model;
  return eff_build({m});
}
constexpr const char* kBlueBoard = "effects/e200/e200";
constexpr const char* kJetBoard = "effects/e205/e205";

void put(std::vector<PackEntry>& out, size_t index, const std::string& name, std::vector<u8> data) {
  if (out.size() <= index) out.resize(index + 1);
  out[index] = {name, std::move(data)};
}

// The bonbons' balls are effect models read at start-up: effects built of
// them read no file of their own (docs/effects.md).
constexpr const char* kPinkBall = "bonbon/o000/o000_01";
constexpr const char* kYellowBall = "bonbon/c000/c000_01";

// An equipment glow: element 0, a ball a third larger than the bonbon it
// is drawn over, translucent in `tint`, its alpha swelling from 0.35 to
// 0.6 and back over 30 frames (the wearer plays it looping).
std::vector<u8> glow_file(std::array<f32, 3> tint) {
  EffRec ball;
  ball.kind = EFK_MODEL;
  ball.frame_2 = 30;
  ball.name = kPinkBall;
  const std::array<f32, 4> dim = {tint[0], tint[1], tint[2], 0.35f}, bright = {tint[0], tint[1], tint[2], 0.6f};
  return eff_build({ball, eff_track(EFK_SCL, 0, 0, 30, {1.3f, 1.3f, 1.3f, 1}, {1.3f, 1.3f, 1.3f, 1}),
                    eff_track(EFK_COLOR, 0, 0, 15, dim, bright), eff_track(EFK_COLOR, 0, 15, 30, bright, dim)});
}

// A hit flash: a yellow ball swelling from `from` to `to` times its size
// over `frames`, whitish at first, turning orange as it fades out.
std::vector<u8> flash_file(f32 from, f32 to, s16 frames) {
  EffRec ball;
  ball.kind = EFK_MODEL;
  ball.frame_2 = frames;
  ball.name = kYellowBall;
  return eff_build({ball, eff_track(EFK_SCL, 0, 0, frames, {from, from, from, 1}, {to, to, to, 1}),
                    eff_track(EFK_COLOR, 0, 0, frames, {1, 1, 1, 0.9f}, {1, 0.55f, 0.25f, 0})});
}

// A ball of element `id` held at `at` in `size` times its size for frames
// 0..f2; with `pop`, it grows from nothing over the first 4 frames.
void held_ball(std::vector<EffRec>& r, u8 id, const char* model, s16 f2, std::array<f32, 3> at, std::array<f32, 3> size,
               bool pop) {
  EffRec ball;
  ball.kind = EFK_MODEL;
  ball.id = id;
  ball.frame_2 = f2;
  ball.name = model;
  r.push_back(ball);
  r.push_back(eff_track(EFK_POS, id, 0, f2, {at[0], at[1], at[2], 0}, {at[0], at[1], at[2], 0}));
  const std::array<f32, 4> full = {size[0], size[1], size[2], 1};
  if (pop) r.push_back(eff_track(EFK_SCL, id, 0, 4, {0, 0, 0, 1}, full));
  r.push_back(eff_track(EFK_SCL, id, pop ? 5 : 0, f2, full, full));
}

// The exclamation mark over a head: a yellow bar over a dot, popping up,
// shown for 40 frames.
std::vector<u8> exclamation_file() {
  std::vector<EffRec> r;
  held_ball(r, 0, kYellowBall, 40, {0, -9, 0}, {1.2f, 3.5f, 1.2f}, true);
  held_ball(r, 1, kYellowBall, 40, {0, 0, 0}, {1.2f, 1.2f, 1.2f}, true);
  return eff_build(r);
}

// The question mark: a hook of five yellow balls over a stem and a dot.
std::vector<u8> question_file() {
  std::vector<EffRec> r;
  const std::array<f32, 3> hook[5] = {{-4, -12, 0}, {-2, -15, 0}, {2, -15, 0}, {4, -12, 0}, {2, -8.5f, 0}};
  u8 id = 0;
  for (const auto& at : hook) held_ball(r, id++, kYellowBall, 40, at, {1, 1, 1}, true);
  held_ball(r, id++, kYellowBall, 40, {0, -5, 0}, {1, 1.4f, 1}, true);
  held_ball(r, id, kYellowBall, 40, {0, 0, 0}, {1.1f, 1.1f, 1.1f}, true);
  return eff_build(r);
}

// A puff of dust at the feet: two pale balls swelling, rising a little and
// fading out over 12 frames.
std::vector<u8> puff_file() {
  std::vector<EffRec> r;
  for (u8 id = 0; id < 2; ++id) {
    EffRec ball;
    ball.kind = EFK_MODEL;
    ball.id = id;
    ball.frame_2 = 12;
    ball.name = kYellowBall;
    r.push_back(ball);
    const f32 x = id ? 1.5f : -1.5f;
    r.push_back(eff_track(EFK_POS, id, 0, 12, {x, 0, 0, 0}, {x * 2, -3, 0, 0}));
    r.push_back(eff_track(EFK_SCL, id, 0, 12, {0.6f, 0.5f, 0.6f, 1}, {2, 1.6f, 2, 1}));
    r.push_back(eff_track(EFK_COLOR, id, 0, 12, {0.95f, 0.9f, 0.85f, 0.7f}, {0.9f, 0.85f, 0.8f, 0}));
  }
  return eff_build(r);
}

// A force's effect: a ball of the bonbon's model in its own colour,
// swelling from `from` to `to` times its size over `frames` and fading out
// in the last third.
// A ball of `lift` above where it plays (a field effect's, the yellow
// ball, stands over the field rather than in its floor).
std::vector<EffRec> force_ball_recs(std::array<f32, 3> tint, s16 frames, f32 from, f32 to, f32 lift) {
  EffRec ball;
  ball.kind = EFK_MODEL;
  ball.frame_2 = frames;
  ball.name = lift > 0.0f ? kYellowBall : kPinkBall;
  const s16 fade = s16(frames * 2 / 3);
  const std::array<f32, 4> full = {tint[0], tint[1], tint[2], 0.85f}, gone = {tint[0], tint[1], tint[2], 0};
  return {ball, eff_track(EFK_POS, 0, 0, frames, {0, -lift, 0, 0}, {0, -lift, 0, 0}),
          eff_track(EFK_SCL, 0, 0, frames, {from, from, from, 1}, {to, to, to, 1}),
          eff_track(EFK_COLOR, 0, 0, fade, full, full), eff_track(EFK_COLOR, 0, fade, frames, full, gone)};
}

std::vector<u8> force_ball_file(std::array<f32, 3> tint, s16 frames, f32 from, f32 to, f32 lift = 0.0f) {
  return eff_build(force_ball_recs(tint, frames, from, to, lift));
}

// A status visual: a ball of `model`, `size` times its own, `lift` above
// the node it follows, its colour times `tint` in `alpha`, steady for as
// long as a state can last (it ends when the state does, stopped by the
// battle).
struct StatusLook {
  const char* model;
  std::array<f32, 3> size;
  f32 lift, alpha;
};
// Over the head ("Frame_a"): a mark floating clear of the body. At the
// feet ("Frame_root"): a flat disc wider than any enemy's body, a band
// round its foot seen over the floor.
constexpr StatusLook kOverHead = {kPinkBall, {1.4f, 1.4f, 1.4f}, 4.5f, 0.85f};
constexpr StatusLook kAtFeet = {kYellowBall, {7.5f, 0.6f, 7.5f}, 0.6f, 0.8f};
// The first look, kept by def_all and the slowdown: a faint ball round the node.
constexpr StatusLook kRound = {kPinkBall, {1.2f, 1.2f, 1.2f}, 0.0f, 0.45f};

std::vector<u8> status_file(std::array<f32, 3> tint, const StatusLook& look) {
  EffRec ball;
  ball.kind = EFK_MODEL;
  ball.frame_2 = 32000;
  ball.name = look.model;
  const std::array<f32, 4> col = {tint[0], tint[1], tint[2], look.alpha},
                           size = {look.size[0], look.size[1], look.size[2], 1};
  std::vector<EffRec> r = {ball};
  if (look.lift != 0.0f) r.push_back(eff_track(EFK_POS, 0, 0, 32000, {0, -look.lift, 0, 0}, {0, -look.lift, 0, 0}));
  r.push_back(eff_track(EFK_SCL, 0, 0, 32000, size, size));
  r.push_back(eff_track(EFK_COLOR, 0, 0, 32000, col, col));
  return eff_build(r);
}

// A colour of its own for entry n: hues spread by the golden angle, at
// full value and 70% saturation.
std::array<f32, 3> force_tint(s32 n) {
  const f32 h = 6.0f * std::fmod(f32(n) * 0.618034f, 1.0f);
  const f32 x = 1.0f - std::fabs(std::fmod(h, 2.0f) - 1.0f);
  const std::array<f32, 3> c[6] = {{1, x, 0}, {x, 1, 0}, {0, 1, x}, {0, x, 1}, {x, 0, 1}, {1, 0, x}};
  const std::array<f32, 3>& v = c[std::min(s32(h), 5)];
  return {0.3f + 0.7f * v[0], 0.3f + 0.7f * v[1], 0.3f + 0.7f * v[2]};
}
}  // namespace

void force_pack_put(std::vector<PackEntry>& out, s32 n, std::vector<u8> data) {
  put(out, size_t(n), "f" + std::to_string(n), std::move(data));
}

std::vector<u8> force_ball_effect(s32 n, s16 frames, f32 from, f32 to, f32 lift) {
  return force_ball_file(force_tint(n), frames, from, to, lift);
}

std::vector<EffRec> force_ball_records(s32 n, s16 frames, f32 from, f32 to, f32 lift) {
  return force_ball_recs(force_tint(n), frames, from, to, lift);
}

// The sparkle: a pale yellow flake that grows to full size by frame 10 and
// shrinks away by frame 20, turning an eighth of a turn; its own 20-frame motion.
MdlDesc disc_sparkle_model() {
  const f32 half[3] = {12, 12, 2};
  MdlDesc m = mdl_plain("kira", {mdl_box(half, 0)}, 1.0f, 0.95f, 0.55f);
  MotDesc d;
  d.end_frame = 20;
  MotTrack t;
  t.scl_at = {{0, {0.2f, 0.2f, 0.2f}}, {10, {1, 1, 1}}, {20, {0, 0, 0}}};
  t.rot_at = {{0, {0, 0, 0, 1}}, {20, {0, 0, 0.38268343f, 0.92387953f}}};
  d.tracks.push_back(t);
  m.motion = mot_build(d);
  return m;
}

std::vector<PackEntry> effect_pack_entries() {
  std::vector<PackEntry> out;
  // The hit flashes 1-3, small to large.
  put(out, 1, "hit_flash1", flash_file(1, 5, 8));
  put(out, 2, "hit_flash2", flash_file(2, 8, 10));
  put(out, 3, "hit_flash3", flash_file(3, 12, 12));
  // The boards: a flat board 8 wide and 14 long, plain blue and the jet's orange.
  for (size_t i : {200, 201, 202}) put(out, i, "e" + std::to_string(i), board_file(kBlueBoard, i == 200 ? 0 : 24));
  for (size_t i : {205, 206, 207}) put(out, i, "e" + std::to_string(i), board_file(kJetBoard, i == 205 ? 0 : 24));
  // The surprise and question marks, and the elevator's arrival lamp with a
  // sound of group 1.
  put(out, 503, "e503", exclamation_file());
  put(out, 505, "e505", question_file());
  // The floor effect of floor kind 1 (tst02's patch), every 4 frames of a walk.
  put(out, 504, "e504", puff_file());
  EffRec lamp;
  lamp.kind = EFK_SE_DATA;
  lamp.sound = "se_beep";
  put(out, 506, "elv_arrive_lamp", eff_build({lamp}));
  for (PackEntry& e : out)
    if (e.name.empty()) e.name = "-";
  return out;
}


// Force 165: a light show of tracks, links and sounds on element 0 (the
// bonbon's ball: reading the pack costs no file), "force_test" and the
// recovery post's "f033"; the shaped forces' entries, each a ball of the
// bonbon's model (read at start-up: no file of its own) in its own colour.
std::vector<PackEntry> force_pack_entries() {
  std::vector<EffRec> r;
  // Its element 0: the bonbon's ball (read at start-up), which the tracks
  // move, turn and colour.
  EffRec ball;
  ball.kind = EFK_MODEL;
  ball.frame_2 = 80;
  ball.name = kPinkBall;
  r.push_back(ball);
  for (s16 k = 0; k < 8; ++k) {
    const f32 t = f32(k);
    r.push_back(eff_track(EFK_POS, 0, s16(k * 10), s16(k * 10 + 10), {t, -t, 0, 1}, {t + 1, -t - 1, 0, 1}));
    r.push_back(eff_track(EFK_ROT, 0, s16(k * 10), s16(k * 10 + 10), {0, t * 45, 0, 0}, {0, t * 45 + 45, 0, 0}));
    r.push_back(eff_track(EFK_COLOR, 0, s16(k * 10), s16(k * 10 + 10), {1, 1, 1, 1}, {1, 0.5f, 0.2f, 0}));
  }
  EffRec link;
  link.kind = EFK_LINK;
  link.name = "hand_r";
  link.command = "on";
  r.push_back(link);
  EffRec se;
  se.kind = EFK_SE3D;
  se.sound = "se_beep";
  se.frame_2 = 30;
  r.push_back(se);
  std::vector<PackEntry> out(165, PackEntry{"-", {}});
  // The shaped forces' entries below 165: force 1's trail (a small short
  // spark) and impact, the others' balls; the field effects (one entry at
  // a fixed place) large enough to stand over the enemies.
  put(out, 5, "f001_tail", force_ball_file(force_tint(5), 8, 0.8f, 0.2f));
  put(out, 6, "f001_hit", force_ball_file(force_tint(6), 16, 1.0f, 4.0f));
  for (s32 n : {10, 45, 50, 55, 60, 115, 116, 120, 121, 135})
    put(out, size_t(n), "f" + std::to_string(n), force_ball_file(force_tint(n), 30, 1.5f, 4.0f));
  for (s32 n : {35, 90, 91, 95, 100, 101, 105, 125, 126, 140})
    put(out, size_t(n), "f" + std::to_string(n), force_ball_file(force_tint(n), 30, 6.0f, 14.0f, 20.0f));
  out.push_back({"e165", eff_build(r)});
  out.push_back({"force_test", eff_build({eff_track(EFK_SCL, 0, 0, 30, {1, 1, 1, 1}, {2, 2, 2, 1})})});
  // The recovery post's effect over each member's head: no element yet (its
  // particles come with the start-up particle sets).
  out.push_back({"f033", eff_build({})});
  // The bonbon parts' effects 174 and 175: entry id x 5 + n (n the slot, or
  // for 175 the count of earlier 175 parts), a warm glow on the bonbon.
  for (s32 n : {170, 175, 195, 205, 250, 290, 295, 300, 400, 665})
    put(out, size_t(n), "f" + std::to_string(n), force_ball_file(force_tint(n), 30, 1.5f, 4.0f));
  for (s32 n : {285, 650, 660})
    put(out, size_t(n), "f" + std::to_string(n), force_ball_file(force_tint(n), 30, 6.0f, 14.0f, 20.0f));
  out.resize(870, PackEntry{"-", {}});
  for (s32 n = 870; n < 880; ++n) out.push_back({"e" + std::to_string(n), glow_file({1, 0.9f, 0.5f})});
  for (s32 n : {960, 965, 975, 990, 995, 1015, 1055, 1070})
    put(out, size_t(n), "f" + std::to_string(n), force_ball_file(force_tint(n), 30, 1.5f, 4.0f));
  for (s32 n : {980, 1000, 1005, 1010, 1020, 1025, 1030, 1035, 1040})
    put(out, size_t(n), "f" + std::to_string(n), force_ball_file(force_tint(n), 30, 6.0f, 14.0f, 20.0f));
  // The bonbon items' effects: item 75's five chances, forces 150-160's
  // visuals, force 155's spread, the state changes of forces 164 and 165;
  // force 171's returning bonbon (a small ball that outlasts its flight)
  // and its strike; the five status visuals and the slowdown after an
  // overlimit.
  for (s32 n : {375, 376, 377, 378, 379, 750, 755, 765, 770, 775, 776, 780, 790, 800, 820, 825, 856})
    put(out, size_t(n), "f" + std::to_string(n), force_ball_file(force_tint(n), 30, 1.5f, 4.0f));
  put(out, 855, "f855", force_ball_file(force_tint(855), 140, 0.6f, 0.6f));
  // The status visuals: poison violet, seal slate blue and confusion yellow
  // over the head (tints of the pink ball); atk_up an orange band at the
  // feet (the yellow ball's).
  const struct {
    s32 n;
    std::array<f32, 3> tint;
    const StatusLook& look;
  } kStatus[] = {{1510, {0.75f, 0.3f, 1.0f}, kOverHead}, {1520, {0.45f, 0.8f, 1.0f}, kOverHead},
                 {1525, {1.0f, 1.0f, 0.3f}, kOverHead},  {1535, {1.0f, 0.6f, 0.2f}, kAtFeet},
                 {1545, force_tint(1545), kRound},       {1550, force_tint(1550), kRound}};
  for (const auto& v : kStatus) put(out, size_t(v.n), "f" + std::to_string(v.n), status_file(v.tint, v.look));
  force_press_entries(out);
  force_weight_entries(out);
  force_bonbon_entries([&](s32 n, s16 fr, f32 a, f32 b, f32 lift) { put(out, size_t(n), "f" + std::to_string(n), force_ball_file(force_tint(n), fr, a, b, lift)); });
  force_carrier_entries(out);
  for (PackEntry& e : out)
    if (e.name.empty()) e.name = "-";
  return out;
}

// The coatings' glows: c000 pale blue, c001 coral, c003 lilac.
std::vector<PackEntry> coating_pack_entries() {
  const std::vector<u8> blue = glow_file({0.6f, 0.8f, 1});
  return {{"c000", blue}, {"c001", glow_file({1, 0.8f, 0.5f})}, {"coating_test", blue}, {"c003", glow_file({0.7f, 1, 1})}};
}

GH_DISC_STEP(effects) {
  disc_write_file(root, "system/effect.bin", pack_build(effect_pack_entries()));
  disc_write_file(root, "system/force.bin", pack_build(force_pack_entries()));
  disc_write_file(root, "system/coating.bin", pack_build(coating_pack_entries()));
  disc_write_file(root, "effects/e000/e000.mdl", mdl_build(disc_sparkle_model()));
  disc_write_file(root, std::string(kBlueBoard) + ".mdl", mdl_build(board_model(0.25f, 0.45f, 0.9f)));
  disc_write_file(root, std::string(kJetBoard) + ".mdl", mdl_build(board_model(0.95f, 0.5f, 0.15f)));
  // The effect browser's file: the sparkle for its motion's 20 frames.
  EffRec kira;
  kira.kind = EFK_MODEL;
  kira.name = "effects/e000/e000";
  disc_write_file(root, "effects/bin/e001.bin", eff_build({kira}));
}
