// Frames of the sprite datafile's animations for the title and help screens.
// The objects are found the way play finds them (kind and status by their
// decimal names, then two heading levels); the frame is worked out from a
// running tick count and the animation's own timing, so the screens show
// every actor with its own animation without an entity behind it.
#include "video/sprite_pictures.h"

#include <cstdio>

#include "base/manager.h"
#include "video/video.h"

namespace {

constexpr int PROP_NTIC = DAT_ID('N', 'T', 'I', 'C');

DATAFILE *inside(DATAFILE *obj) {
    return obj && obj->type == DAT_FILE ? static_cast<DATAFILE *>(obj->dat) : nullptr;
}

DATAFILE *top_object(int position) {
    DATAFILE *dat = manager.sprites;
    if (!dat) return nullptr;
    for (int i = 0; i <= position; i++)
        if (dat[i].type == DAT_END) return nullptr;
    return &dat[position];
}

DATAFILE *named(DATAFILE *obj, const char *name) {
    DATAFILE *in = inside(obj);
    return in ? find_datafile_object(in, name) : nullptr;
}

DATAFILE *numbered(DATAFILE *obj, uint32_t number) {
    char name[12];
    std::snprintf(name, sizeof name, "%u", static_cast<unsigned>(number));
    return named(obj, name);
}

// One heading level: a first object named with a leading d serves every
// heading, otherwise the object named for the heading.
DATAFILE *heading(DATAFILE *obj, const char *name) {
    DATAFILE *in = inside(obj);
    if (!in || in[0].type == DAT_END) return nullptr;
    const char *first = get_datafile_property(&in[0], DAT_NAME);
    if (first && first[0] == 'd') return &in[0];
    return find_datafile_object(in, name);
}

uint32_t leading_number(const char *text) {
    uint32_t n = 0;
    for (; text && *text >= '0' && *text <= '9'; text++) n = n * 10 + static_cast<uint32_t>(*text - '0');
    return n;
}

// How long frame `f` stays: its own NTIC when that is a number, else the
// animation's; a frame held for ever ("i") is shown for the animation's
// time here, so a looping picture still moves on.
uint32_t frame_time(DATAFILE *anim, DATAFILE *frame) {
    uint32_t own = leading_number(get_datafile_property(frame, PROP_NTIC));
    if (own) return own;
    uint32_t all = leading_number(get_datafile_property(anim, PROP_NTIC));
    return all ? all : 1;
}

// The frame shown `tick` ticks into an endless loop of the animation.
BITMAP *frame_at(DATAFILE *anim, uint32_t tick) {
    DATAFILE *frames = inside(anim);
    if (!frames || frames[0].type == DAT_END) return nullptr;
    const char *ntic = get_datafile_property(anim, PROP_NTIC);
    int count = 0;
    uint32_t cycle = 0;
    while (frames[count].type != DAT_END) cycle += frame_time(anim, &frames[count++]);
    int f = 0;
    // "d", or no time at all: the first frame alone.
    if (!(ntic && ntic[0] == 'd') && leading_number(ntic) > 0) {
        uint32_t t = tick % cycle;
        while (f < count - 1 && t >= frame_time(anim, &frames[f])) t -= frame_time(anim, &frames[f++]);
    }
    return frames[f].type == DAT_BITMAP ? static_cast<BITMAP *>(frames[f].dat) : nullptr;
}

}  // namespace

BITMAP *actor_picture(int top, uint32_t kind, uint32_t status, int dx, int dy, uint32_t tick) {
    DATAFILE *obj = top_object(top);
    if (top != SPR_PLAYER) obj = numbered(obj, kind);
    obj = numbered(obj, status);
    if (top == SPR_PROJECTILES)
        obj = heading(obj, dx != 0 ? "!=" : "==");
    else
        obj = heading(obj, dx != 0 ? "!" : "=");
    obj = heading(obj, dy > 0 ? "+" : "-");
    return frame_at(obj, tick);
}

BITMAP *tile_picture(uint32_t graphic, uint32_t tick) {
    return frame_at(numbered(top_object(SPR_TILES), graphic), tick);
}

BITMAP *named_picture(const char *name, uint32_t tick) {
    return frame_at(named(top_object(SPR_PICTURES), name), tick);
}

void draw_picture(BITMAP *pic, int x, int y, bool facing_left) {
    if (!pic || !offscreen) return;
    if (facing_left)
        draw_sprite_h_flip(offscreen, pic, x, y);
    else
        draw_sprite(offscreen, pic, x, y);
}
