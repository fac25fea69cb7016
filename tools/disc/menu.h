// The menu pack's writer, shared by the disc step and the fuzz seeds.
#pragma once
#include <filesystem>
#include <vector>
#include "base/types.h"
#include "tools/lib/pack_writer.h"

// The textures listed in a list file of data/menu/ruv.txt's form.
std::vector<PackEntry> menu_pack_textures(const std::filesystem::path& list);
// The wallpaper pack: "wallpaper01.tpl" and "wallpaper02.tpl".
std::vector<u8> menu_wall_pack();
// The wallpaper file "menu/ruv/ruv_wall%02d.dat" of number `no`: a pack
// whose one entry "wallpaper%02d.tpl" carries the number.
std::vector<u8> menu_wall_file(int no);
// The menu pack: the listed textures, "ruv_wall01.dat" stored SL01 and the
// model entries given (the disc's pack holds kMenuModelName).
std::vector<u8> menu_pack_build(const std::filesystem::path& list, std::vector<PackEntry> models = {});
inline constexpr const char* kMenuModelName = "ruv_model01.mdl";
// Photo `no` of party slot `slot` (a TPL).
std::vector<u8> menu_photo(int slot, int no);
