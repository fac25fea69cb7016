// Text this PC shows or stores (terminal lines, the trace) is UTF-8; the
// game's own text is Shift-JIS (CP932).
#pragma once
#include <cstddef>
#include <string>

// CP932 text in UTF-8; a byte that does not convert is shown as '?'.
std::string sjis_to_utf8(const char* s, size_t n);
// Text that is already valid UTF-8 (ASCII among it, and host paths) as it
// is; anything else is taken as CP932 and converted.
std::string host_text_utf8(const char* s, size_t n);
bool is_utf8(const char* s, size_t n);
// UTF-16 text (host order, `n` units) in UTF-8; a lone surrogate is shown
// as '?'.
std::string utf16_to_utf8(const char16_t* s, size_t n);
// Text for one line of a message: bytes outside printable ASCII (control
// bytes, Shift-JIS or UTF-8 bytes of a damaged name) as \xNN.
std::string printable_ascii(const char* s, size_t n);
