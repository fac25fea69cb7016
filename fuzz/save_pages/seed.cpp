// Writes writer-made seeds of fuzz_save_pages into a folder: two header
// bytes (slots holding the file, flags), then a slot image of
// tools/lib/save_writer: a game in progress, one of version 0.13, one cut
// short, the newest of counters 4, 9 and 7, and a party {0, 3, 1}.
#include <fstream>
#include <string>
#include "tools/lib/save_writer.h"

namespace {
void write_seed(const std::string& path, u8 slots, u8 flags, const std::vector<u8>& image) {
  std::ofstream f(path, std::ios::binary);
  const char head[2] = {char(slots), char(flags)};
  f.write(head, 2);
  f.write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = argv[1];
  static _GAME_ENV env;
  save_env_mid_game(env);
  write_seed(dir + "/mid_game", 0x25, 3, save_image(env));
  env.headline.save_data_ver = 0.13f;
  write_seed(dir + "/version_013", 0x01, 1, save_image(env));
  save_env_mid_game(env);
  write_seed(dir + "/cut_short", 0xff, 3, save_image_corrupt(env));
  env.headline.save_cnt = 9;
  write_seed(dir + "/counter_9", 0x25, 1, save_image(env));
  save_env_fresh(env);
  env.party_id[0] = 0;
  env.party_id[1] = 3;
  env.party_id[2] = 1;
  env.pc_param_work[3].save.lv = 7;
  save_headline_fill(env, 4, "tst01");
  write_seed(dir + "/party_031", 0x80, 2, save_image(env));
  return 0;
}
