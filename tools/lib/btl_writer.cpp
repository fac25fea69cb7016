/*
 * Packs a character's model, motions and events in a fixed entry order, and spreads chosen motions
 * over a list of a given length.
 */
#include "tools/lib/btl_writer.h"
#include <stdexcept>
#include "tools/lib/mot_writer.h"
#include "tools/lib/pack_writer.h"

std::vector<u8> btl_build(const BtlDesc& d) {
  return pack_build({{d.name + ".mdl", d.model}, {d.name + ".mtn", d.motions}, {d.name + ".evt", d.events}});
}

std::vector<u8> btl_motion_list(size_t count, const std::vector<size_t>& at,
                                const std::vector<std::vector<u8>>& motions) {
  if (at.size() != motions.size()) throw std::runtime_error("btl_motion_list: one motion per index");
  std::vector<std::vector<u8>> list(count);
  for (size_t k = 0; k < at.size(); ++k) {
    if (at[k] >= count) throw std::runtime_error("btl_motion_list: index past the list");
    // When an index comes twice the later motion stays; unnamed entries remain empty.
    list[at[k]] = motions[k];
  }
  return mot_list_build(list);
}
