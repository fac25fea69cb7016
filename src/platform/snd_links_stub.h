// TEMPORARY: the names the sound units need from the engine frame, the file
// layer and the video interface, until those units are on this branch.
// Declared exactly as their owners declare them; the definitions in
// snd_links_stub.cpp are weak and synchronous (a background function runs
// to its end inside BgFuncEntry). Delete both files when the owners land.
#pragma once
#include "engine/types.h"

using BgFunc = void (*)(void* arg);
s32 BgFuncEntry(BgFunc func, s32 argsize, const void* args, s32 stacksize);
s32 BgFuncFind(BgFunc func);
void TsWait(s32 n);
void* FsAllocWX(const char* name, s32* size);
void VIWaitForRetrace();
s32 debug_print_add(const char* text);
