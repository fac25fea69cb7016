// Declarative byte layouts of records that cross the program's boundary
// (file images, save records, parameter rows). One description per record
// drives the in-place conversion from the file's byte order, the size checks
// and the writer tools, so the three cannot drift apart. See docs/layout.md.
#pragma once
#include <cstddef>
#include <span>
#include "base/types.h"

enum class LayoutType : u8 {
  U8, S8, Bytes,          // single bytes: never converted (bit fields stay bytes)
  U16, S16,               // 16-bit integers
  U32, S32, F32, Addr32,  // 32-bit words; Addr32 holds an offset or an address
  Record,                 // `count` nested records described by `sub`
};

struct Layout;

struct LayoutField {
  const char* name;
  u32 offset;
  LayoutType type;
  u32 count;               // elements (array length); 1 for a scalar
  const Layout* sub = nullptr;  // for Record
};

struct Layout {
  const char* name;
  u32 size;
  std::span<const LayoutField> fields;
};

constexpr u32 layout_type_size(LayoutType t) {
  switch (t) {
    case LayoutType::U8: case LayoutType::S8: case LayoutType::Bytes: return 1;
    case LayoutType::U16: case LayoutType::S16: return 2;
    case LayoutType::Record: return 0;
    default: return 4;
  }
}

// A field of struct S described from the struct itself, so offsets and
// element counts come from the compiler, never from a second hand-kept table.
#define GH_FIELD(S, m, T) \
  LayoutField{#m, static_cast<u32>(offsetof(S, m)), LayoutType::T, \
              static_cast<u32>(sizeof(S::m) / layout_type_size(LayoutType::T))}
#define GH_FIELD_REC(S, m, SubS, sublayout) \
  LayoutField{#m, static_cast<u32>(offsetof(S, m)), LayoutType::Record, \
              static_cast<u32>(sizeof(S::m) / sizeof(SubS)), &(sublayout)}

// Converts `nrec` consecutive records between big-endian file order and the
// host's, in place. Byte fields are left alone; bytes no field names are left alone.
void layout_be_to_host(const Layout& l, void* rec, u32 nrec = 1);
void layout_host_to_be(const Layout& l, void* rec, u32 nrec = 1);
// The same for little-endian file order.
void layout_le_to_host(const Layout& l, void* rec, u32 nrec = 1);
void layout_host_to_le(const Layout& l, void* rec, u32 nrec = 1);

// Checks a description: every field inside the record, no two wider-than-byte
// fields overlapping (byte fields may overlap wider ones on purpose).
// Returns null when sound, else a static message naming the problem.
const char* layout_check(const Layout& l);

const LayoutField* layout_find(const Layout& l, const char* name);
