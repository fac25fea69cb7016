// Stand-ins for the calls of the save-slot layer into parts not built yet
// (see jx_record_stubs.h).
#include "platform/jx_record_stubs.h"
#include <sys/stat.h>
#include <deque>
#include <string>
#include "base/trace.h"
#include "game/transcript.h"

namespace {
std::deque<s32> g_answers;

s32 next_answer(s32 fallback) {
  if (g_answers.empty()) return fallback;
  s32 a = g_answers.front();
  g_answers.pop_front();
  return a;
}
}  // namespace

void record_stub_answers(std::initializer_list<s32> answers) { g_answers.assign(answers); }

void record_message(s32 id) {
  gh_trace("message %d", id);
  transcript_message(TranscriptMsg::shown, id);
}
s32 record_message_YN() {
  s32 a = next_answer(1);
  gh_trace("message yes/no %d", a);
  transcript_message(TranscriptMsg::yes_no, a);
  return a;
}
s32 record_message_select(const char* w0, const char* w1, const char* w2, const char* w3, const char* w4,
                          const char* w5, const char* w6) {
  s32 a = next_answer(0);
  const char* const words[] = {w0, w1, w2, w3, w4, w5, w6};
  int n = 0;
  for (const char* w : words) n += w != nullptr;
  gh_trace("message select of %d: %d", n, a);
  transcript_message(TranscriptMsg::select, a, a >= 0 && a < 7 ? words[a] : nullptr);
  return a;
}
void record_message_close() { gh_trace("message close"); }
void record_message2(s32 first, s32 last) {
  for (s32 id = first; id <= last; ++id) record_message(id);
}
void set_save_count(u32 count) { gh_trace("save count %u", count); }
