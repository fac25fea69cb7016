// The save layer on the real start-up and message window: the machines are
// stepped once a frame from a task, as the save and load pages do, and the
// flash-memory thread is stood in for by running the queue between frames.
// Questions are answered by pad input when their choice box is open, and a
// finished notice is acknowledged with the decide button.
#pragma once
#include <algorithm>
#include <deque>
#include <fstream>
#include <functional>
#include <string>
#include "engine/vq_fs.h"
#include "engine/vq_fs_ext.h"
#include "platform/jx_record.h"
#include "sdk/nand_host.h"
#include "test_nand_fixture.h"
#include "tests/ui/msg_fixture.h"
#include "tools/lib/banner_writer.h"
#include "tools/lib/save_writer.h"

class RecordTest : public MsgTest, public NandFiles {
 public:
  void SetUp() override {
    nand_test_reset();
    MsgTest::SetUp();
    root_ = (dir / "nand").string();
    disc_ = g_host_options.disc;
    set_banner_source(banner_source_build("Tavrin", "test", 8, 0x1234));
    answers_.clear();
    flash_thread_ = false;
    each_frame_ = nullptr;
    tRECORD_Init();
    tRECORD_SaveStat = 0;
    base_ = trace_size();
  }
  void TearDown() override {
    nand_test_reset();
    MsgTest::TearDown();
  }
  void set_banner_source(const std::vector<u8>& bytes) {
    std::ofstream f(disc_ + "/" + TRECORD_BANNER_SOURCE, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    f.close();
    tRECORD_banner_org_size = static_cast<s32>(FsGetSize(TRECORD_BANNER_SOURCE));
  }

  // The keys that answer the next questions, one string a choice box: 'A'
  // decides, 'B' cancels, 'U' moves to the word before, 'D' to the word
  // after. The box starts on its last word: for a yes/no "A" is yes and
  // "UA" no.
  static void answer(std::initializer_list<const char*> keys) {
    answers_.assign(keys.begin(), keys.end());
    keys_.clear();
  }
  // The pad bits of the next frame: the next key of the open choice box,
  // else the decide button on a finished page waiting for the script or
  // for the advance to the page queued behind it.
  static void next_input(u32& trg, u32& rpt) {
    trg = rpt = 0;
    const _MSG_WND_WORK* w = msg_wnd_work;
    if (w && (w->flg & MSG_WND_CHOICE_OPEN) && w->proc == 0) {
      if (!box_open_) {  // a new box takes the next answer
        box_open_ = true;
        keys_ = answers_.empty() ? "" : answers_.front();
        if (!answers_.empty()) answers_.pop_front();
      }
      if (keys_.empty()) return;  // unanswered: the test runs out of frames
      const char k = keys_[0];
      keys_.erase(0, 1);
      if (k == 'A') trg = 0x8;
      else if (k == 'B') trg = 0x10;
      else rpt = k == 'U' ? 0x2200 : 0x1100;
      return;
    }
    if (!w || !(w->flg & MSG_WND_CHOICE_OPEN)) box_open_ = false;
    const _MSG_WORK* m = msg_work;
    if (m && (m->wait_mode == 1 || ((m->flg & MSG_PAGE_DONE) && m->msg_stack_num > 0))) trg = 0x8;
  }
  // One frame with the answering input, then the flash queue run to its
  // end (unless the flash-memory thread runs it) and the file layer's turn.
  static void record_frame() {
    u32 trg, rpt;
    next_input(trg, rpt);
    frame(trg, 0, rpt);
    if (each_frame_) each_frame_();
    while (!flash_thread_ && tNAND_ThreadStep()) {
    }
    fs_yield_frame();
  }

  // Steps a machine once a frame from a task until it reports something
  // other than 0; 0 when `frames` pass first (the task is then ended).
  template <class F>
  s32 run(F step, int frames = 1500) {
    static std::function<s32()> fn;
    static s32 result;
    static _TsSys* task;
    fn = step;
    result = 0;
    done_ = false;
    task = _TsCreate(&TsCtrlGrp2, [](_TsSys* t) {
      while ((result = fn()) == 0) TsWait(1);
      done_ = true;
      task = nullptr;
      TsDoneOne(t);
    }, 0x8000);
    for (int i = 0; i < frames && !done_; ++i) record_frame();
    if (!done_ && task) TsDoneOne(task);
    return done_ ? result : 0;
  }
  s32 startup() {
    tRECORD_StartSttup();
    return run(tRECORD_ExeSttup);
  }
  // The play time counts on while the save shows its notices: `written`
  // gets the image of GameEnv as the write took it.
  s32 save(s32 slot, std::vector<u8>* written = nullptr) {
    static std::vector<u8>* out;
    out = written;
    tRECORD_StartSave2(slot);
    return run([] {
      if (out && tRECORD_save_exe_lv == 9) *out = save_image(GameEnv);
      return tRECORD_ExeSave();
    });
  }
  s32 load(s32 slot) {
    tRECORD_StartLoad2(slot);
    return run(tRECORD_ExeLoad);
  }

  // What the machines handed on since the set-up (messages started,
  // choices answered, closes, the save count, the home button's ban), from
  // `from` on.
  std::vector<std::string> lines(size_t from = 0) {
    static const char* const kept[] = {"msg start ", "msg choice ", "msg close", "save count ", "home ban "};
    std::vector<std::string> r;
    const auto all = gh_test::read_lines(dir / "trace.txt");
    for (size_t i = base_; i < all.size(); ++i)
      for (const char* k : kept)
        if (all[i].rfind(k, 0) == 0) r.push_back(all[i]);
    r.erase(r.begin(), r.begin() + static_cast<std::ptrdiff_t>(std::min(from, r.size())));
    return r;
  }
  bool shown(const std::string& line) {
    auto l = lines();
    return std::find(l.begin(), l.end(), line) != l.end();
  }
  std::string slot_file(int slot) {
    char b[32];
    std::snprintf(b, sizeof b, "tavrin_usr%02d", slot);
    return home(b);
  }
  // A slot file of a fresh game with the given counter and play time.
  void put_valid(int slot, u32 save_cnt, s32 playtime = 600) {
    static _GAME_ENV env;
    save_env_fresh(env);
    env.headline.save_cnt = save_cnt;
    env.headline.playtime = playtime;
    put(slot_file(slot), save_image(env));
  }
  std::vector<s32> states() {
    std::vector<s32> r;
    for (int i = 0; i < 8; ++i) r.push_back(tRECORD_slot_tbl[i].lv);
    return r;
  }
  // Leaves room for `blocks` more blocks and `files` more files.
  void room(u32 blocks, u32 files) {
    u32 hb, hi, ab, ai;
    nand_host_usage(&hb, &hi, &ab, &ai);
    nand_test_set_capacity(ab + blocks, ai + files);
  }

  std::string disc_;
  size_t base_ = 0;
  static inline std::deque<std::string> answers_;
  static inline std::string keys_;
  static inline bool box_open_;
  static inline bool flash_thread_;
  static inline void (*each_frame_)();  // called after each frame when set
};
