// Entity arithmetic: squaring, stepping with wrapping rows and columns,
// alignment, the square ahead, headings, and the overlap tests.
#include <gtest/gtest.h>

#include <cstdlib>

#include "sim/entity.h"
#include "sim/map.h"

namespace {

struct Entity : ::testing::Test {
    map *m = nullptr;
    void SetUp() override { m = construct_empty_map(nullptr, nullptr, 10, 8, 32, 32); }
    void TearDown() override { destruct_map(m); }

    // A one-tile actor (or larger: w and h in pixels) squared on a tile.
    entity *make(uint8_t row, uint8_t col, int8_t dx, int8_t dy, uint8_t speed = 0,
                 uint16_t w = 32, uint16_t h = 32) {
        entity *e = construct_entity();
        e->width = w;
        e->height = h;
        set_bb_size(e, m);
        square_entity(e, row, col, m);
        e->dx = dx;
        e->dy = dy;
        e->speed = speed;
        return e;
    }
};

}  // namespace

TEST_F(Entity, NewFacesDownStillAndCloneCopiesAllButAnimationProgress) {
    entity *e = construct_entity();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->dx, 0);
    EXPECT_EQ(e->dy, 1);
    EXPECT_EQ(e->speed, 0);
    EXPECT_EQ(e->x_offset + e->y_offset + e->square_count, 0);
    EXPECT_EQ(e->frame_ticks + e->frame + e->plays, 0);

    e->width = 40;
    e->height = 48;
    set_bb_size(e, m);
    EXPECT_EQ(e->bb_cols, 1);
    EXPECT_EQ(e->bb_rows, 1);
    EXPECT_EQ(e->bb_width, 32);
    square_entity(e, 2, 3, m);
    // A wider frame is centred over the box, a taller one sticks out upwards.
    EXPECT_EQ(e->x, 96);
    EXPECT_EQ(e->y, 96);
    EXPECT_EQ(e->draw_x, 92);
    EXPECT_EQ(e->draw_y, 80);
    e->frame_ticks = 3;
    e->frame = 2;
    e->plays = 1;
    e->move_speed = 4;
    e->square_count = 7;

    entity *c = clone_entity(e);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->frame, 0);
    EXPECT_EQ(c->plays, 0);
    EXPECT_EQ(c->frame_ticks, 3);
    EXPECT_EQ(c->move_speed, 4);
    EXPECT_EQ(c->square_count, 7);
    EXPECT_EQ(c->draw_x, 92);
    EXPECT_EQ(c->bb_width, 32);
    step_entity(c, 4, m);
    EXPECT_EQ(e->y, 96);   // independent copy
    destruct_entity(c);
    destruct_entity(e);
}

TEST_F(Entity, StepsKeepGridPositionAndOffsetsInStep) {
    struct row_t {
        uint8_t row, col;
        int8_t dx, dy;
        uint8_t pixels;
        int x, y;
        uint8_t new_row, new_col, x_off, y_off;
    };
    const row_t cases[] = {
        {3, 5, -1, 0, 2, 158, 128, 3, 4, 30, 0},   // leaving left: the column entered
        {3, 5, 1, 0, 2, 162, 128, 3, 5, 2, 0},     // leaving right: the column left
        {3, 5, 0, -1, 2, 160, 126, 2, 5, 0, 30},
        {3, 5, 0, 1, 2, 160, 130, 3, 5, 0, 2},
        {0, 0, 0, -1, 2, 0, 30, 255, 0, 0, 30},    // above row 0 is row 255
        {3, 5, 1, 0, 32, 192, 128, 3, 6, 0, 0},    // a whole tile lands squared
        {3, 5, -1, 0, 40, 120, 128, 3, 3, 24, 0},  // more than a tile backwards
    };
    for (const row_t &c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.row) << "," << int(c.col) << " d " << int(c.dx)
                                        << "," << int(c.dy) << " by " << int(c.pixels));
        entity *e = make(c.row, c.col, c.dx, c.dy);
        int draw_x = e->draw_x, draw_y = e->draw_y;
        step_entity(e, c.pixels, m);
        EXPECT_EQ(e->x, c.x);
        EXPECT_EQ(e->y, c.y);
        EXPECT_EQ(e->row, c.new_row);
        EXPECT_EQ(e->col, c.new_col);
        EXPECT_EQ(e->x_offset, c.x_off);
        EXPECT_EQ(e->y_offset, c.y_off);
        EXPECT_EQ(e->draw_x - draw_x, c.x - c.col * 32);
        EXPECT_EQ(e->draw_y - draw_y, c.y - (c.row + 1) * 32);
        destruct_entity(e);
    }

    // Without a map only the drawn position moves.
    entity *e = make(3, 5, 1, 0);
    step_entity(e, 6, nullptr);
    EXPECT_EQ(e->draw_x, 166);
    EXPECT_EQ(e->x, 160);
    EXPECT_EQ(e->x_offset, 0);
    // Out and back again ends squared where it started.
    step_entity(e, 6, m);
    e->dx = -1;
    step_entity(e, 6, m);
    EXPECT_EQ(e->col, 5);
    EXPECT_EQ(e->x_offset, 0);
    destruct_entity(e);
}

TEST_F(Entity, AdjustPosMakesTheRestOfTheWayAMultipleOfSpeed) {
    struct row_t {
        int8_t dx, dy;
        uint8_t speed, pre_step, moved, x_off, y_off;
    };
    const row_t cases[] = {
        {0, -1, 2, 29, 1, 0, 2},   // up with y_offset 3: one pixel, leaving 2
        {0, 1, 4, 3, 1, 0, 4},     // down 3 in, 29 to go: one pixel
        {1, 0, 8, 8, 0, 8, 0},     // already aligned: nothing
        {-1, 0, 3, 5, 0, 27, 0},   // 27 left to go, a multiple of 3
        {-1, 0, 5, 5, 2, 25, 0},
    };
    for (const row_t &c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.dx) << "," << int(c.dy) << " speed " << int(c.speed));
        entity *e = make(3, 5, c.dx, c.dy, c.speed);
        step_entity(e, c.pre_step, m);
        int x = e->x, y = e->y;
        adjust_pos(e, m);
        EXPECT_EQ(std::abs(e->x - x) + std::abs(e->y - y), c.moved);
        EXPECT_EQ(e->x_offset, c.x_off);
        EXPECT_EQ(e->y_offset, c.y_off);
        destruct_entity(e);
    }
    entity *still = make(3, 5, 0, -1, 0);
    still->y_offset = 3;
    adjust_pos(still, m);   // speed 0: nothing to align, and no division by it
    EXPECT_EQ(still->y, 128);
    destruct_entity(still);
}

TEST_F(Entity, SquareAheadWrapsAndAccountsForBoxAndOffset) {
    struct row_t {
        uint8_t row, col;
        int8_t dx, dy;
        uint8_t pre_step;
        uint16_t w, h;
        uint8_t ahead_row, ahead_col;
    };
    const row_t cases[] = {
        {3, 0, -1, 0, 0, 32, 32, 3, 255},  // facing left on column 0
        {3, 5, 1, 0, 2, 32, 32, 3, 7},     // 2 pixels right of column 5
        {3, 5, 1, 0, 0, 32, 32, 3, 6},
        {0, 5, 0, -1, 0, 32, 32, 255, 5},
        {3, 5, 0, 1, 0, 64, 64, 5, 5},     // a two-tile box
        {3, 5, 0, 1, 4, 64, 64, 6, 5},
        {3, 5, 0, -1, 4, 32, 32, 1, 5},    // moving up: row is already the one entered
    };
    for (const row_t &c : cases) {
        entity *e = make(c.row, c.col, c.dx, c.dy, 0, c.w, c.h);
        step_entity(e, c.pre_step, m);
        EXPECT_EQ(adj_row(e), c.ahead_row) << int(c.row) << "," << int(c.col);
        EXPECT_EQ(adj_col(e), c.ahead_col) << int(c.row) << "," << int(c.col);
        destruct_entity(e);
    }
}

TEST_F(Entity, HeadingChangesRestartAnimationOnQuarterTurnsOnly) {
    entity *e = make(3, 3, 1, 0);
    e->frame = 1;
    e->frame_ticks = 2;
    set_heading(e, -1, 0);
    EXPECT_EQ(e->frame, 1);
    reverse_heading(e);
    EXPECT_EQ(e->dx, 1);
    EXPECT_EQ(e->frame, 1);
    set_heading(e, 1, 0);
    EXPECT_EQ(e->frame, 1);
    set_heading(e, 0, 1);
    EXPECT_EQ(e->frame, 0);
    EXPECT_EQ(e->frame_ticks, 0);
    EXPECT_EQ(e->dy, 1);
    destruct_entity(e);
}

TEST_F(Entity, BackToAndFacingATarget) {
    struct row_t {
        int8_t dx, dy;
        uint8_t t_row, t_col;   // entity stands on (4, 4)
        bool back_to;
        int8_t face_dx, face_dy;
    };
    const row_t cases[] = {
        {1, 0, 4, 4, false, 1, 0},    // own square: not behind, turn right
        {-1, 0, 4, 4, false, 1, 0},
        {1, 0, 4, 1, true, -1, 0},    // same row, left of a right-facer
        {0, -1, 4, 1, true, -1, 0},   // walking up with the target to the left
        {-1, 0, 4, 1, false, -1, 0},
        {0, 1, 4, 7, true, 1, 0},
        {1, 0, 1, 4, true, 0, -1},    // same column above
        {0, -1, 1, 4, false, 0, -1},
        {0, -1, 7, 4, true, 0, 1},
        {0, 1, 2, 2, true, 0, -1},    // up-left: facing down is behind, reverse
        {-1, 0, 2, 2, false, -1, 0},  // up-left, facing left: keep
        {1, 0, 2, 6, false, 1, 0},    // up-right, facing right: keep
        {0, 1, 2, 6, true, 0, -1},
        {1, 0, 6, 2, true, -1, 0},    // down-left
        {0, -1, 6, 6, true, 0, 1},    // down-right
        {0, 1, 6, 6, false, 0, 1},
    };
    for (const row_t &c : cases) {
        SCOPED_TRACE(testing::Message() << "heading " << int(c.dx) << "," << int(c.dy) << " target "
                                        << int(c.t_row) << "," << int(c.t_col));
        entity *e = make(4, 4, c.dx, c.dy);
        EXPECT_EQ(has_back_to(e, c.t_row, c.t_col), c.back_to);
        face_target(e, c.t_row, c.t_col);
        EXPECT_EQ(e->dx, c.face_dx);
        EXPECT_EQ(e->dy, c.face_dy);
        destruct_entity(e);
    }
}

TEST_F(Entity, OnTileNeedsRealOverlapOfTheGivenMinimum) {
    struct row_t {
        int8_t dx, dy;
        uint8_t pre_step;
        uint8_t row, col;
        uint16_t min_w, min_h;
        bool on;
    };
    const row_t cases[] = {
        {0, 0, 0, 3, 3, 32, 32, true},    // squared on it
        {0, 0, 0, 3, 4, 1, 1, false},     // only touches the right edge
        {0, 0, 0, 4, 3, 1, 1, false},     // only touches the bottom edge
        {1, 0, 8, 3, 4, 8, 32, true},     // 8 pixels into the next tile
        {1, 0, 8, 3, 4, 9, 1, false},
        {1, 0, 8, 3, 3, 24, 32, true},
        {1, 0, 8, 3, 3, 25, 1, false},
        {0, -1, 2, 2, 3, 1, 2, true},     // 2 pixels up into row 2
        {0, -1, 2, 2, 3, 1, 3, false},
        {0, 0, 0, 255, 3, 1, 1, false},   // a cell off the grid is answered too
    };
    for (const row_t &c : cases) {
        entity *e = make(3, 3, c.dx, c.dy);
        step_entity(e, c.pre_step, m);
        EXPECT_EQ(is_entity_on_tile(e, m, c.row, c.col, c.min_w, c.min_h), c.on)
            << "tile " << int(c.row) << "," << int(c.col) << " min " << c.min_w << "x" << c.min_h;
        destruct_entity(e);
    }
}

// Positions wrap at 16 bits: on a map of 200 columns of 200 pixels the far
// columns lie past 32767, and an actor squared there is on its own tile and
// on no other.
TEST(EntityOnBigMap, AnActorIsOnItsOwnTileBeyondThe16BitEdge) {
    map *big = construct_empty_map(nullptr, nullptr, 200, 200, 200, 200);
    ASSERT_NE(big, nullptr);
    const uint8_t cells[][2] = {{0, 199}, {199, 0}, {199, 199}, {163, 163}, {10, 10}};
    for (const auto &cell : cells) {
        SCOPED_TRACE(std::to_string(cell[0]) + "," + std::to_string(cell[1]));
        entity *e = construct_entity();
        e->width = 200;
        e->height = 200;
        set_bb_size(e, big);
        square_entity(e, cell[0], cell[1], big);
        EXPECT_TRUE(is_entity_on_tile(e, big, cell[0], cell[1], 200, 200));
        EXPECT_FALSE(is_entity_on_tile(e, big, cell[0], static_cast<uint8_t>(cell[1] - 1), 1, 1));
        EXPECT_FALSE(is_entity_on_tile(e, big, static_cast<uint8_t>(cell[0] + 1), cell[1], 1, 1));
        destruct_entity(e);
    }
    destruct_map(big);
}

TEST_F(Entity, LookAheadCollisionIsHeadOnAndOnlyForTheMover) {
    // Tile (3, 3) has its corner at (96, 128); (4, 3) at (96, 160).
    struct row_t {
        const char *what;
        int16_t ax, ay;
        uint16_t a_w;
        int8_t dx, dy;
        uint8_t speed;
        uint8_t b_row, b_col;
        uint16_t min_w, min_h;
        bool hit;
    };
    const row_t cases[] = {
        {"stationary", 96, 128, 32, 1, 0, 0, 3, 4, 1, 1, false},
        {"next step reaches neighbour", 96, 128, 32, 1, 0, 2, 3, 4, 1, 1, true},
        {"needs minimum overlap", 96, 128, 32, 1, 0, 2, 3, 4, 3, 1, false},
        {"overlapping but moving away", 90, 128, 32, -1, 0, 2, 3, 3, 1, 1, false},
        {"behind the mover", 96, 128, 32, 1, 0, 2, 3, 2, 1, 1, false},
        {"from below moving up", 96, 160, 32, 0, -1, 2, 3, 3, 1, 1, true},
        {"brushing the next lane", 96, 128, 32, 0, 1, 2, 4, 4, 1, 1, false},
        {"equal x counts the mover's whole width", 96, 128, 64, 0, 1, 2, 4, 3, 64, 2, true},
        {"...and no more", 96, 128, 64, 0, 1, 2, 4, 3, 65, 1, false},
        // Half a lane beside the other, 30 pixels deep: moving down, the
        // side overlap (16) is less than the depth, so it only grazes;
        // moving right into it with the same boxes is head-on.
        {"grazing while moving down", 112, 124, 32, 0, 1, 2, 3, 4, 1, 1, false},
        {"head-on while moving right", 112, 124, 32, 1, 0, 2, 3, 4, 1, 1, true},
    };
    for (const row_t &c : cases) {
        SCOPED_TRACE(c.what);
        entity *a = make(0, 0, c.dx, c.dy, c.speed, c.a_w, 32);
        a->x = c.ax;
        a->y = c.ay;
        entity *b = make(c.b_row, c.b_col, 0, 1, 0);
        EXPECT_EQ(will_entities_collide(a, b, m, c.min_w, c.min_h), c.hit);
        EXPECT_EQ(a->x, c.ax);   // the look-ahead leaves the mover where it is
        EXPECT_FALSE(will_entities_collide(a, a, m, 1, 1));
        EXPECT_FALSE(will_entities_collide(b, a, m, 1, 1));   // b stands still
        destruct_entity(a);
        destruct_entity(b);
    }
}

TEST_F(Entity, StepOutOfBoundsOnlyFromASquareWhileMoving) {
    struct row_t {
        uint8_t row, col;
        int8_t dx, dy;
        uint8_t speed, pre_step;
        bool oob;
    };
    const row_t cases[] = {
        {7, 4, 0, 1, 2, 0, true},    // last row facing down
        {7, 4, 0, 1, 0, 0, false},   // ...but standing
        {7, 4, 0, -1, 2, 0, false},
        {0, 4, 0, -1, 2, 0, true},
        {4, 0, -1, 0, 2, 0, true},
        {4, 9, 1, 0, 2, 0, true},
        {4, 8, 1, 0, 2, 0, false},
        {4, 8, 1, 0, 2, 4, false},   // between squares
    };
    for (const row_t &c : cases) {
        entity *e = make(c.row, c.col, c.dx, c.dy, c.speed);
        if (c.pre_step) step_entity(e, c.pre_step, m);
        EXPECT_EQ(will_step_oob(e, m), c.oob) << int(c.row) << "," << int(c.col);
        destruct_entity(e);
    }
    entity *big = make(6, 4, 0, 1, 2, 32, 64);   // a two-row box on row 6 of 8
    EXPECT_TRUE(will_step_oob(big, m));
    destruct_entity(big);
}

TEST_F(Entity, SetFlushSnapsOntoTheSquareOnTheHittersSide) {
    struct row_t {
        int8_t a_dx, a_dy;
        int a_draw_shift;       // hitter's draw position relative to b's
        int8_t b_dx, b_dy;      // b is 10 pixels along this from (3, 3)
        uint8_t row, col;
    };
    const row_t cases[] = {
        {0, 1, 0, 1, 0, 3, 3},    // equal draw x: b's own column
        {0, 1, 5, 1, 0, 3, 4},    // hitter further right: the column to the right
        {0, 1, -5, 1, 0, 3, 3},
        {1, 0, 0, 0, 1, 3, 3},    // equal draw y: b's own row
        {1, 0, 5, 0, 1, 4, 3},
        {1, 0, 5, 1, 0, 3, 3},    // offset across the hitter's path only
    };
    for (const row_t &c : cases) {
        entity *b = make(3, 3, c.b_dx, c.b_dy);
        step_entity(b, 10, m);
        entity *a = make(1, 1, c.a_dx, c.a_dy);
        a->draw_x = static_cast<int16_t>(b->draw_x + (c.a_dy ? c.a_draw_shift : 0));
        a->draw_y = static_cast<int16_t>(b->draw_y + (c.a_dx ? c.a_draw_shift : 0));
        set_flush(a, b, m);
        if (c.a_dy && c.b_dx) {
            EXPECT_EQ(b->x_offset, 0);
        }
        if (c.a_dx && c.b_dy) {
            EXPECT_EQ(b->y_offset, 0);
        }
        if ((c.a_dy && c.b_dx) || (c.a_dx && c.b_dy)) {
            EXPECT_EQ(b->row, c.row);
            EXPECT_EQ(b->col, c.col);
        } else {
            EXPECT_EQ(b->x_offset, 10);   // along the hitter's path: untouched
        }
        destruct_entity(a);
        destruct_entity(b);
    }
}
