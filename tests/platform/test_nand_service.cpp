// The flash-memory service driven step by step (tNAND_ThreadStep stands for
// the thread): queue order, Sync counts, every request kind and its errors.
#include <sys/stat.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include "engine/vq_alloc.h"
#include "base/trace.h"
#include "test_nand_fixture.h"
#include "engine/run_stop.h"
#include "platform/jx_nand.h"
#include "platform/jx_record.h"
#include "sdk/os_arena.h"
#include "tools/lib/save_writer.h"

namespace {
class NandService : public NandQueueTest {
 protected:
  void SetUp() override {
    NandQueueTest::SetUp();
    tNQUE_CMD_HOMEDIR h{};
    h.path_name = tNAND_home_dir_name;
    h.owner_id = &tNAND_owner_id;
    h.group_id = &tNAND_group_id;
    tNEXE_HomeDir(&h.head);
  }
  // Runs the queue dry; the number of requests run.
  int drain() {
    int n = 0;
    while (tNAND_ThreadStep()) ++n;
    return n;
  }
  // A path buffer that outlives the request, as the callers keep theirs.
  char* path(const char* name) {
    std::snprintf(paths_[npath_], sizeof paths_[0], "%s/%s", kNandHomeDir, name);
    return paths_[npath_++];
  }
  char paths_[16][64];
  int npath_ = 0;
};

std::vector<u8> bytes(size_t n, u8 seed) {
  std::vector<u8> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<u8>(i * 13 + seed);
  return v;
}
}  // namespace

TEST_F(NandService, HomeDirectoryIdentity) {
  EXPECT_STREQ(tNAND_GetHomeDirPath(), kNandHomeDir);
  EXPECT_EQ(tNAND_GetOwnerId(), NANDProgramOwnerId());
  EXPECT_EQ(tNAND_GetGroupId(), NANDProgramGroupId());
  // A busy flash is asked again; the request ends with the identity.
  tNAND_home_dir_name[0] = 0;
  nand_test_inject(NandOp::GetHomeDir, NAND_RESULT_BUSY);
  nand_test_inject(NandOp::GetStatus, NAND_RESULT_BUSY);
  s32 result = 99;
  tNAND_RegGetHomeDirPath(&result);
  EXPECT_EQ(drain(), 1);
  EXPECT_EQ(result, 0);
  EXPECT_STREQ(tNAND_home_dir_name, kNandHomeDir);
  auto lines = trace_lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "nand: NAND_RESULT_BUSY"), 2);
}

TEST_F(NandService, HomeDirectoryFailureIsFatal) {
  nand_test_inject(NandOp::GetHomeDir, NAND_RESULT_CORRUPT);
  s32 result;
  tNAND_RegGetHomeDirPath(&result);
  EXPECT_EXIT(drain(), testing::ExitedWithCode(70), "NANDGetHomeDir\\(\\) failed");
}

TEST_F(NandService, RequestsRunOneAtATimeInRegistrationOrder) {
  auto a = bytes(17408, 1), b = bytes(17408, 2);
  std::vector<u8> back(17408);
  s32 r1 = 99, r2 = 99, r3 = 99;
  char* p = path("tavrin_usr00");
  tNAND_RegSave(p, 0x30, 0, a.data(), 17408, &r1);
  EXPECT_EQ(tNAND_Sync(0), 1);
  tNAND_RegSave(p, 0x30, 0, b.data(), 17408, &r2);
  tNAND_RegLoad(p, back.data(), 17408, &r3);
  EXPECT_EQ(tNAND_Sync(0), 3);
  EXPECT_EQ(r1, 99);  // nothing runs until the thread does
  ASSERT_TRUE(tNAND_ThreadStep());
  EXPECT_EQ(r1, 0);
  EXPECT_EQ(r2, 99);
  EXPECT_EQ(tNAND_Sync(0), 2);
  EXPECT_EQ(get(p), a);
  EXPECT_EQ(drain(), 2);
  EXPECT_EQ(tNAND_Sync(0), 0);
  EXPECT_EQ(tNAND_Sync(1), 0);
  EXPECT_EQ(r2, 0);
  EXPECT_EQ(r3, 17408);
  EXPECT_EQ(back, b);
}

TEST_F(NandService, SpaceCheck) {
  s32 banner_able = 9, user_able = 9, result = 9;
  u32 hb, hi, ab, ai;
  nand_host_usage(&hb, &hi, &ab, &ai);
  // Room for the banner (4 blocks) and 3 slot files (2 blocks each).
  nand_test_set_capacity(ab + 4 + 3 * 2, ai + 100);
  tNAND_RegCheckEmpty(61600, 8, 17408, &banner_able, &user_able, &result);
  drain();
  EXPECT_EQ(result, 0);
  EXPECT_EQ(banner_able, 1);
  EXPECT_EQ(user_able, 3);
  // Not even one file beside the banner.
  nand_test_set_capacity(ab + 5, ai + 100);
  tNAND_RegCheckEmpty(61600, 8, 17408, &banner_able, &user_able, &result);
  drain();
  EXPECT_EQ(result, static_cast<s32>(NAND_CHECK_SYS_NOSPACE));
  EXPECT_EQ(banner_able, 0);
  EXPECT_EQ(user_able, 0);
  // Files rather than blocks: the home directory's 32 entries.
  nand_test_set_capacity(ab + 1000, ai + 1000);
  for (int i = 0; i < 30; ++i) ASSERT_EQ(NANDCreate(home(("f" + std::to_string(i)).c_str()).c_str(), 0x30, 0), 0) << i;
  tNAND_RegCheckEmpty(0, 8, 17408, &banner_able, &user_able, &result);
  drain();
  EXPECT_EQ(result, 0);
  EXPECT_EQ(user_able, 2);
  EXPECT_EQ(banner_able, 0);
  // A flash error is the result.
  nand_test_inject(NandOp::Check, NAND_RESULT_ECC_CRIT);
  tNAND_RegCheckEmpty(0, 8, 17408, &banner_able, &user_able, &result);
  drain();
  EXPECT_EQ(result, NAND_RESULT_ECC_CRIT);
}

TEST_F(NandService, SaveAndLoadEdges) {
  auto a = bytes(100, 1);
  s32 r = 99;
  // A directory in the way: refused, nothing written.
  ASSERT_EQ(::mkdir(host(home("dir")).c_str(), 0755), 0);
  tNAND_RegSave(path("dir"), 0x30, 0, a.data(), 100, &r);
  drain();
  EXPECT_EQ(r, NAND_RESULT_EXISTS);
  // A new file that does not fit: the answer bits, not a code.
  u32 hb, hi, ab, ai;
  nand_host_usage(&hb, &hi, &ab, &ai);
  nand_test_set_capacity(ab, ai + 10);
  tNAND_RegSave(path("big"), 0x30, 0, a.data(), 100, &r);
  drain();
  EXPECT_EQ(r, static_cast<s32>(NAND_CHECK_SYS_NOSPACE));
  EXPECT_FALSE(exists(home("big")));
  nand_test_reset();
  // A load of a shorter file gives the shorter count.
  put(home("short"), a);
  std::vector<u8> back(200);
  tNAND_RegLoad(path("short"), back.data(), 200, &r);
  drain();
  EXPECT_EQ(r, 100);
  tNAND_RegLoad(path("none"), back.data(), 200, &r);
  drain();
  EXPECT_EQ(r, NAND_RESULT_NOEXISTS);
  nand_test_inject(NandOp::Read, NAND_RESULT_ECC_CRIT);
  tNAND_RegLoad(path("short"), back.data(), 200, &r);
  drain();
  EXPECT_EQ(r, NAND_RESULT_ECC_CRIT);
  // Delete.
  tNAND_RegDelete(path("short"), &r);
  drain();
  EXPECT_EQ(r, 0);
  tNAND_RegDelete(path("short"), &r);
  drain();
  EXPECT_EQ(r, NAND_RESULT_NOEXISTS);
}

// Every failure point of a slot write leaves the previous file whole.
TEST_F(NandService, InterruptedSaveKeepsThePreviousFile) {
  auto old_bytes = bytes(17408, 1), new_bytes = bytes(17408, 2);
  char* p = path("tavrin_usr02");
  put(p, old_bytes);
  ::chmod(host(p).c_str(), 0600);
  struct Case { NandOp op; s32 code; s32 result; } cases[] = {
      {NandOp::GetType, NAND_RESULT_CORRUPT, NAND_RESULT_CORRUPT},
      {NandOp::Open, NAND_RESULT_AUTHENTICATION, NAND_RESULT_AUTHENTICATION},
      {NandOp::Open, NAND_RESULT_BUSY, NAND_RESULT_BUSY},
      {NandOp::Write, NAND_RESULT_ECC_CRIT, NAND_RESULT_ECC_CRIT},
      {NandOp::Write, NAND_RESULT_MAXBLOCKS, NAND_RESULT_MAXBLOCKS},
      {NandOp::Write, 4096, 4096},  // short write: the count is the result
      {NandOp::Write, 0, NAND_RESULT_UNKNOWN},  // nothing written is no success
      {NandOp::Close, NAND_RESULT_CORRUPT, NAND_RESULT_CORRUPT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.op));
    nand_test_inject(c.op, c.code);
    s32 r = 99;
    tNAND_RegSave(p, 0x30, 0, new_bytes.data(), 17408, &r);
    drain();
    EXPECT_EQ(r, c.result);
    EXPECT_EQ(get(p), old_bytes);
    EXPECT_EQ(home_entries(), std::vector<std::string>{"tavrin_usr02"});
  }
  // A new file whose creation fails is not there afterwards.
  for (auto [op, code] : {std::pair{NandOp::Check, NAND_RESULT_CORRUPT}, {NandOp::Create, NAND_RESULT_MAXFILES}}) {
    nand_test_inject(op, code);
    s32 r = 99;
    tNAND_RegSave(path("tavrin_usr03"), 0x30, 0, new_bytes.data(), 17408, &r);
    drain();
    EXPECT_EQ(r, code);
    EXPECT_FALSE(exists(home("tavrin_usr03")));
  }
}

TEST_F(NandService, ListingClassifiesEveryEntry) {
  static _GAME_ENV env;
  save_env_mid_game(env);
  put(home("tavrin_usr03"), save_image(env));
  put(home("tavrin_usr99"), save_image(env));
  put(home("tavrin_usr5"), {1});
  put(home("tavrin_usr5x"), {1});
  put(home("tavrin_usr04"), bytes(63, 0));   // too short for a headline
  put(home("tavrin_usr05"), save_image(env));
  put(home("banner.bin"), bytes(100, 0));
  put(home("tavrin_usr06"), save_image(env));
  for (const char* n : {"tavrin_usr03", "tavrin_usr99", "tavrin_usr5", "tavrin_usr5x", "tavrin_usr04", "banner.bin"})
    ::chmod(host(home(n)).c_str(), 0600);
  ::chmod(host(home("tavrin_usr05")).c_str(), 0);  // nobody may read it
  ::chmod(host(home("tavrin_usr06")).c_str(), 0600);
  ::mkdir(host(home("sub")).c_str(), 0755);
  char* buf = nullptr;
  tNAND_FLIST_INFO* inf = nullptr;
  s32 num = -1, r = 99;
  // Opening the first save file (after banner.bin) fails as damaged.
  nand_test_inject(NandOp::Open, NAND_RESULT_CORRUPT, 1);
  tNAND_RegGetHomeDirList(&buf, &inf, &num, &r);
  drain();
  ASSERT_EQ(r, 0);
  ASSERT_EQ(num, 9);
  struct Want { const char* name; s32 id; s32 err; u32 length; bool headline; } want[] = {
      {"banner.bin", 31, 0, 100, false},     {"sub", -1, 0, 0, false},
      {"tavrin_usr03", 3, NAND_RESULT_CORRUPT, 0, false},
      {"tavrin_usr04", 4, 1, 63, false},     {"tavrin_usr05", 5, 0, 0, false},
      {"tavrin_usr06", 6, 0, 17408, true},   {"tavrin_usr5", -1, 0, 1, false},
      {"tavrin_usr5x", -1, 0, 1, false},     {"tavrin_usr99", 99, 0, 17408, false},
  };
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE(want[i].name);
    EXPECT_STREQ(inf[i].file_name.get(), want[i].name);
    EXPECT_EQ(inf[i].record_id, want[i].id);
    EXPECT_EQ(inf[i].err_no, want[i].err);
    EXPECT_EQ(inf[i].length, want[i].length);
    if (want[i].headline) {
      EXPECT_EQ(std::memcmp(&inf[i].headline, &env.headline, sizeof env.headline), 0);
    } else {
      _GAME_HEADLINE zero{};
      EXPECT_EQ(std::memcmp(&inf[i].headline, &zero, sizeof zero), 0);
    }
  }
  EXPECT_EQ(inf[1].type, NAND_TYPE_DIR);
  EXPECT_EQ(inf[4].stat.permission, 0);
  _vq_free(buf);
  _vq_free(inf);

  // An empty directory lists nothing, successfully.
  for (auto& e : std::filesystem::directory_iterator(host(kNandHomeDir))) std::filesystem::remove_all(e.path());
  tNAND_RegGetHomeDirList(&buf, &inf, &num, &r);
  drain();
  EXPECT_EQ(r, 0);
  EXPECT_EQ(num, 0);
  _vq_free(buf);
  _vq_free(inf);
  nand_test_inject(NandOp::ReadDir, NAND_RESULT_CORRUPT);
  tNAND_RegGetHomeDirList(&buf, &inf, &num, &r);
  drain();
  EXPECT_EQ(r, -1);
}

TEST_F(NandService, ResultLines) {
  EXPECT_EQ(tNAND_ErrMsg(NAND_RESULT_BUSY), 1);
  EXPECT_EQ(tNAND_ErrMsg(NAND_RESULT_AUTHENTICATION), 0);
  EXPECT_EQ(tNAND_ErrMsg(5), 0);
  EXPECT_EQ(tNAND_ErrMsg(0), 0);
  EXPECT_EQ(tNAND_ErrMsg(-7), 0);
  std::vector<std::string> want = {
      "nand: NAND_RESULT_BUSY",
      "nand: NAND_RESULT_AUTHENTICATION",
      "nand: Your request will exceed limit of home directory (16MB).",
      "nand: Your request will invade space of system area.",
      "nand: Result: 0",
      "nand: Result: -7",
  };
  EXPECT_EQ(trace_lines(), want);
}

TEST_F(NandService, ReadPermission) {
  NANDStatus mine{tNAND_owner_id, tNAND_group_id, 0, 0};
  NANDStatus other{1, 2, 0, 0};
  struct { NANDStatus st; u8 perm; s32 want; } cases[] = {
      {mine, 0x10, 0}, {other, 0x10, -1}, {other, 0x04, -1}, {NANDStatus{1, tNAND_group_id, 0, 0}, 0x04, 0},
      {other, 0x01, 0}, {mine, 0x20 | 0x08 | 0x02, -1},
  };
  for (auto& c : cases) {
    c.st.permission = c.perm;
    EXPECT_EQ(tNAND_CanRead(&c.st), c.want) << int(c.perm);
  }
}

TEST_F(NandService, StartUpStopsWhenTheFlashCannotBeOpened) {
  g_host_options.nand = host(home("tavrin_usr00"));  // a file, not a folder
  put(home("tavrin_usr00"), {1});
  EXPECT_EXIT(tNAND_Init(), testing::ExitedWithCode(70), "fatal: NANDInit\\(\\) failed");
}

// The stop says why the flash-memory folder cannot be used, then stops as
// every fatal stop does: one "fatal: " line, and nothing else.
TEST_F(NandService, StartUpFailureNamesItsCause) {
  put(home("tavrin_usr00"), {1});
  struct { std::string dir; const char* why; s32 code; } cases[] = {
      {host(home("tavrin_usr00")) + "/nand", "missing", NAND_RESULT_NOEXISTS},
      {root_ + "/none/nand", "missing", NAND_RESULT_NOEXISTS},
      {"/sys/gh_nand_test", "read-only", NAND_RESULT_ACCESS},  // refused even to root
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dir);
    g_host_options.nand = c.dir;
    EXPECT_EQ(NANDInit(), c.code);
    EXPECT_EXIT(tNAND_Init(), testing::ExitedWithCode(70),
                std::string("^flash memory ") + c.dir + "[^ ]*: " + c.why + " \\([^\n]*\\)\n" +
                    "fatal: NANDInit\\(\\) failed\\.\n$");
  }
  EXPECT_STREQ(nand_host_reason(ENOSPC), "full");
  EXPECT_STREQ(nand_host_reason(EDQUOT), "full");
  EXPECT_STREQ(nand_host_reason(EROFS), "read-only");
}

// A stop asked for from outside (window closed, SIGINT, SIGTERM) is due only
// once nothing is being saved: neither a queued or running flash request
// nor a save between its slot and banner writes.
TEST_F(NandService, AStopWaitsForTheSaveBeingWritten) {
  EXPECT_FALSE(gh_stop_due());
  gh_request_stop("by a test");
  EXPECT_TRUE(gh_stop_due());
  gh_request_stop("by a second request");
  EXPECT_STREQ(gh_stop_requested(), "by a test");
  auto a = bytes(17408, 1);
  s32 r = 99;
  tNAND_RegSave(path("tavrin_usr00"), 0x30, 0, a.data(), 17408, &r);
  EXPECT_FALSE(gh_stop_due());
  EXPECT_EQ(drain(), 1);
  EXPECT_EQ(r, 0);
  EXPECT_TRUE(gh_stop_due());
  tRECORD_SaveStat = 1;  // the slot is written, the banner not yet
  EXPECT_FALSE(gh_stop_due());
  tRECORD_SaveStat = 0;
  EXPECT_TRUE(gh_stop_due());
  gh_stop_reset();
  EXPECT_FALSE(gh_stop_due());
}
