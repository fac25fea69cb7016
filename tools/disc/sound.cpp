// The disc's sound archive and sound-id table: a few generated effects and
// two looping music pieces. Group 1 (loaded at start-up) holds the common
// sounds; groups 2 and 114 are the system groups the first global-data
// stage loads, each with one effect; groups 2 and 3 hold the ambient loops
// of the sample fields t01 and t02 ("grp_amb_t01", "grp_amb_t02" in the
// id table); group 4 holds the message window's talk sounds (loaded into
// slot 3 by a message's sound row); the other groups between are empty. Sounds 6..77 are unnamed fillers so that the
// menu and message sounds get their fixed ids 78..84.
#include "tools/lib/disc_writer.h"
#include "tools/lib/sound_archive_writer.h"
#include "engine/vq_fs.h"

namespace {
SoundArcDesc disc_sounds() {
  constexpr u32 kRate = 32000;
  SoundArcDesc d;
  // Players 0 and 4..6 play music, 1..3 effects.
  d.players = {{2, 0}, {32, 0}, {16, 0}, {16, 0}, {2, 0}, {2, 0}, {2, 0}};
  constexpr u32 kSystemGroup = 114;
  constexpr u32 kAmbientT01 = 2, kAmbientT02 = 3;  // ambient groups of the sample fields
  d.group_count = kSystemGroup + 1;
  auto wave = [&](std::vector<s16> pcm, u32 group, u16 ch = 1) {
    SoundArcWave w;
    w.pcm = std::move(pcm);
    w.rate = kRate;
    w.channels = ch;
    w.group = group;
    d.waves.push_back(std::move(w));
    return static_cast<u32>(d.waves.size() - 1);
  };
  std::vector<s16> chime = sound_tone(kRate, kRate * 4 / 10, 660.0f, 9000.0f);
  std::vector<s16> hi = sound_tone(kRate, kRate * 4 / 10, 990.0f, 6000.0f);
  for (size_t i = 0; i < chime.size(); ++i) chime[i] = static_cast<s16>((chime[i] + hi[i]) / 2);
  // Two seconds of a slow two-note figure, looping from its start.
  std::vector<s16> music = sound_tone(kRate, kRate, 220.0f, 7000.0f);
  std::vector<s16> second = sound_tone(kRate, kRate, 277.18f, 7000.0f);
  music.insert(music.end(), second.begin(), second.end());
  // The second sample field's music: the figure a fifth higher.
  std::vector<s16> town = sound_tone(kRate, kRate, 330.0f, 7000.0f);
  std::vector<s16> town2 = sound_tone(kRate, kRate, 415.3f, 7000.0f);
  town.insert(town.end(), town2.begin(), town2.end());
  d.sounds = {
      {"se_beep", 1, 127, false, wave(sound_tone(kRate, kRate * 15 / 100, 880.0f, 12000.0f), 1)},
      {"se_click", 2, 127, false, wave(sound_tone(kRate, kRate / 20, 2000.0f, 10000.0f), 1)},
      {"se_chime", 3, 110, false, wave(std::move(chime), 1)},
      {"bgm_field", 0, 100, true, wave(std::move(music), 1)},
      {"se_extra", 1, 127, false, wave(sound_tone(kRate, kRate / 4, 440.0f, 10000.0f), 2)},
      {"se_system", 1, 127, false, wave(sound_tone(kRate, kRate / 8, 1320.0f, 8000.0f), kSystemGroup)},
      {"bgm_town", 0, 100, true, wave(std::move(town), 1)},
      {"se_amb_t01", 1, 60, true, wave(sound_tone(kRate, kRate, 110.0f, 3000.0f), kAmbientT01)},
      {"se_amb_t02", 1, 60, true, wave(sound_tone(kRate, kRate, 165.0f, 3000.0f), kAmbientT02)},
  };
  // Fixed ids: 78 decide, 79 cancel, 80 cursor, 81..83 typing, 84 refused;
  // then 85..88 the talk sounds of group 4.
  constexpr u32 kTalkGroup = 4;
  const u32 filler = d.sounds[1].wave;
  while (d.sounds.size() < 78) d.sounds.push_back({"", 1, 127, false, filler});
  auto tone = [&](u32 len, f32 hz) { return sound_tone(kRate, kRate * len / 1000, hz, 9000.0f); };
  d.sounds.push_back({"se_decide", 1, 127, false, wave(tone(100, 1500.0f), 1)});
  d.sounds.push_back({"se_cancel", 1, 127, false, wave(tone(100, 600.0f), 1)});
  d.sounds.push_back({"se_cursor", 2, 127, false, wave(tone(40, 1800.0f), 1)});
  d.sounds.push_back({"se_type1", 2, 100, false, wave(tone(30, 2400.0f), 1)});
  d.sounds.push_back({"se_type2", 2, 100, false, wave(tone(30, 2000.0f), 1)});
  d.sounds.push_back({"se_type3", 2, 100, false, wave(tone(30, 1600.0f), 1)});
  d.sounds.push_back({"se_refuse", 1, 127, false, wave(tone(200, 300.0f), 1)});
  d.sounds.push_back({"se_talk_in", 3, 120, false, wave(tone(200, 523.25f), kTalkGroup)});
  d.sounds.push_back({"se_talk_on", 3, 120, false, wave(tone(300, 659.25f), kTalkGroup)});
  d.sounds.push_back({"se_talk_more", 3, 120, false, wave(tone(200, 783.99f), kTalkGroup)});
  d.sounds.push_back({"se_talk_out", 3, 120, false, wave(tone(250, 1046.5f), kTalkGroup)});
  // 93..98 the hover board: getting on, the hum (looping), getting off; then
  // the same with the hover jet.
  while (d.sounds.size() < 93) d.sounds.push_back({"", 1, 127, false, filler});
  for (f32 base : {196.0f, 261.63f}) {
    d.sounds.push_back({"", 1, 120, false, wave(tone(300, base * 2), 1)});
    d.sounds.push_back({"", 1, 70, true, wave(sound_tone(kRate, kRate / 2, base, 3000.0f), 1)});
    d.sounds.push_back({"", 1, 120, false, wave(tone(300, base * 1.5f), 1)});
  }
  // 121 a thrown force bonbon's launch: a short falling whoosh.
  while (d.sounds.size() < 121) d.sounds.push_back({"", 1, 127, false, filler});
  d.sounds.push_back({"", 1, 110, false, wave(tone(180, 740.0f), 1)});
  // 300 the surf jet's engine (looping).
  while (d.sounds.size() < 300) d.sounds.push_back({"", 1, 127, false, filler});
  d.sounds.push_back({"", 1, 80, true, wave(sound_tone(kRate, kRate / 2, 98.0f, 4000.0f), 1)});
  // 425..427 the exit ride: the journey's rumble (looping, stopped at the
  // far end), the arrival, the boarding walk (looping, stopped when the
  // riders stand); 429 the gate men's hum (looping, stopped when no pop
  // runs); 430..434 the pod: its hum (looping, stopped at the second cue),
  // the door, the steps, the closing and the lift-off.
  while (d.sounds.size() < 425) d.sounds.push_back({"", 1, 127, false, filler});
  d.sounds.push_back({"", 1, 80, true, wave(sound_tone(kRate, kRate / 2, 73.42f, 4000.0f), 1)});
  d.sounds.push_back({"", 1, 120, false, wave(tone(400, 587.33f), 1)});
  d.sounds.push_back({"", 1, 90, true, wave(sound_tone(kRate, kRate / 2, 146.83f, 3000.0f), 1)});
  d.sounds.push_back({"", 1, 127, false, filler});
  d.sounds.push_back({"", 1, 80, true, wave(sound_tone(kRate, kRate / 2, 233.08f, 3000.0f), 1)});
  d.sounds.push_back({"", 1, 80, true, wave(sound_tone(kRate, kRate / 2, 82.41f, 4000.0f), 1)});
  for (f32 hz : {698.46f, 880.0f, 349.23f, 174.61f}) d.sounds.push_back({"", 1, 120, false, wave(tone(300, hz), 1)});
  // 1045, 1047 forces 53 and 54's bonbons in flight (stopped as they end).
  while (d.sounds.size() < 1045) d.sounds.push_back({"", 1, 127, false, filler});
  d.sounds.push_back({"", 1, 100, false, wave(tone(1500, 659.25f), 1)});
  d.sounds.push_back({"", 1, 127, false, filler});
  d.sounds.push_back({"", 1, 100, false, wave(tone(1500, 783.99f), 1)});
  // 1072 the item bonbon flying back to its thrower (looping, stopped when
  // it is back).
  while (d.sounds.size() < 1072) d.sounds.push_back({"", 1, 127, false, filler});
  d.sounds.push_back({"", 1, 90, true, wave(sound_tone(kRate, kRate / 2, 523.25f, 3000.0f), 1)});
  return d;
}
}  // namespace

GH_DISC_STEP(sound) {
  SoundArcDesc d = disc_sounds();
  disc_write_file(root, "sound/tavrin.brsar", sound_archive_build(d));
  // Names of the table: every named sound, and the groups that sheets name
  // (the map-flag sheet its ambient groups, message sound rows the talk
  // group).
  std::vector<std::pair<u32, s32>> ids;
  for (size_t i = 0; i < d.sounds.size(); ++i)
    if (!d.sounds[i].name.empty()) ids.emplace_back(calc_crc_code(d.sounds[i].name.c_str()), static_cast<s32>(i));
  ids.emplace_back(calc_crc_code("grp_amb_t01"), 2);
  ids.emplace_back(calc_crc_code("grp_amb_t02"), 3);
  ids.emplace_back(calc_crc_code("grp_talk"), 4);
  disc_write_file(root, "sound/sound_id.bin", sound_id_table_build(std::move(ids)));
}
