// The parts of the sample scene tst02 kept in files of their own, each
// called once by tst02.cpp.
#pragma once
struct chara_list;
// read_main: the companion who joins the party (tst02_join.cpp).
void tst02_join_add(struct chara_list* list);
