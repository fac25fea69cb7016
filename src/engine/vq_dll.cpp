#include "engine/vq_dll.h"
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>
#include "engine/s_system.h"
#include "engine/vq_alloc.h"
#include "engine/vq_cmp.h"
#include "engine/vq_elf.h"
#include "engine/vq_fs.h"
#include "engine/vq_fs_ext.h"
#include "base/byte_order.h"
#include "base/dev_line.h"
#include "base/trace.h"
#include "platform/jx_fsys.h"

extern "C" void* gh_rt_memcpy(void*, const void*, size_t);
extern "C" size_t gh_rt_strlen(const char*);

namespace {
constexpr const char* kFallback = "dll/scene268.dll";
constexpr s32 kLinkStack = 0x1000;
// Images and lists are sized in s32 fields: anything larger is refused.
constexpr u64 kMaxBlock = 0x7FFFF800;

u64 round_up(u64 v, u64 a) { return (v + a - 1) & ~(a - 1); }

// The block that holds `bytes` of `name`: rounded up to 2048 bytes (at
// least one unit, so a header can always be looked at).
u32 block_size(u64 bytes, const char* name) {
  u64 n = round_up(bytes ? bytes : 1, 2048);
  if (n > kMaxBlock) error("dll: %s is too large: %llu bytes", name, static_cast<unsigned long long>(bytes));
  return static_cast<u32>(n);
}

// Module heap first, then the small heap.
void* module_alloc(u32 size, const char* name) {
  void* p = g_dll_heap ? _vq_xmalloc(size, 0, g_dll_heap) : nullptr;
  if (!p) p = _vq_xmalloc(size, 0, gSmallHeap);
  if (!p) error("dll: no memory for %s: %u bytes", name, size);
  return p;
}

// FsOpen gives null also when every file record is in use: that is no
// missing file, and nothing can be loaded.
bool file_table_full() {
  for (const _FS_FILE& f : FsGetWorkPtr()->fp)
    if (f.flag == 0) return false;
  return true;
}

[[noreturn]] void cant_open(const char* name) { error("Can't open %s\n", name); }

// A list made for another build binds modules to wrong addresses: a few
// names, code and data, must be listed at their own addresses here.
void check_own_exports(const char* list_name) {
  const void* own[] = {reinterpret_cast<const void*>(&gh_rt_memcpy), reinterpret_cast<const void*>(&gh_rt_strlen),
                       &g_exp};
  static_assert(std::size(own) == std::size(kDllOwnExports));
  for (size_t i = 0; i < std::size(own); ++i) {
    u32 listed = elf_find_export(static_cast<s32>(calc_crc_code(kDllOwnExports[i])));
    if (listed != addr32(own[i]))
      error("dll: %s was made for another build: %s is listed at 0x%x, here at 0x%x\n", list_name,
            kDllOwnExports[i], listed, addr32(own[i]));
  }
}

bool entry_less(const ExpEntry& a, const ExpEntry& b) { return a.hash != b.hash ? a.hash < b.hash : a.addr < b.addr; }

// The {hash, address} of every name this program exports, sorted, from its
// own symbol table. The program file is mapped, not read: only the pages of
// the section headers, the symbol table and its names are touched. Empty
// when the file has no readable symbol table.
std::vector<ExpEntry> own_exports() {
  std::vector<ExpEntry> out;
  const int fd = open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
  struct stat st {};
  if (fd < 0) return out;
  void* map = fstat(fd, &st) == 0 && st.st_size > 64
                  ? mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0)
                  : MAP_FAILED;
  close(fd);
  if (map == MAP_FAILED) return out;
  const u8* b = static_cast<const u8*>(map);
  const u64 size = static_cast<u64>(st.st_size);
  auto r64 = [](const u8* p) { return load_le32(p) | static_cast<u64>(load_le32(p + 4)) << 32; };
  auto inside = [&](u64 off, u64 len) { return off <= size && len <= size - off; };
  const u64 shoff = r64(b + 40);
  const u32 shentsize = load_le16(b + 58), shnum = load_le16(b + 60);
  if (std::memcmp(b, "\x7f" "ELF", 4) == 0 && b[4] == 2 && b[5] == 1 && shentsize == 64 &&
      inside(shoff, shnum * 64ull)) {
    const u8* sh = b + shoff;
    for (u32 i = 0; i < shnum; ++i) {
      const u8* h = sh + i * 64ull;
      if (load_le32(h + 4) != 2) continue;  // the symbol table
      const u64 off = r64(h + 24), len = r64(h + 32);
      const u32 strsec = load_le32(h + 40);
      if (!inside(off, len) || strsec >= shnum) break;
      const u64 soff = r64(sh + strsec * 64ull + 24), slen = r64(sh + strsec * 64ull + 32);
      if (!inside(soff, slen)) break;
      const char* names = reinterpret_cast<const char*>(b + soff);
      constexpr size_t kPrefix = sizeof kDllForwarderPrefix - 1;
      for (u64 k = 1; k < len / 24; ++k) {
        const u8* s = b + off + k * 24;
        const u32 name = load_le32(s);
        const u64 value = r64(s + 8);
        if (!name || name >= slen || value >> 32 ||
            !dll_exports_symbol(static_cast<u8>(s[4] & 0xf), static_cast<u8>(s[4] >> 4), load_le16(s + 6)))
          continue;
        const char* n = names + name;
        if (!std::memchr(n, 0, slen - name)) continue;
        out.push_back({static_cast<s32>(calc_crc_code(n)), static_cast<u32>(value)});
        if (std::strncmp(n, kDllForwarderPrefix, kPrefix) == 0)
          out.push_back({static_cast<s32>(calc_crc_code(n + kPrefix)), static_cast<u32>(value)});
      }
      break;
    }
  }
  munmap(map, static_cast<size_t>(st.st_size));
  std::sort(out.begin(), out.end(), entry_less);
  return out;
}

// A list is made from this program's symbols, so each entry must be one of
// them, name hash and address; one that is not (a damaged entry) would send
// a module to an address the program does not export. It is dropped (its
// address 0), as a name the list lacks.
void drop_foreign_exports(const char* list_name) {
  const std::vector<ExpEntry> own = own_exports();
  if (own.empty()) error("dll: %s cannot be checked: this program's symbol table cannot be read\n", list_name);
  ExpEntry* t = g_exp->desc[0].table;
  u32 dropped = 0;
  for (u32 i = 0; i < g_exp->desc[0].count; ++i) {
    if (!t[i].addr || std::binary_search(own.begin(), own.end(), t[i], entry_less)) continue;
    if (!dropped++) gh_dev_line("dll: %s: hash 0x%08x at 0x%x is not this program's export: dropped", list_name,
                                static_cast<u32>(t[i].hash), t[i].addr);
    t[i].addr = 0;
  }
  if (dropped > 1) gh_dev_line("dll: %s: %u entries dropped", list_name, dropped);
}

_DLL_HANDLE* new_handle(const char* name) {
  auto* h = static_cast<_DLL_HANDLE*>(_vq_small_alloc(sizeof(_DLL_HANDLE)));
  if (!h) error("dll: no memory for a handle");
  std::memset(h, 0, sizeof *h);
  std::snprintf(h->name, sizeof h->name, "%s", name);
  return h;
}

// Sizes the read image and grows its block when the linked module needs more.
void size_image(_DLL_HANDLE* h) {
  u32 need = 0;
  if (!elf_get_size(h->elf, h->image_size, nullptr, &need))
    error("dll: %s is not a module image", h->name);
  h->after_size = static_cast<s32>(need);
  if (h->after_size > h->befor_size) {
    void* grown = _vq_realloc(h->elf, need);
    if (!grown) error("dll: no memory to grow %s to %u bytes", h->name, need);
    h->elf = static_cast<u8*>(grown);
    h->befor_size = h->after_size;
  }
}

// Links the image and enters the module. A module with link errors is
// refused: running it would call through null addresses.
void link_and_enter(_DLL_HANDLE* h) {
  ElfLinkReport r{};
  void* text = elf_link(h->elf, h->image_size, static_cast<u32>(h->befor_size), &r);
  if (!text && r.symbol >= 0)
    error("dll: %s cannot be linked: symbol %lld %s", h->name, static_cast<long long>(r.symbol), r.malformed);
  if (!text) error("dll: %s cannot be linked: %s", h->name, r.malformed);
  if (r.errors) {
    error("dll: %s has %d link errors, first: %s%s%s%s%s%s%s", h->name, r.errors, r.missing[0],
          r.missing_count > 1 ? ", " : "", r.missing_count > 1 ? r.missing[1] : "",
          r.missing_count > 2 ? ", " : "", r.missing_count > 2 ? r.missing[2] : "",
          r.missing_count > 3 ? ", " : "", r.missing_count > 3 ? r.missing[3] : "");
  }
  gh_trace("dll linked %s", h->name);
  if (h->flag & DLL_FLAG_CLOSE) return;  // closed while linking: never entered
  h->entry = reinterpret_cast<void* (*)()>(text)();
}

void release_late(_DLL_HANDLE* h) {
  if (h->elf) _vq_delay_free(h->elf, 0x40, 8);
  _vq_delay_free(h, 0x40, 8);
}

void elf_link_thread(void* arg) {
  _DLL_HANDLE* h = *static_cast<_DLL_HANDLE**>(arg);
  link_and_enter(h);
  h->state = DLL_STATE_LINKED;
  // A close that came while the link ran is carried out now that nothing
  // writes into the image any more.
  if (h->flag & DLL_FLAG_CLOSE) release_late(h);
}

// One step of a handle; returns 1 while the module is still pending.
s32 dll_step(_DLL_HANDLE* h, s32 wait) {
  switch (h->state) {
    case DLL_STATE_READING: {
      // Without the file-system thread (a run without game threads) the
      // poll runs the thread's turn, as the file layer's own waits do.
      if (h->fp->ncmd != 0 && !tFSYS_Running()) tFSYS_Turn();
      if (h->fp->ncmd != 0) return 1;
      FsClose(h->fp);
      h->fp = nullptr;
      h->state = DLL_STATE_READ;
      if (h->image_size >= kSldHeaderSize && isSldFile(h->elf)) {
        vq_heap_reset_current();
        // Sized in 64 bits: a declared size near 4 GB must not round to 0.
        const u32 declared = sld_decode_size(h->elf);
        const u64 decoded = round_up(declared, 128);
        if (!sld_size_ok(h->elf, h->name) || decoded > kMaxBlock)
          error("dll: %s cannot be decoded: it declares %u bytes", h->name, declared);
        void* block = module_alloc(block_size(decoded, h->name), h->name);
        if (sld_decode(h->elf, block, h->image_size, h->name) != SldStatus::Ok)
          error("dll: %s cannot be decoded", h->name);
        _vq_free(h->elf);
        h->elf = static_cast<u8*>(block);
        h->befor_size = static_cast<s32>(decoded);
        h->image_size = declared;
      }
      size_image(h);
      return 1;
    }
    case DLL_STATE_READ:
      if (wait) {
        link_and_enter(h);
        h->state = DLL_STATE_LINKED;
        return 1;
      }
      h->state = DLL_STATE_LINKING;
      if (BgFuncEntry(elf_link_thread, sizeof h, &h, kLinkStack) < 0) error("dll: cannot start the link of %s", h->name);
      return 1;
    case DLL_STATE_LINKING:
      return 1;
    default:
      // Keep only what the linked module needs: relocations, symbols and
      // section headers go. The link has made sure that every allocated
      // section, .bss in its new place, ends inside after_size.
      if (h->after_size < h->befor_size) {
        _vq_realloc(h->elf, static_cast<u32>(h->after_size));
        h->befor_size = h->after_size;
      }
      return 0;
  }
}
}  // namespace

void dll_heap_set(void* region, s32 size) { g_dll_heap = vq_heap_init(region, static_cast<u32>(size)); }

void dll_initWX_file() {
  const char* name = "dll/system.exp";
  _FS_FILE* fp = FsOpen(name, 0);
  if (!fp) cant_open(name);  // every file record in use
  u32 size = fp->fsize;
  void* list = module_alloc(block_size(size, name), name);
  FsRead(fp, list, static_cast<s32>(size));
  FsClose(fp);
  FsSync(1);
  if (!elf_set_exp_symbol(list, size)) error("dll: %s is malformed", name);
  check_own_exports(name);
  drop_foreign_exports(name);
}

_DLL_HANDLE* dll_open(const char* name) {
  _FS_FILE* fp = FsOpen(name, FS_OPEN_QUIET | FS_OPEN_RAW_NAME);
  if (!fp) {
    if (file_table_full()) cant_open(name);
    gh_trace("dll %s missing, opening %s", name, kFallback);
    name = kFallback;
    fp = FsOpen(name, 0);
    if (!fp) cant_open(name);  // every file record in use
  }
  _DLL_HANDLE* h = new_handle(name);
  h->image_size = fp->fsize;
  h->befor_size = static_cast<s32>(block_size(h->image_size, name));
  h->elf = static_cast<u8*>(module_alloc(static_cast<u32>(h->befor_size), name));
  h->fp = fp;
  h->state = DLL_STATE_READING;
  FsRead(fp, h->elf, static_cast<s32>(h->image_size));
  return h;
}

_DLL_HANDLE* dll_open_mem(const void* image, s32 size, const char* name) {
  _DLL_HANDLE* h = new_handle(name);
  h->image_size = static_cast<u32>(std::max(size, 0));
  h->befor_size = static_cast<s32>(block_size(h->image_size, name));
  h->elf = static_cast<u8*>(module_alloc(static_cast<u32>(h->befor_size), name));
  if (h->image_size) std::memcpy(h->elf, image, h->image_size);
  h->state = DLL_STATE_READ;
  size_image(h);
  return h;
}

s32 dll_sync(_DLL_HANDLE* h, s32 wait) {
  for (;;) {
    s32 pending = dll_step(h, wait);
    if (!pending || !wait) return pending;
    FsSync(1);  // between steps, until the normal file ring is empty
  }
}

void dll_close(_DLL_HANDLE* h) {
  if (!h) return;
  if (h->fp) {
    FsClose(h->fp);
    h->fp = nullptr;
  }
  if (h->state == DLL_STATE_LINKED) {
    _vq_free(h->elf);
    _vq_free(h);
  } else if (h->state == DLL_STATE_LINKING) {
    h->flag |= DLL_FLAG_CLOSE;  // the link thread releases it when it ends
  } else {
    release_late(h);  // a queued read may still write into the image
  }
}
