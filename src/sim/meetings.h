// Who may share a tile with whom: for each kind of actor, whether a tile
// type or another actor met on a tile stops it (true: it may not go there).
// The tile rules and every actor's moves ask these; they know the actors'
// records and the baddie kinds, none of the actors' rules.
#pragma once
#include <cstdint>

struct map;

// The hero.
bool player_tile_coll(uint32_t status, int32_t tile_type);
bool player_feature_coll(uint32_t status, uint32_t feature_kind, uint32_t feature_status);
bool player_baddie_coll(uint32_t status, uint32_t baddie_kind, uint32_t baddie_status);
bool player_goodie_coll(uint32_t status, uint32_t goodie_kind, uint32_t goodie_status);

// Baddies. A baddie's tile depends on its kind's ground and, for shore
// walkers, on the tiles, features and goodies around it.
bool baddie_baddie_coll(uint32_t kind, uint32_t status, uint32_t other_kind, uint32_t other_status);
bool baddie_feature_coll(uint32_t kind, uint32_t status, uint32_t feature_kind, uint32_t feature_status);
bool baddie_goodie_coll(uint32_t kind, uint32_t status, uint32_t goodie_kind, uint32_t goodie_status);
bool baddie_player_coll(uint32_t kind, uint32_t status, uint32_t player_status);
bool baddie_tile_coll(uint32_t kind, uint32_t status, map *m, uint8_t row, uint8_t col);

// Features.
bool feature_baddie_coll(uint32_t kind, uint32_t baddie_kind, uint32_t baddie_status);
bool feature_feature_coll(uint32_t kind, uint32_t other_kind);
bool feature_goodie_coll(uint32_t kind, uint32_t goodie_kind, uint32_t goodie_status);
bool feature_player_coll(uint32_t kind, uint32_t player_status);
bool feature_tile_coll(uint32_t kind, int32_t tile_type);

// Goodies.
bool goodie_baddie_coll(uint32_t kind, uint32_t baddie_kind, uint32_t baddie_status);
bool goodie_feature_coll(uint32_t kind, uint32_t feature_kind, uint32_t feature_status);
bool goodie_goodie_coll(uint32_t kind, uint32_t other_kind, uint32_t other_status);
bool goodie_player_coll(uint32_t kind, uint32_t player_status);
bool goodie_tile_coll(uint32_t kind, int32_t tile_type);

// Breath shots.
bool projectile_tile_coll(uint32_t kind, uint32_t status, int32_t tile_type);
bool projectile_feature_coll(uint32_t kind, uint32_t status, uint32_t feature_kind, uint32_t feature_status);
bool projectile_baddie_coll(uint32_t kind, uint32_t status, uint32_t baddie_kind, uint32_t baddie_status);
