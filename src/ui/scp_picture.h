// Script pictures, the delayed sound and the demonstration check
// (ui/scp_picture.cpp). Exported to scene modules.
#pragma once
#include "base/types.h"

struct _EASY_SPR;
struct _PRG_ENTRY;

// A picture on show: a node of pic_root (the sentinel, itself a node).
struct _PICTURE_WORK {
  _PICTURE_WORK* prev;
  _PICTURE_WORK* next;
  s32 id;        // from 1 up (picture_id)
  s32 opt;       // 1: the picture owns data
  void* data;    // the TPL image
  _EASY_SPR* spr_ctrl;
};
extern _PICTURE_WORK pic_root;
extern s32 picture_id;

// Loads "scp_tex/NAME" whole (task code: waits frame by frame) and shows it
// centred at x, y, sx by sy pixels, from the texture rectangle u, v, uw,
// vw, fading in. The picture owns the data. 0, with a development line,
// for a name that holds ".." or does not fit the path, a missing file or an
// image the texture reader refuses.
s32 scp_picture_set(const char* name, s32 x, s32 y, s32 sx, s32 sy, s32 u, s32 v, s32 uw, s32 vw);
// Shows image data the caller keeps.
s32 scp_picture_set2(void* data, s32 x, s32 y, s32 sx, s32 sy, s32 u, s32 v, s32 uw, s32 vw);
// The common worker; opt 1 hands the data over (freed with the picture,
// also when it is refused).
s32 _scp_picture_set(void* data, s32 x, s32 y, s32 sx, s32 sy, s32 u, s32 v, s32 uw, s32 vw, s32 opt);
// Fades the picture out; it is gone 30 frames later. An id not on show:
// nothing.
void scp_picture_off(s32 id);

// Plays sound se_id of slot slot_id after delay frames (0 or 1: the first
// frame); *se_hd, when given, is -1 until then and takes the handle (-1 when
// the start failed). A scene change before that drops se_hd, the sound
// still plays.
_PRG_ENTRY* DelayPlaySe(s32 slot_id, s32 se_id, s32 delay, s32* se_hd);

// No demonstration mode runs: 0.
s32 demo_check();

// Test hook: the picture list and its counter back to their start (the
// nodes of a machine cleared without their done functions are dropped).
void scp_picture_test_reset();
