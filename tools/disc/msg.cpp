// The disc's message table, "system/msg.bin", built from data/msg/disc.txt
// (docs/formats/msg.md).
#include "tools/lib/disc_writer.h"
#include "tools/lib/msg_writer.h"

GH_DISC_STEP(msg) {
  std::filesystem::path src = std::filesystem::path(GH_DATA_DIR) / "msg" / "disc.txt";
  disc_write_file(root, "system/msg.bin", msg_table_build(msg_parse_file(src)));
}
