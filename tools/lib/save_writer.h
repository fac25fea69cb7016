// Save images of the game-state record for tests and fixtures: what a slot
// file holds (the record's 17408 bytes, big-endian) for a fresh game, a game
// in progress, and a file that cannot be loaded.
#pragma once
#include <vector>
#include "base/types.h"
#include "game/game_env.h"

// Fills the headline as the save page does before it saves: version, save
// counter, party ids and levels (from the character records; the members
// packed from entry 0, empty party slots left out), scene name.
void save_headline_fill(_GAME_ENV& env, u32 save_cnt, const char* fld_fname);

// A new game saved straight away: default options, character 1 alone, first
// save, a few seconds played.
void save_env_fresh(_GAME_ENV& env);
// A game as gamehost starts one on the synthetic disc, saved in `scene`
// before anything happened: the start-up's story flags (0, 1, 3844, 3869 and
// the developer start file's 3878), the default options with status display
// 2, character 1 alone at level 1 with the level row's lowest HP and FP, the
// leader at the origin facing 0 with `leader_stat`. The caller adds the
// scene's own state and its other objects (other_obj, in ring order).
void save_env_started(_GAME_ENV& env, const char* scene, u32 leader_stat);
// A game some days in: three characters with levels, money and bank, a bag,
// licences, story and integer flags, opened common objects, saved positions
// and a follower trail, second save.
void save_env_mid_game(_GAME_ENV& env);

// The slot file bytes of env.
std::vector<u8> save_image(const _GAME_ENV& env);
// A slot file cut short: its size is not the record's, so it is never loaded.
std::vector<u8> save_image_corrupt(const _GAME_ENV& env);
