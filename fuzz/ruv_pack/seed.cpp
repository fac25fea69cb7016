// Writes writer-made seeds of fuzz_ruv_pack into a folder, each a
// big-endian u32 pack length, the menu pack, then a photo (or a wallpaper
// file): the disc's pack and a small pack of three listed textures with
// the wallpaper pack.
#include <fstream>
#include <string>
#include "tools/disc/menu.h"
#include "host/gl_png.h"
#include "tools/lib/sl_writer.h"

// The drawn textures need no picture files.
bool gl_png_read(const std::string&, std::vector<u8>&, u32&, u32&) { return false; }

namespace {
void write_seed(const std::string& path, const std::vector<u8>& pack, const std::vector<u8>& photo) {
  std::ofstream f(path, std::ios::binary);
  const u32 n = u32(pack.size());
  const char len[4] = {char(n >> 24), char(n >> 16), char(n >> 8), char(n)};
  f.write(len, 4);
  f.write(reinterpret_cast<const char*>(pack.data()), std::streamsize(pack.size()));
  f.write(reinterpret_cast<const char*>(photo.data()), std::streamsize(photo.size()));
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = argv[1];
  const std::filesystem::path list = std::filesystem::path(GH_DATA_DIR) / "menu" / "ruv.txt";
  // The disc pack's model entry by name (the target makes models of its
  // own: any bytes stand for the model here).
  write_seed(dir + "/disc_pack", menu_pack_build(list, {{kMenuModelName, std::vector<u8>(256, 0x11)}}),
             menu_photo(0, 1));
  std::vector<PackEntry> small;
  for (PackEntry& e : menu_pack_textures(list))
    if (e.data.size() < 1200 && small.size() < 3) small.push_back(e);
  small.push_back({"ruv_wall01.dat", sl01_encode(menu_wall_pack())});
  write_seed(dir + "/small_pack", pack_build(small), menu_photo(1, 2));
  small.back().data = menu_wall_pack();  // stored plain
  write_seed(dir + "/plain_wall", pack_build(small), {});
  // The trailing bytes as a wallpaper file of the settings page.
  write_seed(dir + "/wall_file", pack_build(small), menu_wall_file(5));
  write_seed(dir + "/wall_file_sld", pack_build(small), sl01_encode(menu_wall_file(5)));
  return 0;
}
