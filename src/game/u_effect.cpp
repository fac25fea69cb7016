#include "game/u_effect.h"
#include "engine/mainloop.h"
#include "game/debug_print.h"

_U_TEX_ENTRY tex_info[kUTexMax];
s32 tex_info_init;
s32 tex_smf;

_U_TEX_ENTRY* _u_tex_cre(_PRIM_LIST* plist, void* addr) {
  if (!tex_info_init) {
    for (_U_TEX_ENTRY& e : tex_info) e.smf = 0;
    tex_info_init = 1;
  }
  for (_U_TEX_ENTRY& e : tex_info)
    if (e.smf && e.plist == plist && e.addr == addr) {
      ++e.smf;
      return &e;
    }
  // The last entry is never handed out: the table keeps at most 127 in use.
  for (int i = 0; i < kUTexMax - 1; ++i) {
    _U_TEX_ENTRY& e = tex_info[i];
    if (e.smf) continue;
    e.smf = 1;
    e.addr = addr;
    e.plist = plist;
    ++tex_smf;
    e.set_time = s32(FrameCount);
    e.tex = PsiCreateTex(addr);
    return &e;
  }
  debug_print_add("u_tex: texture table full");
  return nullptr;
}

void u_tex_del(_U_TEX_ENTRY* entry) {
  if (!entry || entry->smf <= 0) return;
  if (--entry->smf) return;
  PsiTexFree(entry->tex);
  entry->tex = nullptr;
  --tex_smf;
}
