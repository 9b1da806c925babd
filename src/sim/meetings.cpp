// Who may share a tile with whom, per kind of actor. Each answer is true
// when the met tile type or actor stops the asking one.
#include "sim/meetings.h"

#include "sim/actor_records.h"
#include "sim/baddie_kinds.h"
#include "sim/map_tiles.h"

// The hero is stopped by every tile type except ice, whatever his status.
bool player_tile_coll(uint32_t, int32_t tile_type) {
    return tile_type != TILE_ICE;
}

// Fences let the hero through; every other feature stops him.
bool player_feature_coll(uint32_t, uint32_t feature_kind, uint32_t) {
    return feature_kind != FEATURE_FENCE;
}

// Once the hero is dying, cleared or finished, baddies no longer meet him, so no second death and
// no cube stop is handled for him.
bool player_baddie_coll(uint32_t status, uint32_t, uint32_t) {
    return status != PLAYER_DYING && status != PLAYER_CLEARED && status != PLAYER_FINISHED;
}

bool player_goodie_coll(uint32_t, uint32_t, uint32_t) {
    return true;
}

// Two baddies block each other only when their kinds have equal crowd values; baddies of different
// crowds pass through each other.
bool baddie_baddie_coll(uint32_t kind, uint32_t, uint32_t other_kind, uint32_t) {
    return baddie_kind_of(kind).crowd == baddie_kind_of(other_kind).crowd;
}

// Status is checked before kind. Sliding cubes and knocked baddies pass low walls and fences but
// are stopped by every other feature. An emerging baddie passes only a hive. In any other status a
// fence stops only kinds whose fence_stops is set, and every other feature stops all kinds.
bool baddie_feature_coll(uint32_t kind, uint32_t status, uint32_t feature_kind, uint32_t) {
    switch (status) {
    case BADDIE_SLIDING:
    case BADDIE_SLIDING_THAWING:
    case BADDIE_KNOCKED:
        return feature_kind != FEATURE_LOW_WALL && feature_kind != FEATURE_FENCE;
    case BADDIE_EMERGING:
        return feature_kind != FEATURE_HIVE;
    default:
        return !(feature_kind == FEATURE_FENCE && !baddie_kind_of(kind).fence_stops);
    }
}

bool baddie_goodie_coll(uint32_t, uint32_t, uint32_t, uint32_t) { return true; }

bool baddie_player_coll(uint32_t, uint32_t, uint32_t player_status) {
    return player_status != PLAYER_DYING && player_status != PLAYER_CLEARED &&
           player_status != PLAYER_FINISHED;
}

bool baddie_tile_coll(uint32_t kind, uint32_t status, map *m, uint8_t row, uint8_t col) {
    // A square off the map stops every baddie.
    if (row >= m->rows || col >= m->cols) return true;
    const int32_t type = m->tiles[row][col].type;

    // Shore walkers stand only on ice, and inner ice only when something is next to it. For
    // example, on a 10 by 10 map the ice at (4,4) is open if any of its eight neighbours is water,
    // holds a feature that would stop this baddie, or holds a goodie; with none of these it stops
    // them.
    if (baddie_kind_of(kind).ground == GROUND_SHORE) {
        if (type != TILE_ICE) return true;
        // Edge ice is open to shore walkers. Returning here also keeps the neighbour loop inside
        // the map, since row then lies between 1 and rows - 2 and col between 1 and cols - 2.
        if (row == 0 || col == 0 || row == m->rows - 1 || col == m->cols - 1) return false;
        // Inside the map it keeps to ice beside water, features and goodies.
        for (int r = row - 1; r <= row + 1; ++r) {
            for (int c = col - 1; c <= col + 1; ++c) {
                if (r == row && c == col) continue;
                const uint8_t nr = static_cast<uint8_t>(r);
                const uint8_t nc = static_cast<uint8_t>(c);
                if (m->tiles[nr][nc].type == TILE_WATER) return false;
                feature *f = feature_on_tile(m, nr, nc);
                if (f != nullptr && baddie_feature_coll(kind, status, f->kind, f->status)) return false;
                if (goodie_on_tile(m, nr, nc) != nullptr) return false;
            }
        }
        return true;
    }

    // For every other ground kind, ice is open and any other tile type stops the baddie unless its
    // status is one listed below.
    if (type == TILE_ICE) return false;
    // Sliding cubes and knocked, drowning or sinking baddies cross water.
    switch (status) {
    case BADDIE_SLIDING:
    case BADDIE_SLIDING_THAWING:
    case BADDIE_DROWNING:
    case BADDIE_KNOCKED:
    case BADDIE_SINKING:
        return false;
    default:
        return true;
    }
}

// A feature and a baddie meet by the same rule from either side.
bool feature_baddie_coll(uint32_t kind, uint32_t baddie_kind, uint32_t baddie_status) {
    // baddie_feature_coll ignores the feature status, so passing 0 does not change the answer.
    return baddie_feature_coll(baddie_kind, baddie_status, kind, 0);
}

bool feature_feature_coll(uint32_t, uint32_t) {
    return true;
}

bool feature_goodie_coll(uint32_t kind, uint32_t, uint32_t) {
    return kind != FEATURE_FENCE;
}

bool feature_player_coll(uint32_t kind, uint32_t) {
    return kind != FEATURE_FENCE;
}

bool feature_tile_coll(uint32_t, int32_t tile_type) {
    return tile_type != TILE_ICE;
}

// Sliding cubes and knocked baddies run over goodies; a goodie stops a baddie in any other status.
bool goodie_baddie_coll(uint32_t, uint32_t, uint32_t baddie_status) {
    return baddie_status != BADDIE_SLIDING && baddie_status != BADDIE_SLIDING_THAWING &&
           baddie_status != BADDIE_KNOCKED;
}

bool goodie_feature_coll(uint32_t, uint32_t feature_kind, uint32_t) {
    return feature_kind != FEATURE_FENCE;
}

bool goodie_goodie_coll(uint32_t, uint32_t, uint32_t) {
    return true;
}

bool goodie_player_coll(uint32_t, uint32_t) {
    return true;
}

bool goodie_tile_coll(uint32_t, int32_t tile_type) {
    return tile_type != TILE_ICE;
}

// This never stops a shot, so the tile finder in projectile.cpp never reaches
// do_projectile_to_tile.
bool projectile_tile_coll(uint32_t, uint32_t, int32_t) {
    return false;
}

bool projectile_feature_coll(uint32_t, uint32_t, uint32_t feature_kind, uint32_t) {
    // Low walls and fences let a shot through; for any other feature, do_projectile_to_feature
    // decides whether the shot is spent.
    return feature_kind != FEATURE_LOW_WALL && feature_kind != FEATURE_FENCE;
}

// Only breath shots meet baddies; the baddie's kind and status are judged later, in
// do_projectile_to_baddie.
bool projectile_baddie_coll(uint32_t kind, uint32_t, uint32_t, uint32_t) {
    return kind == PROJECTILE_BREATH;
}
