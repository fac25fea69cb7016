// The transcript's lines and the shadow of the game state they compare.
#include "game/transcript.h"
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include "base/text_utf8.h"
#include "base/trace.h"
#include "engine/mainloop.h"
#include "engine/vq_msg.h"
#include "game/game_env.h"

namespace {
// The parts of GameEnv the transcript follows, as last reported.
struct Shadow {
  // The sizes are taken from GameEnv's own arrays because bits() and values() deduce one N for the
  // live array and its shadow; a mismatch would not compile.
  s8 bit_flag[sizeof GameEnv.bit_flag];
  s16 int_flag[std::size(GameEnv.int_flag)];
  s8 item[sizeof GameEnv.item];
  s32 money, bank, coupon;
  s32 party_id[std::size(GameEnv.party_id)];
  u8 license[sizeof GameEnv.license];
  s8 friend_level[sizeof GameEnv.friend_level];
  s32 people_rank_id[std::size(GameEnv.people_rank_id)];
};
// Zero at the start, so the first check reports whatever differs from zero as a change. Changes
// made while the transcript is closed show up together at the first check after it opens.
Shadow g_shadow;

void line(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void line(const char* fmt, ...) {
  char small[256];
  va_list ap;
  va_start(ap, fmt);
  // The result is the full length without the terminator, even when the text was cut: 255 still
  // fits, 256 takes the longer path below, where ap has to be started again because this pass used
  // it up.
  const int n = std::vsnprintf(small, sizeof small, fmt, ap);
  va_end(ap);
  if (n < 0) return;
  if (n < int(sizeof small)) {
    gh_transcript(FrameCount2, small);
    return;
  }
  std::string big(size_t(n) + 1, '\0');
  va_start(ap, fmt);
  std::vsnprintf(big.data(), big.size(), fmt, ap);
  va_end(ap);
  gh_transcript(FrameCount2, big.c_str());
}

// A text in double quotes: backslash, quote and control characters escaped,
// so that a line stays one line.
std::string quoted(const std::string& utf8) {
  std::string q = "\"";
  for (char c : utf8) {
    if (c == '"' || c == '\\') {
      q += '\\';
      q += c;
    } else if (c == '\n') {
      q += "\\n";
    } else if (static_cast<unsigned char>(c) < 0x20) {
      // The unsigned cast keeps UTF-8 bytes of 0x80 and above out of this branch; as signed chars
      // they would be negative and be escaped too. A tab comes out as \x09.
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\x%02x", static_cast<unsigned char>(c));
      q += esc;
    } else {
      q += c;
    }
  }
  return q + '"';
}

std::string sjis_quoted(const char* s) { return quoted(s ? sjis_to_utf8(s, std::strlen(s)) : std::string()); }

// Bit arrays number bit n as bit n & 7 of byte n >> 3.
template <size_t N, typename Byte>
void bits(const char* name, Byte (&now)[N], Byte (&was)[N]) {
  if (std::memcmp(now, was, N) == 0) return;
  for (size_t i = 0; i < N; ++i) {
    // The cast to u8 drops the sign extension of s8 operands. With byte 3 going from 0 to 0x40,
    // diff is 0x40 and the line reports number 3 * 8 + 6 = 30 as on.
    const unsigned diff = static_cast<u8>(now[i] ^ was[i]);
    for (unsigned b = 0; b < 8; ++b)
      if (diff & (1u << b)) line("%s %zu %s", name, i * 8 + b, (static_cast<u8>(now[i]) >> b) & 1 ? "on" : "off");
    was[i] = now[i];
  }
}

// Numbered values: entry i is numbered first + i; `bias` is subtracted from
// what is stored.
template <size_t N, typename T>
void values(const char* name, const T (&now)[N], T (&was)[N], int bias = 0, size_t first = 0) {
  if (std::memcmp(now, was, sizeof now) == 0) return;
  for (size_t i = 0; i < N; ++i) {
    if (now[i] == was[i]) continue;
    // With first 1 and bias 1, entry 4 going from 6 to 8 is written as number 5, 5 -> 7; a stored
    // 0 reads as -1.
    line("%s %zu %d -> %d", name, first + i, int(was[i]) - bias, int(now[i]) - bias);
    was[i] = now[i];
  }
}

void value(const char* name, s32 now, s32& was) {
  if (now == was) return;
  line("%s %d -> %d", name, was, now);
  was = now;
}

std::string message_text(s32 id) {
  // Without a message table or an entry for id the result is empty, and transcript_message then
  // writes the number alone.
  const _MSG_DATA* m = message_data ? msgGetData(message_data, id) : nullptr;
  if (!m) return {};
  char16_t text[1024];
  msgDecode(m, text, std::size(text));
  size_t n = 0;
  while (text[n]) ++n;
  return utf16_to_utf8(text, n);
}
}  // namespace

// Goes through the groups in a fixed order, so changes found by one check are listed by group and
// not by when they happened. It does not test whether the transcript is open; the hooks here do
// that before calling it.
void transcript_state_check() {
  _GAME_ENV& e = GameEnv;
  Shadow& s = g_shadow;
  bits("flag", e.bit_flag, s.bit_flag);
  values("int_flag", e.int_flag, s.int_flag);
  values("item", e.item, s.item);
  value("money", e.money, s.money);
  value("bank", e.bank, s.bank);
  value("coupon", e.coupon, s.coupon);
  values("party", e.party_id, s.party_id);
  bits("licence", e.license, s.license);
  // Friend ids 1..64 are kept from index 0, as the point + 1; reported by
  // id, as the point.
  values("friendship", e.friend_level, s.friend_level, 1, 1);
  // Characters 1..3 from index 0.
  values("people_rank", e.people_rank_id, s.people_rank_id, 0, 1);
}

void transcript_frame_end() {
  if (gh_transcript_on()) transcript_state_check();
}

void transcript_scene_entered(const char* scene, const char* map, s32 link) {
  if (!gh_transcript_on()) return;
  transcript_state_check();
  line("scene %s map %s link %d", scene, map && *map ? map : "-", link);
}

void transcript_map_move(bool jump, const char* from, const char* to, s32 link) {
  if (!gh_transcript_on()) return;
  transcript_state_check();
  line("%s %s -> %s link %d", jump ? "jump" : "move", from && *from ? from : "-", to, link);
}

void transcript_talk_begin(const char* entry_name, s32 uid) {
  if (!gh_transcript_on()) return;
  transcript_state_check();
  line("talk begin %s uid %d", sjis_quoted(entry_name).c_str(), uid);
}

void transcript_talk_end(const char* entry_name, s32 uid) {
  if (!gh_transcript_on()) return;
  transcript_state_check();
  line("talk end %s uid %d", sjis_quoted(entry_name).c_str(), uid);
}

void transcript_message(TranscriptMsg kind, s32 value, const char* word) {
  if (!gh_transcript_on()) return;
  transcript_state_check();
  switch (kind) {
    case TranscriptMsg::shown: {
      const std::string text = message_text(value);
      if (text.empty()) line("message %d", value);
      else line("message %d %s", value, quoted(text).c_str());
      break;
    }
    case TranscriptMsg::yes_no:
      line("answer %s", value ? "yes" : "no");
      break;
    case TranscriptMsg::select:
      if (word) line("answer %d %s", value, sjis_quoted(word).c_str());
      else line("answer %d", value);
      break;
  }
}
