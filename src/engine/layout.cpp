/*
 * Converts the byte order of records in place by walking their descriptions, and checks or
 * searches those descriptions. The four public converters share convert, which calls itself for
 * nested records. It does not test offsets against the record size, so it relies on descriptions
 * that layout_check accepts.
 */
#include "engine/layout.h"
#include <cstring>
#include "engine/endian.h"

namespace {
enum class Order { Big, Little };

// Swaps `count` values of U in place: written out here rather than called,
// since sheets convert one small field at a time.
template <class U, U (*conv)(U)>
inline void swap_values(unsigned char* p, u32 count) {
  for (u32 i = 0; i < count; ++i, p += sizeof(U)) {
    U v;
    // Going through a local copy means p needs no particular alignment.
    std::memcpy(&v, p, sizeof(U));
    v = conv(v);
    std::memcpy(p, &v, sizeof(U));
  }
}

void convert(const Layout& l, unsigned char* base, u32 nrec, Order o) {
  for (u32 r = 0; r < nrec; ++r, base += l.size) {
    for (const LayoutField& f : l.fields) {
      unsigned char* p = base + f.offset;
      switch (f.type) {
        case LayoutType::U16: case LayoutType::S16:
          if (o == Order::Big) swap_values<u16, be16_to_host>(p, f.count); else swap_values<u16, le16_to_host>(p, f.count);
          break;
        case LayoutType::U32: case LayoutType::S32: case LayoutType::F32: case LayoutType::Addr32:
          // Floats are swapped as u32, so a pattern in the wrong order is never handled as a float
          // value.
          if (o == Order::Big) swap_values<u32, be32_to_host>(p, f.count); else swap_values<u32, le32_to_host>(p, f.count);
          break;
        case LayoutType::Record:
          // Offsets in the nested description count from p, the start of the first nested record.
          convert(*f.sub, p, f.count, o);
          break;
        default:
          break;
      }
    }
  }
}
}  // namespace

// Conversion between an order and the host's is its own inverse.
void layout_be_to_host(const Layout& l, void* rec, u32 nrec) { convert(l, static_cast<unsigned char*>(rec), nrec, Order::Big); }
void layout_host_to_be(const Layout& l, void* rec, u32 nrec) { convert(l, static_cast<unsigned char*>(rec), nrec, Order::Big); }
void layout_le_to_host(const Layout& l, void* rec, u32 nrec) { convert(l, static_cast<unsigned char*>(rec), nrec, Order::Little); }
void layout_host_to_le(const Layout& l, void* rec, u32 nrec) { convert(l, static_cast<unsigned char*>(rec), nrec, Order::Little); }

const char* layout_check(const Layout& l) {
  for (size_t i = 0; i < l.fields.size(); ++i) {
    const LayoutField& a = l.fields[i];
    // Three U16 values take 6 bytes, so at offset 4 they need a record of at least 10.
    u32 asz = a.type == LayoutType::Record ? a.sub->size * a.count : layout_type_size(a.type) * a.count;
    if (a.count == 0) return "field with no elements";
    if (a.offset + asz > l.size) return "field outside the record";
    if (a.type == LayoutType::Record) {
      if (const char* e = layout_check(*a.sub)) return e;
    }
    // A nested record has type size 0, not 1, so it goes on to the overlap test as a wide field.
    if (layout_type_size(a.type) == 1) continue;
    for (size_t j = i + 1; j < l.fields.size(); ++j) {
      const LayoutField& b = l.fields[j];
      if (layout_type_size(b.type) == 1) continue;
      u32 bsz = b.type == LayoutType::Record ? b.sub->size * b.count : layout_type_size(b.type) * b.count;
      // Ranges exclude their end: bytes 0-3 and 4-7 pass, while a U32 at 2 and another at 4 clash.
      if (a.offset < b.offset + bsz && b.offset < a.offset + asz) return "wide fields overlap";
    }
  }
  return nullptr;
}

const LayoutField* layout_find(const Layout& l, const char* name) {
  for (const LayoutField& f : l.fields)
    if (std::strcmp(f.name, name) == 0) return &f;
  return nullptr;
}
