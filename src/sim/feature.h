// Features: pillars, blocks, hives, the pow, bouncers and partial obstacles.
#pragma once
#include <cstdint>

struct map;
struct entity;
struct list;

enum feature_kind : uint32_t {
    FEATURE_PILLAR = 0,
    FEATURE_BLOCK = 1,
    FEATURE_HIVE = 2,
    FEATURE_POW = 3,
    FEATURE_BOUNCER = 4,
    FEATURE_LOW_WALL = 5,    // walkers, the hero and goodies are stopped; cubes and breath pass over
    FEATURE_FENCE = 6,       // stops cube baddies and emerging ones; the hero and others pass over
};

enum feature_status : uint32_t {
    FEATURE_IDLE = 0,
    FEATURE_RELEASING = 1,
    FEATURE_BOUNCING = 2,
    FEATURE_REMOVED = 3,
};

struct feature {
    struct entity *entity;
    uint32_t kind;
    uint32_t status;
    list *baddie_types;
};

feature *construct_feature(uint32_t kind, uint8_t row, uint8_t col, int8_t dx, int8_t dy,
                           uint32_t status, map *m);
feature *clone_feature(feature *f, map *m, uint8_t row, uint8_t col);
void destruct_feature(feature *f);
void set_feature_status(feature *f, uint32_t status);
void do_feature_logic(feature *f);
void notify_hive(feature *hive, uint8_t kind);
void do_pow(feature *pow, map *m);
void feature_anim_done(feature *f, map *m);
bool feature_baddie_coll(uint32_t kind, uint32_t baddie_kind, uint32_t baddie_status);
bool feature_feature_coll(uint32_t kind, uint32_t other_kind);
bool feature_goodie_coll(uint32_t kind, uint32_t goodie_kind, uint32_t goodie_status);
bool feature_player_coll(uint32_t kind, uint32_t player_status);
bool feature_tile_coll(uint32_t kind, int32_t tile_type);
