// The one interpreter of the TV episodes: an episode's message range (the
// table of menu/ruv_tv_scp.cpp) becomes its steps by the rule of
// docs/menu_tv.md, and the steps run in the page task.
#include <cstdio>
#include "base/trace.h"
#include "engine/vq_rand.h"
#include "game/u_etc.h"
#include "menu/ruv_tv.h"
#include "menu/ruv_tv_scp.h"
#include "platform/jx_movie.h"
#include "script/scp_talk.h"
#include "ui/scp_msg.h"
#include "ui/scp_picture.h"

const char* const movie_fname_tbl[8] = {
    "movie/tv_tennis01.thp",   "movie/tv_tennis02.thp",   "movie/tv_marathon01.thp", "movie/tv_marathon02.thp",
    "movie/tv_soccer01.thp",   "movie/tv_soccer02.thp",   "movie/tv_baseball01.thp", "movie/tv_baseball02.thp",
};

const TvProgramme* tv_programme(s32 id) {
  for (s32 i = 0; i < tv_programme_num; ++i)
    if (tv_programme_tbl[i].id == id) return &tv_programme_tbl[i];
  return nullptr;
}

namespace {
constexpr s32 kPro = 128;  // the print mode of the TV window
constexpr s32 kPageIds = 3;

enum class Op { Open, Page, Close };
struct Step {
  Op op;
  s32 first, last;  // message numbers within the programme (last 3 digits)
  char pic[24];
};
constexpr s32 kMaxSteps = 24;

Step step(Op op, s32 first, s32 last, const char* pic) {
  Step s{op, first, last, {}};
  std::snprintf(s.pic, sizeof s.pic, "%s", pic ? pic : "");
  return s;
}

// Programme 2's first episode, as its pages were made.
constexpr struct {
  Op op;
  s32 first, last;
  const char* pic;
} kDream01[] = {
    {Op::Open, 2, 2, nullptr},           {Op::Page, 3, 6, "tv_common_003"}, {Op::Page, 7, 8, "tv_cat_dream_001"},
    {Op::Page, 9, 9, "tv_cat_dream_003"}, {Op::Page, 10, 10, "tv_cat_dream_001"}, {Op::Close, 11, 11, "tv_common_001"},
};

const char* close_pic(s32 prg) {
  if (prg == 5) return "tv_high_tech_003";
  if (prg == 15) return "tv_art_001";
  return "tv_common_001";
}

// The steps of a picture episode.
s32 picture_steps(const TvProgramme& t, s32 ep, Step* out) {
  s32 n = 0;
  if (t.id == 2 && ep == 1) {
    for (const auto& s : kDream01) out[n++] = step(s.op, s.first, s.last, s.pic);
    return n;
  }
  const TvRange r = t.ep[ep - 1];
  s32 id = r.first;
  if (t.id != 15) out[n++] = step(Op::Open, id, id, nullptr), ++id;
  for (s32 k = 0; id < r.last && n < kMaxSteps - 1; ++k) {
    const s32 last = id + kPageIds - 1 < r.last - 1 ? id + kPageIds - 1 : r.last - 1;
    char pic[24];
    std::snprintf(pic, sizeof pic, "%s_%03d", t.pic, t.pics ? k % t.pics + 1 : 1);
    out[n++] = step(Op::Page, id, last, pic);
    id = last + 1;
  }
  out[n++] = step(Op::Close, r.last, r.last, close_pic(t.id));
  return n;
}

void run_pictures(RUV_29_WORK* p, const TvProgramme& t, s32 ep) {
  Step steps[kMaxSteps];
  const s32 n = picture_steps(t, ep, steps);
  for (s32 i = 0; i < n; ++i) {
    const Step& s = steps[i];
    const s32 first = tv_msg_id(t.id, s.first), last = tv_msg_id(t.id, s.last);
    switch (s.op) {
      case Op::Open:
        scp_message_pro(first, kPro);
        scp_message_wait();
        break;
      case Op::Page:
        if (first == last) scp_message(first);
        else scp_message2(first, last);
        p->pic = scp_tv_picture_set(s.pic, p->pic);
        scp_message_wait();
        break;
      case Op::Close:
        scp_message_pro(first, kPro);
        p->pic = scp_tv_picture_set(s.pic, p->pic);
        scp_message_close();
        scp_picture_off(p->pic);
        p->pic = 0;
        break;
    }
  }
}

void run_movie(RUV_29_WORK* p, const TvProgramme& t, s32 ep) {
  const TvRange r = t.ep[ep - 1];
  const bool extra = t.id == 21 && ep == 7;  // one more message once the movie runs
  const s32 last = extra ? r.last - 1 : r.last;
  scp_message(tv_msg_id(t.id, r.first));
  scp_message_wait();
  if (r.first + 1 <= last - 1) scp_message2(tv_msg_id(t.id, r.first + 1), tv_msg_id(t.id, last - 1));
  scp_message_pro(tv_msg_id(t.id, last), kPro);
  const char* name = movie_fname_tbl[2 * (t.id - 20) + game_rand() % 2];
  if (file_chk(name)) {
    tMOVIE_Open(name);
    tMOVIE_SetPos(319, 197);
    tMOVIE_SetLoop(1);
    tMOVIE_Start();
    p->movie_on = 1;
    gh_trace("tv movie %s opened", name);
  } else {
    gh_trace("tv movie %s missing", name);
  }
  if (extra) scp_message(tv_msg_id(t.id, r.last));
  scp_message_close();
  tMOVIE_Stop();
  p->movie_on = 0;
}

// The lesson: intro, the stage with the dancer's moves (ruv_tv_dance.cpp),
// the field back, the close. Without the stage's files the moves' messages
// play over the TV set.
void run_dance(RUV_29_WORK* p, const TvProgramme& t, s32 ep) {
  const TvRange r = t.ep[ep - 1];
  const bool stage = tv_13_raedy(p);
  scp_message_pro(tv_msg_id(t.id, r.first), kPro);
  scp_message_wait();
  scp_message(tv_msg_id(t.id, r.first + 1));
  scp_message_close();
  if (stage) tv_13_change(p);
  tv_13_lesson(p, t.id, ep, r.first + 2, r.last - 1);
  tv_13_reverse(p, 1);
  scp_message_pro(tv_msg_id(t.id, r.last), kPro);
  scp_message_close();
}
}  // namespace

void tv_scp_run(RUV_29_WORK* p, s32 prg, s32 ep) {
  const TvProgramme* t = tv_programme(prg);
  if (!t || ep < 1 || ep > t->episodes) return;
  switch (t->kind) {
    case TV_PICTURES: run_pictures(p, *t, ep); break;
    case TV_MOVIE: run_movie(p, *t, ep); break;
    case TV_DANCE: run_dance(p, *t, ep); break;
  }
}
