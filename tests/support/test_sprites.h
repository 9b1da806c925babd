// Sprite datafiles built in memory for tests, laid out like sprites7.dat.
#pragma once
#include <allegro.h>

#include <string>
#include <utility>
#include <vector>

// One object of a datafile under construction.
struct dat_item {
    std::string name;
    int type;
    void *dat;   // BITMAP*, RGB* palette, or DATAFILE* for nested datafiles
    std::vector<std::pair<std::string, std::string>> props;   // {"NTIC", "3"}, ...
};

// A bitmap object of w by h pixels filled with `colour`.
dat_item bitmap_item(const std::string &name, int w, int h, int colour);
// A nested datafile object.
dat_item nested_item(const std::string &name, std::vector<dat_item> children,
                     std::vector<std::pair<std::string, std::string>> props = {});
// An animation object: `frames` bitmaps of w by h, with NTIC/NFRA/NPLA set
// when the given text is not null.
dat_item anim_item(const std::string &name, int frames, int w, int h, const char *ntic,
                   const char *nfra, const char *npla);
// A status object whose "d" names serve every heading with `anim`.
dat_item any_heading_item(const std::string &name, dat_item anim);

// Turns items into a DAT_END-terminated datafile array (owned by the caller,
// freed with free_test_datafile).
DATAFILE *build_datafile(std::vector<dat_item> items);
void free_test_datafile(DATAFILE *dat);

// A whole sprite datafile: every baddie, feature, goodie, player and
// projectile kind and status, tile graphics 0 to 15, life icon and palette.
// Every frame is tile_w by tile_h. Actors: 2 frames, NTIC 4, NPLA 1 (done
// after 8 calls); projectiles: NTIC 2, NFRA 2; tiles: NTIC "d".
DATAFILE *make_test_sprites(int tile_w = 16, int tile_h = 16);

// A sprite datafile of nine top-level objects: the given ones at their
// positions, empty nested datafiles everywhere else.
DATAFILE *make_sprites_with(std::vector<std::pair<int, dat_item>> objects);

// Installs make_test_sprites() as manager.sprites for the life of a test
// and frees it afterwards.
struct scoped_test_sprites {
    explicit scoped_test_sprites(int tile_w = 16, int tile_h = 16);
    // Installs a datafile built by the test instead, and frees it afterwards.
    explicit scoped_test_sprites(DATAFILE *own);
    ~scoped_test_sprites();
    DATAFILE *old;
    DATAFILE *dat;
};
