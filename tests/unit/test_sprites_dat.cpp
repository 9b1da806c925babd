// The built sprite datafile run/sprites7.dat: every picture that play can ask
// for is there, under both heading levels, with frames, sizes and timings
// the animation code can use, and a palette that keeps every screen legible.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cctype>
#include <array>
#include <climits>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "base/manager.h"
#include "sim/baddie_kinds.h"
#include "sim/anim.h"
#include "sim/map.h"
#include "world/sprite_tables.h"
#include "world/map_file.h"

namespace {

// The tests run in the build folder; the game's run folder is beside them.
const char *const sprites_path = "run/sprites7.dat";

DATAFILE *sprites = nullptr;

class SpritesDat : public ::testing::Test {
protected:
    static void SetUpTestSuite() { sprites = load_datafile(sprites_path); }
    static void TearDownTestSuite() {
        forget_sprite_lookups();
        if (sprites) unload_datafile(sprites);
        sprites = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(sprites, nullptr) << "cannot load " << sprites_path
                                    << " (build the sprites target first)";
    }
};

std::string prop(DATAFILE *d, const char *id) {
    const char *v = get_datafile_property(d, DAT_ID(id[0], id[1], id[2], id[3]));
    return v ? v : "";
}

// A property read as the game reads it: its leading decimal digits, else 0.
long number(const std::string &v) {
    long n = 0;
    for (char c : v) {
        if (!std::isdigit(static_cast<unsigned char>(c))) break;
        n = n * 10 + (c - '0');
    }
    return n;
}

DATAFILE *nested(DATAFILE *obj) {
    return obj && obj->type == DAT_FILE ? static_cast<DATAFILE *>(obj->dat) : nullptr;
}

DATAFILE *child(DATAFILE *obj, const std::string &name) {
    DATAFILE *inner = nested(obj);
    return inner ? find_datafile_object(inner, name.c_str()) : nullptr;
}

// One level of heading choice: a first object named d... serves every
// heading, otherwise the object named after the heading.
DATAFILE *choose(DATAFILE *obj, const std::string &name) {
    DATAFILE *inner = nested(obj);
    if (!inner || inner[0].type == DAT_END) return nullptr;
    if (prop(&inner[0], "NAME").rfind('d', 0) == 0 || prop(&inner[0], "NAME").rfind('D', 0) == 0)
        return &inner[0];
    return find_datafile_object(inner, name.c_str());
}

struct heading {
    int dx, dy;
};
const heading headings[] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};

// The animation object of a status object for a heading, or null.
DATAFILE *animation(DATAFILE *status, heading h, bool projectile) {
    const char *level1 = h.dx == 0 ? (projectile ? "==" : "=") : (projectile ? "!=" : "!");
    return choose(choose(status, level1), h.dy > 0 ? "+" : "-");
}

std::vector<BITMAP *> frames(DATAFILE *anim) {
    std::vector<BITMAP *> out;
    for (DATAFILE *f = nested(anim); f && f->type != DAT_END; f++)
        out.push_back(f->type == DAT_BITMAP ? static_cast<BITMAP *>(f->dat) : nullptr);
    return out;
}

// Ticks one complete run of an animation takes before its done handler is
// called (general rule), or LONG_MAX when it never reports done.
long ticks_to_done(DATAFILE *anim) {
    std::string npla = prop(anim, "NPLA");
    if (npla.rfind('i', 0) == 0 || prop(anim, "NFRA").empty()) return LONG_MAX;
    long total = 0;
    DATAFILE *f = nested(anim);
    for (long i = 0; i < number(prop(anim, "NFRA")); i++) {
        std::string own = prop(&f[i], "NTIC");
        if (own.rfind('i', 0) == 0) return LONG_MAX;
        long d = number(own) ? number(own) : number(prop(anim, "NTIC"));
        if (d == 0) return LONG_MAX;
        total += d;
    }
    return total * std::max(1L, number(npla));
}

// Problems with one animation object that any animation rule would trip on.
std::string check_animation(DATAFILE *anim, bool cycle) {
    if (!anim) return "missing";
    std::vector<BITMAP *> fs = frames(anim);
    if (fs.empty()) return "no frames";
    for (BITMAP *b : fs)
        if (!b || bitmap_color_depth(b) != 8) return "a frame is not an 8-bit bitmap";
    long nfra = number(prop(anim, "NFRA"));
    if (nfra != static_cast<long>(fs.size()))
        return "NFRA " + prop(anim, "NFRA") + " but " + std::to_string(fs.size()) + " frames";
    for (BITMAP *b : fs)
        if (b->w != fs[0]->w || b->h != fs[0]->h) return "frames differ in size";
    std::string ntic = prop(anim, "NTIC");
    if (cycle && ntic.rfind('d', 0) != 0 && number(ntic) <= 0) return "cycle without a positive NTIC";
    return "";
}

std::string where(const char *what, int kind, int status, heading h) {
    return std::string(what) + " kind " + std::to_string(kind) + " status " + std::to_string(status) +
           " heading " + std::to_string(h.dx) + "," + std::to_string(h.dy);
}

struct actor_set {
    const char *what;
    int top;        // top-level object
    int kind;       // -1: no kind level (the hero)
    std::vector<int> statuses;
};

std::vector<int> range(int from, int to) {
    std::vector<int> v;
    for (int i = from; i <= to; i++) v.push_back(i);
    return v;
}

// Every kind and status that play can name, and more: the datafile holds
// every status of every kind so that no lookup can miss.
std::vector<actor_set> every_actor() {
    std::vector<actor_set> sets;
    for (int k = 0; k < static_cast<int>(baddie_kind_count()); k++) sets.push_back({"baddie", 0, k, range(0, 12)});
    for (int k = 0; k <= 6; k++) sets.push_back({"feature", 1, k, range(0, 3)});
    for (int k = 0; k <= 2; k++) sets.push_back({"goodie", 3, k, range(0, 2)});
    sets.push_back({"player", 7, -1, range(0, 8)});
    sets.push_back({"projectile", 8, 0, range(0, 2)});
    return sets;
}

DATAFILE *status_object(const actor_set &s, int status) {
    DATAFILE *kind = s.kind < 0 ? &sprites[s.top] : child(&sprites[s.top], std::to_string(s.kind));
    return child(kind, std::to_string(status));
}

int luma(int index) {
    const RGB &c = static_cast<RGB *>(sprites[6].dat)[index];
    return (c.r * 299 + c.g * 587 + c.b * 114) * 4 / 1000;   // 0..255
}

}  // namespace

TEST_F(SpritesDat, TopLevelObjectsSitWhereTheGameLooks) {
    int count = 0;
    while (sprites[count].type != DAT_END) count++;
    ASSERT_GE(count, 9);
    for (int i : {0, 1, 3, 4, 7, 8}) EXPECT_EQ(sprites[i].type, DAT_FILE) << "object " << i;
    EXPECT_EQ(sprites[5].type, DAT_BITMAP);
    EXPECT_EQ(sprites[6].type, DAT_PALETTE);
}

// Every actor, every status, every heading: an animation object with frames
// the general or cycle rule can walk through, and one frame size per actor
// kind (the draw position is only worked out when an actor is squared, so a
// status change must not change the size). The first frame gives the box:
// one tile by one tile. Turning round (down to up, right to left) keeps the
// frame number, so every heading of a status has as many frames.
TEST_F(SpritesDat, EveryActorStatusAndHeadingHasUsableFrames) {
    for (const actor_set &s : every_actor()) {
        int w = -1, h = -1;
        for (int status : s.statuses) {
            DATAFILE *st = status_object(s, status);
            size_t nframes = 0;
            for (heading hd : headings) {
                std::string at = where(s.what, s.kind, status, hd);
                bool projectile = s.top == 8;
                DATAFILE *anim = st ? animation(st, hd, projectile) : nullptr;
                std::string problem = check_animation(anim, projectile);
                EXPECT_EQ(problem, "") << at;
                if (!problem.empty()) continue;
                BITMAP *first = frames(anim)[0];
                if (w < 0) w = first->w, h = first->h;
                EXPECT_TRUE(first->w == w && first->h == h) << at << ": " << first->w << "x" << first->h
                                                            << " where the kind's other frames are " << w
                                                            << "x" << h;
                EXPECT_TRUE(first->w / 16 == 1 && first->h / 16 == 1) << at << ": box is not one tile";
                if (!nframes) nframes = frames(anim).size();
                EXPECT_EQ(frames(anim).size(), nframes) << at << ": frame count differs between headings";
            }
        }
    }
}

// Statuses whose end is driven by their animation must end, and about as
// fast as the game means them to (ticks at 40 a second).
TEST_F(SpritesDat, AnimationsThatEndAStatusFinishInTime) {
    struct timing {
        const char *what;
        int top, kind, status;
        long min, max;
    };
    std::vector<timing> table = {
        {"player breathing", 7, -1, 2, 4, 12},
        {"player kicking", 7, -1, 3, 4, 12},
        {"player raising a pillar", 7, -1, 4, 4, 12},
        {"player dying", 7, -1, 5, 40, 90},
        {"player clearing the map", 7, -1, 6, 40, 90},
        {"hive releasing", 1, 2, 1, 60, 200},
        {"bouncer bouncing", 1, 4, 2, 8, 24},
    };
    for (int k = 0; k <= 4; k++) {
        table.push_back({"baddie drowning", 0, k, 6, 10, 30});
        table.push_back({"baddie shattering", 0, k, 7, 10, 30});
        table.push_back({"baddie sinking", 0, k, 9, 10, 30});
        table.push_back({"baddie emerging", 0, k, 10, 10, 60});
        table.push_back({"baddie kicking", 0, k, 11, 4, 16});
    }
    for (const timing &t : table) {
        actor_set s{t.what, t.top, t.kind, {}};
        for (heading hd : headings) {
            DATAFILE *anim = animation(status_object(s, t.status), hd, false);
            ASSERT_NE(anim, nullptr) << where(t.what, t.kind, t.status, hd);
            long ticks = ticks_to_done(anim);
            EXPECT_GE(ticks, t.min) << where(t.what, t.kind, t.status, hd);
            EXPECT_LE(ticks, t.max) << where(t.what, t.kind, t.status, hd)
                                    << (ticks == LONG_MAX ? ": never ends" : "");
        }
    }
}

// Tiles are copied without see-through pixels: every graphic the levels
// use (ice 0, water beside ice 1 to 6, new ice 7, open water 8) is a
// tile-sized cycle with no index 0 in it.
TEST_F(SpritesDat, TileGraphicsAreOpaqueTiles) {
    for (int g = 0; g <= 8; g++) {
        DATAFILE *anim = child(&sprites[4], std::to_string(g));
        std::string at = "tile graphic " + std::to_string(g);
        std::string problem = check_animation(anim, true);
        ASSERT_EQ(problem, "") << at;
        for (BITMAP *b : frames(anim)) {
            EXPECT_TRUE(b->w == 16 && b->h == 16) << at;
            for (int y = 0; y < b->h; y++)
                for (int x = 0; x < b->w; x++)
                    if (getpixel(b, x, y) == 0) {
                        ADD_FAILURE() << at << ": hole at " << x << "," << y;
                        return;
                    }
        }
    }
}

// The life icons are copied without see-through pixels into the 16-pixel
// status bar: the icon fits it and is drawn on the bar's own colour.
TEST_F(SpritesDat, LifeIconSitsOnTheStatusBar) {
    BITMAP *icon = static_cast<BITMAP *>(sprites[5].dat);
    EXPECT_LE(icon->h, 16);
    EXPECT_LE(3 * icon->w, 320 - 275 - 1);
    for (int y = 0; y < icon->h; y++)
        for (int x = 0; x < icon->w; x++) ASSERT_NE(getpixel(icon, x, y), 0) << x << "," << y;
    EXPECT_EQ(getpixel(icon, 0, 0), 1);
}

// Texts, their outlines and their backgrounds are told apart by lightness.
TEST_F(SpritesDat, PaletteKeepsEveryScreenLegible) {
    struct pair {
        const char *use;
        int a, b, min_gap;
    };
    const pair pairs[] = {
        {"status bar text on the bar", 32, 1, 100},
        {"menu item on the menu", 255, 254, 100},
        {"highlighted item on the menu", 39, 254, 100},
        {"title on the menu", 33, 254, 100},
        {"help text on the help page", 17, 11, 100},
        {"headline on the help page", 39, 11, 100},
        {"title on the game-over page", 33, 12, 100},
        {"highlighted item on the game-over page", 39, 12, 100},
        {"highlighted item on the won page", 39, 8, 100},
        {"key prompt text on its background", 32, 22, 100},
        {"menu item and its outline", 255, 12, 60},
        {"highlighted item and its outline", 39, 7, 60},
        {"title and its outline", 33, 2, 60},
        {"help text and its outline", 17, 1, 60},
        {"floating text and its outline", 22, 254, 60},
        {"floating text and its outline (second colour)", 255, 254, 60},
    };
    for (const pair &p : pairs)
        EXPECT_GE(std::abs(luma(p.a) - luma(p.b)), p.min_gap) << p.use;
    // Floating texts rise over the ice: their outline must stand out on it.
    DATAFILE *ice = child(&sprites[4], "0");
    ASSERT_NE(ice, nullptr);
    BITMAP *b = frames(ice)[0];
    EXPECT_GE(std::abs(luma(getpixel(b, 8, 8)) - luma(254)), 100);
}

// The title screen's pictures go by name in the object after the nine the
// game finds by position: the logo fits beside the title menu (which ends
// at x 110), the floe across the sea band (y 112 to 207) of the picture.
TEST_F(SpritesDat, TitlePicturesFollowTheNineObjects) {
    ASSERT_EQ(sprites[9].type, DAT_FILE);
    const struct {
        const char *name;
        int max_w, max_h;
    } pictures[] = {{"logo", 320 - 116, 56}, {"floe", 300, 84}};
    for (const auto &p : pictures) {
        DATAFILE *anim = child(&sprites[9], p.name);
        ASSERT_EQ(check_animation(anim, true), "") << p.name;
        BITMAP *b = frames(anim)[0];
        EXPECT_LE(b->w, p.max_w) << p.name;
        EXPECT_LE(b->h, p.max_h) << p.name;
    }
}

// The real levels, read by the game's own map reader with these sprites:
// every tile graphic they use is in the datafile, and no actor or tile of
// any level names a picture that is missing.
TEST_F(SpritesDat, EveryLevelFindsItsPictures) {
    if (!exists("run/maps.dat")) GTEST_SKIP() << "run/maps.dat is not built";
    DATAFILE *old_sprites = manager.sprites;
    FILE *old_log = manager.log;
    use_sprites(sprites);
    manager.log = std::tmpfile();
    ASSERT_NE(manager.log, nullptr);
    std::set<int> graphics;
    int levels = 0;
    for (int level = 0; level < 17; level++) {
        std::string name = "run/maps.dat#" + std::to_string(level);
        map *m = construct_map_from_file(name.c_str(), 0);
        if (!m) continue;
        levels++;
        for (int r = 0; r < m->rows; r++)
            for (int c = 0; c < m->cols; c++) {
                graphics.insert(m->tiles[r][c].graphic);
                EXPECT_NE(m->tiles[r][c].sprite, nullptr) << "level " << level << " tile " << r << "," << c;
            }
        destruct_map(m);
    }
    std::string log;
    std::rewind(manager.log);
    for (int ch; (ch = std::fgetc(manager.log)) != EOF;) log += static_cast<char>(ch);
    std::fclose(manager.log);
    use_sprites(old_sprites);
    manager.log = old_log;

    EXPECT_EQ(levels, 17) << log;
    EXPECT_EQ(log.find("sprite"), std::string::npos) << log;
    for (int g : graphics)
        EXPECT_EQ(check_animation(child(&sprites[4], std::to_string(g)), true), "") << "tile graphic " << g;
}

// A frozen baddie keeps its own colours under the frost, so a player can
// tell what will thaw out of a cube: the average colour inside the ice of
// each kind, frozen and sliding, stands apart from every other kind's.
TEST_F(SpritesDat, FrozenKindsDifferInColour) {
    const RGB *pal = static_cast<RGB *>(sprites[6].dat);
    const struct {
        int status;
        const char *name;
    } statuses[] = {{1, "frozen"}, {3, "sliding"}, {2, "thawing"}};
    const int KINDS = static_cast<int>(baddie_kind_count());
    for (const auto &st : statuses) {
        std::vector<std::array<double, 3>> mean(KINDS, std::array<double, 3>{});
        for (int k = 0; k < KINDS; k++) {
            DATAFILE *anim = animation(status_object(every_actor()[k], st.status), {1, 0}, false);
            ASSERT_EQ(check_animation(anim, false), "") << where("baddie", k, st.status, {1, 0});
            BITMAP *b = frames(anim)[0];
            int n = 0;
            // The middle of the cube, inside its rim.
            for (int y = 3; y < b->h - 3; y++)
                for (int x = 3; x < b->w - 3; x++) {
                    int c = getpixel(b, x, y);
                    if (c == 0) continue;
                    mean[k][0] += pal[c].r, mean[k][1] += pal[c].g, mean[k][2] += pal[c].b;
                    n++;
                }
            ASSERT_GT(n, 0) << where("baddie", k, st.status, {1, 0});
            for (double &m : mean[k]) m = m * 4 / n;   // 0..255
        }
        for (int a = 0; a < KINDS; a++)
            for (int b = a + 1; b < KINDS; b++) {
                double d = 0;
                for (int i = 0; i < 3; i++) d += (mean[a][i] - mean[b][i]) * (mean[a][i] - mean[b][i]);
                EXPECT_GE(std::sqrt(d), 40.0) << st.name << " baddie kinds " << a << " and " << b
                                              << " look alike inside the ice";
            }
    }
}
