// Writer of message tables (docs/formats/msg.md) from their text source:
// "system/msg.bin" of the disc and the table built into gamehost.
// Kept free of the game library: the build runs it to generate the built-in
// table before that library is compiled.
#pragma once
#include <filesystem>
#include <string>
#include <vector>
#include "base/types.h"

struct MsgSrc {
  s32 id = 0;
  u8 flag = 0;
  u8 se_id = 0;
  std::vector<u16> text;  // UTF-16 units with their codes, no terminator
  int line = 0;
};

// Parses a source text; throws std::runtime_error naming origin:line.
// One message a line: "id flag se_id text", the text in UTF-8 with "\n" for
// a new line (code 10), "{n}" for an insertion (code 11, n), "\\" and "\{"
// for the characters themselves. Blank lines and lines from "#" are skipped.
std::vector<MsgSrc> msg_parse(const std::string& text, const std::string& origin);
std::vector<MsgSrc> msg_parse_file(const std::filesystem::path& path);
// The table image: count, index in ascending id order, records on even
// offsets in the same order. Throws on a repeated id, a 0 unit inside a
// text (outside an insertion's slot number), an insertion (code 11)
// without its slot number, and a slot number past the 35 number slots.
std::vector<u8> msg_table_build(std::vector<MsgSrc> msgs);
// The same keeping only the repeated-id rule, for tests that feed texts
// breaking the others on purpose.
std::vector<u8> msg_table_build_unchecked(std::vector<MsgSrc> msgs);
// The image as a C++ source defining system_msg_data and its size.
std::string msg_table_cpp(const std::vector<u8>& image, const std::string& origin);
