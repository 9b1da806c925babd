// Map files: the exact byte layout, round trips in both modes, the error
// lines of every refused open or read, and files built to break the reader.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "sim/baddie.h"
#include "sim/baddie_kinds.h"
#include "sim/entity.h"
#include "sim/feature.h"
#include "sim/goodie.h"
#include "sim/player.h"
#include "test_sprites.h"
#include "base/world_alloc.h"
#include "sim/map.h"
#include "sim/map_tiles.h"
#include "world/level_text.h"
#include "world/map_file.h"
#include "world_log_capture.h"

namespace {

using bytes = std::vector<uint8_t>;

// Joins two byte vectors. The left operand is taken by value, so it is copied and extended, and a
// chain like MAGIC + bytes{...} + bytes{...} builds a whole file in one expression.
bytes operator+(bytes a, const bytes &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The expected file is MAGIC plus 14 bytes and is 27 bytes long, so the magic here is 13 bytes.
// The truncation test relies on that length: any file shorter than it is reported as not a valid
// map file.
const bytes MAGIC(MAP_MAGIC, MAP_MAGIC + MAP_MAGIC_LEN);

// Walks index steps from the first node and casts that node's data to T. If the list has index or
// fewer nodes, the walk runs off the end and the result is nullptr rather than a stray pointer.
template <typename T>
T *nth(list *l, int index) {
    list_node *i = get_iterator(l);
    while (i != nullptr && index-- > 0) i = next_iterator(i);
    return i != nullptr ? static_cast<T *>(i->data) : nullptr;
}

// Counts the nodes by walking the whole list. Actor counts are compared through this, since the
// list keeps no size.
int list_size(list *l) {
    int n = 0;
    for (list_node *i = get_iterator(l); i != nullptr; i = next_iterator(i)) n++;
    return n;
}

// Each test gets the test sprites in scope, a capture of the world log, and a fresh folder under
// /tmp. TearDown removes that folder, so files from one test never meet another.
struct MapFile : ::testing::Test {
    scoped_test_sprites sprites;
    world_log_capture log;
    std::string dir;

    void SetUp() override {
        // mkdtemp rewrites the six X characters in place, which is why the template is a writable
        // array and not a string literal.
        char tmpl[] = "/tmp/tundel_map_file_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        // The single quotes keep the shell from splitting the folder name. The name mkdtemp makes
        // has no quote in it.
        std::string cmd = "rm -rf '" + dir + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
    }

    std::string path(const char *name) const { return dir + "/" + name; }

    // Replaces the whole file with data. An empty vector leaves an empty file, which the
    // truncation test needs for its length-zero case.
    void put(const std::string &file, const bytes &data) const {
        FILE *f = std::fopen(file.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        if (!data.empty()) std::fwrite(data.data(), 1, data.size(), f);
        std::fclose(f);
    }

    // Reads the whole file byte by byte. A file that cannot be opened gives an empty vector, so a
    // comparison against expected bytes then fails instead of crashing.
    bytes get(const std::string &file) const {
        bytes out;
        FILE *f = std::fopen(file.c_str(), "rb");
        if (!f) return out;
        for (int c; (c = std::fgetc(f)) != EOF;) out.push_back(static_cast<uint8_t>(c));
        std::fclose(f);
        return out;
    }

    // 2 by 1 tiles of 16 pixels: ice, then water with graphic 8; a hero
    // facing right; a hive; a frozen chaser linked to it; a bonus.
    static bytes small_file() {
        // These are exactly the bytes the writer test expects from the map it builds, so they
        // serve both as expected writer output and as a known-good reader input. The time 0x1234
        // appears as 0x34 then 0x12, low byte first.
        return MAGIC + bytes{2, 1, 16, 16, 2, 'a', 'b', 0, 0x34, 0x12, 1, 0, 0, 8} +
               bytes{0, 0, 1, 0, 0} + bytes{2, 0, 1, 0, 1, 0, 255} +
               bytes{3, 0, 1, 255, 0, 1, 0, 1, 255} + bytes{1, 0, 0, 0, 1, 0, 255};
    }

    // A richer level for round trips.
    static map *make_level() {
        // Seven columns by five rows. A tile gets type 0 where (r + c) % 3 is 0 and type 1
        // elsewhere, and its graphic is (r * 7 + c) % 9. For example, row 1 col 2 gets type 0 and
        // graphic 9 % 9 = 0.
        map *m = construct_empty_map("Level one", nullptr, 7, 5, 16, 16);
        for (int r = 0; r < 5; r++)
            for (int c = 0; c < 7; c++)
                setup_tile(&m->tiles[r][c], (r + c) % 3 == 0 ? 0 : 1, static_cast<uint8_t>((r * 7 + c) % 9));
        m->time = 54321;
        construct_player(4, 6, -1, 0, PLAYER_WALKING, m);
        construct_feature(FEATURE_BOUNCER, 0, 6, 1, 0, FEATURE_IDLE, m);
        // The hive is kept so the pusher below can be linked to it. It is the second feature,
        // which is why the round trip checks the link against feature index 1.
        feature *hive = construct_feature(FEATURE_HIVE, 2, 3, 0, 1, FEATURE_RELEASING, m);
        construct_feature(FEATURE_FENCE, 1, 1, 0, -1, FEATURE_IDLE, m);
        // Of the three baddies, only the pusher carries a hive. Reading back must therefore
        // restore one link and leave the other two null.
        construct_baddie(BADDIE_SHORE_WALKER, 0, 0, 0, -1, BADDIE_WALKING, nullptr, m);
        construct_baddie(BADDIE_PUSHER, 2, 4, 1, 0, BADDIE_STANDING, hive, m);
        construct_baddie(BADDIE_CUBE, 3, 0, 0, 1, BADDIE_THAWING, nullptr, m);
        construct_goodie(GOODIE_EXTRA_LIFE, 1, 5, 0, 1, GOODIE_RESTING, m);
        construct_goodie(GOODIE_BAG, 4, 0, -1, 0, GOODIE_RESTING, m);
        return m;
    }
};

}  // namespace

// Builds by hand the map that small_file describes. The test then requires the writer's bytes and
// its two log lines to match exactly, and the reader to rebuild the same fields from those bytes.
TEST_F(MapFile, WriterLaysOutEveryFieldInOrder) {
    map *m = construct_empty_map("ab", nullptr, 2, 1, 16, 16);
    setup_tile(&m->tiles[0][0], 1, 0);
    setup_tile(&m->tiles[0][1], 0, 8);
    m->time = 0x1234;
    construct_player(0, 0, 1, 0, PLAYER_STANDING, m);
    feature *hive = construct_feature(FEATURE_HIVE, 0, 1, 0, 1, FEATURE_IDLE, m);
    construct_baddie(BADDIE_CHASER, 0, 1, -1, 0, BADDIE_FROZEN, hive, m);
    construct_goodie(GOODIE_BONUS, 0, 0, 0, 1, GOODIE_RESTING, m);

    std::string file = path("small.map");
    EXPECT_EQ(write_map_to_file(m, file.c_str(), 0), 0);
    EXPECT_EQ(get(file), small_file());
    // A successful plain write logs exactly these two lines and nothing else.
    EXPECT_EQ(log.text(), "Writing map to file \"" + file + "\".\nWrote header.\n");
    destruct_map(m);

    // ...and the reader builds the same map from those bytes.
    map *r = construct_map_from_file(file.c_str(), 0);
    ASSERT_NE(r, nullptr);
    EXPECT_STREQ(r->text_1, "ab");
    ASSERT_NE(r->text_2, nullptr);   // a text that was none comes back empty
    EXPECT_STREQ(r->text_2, "");
    EXPECT_EQ(r->time, 0x1234);
    EXPECT_EQ(r->tiles[0][1].type, 0);
    EXPECT_EQ(r->tiles[0][1].graphic, 8);
    EXPECT_NE(r->tiles[0][1].sprite, nullptr);
    ASSERT_NE(r->player, nullptr);
    EXPECT_EQ(r->player->entity->dx, 1);
    baddie *b = nth<baddie>(r->baddies, 0);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->entity->dx, -1);
    // The link must point into the reader's own feature list. The first map has already been
    // destroyed, so a pointer into it would not compare equal.
    EXPECT_EQ(b->hive, nth<feature>(r->features, 0));
    destruct_map(r);
}

// The expected bytes are the 13 magic bytes and 14 more, 27 in all. Time 300 is stored as 44 then
// 1, since 300 = 1 * 256 + 44.
TEST_F(MapFile, SmallestFileIs27Bytes) {
    map *m = construct_empty_map(nullptr, nullptr, 1, 1, 16, 16);
    setup_tile(&m->tiles[0][0], 1, 0);
    m->time = 300;
    std::string file = path("tiny.map");
    ASSERT_EQ(write_map_to_file(m, file.c_str(), 0), 0);
    destruct_map(m);
    bytes expected = MAGIC + bytes{1, 1, 16, 16, 0, 0, 44, 1, 1, 0, 255, 255, 255, 255};
    EXPECT_EQ(get(file).size(), 27u);
    EXPECT_EQ(get(file), expected);

    map *r = construct_map_from_file(file.c_str(), 0);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->player, nullptr);   // no player is not an error
    EXPECT_EQ(r->time, 300);
    EXPECT_EQ(get_iterator(r->features), nullptr);
    EXPECT_EQ(get_iterator(r->baddies), nullptr);
    EXPECT_EQ(get_iterator(r->goodies), nullptr);
    // Reading a file with no player and empty actor lists must not log any error at all.
    EXPECT_EQ(log.text().find("ERROR"), std::string::npos);
    destruct_map(r);
}

// Runs the write–read cycle once plain and once packed over make_level. It compares every field,
// then writes the read-back map again and requires the same bytes.
TEST_F(MapFile, RoundTripKeepsEveryFieldInBothModes) {
    map *m = make_level();
    for (uint8_t packed : {0, 1}) {
        SCOPED_TRACE(packed ? "packed" : "plain");
        std::string file = path(packed ? "level.packed" : "level.plain");
        ASSERT_EQ(write_map_to_file(m, file.c_str(), packed), 0);
        map *r = construct_map_from_file(file.c_str(), packed);
        ASSERT_NE(r, nullptr) << log.text();

        EXPECT_STREQ(r->text_1, "Level one");
        // make_level passed no second text, and the reader hands it back as an empty string.
        EXPECT_STREQ(r->text_2, "");
        EXPECT_EQ(r->cols, 7);
        EXPECT_EQ(r->rows, 5);
        EXPECT_EQ(r->tile_width, 16);
        EXPECT_EQ(r->tile_height, 16);
        EXPECT_EQ(r->time, 54321);
        for (int row = 0; row < 5; row++)
            for (int col = 0; col < 7; col++) {
                EXPECT_EQ(r->tiles[row][col].type, m->tiles[row][col].type);
                EXPECT_EQ(r->tiles[row][col].graphic, m->tiles[row][col].graphic);
            }
        auto same_entity = [](entity *a, entity *b) {
            EXPECT_EQ(a->row, b->row);
            EXPECT_EQ(a->col, b->col);
            EXPECT_EQ(a->dx, b->dx);
            EXPECT_EQ(a->dy, b->dy);
        };
        ASSERT_NE(r->player, nullptr);
        same_entity(r->player->entity, m->player->entity);
        EXPECT_EQ(r->player->status, PLAYER_WALKING);

        ASSERT_EQ(list_size(r->features), 3);
        ASSERT_EQ(list_size(r->baddies), 3);
        ASSERT_EQ(list_size(r->goodies), 2);
        for (int i = 0; i < 3; i++) {
            feature *a = nth<feature>(r->features, i), *b = nth<feature>(m->features, i);
            EXPECT_EQ(a->kind, b->kind);
            EXPECT_EQ(a->status, b->status);
            same_entity(a->entity, b->entity);
        }
        for (int i = 0; i < 3; i++) {
            baddie *a = nth<baddie>(r->baddies, i), *b = nth<baddie>(m->baddies, i);
            EXPECT_EQ(a->kind, b->kind);
            EXPECT_EQ(a->status, b->status);
            same_entity(a->entity, b->entity);
        }
        EXPECT_EQ(nth<baddie>(r->baddies, 0)->hive, nullptr);
        // The pusher, the second baddie, must be linked to the reader's second feature, the hive.
        // The other two links stay null.
        EXPECT_EQ(nth<baddie>(r->baddies, 1)->hive, nth<feature>(r->features, 1));
        EXPECT_EQ(nth<baddie>(r->baddies, 2)->hive, nullptr);
        for (int i = 0; i < 2; i++) {
            goodie *a = nth<goodie>(r->goodies, i), *b = nth<goodie>(m->goodies, i);
            EXPECT_EQ(a->kind, b->kind);
            EXPECT_EQ(a->status, b->status);
            same_entity(a->entity, b->entity);
        }

        // Writing what was read gives the same file again.
        std::string again = file + ".again";
        // If a second write of the map read back reproduces the file byte for byte, the reader
        // kept every value the writer stores.
        ASSERT_EQ(write_map_to_file(r, again.c_str(), packed), 0);
        EXPECT_EQ(get(again), get(file));
        destruct_map(r);
    }
    destruct_map(m);
}

// For each refused write or open, the test checks the exact error text. For each refused open it
// also checks that no world allocation is left behind.
TEST_F(MapFile, OpenFailuresNameTheirCause) {
    map *m = make_level();
    std::string plain = path("plain.map"), packed = path("packed.map");
    ASSERT_EQ(write_map_to_file(m, plain.c_str(), 0), 0);
    ASSERT_EQ(write_map_to_file(m, packed.c_str(), 1), 0);
    std::string missing_dir = path("no/such/dir.map");
    // Clears the two successful writes from the log, so only the failing write's lines are
    // compared.
    log.clear();
    EXPECT_EQ(write_map_to_file(m, missing_dir.c_str(), 0), 1);
    // The failed write keeps its opening line, then adds the error with the system's reason. This
    // text ends without a newline.
    EXPECT_EQ(log.text(), "Writing map to file \"" + missing_dir + "\".\n\nERROR:  Could not open file \"" +
                              missing_dir + "\" for writing.  No such file or directory.");
    destruct_map(m);

    struct row_t {
        std::string file;
        uint8_t packed;
        std::string line;
    };
    // Three cases. A packed file read as plain fails the magic check. A plain file read as packed
    // is reported as uncompressed. A missing path reports the system's own message.
    const row_t cases[] = {
        {packed, 0, "\nERROR:  File \"" + packed + "\" is not a valid map file.\n"},
        {plain, 1,
         "\nERROR:  Could not open map file \"" + plain +
             "\" for reading.  File is uncompressed, but it was attempted to be opened in "
             "compressed mode.\n"},
        {path("absent.map"), 0,
         "\nERROR:  Could not open map file \"" + path("absent.map") +
             "\" for reading.  No such file or directory.\n"},
    };
    // world_alloc_live counts outstanding world allocations. Comparing it after each refusal shows
    // the reader released whatever it had allocated.
    long before = world_alloc_live();
    for (const row_t &c : cases) {
        log.clear();
        EXPECT_EQ(construct_map_from_file(c.file.c_str(), c.packed), nullptr);
        EXPECT_EQ(log.text(), c.line);
        EXPECT_EQ(world_alloc_live(), before);
    }
}

// Only the low byte of a text's length is stored, and 300 - 256 = 44. So the file is 44 bytes over
// the 27-byte minimum, and the text reads back as 44 x characters.
TEST_F(MapFile, LongTextKeepsItsLengthModulo256) {
    std::string text(300, 'x');
    map *m = construct_empty_map(text.c_str(), "", 1, 1, 16, 16);
    setup_tile(&m->tiles[0][0], 1, 0);
    std::string file = path("long.map");
    ASSERT_EQ(write_map_to_file(m, file.c_str(), 0), 0);
    destruct_map(m);
    EXPECT_EQ(get(file).size(), 27u + 44u);
    map *r = construct_map_from_file(file.c_str(), 0);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(std::string(r->text_1), std::string(44, 'x'));
    destruct_map(r);
}

TEST_F(MapFile, HiveLinksOnlyToAHiveOnTheGrid) {
    // Baddies whose hive bytes point at a hive, at a block, at nothing, off
    // the grid, or carry one 255: only the first gets a hive.
    bytes file = MAGIC + bytes{3, 1, 16, 16, 0, 0, 0, 1, 1, 0, 1, 0, 1, 0} + bytes{255} +
                 bytes{2, 0, 0, 0, 1, 0, 1, 0, 1, 0, 1, 0, 255} +
                 bytes{2, 0, 2, 0, 1, 5, 0, 0} + bytes{2, 0, 2, 0, 1, 5, 0, 1} +
                 bytes{2, 0, 2, 0, 1, 5, 0, 2} + bytes{2, 0, 2, 0, 1, 5, 7, 9} +
                 bytes{2, 0, 2, 0, 1, 5, 0, 255} + bytes{2, 0, 2, 0, 1, 5, 255, 0} + bytes{255} +
                 bytes{255};
    std::string f = path("links.map");
    put(f, file);
    map *m = construct_map_from_file(f.c_str(), 0);
    ASSERT_NE(m, nullptr) << log.text();
    // Bad hive bytes do not make the reader refuse the file. All six baddies still load; those
    // links just stay null.
    ASSERT_EQ(list_size(m->baddies), 6);
    EXPECT_EQ(nth<baddie>(m->baddies, 0)->hive, nth<feature>(m->features, 0));
    for (int i = 1; i < 6; i++) EXPECT_EQ(nth<baddie>(m->baddies, i)->hive, nullptr) << i;
    destruct_map(m);
}

// A played map is written as it stands, and actors that have just left the
// grid (a cube slid off the top edge, row 255) are about to be dropped: they
// are left out, so the file still reads back, in both modes.
TEST_F(MapFile, ActorsOffTheGridAreNotWritten) {
    // Each mode gets a fresh level, because the moves below change the map they act on.
    for (uint8_t packed : {0, 1}) {
        SCOPED_TRACE(packed ? "packed" : "plain");
        map *m = make_level();
        // Row 255 puts the third baddie, the cube, past the top edge.
        square_entity(nth<baddie>(m->baddies, 2)->entity, 255, 0, m);   // the cube
        // Column 7 is one past the last of the seven columns, 0 to 6, so the extra life goodie is
        // off the grid.
        square_entity(nth<goodie>(m->goodies, 0)->entity, 1, 7, m);     // one column past the edge
        square_entity(m->player->entity, 255, 6, m);
        std::string f = path("played.map");
        ASSERT_EQ(write_map_to_file(m, f.c_str(), packed), 0);
        map *back = construct_map_from_file(f.c_str(), packed);
        ASSERT_NE(back, nullptr) << log.text();
        EXPECT_EQ(back->player, nullptr);
        EXPECT_EQ(list_size(back->features), 3);
        // With the cube left out, the shore walker and the pusher remain, so the pusher is still
        // at index 1. Its hive link must still resolve to the hive at feature index 1.
        ASSERT_EQ(list_size(back->baddies), 2);
        EXPECT_EQ(nth<baddie>(back->baddies, 1)->kind, BADDIE_PUSHER);
        EXPECT_EQ(nth<baddie>(back->baddies, 1)->hive, nth<feature>(back->features, 1));
        ASSERT_EQ(list_size(back->goodies), 1);
        EXPECT_EQ(nth<goodie>(back->goodies, 0)->kind, GOODIE_BAG);
        destruct_map(back);
        destruct_map(m);
    }
}

// Feeds every proper prefix of small_file, from empty to one byte short, and each must fail
// without leaking. Prefixes under 13 bytes, shorter than the magic, get the not-valid message.
// Longer ones get an "ends inside the" message, whose tail the test does not pin.
TEST_F(MapFile, TruncatedFileIsRefusedAtEveryLength) {
    bytes whole = small_file();
    std::string f = path("cut.map");
    long before = world_alloc_live();
    for (size_t len = 0; len < whole.size(); len++) {
        SCOPED_TRACE(len);
        put(f, bytes(whole.begin(), whole.begin() + static_cast<long>(len)));
        log.clear();
        EXPECT_EQ(construct_map_from_file(f.c_str(), 0), nullptr);
        EXPECT_EQ(world_alloc_live(), before);
        std::string text = log.text();
        if (len < 13) {
            EXPECT_EQ(text, "\nERROR:  File \"" + f + "\" is not a valid map file.\n");
        } else {
            EXPECT_NE(text.find("\nERROR:  Map file \"" + f + "\" refused: it ends inside the "),
                      std::string::npos) << text;
        }
    }
    // The whole file then loads, which shows each failure came from the cut and not from the
    // content.
    put(f, whole);
    map *m = construct_map_from_file(f.c_str(), 0);
    EXPECT_NE(m, nullptr);
    destruct_map(m);
}

// Each case names the check it should trip. Only the reason text is searched for, so the path and
// prefix around it are not compared here.
TEST_F(MapFile, HostileContentIsRefusedWithTheFailedCheck) {
    // A 2 by 2 grid of ice; each case appends its own actor records.
    const bytes head = MAGIC + bytes{2, 2, 16, 16, 0, 0, 100, 0, 1, 0, 1, 0, 1, 0, 1, 0};
    // Taken from the kind table rather than written as a fixed number, so the case always lands on
    // the first kind past the known ones.
    const uint8_t past_kinds = static_cast<uint8_t>(baddie_kind_count());   // the first kind with no row
    struct row_t {
        const char *what;
        bytes file;
        std::string reason;
    };
    const row_t cases[] = {
        {"bad magic", bytes{'T', 'u', 'N', 'd', 'E', 'l', 'M', 'a', 'P', 'f', 'I', 'l', 'X'} +
                          bytes(head.begin() + 13, head.end()) + bytes{255, 255, 255, 255},
         "is not a valid map file.\n"},
        {"no rows", MAGIC + bytes{2, 0, 16, 16, 0, 0, 0, 0, 255, 255, 255, 255},
         "refused: its grid has no rows or no columns (2 by 0).\n"},
        {"no columns", MAGIC + bytes{0, 3, 16, 16, 0, 0, 0, 0, 255, 255, 255, 255},
         "refused: its grid has no rows or no columns (0 by 3).\n"},
        {"tile of no width", MAGIC + bytes{1, 1, 0, 16, 0, 0, 0, 0, 1, 0, 255, 255, 255, 255},
         "refused: its tiles are 0 by 16 pixels.\n"},
        {"player off the grid", head + bytes{2, 0, 0, 1, 0, 255, 255, 255},
         "refused: a player lies outside the grid, at row 2 col 0.\n"},
        {"feature off the grid", head + bytes{255, 1, 1, 2, 0, 1, 0, 255, 255},
         "refused: a feature lies outside the grid, at row 1 col 2.\n"},
        {"baddie off the grid", head + bytes{255, 255, 0, 254, 0, 0, 1, 0, 255, 255, 255, 255},
         "refused: a baddie lies outside the grid, at row 254 col 0.\n"},
        {"goodie off the grid", head + bytes{255, 255, 255, 0, 9, 9, 0, 1, 0, 255},
         "refused: a goodie lies outside the grid, at row 9 col 9.\n"},
        {"unknown baddie kind", head + bytes{255, 255, past_kinds, 0, 0, 0, 1, 0, 255, 255, 255, 255},
         "refused: a baddie has the unknown kind " + std::to_string(past_kinds) + ".\n"},
        {"unknown feature status", head + bytes{255, 1, 0, 0, 0, 1, 4, 255, 255, 255},
         "refused: a feature has the unknown status 4.\n"},
        {"diagonal heading", head + bytes{255, 255, 255, 0, 0, 0, 1, 1, 0, 255},
         "refused: a goodie has the heading 1 1.\n"},
        {"heading of two steps", head + bytes{0, 0, 2, 0, 0, 255, 255, 255},
         "refused: a player has the heading 2 0.\n"},
    };
    std::string f = path("hostile.map");
    // Each refusal, however late in the file it is found, must leave world allocations where they
    // were.
    long before = world_alloc_live();
    for (const row_t &c : cases) {
        SCOPED_TRACE(c.what);
        put(f, c.file);
        log.clear();
        EXPECT_EQ(construct_map_from_file(f.c_str(), 0), nullptr);
        EXPECT_NE(log.text().find("\nERROR:  "), std::string::npos);
        EXPECT_NE(log.text().find(c.reason), std::string::npos) << log.text();
        EXPECT_EQ(world_alloc_live(), before);
    }
    // The same head with valid actors is accepted.
    put(f, head + bytes{1, 1, 0, 255, 0} + bytes{255} + bytes{255} + bytes{0, 0, 0, 0, 1, 0, 255});
    log.clear();
    map *m = construct_map_from_file(f.c_str(), 0);
    ASSERT_NE(m, nullptr) << log.text();
    EXPECT_EQ(m->player->entity->dx, 0);
    EXPECT_EQ(m->player->entity->dy, -1);
    EXPECT_EQ(list_size(m->goodies), 1);
    destruct_map(m);
}

// Makes the kth world allocation fail, for k = 0, 1, 2 and onward, until the reader succeeds.
// Every failing run must return null, log a "Could not" error, and leave live allocations as
// before.
TEST_F(MapFile, FailedActorConstructionDestroysThePartlyBuiltMap) {
    std::string f = path("full.map");
    put(f, small_file());
    long before = world_alloc_live();
    // Each allocation the reader makes fails in turn; texts included, since a
    // level whose text cannot be stored fails to load like any other.
    bool loaded = false;
    // The bound of 200 keeps a reader that never succeeds from looping forever. The EXPECT_TRUE
    // after the loop then reports the failure.
    for (long k = 0; !loaded && k < 200; k++) {
        SCOPED_TRACE(k);
        log.clear();
        // The failure is armed for this one read and disarmed with -1 straight after. The test's
        // own later allocations then run normally.
        fail_world_alloc_after(k);
        map *m = construct_map_from_file(f.c_str(), 0);
        fail_world_alloc_after(-1);
        if (m != nullptr) {
            loaded = true;
            // Succeeding only after more than ten allocations shows the loop really stepped
            // through the reader's allocations, rather than passing on the first try.
            EXPECT_GT(k, 10);
            destruct_map(m);
            break;
        }
        EXPECT_EQ(world_alloc_live(), before);
        EXPECT_NE(log.text().find("\nERROR:  Could not "), std::string::npos) << log.text();
    }
    EXPECT_TRUE(loaded);
    EXPECT_EQ(world_alloc_live(), before);
}

// A map written over an existing one on a disk that fills up (the child may
// write only 100 bytes to a file): the writer says so, and the old file is
// left byte for byte, in both modes; nothing else is left in the folder.
TEST_F(MapFile, AFullDiskLeavesTheOldMapFile) {
    map *m = make_level();
    for (uint8_t packed : {uint8_t{0}, uint8_t{1}}) {
        SCOPED_TRACE(packed);
        std::string file = path("level.map");
        const bytes old = small_file();
        put(file, old);
        // A 200 by 200 grid gives a file far larger than the 100-byte limit the child sets, in
        // either mode.
        map *big = construct_empty_map("big", nullptr, 200, 200, 16, 16);
        for (int r = 0; r < 200; r++)
            for (int c = 0; c < 200; c++) setup_tile(&big->tiles[r][c], (r * 7 + c * 13) % 2, (r * c) % 9);
        // The file size limit is set in a forked child, so the test process keeps its own limit.
        pid_t pid = fork();
        if (pid == 0) {
            // With SIGXFSZ ignored, a write past the limit fails with an error instead of killing
            // the process. The writer's error path can then run and record "File too large".
            signal(SIGXFSZ, SIG_IGN);
            struct rlimit r = {100, 100};
            setrlimit(RLIMIT_FSIZE, &r);
            uint8_t failed = write_map_to_file(big, file.c_str(), packed);
            // The child reports through its exit status: 0 only when the writer returned 1 and
            // recorded the system's text. _exit skips the test framework's exit handlers in the
            // child.
            _exit(failed == 1 && map_file_error() == "File too large" ? 0 : 1);
        }
        int status = -1;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        // The old bytes are unchanged, and the folder holds exactly one entry, so no partly
        // written file was left beside the map.
        EXPECT_EQ(get(file), old);
        EXPECT_EQ(std::system(("test $(ls -A '" + dir + "' | wc -l) = 1").c_str()), 0);
        destruct_map(big);
    }
    destruct_map(m);
}

// A FIFO named like a map file (or holding the datafile) is refused at
// once, like a damaged file, by the reader and by the writer.
TEST_F(MapFile, AFifoIsRefusedWithoutWaiting) {
    std::string fifo = path("level.map");
    // Creates a named pipe at the path a map would have. Opening it for reading would block until
    // a writer appeared.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    auto start = std::chrono::steady_clock::now();
    // Both the bare path and the path with a "#0" suffix must be refused with the same message,
    // and map_file_error must hold the reason alone.
    for (const std::string &name : {fifo, fifo + "#0"}) {
        log.clear();
        EXPECT_EQ(construct_map_from_file(name.c_str(), 0), nullptr);
        EXPECT_EQ(log.text(), "\nERROR:  Could not open map file \"" + name +
                                  "\" for reading.  not a regular file.\n");
        EXPECT_EQ(map_file_error(), "not a regular file");
    }
    map *m = make_level();
    EXPECT_EQ(write_map_to_file(m, fifo.c_str(), 0), 1);
    destruct_map(m);
    // Refused, not waited on: a FIFO opened for reading would wait for ever
    // (the bound is loose, for a busy machine).
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    struct stat st;
    // lstat confirms the path is still a FIFO, so the refused writer neither replaced it nor
    // removed it.
    ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// A level with more actors than a level may hold is refused with a message
// by both readers, as a map file and as a level source; one at the limit
// loads.
TEST_F(MapFile, LevelsOverTheActorLimitAreRefused) {
    // Tries exactly the limit and one over it. Both readers must accept the first and refuse the
    // second.
    for (size_t actors : {LEVEL_MAX_ACTORS, LEVEL_MAX_ACTORS + 1}) {
        SCOPED_TRACE(actors);
        // A 64 by 64 grid has 4096 cells, room for 1025 goodies one per cell. Goodie i goes to row
        // i / 64, col i % 64, so goodie 1024 lands at row 16 col 0.
        map *m = construct_empty_map(nullptr, nullptr, 64, 64, 16, 16);
        for (size_t i = 0; i < actors; i++)
            construct_goodie(GOODIE_BONUS, static_cast<uint8_t>(i / 64), static_cast<uint8_t>(i % 64), 0, 1,
                             GOODIE_RESTING, m);
        std::string file = path("crowd.map");
        // The writer itself is not limited: a map over the limit is still written, so the refusal
        // comes only from the reader.
        ASSERT_EQ(write_map_to_file(m, file.c_str(), 0), 0);
        // level_text renders the same map as level source, so the text reader faces the same actor
        // count as the file reader.
        std::string source = level_text(m), error;
        destruct_map(m);
        bool over = actors > LEVEL_MAX_ACTORS;
        map *back = construct_map_from_file(file.c_str(), 0);
        EXPECT_EQ(back == nullptr, over);
        if (over) {
            // The file reader's message gives the limit as 1024 without naming the actual count.
            // The text reader's message below gives both.
            EXPECT_EQ(map_file_error(), "it holds more than 1024 actors.");
        }
        destruct_map(back);
        back = parse_level_text(source, error);
        EXPECT_EQ(back == nullptr, over);
        if (over) {
            EXPECT_NE(error.find("the level has 1025 actors; at most 1024 are allowed"), std::string::npos);
        }
        destruct_map(back);
    }
}
