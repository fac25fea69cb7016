// STAND-IN for the effect player until it is built. Effect packs and their
// files are loaded for real (effect_res.cpp); a play request leaves a trace
// line, and only the entries of a small table of the common pack are played,
// as effect works without particles (see eff_if.h). Particle sets are
// src/effect/effect_bref.cpp's.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include "effect/eff_if.h"
#include "engine/vq_alloc.h"
#include "engine/vq_file_size.h"
#include "engine/vq_pkt.h"
#include "engine/vq_sys.h"
#include "engine/vqfa.h"
#include "game/debug_print.h"
#include "game/u_etc.h"
#include "effect/effect_res.h"
#include "game/u_mdl_made.h"
#include "game/u_resource.h"
#include "base/dev_line.h"
#include "base/trace.h"

namespace {

// The played entries of the common pack: index and length in frames (0 loops
// until stopped); model[0] of a work is its file's first model.
struct EffEntry {
  s32 index;
  s32 length;
};
constexpr const char* kCommonPack = "system/effect.bin";
constexpr EffEntry kTable[] = {{200, 0}, {201, 24}, {202, 24}, {205, 0}, {206, 24}, {207, 24}};
const EffEntry* entry_of(const _RESOURCE_WORK* pack, const char* name, s32 index) {
  static constexpr EffEntry kEquip = {0, 0};  // coatings and parts: held until stopped
  // Coating and force packs: whichever index has a file work gets the same entry of length 0. Its
  // index field is 0 whatever was asked for, so callers may use the length but not the index.
  if (!name && pack && pack->file && (!std::strcmp(pack->fname, "system/coating.bin") || !std::strcmp(pack->fname, "system/force.bin"))) return pac_file_work(const_cast<_RESOURCE_WORK*>(pack), index) ? &kEquip : nullptr;
  if (name || !pack || !pack->file || std::strcmp(pack->fname, kCommonPack) != 0) return nullptr;
  for (const EffEntry& e : kTable)
    if (e.index == index) return &e;
  return nullptr;
}

// The named effects: the sample scenes' rows, then what tests add.
constexpr EffectNamedRow kNamedBuiltIn[] = {
    {"system/effect.bin", "elv_arrive_lamp", 45, 1, {1}},
    {"system/effect.bin", "e503", 30, 0, {}},  // the surprise and question marks
    {"system/effect.bin", "e505", 30, 0, {}},
    {"system/force.bin", "force_test", 30, 0, {}},
    {"system/coating.bin", "coating_test", 0, 0, {}},
};
EffectNamedRow g_named[kEffectNamedMax];
s32 g_named_n = -1;  // -1: not filled yet

// Copies the built-in rows once; -1 marks the table as unfilled. The functions that read or add
// rows call this first, so added rows come after the built-in ones.
void named_fill() {
  if (g_named_n >= 0) return;
  g_named_n = 0;
  for (const EffectNamedRow& r : kNamedBuiltIn) g_named[g_named_n++] = r;
}

const char* prim_name(const _PRIM_LIST* p) {
  if (!p) return "none";
  if (p == TransPrim) return "TransPrim";
  if (p == TransPrim4) return "TransPrim4";
  return "other";
}

void eff_end(_TsSys* tp) {
  auto* e = static_cast<_EFFECT_PLAYER*>(tp->work);
  if (!e) return;
  // Cleared first, so that a second end or a late control step finds no work and returns. The done
  // callback and the eff_back mark follow while the work still exists; it is freed last.
  tp->work = nullptr;
  if (e->name) gh_trace("effect end %s", e->name);
  else gh_trace("effect end %d", e->index);
  if (e->done) e->done(e);
  if (e->eff_back) *e->eff_back = 1;
  _vq_free(e);
}

void eff_ctrl(_TsSys* tp) {
  auto* e = static_cast<_EFFECT_PLAYER*>(tp->work);
  if (!e) return;
  if (e->ctrl) e->ctrl(e);
  ++e->time;
  // A fade replaces the length test: with fade_len 4 the alpha limits are 3/4, 2/4, 1/4 and 0, and
  // the step that reaches 0 ends the task. std::min keeps an alpha already below the limit from
  // rising.
  if (e->fade > 0) {
    --e->fade;
    const f32 k = f32(e->fade) / f32(e->fade_len);
    for (_EFFECT_MODEL_ARG& a : e->model_arg) a.col[3] = std::min(a.col[3], k);
    if (e->fade == 0) TsDoneOne(tp);
    return;
  }
  // time was counted up above, so a length of 24 ends on the 24th step; length 0 does not end
  // here.
  if (e->length > 0 && e->time >= e->length) TsDoneOne(tp);
}

// Models made from what follows the records of the boards' files.
PackModels g_made;

// A work's model[0]: the file's first model; else, for the boards, the
// pack "model.mdl" after the file's records (at the next 32 bytes).
_PS2_MODEL* first_model(_RESOURCE_WORK* pack, s32 index) {
  _EFFECT_FILE_WORK* w = pac_file_work(pack, index);
  if (!w) return nullptr;
  // Once the file has a ready first model, its answer is final: without bit 0x1 the result is null
  // and the data after the records is not tried.
  if (w->model_c > 0 && w->model_res[0] && (w->model_res[0]->flag & RES_READY)) {
    auto* u = static_cast<EFF_MODEL_USER*>(w->model_res[0]->user);
    return (u->flag & 0x1) ? u->model : nullptr;
  }
  auto* data = static_cast<u8*>(w->res->file);
  const s32 n = reinterpret_cast<const EFF_HEADER*>(data)->tag_max;
  // Walks the records by the size of their kind, read from each record's first byte, to find where
  // they end. An end at 100 is rounded up to 128, and a pack is looked for only if bytes remain
  // after that.
  u64 end = sizeof(EFF_HEADER);
  for (s32 i = 0; i < n; ++i) end += effect_kind(data[end])->size;  // checked when parsed
  end = GH_ALIGN_UP(end, 32);
  const u64 size = u64(w->res->opt);
  return end < size ? g_made.get(data + end, u32(size - end), "model.mdl") : nullptr;
}
}  // namespace

void effect_stub_test_reset() {
  g_made = {};  // the models lay in the old memory's common pack
}


void effect_play_tp(_TsSys*) {}

s32 effect_all_free_viewer_c;

void effect_play_viewer(const char* name) {
  if (std::strlen(name) >= size_t(kEffectViewerName)) {
    debug_print_addf("effect_play_viewer: name too long, refused: %.32s...", name);
    return;
  }
  effect_all_free_viewer_c = 0;
  gh_trace("effect play viewer %s", name);
}

void effect_all_free_viewer() {
  effect_all_free_viewer_c = 1;
  gh_trace("effect all free viewer");
}

namespace {
void trace_named(const char* name, const f32 pos[4], const EffectNamedRow* row) {
  char groups[64] = "";
  size_t at = 0;
  // snprintf returns the length it wanted to write, so at can pass the end of the buffer; the loop
  // test on at then stops before a further write.
  for (s32 i = 0; row && i < row->ngroups && at < sizeof groups; ++i)
    at += size_t(std::snprintf(groups + at, sizeof groups - at, " %d", row->groups[i]));
  gh_trace("effect play %.32s at %.1f %.1f %.1f", name, double(pos[0]), double(pos[1]), double(pos[2]));
  gh_trace("effect %.32s prim %s groups%s", name, prim_name(effect_sys_prim()), row ? groups : " none");
}

_EFFECT_PLAYER* start(const f32 pos[4], const s32* rot, s32 length, s32 index, const char* name) {
  _TsSys* tp = TsCtrlEff_Dest ? _TsChild(TsCtrlEff_Dest, eff_ctrl, 0) : _TsCreate(&TsCtrlGrp3, eff_ctrl, 0);
  if (!tp) return nullptr;
  auto* e = static_cast<_EFFECT_PLAYER*>(_vq_malloc(sizeof(_EFFECT_PLAYER)));
  if (!e) {
    TsDoneOne(tp);
    return nullptr;
  }
  std::memset(e, 0, sizeof *e);
  for (int i = 0; i < 4; ++i) {
    e->pos[i] = pos[i];
    e->rot[i] = rot ? rot[i] : 0;
    e->scl[i] = 1.0f;
  }
  for (_EFFECT_MODEL_ARG& a : e->model_arg) a.col[0] = a.col[1] = a.col[2] = a.col[3] = 1.0f;
  e->flag = EFF_VISIBLE;
  e->length = length;
  e->index = index;
  // Kept as a pointer, so the string must live as long as the effect; effect_play_pac passes the
  // table row's name, not its caller's string.
  e->name = name;
  e->tp = tp;
  tp->work = e;
  tp->done_func = eff_end;
  return e;
}
}  // namespace

_EFFECT_PLAYER* effect_play_pac(_RESOURCE_WORK* pack, const f32 pos[4], const s32* rot, s32, const char* name,
                                s32 index) {
  if (name) {
    const EffectNamedRow* row = effect_named_find(pack, name);
    trace_named(name, pos, row);
    return row ? start(pos, rot, row->length, index, row->name) : nullptr;
  }
  gh_trace("effect play %d at %.1f %.1f %.1f", index, double(pos[0]), double(pos[1]), double(pos[2]));
  const EffEntry* t = entry_of(pack, name, index);
  if (!t) return nullptr;
  _EFFECT_PLAYER* e = start(pos, rot, t->length, index, nullptr);
  if (e) e->model[0] = first_model(pack, index);
  return e;
}

s32 effect_named_add(const EffectNamedRow& row) {
  named_fill();
  // The strings are later compared and traced up to their zero, so a row without one inside its
  // arrays is refused.
  if (!std::memchr(row.pack, 0, sizeof row.pack) || !std::memchr(row.name, 0, sizeof row.name) || row.ngroups < 0 ||
      row.ngroups > kEffectSeGroups) {
    gh_dev_line("effect table: a row that does not fit refused");
    return 0;
  }
  for (s32 i = 0; i < g_named_n; ++i)
    if (std::strcmp(g_named[i].pack, row.pack) == 0 && std::strcmp(g_named[i].name, row.name) == 0) {
      // Same pack and name: the row is replaced in place, which works in a full table too, and
      // pointers from effect_named_find then show the new values.
      g_named[i] = row;
      return 1;
    }
  if (g_named_n >= kEffectNamedMax) {
    gh_dev_line("effect table: full, %.31s refused", row.name);
    return 0;
  }
  g_named[g_named_n++] = row;
  return 1;
}

void effect_named_reset() {
  g_named_n = -1;
  named_fill();
}

const EffectNamedRow* effect_named_find(const _RESOURCE_WORK* pack, const char* name) {
  named_fill();
  if (!pack || !name) return nullptr;
  for (s32 i = 0; i < g_named_n; ++i)
    if (std::strcmp(g_named[i].pack, pack->fname) == 0 && std::strncmp(g_named[i].name, name, kEffectNameSize) == 0 &&
        std::strlen(name) < size_t(kEffectNameSize))
      return &g_named[i];
  return nullptr;
}

void effect_fade_stop_se(_EFFECT_PLAYER* e) {
  if (!e) return;
  if (e->name) gh_trace("effect fade stop se %s", e->name);
  else gh_trace("effect fade stop se %d", e->index);
}

// 201 gives 24, 200 gives 0 for a loop, and an index not in kTable, such as 203, gives -1.
s32 effect_entry_length(s32 index) {
  for (const EffEntry& e : kTable)
    if (e.index == index) return e.length;
  return -1;
}

void effect_break(_EFFECT_PLAYER* e) { effect_stop(e); }
void effect_all_free() { gh_trace("effect_all_free"); }

void effect_stop(_EFFECT_PLAYER* e) {
  // The work goes away with the task, in eff_end, so the caller's pointer is dead once the task
  // has ended.
  if (e && e->tp) TsDoneOne(e->tp);
}
void effect_fade_stop(_EFFECT_PLAYER* e, s32 frames) {
  if (!e) return;
  if (e->name) gh_trace("effect fade stop %s %d", e->name, frames);
  // At least 1, so eff_ctrl does not divide by zero and a request for 0 frames ends on the next
  // control step. A second call starts the count again, but the alpha does not rise.
  e->fade_len = e->fade = frames > 0 ? frames : 1;
}
