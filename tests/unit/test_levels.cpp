// The seventeen shipped levels: each source reads back from maps.dat exactly
// as written (so the datafile is built from the sources and is current), each
// is a playable level, each can be cleared by its recorded key scripts with
// every seed from 1 to 8, and each passes the design checks of levelcheck.
// The levelcheck tool itself is tried on small levels made for the purpose.
#include <gtest/gtest.h>

#include <allegro.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sstream>
#include <string>
#include <vector>

#include "base/config.h"
#include "base/manager.h"
#include "sim/baddie.h"
#include "sim/entity.h"
#include "sim/feature.h"
#include "sim/goodie.h"
#include "sim/player.h"
#include "play/play_script.h"
#include "sim/anim.h"
#include "world/level_text.h"
#include "sim/map.h"
#include "level_source_body.h"
#include "world/map_file.h"
#include "world/sprite_tables.h"
#include "test_sprites.h"

namespace {

constexpr int LEVELS = 17;
constexpr unsigned SEEDS = 8;   // every level is played with seeds 1 to 8



// The folder of this executable, the build's tests folder.
std::string exe_dir() {
    char exe[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return ".";
    std::string path(exe, static_cast<size_t>(n));
    return path.substr(0, path.rfind('/'));
}

// The repository root (the build passes it in).
std::string source_root() { return TUNDEL_SOURCE_DIR; }

// The run folder of this build, beside the tests folder of this executable.
std::string run_dir() {
    std::string tests = exe_dir();
    return tests.substr(0, tests.rfind('/')) + "/run";
}

std::string read_file(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string level_name(const char *dir, int n, const char *ext) {
    char name[32];
    std::snprintf(name, sizeof name, "/level_%02d.", n);
    return dir + (name + std::string(ext));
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
        EXPECT_EQ(after_comment(level_text(parsed)), after_comment(source))
            << "the source is not in its canonical form (run levelc format -i on it)";
        destruct_map(parsed);

        map *m = get_map(static_cast<uint16_t>(n));
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(after_comment(level_text(m)), after_comment(source))
            << "maps.dat is not built from the current source";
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
        // Within the play area below the status bar of the 320 by 240
        // picture; what a smaller grid leaves uncovered is cleared.
        EXPECT_GE(m->cols, 1);
        EXPECT_LE(m->cols, 20);
        EXPECT_GE(m->rows, 1);
        EXPECT_LE(m->rows, 14);
        EXPECT_EQ(m->tile_width, 16);
        EXPECT_EQ(m->tile_height, 16);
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

TEST_F(Levels, RecordedScriptsClearEveryLevelWithEverySeed) {
    load_config("", &manager);   // the default settings, as a fresh game has them
    DATAFILE *sprites = load_datafile("sprites7.dat");
    ASSERT_NE(sprites, nullptr) << "sprites7.dat not built in " << run_dir();
    DATAFILE *old = manager.sprites;
    use_sprites(sprites);
    const std::string dir = source_root() + "/data/levels/solutions";
    uint32_t first_seed_ticks = 0;   // the whole game, for one who knows the way
    for (int n = 0; n < LEVELS; n++) {
        for (unsigned seed = 1; seed <= SEEDS; seed++) {
            SCOPED_TRACE("level " + std::to_string(n) + " seed " + std::to_string(seed));
            // A script of the seed's own replaces the level's script.
            std::string text = read_file(level_name(dir.c_str(), n, ("seed" + std::to_string(seed) + ".keys").c_str()));
            if (text.empty()) text = read_file(level_name(dir.c_str(), n, "keys"));
            std::vector<script_step> steps;
            std::string error;
            ASSERT_TRUE(parse_play_script(text, &steps, &error)) << error;
            ASSERT_FALSE(steps.empty());
            map *m = get_map(static_cast<uint16_t>(n));
            ASSERT_NE(m, nullptr);
            srand(seed);
            script_run run = run_play_script(m, steps);
            EXPECT_EQ(run.result, 2) << "not cleared after " << run.ticks << " ticks";
            if (seed == 1) first_seed_ticks += run.ticks;
            destruct_map(m);
        }
    }
    // About ten minutes of play even for a player who knows every level.
    EXPECT_GE(first_seed_ticks, 25000u);
    forget_sprites(sprites);
    use_sprites(old);
    unload_datafile(sprites);
}

namespace {

// Runs the build's levelcheck with the built sprites; returns its exit
// status, with its output in `out`.
int levelcheck(const std::string &args, std::string *out) {
    std::string cmd = run_dir() + "/../levelcheck --sprites " + run_dir() + "/sprites7.dat " + args + " 2>&1";
    FILE *p = popen(cmd.c_str(), "r");
    if (p == nullptr) return -1;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) *out += buf;
    int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void write_file(const std::string &path, const std::string &text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

}  // namespace

// From level 2 on, walking to the bags is never enough; every level's time
// is 1.5 to 4 times what its recorded solutions need, seed by seed; the idea
// its card teaches is shown necessary, no cube is lost silently, and its
// solution waits with no key held for less than a fifth of its ticks.
TEST(LevelDesign, EveryLevelPassesTheDesignChecks) {
    for (int n = 0; n < LEVELS; n++) {
        std::string out, args = n >= 2 ? "--puzzle " : "";
        args += "--ideas --waiting 20 ";
        args += "--clock 1.5:4 --seeds " + std::to_string(SEEDS) + " " +
                level_name((source_root() + "/data/levels").c_str(), n, "txt");
        EXPECT_EQ(levelcheck(args, &out), 0) << out;
    }
}

// levelcheck on small levels of its own: what walking reaches, where cubes
// go, the clock against the solutions, and a seed's own script.
TEST(LevelDesign, TheCheckToolJudgesWalkingCubesAndClocks) {
    char dir_template[] = "/tmp/levelcheck_XXXXXX";
    ASSERT_NE(mkdtemp(dir_template), nullptr);
    const std::string dir = dir_template;
    ASSERT_EQ(mkdir((dir + "/solutions").c_str(), 0755), 0);

    // The hero walks right along the top row to the bag; below, two cubes,
    // water at the left end, blocks at the right end and under one cube.
    const std::string field =
        "name \"field\"\ntime TIME\ntiles 16 16\ngrid 8 3\n........\n~.......\n........\n"
        "player 0 0 right standing\nfeature block 1 7 down idle\nfeature block 2 5 down idle\n"
        "baddie cube 1 2 down frozen\nbaddie cube 1 5 down frozen\ngoodie bag 0 6 down resting\n";
    auto level = [&](const std::string &name, int time) {
        std::string text = field;
        text.replace(text.find("TIME"), 4, std::to_string(time));
        write_file(dir + "/" + name + ".txt", text);
        return dir + "/" + name + ".txt";
    };
    write_file(dir + "/solutions/walk.keys", "# right to the bag\n200 right\n");
    write_file(dir + "/solutions/walk.seed2.keys", "200 left\n");
    write_file(dir + "/solutions/slow.keys", "200 none\n100 right\n");
    level("walk", 200);
    level("slow", 200);
    write_file(dir + "/island.txt",
               "name \"island\"\ntime 500\ntiles 16 16\ngrid 5 1\n..~..\n"
               "player 0 0 right standing\ngoodie bag 0 4 down resting\n");

    struct {
        const char *name;
        std::string args;
        int status;
        std::vector<const char *> says;
    } cases[] = {
        {"walking clears it", "--puzzle --seeds 1 " + dir + "/walk.txt", 1,
         {"walking alone reaches 1 of 1 bags", "FAIL walking alone clears the level"}},
        {"water keeps the bag out", "--puzzle --seeds 1 " + dir + "/island.txt", 1,
         {"walking alone reaches 0 of 1 bags; out of reach: 0,4", "ok walking alone does not clear the level",
          "FAIL seed 1: no solution at"}},
        {"cubes", "--seeds 1 " + dir + "/walk.txt", 0,
         {"cube at 1,2:", "kick left  (footing on foot at 1,3): sinks at 1,0 and makes ice",
          "kick up    (footing on foot at 2,2): leaves the map",
          "kick right (footing on foot at 1,1): stops at 1,4 and passes the kick to the cube at 1,5, "
          "which stops at 1,6 before the block",
          "cube at 1,5:", "kick down  (footing on foot at 0,5): shatters against the block at 2,5",
          "kick up    (no footing at 2,5)"}},
        {"clock in range", "--clock 1.5:4 --seeds 1 " + dir + "/walk.txt", 0, {"ok seed 1: walk.keys clears it in"}},
        {"clock too short", "--clock 3:4 --seeds 1 " + dir + "/walk.txt", 1, {"FAIL seed 1: walk.keys clears it in"}},
        {"time runs out", "--seeds 1 " + dir + "/slow.txt", 1, {"FAIL seed 1: slow.keys ends with result 3"}},
        {"a seed's own script", "--seeds 2 " + dir + "/walk.txt", 1,
         {"ok seed 1: walk.keys", "FAIL seed 2: walk.seed2.keys ends with result 0"}},
        {"no level", dir + "/none.txt", 2, {"cannot read"}},
    };
    for (auto &c : cases) {
        std::string out;
        EXPECT_EQ(levelcheck(c.args, &out), c.status) << c.name << ":\n" << out;
        for (const char *text : c.says) EXPECT_NE(out.find(text), std::string::npos) << c.name << ": " << text << "\n" << out;
    }
    EXPECT_EQ(std::system(("rm -rf '" + dir + "'").c_str()), 0);
}

// levelcheck's relaxed game on small levels of its own: an idea shown
// necessary or not, the count of cubes against the new ice the bags need,
// a single lost cube with and without a card that warns of it, the first
// cube to melt, a cube baddie that walks only until it is frozen, a bag
// knocked back that still has to be taken, a pow that goes once breathed on, and the
// waiting share of a recorded solution.
TEST(LevelDesign, TheCheckToolJudgesIdeasLossesAndWaiting) {
    char dir_template[] = "/tmp/levelcheck_XXXXXX";
    ASSERT_NE(mkdtemp(dir_template), nullptr);
    const std::string dir = dir_template;
    ASSERT_EQ(mkdir((dir + "/solutions").c_str(), 0755), 0);

    // A stream `width` wide between the hero and the bag, a cube on his row
    // and a `second` one (below it, each can bridge a stream one wide).
    auto level = [&](const std::string &name, int width, const std::string &note, const std::string &idea,
                     const std::string &keys, const char *second, int time = 1000) {
        std::string row = "..." + std::string(width, '~') + std::string(5 - width, '.') + "\n";
        write_file(dir + "/" + name + ".txt",
                   "name \"" + name + "\"\nnote \"" + note + "\"\ntime " + std::to_string(time) +
                       "\ntiles 16 16\ngrid 8 3\n" + row + row + row +
                       "player 1 0 right standing\nbaddie cube 1 1 down frozen\n" +
                       second + "goodie bag 0 7 down resting\n");
        write_file(dir + "/solutions/" + name + ".idea", idea);
        write_file(dir + "/solutions/" + name + ".keys", keys);
        return "--ideas --waiting 20 --seeds 1 " + dir + "/" + name + ".txt";
    };
    const char *spare = "baddie cube 2 1 down frozen\n";
    // A live cube baddie fenced into one square; kicked down out of it, it
    // stops against a block in a corner from which no kick reaches the
    // stream. Frozen once, it never walks on from there to a better square.
    write_file(dir + "/penned.txt",
               "name \"penned\"\nnote \"Every cube counts, and cubes thaw.\"\ntime 1000\ntiles 16 16\ngrid 8 4\n"
               ".....~..\n.....~..\n.....~..\n.....~..\n"
               "player 2 2 right standing\nfeature fence 0 0 down idle\nfeature fence 2 0 down idle\n"
               "feature fence 1 1 down idle\nfeature block 3 0 down idle\nbaddie cube 1 0 down standing\n"
               "baddie cube 1 3 down frozen\ngoodie bag 0 7 down resting\n");
    write_file(dir + "/solutions/penned.idea", "mechanic the placed cube\nremove 1 3\n");
    write_file(dir + "/solutions/penned.keys", "8 up\n2 spin right\n1 breath\n30 none\n32 right\n8 up\n8 right\n80 none\n");
    // A river two wide, and the bag beyond it in the line of the far cube,
    // which a pusher may kick over it into the river: knocked back, the bag
    // still has to be taken, and one cube bridges only half the river.
    write_file(dir + "/knocked.txt",
               "name \"knocked\"\ntime 1000\ntiles 16 16\ngrid 8 3\n..~~....\n..~~....\n..~~....\n"
               "player 1 0 right standing\nbaddie pusher 1 7 left standing\nbaddie cube 1 6 down frozen\n"
               "goodie bag 1 5 down resting\n");
    // The bag behind a pow in a wall of blocks: breathed on, the pow goes.
    write_file(dir + "/pow.txt",
               "name \"pow\"\ntime 1000\ntiles 16 16\ngrid 6 3\n......\n......\n......\n"
               "player 1 0 right standing\nfeature block 0 3 down idle\nfeature pow 1 3 down idle\n"
               "feature block 2 3 down idle\ngoodie bag 1 5 down resting\n");
    write_file(dir + "/solutions/pow.idea", "mechanic the pow\nfix 1 3\n");
    write_file(dir + "/solutions/pow.keys", "16 right\n1 none\n1 breath\n10 none\n60 right\n40 none\n");
    const std::string kick = "# the bag beyond the stream\nmechanic kicking a cube into the water\nno kick\n";
    const std::string brisk = "2 right\n1 none\n1 breath\n120 right\n60 up\n80 none\n",
                      idle = "60 none\n1 breath\n30 none\n120 right\n60 up\n80 none\n";
    struct {
        const char *name;
        std::string args;
        int status;
        std::vector<const char *> says;
    } cases[] = {
        {"the kick shown necessary", level("kick", 1, "Kick.", kick, brisk, spare), 0,
         {"ok the level as it stands is not shown unwinnable",
          "ok idea \"kicking a cube into the water\": without it (no kick) the level is shown unwinnable: "
          "the bag at 0,7 is out of reach",
          "losing the cube at 1,1: not shown unwinnable", "ok losable cubes: 2 cubes, no single loss shown fatal",
          "ok waiting: 1 of the"}},
        {"the spare is not necessary", level("spare", 1, "Kick.", "mechanic a spare\nremove 2 1\n", brisk, spare), 1,
         {"FAIL idea \"a spare\": without it (the actors at 2,1 removed) it is not shown unwinnable"}},
        {"too few cubes for the new ice", level("wide", 3, "Kick.", "mechanic two cubes\nremove 1 1\n", brisk,
                                                  "baddie cube 1 2 down frozen\n"), 1,
         {"FAIL the level as it stands is shown unwinnable: the bags need 3 squares of new ice and only 2 cubes can make any",
          "ok idea \"two cubes\": without it (the actors at 1,1 removed) the level is shown unwinnable"}},
        {"a silent loss", level("silent", 1, "Kick.", kick, brisk, ""), 1,
         {"losing the cube at 1,1: shown unwinnable: the bag at 0,7 is out of reach",
          "FAIL losable cubes: 1 of 1 single losses fatal, and the card does not say every cube counts and cubes thaw"}},
        {"a loss the card warns of", level("warned", 1, "Every cube counts, and cubes thaw.", kick, brisk, ""), 0,
         {"ok losable cubes: 1 of 1 single losses fatal, and the card says every cube counts and cubes thaw"}},
        {"waiting", level("idle", 1, "Kick.", kick, idle, spare), 1, {"FAIL waiting: 90 of the"}},
        {"a frozen baddie walks no more", "--ideas --seeds 1 " + dir + "/penned.txt", 0,
         {"ok the level as it stands is not shown unwinnable",
          "ok idea \"the placed cube\": without it (the actors at 1,3 removed) the level is shown unwinnable"}},
        {"a knocked bag is still to be taken", "--seeds 1 " + dir + "/knocked.txt", 1,
         {"FAIL the level as it stands is shown unwinnable: the bag at 1,5 is out of reach"}},
        {"a pow goes once breathed on", "--ideas --seeds 1 " + dir + "/pow.txt", 0,
         {"ok the level as it stands is not shown unwinnable",
          "ok idea \"the pow\": without it (the feature at 1,3 made a fixed block) the level is shown unwinnable"}},
        {"the first cube to melt", level("melt", 1, "Kick.", kick, brisk, spare, 2000), 0,
         {"first cube to melt: the cube at 1,1, gone at tick 1501 unless breathed on"}},
        {"no cube melts in time", level("early", 1, "Kick.", kick, brisk, spare), 0,
         {"first cube to melt: none: the level time (1000) ends before a placed cube melts"}},
        {"a bad idea file", level("bad", 1, "Kick.", "mechanic kicking\nno jump\n", brisk, spare), 1,
         {"FAIL " , "bad.idea: line 2: cannot read \"no jump\""}},
    };
    for (auto &c : cases) {
        std::string out;
        EXPECT_EQ(levelcheck(c.args, &out), c.status) << c.name << ":\n" << out;
        for (const char *text : c.says) EXPECT_NE(out.find(text), std::string::npos) << c.name << ": " << text << "\n" << out;
    }
    std::system(("rm -rf '" + dir + "'").c_str());
}
