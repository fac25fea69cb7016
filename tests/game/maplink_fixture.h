// Map-link sheets written as text for the tests of exits and map moves: the
// parameter image built by the writer and prepared in game memory, with the
// current field's slot named so that the lookups find their map row.
#pragma once
#include <cstdio>
#include <vector>
#include "game/map_data.h"
#include "test_param_fixture.h"

struct MapLinkSheets {
  std::vector<u8> bytes;
  param_test::GuardedImage img;
  _FLD_SLOT slot{};
  MapLinkSheets(const char8_t* text, const char* field)
      : bytes(param_pack_build(param_test::parse(text))), img(bytes) {
    param_data_prepare(img.data, static_cast<u32>(bytes.size()));
    std::snprintf(slot.name, sizeof slot.name, "%s", field);
    CurrentFld = &slot;
  }
  ~MapLinkSheets() {
    if (CurrentFld == &slot) CurrentFld = nullptr;
    param_data_reset();
  }
  MapLinkSheets(const MapLinkSheets&) = delete;
  MapLinkSheets& operator=(const MapLinkSheets&) = delete;
};

// The sheet of world "test" with one link: exit 1 joins t01 and t02.
inline constexpr char8_t kMapLinksT01T02[] = u8R"([map_link_param.bin]
row 0
name = test
name2 = t01
row 1
exit = 1
name = t01
name2 = t02
)";
