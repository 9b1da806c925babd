/*
 * Builds Allegro DATAFILE trees in memory from dat_item values and frees them again. Each item
 * becomes one array entry whose property list starts with its name. A nested item carries its own
 * array, so a sprite layout is assembled bottom up by nesting. make_test_sprites builds a complete
 * layout, and make_sprites_with fills nine top-level slots with chosen objects and leaves empty
 * ones elsewhere. scoped_test_sprites installs either through use_sprites for its lifetime. Memory
 * comes from malloc, calloc or create_bitmap_ex, matching what free_test_datafile releases.
 */
#include "test_sprites.h"

#include <cstdlib>
#include <cstring>

#include "base/manager.h"
#include "sim/anim.h"
#include "world/sprite_tables.h"

namespace {

// Copies the text together with its terminating null into malloc'ed memory, so free_test_datafile
// can release it with free.
char *dup_text(const std::string &s) {
    char *p = static_cast<char *>(std::malloc(s.size() + 1));
    std::memcpy(p, s.c_str(), s.size() + 1);
    return p;
}

DATAFILE_PROPERTY *build_props(const dat_item &item) {
    // n counts the name plus each extra property, and calloc adds one more slot for DAT_END. Two
    // props give entries 0 name, 1 and 2 props, 3 end.
    size_t n = item.props.size() + 1;
    auto *props = static_cast<DATAFILE_PROPERTY *>(std::calloc(n + 1, sizeof(DATAFILE_PROPERTY)));
    props[0].dat = dup_text(item.name);
    props[0].type = DAT_NAME;
    for (size_t i = 0; i < item.props.size(); i++) {
        const std::string &id = item.props[i].first;
        props[i + 1].dat = dup_text(item.props[i].second);
        // The key's first four characters make the type id, so every key must have at least four.
        props[i + 1].type = DAT_ID(id[0], id[1], id[2], id[3]);
    }
    props[n].type = DAT_END;
    props[n].dat = nullptr;
    return props;
}

}  // namespace

dat_item bitmap_item(const std::string &name, int w, int h, int colour) {
    // An 8-bit bitmap, matching the colour depth the tests run at.
    BITMAP *bmp = create_bitmap_ex(8, w, h);
    clear_to_color(bmp, colour);
    return dat_item{name, DAT_BITMAP, bmp, {}};
}

dat_item nested_item(const std::string &name, std::vector<dat_item> children,
                     std::vector<std::pair<std::string, std::string>> props) {
    return dat_item{name, DAT_FILE, build_datafile(std::move(children)), std::move(props)};
}

dat_item anim_item(const std::string &name, int frames, int w, int h, const char *ntic,
                   const char *nfra, const char *npla) {
    std::vector<dat_item> bitmaps;
    for (int i = 0; i < frames; i++) bitmaps.push_back(bitmap_item(std::to_string(i), w, h, 16 + i));
    std::vector<std::pair<std::string, std::string>> props;
    if (ntic) props.push_back({"NTIC", ntic});
    if (nfra) props.push_back({"NFRA", nfra});
    if (npla) props.push_back({"NPLA", npla});
    return nested_item(name, std::move(bitmaps), std::move(props));
}

dat_item any_heading_item(const std::string &name, dat_item anim) {
    // The animation is renamed d and wrapped in a datafile named d, giving name/d/d, the path used
    // for every heading.
    anim.name = "d";
    return nested_item(name, {nested_item("d", {std::move(anim)})});
}

DATAFILE *build_datafile(std::vector<dat_item> items) {
    // calloc zeroes every entry, including the extra last one that is then marked DAT_END. size
    // stays 0 throughout.
    auto *dat = static_cast<DATAFILE *>(std::calloc(items.size() + 1, sizeof(DATAFILE)));
    for (size_t i = 0; i < items.size(); i++) {
        // The item's pointer is taken over and not copied, so the datafile now owns it.
        dat[i].dat = items[i].dat;
        dat[i].type = items[i].type;
        dat[i].size = 0;
        dat[i].prop = build_props(items[i]);
    }
    dat[items.size()].type = DAT_END;
    return dat;
}

void free_test_datafile(DATAFILE *dat) {
    if (!dat) return;
    // The animation tables may have been read from it.
    forget_sprites(dat);
    // Frees depth first: nested arrays recursively, bitmaps with destroy_bitmap and any other
    // object, such as a palette, with free. Then it frees each property's text and the property
    // array itself.
    for (DATAFILE *d = dat; d->type != DAT_END; d++) {
        if (d->type == DAT_FILE) free_test_datafile(static_cast<DATAFILE *>(d->dat));
        else if (d->type == DAT_BITMAP) destroy_bitmap(static_cast<BITMAP *>(d->dat));
        else std::free(d->dat);
        for (DATAFILE_PROPERTY *p = d->prop; p && p->type != DAT_END; p++) std::free(p->dat);
        std::free(d->prop);
    }
    std::free(dat);
}

DATAFILE *make_test_sprites(int tw, int th) {
    auto actor = [&](const std::string &status) {
        // Every actor status shows two frames, with NTIC 4, NFRA 2 and NPLA 1.
        return any_heading_item(status, anim_item("d", 2, tw, th, "4", "2", "1"));
    };
    auto kinds = [&](const std::string &name, int nkinds, int nstatus) {
        std::vector<dat_item> ks;
        for (int k = 0; k < nkinds; k++) {
            std::vector<dat_item> ss;
            for (int s = 0; s < nstatus; s++) ss.push_back(actor(std::to_string(s)));
            ks.push_back(nested_item(std::to_string(k), std::move(ss)));
        }
        return nested_item(name, std::move(ks));
    };
    std::vector<dat_item> tiles;
    // Sixteen tile graphics, each a single frame with NTIC d.
    for (int g = 0; g < 16; g++) tiles.push_back(anim_item(std::to_string(g), 1, tw, th, "d", "1", nullptr));
    std::vector<dat_item> player;
    for (int s = 0; s <= 8; s++) player.push_back(actor(std::to_string(s)));
    std::vector<dat_item> breath;
    for (int s = 0; s <= 2; s++)
        breath.push_back(any_heading_item(std::to_string(s), anim_item("d", 2, tw, th, "2", "2", nullptr)));
    auto *pal = static_cast<RGB *>(std::calloc(PAL_SIZE, sizeof(RGB)));
    // A grey ramp: index i gets i / 4 in each channel, so 255 gives 63.
    for (int i = 0; i < PAL_SIZE; i++) pal[i].r = pal[i].g = pal[i].b = static_cast<unsigned char>(i / 4);

    std::vector<dat_item> top;
    // Baddies get 5 kinds of 13 statuses, features 7 kinds of 4, and goodies 3 kinds of 3. Each
    // top-level object's position in the built array follows the push order below.
    top.push_back(kinds("baddies", 5, 13));
    top.push_back(kinds("features", 7, 4));
    top.push_back(bitmap_item("unused", 1, 1, 0));
    top.push_back(kinds("goodies", 3, 3));
    top.push_back(nested_item("tiles", std::move(tiles)));
    top.push_back(bitmap_item("life", 8, 8, 40));
    top.push_back(dat_item{"palette", DAT_PALETTE, pal, {}});
    top.push_back(nested_item("player", std::move(player)));
    top.push_back(nested_item("projectiles", {nested_item("0", std::move(breath))}));
    return build_datafile(std::move(top));
}

DATAFILE *make_sprites_with(std::vector<std::pair<int, dat_item>> objects) {
    std::vector<dat_item> top;
    // Nine empty nested placeholders. Each chosen object frees the placeholder at its position
    // before taking the slot, so positions must lie in 0 to 8.
    for (int i = 0; i < 9; i++) top.push_back(nested_item(std::to_string(i), {}));
    for (auto &o : objects) {
        free_test_datafile(static_cast<DATAFILE *>(top[o.first].dat));
        top[o.first] = std::move(o.second);
    }
    return build_datafile(std::move(top));
}

scoped_test_sprites::scoped_test_sprites(int tile_w, int tile_h)
    : old(manager.sprites), dat(make_test_sprites(tile_w, tile_h)) {
    use_sprites(dat);
}

// Takes ownership of a datafile the test built; the destructor frees it.
scoped_test_sprites::scoped_test_sprites(DATAFILE *own) : old(manager.sprites), dat(own) {
    use_sprites(dat);
}

scoped_test_sprites::~scoped_test_sprites() {
    // Freeing also drops any animation tables read from the datafile; the previous datafile is put
    // back afterwards.
    free_test_datafile(dat);
    use_sprites(old);
}
