// Writer of character packs (".btl", docs/formats/pack.md): a pack whose
// entry 0 is the model pack, entry 1 the motion list and entry 2 the
// motion-event list.
#pragma once
#include <string>
#include <vector>
#include "base/types.h"

struct BtlDesc {
  std::string name;           // entry names: name + ".mdl", ".mtn", ".evt"
  std::vector<u8> model;      // a ".mdl" pack
  std::vector<u8> motions;    // a motion list (empty: absent)
  std::vector<u8> events;     // a motion-event list (empty: absent)
};

std::vector<u8> btl_build(const BtlDesc& d);
// A motion list of `count` entries with `motions[k]` at index `at[k]`, the
// rest absent.
std::vector<u8> btl_motion_list(size_t count, const std::vector<size_t>& at,
                                const std::vector<std::vector<u8>>& motions);
