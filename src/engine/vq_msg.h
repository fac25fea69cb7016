// The message table: "system/msg.bin" and the table built into the program,
// both in one little-endian layout (docs/formats/msg.md), prepared in place
// once and looked up by message number; and the decoding of a message text
// with its new-line (10) and insertion (11, n) codes.
#pragma once
#include "base/types.h"

// Index entry: message number and the byte offset of its record.
struct _TBL {
  s32 id;
  s32 offset;
};
static_assert(sizeof(_TBL) == 8);

// Message record: two head bytes, then UTF-16 units ended by a 0 unit.
struct _MSG_DATA {
  u8 flag;   // not read by the program
  u8 se_id;  // typing sound of the message window
  char16_t text[1];
};

inline constexpr u16 kMsgNewLine = 10;
inline constexpr u16 kMsgInsert = 11;
inline constexpr int kMsgNumSlots = 35;
inline constexpr int kMsgNumUnits = 16;  // 15 characters and the terminator

// The built-in table (generated from data/msg/system.txt at build time) and
// its size in bytes.
extern u8 system_msg_data[];
extern const u32 system_msg_data_size;
// The loaded "system/msg.bin" once it is prepared; null until then.
extern void* message_data;

// Insertion texts: number and name strings the callers put in gNum before
// they show a message; n = 1 inserts the player name instead of gNum[1].
extern char16_t gNum[kMsgNumSlots][kMsgNumUnits];
extern const char16_t gPlayerName[5];

// Checks a table image of `size` bytes and converts it in place to host
// order. A damaged table (negative count, index or record outside, odd
// record offset, text without its end, ids not ascending, records that
// overlap) is refused with a development line and left untouched: 1 ready,
// 0 refused. Each table is prepared exactly once.
s32 msgDataInit(void* data, u64 size);
// The record of message `id`, or null. A null table means the built-in one.
_MSG_DATA* msgGetData(const void* table, s32 id);
// Decodes a record's text into `dst` (room for `dst_units` units, the
// terminator included; the text is cut there) and returns the number of
// lines: 1 plus the number of new-line codes.
s32 msgDecode(const _MSG_DATA* src, char16_t* dst, u32 dst_units);
