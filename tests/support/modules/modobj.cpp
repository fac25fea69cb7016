// An object module for the field-object tests: the first word of its entry
// table is the control function of each object made from its pack; every
// run counts up in the object's user word. Built a second time without that
// word (MODOBJ_NO_CTRL).
#include <cstdint>
#include "engine/vq_sys.h"
#include "game/obj.h"

namespace {
void ctrl(_TsSys* t) {
  auto* obj = static_cast<_OBJECT*>(t->work);
  obj->user = reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(obj->user) + 1);
}

#ifdef MODOBJ_NO_CTRL
const TsFunc kEntry[1] = {nullptr};
#else
const TsFunc kEntry[1] = {ctrl};
#endif
}  // namespace

extern "C" const TsFunc* _DLL_ENTRY() {
  (void)ctrl;
  return kEntry;
}
