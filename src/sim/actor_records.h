// The actors' records: the entity each actor owns, and baddies, features,
// goodies, the hero and breath shots with their kinds and statuses. Plain data that every rule and the
// map may include; the operations on each are in its own module.
#pragma once
#include <cstdint>

struct list;

// The entity every actor owns: box, pixel position, heading, speed and
// animation counters (the moves and overlap tests are in entity.h).
struct entity {
    uint16_t width;
    uint16_t height;
    int16_t x;
    int16_t y;
    int16_t bb_width;
    int16_t bb_height;
    uint16_t bb_cols;
    uint16_t bb_rows;
    uint8_t row;
    uint8_t col;
    int16_t draw_x;
    int16_t draw_y;
    uint8_t x_offset;
    uint8_t y_offset;
    int8_t dx;
    int8_t dy;
    uint8_t speed;
    uint8_t move_speed;
    uint16_t square_count;
    uint16_t frame_ticks;
    uint8_t frame;
    uint16_t plays;
    const void *sprite;    // the picture shown, for the drawing code
};

// Baddies: the kinds the rules name; each has its row in baddie_kinds.cpp,
// which counts the kinds.
enum baddie_kind : uint32_t {
    BADDIE_CUBE = 0,
    BADDIE_PUSHER = 1,
    BADDIE_WANDERER = 2,
    BADDIE_CHASER = 3,
    BADDIE_SHORE_WALKER = 4,
};

enum baddie_status : uint32_t {
    BADDIE_STANDING = 0,
    BADDIE_FROZEN = 1,
    BADDIE_THAWING = 2,
    BADDIE_SLIDING = 3,
    BADDIE_SLIDING_THAWING = 4,
    BADDIE_WALKING = 5,
    BADDIE_DROWNING = 6,
    BADDIE_SHATTERING = 7,
    BADDIE_KNOCKED = 8,
    BADDIE_SINKING = 9,
    BADDIE_EMERGING = 10,
    BADDIE_KICKING = 11,
    BADDIE_GONE = 12,
};

struct baddie {
    struct entity *entity;
    uint32_t kind;
    uint32_t status;
    uint16_t freeze_time;
    uint16_t freeze_count;
    uint16_t knock_points;
    uint16_t shatter_points;
    struct feature *hive;
    uint8_t combo;
    uint8_t by_player;
};

// Features.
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

// Goodies.
enum goodie_kind : uint32_t { GOODIE_BAG = 0, GOODIE_BONUS = 1, GOODIE_EXTRA_LIFE = 2 };
enum goodie_status : uint32_t { GOODIE_RESTING = 0, GOODIE_MOVING = 1, GOODIE_COLLECTED = 2 };

struct goodie {
    struct entity *entity;
    uint32_t kind;
    uint32_t status;
    uint16_t point_value;
};

// The hero.
enum player_status : uint32_t {
    PLAYER_STANDING = 0,
    PLAYER_WALKING = 1,
    PLAYER_BREATHING = 2,
    PLAYER_KICKING = 3,
    PLAYER_RAISING = 4,
    PLAYER_DYING = 5,
    PLAYER_CLEARED = 6,
    PLAYER_FINISHED = 8,
};

struct player {
    struct entity *entity;
    uint32_t status;
    uint8_t breaths;
    uint8_t max_breaths;
    uint8_t breath_speed;
    uint8_t breath_range;
    uint8_t kick_speed;
    uint8_t lives;
    uint32_t score;
};

// Breath shots.
enum projectile_kind : uint32_t { PROJECTILE_BREATH = 0 };
enum projectile_status : uint32_t { PROJECTILE_FLYING = 1, PROJECTILE_SPENT = 2 };

struct projectile {
    struct entity *entity;
    uint32_t kind;
    uint32_t status;
    uint8_t range;
    uint8_t *owner_breaths;
};
