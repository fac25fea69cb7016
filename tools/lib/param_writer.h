// Writer of "system/param.bin" from readable source tables (the text format
// of docs/formats/param.md). Rows are filled field by field, by name, through
// the same sheet and row descriptions the loader prepares them with.
#pragma once
#include <filesystem>
#include <string>
#include <vector>
#include "base/types.h"

struct ParamFieldSrc {
  std::string name;   // field, element (`force_tbl[3]`) or record member (`per[2].ene`)
  std::string value;  // numbers separated by blanks, or a text (UTF-8 in the source)
  int line = 0;
};
struct ParamRowSrc {
  int kind = 0;  // 0 = the sheet's row, 1 = its second row kind
  std::vector<ParamFieldSrc> fields;
  int line = 0;
};
struct ParamSheetSrc {
  std::string file;        // pack entry name, e.g. "item_param.bin"
  bool has_tag_max = false;
  s32 tag_max = 0;         // stored count; by default rows x the sheet's factor
  std::string pass;
  std::vector<ParamRowSrc> rows;
  std::string origin;      // source file, for messages
};

// Parses source tables; throws std::runtime_error naming origin:line.
std::vector<ParamSheetSrc> param_parse(const std::string& text, const std::string& origin);
// Every *.txt of a folder, in name order.
std::vector<ParamSheetSrc> param_parse_dir(const std::filesystem::path& dir);
// One sheet entry: the 12-byte header and the rows, big-endian.
std::vector<u8> param_sheet_bytes(const ParamSheetSrc& sheet);
// The pack of every sheet, in the order given.
std::vector<u8> param_pack_build(const std::vector<ParamSheetSrc>& sheets);
// data/param/ of the source tree, where the disc's tables are kept.
std::filesystem::path param_source_dir();

// Writes one source value into a host-order row of the given sheet and kind
// (used by the writer and by tests that compare loaded rows with the source).
void param_set_field(const ParamSheetSrc& sheet, int kind, u8* row, const ParamFieldSrc& f);
// The row size of a sheet's row kind.
u32 param_row_size(const ParamSheetSrc& sheet, int kind);
// UTF-8 to Shift-JIS (CP932); throws on a character CP932 lacks.
std::string param_utf8_to_sjis(const std::string& utf8);
