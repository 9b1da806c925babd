// Goodies and floating texts: collection with its points and texts, the
// hop of a pushed bag, and texts rising and expiring.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/manager.h"
#include "sim/baddie.h"
#include "sim/entity.h"
#include "sim/floating_text.h"
#include "sim/goodie.h"
#include "sim/player.h"
#include "scenario.h"
#include "base/list.h"
#include "sim/map.h"
#include "sim/map_tiles.h"
#include "sim/meetings.h"

namespace {

// Head of the map's goodie list, or nullptr when the map has none.
goodie *first_goodie(map *m) {
    list_node *n = get_iterator(m->goodies);
    return n ? static_cast<goodie *>(n->data) : nullptr;
}

// The floating texts' strings, in the order of the map's points list.
std::vector<std::string> texts(map *m) {
    std::vector<std::string> out;
    for (list_node *n = get_iterator(m->points); n; n = next_iterator(n))
        out.push_back(static_cast<floating_text *>(n->data)->text);
    return out;
}

}  // namespace

TEST(GoodieConstruction, StepDividesTheTileSoAHopLandsOnTheNextTile) {
    // Each expected step divides both tile sides, so a hop lands exactly on the next tile: 18x12
    // gives 6, and 3x3 and 5x7 give only 1.
    struct { uint8_t w, h, step; } cases[] = {
        {16, 16, 4}, {10, 10, 5}, {18, 12, 6}, {3, 3, 1}, {5, 7, 1}, {32, 32, 4},
    };
    for (auto &c : cases) {
        scoped_test_sprites sprites(c.w, c.h);
        map *m = construct_empty_map(nullptr, nullptr, 3, 3, c.w, c.h);
        ASSERT_NE(m, nullptr);
        goodie *g = construct_goodie(GOODIE_BAG, 1, 2, 0, 1, GOODIE_RESTING, m);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->entity->move_speed, c.step) << int(c.w) << "x" << int(c.h);
        // Construction links the goodie into the map's list itself.
        EXPECT_EQ(first_goodie(m), g);
        // The pixel position is the tile column and row times the tile's width and height, e.g. 2
        // * 18 = 36.
        EXPECT_EQ(g->entity->x, 2 * c.w);
        EXPECT_EQ(g->entity->y, 2 * c.h);
        destruct_map(m);
    }
}

TEST(GoodieConstruction, CloneKeepsKindHeadingAndStatus) {
    scenario s({"...", "..."});
    goodie *g = construct_goodie(GOODIE_EXTRA_LIFE, 0, 0, -1, 0, GOODIE_MOVING, s.m);
    ASSERT_NE(g, nullptr);
    goodie *c = clone_goodie(g, s.m, 1, 2);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->kind, GOODIE_EXTRA_LIFE);
    EXPECT_EQ(c->status, GOODIE_MOVING);
    EXPECT_EQ(c->entity->dx, -1);
    // The clone's point_value is checked on its own, apart from kind, heading and status.
    EXPECT_EQ(c->point_value, 0);
    EXPECT_EQ(c->entity->row, 1);
    EXPECT_EQ(c->entity->col, 2);
}

TEST(GoodieCollection, CreditsPointsLivesAndShowsTheirText) {
    struct collect_case {
        const char *name;
        char kind;
        uint8_t multiplier;
        uint32_t score;
        uint8_t lives;
        const char *text;
    };
    // Multiplier 3 on a 3200 bonus credits 9600 and shows "3200x3"; multiplier 0 credits nothing
    // and shows no text at all.
    const collect_case cases[] = {
        {"bag", 'B', 1, 1000, 3, "OK!"},
        {"bonus by the hero", '$', 1, 3200, 3, "3200"},
        {"bonus as a cube's second goodie", '$', 3, 9600, 3, "3200x3"},
        {"extra life by a cube", '+', 3, 0, 4, "1UP"},
        {"bonus with multiplier 0", '$', 0, 0, 3, nullptr},
    };
    for (auto &c : cases) {
        // The row is the hero, an empty tile, the goodie under test, then a bag, and the goodie
        // under test is the one first_goodie returns.
        scenario s({std::string("P.") + c.kind + "B"});
        goodie *g = first_goodie(s.m);
        collect_goodie(g, s.hero(), s.m, c.multiplier);
        EXPECT_EQ(g->status, GOODIE_COLLECTED) << c.name;
        EXPECT_EQ(s.hero()->score, c.score) << c.name;
        EXPECT_EQ(s.hero()->lives, c.lives) << c.name;
        std::vector<std::string> expected;
        if (c.text) expected.push_back(c.text);
        EXPECT_EQ(texts(s.m), expected) << c.name;
        // A goodie is credited once, however many reach it in the tick.
        collect_goodie(g, s.hero(), s.m, 1);
        EXPECT_EQ(s.hero()->score, c.score) << c.name;
        EXPECT_EQ(s.hero()->lives, c.lives) << c.name;
    }
}

TEST(GoodieCollection, WithoutAHeroTheTextStillShows) {
    scenario s({"+.B"});
    goodie *g = first_goodie(s.m);
    // A null hero gets no credit, but the collected status and the text still follow.
    collect_goodie(g, nullptr, s.m, 1);
    EXPECT_EQ(g->status, GOODIE_COLLECTED);
    EXPECT_EQ(texts(s.m), std::vector<std::string>{"1UP"});
}

TEST(GoodieCollection, TheHeroWalkingIntoAGoodieCollectsIt) {
    scenario s({"P$.B"});
    s.hold(16, {SCRIPT_RIGHT});
    EXPECT_EQ(s.hero()->score, 3200u);
    EXPECT_EQ(first_goodie(s.m)->kind, GOODIE_BAG);   // the bonus was removed
    // He walks on over the square it lay on.
    EXPECT_EQ(s.hero()->entity->col, 2);
    EXPECT_EQ(s.hero()->status, PLAYER_WALKING);
}

TEST(GoodieCollection, TheHeroReachesAGoodieByTheBalkDistancePlusOneAtMostATile) {
    // The hero walks right at 2 pixels a tick towards a bonus one 16-pixel
    // tile away; it is his once his next step overlaps it by balk_x + 1,
    // but never more than the whole tile.
    struct { uint16_t balk_x; int tick; } cases[] = {{0, 1}, {6, 4}, {40, 8}, {65535, 8}};
    for (auto &c : cases) {
        scenario s({"P$.B"});
        manager.balk_x = c.balk_x;
        int collected_at = 0;
        // Stops at the first tick that scores, or after ten ticks; a value of 0 means the hero
        // never collected it.
        for (int t = 1; t <= 10 && collected_at == 0; ++t) {
            s.hold(1, {SCRIPT_RIGHT});
            if (s.hero()->score != 0) collected_at = t;
        }
        EXPECT_EQ(collected_at, c.tick) << "balk_x " << c.balk_x;
    }
}

TEST(GoodieHop, APushedBagHopsToTheFirstFreeTile) {
    // A cube sliding right hits the bag at (1, 2) and pushes it with the
    // reverse of its heading: (-1, 0).
    struct { const char *name; std::vector<std::string> field; int col; int dx; } cases[] = {
        {"left is free: over the cube", {"....", "..B.", "...."}, 1, -1},
        {"left is water: the other way", {"....", ".~B.", "...."}, 3, 1},
        {"both blocked: the other way still", {"....", ".~B~", "...."}, 3, 1},
    };
    for (auto &c : cases) {
        scenario s(c.field);
        goodie *g = first_goodie(s.m);
        // The push is (-1, 0), the reverse of the cube's heading; blocked on that side, the bag
        // hops the other way.
        move_goodie(g, s.m, -1, 0);
        EXPECT_EQ(g->status, GOODIE_MOVING) << c.name;
        EXPECT_EQ(g->entity->dx, c.dx) << c.name;
        // The first 4-pixel step is taken at once, so a hop to the left shows offset 12 (16 - 4)
        // and one to the right shows 4.
        EXPECT_EQ(g->entity->x_offset, c.dx < 0 ? 12 : 4) << c.name;   // first step at once
        // Three more 4-pixel steps make 16 pixels, one whole tile, which leaves the offset back at
        // 0.
        for (int i = 0; i < 3; ++i) do_goodie_logic(g, s.m);
        EXPECT_EQ(g->entity->col, c.col) << c.name;
        EXPECT_EQ(g->entity->x_offset, 0) << c.name;
        do_goodie_logic(g, s.m);   // squared: the hop is over
        EXPECT_EQ(g->status, GOODIE_RESTING) << c.name;
        EXPECT_EQ(g->entity->speed, 0) << c.name;
    }
}

TEST(GoodieHop, OnlyARestingGoodieHopsAndAHopIntoTheHeroIsCollected) {
    scenario s({"P.B."});
    goodie *g = first_goodie(s.m);
    set_goodie_status(g, GOODIE_COLLECTED);
    move_goodie(g, s.m, -1, 0);
    // A goodie that is not resting ignores the push, so its speed stays 0.
    EXPECT_EQ(g->entity->speed, 0);

    scenario t({".PB.", "...."});
    g = first_goodie(t.m);
    // The hero's tile is never free for a goodie, so it would go right; make
    // it go left into him anyway, as the last choice does.
    set_heading(g->entity, -1, 0);
    set_goodie_status(g, GOODIE_MOVING);
    // One step is taken by hand first, so the next logic tick finds the goodie overlapping the
    // hero.
    step_entity(g->entity, g->entity->speed, t.m);
    do_goodie_logic(g, t.m);
    EXPECT_EQ(g->status, GOODIE_COLLECTED);
    EXPECT_EQ(t.hero()->score, 1000u);
}

TEST(GoodiePredicates, WhatAGoodieCannotShareATileWith) {
    for (uint32_t st = 0; st <= 12; ++st)
        EXPECT_EQ(goodie_baddie_coll(GOODIE_BAG, 0, st), st != 3 && st != 4 && st != 8) << st;
    for (uint32_t k = 0; k <= 6; ++k) EXPECT_EQ(goodie_feature_coll(GOODIE_BAG, k, 0), k != 6);
    EXPECT_TRUE(goodie_goodie_coll(GOODIE_BAG, GOODIE_BONUS, 0));
    EXPECT_TRUE(goodie_player_coll(GOODIE_BAG, PLAYER_DYING));
    EXPECT_FALSE(goodie_tile_coll(GOODIE_BAG, TILE_ICE));
    EXPECT_TRUE(goodie_tile_coll(GOODIE_BAG, TILE_WATER));
}

TEST(FloatingText, RisesAndExpiresAfterItsLife) {
    // It starts at y 100 and moves up 1 a tick; with a life of 30 the update reports it expired on
    // the 31st call, when y is 100 - 31 = 69.
    floating_text *t = construct_floating_text("x", 10, 100, 0, -1, 30);
    ASSERT_NE(t, nullptr);
    int updates = 1;
    while (!update_floating_text(t)) ++updates;
    EXPECT_EQ(updates, 31);
    EXPECT_EQ(t->y, 69);
    EXPECT_EQ(t->x, 10);
    destruct_floating_text(t);

    // A life of 0 expires on the very first update.
    t = construct_floating_text("x", 0, 0, 1, 1, 0);
    EXPECT_TRUE(update_floating_text(t));
    destruct_floating_text(t);
}

TEST(FloatingText, KeepsItsOwnCopyOfTheText) {
    char buffer[8];
    std::strcpy(buffer, "500");
    // The text is copied at construction, so rewriting the caller's buffer afterwards leaves it
    // unchanged.
    floating_text *t = construct_floating_text(buffer, 0, 0, 0, -1, 30);
    std::strcpy(buffer, "999");
    EXPECT_STREQ(t->text, "500");
    destruct_floating_text(t);
}

TEST(FloatingText, ShownCentredHalfATileRightOfTheSpriteAndRemovedWhenExpired) {
    scenario s({"P.B."});
    entity *e = s.hero()->entity;
    show_floating_text(s.m, e, "1UP");
    floating_text *t = static_cast<floating_text *>(get_iterator(s.m->points)->data);
    // Centred on a point 8 pixels right of the sprite, half of a 16-pixel tile.
    EXPECT_EQ(t->x, e->draw_x + 8 - text_length(font, "1UP") / 2);
    EXPECT_EQ(t->y, e->draw_y);
    EXPECT_EQ(t->life, 30);
    // After 30 ticks the text is still shown, and the 31st tick removes it from the map, matching
    // the count of 31 updates above.
    s.hold(30);
    EXPECT_EQ(texts(s.m).size(), 1u);
    s.hold(1);
    EXPECT_TRUE(texts(s.m).empty());
}
