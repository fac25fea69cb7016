// Flash-memory service: start-up, registration of requests, the
// flash-memory thread, polling and the printing of flash result codes.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include "engine/vq_alloc.h"
#include "engine/vq_dbg.h"
#include "base/trace.h"
#include "platform/jx_nand.h"
#include "sdk/os.h"

char tNAND_home_dir_name[64];
u32 tNAND_owner_id = 0xffffffffu;
u16 tNAND_group_id = 0xffff;

namespace {
OSThread tNAND_thread;
// One field of the video signal: how long the thread and the waiting caller
// sleep between looks at the queue.
constexpr OSTime kRetraceTicks = OS_TIMER_CLOCK * 1001 / 60000;

// Waits one video retrace. Outside the game threads (a test driving the
// service by hand) there is nobody to hand over to, so it returns at once.
void wait_retrace() {
  if (OSGetCurrentThread()) OSSleepTicks(kRetraceTicks);
}

void* thread_main(void*) {
  for (;;)
    if (!tNAND_ThreadStep()) wait_retrace();
}

// Allocates a cleared request of `size` bytes with its executor; null when
// the heap is full.
template <class T>
T* new_request(tNQUE_EXE_FUNC exe, s32* result) {
  auto* r = static_cast<T*>(_vq_malloc(sizeof(T)));
  if (!r) return nullptr;
  std::memset(static_cast<void*>(r), 0, sizeof(T));
  tNQUE_IniNode(&r->head.node);
  r->head.exe_func = exe;
  r->head.result = result;
  return r;
}

s32 add_request(tNQUE_CMD* cmd) {
  tNQUE_WaitSema();
  tNQUE_AddList(&cmd->node);
  tNQUE_SignalSema();
  return 0;
}

// A registration that cannot get its record fails like a flash call that
// could not allocate: the caller sees the code in its result word.
s32 no_request(s32* result) {
  tNAND_Print("NAND request: out of memory\n");
  if (result) *result = NAND_RESULT_ALLOC_FAILED;
  return NAND_RESULT_ALLOC_FAILED;
}
}  // namespace

void tNAND_Print(const char* fmt, ...) {
  char line[256];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(line, sizeof line, fmt, ap);
  va_end(ap);
  size_t n = std::strlen(line);
  if (n && line[n - 1] == '\n') line[n - 1] = 0;
  gh_trace("nand: %s", line);
}

// A start-up failure the service cannot go on from: the engine's fatal stop
// ("fatal: MSG" once on standard error and in the trace, exit code 70).
[[noreturn]] void tNAND_Fatal(const char* msg) {
  error("%s", msg);
}

void tNAND_Init() {
  s32 r = NANDInit();
  if (r != NAND_RESULT_OK) {
    tNAND_ErrMsg(r);
    tNAND_Fatal("NANDInit() failed.\n");
  }
  tNQUE_CMD_HOMEDIR home{};
  home.path_name = tNAND_home_dir_name;
  home.owner_id = &tNAND_owner_id;
  home.group_id = &tNAND_group_id;
  tNEXE_HomeDir(&home.head);
  tNQUE_Init();
  // Outside the game threads (a test of the start-up) no thread can be
  // made: the service goes on without one, as when creation fails.
  if (!OSGetCurrentThread() ||
      !OSCreateThread(&tNAND_thread, thread_main, nullptr, nullptr, 0, 31, OS_THREAD_ATTR_DETACH)) {
    tNAND_Print("Can't create file system thread\n");
    return;
  }
  OSResumeThread(&tNAND_thread);
}

s32 tNAND_ThreadStep() {
  tNQUE_CMD* cmd = tNQUE_GetList();
  if (!cmd) return 0;
  s32 v = cmd->exe_func(cmd);
  if (cmd->result) *cmd->result = v;
  if (cmd->remove_func) cmd->remove_func(cmd);
  tNQUE_SubList(&cmd->node);
  _vq_free(cmd);
  return 1;
}

s32 tNAND_RegGetHomeDirPath(s32* result) {
  auto* r = new_request<tNQUE_CMD_HOMEDIR>(tNEXE_HomeDir, result);
  if (!r) return no_request(result);
  r->path_name = tNAND_home_dir_name;
  r->owner_id = &tNAND_owner_id;
  r->group_id = &tNAND_group_id;
  return add_request(&r->head);
}

s32 tNAND_RegGetHomeDirList(char** list_buf, tNAND_FLIST_INFO** list_inf, s32* list_num, s32* result) {
  auto* r = new_request<tNQUE_CMD_DIRLIST>(tNEXE_DirList, result);
  if (!r) return no_request(result);
  r->path_name = tNAND_home_dir_name;
  r->list_buf = list_buf;
  r->list_inf = list_inf;
  r->list_num = list_num;
  return add_request(&r->head);
}

s32 tNAND_RegCheckEmpty(s32 banner_size, s32 user_num, s32 user_size, s32* banner_able, s32* user_able,
                        s32* result) {
  auto* r = new_request<tNQUE_CMD_CHECK>(tNEXE_Check, result);
  if (!r) return no_request(result);
  r->banner_size = banner_size;
  r->banner_able = banner_able;
  r->user_size = user_size;
  r->user_num = user_num;
  r->user_able = user_able;
  return add_request(&r->head);
}

s32 tNAND_RegDelete(char* path, s32* result) {
  auto* r = new_request<tNQUE_CMD_DELETE>(tNEXE_Delete, result);
  if (!r) return no_request(result);
  r->path_name = path;
  return add_request(&r->head);
}

s32 tNAND_RegSave(char* path, u8 permission, u8 attribute, void* addr, u32 size, s32* result) {
  auto* r = new_request<tNQUE_CMD_SAVE>(tNEXE_Save, result);
  if (!r) return no_request(result);
  r->path_name = path;
  r->permission = permission;
  r->attribute = attribute;
  r->addr = addr;
  r->size = size;
  return add_request(&r->head);
}

s32 tNAND_RegLoad(char* path, void* addr, u32 size, s32* result) {
  auto* r = new_request<tNQUE_CMD_LOAD>(tNEXE_Load, result);
  if (!r) return no_request(result);
  r->path_name = path;
  r->addr = addr;
  r->size = size;
  return add_request(&r->head);
}

s32 tNAND_Sync(s32 mode) {
  s32 n = tNQUE_GetListNum();
  if (!mode) return n;
  while (tNQUE_GetListNum() > 0) wait_retrace();
  return 0;
}

char* tNAND_GetHomeDirPath() { return tNAND_home_dir_name; }
u32 tNAND_GetOwnerId() { return tNAND_owner_id; }
u16 tNAND_GetGroupId() { return tNAND_group_id; }

s32 tNAND_CanRead(const NANDStatus* stat) {
  u8 p = stat->permission;
  if (p & NAND_PERM_OTHER_READ) return 0;
  if ((p & NAND_PERM_GROUP_READ) && stat->groupId == tNAND_group_id) return 0;
  if ((p & NAND_PERM_OWNER_READ) && stat->ownerId == tNAND_owner_id) return 0;
  return -1;
}

s32 tNAND_ErrMsg(s32 err_code) {
  switch (err_code) {
    case NAND_RESULT_ACCESS: tNAND_Print("NAND_RESULT_ACCESS\n"); return 0;
    case NAND_RESULT_ALLOC_FAILED: tNAND_Print("NAND_RESULT_ALLOC_FAILED\n"); return 0;
    case NAND_RESULT_BUSY:
      tNAND_Print("NAND_RESULT_BUSY\n");
      wait_retrace();
      return 1;
    case NAND_RESULT_CORRUPT: tNAND_Print("NAND_RESULT_CORRUPT\n"); return 0;
    case NAND_RESULT_ECC_CRIT: tNAND_Print("NAND_RESULT_ECC_CRIT\n"); return 0;
    case NAND_RESULT_EXISTS: tNAND_Print("NAND_RESULT_EXISTS\n"); return 0;
    case NAND_RESULT_INVALID: tNAND_Print("NAND_RESULT_INVALID\n"); return 0;
    case NAND_RESULT_MAXBLOCKS: tNAND_Print("NAND_RESULT_MAXBLOCKS\n"); return 0;
    case NAND_RESULT_MAXFD: tNAND_Print("NAND_RESULT_MAXFD\n"); return 0;
    case NAND_RESULT_MAXFILES: tNAND_Print("NAND_RESULT_MAXFILES\n"); return 0;
    case NAND_RESULT_NOEXISTS: tNAND_Print("NAND_RESULT_NOEXISTS\n"); return 0;
    case NAND_RESULT_NOTEMPTY: tNAND_Print("NAND_RESULT_NOTEMPTY\n"); return 0;
    case NAND_RESULT_OPENFD: tNAND_Print("NAND_RESULT_OPENFD\n"); return 0;
    case NAND_RESULT_AUTHENTICATION: tNAND_Print("NAND_RESULT_AUTHENTICATION\n"); return 0;
    case NAND_RESULT_UNKNOWN: tNAND_Print("NAND_RESULT_UNKNOWN\n"); return 0;
    case NAND_RESULT_FATAL_ERROR: tNAND_Print("NAND_RESULT_FATAL_ERROR\n"); return 0;
    default: break;
  }
  if (err_code >= 1 && err_code <= 15) {
    if (err_code & NAND_CHECK_HOME_NOSPACE) tNAND_Print("Your request will exceed limit of home directory (16MB).\n");
    if (err_code & NAND_CHECK_HOME_NOINODES)
      tNAND_Print("Your request will exceed limit of home directory (32 i-nodes).\n");
    if (err_code & NAND_CHECK_SYS_NOSPACE) tNAND_Print("Your request will invade space of system area.\n");
    if (err_code & NAND_CHECK_SYS_NOINODES) tNAND_Print("Your request will invade i-nodes of system area.\n");
    return 0;
  }
  tNAND_Print("Result: %d\n", err_code);
  return 0;
}
