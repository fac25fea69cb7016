// The disc step of the menu pack and the party photos (the writers are in
// menu.cpp, which the fuzz seeds link without the model writer): the pack
// holds one model entry, the disc's prop, made into a model by
// ruv_data_model.
#include "tools/disc/menu.h"
#include "tools/disc/models.h"
#include "tools/lib/disc_writer.h"
#include "tools/lib/sl_writer.h"

GH_DISC_STEP(menu) {
  disc_write_file(root, "menu/ruv/ruv.dat",
                  menu_pack_build(std::filesystem::path(GH_DATA_DIR) / "menu" / "ruv.txt",
                                  {{kMenuModelName, mdl_build(disc_prop_model())}}));
  // The wallpapers the settings choose from (the second and fourth stored SL01).
  disc_write_file(root, "menu/ruv/ruv_wall01.dat", menu_wall_file(1));
  disc_write_file(root, "menu/ruv/ruv_wall02.dat", sl01_encode(menu_wall_file(2)));
  disc_write_file(root, "menu/ruv/ruv_wall03.dat", menu_wall_file(3));
  disc_write_file(root, "menu/ruv/ruv_wall04.dat", sl01_encode(menu_wall_file(4)));
  static const char* const kStem[3] = {"photo_qx", "photo_zk", "photo_po"};
  for (int k = 0; k < 3; ++k)
    for (int n : {1, 2})
      disc_write_file(root, "menu/ruv/photo/" + std::string(kStem[k]) + "0" + std::to_string(n) + "s.tpl",
                      menu_photo(k, n));
}
