// Executors of the flash-memory requests. Each runs to its end on the
// flash-memory thread with blocking flash calls; every failure becomes the
// request's result (a negative flash code, or answer bits for the space
// check) and a debug line, never a stop of the thread.
#include <cstdio>
#include <cstring>
#include "engine/vq_alloc.h"
#include "platform/jx_nand.h"

[[noreturn]] void tNAND_Fatal(const char* msg);  // jx_nand.cpp

s32 tNEXE_HomeDir(tNQUE_CMD* cmd) {
  auto* c = reinterpret_cast<tNQUE_CMD_HOMEDIR*>(cmd);
  c->path_name[0] = 0;
  *c->owner_id = 0xffffffffu;
  *c->group_id = 0xffff;
  s32 r;
  while ((r = NANDGetHomeDir(c->path_name)) != NAND_RESULT_OK) {
    c->path_name[0] = 0;
    if (!tNAND_ErrMsg(r)) tNAND_Fatal("NANDGetHomeDir() failed.\n");
  }
  NANDStatus st;
  while ((r = NANDGetStatus(c->path_name, &st)) != NAND_RESULT_OK)
    if (!tNAND_ErrMsg(r)) tNAND_Fatal("NANDGetStatus() failed. HomeDir\n");
  *c->owner_id = st.ownerId;
  *c->group_id = st.groupId;
  return 0;
}

// "banner.bin" -> 31, "tavrin_usr" and two digits -> their value, else -1.
static s32 record_id_of(const char* name) {
  if (std::strcmp(name, "banner.bin") == 0) return TNAND_RECORD_BANNER;
  static constexpr char kUser[] = "tavrin_usr";
  constexpr size_t n = sizeof kUser - 1;
  if (std::strncmp(name, kUser, n) != 0) return -1;
  char d0 = name[n], d1 = d0 ? name[n + 1] : 0;
  if (d0 < '0' || d0 > '9' || d1 < '0' || d1 > '9') return -1;
  return (d0 - '0') * 10 + (d1 - '0');
}

// Type, status, and for a readable file its length and (save files only)
// its headline. Returns the first failure, or 0.
static s32 list_entry(const char* path, tNAND_FLIST_INFO& e) {
  s32 r = NANDGetType(path, &e.type);
  if (r != NAND_RESULT_OK) return r;
  r = NANDGetStatus(path, &e.stat);
  if (r != NAND_RESULT_OK) return r;
  // A slot or banner name taken by something that is not a plain file (a
  // directory) cannot be read or written as one: the entry is broken.
  if (e.record_id >= 0 && e.type != NAND_TYPE_FILE) return NAND_RESULT_EXISTS;
  if (e.type != NAND_TYPE_FILE || tNAND_CanRead(&e.stat) != 0) return 0;
  NANDFileInfo f;
  r = NANDOpen(path, &f, NAND_ACCESS_READ);
  if (r != NAND_RESULT_OK) return r;
  r = NANDGetLength(&f, &e.length);
  if (r == NAND_RESULT_OK && e.record_id >= 0 && e.record_id < TNAND_RECORD_BANNER) {
    u8* tmp = static_cast<u8*>(_vq_malloc(64));
    if (!tmp) {
      r = 1;
    } else {
      s32 n = NANDRead(&f, tmp, 64);
      if (n < 0) {
        r = n;
      } else if (n < 64) {
        r = 1;
      } else {
        game_headline_from_image(tmp, e.headline);
        // The scene name is shown and compared as a string: a damaged file
        // must not leave it unterminated.
        e.headline.fld_fname[sizeof e.headline.fld_fname - 1] = 0;
      }
      _vq_free(tmp);
    }
  }
  s32 rc = NANDClose(&f);
  return r != NAND_RESULT_OK ? r : rc;
}

s32 tNEXE_DirList(tNQUE_CMD* cmd) {
  auto* c = reinterpret_cast<tNQUE_CMD_DIRLIST*>(cmd);
  u32 num = 0;
  s32 r = NANDReadDir(c->path_name, nullptr, &num);
  if (r != NAND_RESULT_OK) {
    tNAND_ErrMsg(r);
    return -1;
  }
  // An empty directory still gets (empty) blocks: a listing of nothing is
  // not a failure.
  u32 slots = num ? num : 1;
  char* buf = static_cast<char*>(_vq_malloc(slots * TNAND_FLIST_NAME_SIZE));
  auto* inf = static_cast<tNAND_FLIST_INFO*>(_vq_malloc(slots * sizeof(tNAND_FLIST_INFO)));
  if (!buf || !inf) {
    _vq_free(buf);
    _vq_free(inf);
    *c->list_buf = nullptr;
    *c->list_inf = nullptr;
    return -1;
  }
  *c->list_buf = buf;
  *c->list_inf = inf;
  r = num ? NANDReadDir(c->path_name, buf, &num) : NAND_RESULT_OK;
  if (r != NAND_RESULT_OK) {
    _vq_free(buf);
    _vq_free(inf);
    *c->list_buf = nullptr;
    *c->list_inf = nullptr;
    tNAND_ErrMsg(r);
    return -1;
  }
  const char* name = buf;
  for (u32 i = 0; i < num; ++i) {
    tNAND_FLIST_INFO& e = inf[i];
    std::memset(&e, 0, sizeof e);
    e.file_name = const_cast<char*>(name);
    e.record_id = record_id_of(name);
    char path[NAND_MAX_PATH];
    int len = std::strcmp(c->path_name, "/") == 0 ? std::snprintf(path, sizeof path, "/%s", name)
                                                  : std::snprintf(path, sizeof path, "%s/%s", c->path_name, name);
    e.err_no = len < 0 || static_cast<u32>(len) >= sizeof path ? NAND_RESULT_INVALID : list_entry(path, e);
    name += std::strlen(name) + 1;
  }
  *c->list_num = static_cast<s32>(num);
  return 0;
}

s32 tNEXE_Check(tNQUE_CMD* cmd) {
  auto* c = reinterpret_cast<tNQUE_CMD_CHECK*>(cmd);
  bool banner = c->banner_size > 0;
  u32 user_num = c->user_num > 0 ? static_cast<u32>(c->user_num) : 0;
  u32 ub = c->user_size > 0 ? tNAND_Blocks(static_cast<u32>(c->user_size)) : 0;
  u32 blocks = user_num * ub + (banner ? tNAND_Blocks(static_cast<u32>(c->banner_size)) : 0);
  u32 files = user_num + (banner ? 1 : 0);
  u32 min_files = (user_num > 0 ? 1 : 0) + (banner ? 1 : 0);
  *c->banner_able = 0;
  *c->user_able = 0;
  for (;;) {
    u32 answer = 0;
    s32 r = NANDCheck(blocks, files, &answer);
    if (r != NAND_RESULT_OK) {
      tNAND_ErrMsg(r);
      return r;
    }
    if (answer == 0) {
      if (banner) {
        *c->banner_able = 1;
        --files;
      }
      *c->user_able = static_cast<s32>(files);
      return 0;
    }
    // One user file fewer; below the smallest set worth trying, give the answer.
    if (files <= min_files) return static_cast<s32>(answer);
    --files;
    blocks -= ub;
  }
}

s32 tNEXE_Delete(tNQUE_CMD* cmd) {
  auto* c = reinterpret_cast<tNQUE_CMD_DELETE*>(cmd);
  s32 r = NANDDelete(c->path_name);
  if (r != NAND_RESULT_OK) tNAND_ErrMsg(r);
  return r;
}

s32 tNEXE_Save(tNQUE_CMD* cmd) {
  auto* c = reinterpret_cast<tNQUE_CMD_SAVE*>(cmd);
  u8 type = 0;
  s32 r = NANDGetType(c->path_name, &type);
  if (r == NAND_RESULT_OK) {
    if (type != NAND_TYPE_FILE) return NAND_RESULT_EXISTS;
  } else if (r == NAND_RESULT_NOEXISTS) {
    u32 answer = 0;
    r = NANDCheck(tNAND_Blocks(c->size), 1, &answer);
    if (r != NAND_RESULT_OK) {
      tNAND_ErrMsg(r);
      return r;
    }
    if (answer != 0) {
      tNAND_ErrMsg(static_cast<s32>(answer));
      return static_cast<s32>(answer);
    }
    r = NANDCreate(c->path_name, c->permission, c->attribute);
    if (r != NAND_RESULT_OK && r != NAND_RESULT_EXISTS) {
      tNAND_ErrMsg(r);
      return r;
    }
  } else {
    tNAND_ErrMsg(r);
    return r;
  }
  NANDFileInfo f;
  r = NANDOpen(c->path_name, &f, NAND_ACCESS_WRITE);
  if (r != NAND_RESULT_OK) {
    tNAND_ErrMsg(r);
    return r;
  }
  s32 n = NANDWrite(&f, c->addr, c->size);
  if (n < 0 || static_cast<u32>(n) != c->size) {
    tNAND_ErrMsg(n);
    NANDClose(&f);  // drops the unfinished write
    // A short count is the result; a write of nothing must not read as 0, success.
    return n == 0 ? NAND_RESULT_UNKNOWN : n;
  }
  r = NANDClose(&f);
  if (r != NAND_RESULT_OK) {
    tNAND_ErrMsg(r);
    return r;
  }
  return 0;
}

s32 tNEXE_Load(tNQUE_CMD* cmd) {
  auto* c = reinterpret_cast<tNQUE_CMD_LOAD*>(cmd);
  NANDFileInfo f;
  s32 r = NANDOpen(c->path_name, &f, NAND_ACCESS_READ);
  if (r != NAND_RESULT_OK) {
    tNAND_ErrMsg(r);
    return r;
  }
  s32 n = NANDRead(&f, c->addr, c->size);
  if (n < 0) {
    tNAND_ErrMsg(n);
    NANDClose(&f);
    return n;
  }
  r = NANDClose(&f);
  if (r != NAND_RESULT_OK) {
    tNAND_ErrMsg(r);
    return r;
  }
  return n;
}
