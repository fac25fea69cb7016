// tst01's wanderers and patrol (tst01_walk.cpp), added by read_main.
#pragma once
struct chara_list;
void tst01_walk_add(struct chara_list* list);
