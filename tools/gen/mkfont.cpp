// mkfont OUT.cpp NAME SIZE: writes the built-in font NAME (SIZE pixels) as a
// byte array of the program: printable ASCII, U+3000, the kana and the
// characters of the built-in messages.
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>
#include "tools/lib/font_writer.h"

namespace {
// The characters of the program's own notices (save data, disc, remote).
constexpr const char8_t kBuiltinText[] =
    u8"原因不明のエラーが発生しました。申し訳ありませんが　セーブはできません。"
    u8"Ｗｉｉ本体保存メモリが壊れました。くわしくは　Ｗｉｉ本体の取扱説明書を　お読みください。"
    u8"空き容量が　不足しています。"
    u8"セーブデータ画面で　データをＳＤカードに移動するか　データを消去して　空きブロックを"
    u8"ブロック　ご用意ください。空きファイル数が　不足しています。"
    u8"データを消去してください。このまま開始すると　旅のきろくをセーブすることができませんが"
    u8"よろしいですか？ファイルが　こわれています。こわれたファイルを　削除しますか？"
    u8"Ｗｉｉ本体保存メモリの空き容量が異常です。空きファイル数が異常です。"
    u8"ディスクを読めませんでした。『タヴリン』　のディスクをセットしてください。"
    u8"Ｗｉｉリモコンに　ヌンチャクを接続してください。！vuredi星からのお知らせ！"
    u8"電池残量が　減ってきましたＷｉｉリモコンの通信が　切れました"
    u8"０１２３４５６７８９";
}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: mkfont OUT.cpp NAME SIZE\n");
    return 2;
  }
  try {
    FontDesc desc;
    desc.pixel_size = u32(std::stoul(argv[3]));
    desc.chars = font_chars_kana_and(std::string(reinterpret_cast<const char*>(kBuiltinText)));
    const std::vector<u8> font = font_build(desc);
    const std::string name = argv[2];
    std::ofstream out(argv[1], std::ios::trunc);
    out << "// Written by mkfont from " << desc.ttf << " at " << desc.pixel_size << " pixels; do not edit.\n"
        << "#include \"base/types.h\"\n\n"
        << "alignas(32) extern const u8 " << name << "[] = {";
    for (size_t i = 0; i < font.size(); ++i) {
      char b[8];
      std::snprintf(b, sizeof b, "%s%u,", i % 24 ? "" : "\n", font[i]);
      out << b;
    }
    out << "\n};\nextern const u32 " << name << "_size = " << font.size() << ";\n";
    if (!out) throw std::runtime_error("cannot write " + std::string(argv[1]));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "mkfont: %s\n", e.what());
    return 1;
  }
  return 0;
}
