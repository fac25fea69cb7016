// Scene modules and the scene change.
#pragma once
#include "engine/types.h"

struct _TsSys;
struct _DLL_HANDLE;
struct _OBJECT;

struct _MAIN_FUNC_INFO {
  _MAIN_FUNC_INFO* next;
  _MAIN_FUNC_INFO* prev;
  char name[32];
  _DLL_HANDLE* dll;
  s32 proc;  // 0 while read and linked, 1 once ready
  _TsSys* tp;
};

extern _MAIN_FUNC_INFO main_func_root;
extern _MAIN_FUNC_INFO* CurrentMainFunc;
extern _MAIN_FUNC_INFO* InitializeFunc;
extern s32 cantnt_Alloc;
// MainFuncInitFlag is with the run-time state words in game/game_env.h.

_TsSys* main_func_change2(const char* name, s32 mode, s32 time, s32 time2, s32 free);
void main_func_change(const char* name, s32 mode, s32 time, s32 time2, s32 free);
_MAIN_FUNC_INFO* main_func_dll_read(const char* name, s32 _new);
_MAIN_FUNC_INFO* main_func_dll_find(const char* name);
void main_func_dll_clean(s32 free);

void obj_delay_free_set(_OBJECT* obj);
void obj_delay_free();
