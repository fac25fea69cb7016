// Compressed files ("SLD"): a 12-byte little-endian header followed by an
// "SL00" stream (our own LZSS) or an "SL01" stream (LZO1X). Format: docs/formats/sl.md.
#pragma once
#include "base/types.h"

inline constexpr u32 kSldHeaderSize = 12;

// Outcome of a checked decode. Anything but Ok means the output block may hold
// a partial result; nothing was written outside it.
enum class SldStatus : s32 {
  Ok = 0,
  NotSld,        // no "SL00"/"SL01" magic, or shorter than the header
  Truncated,     // the stream needs bytes past the end of the input
  BadReference,  // a back reference points before the start of the output
  Overrun,       // the stream produces more than the declared size
  ShortOutput,   // the stream ends before the declared size is filled
  BadStream,     // LZO1X stream refused by the library
};
const char* sld_status_text(SldStatus s);

// 1 when data starts with "SL00" or "SL01". The 4 bytes must be readable.
s32 isSldFile(const void* data);
// The decoded size from the header (little-endian).
u32 sld_decode_size(const void* data);

// Checked decode of `src_size` bytes of an SLD file into dst (room for
// `dst_size` bytes). The declared size must equal the output exactly.
SldStatus sld_decode_mem(const u8* src, size_t src_size, u8* dst, size_t dst_size);

// The most bytes the stream of this SLD file can read, header included, as
// its header accounts for them: the bound used when a caller has no size.
size_t sld_stream_bound(const void* data);

// The exact bytes the stream of this SLD file reads, header included, when
// they lie within `avail` bytes; 0 when the stream runs past them.
size_t sld_stream_size(const void* data, size_t avail);

// Decodes an SLD file into dst (sld_decode_size bytes of room); src_size
// bounds what is read (0 = take sld_stream_bound). On bad data adds a
// development line naming `name` (may be null), zero-fills dst and returns the
// status.
SldStatus sld_decode(const void* data, void* dst, size_t src_size = 0, const char* name = nullptr);
