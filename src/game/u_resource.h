// Resource lists. So far only the start-up call exists;
// src/game/u_resource_stubs.cpp answers for it.
#pragma once

void u_sb_focus_init();
