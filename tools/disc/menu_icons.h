// The menu pack's small pictures drawn from shapes: icons, balls, stars,
// arrows, the cursor's flip-book, the scroll bar, the name plates and the
// party portraits (docs/formats/menu_pack.md names each recipe).
#pragma once
#include <string>
#include "tools/lib/tpl_writer.h"

// Draws `recipe` in colour rgb into p, sized w x h and cleared first; false
// (p left clear) when the recipe is not one of these.
bool menu_icon_draw(TplPicture& p, u32 w, u32 h, const std::string& recipe, u32 rgb);
// Party slot `slot`'s portrait number `no`: a face on the slot's colour.
TplPicture menu_face(int slot, int no);
