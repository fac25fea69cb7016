// Services the parameter database takes from other units.
#include <cstring>
#include "battle/btl_entry.h"
#include "engine/sjistoucs2.h"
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
// Messages: the loaded table, or the built-in one until it is there.
const u8* msg_get(s32 id) { return reinterpret_cast<const u8*>(msgGetData(message_data, id)); }
void msg_decode(const u8* record, char16_t* dst, u32 dst_units) {
  msgDecode(reinterpret_cast<const _MSG_DATA*>(record), dst, dst_units);
}

// The font unit's conversion, the rest of dst zeroed.
void sjis_to_utf16_units(char16_t* dst, u32 dst_units, const char* src) {
  if (dst_units == 0) return;
  std::memset(dst, 0, dst_units * sizeof(char16_t));
  sjis_to_utf16(dst, dst_units, src);
}

}  // namespace

const ParamServices param_services_default = {
  load_file, Crc2SoundId, enemy_motnum_find, file_chk, msg_get,
  msg_decode, msgDataInit, _vq_free, sjis_to_utf16_units,
  party_change_end,
};
ParamServices param_services = param_services_default;
