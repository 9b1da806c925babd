// The seventeen shipped levels: each source reads back from maps.dat exactly
// as written (so the datafile is built from the sources and is current), each
// is a playable level, and each can be cleared by its recorded key script.
#include <gtest/gtest.h>

#include <allegro.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/config.h"
#include "base/manager.h"
#include "entities/baddie.h"
#include "entities/entity.h"
#include "entities/feature.h"
#include "entities/goodie.h"
#include "entities/player.h"
#include "test_sprites.h"
#include "play/play_script.h"
#include "world/level_text.h"
#include "world/map.h"

namespace {

constexpr int LEVELS = 17;

// The repository root (the build passes it in).
std::string source_root() { return TUNDEL_SOURCE_DIR; }

// The run folder of this build, beside the tests folder of this executable.
std::string run_dir() {
    char exe[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return "run";
    std::string path(exe, static_cast<size_t>(n));
    path = path.substr(0, path.rfind('/'));   // .../tests
    return path.substr(0, path.rfind('/')) + "/run";
}

std::string read_file(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string level_name(const char *dir, int n, const char *ext) {
    char name[64];
    std::snprintf(name, sizeof name, "%s/level_%02d.%s", dir, n, ext);
    return name;
}

struct Levels : ::testing::Test {
    static void SetUpTestSuite() {
        // get_map reads "maps.dat" from the working folder, as the game does.
        ASSERT_EQ(chdir(run_dir().c_str()), 0) << "no run folder at " << run_dir();
    }
};

}  // namespace

TEST_F(Levels, DatafileHoldsEveryLevelAsItsSourceSays) {
    scoped_test_sprites sprites;
    ASSERT_EQ(access("maps.dat", R_OK), 0) << "maps.dat not built in " << run_dir();
    for (int n = 0; n < LEVELS; n++) {
        SCOPED_TRACE(n);
        std::string source = read_file(source_root() + "/" + level_name("data/levels", n, "txt"));
        ASSERT_FALSE(source.empty());

        std::string error;
        map *parsed = parse_level_text(source, error);
        ASSERT_NE(parsed, nullptr) << error;
        EXPECT_EQ(level_text(parsed), source) << "the source is not in its canonical form "
                                                 "(run levelc format -i on it)";
        destruct_map(parsed);

        map *m = get_map(static_cast<uint16_t>(n));
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(level_text(m), source) << "maps.dat is not built from the current source";
        destruct_map(m);
    }
    // Nothing past the last level.
    EXPECT_EQ(get_map(LEVELS), nullptr);
}

TEST_F(Levels, EveryLevelIsFitToPlay) {
    scoped_test_sprites sprites;
    for (int n = 0; n < LEVELS; n++) {
        SCOPED_TRACE(n);
        map *m = get_map(static_cast<uint16_t>(n));
        ASSERT_NE(m, nullptr);
        // The play area below the status bar of the 320 by 240 picture.
        EXPECT_EQ(m->cols, 20);
        EXPECT_EQ(m->rows, 14);
        EXPECT_EQ(m->tile_width, 16);
        EXPECT_EQ(m->tile_height, 16);
        EXPECT_GE(m->time, 3000);
        EXPECT_LE(m->time, 12000);
        ASSERT_NE(m->text_1, nullptr);
        EXPECT_GT(std::string(m->text_1).size(), 0u);

        ASSERT_NE(m->player, nullptr);
        entity *hero = m->player->entity;
        EXPECT_EQ(m->player->status, PLAYER_STANDING);
        EXPECT_EQ(m->tiles[hero->row][hero->col].type, TILE_ICE);

        int bags = 0;
        for (list_node *i = get_iterator(m->goodies); i; i = next_iterator(i)) {
            goodie *g = static_cast<goodie *>(i->data);
            if (g->kind == GOODIE_BAG) bags++;
            EXPECT_EQ(g->status, GOODIE_RESTING);
            EXPECT_EQ(m->tiles[g->entity->row][g->entity->col].type, TILE_ICE);
        }
        EXPECT_GE(bags, 1);
        for (list_node *i = get_iterator(m->features); i; i = next_iterator(i)) {
            feature *f = static_cast<feature *>(i->data);
            EXPECT_EQ(f->status, FEATURE_IDLE);
            EXPECT_EQ(m->tiles[f->entity->row][f->entity->col].type, TILE_ICE);
        }
        for (list_node *i = get_iterator(m->baddies); i; i = next_iterator(i)) {
            baddie *b = static_cast<baddie *>(i->data);
            EXPECT_TRUE(b->status == BADDIE_STANDING || b->status == BADDIE_FROZEN);
            // No live baddie starts within two squares of the hero.
            int dr = std::abs(b->entity->row - hero->row), dc = std::abs(b->entity->col - hero->col);
            if (b->status == BADDIE_STANDING) {
                EXPECT_GT(dr + dc, 2) << "baddie kind " << b->kind;
            }
        }
        destruct_map(m);
    }
}

TEST_F(Levels, RecordedScriptsClearEveryLevel) {
    load_config("", &manager);   // the default settings, as a fresh game has them
    DATAFILE *sprites = load_datafile("sprites7.dat");
    ASSERT_NE(sprites, nullptr) << "sprites7.dat not built in " << run_dir();
    DATAFILE *old = manager.sprites;
    manager.sprites = sprites;
    for (int n = 0; n < LEVELS; n++) {
        SCOPED_TRACE(n);
        std::string text =
            read_file(source_root() + "/" + level_name("data/levels/solutions", n, "keys"));
        std::vector<script_step> steps;
        std::string error;
        ASSERT_TRUE(parse_play_script(text, &steps, &error)) << error;
        map *m = get_map(static_cast<uint16_t>(n));
        ASSERT_NE(m, nullptr);
        srand(1);
        script_run run = run_play_script(m, steps);
        EXPECT_EQ(run.result, 2) << "level " << n << " not cleared after " << run.ticks << " ticks";
        destruct_map(m);
    }
    manager.sprites = old;
    unload_datafile(sprites);
}
