// The disc's parameter database, "system/param.bin", built from the source
// tables in data/param/ (docs/formats/param.md).
#include "tools/lib/disc_writer.h"
#include "tools/lib/param_writer.h"

GH_DISC_STEP(param) {
  disc_write_file(root, "system/param.bin", param_pack_build(param_parse_dir(param_source_dir())));
}
