// The in-memory sprite datafile that other tests lean on is laid out like
// the game's own: objects by position, names found by Allegro's search.
#include <gtest/gtest.h>

#include "test_sprites.h"

TEST(TestSprites, PathsResolveByName) {
    DATAFILE *dat = make_test_sprites();
    DATAFILE *baddies = static_cast<DATAFILE *>(dat[0].dat);
    DATAFILE *anim = find_datafile_object(baddies, "3/12/d/d");
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->type, DAT_FILE);
    EXPECT_STREQ(get_datafile_property(anim, DAT_ID('N', 'T', 'I', 'C')), "4");
    DATAFILE *frames = static_cast<DATAFILE *>(anim->dat);
    EXPECT_EQ(static_cast<BITMAP *>(frames[1].dat)->w, 16);
    EXPECT_EQ(dat[6].type, DAT_PALETTE);
    EXPECT_NE(find_datafile_object(static_cast<DATAFILE *>(dat[4].dat), "7"), nullptr);
    free_test_datafile(dat);
}
