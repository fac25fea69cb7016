// The menu task's tables: the top menu's entries and texts, its sprite and
// font rows.
#include "menu/ruv_if.h"
#include "ui/ruv_main.h"
#include "ui/ruv_pages.h"

const RUV_INIT_FUNC _init_func_info[RUV_CATS][RUV_ENTRIES] = {
    {{init_menu_09, 0}, {init_menu_03, 0}, {init_menu_02, 0}, {init_menu_32, 0}, {init_menu_05, 0}},
    {{init_menu_04, 0}, {init_menu_11, 0}, {init_menu_12, 0}, {nullptr, 0}, {nullptr, 0}},
    {{init_menu_22, 0}, {init_menu_23, 1}, {init_menu_21, 0}, {init_menu_45, 0}, {init_menu_46, 0}},
    {{init_menu_41, 0}, {init_menu_42, 0}, {init_menu_44, 0}, {nullptr, 0}, {nullptr, 0}},
    {{init_menu_31, 0}, {init_menu_35, 0}, {init_menu_33, 0}, {init_menu_34, 0}, {nullptr, 0}},
};

const RUV_FONT_SET _ruv_font_main_set[RUV_CATS][1 + RUV_ENTRIES] = {
    {{"基本能力", "", ""},
     {"ステータス", "ステータス", "あなたの基本的な身体能力です"},
     {"ボンボン", "ボンボン", "エナジーボンボンの能力を確認したり　オプションを装備します"},
     {"フォース", "フォース", "唱えられるフォースの能力を確認したり　フォースを使用します"},
     {"トモダチ", "トモダチ", "vuredi星にいるトモダチのリストです"},
     {"", "", ""}},
    {{"仕事と道具", "", ""},
     {"アイテム", "アイテム", "持っているアイテムを確認したり　使用します"},
     {"ライセンス", "ライセンス", "仕事をするために必要な　取得ライセンスの一覧です"},
     {"仕事リスト", "仕事リスト", "指令をうけた仕事の　ノルマや達成度の一覧です"},
     {"のりもの", "のりもの", "ホバーに乗り降りしたいときは　このコマンドを選択します"},
     {"", "", ""}},
    {{"ネット", "", ""},
     {"ショップ", "ショップ", "vurediネットショップが　あなたの旅をお手伝いします"},
     {"バンク", "バンク", "vurediネット銀行が　あなたの大切なお金をお預かりします"},
     {"テレビ", "テレビ", "vurediネットＴＶが　お楽しみのひとときをご提供します"},
     {"", "", ""},
     {"", "", ""}},
    {{"その他", "", ""},
     {"ひみつキー", "ひみつキー", "ひみつのキーワードで　お楽しみアイテムをゲットできます"},
     {"買物ポイント", "買物ポイント", "いろんなお買物でたまったポイントを　こちらで交換できます"},
     {"せってい", "せってい", "音量やその他のお好み設定に　ご使用ください"},
     {"", "", ""},
     {"", "", ""}},
    {{"カード", "", ""},
     {"ＧＰＳ", "", "今いる場所の地図が見られる　ＧＰＳ拡張カードです"},
     {"ことば辞典", "ことば辞典", "vuredi星で生活するのに役立つ　データベース拡張カードです"},
     {"ダークローグ", "ダークローグブック", "退治したダークローグが記録される　データベース拡張カードです"},
     {"レゾネ", "カタログレゾネ", "鑑賞したアート作品が記録される　データベース拡張カードです"},
     {"", "", ""}},
};

RUV_INIT_FUNC init_func_info[RUV_CATS][RUV_ENTRIES];
RUV_FONT_SET ruv_font_main_set[RUV_CATS][1 + RUV_ENTRIES];

const s32 card_item_no[4] = {247, 248, 249, 250};
const s16 mini_icon_tbl[RUV_CATS][2] = {{208, 0}, {232, 0}, {208, 24}, {208, 48}, {232, 24}};

// px, py, sx, sy, u, v, uw, vw, colour (alpha on top), alpha max, tex_no,
// priority. Textures by tex_name; rows without a texture are flat quads.
const _EASY_SPR_TBL spr_tbl[RUV_SPR_NUM] = {
    {320, 240, 640, 480, 0, 0, 64, 64, 0xff808080u, 255, 1, 10, 0},     // 0 wallpaper
    {320, 240, 578, 360, 0, 0, 64, 64, 0x00ffffffu, 0, 2, 20, 0},       // 1 background set 0
    {320, 440, 578, 40, 0, 0, 64, 64, 0x00ffffffu, 0, 2, 20, 0},        // 2
    {320, 250, 578, 380, 0, 0, 64, 64, 0x00ffffffu, 0, 2, 20, 0},       // 3 background set 1
    {320, 160, 578, 200, 0, 0, 64, 64, 0x00ffffffu, 0, 2, 20, 0},       // 4 background set 2
    {320, 360, 578, 120, 0, 0, 64, 64, 0x00ffffffu, 0, 2, 20, 0},       // 5
    {320, 60, 578, 24, 0, 0, 64, 64, 0x00ffffffu, 0, 8, 21, 0},         // 6 light panels (7..9 mirrored)
    {320, 420, 578, 24, 0, 0, 64, 64, 0x00ffffffu, 0, 8, 21, 0},      // 7
    {320, 430, 578, 24, 0, 0, 64, 64, 0x00ffffffu, 0, 8, 21, 0},      // 8
    {320, 300, 578, 24, 0, 0, 64, 64, 0x00ffffffu, 0, 8, 21, 0},      // 9
    // 10..14 the bottom bar's icons, each beside its text and clear of it:
    // two before the left text (x 70 on), one before the middle text (x 270
    // on), two after the right text (which ends at x 570).
    {28, 441, 24, 24, 0, 0, 24, 24, 0xffffffffu, 255, 6, 90, 0},        // 10
    {52, 441, 24, 24, 24, 0, 24, 24, 0xffffffffu, 255, 6, 90, 0},       // 11
    {252, 441, 24, 24, 48, 0, 24, 24, 0xffffffffu, 255, 6, 90, 0},      // 12
    {588, 441, 24, 24, 72, 0, 24, 24, 0xffffffffu, 255, 6, 90, 0},      // 13
    {612, 441, 24, 24, 96, 0, 24, 24, 0xffffffffu, 255, 6, 90, 0},      // 14
    {47, 68, 24, 24, 208, 0, 24, 24, 0x00ffffffu, 0, 5, 60, 0},         // 15 small icon
    {320, 441, 640, 30, 0, 0, 0, 0, 0x60e4f9f9u, 96, 0, 80, 0},         // 16 bottom bar strip
    {320, 143, 640, 28, 0, 0, 0, 0, 0x60203050u, 96, 0, 30, 0},         // 17 band behind the titles
    {320, 400, 640, 26, 0, 0, 0, 0, 0x60203050u, 96, 0, 30, 0},         // 18 band behind the explanation
    {198, 143, 32, 8, 0, 0, 0, 0, 0xb3e941ffu, 179, 0, 31, 0},          // 19 highlight (drawn 3.4583 times)
    {198, 143, 120, 40, 0, 0, 64, 64, 0x80ffffffu, 128, 7, 32, 0},      // 20 glows
    {198, 143, 120, 40, 0, 0, 64, 64, 0x80ffffffu, 128, 4, 32, 0},      // 21
    {140, 178, 24, 24, 0, 0, 32, 32, 0xffffffffu, 255, 29, 70, 0},      // 22 entry cursor, left of the icons
    {76, 118, 24, 24, 0, 0, 24, 24, 0xb2ffffffu, 178, 5, 40, 0},        // 23..28 category icons
    {198, 118, 24, 24, 24, 0, 24, 24, 0xffffffffu, 255, 5, 40, 0},
    {320, 118, 24, 24, 48, 0, 24, 24, 0xb2ffffffu, 178, 5, 40, 0},
    {442, 118, 24, 24, 72, 0, 24, 24, 0xb2ffffffu, 178, 5, 40, 0},
    {564, 118, 24, 24, 96, 0, 24, 24, 0xb2ffffffu, 178, 5, 40, 0},
    {686, 118, 24, 24, 120, 0, 24, 24, 0xb2ffffffu, 178, 5, 40, 0},
    {20, 240, 32, 32, 0, 0, 32, 32, 0xffffffffu, 255, 39, 90, 0},       // 29 left arrow
    {620, 240, 32, 32, 32, 0, 32, 32, 0xffffffffu, 255, 39, 90, 0},   // 30 right arrow (the right cell)
};
