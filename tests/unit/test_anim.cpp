// Animation from the sprite datafile: lookup by kind, status and heading,
// the general rule's timing and done reports, the projectile and tile
// cycles, and survival of a broken datafile.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/manager.h"
#include "sim/baddie.h"
#include "sim/entity.h"
#include "sim/feature.h"
#include "sim/goodie.h"
#include "sim/player.h"
#include "sim/projectile.h"
#include "test_sprites.h"
#include "base/list.h"
#include "sim/anim.h"
#include "sim/map_anim.h"
#include "sim/map.h"
#include "world/sprite_tables.h"

namespace {

using props = std::vector<std::pair<std::string, std::string>>;

// Frame bitmaps of anim_item are filled with 16 + their index, so the
// picture an entity shows tells which frame it is.
int shown_frame(const void *sprite) { return sprite ? getpixel(sprite_bitmap(sprite), 0, 0) - 16 : -1; }

// A bitmap frame carrying its own properties.
dat_item frame_item(int index, props p = {}) {
    dat_item f = bitmap_item(std::to_string(index), 16, 16, 16 + index);
    f.props = std::move(p);
    return f;
}

// One hero status served by `anim` whatever the heading.
DATAFILE *player_sprites(uint32_t status, dat_item anim) {
    return make_sprites_with(
        {{SPR_PLAYER, nested_item("player", {any_heading_item(std::to_string(status), std::move(anim))})}});
}

struct test_player {
    entity e{};
    player p{};
    explicit test_player(uint32_t status) {
        p.entity = &e;
        p.status = status;
    }
};

// Reads back what has been written to a temporary log.
struct captured_log {
    FILE *old = manager.log;
    FILE *file = std::tmpfile();
    captured_log() { manager.log = file; }
    ~captured_log() {
        manager.log = old;
        std::fclose(file);
    }
    std::string text() {
        std::fflush(file);
        std::rewind(file);
        std::string s;
        for (int c; (c = std::fgetc(file)) != EOF;) s += static_cast<char>(c);
        return s;
    }
};

int count_of(const std::string &text, const std::string &part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) n++;
    return n;
}

}  // namespace

// NTIC 3, NFRA 2, NPLA 2: each frame for three calls, two plays, and the
// dying hero's handler (which finishes him) runs on the twelfth call.
TEST(Anim, GeneralRuleShowsEachFrameForNticCallsAndReportsDoneAfterNpla) {
    scoped_test_sprites s(player_sprites(PLAYER_DYING, anim_item("d", 2, 12, 20, "3", "2", "2")));
    test_player t(PLAYER_DYING);
    const int expected[12] = {0, 0, 0, 1, 1, 1, 0, 0, 0, 1, 1, 1};
    for (int call = 0; call < 12; call++) {
        EXPECT_EQ(t.p.status, PLAYER_DYING) << "done too early, before call " << call + 1;
        animate_player(&t.p);
        EXPECT_EQ(shown_frame(t.e.sprite), expected[call]) << "call " << call + 1;
    }
    EXPECT_EQ(t.p.status, PLAYER_FINISHED);
    EXPECT_EQ(t.e.width, 12);
    EXPECT_EQ(t.e.height, 20);
    EXPECT_EQ(t.e.plays, 0);
    EXPECT_EQ(t.e.frame, 0);

    // The final status is never animated: nothing changes any more.
    const void *last = t.e.sprite;
    t.e.frame_ticks = 2;
    animate_player(&t.p);
    EXPECT_EQ(t.e.sprite, last);
    EXPECT_EQ(t.e.frame_ticks, 2);
}

// When the done handler runs, for NTIC 1 and NFRA 2, by NPLA and by an
// animation object without a usable NTIC.
TEST(Anim, PlaysBeforeDoneFollowNplaAndNtic) {
    struct row {
        const char *ntic;
        const char *npla;
        int done_on_call;   // 0: never within 40 calls
    } rows[] = {
        {"1", nullptr, 2},   // no NPLA: done after every play
        {"1", "0", 2},
        {"1", "3", 6},
        {"1", "2 plays", 4},   // only the leading digits count
        {"1", "i", 0},         // loops for ever
        {nullptr, "1", 0},     // no NTIC: a still picture
        {"x", "1", 0},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(std::string("NTIC ") + (r.ntic ? r.ntic : "-") + ", NPLA " + (r.npla ? r.npla : "-"));
        scoped_test_sprites s(player_sprites(PLAYER_DYING, anim_item("d", 2, 16, 16, r.ntic, "2", r.npla)));
        test_player t(PLAYER_DYING);
        int done_on = 0;
        for (int call = 1; call <= 40 && !done_on; call++) {
            animate_player(&t.p);
            if (t.p.status == PLAYER_FINISHED) done_on = call;
        }
        EXPECT_EQ(done_on, r.done_on_call);
    }
}

// A frame's own NTIC overrides the animation's; one beginning with i holds
// that frame for ever and the animation never reports done.
TEST(Anim, FrameNticOverridesAndFreezes) {
    dat_item anim = nested_item("d",
                                {frame_item(0, {{"NTIC", "2"}}), frame_item(1), frame_item(2, {{"NTIC", "inf"}})},
                                {{"NTIC", "5"}, {"NFRA", "3"}});
    scoped_test_sprites s(player_sprites(PLAYER_DYING, std::move(anim)));
    test_player t(PLAYER_DYING);
    std::vector<int> seen;
    for (int call = 0; call < 12; call++) {
        animate_player(&t.p);
        seen.push_back(shown_frame(t.e.sprite));
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2}));
    for (int call = 0; call < 100; call++) animate_player(&t.p);
    EXPECT_EQ(t.e.frame_ticks, 0);
    EXPECT_EQ(shown_frame(t.e.sprite), 2);
    EXPECT_EQ(t.p.status, PLAYER_DYING);
}

// Two heading levels: "=" / "!" by dx, then "+" / "-" by dy; projectiles
// name the first level "==" / "!=". Each leaf shows its own colour.
TEST(Anim, HeadingPicksTheAnimation) {
    auto leaf = [](const std::string &name, int colour) {
        return nested_item(name, {bitmap_item("0", 16, 16, colour)}, {{"NTIC", "d"}, {"NFRA", "1"}});
    };
    auto headings = [&](const std::string &status, const std::string &still, const std::string &moving) {
        return nested_item(status, {nested_item(still, {leaf("+", 1), leaf("-", 2)}),
                                    nested_item(moving, {leaf("+", 3), leaf("-", 4)})});
    };
    scoped_test_sprites s(make_sprites_with(
        {{SPR_BADDIES, nested_item("b", {nested_item("0", {}), nested_item("1", {headings("5", "=", "!")})})},
         {SPR_GOODIES, nested_item("g", {nested_item("1", {
            any_heading_item("0", anim_item("d", 2, 16, 16, "1", "3", "1"))})})},        // NFRA past the frames
        {SPR_PROJECTILES, nested_item("p", {nested_item("0", {headings("1", "==", "!=")})})}}));

    struct row {
        int8_t dx, dy;
        int colour;
    } rows[] = {{-1, 0, 4}, {1, 0, 4}, {0, 1, 1}, {0, -1, 2}, {0, 0, 2}};
    for (const row &r : rows) {
        SCOPED_TRACE(testing::Message() << "heading " << int(r.dx) << "," << int(r.dy));
        entity be{};
        be.dx = r.dx;
        be.dy = r.dy;
        baddie b{&be, BADDIE_PUSHER, BADDIE_WALKING, 0, 0, 0, 0, nullptr, 0, 0};
        animate_baddie(&b, nullptr);
        ASSERT_NE(be.sprite, nullptr);
        EXPECT_EQ(getpixel(sprite_bitmap(be.sprite), 0, 0), r.colour);

        entity pe{};
        pe.dx = r.dx;
        pe.dy = r.dy;
        projectile p{&pe, PROJECTILE_BREATH, PROJECTILE_FLYING, 0, nullptr};
        animate_projectile(&p);
        ASSERT_NE(pe.sprite, nullptr);
        EXPECT_EQ(getpixel(sprite_bitmap(pe.sprite), 0, 0), r.colour);
    }
}

// A first object named with a leading d serves every heading, at either
// level; the other level still chooses by heading. The marker is the
// lower-case d only: "Down" is just a name.
TEST(Anim, LeadingDServesEveryHeading) {
    auto leaf = [](const std::string &name, int colour) {
        return nested_item(name, {bitmap_item("0", 16, 16, colour)}, {{"NFRA", "1"}});
    };
    scoped_test_sprites s(make_sprites_with({{SPR_FEATURES,
        nested_item("f", {nested_item("0", {
            any_heading_item("0", leaf("d", 7)),
            nested_item("1", {nested_item("down", {leaf("+", 8), leaf("-", 9)}),
                              nested_item("!", {leaf("+", 1), leaf("-", 1)})}),
            nested_item("2", {nested_item("=", {leaf("+", 1), leaf("-", 1)}),
                              nested_item("!", {leaf("dd", 10), leaf("+", 1), leaf("-", 1)})}),
        }), nested_item("1", {
            nested_item("0", {nested_item("Down", {leaf("+", 1), leaf("-", 1)}),
                              nested_item("=", {leaf("+", 11), leaf("-", 12)}),
                              nested_item("!", {leaf("Dd", 1), leaf("+", 13), leaf("-", 14)})}),
        })})}}));

    struct row {
        uint32_t kind, status;
        int8_t dx, dy;
        int colour;
    } rows[] = {
        {0, 0, -1, 0, 7}, {0, 0, 1, 0, 7}, {0, 0, 0, 1, 7}, {0, 0, 0, -1, 7},
        {0, 1, -1, 0, 9}, {0, 1, 0, 1, 8},   // "down" begins with d: taken for any dx
        {0, 2, 1, 0, 10}, {0, 2, -1, 0, 10},
        {1, 0, 0, 1, 11}, {1, 0, 0, -1, 12}, {1, 0, 1, 0, 14}, {1, 0, -1, 0, 14},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(testing::Message() << "kind " << r.kind << " status " << r.status
                                        << " heading " << int(r.dx) << "," << int(r.dy));
        entity e{};
        e.dx = r.dx;
        e.dy = r.dy;
        feature f{&e, r.kind, r.status, nullptr};
        animate_feature(&f, nullptr);
        ASSERT_NE(e.sprite, nullptr);
        EXPECT_EQ(getpixel(sprite_bitmap(e.sprite), 0, 0), r.colour);
    }
}

// Projectiles: NTIC 2 and NFRA 3 show 0, 0, 1, 1, 2, 2 and close the cycle
// (handler call, ticks back to 0) on every sixth call; NTIC d shows frame 0
// and never counts. A counter left past the cycle starts it again.
TEST(Anim, ProjectileCycle) {
    auto sprites = [](const char *ntic) {
        return make_sprites_with({{SPR_PROJECTILES, nested_item("p", {nested_item("0", {
            any_heading_item("1", anim_item("d", 3, 16, 16, ntic, "3", nullptr))})})}});
    };
    {
        scoped_test_sprites s(sprites("2"));
        entity e{};
        projectile p{&e, PROJECTILE_BREATH, PROJECTILE_FLYING, 0, nullptr};
        std::vector<int> frames, ticks;
        for (int call = 0; call < 12; call++) {
            animate_projectile(&p);
            frames.push_back(shown_frame(e.sprite));
            ticks.push_back(e.frame_ticks);
        }
        EXPECT_EQ(frames, (std::vector<int>{0, 0, 1, 1, 2, 2, 0, 0, 1, 1, 2, 2}));
        EXPECT_EQ(ticks, (std::vector<int>{1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 0}));

        e.frame_ticks = 40;
        animate_projectile(&p);
        EXPECT_EQ(shown_frame(e.sprite), 0);
        EXPECT_EQ(e.frame_ticks, 1);
    }
    {
        scoped_test_sprites s(sprites("d"));
        entity e{};
        e.frame_ticks = 3;
        projectile p{&e, PROJECTILE_BREATH, PROJECTILE_FLYING, 0, nullptr};
        for (int call = 0; call < 10; call++) {
            animate_projectile(&p);
            EXPECT_EQ(shown_frame(e.sprite), 0);
            EXPECT_EQ(e.frame_ticks, 0);
        }
    }
}

// Tiles cycle by their graphic number for ever; NTIC d holds frame 0 and
// leaves the tick count alone.
TEST(Anim, TileCycle) {
    scoped_test_sprites s(make_sprites_with({{SPR_TILES, nested_item("t", {
        anim_item("3", 2, 16, 16, "2", "2", nullptr), anim_item("4", 2, 16, 16, "d", "2", nullptr)})}}));
    tile t{TILE_WATER, 0, 16, 3, nullptr, 0};
    std::vector<int> frames;
    for (int call = 0; call < 9; call++) {
        animate_tile(&t);
        frames.push_back(shown_frame(t.sprite));
    }
    EXPECT_EQ(frames, (std::vector<int>{0, 0, 1, 1, 0, 0, 1, 1, 0}));

    t.graphic = 4;
    t.anim_ticks = 3;
    animate_tile(&t);
    animate_tile(&t);
    EXPECT_EQ(shown_frame(t.sprite), 0);
    EXPECT_EQ(t.anim_ticks, 3);
}

// Each kind's final status leaves the sprite and the counters untouched.
TEST(Anim, FinalStatusesAreNotAnimated) {
    scoped_test_sprites s;
    entity e{};
    e.frame_ticks = 1;
    e.frame = 1;
    e.plays = 0;
    baddie b{&e, BADDIE_WANDERER, BADDIE_GONE, 0, 0, 0, 0, nullptr, 0, 0};
    feature f{&e, FEATURE_HIVE, FEATURE_REMOVED, nullptr};
    goodie g{&e, GOODIE_BONUS, GOODIE_COLLECTED, 0};
    player p{&e, PLAYER_FINISHED, 0, 0, 0, 0, 0, 0, 0};
    projectile pr{&e, PROJECTILE_BREATH, PROJECTILE_SPENT, 0, nullptr};
    animate_baddie(&b, nullptr);
    animate_feature(&f, nullptr);
    animate_goodie(&g);
    animate_player(&p);
    animate_projectile(&pr);
    EXPECT_EQ(e.sprite, nullptr);
    EXPECT_EQ(e.frame_ticks, 1);
    EXPECT_EQ(e.frame, 1);
}

// A feature's status change keeps its counters; when the new status has
// fewer frames than the index reached, its animation starts over.
TEST(Anim, FeatureFrameBeyondNewStatusRestarts) {
    scoped_test_sprites s(make_sprites_with({{SPR_FEATURES, nested_item("f", {nested_item("0", {
        any_heading_item("0", anim_item("d", 2, 16, 16, "2", "2", nullptr)),
        any_heading_item("1", anim_item("d", 4, 16, 16, "1", "4", "i"))})})}}));
    entity e{};
    feature f{&e, FEATURE_PILLAR, FEATURE_RELEASING, nullptr};
    for (int call = 0; call < 3; call++) animate_feature(&f, nullptr);
    ASSERT_EQ(e.frame, 3);
    f.status = FEATURE_IDLE;
    animate_feature(&f, nullptr);
    EXPECT_EQ(shown_frame(e.sprite), 0);
    EXPECT_EQ(e.frame, 0);
    EXPECT_EQ(e.frame_ticks, 1);
}

// A datafile that lacks what a lookup names, or the timing an advancing
// animation needs, costs one error line per path, never a crash; the actor
// keeps its last picture, and a status that waits for its animation still
// moves on.
TEST(Anim, BrokenDatafileIsLoggedOnceAndKeepsThePicture) {
    captured_log log;
    scoped_test_sprites s(make_sprites_with({
        {SPR_PLAYER, nested_item("player", {
            any_heading_item("2", anim_item("d", 2, 16, 16, "1", nullptr, nullptr)),   // no NFRA
            nested_item("4", {nested_item("=", {})}),                                  // no heading objects
        })},
        {SPR_GOODIES, nested_item("g", {nested_item("1", {
            any_heading_item("0", anim_item("d", 2, 16, 16, "1", "3", "1"))})})},        // NFRA past the frames
        {SPR_PROJECTILES, nested_item("p", {nested_item("0", {
            any_heading_item("1", anim_item("d", 2, 16, 16, "0", "2", nullptr))})})},  // NTIC 0 on a cycle
        {SPR_TILES, nested_item("t", {anim_item("1", 1, 16, 16, "3", nullptr, nullptr)})},  // no NFRA on a cycle
    }));

    // Unknown status: nothing to show, and the animation counts as played
    // out, so the hero, who stands still, goes back to standing.
    test_player missing(PLAYER_WALKING);
    test_player no_heading(PLAYER_RAISING);
    for (int call = 0; call < 5; call++) {
        animate_player(&missing.p);
        animate_player(&no_heading.p);
    }
    EXPECT_EQ(missing.e.sprite, nullptr);
    EXPECT_EQ(no_heading.e.sprite, nullptr);
    EXPECT_EQ(missing.p.status, PLAYER_STANDING);
    EXPECT_EQ(no_heading.p.status, PLAYER_STANDING);

    // Without NFRA the two frames there make one play; the last one stays
    // up after the breath has ended.
    test_player no_nfra(PLAYER_BREATHING);
    for (int call = 0; call < 5; call++) animate_player(&no_nfra.p);
    EXPECT_EQ(shown_frame(no_nfra.e.sprite), 1);
    EXPECT_EQ(no_nfra.p.status, PLAYER_STANDING);

    // NFRA 3 with two frames: frame 1 stays up while frame 2 is due, and
    // the animation still comes to its end.
    entity ge{};
    goodie g{&ge, GOODIE_BONUS, GOODIE_RESTING, 0};
    for (int call = 0; call < 3; call++) animate_goodie(&g);
    EXPECT_EQ(shown_frame(ge.sprite), 1);
    EXPECT_EQ(ge.frame, 0);   // the play has ended and been reported:
    EXPECT_EQ(ge.plays, 0);   // plays went to 1 and back after the handler

    entity pe{};
    projectile pr{&pe, PROJECTILE_BREATH, PROJECTILE_FLYING, 0, nullptr};
    tile t{TILE_ICE, 0, 16, 1, nullptr, 0};
    tile unknown{TILE_ICE, 0, 16, 9, nullptr, 0};
    for (int call = 0; call < 5; call++) {
        animate_projectile(&pr);
        animate_tile(&t);
        animate_tile(&unknown);
    }
    EXPECT_EQ(pe.sprite, nullptr);
    EXPECT_EQ(t.sprite, nullptr);

    std::string text = log.text();
    EXPECT_EQ(count_of(text, "ERROR:"), 8) << text;
    EXPECT_EQ(count_of(text, "\"7/1\""), 1) << text;
    EXPECT_EQ(count_of(text, "\"7/4/=/-\""), 1) << text;
    EXPECT_EQ(count_of(text, "\"7/0\""), 1) << text;   // standing, missing too
    EXPECT_EQ(count_of(text, "\"7/2/d/d\" has no NFRA"), 1) << text;
    EXPECT_EQ(count_of(text, "\"3/1/0/d/d\" has no frame 2"), 1) << text;
    EXPECT_EQ(count_of(text, "\"8/0/1/d/d\" has no positive NTIC"), 1) << text;
    EXPECT_EQ(count_of(text, "\"4/1\" has no NFRA"), 1) << text;
    EXPECT_EQ(count_of(text, "\"4/9\""), 1) << text;
}

// Statuses that wait for an animation the datafile lacks, or one without
// NFRA, still end: the dying hero reaches his end (Escape is refused while he
// dies, so the game would hang), a sinking cube makes its ice, an emerging
// baddie stands. A constructor's own call never ends one, since the actor is
// not on the map yet.
TEST(Anim, WaitingStatusesEndWithoutTheirAnimation) {
    struct row {
        const char *name;
        dat_item hero_dying;
    } rows[] = {
        {"no dying animation", nested_item("9", {})},
        {"dying without NFRA", any_heading_item("5", anim_item("d", 3, 16, 16, "2", nullptr, nullptr))},
    };
    for (row &r : rows) {
        SCOPED_TRACE(r.name);
        scoped_test_sprites s(make_sprites_with({{SPR_PLAYER, nested_item("player", {r.hero_dying})}}));
        test_player t(PLAYER_DYING);
        int calls = 0;
        while (t.p.status != PLAYER_FINISHED && calls < 100) {
            animate_player(&t.p);
            calls++;
        }
        EXPECT_EQ(t.p.status, PLAYER_FINISHED);
        EXPECT_LE(calls, 6);
    }

    // A cube sinking into water and a baddie emerging, with no baddie
    // pictures at all.
    scoped_test_sprites s(make_sprites_with({}));
    tile row[2] = {{TILE_WATER, 0, 16, 0, nullptr, 0}, {TILE_WATER, 16, 16, 0, nullptr, 0}};
    tile *rows2[1] = {row};
    map m{};
    m.tiles = rows2;
    m.rows = 1;
    m.cols = 2;
    m.tile_width = m.tile_height = 16;
    m.baddies = construct_list();
    m.features = construct_list();
    m.goodies = construct_list();
    m.projectiles = construct_list();
    m.points = construct_list();
    baddie *sinking = construct_baddie(BADDIE_CUBE, 0, 1, 0, 1, BADDIE_SINKING, nullptr, &m);
    baddie *emerging = construct_baddie(BADDIE_PUSHER, 0, 0, 0, 1, BADDIE_EMERGING, nullptr, &m);
    ASSERT_NE(sinking, nullptr);
    ASSERT_NE(emerging, nullptr);
    EXPECT_EQ(sinking->status, BADDIE_SINKING);   // untouched by its constructor
    EXPECT_EQ(row[0].type, TILE_WATER);
    animate_baddie(sinking, &m);
    animate_baddie(emerging, &m);
    EXPECT_EQ(sinking->status, BADDIE_GONE);
    EXPECT_EQ(row[1].type, TILE_ICE);
    EXPECT_EQ(row[0].type, TILE_WATER);
    EXPECT_EQ(emerging->status, BADDIE_STANDING);
    for (list_node *n = get_iterator(m.baddies); n != nullptr; n = next_iterator(n))
        destruct_baddie(static_cast<baddie *>(n->data));
    for (list *l : {m.baddies, m.features, m.goodies, m.projectiles, m.points}) destruct_list(l);
}

// One pass animates every tile and every actor once, goodies excepted:
// they keep the picture their constructor chose.
TEST(Anim, MapPassAnimatesAllButGoodies) {
    scoped_test_sprites s;
    tile row[2] = {{TILE_ICE, 0, 16, 1, nullptr, 0}, {TILE_WATER, 16, 16, 0, nullptr, 0}};
    tile *rows[1] = {row};
    entity pe{}, be{}, fe{}, ge{}, je{};
    player p{&pe, PLAYER_STANDING, 0, 0, 0, 0, 0, 0, 0};
    baddie b{&be, BADDIE_CHASER, BADDIE_WALKING, 0, 0, 0, 0, nullptr, 0, 0};
    feature f{&fe, FEATURE_BLOCK, FEATURE_IDLE, nullptr};
    goodie g{&ge, GOODIE_BAG, GOODIE_RESTING, 0};
    projectile j{&je, PROJECTILE_BREATH, PROJECTILE_FLYING, 0, nullptr};
    list baddies{}, features{}, goodies{}, projectiles{}, points{};
    list_node bn{nullptr, &b, 0}, fn{nullptr, &f, 0}, gn{nullptr, &g, 0}, jn{nullptr, &j, 0};
    baddies.head = baddies.tail = &bn;
    features.head = features.tail = &fn;
    goodies.head = goodies.tail = &gn;
    projectiles.head = projectiles.tail = &jn;
    map m{};
    m.tiles = rows;
    m.rows = 1;
    m.cols = 2;
    m.tile_width = m.tile_height = 16;
    m.player = &p;
    m.baddies = &baddies;
    m.features = &features;
    m.goodies = &goodies;
    m.projectiles = &projectiles;
    m.points = &points;

    animate_map(&m);
    EXPECT_NE(row[0].sprite, nullptr);
    EXPECT_NE(row[1].sprite, nullptr);
    for (entity *e : {&pe, &be, &fe, &je}) {
        EXPECT_NE(e->sprite, nullptr);
        EXPECT_EQ(e->frame_ticks, 1);
    }
    EXPECT_EQ(ge.sprite, nullptr);
    EXPECT_EQ(ge.frame_ticks, 0);

    m.player = nullptr;   // a map without a hero is fine too
    animate_map(&m);
    EXPECT_EQ(pe.frame_ticks, 1);
    EXPECT_EQ(be.frame_ticks, 2);
}

// Each animation is looked up once and remembered, for the datafile in use
// only: another datafile put in use is used from the next call, and one
// changed in place is read afresh when it is put in use again.
// Kinds and statuses of any size are found like the usual ones.
TEST(Anim, LookupsFollowTheDatafileInUse) {
    DATAFILE *old = manager.sprites;
    DATAFILE *a = player_sprites(PLAYER_DYING, anim_item("d", 2, 16, 16, "3", "2", "i"));
    DATAFILE *b = player_sprites(PLAYER_DYING, anim_item("d", 2, 10, 12, "3", "2", "i"));
    test_player t(PLAYER_DYING);
    use_sprites(a);
    animate_player(&t.p);
    EXPECT_EQ(t.e.width, 16);
    use_sprites(b);
    animate_player(&t.p);
    EXPECT_EQ(t.e.width, 10);
    use_sprites(a);
    animate_player(&t.p);
    EXPECT_EQ(t.e.width, 16);
    EXPECT_EQ(t.e.frame_ticks, 0);   // three calls of NTIC 3: on to frame 1
    EXPECT_EQ(t.e.frame, 1);

    // NTIC 3 becomes 1 in place: nothing changes until it is read again.
    DATAFILE *anim = find_datafile_object(a, "player/5/d/d");
    ASSERT_NE(anim, nullptr);
    for (DATAFILE_PROPERTY *p = anim->prop; p->type != DAT_END; p++)
        if (p->type == DAT_ID('N', 'T', 'I', 'C')) p->dat[0] = '1';
    animate_player(&t.p);
    EXPECT_EQ(t.e.frame, 1);   // still NTIC 3
    use_sprites(a);
    animate_player(&t.p);
    EXPECT_EQ(t.e.frame, 0);   // frame 1 shown for one call, then back to 0
    EXPECT_EQ(shown_frame(t.e.sprite), 1);
    free_test_datafile(a);
    free_test_datafile(b);
    use_sprites(old);

    struct row {
        uint32_t kind, status;
        int8_t dx, dy;
        int frames;   // of the animation that must be shown
    } rows[] = {
        {3, 2, 0, 1, 2},          // in the table
        {300, 2, 0, 1, 3},        // beyond it: a damaged level's numbers
        {4, 70000, 1, 0, 4},
        {301, 70000, 0, -1, 5},
    };
    // Each kind's status has the wanted animation and, beside it, the one
    // of the other vertical heading.
    std::vector<dat_item> kinds;
    for (const row &r : rows) {
        dat_item status = nested_item(std::to_string(r.status), {nested_item(r.dx ? "!" : "=", {
            anim_item(r.dy > 0 ? "+" : "-", r.frames, 16, 16, "1", std::to_string(r.frames).c_str(), "i"),
            anim_item(r.dy > 0 ? "-" : "+", 1, 16, 16, "1", "1", "i")})});
        kinds.push_back(nested_item(std::to_string(r.kind), {std::move(status)}));
    }
    scoped_test_sprites s(make_sprites_with({{SPR_FEATURES, nested_item("f", std::move(kinds))}}));
    for (const row &r : rows) {
        SCOPED_TRACE(std::to_string(r.kind) + "/" + std::to_string(r.status));
        entity e{};
        e.dx = r.dx;
        e.dy = r.dy;
        feature f{&e, r.kind, r.status, nullptr};
        for (int call = 0; call < r.frames; call++) animate_feature(&f, nullptr);
        EXPECT_EQ(shown_frame(e.sprite), r.frames - 1);
    }
}
