// The status visuals: the lasting effect of a state on a combatant, kept
// in its slot of the combatant's record with the slot's end word, which
// the effect sets to 1 when it ends.
#include "effect/eff_if.h"
#include "force/force.h"
#include "game/game.h"
#include "platform/snd_if.h"

namespace {
const s32 kNoRot[4] = {};
constexpr s32 kFade = 15;

struct StatusVisual {
  _EFFECT_PLAY_WORK* _BTL_CHARA_STATE::*slot;
  s32 _BTL_CHARA_STATE::*end;
  s16 entry, sound;
};
constexpr StatusVisual kPoison = {&_BTL_CHARA_STATE::eff_poison, &_BTL_CHARA_STATE::_eff_poison, 1510, 110};
constexpr StatusVisual kSeal = {&_BTL_CHARA_STATE::eff_seal, &_BTL_CHARA_STATE::_eff_seal, 1520, 112};
constexpr StatusVisual kConfusion = {&_BTL_CHARA_STATE::eff_confusion, &_BTL_CHARA_STATE::_eff_confusion, 1525, 116};
constexpr StatusVisual kAtkUp = {&_BTL_CHARA_STATE::eff_atk_up, &_BTL_CHARA_STATE::_eff_atk_up, 1535, 114};
constexpr StatusVisual kDefAll = {&_BTL_CHARA_STATE::eff_def_all, &_BTL_CHARA_STATE::_eff_def_all, 1545, 115};

void start(_BTL_CHARA_STATE* _w, const StatusVisual& v) {
  if (!_w) return;
  _EFFECT_PLAY_WORK*& slot = _w->*v.slot;
  s32& end = _w->*v.end;
  force_slot_drop(slot, end);
  // A member sitting out has no object: nothing to show the state on.
  if (!_w->obj) return;
  if (force_slot_fill(slot, end, v.entry, _w->obj->obj_pos[0])) PlaySe(0, v.sound);
}
}  // namespace

void force_slot_drop(_EFFECT_PLAY_WORK*& slot, s32& end) {
  // An effect still running is let go and faded; one that has ended is
  // gone already (its player freed), so it is only forgotten.
  if (slot && end == 0) {
    slot->eff_back = nullptr;
    effect_fade_stop(slot, kFade);
  }
  slot = nullptr;
}

_EFFECT_PLAY_WORK* force_slot_fill(_EFFECT_PLAY_WORK*& slot, s32& end, s32 entry, const f32 pos[4]) {
  _EFFECT_PLAY_WORK* p = effect_play_pac(force_pac, pos, kNoRot, 0, nullptr, entry);
  if (!p) return nullptr;  // missing: the slot stays empty, no end word hooked
  slot = p;
  end = 0;
  p->eff_back = &end;
  return p;
}

void f302_func(_BTL_CHARA_STATE* _w) { start(_w, kPoison); }
void f304_func(_BTL_CHARA_STATE* _w) { start(_w, kSeal); }
void f305_func(_BTL_CHARA_STATE* _w) { start(_w, kConfusion); }
void f307_func(_BTL_CHARA_STATE* _w) { start(_w, kAtkUp); }
void f309_func(_BTL_CHARA_STATE* _w) { start(_w, kDefAll); }
