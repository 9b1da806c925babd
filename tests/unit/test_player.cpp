// The hero: construction, statuses, walking square by square with balk
// forgiveness for stops and turns, and what stops or kills him.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/manager.h"
#include "sim/baddie.h"
#include "sim/entity.h"
#include "sim/player.h"
#include "scenario.h"
#include "base/list.h"
#include "sim/map.h"
#include "sim/meetings.h"

namespace {

// Holds the grid square and the pixel offsets inside it, so a test can check in one comparison
// both which square the hero is on and how far he has gone toward the next one.
struct position {
    int row, col, x_offset, y_offset;
};

// Copies the four position numbers from the hero's entity, so expectations can be written as one
// position literal.
position where(const player *p) {
    return {p->entity->row, p->entity->col, p->entity->x_offset, p->entity->y_offset};
}

// EXPECT_EQ on two position values needs this equality.
bool operator==(const position &a, const position &b) {
    return a.row == b.row && a.col == b.col && a.x_offset == b.x_offset && a.y_offset == b.y_offset;
}

// Lets gtest print a position by name when a comparison fails, instead of as raw bytes.
std::ostream &operator<<(std::ostream &os, const position &p) {
    return os << "(row " << p.row << ", col " << p.col << ", x_offset " << p.x_offset
              << ", y_offset " << p.y_offset << ")";
}

// A 32-pixel-tile ice field with the hero in the middle.
// The bag in the corner keeps the level from being cleared at once.
const std::vector<std::string> open_field = {
    ".......",
    ".......",
    "...P...",
    ".......",
    "......B",
};

}  // namespace

TEST(PlayerConstruction, StartsWithTheHerosLimitsAndIsPlacedOnTheMap) {
    scenario s({"....", ".P..", "...."});
    player *p = s.hero();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->status, PLAYER_STANDING);
    EXPECT_EQ(p->entity->move_speed, 2);
    EXPECT_EQ(p->entity->speed, 0);
    EXPECT_EQ(p->breaths, 0);
    EXPECT_EQ(p->max_breaths, 2);
    EXPECT_EQ(p->breath_speed, 8);
    EXPECT_EQ(p->breath_range, 5);
    EXPECT_EQ(p->kick_speed, 8);
    EXPECT_EQ(p->lives, 3);
    EXPECT_EQ(p->score, 0u);
    EXPECT_EQ(p->entity->x, 16);
    EXPECT_EQ(p->entity->y, 32);
    EXPECT_EQ(p->entity->bb_cols, 1);
    EXPECT_NE(p->entity->sprite, nullptr);   // the first animation step ran
}

// construct_player is given no map here, so the original exists on its own and only the clone is
// placed on the scenario's map.
TEST(PlayerConstruction, CloneKeepsHeadingStatusAndLivesButNotScoreOrBreaths) {
    scenario s({"....", "...."});
    player *p = construct_player(0, 0, -1, 0, PLAYER_WALKING, nullptr);
    ASSERT_NE(p, nullptr);
    p->lives = 7;
    p->score = 12345;
    p->breaths = 2;
    // The clone lands on row 1, column 2 with zero offsets and becomes s.m->player, as the checks
    // below show.
    player *c = clone_player(p, s.m, 1, 2);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(s.m->player, c);
    EXPECT_EQ(c->entity->dx, -1);
    EXPECT_EQ(c->entity->dy, 0);
    EXPECT_EQ(c->status, PLAYER_WALKING);
    EXPECT_EQ(c->lives, 7);
    EXPECT_EQ(c->score, 0u);
    EXPECT_EQ(c->breaths, 0);
    EXPECT_EQ(where(c), (position{1, 2, 0, 0}));
    // Only the original is destroyed here; the clone is left in place as s.m->player.
    destruct_player(p);
}

// Once FINISHED, every raw status request from 0 to 6 is refused and the speed stays 0.
TEST(PlayerStatus, FinalStatusIgnoresEveryRequest) {
    scenario s(open_field, 32);
    player *p = s.hero();
    set_player_status(p, PLAYER_FINISHED, s.m);
    for (uint32_t st : {0u, 1u, 2u, 3u, 4u, 5u, 6u}) {
        set_player_status(p, st, s.m);
        EXPECT_EQ(p->status, PLAYER_FINISHED) << "request " << st;
        EXPECT_EQ(p->entity->speed, 0);
    }
}

// A repeated DYING request leaves the frame alone, so a death animation is not restarted. A move
// to CLEARED, or a repeated BREATHING request, sets the frame back to 0.
TEST(PlayerStatus, DyingAgainKeepsTheAnimationButActionsRestartIt) {
    scenario s(open_field, 32);
    player *p = s.hero();
    set_player_status(p, PLAYER_DYING, s.m);
    p->entity->frame = 1;
    set_player_status(p, PLAYER_DYING, s.m);
    EXPECT_EQ(p->entity->frame, 1);

    set_player_status(p, PLAYER_CLEARED, s.m);   // the last bag gone while dying
    EXPECT_EQ(p->status, PLAYER_CLEARED);
    EXPECT_EQ(p->entity->frame, 0);

    scenario t(open_field, 32);
    p = t.hero();
    set_player_status(p, PLAYER_BREATHING, t.m);
    p->entity->frame = 1;
    set_player_status(p, PLAYER_BREATHING, t.m);
    EXPECT_EQ(p->entity->frame, 0);
}

TEST(PlayerStatus, AnimationEndLeadsToFinishedWalkingOrStanding) {
    // BREATHING is given speed 2, so when its animation ends he is still moving and becomes
    // WALKING. The other cases have speed 0.
    struct { uint32_t from; uint8_t speed; uint32_t to; } cases[] = {
        {PLAYER_DYING, 0, PLAYER_FINISHED},   {PLAYER_CLEARED, 0, PLAYER_FINISHED},
        {PLAYER_BREATHING, 2, PLAYER_WALKING}, {PLAYER_KICKING, 0, PLAYER_STANDING},
        {PLAYER_RAISING, 0, PLAYER_STANDING},
    };
    for (auto &c : cases) {
        player *p = construct_player(0, 0, 0, 1, c.from, nullptr);
        ASSERT_NE(p, nullptr);
        p->entity->speed = c.speed;
        player_anim_done(p);
        EXPECT_EQ(p->status, c.to) << "from " << c.from;
        destruct_player(p);
    }
}

TEST(PlayerMove, ReleasingSoonAfterLeavingASquareStopsOnIt) {
    // 2 ticks of walking is 4 pixels, inside the balk distance of 6; 4 ticks
    // is 8 pixels, past it: the hero walks on and stops on the next square.
    struct { uint8_t key; uint32_t ticks; position at; } cases[] = {
        {SCRIPT_DOWN, 2, {2, 3, 0, 0}},  {SCRIPT_DOWN, 4, {3, 3, 0, 0}},
        {SCRIPT_UP, 2, {2, 3, 0, 0}},    {SCRIPT_UP, 4, {1, 3, 0, 0}},
        {SCRIPT_RIGHT, 2, {2, 3, 0, 0}}, {SCRIPT_RIGHT, 4, {2, 4, 0, 0}},
        {SCRIPT_LEFT, 2, {2, 3, 0, 0}},  {SCRIPT_LEFT, 4, {2, 2, 0, 0}},
    };
    for (auto &c : cases) {
        scenario s(open_field, 32);
        s.hold(c.ticks, {c.key});
        s.hold(1);
        EXPECT_EQ(s.hero()->status, c.ticks == 2 ? PLAYER_STANDING : PLAYER_WALKING);
        // Twenty ticks cover the rest of any square. After 4 ticks (8 px) there are 24 px left,
        // which takes 12 ticks at 2 px per tick.
        s.hold(20);
        EXPECT_EQ(where(s.hero()), c.at) << "key " << int(c.key) << " for " << c.ticks;
        EXPECT_EQ(s.hero()->status, PLAYER_STANDING);
        EXPECT_EQ(s.hero()->entity->speed, 0);
    }
}

TEST(PlayerMove, WithoutBalkAReleaseBetweenSquaresWalksOnToTheNext) {
    scenario s(open_field, 32);
    // manager.balk is global and is not set back here. With it at 0, even the 4 px of two ticks is
    // enough for him to walk on to row 3.
    manager.balk = 0;
    s.hold(2, {SCRIPT_DOWN});
    s.hold(1);
    EXPECT_EQ(s.hero()->status, PLAYER_WALKING);
    s.hold(20);
    EXPECT_EQ(where(s.hero()), (position{3, 3, 0, 0}));
    EXPECT_EQ(s.hero()->status, PLAYER_STANDING);
}

// The expected offsets follow from 2 px per tick on 32 px tiles. After 2 ticks right he is 4 px
// past column 3 and snaps back. After 12 ticks he is 24 px along, 8 px short of column 4, and is
// moved onto it. After 5 ticks (10 px) the turn is refused and the turn tick carries him on to
// x_offset 12. Going left, offsets are counted from column 2: 12 px left of column 3 is column 2
// with x_offset 20.
TEST(PlayerMove, TurnsAreForgivenJustAfterASquareOrNearTheNext) {
    // The hero walks from column 3 for n ticks, then asks to turn down. The
    // tick of the turn also takes one 2-pixel step down.
    struct turn_case {
        const char *name;
        uint8_t walk;
        uint32_t ticks;
        std::vector<std::string> field;
        position at;
        int dx, dy;
    };
    const std::vector<std::string> water_below_4 = {
        ".......", ".......", "...P...", "....~..", "......B",
    };
    const std::vector<std::string> water_below_3 = {
        ".......", ".......", "...P...", "...~...", "......B",
    };
    // With water under the square he would turn onto, the turn is refused and he keeps walking.
    // For example, 24 px plus the turn tick's 2 px gives x_offset 26 on column 3.
    const turn_case cases[] = {
        {"right, 4 px: back onto column 3", SCRIPT_RIGHT, 2, open_field, {2, 3, 0, 2}, 0, 1},
        {"right, 24 px: on onto column 4", SCRIPT_RIGHT, 12, open_field, {2, 4, 0, 2}, 0, 1},
        {"right, 10 px: ignored", SCRIPT_RIGHT, 5, open_field, {2, 3, 12, 0}, 1, 0},
        {"right, 24 px, water below 4: ignored", SCRIPT_RIGHT, 12, water_below_4, {2, 3, 26, 0}, 1, 0},
        {"right, 4 px, water below 3: ignored", SCRIPT_RIGHT, 2, water_below_3, {2, 3, 6, 0}, 1, 0},
        {"left, 4 px: back onto column 3", SCRIPT_LEFT, 2, open_field, {2, 3, 0, 2}, 0, 1},
        {"left, 24 px: on onto column 2", SCRIPT_LEFT, 12, open_field, {2, 2, 0, 2}, 0, 1},
        {"left, 10 px: ignored", SCRIPT_LEFT, 5, open_field, {2, 2, 20, 0}, -1, 0},
    };
    for (auto &c : cases) {
        scenario s(c.field, 32);
        s.hold(c.ticks, {c.walk});
        s.hold(1, {SCRIPT_DOWN});
        entity *e = s.hero()->entity;
        EXPECT_EQ(where(s.hero()), c.at) << c.name;
        EXPECT_EQ(e->dx, c.dx) << c.name;
        EXPECT_EQ(e->dy, c.dy) << c.name;
        EXPECT_EQ(s.hero()->status, PLAYER_WALKING) << c.name;
    }
}

// Two ticks down is 4 px past row 2, so he snaps back to row 2 and steps 2 px right. Twelve ticks
// up is 24 px, 8 px short of row 1, so he is put on row 1 and steps 2 px left, giving column 2
// with x_offset 30.
TEST(PlayerMove, SidewaysTurnsWorkTheSameBetweenRows) {
    scenario s(open_field, 32);
    s.hold(2, {SCRIPT_DOWN});
    s.hold(1, {SCRIPT_RIGHT});
    EXPECT_EQ(where(s.hero()), (position{2, 3, 2, 0}));
    scenario t(open_field, 32);
    t.hold(12, {SCRIPT_UP});
    t.hold(1, {SCRIPT_LEFT});
    EXPECT_EQ(where(t.hero()), (position{1, 2, 30, 0}));
}

// Five ticks down put him 10 px below row 2. The reverse request is held, so five more ticks take
// him on to 20 px. Six of the next seven ticks reach row 3 at 32 px, and the seventh turns him and
// moves him 2 px back up, to offset 30.
TEST(PlayerMove, ReversingBetweenSquaresWaitsForTheNextSquare) {
    scenario s(open_field, 32);
    s.hold(5, {SCRIPT_DOWN});
    s.hold(5, {SCRIPT_UP});
    EXPECT_EQ(where(s.hero()), (position{2, 3, 0, 20}));
    EXPECT_EQ(s.hero()->entity->dy, 1);
    s.hold(7, {SCRIPT_UP});   // reaches row 3, turns there and heads back up
    EXPECT_EQ(s.hero()->entity->dy, -1);
    EXPECT_EQ(where(s.hero()), (position{2, 3, 0, 30}));
}

// Spin held with a direction only changes his heading while he stands, so three ticks leave him on
// the same square.
TEST(PlayerMove, SpinTurnsOnTheSpotOnlyWhileStanding) {
    scenario s(open_field, 32);
    s.hold(3, {SCRIPT_SPIN, SCRIPT_LEFT});
    EXPECT_EQ(where(s.hero()), (position{2, 3, 0, 0}));
    EXPECT_EQ(s.hero()->entity->dx, -1);
    EXPECT_EQ(s.hero()->status, PLAYER_STANDING);

    // Walking, spin changes nothing: the left key turns him as usual.
    s.hold(2, {SCRIPT_UP});
    // Two ticks up is only 4 px, inside the turn window, so the left key turns him as a normal
    // turn would.
    s.hold(1, {SCRIPT_UP, SCRIPT_SPIN, SCRIPT_LEFT});
    EXPECT_EQ(s.hero()->entity->dx, -1);
    EXPECT_EQ(s.hero()->status, PLAYER_WALKING);
}

// On 16 px tiles, ten ticks of LEFT would be more than a whole square. He still ends where he
// started, now facing left and standing, for each kind of blocked square.
TEST(PlayerMove, ADirectionTowardsABlockedSquareOnlyTurnsHim) {
    struct { const char *name; std::vector<std::string> field; } cases[] = {
        {"water", {"...", "~P.", "..B"}},
        {"block", {"...", "#P.", "..B"}},
        {"ice cube", {"...", "CP.", "..B"}},
        {"map edge", {"...", "P..", "..B"}},
    };
    for (auto &c : cases) {
        scenario s(c.field, 16);
        int col = s.hero()->entity->col;
        s.hold(10, {SCRIPT_LEFT});
        EXPECT_EQ(where(s.hero()), (position{1, col, 0, 0})) << c.name;
        EXPECT_EQ(s.hero()->entity->dx, -1) << c.name;
        EXPECT_EQ(s.hero()->status, PLAYER_STANDING) << c.name;
    }
}

// Eight ticks at 2 px is exactly one 16 px tile, so he ends squarely on column 0 on top of the
// fence.
TEST(PlayerMove, AFenceIsWalkedOver) {
    scenario s({"...", "FP.", "..B"}, 16);
    s.hold(8, {SCRIPT_LEFT});
    EXPECT_EQ(where(s.hero()), (position{1, 0, 0, 0}));
}

// Three ticks down leave him 6 px below row 2. Starting a breath there keeps speed 2.
TEST(PlayerMove, BreathingWhileWalkingKeepsHimMovingThenWalksOn) {
    scenario s(open_field, 32);
    s.hold(3, {SCRIPT_DOWN});
    player *p = s.hero();
    set_player_status(p, PLAYER_BREATHING, s.m);
    EXPECT_EQ(p->entity->speed, 2);
    // A stop request between squares while breathing waits for the square.
    set_player_status(p, PLAYER_STANDING, s.m);
    EXPECT_EQ(p->status, PLAYER_BREATHING);
    // The standing request did not move him; he is still at the 6 px he had reached.
    EXPECT_EQ(where(p), (position{2, 3, 0, 6}));
    s.hold(8, {SCRIPT_DOWN});   // the breath animation plays out
    EXPECT_EQ(p->status, PLAYER_WALKING);
    // Eight more ticks add 16 px, from 6 to 22. When the breath animation ends with speed still 2,
    // he goes back to WALKING, as in the animation-end table.
    EXPECT_EQ(where(p), (position{2, 3, 0, 22}));
}

TEST(PlayerContact, ALiveBaddieKillsUnlessInvincible) {
    // A corridor: the baddie can only come towards the hero.
    const std::vector<std::string> corridor = {"P..S", "~~~B"};
    scenario s(corridor);
    s.hold(20, {SCRIPT_RIGHT});
    EXPECT_EQ(s.hero()->status, PLAYER_DYING);
    EXPECT_EQ(s.hero()->entity->speed, 0);

    scenario t(corridor);
    // manager.invincibility is global and stays set after this scenario.
    manager.invincibility = 1;
    t.hold(20, {SCRIPT_RIGHT});
    EXPECT_LT(t.hero()->status, PLAYER_DYING);
    EXPECT_GE(t.hero()->entity->x, 34);   // on past where he died above
}

// step_entity moves the hero 6 px along the chosen heading. Setting WALKING afterwards makes the
// contact handler see a moving hero. The cube is taken as the first entry of the baddie list.
TEST(PlayerContact, AnIceCubeSetsHimBackOntoTheSquareHeCameFrom) {
    // Whatever his heading, 6 pixels out of (1, 2) he goes back to (1, 2).
    struct { int dx, dy; int row, col; } cases[] = {
        {1, 0, 1, 2}, {-1, 0, 1, 2}, {0, 1, 1, 2}, {0, -1, 1, 2},
    };
    for (auto &c : cases) {
        scenario s({".....", "..P..", ".....", "C...B"}, 16);
        player *p = s.hero();
        baddie *cube = static_cast<baddie *>(get_iterator(s.m->baddies)->data);
        p->entity->dx = static_cast<int8_t>(c.dx);
        p->entity->dy = static_cast<int8_t>(c.dy);
        step_entity(p->entity, 6, s.m);
        p->status = PLAYER_WALKING;
        do_player_to_baddie(p, s.m, cube);
        EXPECT_EQ(where(p), (position{c.row, c.col, 0, 0})) << c.dx << "," << c.dy;
        EXPECT_EQ(p->status, PLAYER_STANDING);
    }
}

TEST(PlayerContact, PredicatesSayWhatHeReactsTo) {
    // Ice does not block him, while water and tile value 5 do.
    EXPECT_FALSE(player_tile_coll(PLAYER_WALKING, TILE_ICE));
    EXPECT_TRUE(player_tile_coll(PLAYER_WALKING, TILE_WATER));
    EXPECT_TRUE(player_tile_coll(PLAYER_WALKING, 5));
    // Feature kinds 0 to 5 count as contact for him, and kind 6 does not. Baddie statuses 5, 6 and
    // 8 are the only ones he does not collide with.
    for (uint32_t k = 0; k <= 6; ++k) EXPECT_EQ(player_feature_coll(0, k, 0), k != 6) << k;
    for (uint32_t st = 0; st <= 8; ++st)
        EXPECT_EQ(player_baddie_coll(st, 0, 0), st != 5 && st != 6 && st != 8) << st;
    EXPECT_TRUE(player_goodie_coll(PLAYER_DYING, 0, 0));
}
