// The message window on the real start-up: the second stage, the menu pack
// and the parameter sheets loaded, then frames driven one by one with the
// first pad's bits given by the test.
#pragma once
#include <gtest/gtest.h>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>
#include "engine/mainloop.h"
#include "engine/vq_sys.h"
#include "game/game.h"
#include "game/game_env.h"
#include "game/pc_param.h"
#include "game/u_pad.h"
#include "tests/support/startup_fixture.h"
#include "ui/n_message.h"
#include "ui/ruv_data.h"
#include "ui/scp_msg.h"

class MsgTest : public gh_test::StartUp {
 public:
  // Pad bits of the next frame.
  static inline u32 trg_, cnt_, rpt_;
  static inline std::function<void()> body_;
  static inline bool done_;

  // The party of these characters, each of 1 to 3 at level 1 with its
  // parameters computed; the change ended (the party's derived data set)
  // when asked.
  static void party_of(std::initializer_list<s32> ids, bool change_end = false) {
    s32 k = 0;
    for (s32& p : GameEnv.party_id) p = 0;
    for (s32 id : ids) GameEnv.party_id[k++] = id;
    for (s32 id = 1; id <= 3; ++id) {
      GameEnv.pc_param_work[id].save.lv = 1;
      pc_param_update(id);
    }
    if (change_end) party_change_end();
  }

  void SetUp() override {
    // What an earlier test left pointing into its memory.
    message_test_reset();
    scp_message_motion_forget();
    ruv_data = nullptr;
    ruv_data_mode = -1;
    ruv_wall_data = nullptr;
    easy_test_reset();
    StartUp::SetUp();
    run_second_stage();
    // The loads, each frame waiting for the disc's reads in flight (the
    // frame count then does not hang on the machine's load).
    script([] {
      ruv_data_init(0);
      global_data_read(1);
      global_data_read_wait();
    });
    for (int i = 0; i < 600 && !done_; ++i) frame();
    ASSERT_TRUE(done_);
    MPadFuncTbl[0] = [](int id, _MPAD_DATA* d) {
      if (id != 0) return 0;
      *d = {};
      d->trg = trg_, d->cnt = cnt_, d->rpt = rpt_;
      return 1;
    };
    trg_ = cnt_ = rpt_ = 0;
    GameEnv.opt_msg_spd = 9;  // fast typing unless a test says otherwise
  }
  void TearDown() override {
    settle_reads();
    StartUp::TearDown();
  }

  // One frame with these pad bits (trigger, held, repeated); the disc's
  // reads in flight (sound groups) are done before the next.
  static void frame(u32 trg = 0, u32 cnt = 0, u32 rpt = 0) {
    trg_ = trg, cnt_ = cnt, rpt_ = rpt;
    game_frame();
    dvd_test_wait_settled();
    trg_ = cnt_ = rpt_ = 0;
  }
  // Frames until `done` holds, at most `max`; false when it never did.
  template <class F>
  static bool frames_until(F done, int max = 600) {
    for (int i = 0; i < max; ++i) {
      if (done()) return true;
      frame();
    }
    return done();
  }
  // Starts body as script code in a task of control group 2.
  static void script(std::function<void()> body) {
    body_ = std::move(body);
    done_ = false;
    _TsCreate(&TsCtrlGrp2, [](_TsSys* t) {
      body_();
      done_ = true;
      TsDoneOne(t);
    }, 0x8000);
  }
  // Runs body in a task to its end (frames of no input).
  static void in_task(std::function<void()> body) {
    script(std::move(body));
    ASSERT_TRUE(frames_until([] { return done_; }));
  }
  // Closes the talk as a script does, the decide button pressed every
  // frame (the close waits for it on a finished page), and lets the
  // window fade out to its end.
  static void close_talk() {
    script([] { scp_message_close(); });
    for (int i = 0; i < 600 && !done_; ++i) frame(0x8);
    ASSERT_TRUE(done_);
    ASSERT_TRUE(frames_until([] { return msg_wnd_work == nullptr; }));
  }
  // Frames with no input until the print work waits for the script.
  static bool until_finished() {
    return frames_until([] { return msg_work && msg_work->wait_mode != 0; });
  }
  // Trace lines from `from` on that begin with `prefix`.
  std::vector<std::string> trace_from(size_t from, const std::string& prefix) {
    std::vector<std::string> out;
    const auto all = gh_test::read_lines(dir / "trace.txt");
    for (size_t i = from; i < all.size(); ++i)
      if (all[i].rfind(prefix, 0) == 0) out.push_back(all[i]);
    return out;
  }
  size_t trace_size() { return gh_test::read_lines(dir / "trace.txt").size(); }
};
