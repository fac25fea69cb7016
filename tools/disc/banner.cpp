// The banner source of the console's data-management screen: eight icons.
#include "tools/lib/banner_writer.h"
#include "tools/lib/disc_writer.h"

GH_DISC_STEP(banner) {
  disc_write_file(root, "nandbanner/Tavrin_banner.bin", banner_source_build("Tavrin", "旅のきろく", 8, 0x0aaa));
}
