/*
 * Turns a text picture into a map and wraps it in a scenario that fixes the manager's gameplay
 * settings and key bindings for one test. The constructor installs test sprites, saves the
 * settings it changes, binds the keys and releases them, and only then builds the map. play parses
 * a text script and hold builds a single step; both hand the map to run_play_script. The
 * destructor frees the map, releases keys again and restores every saved setting.
 */
#include "scenario.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include "base/manager.h"
#include "sim/baddie.h"
#include "sim/feature.h"
#include "sim/goodie.h"
#include "sim/player.h"
#include "input/controls.h"
#include "sim/map.h"
#include "sim/map_tiles.h"

// The column count comes from the first row only, so every other row must be at least that long.
// Both counts are stored as uint8_t, so the picture must stay below 256 rows and columns.
map *map_from_picture(const std::vector<std::string> &rows, uint8_t tile, uint16_t time) {
    uint8_t nrows = static_cast<uint8_t>(rows.size());
    uint8_t ncols = static_cast<uint8_t>(rows.empty() ? 0 : rows[0].size());
    map *m = construct_empty_map(nullptr, nullptr, ncols, nrows, tile, tile);
    // A map that could not be made is passed straight back as null.
    if (m == nullptr) return nullptr;
    m->time = time;
    // All tiles are laid first, water for '~' and ice for anything else, so actors are constructed
    // on a finished grid in the second pass.
    for (uint8_t r = 0; r < nrows; ++r)
        for (uint8_t c = 0; c < ncols; ++c)
            setup_tile(&m->tiles[r][c], rows[r][c] == '~' ? TILE_WATER : TILE_ICE, 0);
    // ok gathers every constructor's result with &=. One failure still lets the loop finish, then
    // the whole map is freed and null is returned.
    bool ok = true;
    for (uint8_t r = 0; r < nrows; ++r) {
        for (uint8_t c = 0; c < ncols; ++c) {
            switch (rows[r][c]) {
            case 'P': ok &= construct_player(r, c, 0, 1, PLAYER_STANDING, m) != nullptr; break;
            case 'B': ok &= construct_goodie(GOODIE_BAG, r, c, 0, 1, GOODIE_RESTING, m) != nullptr; break;
            case '$': ok &= construct_goodie(GOODIE_BONUS, r, c, 0, 1, GOODIE_RESTING, m) != nullptr; break;
            case '+': ok &= construct_goodie(GOODIE_EXTRA_LIFE, r, c, 0, 1, GOODIE_RESTING, m) != nullptr; break;
            case 'C':
                ok &= construct_baddie(BADDIE_CUBE, r, c, 0, 1, BADDIE_FROZEN, nullptr, m) != nullptr;
                break;
            case 'S':
                ok &= construct_baddie(BADDIE_PUSHER, r, c, 0, 1, BADDIE_STANDING, nullptr, m) != nullptr;
                break;
            case '#': ok &= construct_feature(FEATURE_BLOCK, r, c, 0, 1, FEATURE_IDLE, m) != nullptr; break;
            case 'F': ok &= construct_feature(FEATURE_FENCE, r, c, 0, 1, FEATURE_IDLE, m) != nullptr; break;
            default: break;
            }
        }
    }
    if (!ok) {
        destruct_map(m);
        return nullptr;
    }
    return m;
}

void release_all_keys() {
    // Clears Allegro's key array for every scan code, then the remembered direction and both
    // latches, so no press carries over between tests.
    for (int i = 0; i < KEY_MAX; ++i) key[i] = 0;
    forget_direction_keys();
    manager.keymap.breath_latch = LATCH_IDLE;
    manager.keymap.pillar_latch = LATCH_IDLE;
}

// The saved fields are initialised from the manager before the body overwrites them.
scenario::scenario(const std::vector<std::string> &rows, uint8_t tile, uint16_t time)
    : sprites(tile, tile),
      m(nullptr),
      saved_balk(manager.balk),
      saved_ignore_time(manager.ignore_time),
      saved_invincibility(manager.invincibility),
      saved_balk_x(manager.balk_x),
      saved_balk_y(manager.balk_y) {
    manager.balk = 1;
    manager.balk_x = 6;
    manager.balk_y = 6;
    manager.ignore_time = 0;
    manager.invincibility = 0;
    manager.keymap.up = SCAN_UP;
    manager.keymap.right = SCAN_RIGHT;
    manager.keymap.down = SCAN_DOWN;
    manager.keymap.left = SCAN_LEFT;
    manager.keymap.spin = SCAN_Z;
    manager.keymap.breath = SCAN_ALT;
    manager.keymap.pillar = SCAN_LCONTROL;
    // Runs after the bindings are set and before the map exists, so construction starts with
    // nothing held.
    release_all_keys();
    // m stays null when an actor in the picture cannot be made.
    m = map_from_picture(rows, tile, time);
}

scenario::~scenario() {
    // The map is freed before the keys and settings are put back.
    destruct_map(m);
    release_all_keys();
    manager.balk = saved_balk;
    manager.balk_x = saved_balk_x;
    manager.balk_y = saved_balk_y;
    manager.ignore_time = saved_ignore_time;
    manager.invincibility = saved_invincibility;
}

script_run scenario::play(const std::string &script) {
    std::vector<script_step> steps;
    std::string error;
    // EXPECT_TRUE instead of ASSERT: a bad script records a failure carrying the parser's message,
    // and whatever steps were parsed still run.
    EXPECT_TRUE(parse_play_script(script, &steps, &error)) << error;
    return run_play_script(m, steps);
}

script_run scenario::hold(uint32_t ticks, std::vector<uint8_t> keys) {
    // One step of the given length with the keys moved in. An empty key list holds nothing for
    // that time.
    return run_play_script(m, {script_step{ticks, std::move(keys)}});
}

player *scenario::hero() const {
    return m->player;
}
