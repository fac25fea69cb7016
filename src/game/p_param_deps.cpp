// Services the parameter database takes from other units. The ones still
// marked STAND-IN are pointed at their owners when those exist:
//   motion_number -> enemy_motnum_find of the battle services
//   sjis_to_utf16 -> SJIStoUCS2_fromCode2
#include <iconv.h>
#include <cerrno>
#include <cstring>
#include "engine/endian.h"
#include "engine/vq_alloc.h"
#include "engine/vq_msg.h"
#include "engine/vq_fs.h"
#include "game/game.h"
#include "game/p_param.h"
#include "game/u_etc.h"
#include "platform/snd_if.h"

namespace {
// The file layer's whole-file load. Quiet: the message table is not on the
// synthetic disc yet, and a missing file is answered as the loaders expect.
void* load_file(const char* name, u32* size) {
  s32 n = 0;
  void* p = file_chk(name) ? FsAlloc(name, &n, 0) : nullptr;
  if (size) *size = p ? static_cast<u32>(n) : 0;
  return p;
}
// STAND-IN: the battle motion-name table is not here; only its first entry is known.
s32 stub_motion_number(const char* name) { return std::strcmp(name, "idle") == 0 ? 0 : -1; }
// Messages: the loaded table, or the built-in one until it is there.
const u8* msg_get(s32 id) { return reinterpret_cast<const u8*>(msgGetData(message_data, id)); }
void msg_decode(const u8* record, char16_t* dst, u32 dst_units) {
  msgDecode(reinterpret_cast<const _MSG_DATA*>(record), dst, dst_units);
}

// STAND-IN for the font unit's conversion, through the C library's CP932 table.
void iconv_sjis_to_utf16(char16_t* dst, u32 dst_units, const char* src) {
  if (dst_units == 0) return;
  std::memset(dst, 0, dst_units * sizeof(char16_t));
  iconv_t cd = iconv_open(gh_endian::host_is_little ? "UTF-16LE" : "UTF-16BE", "CP932");
  if (cd == reinterpret_cast<iconv_t>(-1)) return;
  char* in = const_cast<char*>(src);
  size_t inleft = std::strlen(src);
  char* out = reinterpret_cast<char*>(dst);
  size_t outleft = (dst_units - 1) * sizeof(char16_t);
  while (inleft > 0 && outleft > 0) {
    if (iconv(cd, &in, &inleft, &out, &outleft) != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) break;
    // An unmapped or cut character becomes a space, as the font unit does.
    ++in, --inleft;
    if (outleft >= 2) {
      char16_t sp = u' ';
      std::memcpy(out, &sp, 2);
      out += 2, outleft -= 2;
    }
  }
  iconv_close(cd);
}

}  // namespace

const ParamServices param_services_default = {
  load_file, Crc2SoundId, stub_motion_number, file_chk, msg_get,
  msg_decode, msgDataInit, _vq_free, iconv_sjis_to_utf16,
  party_change_end,
};
ParamServices param_services = param_services_default;
