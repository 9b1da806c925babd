// Sends finished frames to the screen, changed rows only.
#include "video/frame_copy.h"

#include <atomic>
#include <cstring>
#include <utility>

namespace {

// The stretched picture the screen shows, the frame it was stretched from,
// and (at other than whole-number scales) the picture being made.
BITMAP *shown = nullptr;
BITMAP *source = nullptr;
BITMAP *next = nullptr;

// False while the screen may not show `shown` (set from the library's
// display-switch callback, on its own thread).
std::atomic<bool> shown_is_on_screen{false};
// The screen it was sent to.
BITMAP *shown_on = nullptr;

void on_switch_in() {
    shown_is_on_screen = false;
}
END_OF_FUNCTION(on_switch_in)

void free_bitmap(BITMAP *&bmp) {
    if (bmp) destroy_bitmap(bmp);
    bmp = nullptr;
}

void free_pictures() {
    free_bitmap(shown);
    free_bitmap(source);
    free_bitmap(next);
    shown_is_on_screen = false;
}

bool fits(BITMAP *bmp, int width, int height) {
    return bmp && bmp->w == width && bmp->h == height;
}

// The pictures a copy needs; false when there is no memory for them.
bool have_pictures(BITMAP *frame, int width, int height, bool whole_scale) {
    bool right = fits(shown, width, height) && fits(source, frame->w, frame->h) &&
                 (whole_scale ? !next : fits(next, width, height));
    if (right) return true;
    free_pictures();
    shown = create_bitmap_ex(8, width, height);
    source = create_bitmap_ex(8, frame->w, frame->h);
    if (!whole_scale) next = create_bitmap_ex(8, width, height);
    if (shown && source && (whole_scale || next)) return true;
    free_pictures();
    return false;
}

bool same_row(BITMAP *a, BITMAP *b, int y) {
    return std::memcmp(a->line[y], b->line[y], static_cast<size_t>(a->w)) == 0;
}

// Each pixel of a frame row `kx` times across, the row `ky` times down,
// which is what the library's stretch gives at a whole-number scale.
void widen_row(BITMAP *frame, int y, int kx, int ky) {
    const unsigned char *from = frame->line[y];
    unsigned char *to = shown->line[y * ky];
    if (kx == 1) {
        std::memcpy(to, from, static_cast<size_t>(frame->w));
    } else {
        for (int x = 0; x < frame->w; x++)
            for (int i = 0; i < kx; i++) *to++ = from[x];
    }
    for (int i = 1; i < ky; i++)
        std::memcpy(shown->line[y * ky + i], shown->line[y * ky], static_cast<size_t>(shown->w));
}

// Calls send(first, end) for each run of rows [first, end) that `same`
// does not find unchanged (every row when `all`).
template <typename Same, typename Send>
void for_each_changed_run(int rows, bool all, Same same, Send send) {
    int y = 0;
    while (y < rows) {
        if (!all && same(y)) {
            y++;
            continue;
        }
        int first = y;
        while (y < rows && (all || !same(y))) y++;
        send(first, y);
    }
}

// Whole-number scales: only the frame rows that changed are widened and sent.
void copy_whole_scale(BITMAP *frame, int kx, int ky, bool all) {
    for_each_changed_run(
        frame->h, all, [&](int y) { return same_row(frame, source, y); },
        [&](int first, int end) {
            for (int y = first; y < end; y++) {
                widen_row(frame, y, kx, ky);
                std::memcpy(source->line[y], frame->line[y], static_cast<size_t>(frame->w));
            }
            blit(shown, screen, 0, first * ky, 0, first * ky, shown->w, (end - first) * ky);
        });
}

// Other scales: the library stretches the whole frame, and the rows that
// came out different are sent.
void copy_any_scale(BITMAP *frame, bool all) {
    stretch_blit(frame, next, 0, 0, frame->w, frame->h, 0, 0, next->w, next->h);
    for_each_changed_run(
        next->h, all, [&](int y) { return same_row(next, shown, y); },
        [&](int first, int end) { blit(next, screen, 0, first, 0, first, next->w, end - first); });
    std::swap(shown, next);
    blit(frame, source, 0, 0, 0, 0, frame->w, frame->h);
}

// True while the screen shows the pictures kept here.
bool screen_shows_pictures() {
    return shown_is_on_screen && shown_on == screen;
}

}  // namespace

void copy_frame_to_screen(BITMAP *frame, int width, int height) {
    if (width <= 0 || height <= 0) return;
    bool whole_scale = width % frame->w == 0 && height % frame->h == 0;
    if (!have_pictures(frame, width, height, whole_scale)) {
        stretch_blit(frame, screen, 0, 0, frame->w, frame->h, 0, 0, width, height);
        return;
    }
    bool all = !screen_shows_pictures();
    shown_is_on_screen = true;
    shown_on = screen;
    if (whole_scale)
        copy_whole_scale(frame, width / frame->w, height / frame->h, all);
    else
        copy_any_scale(frame, all);
}

bool frame_changed(BITMAP *frame, int width, int height) {
    if (!screen_shows_pictures() || !fits(shown, width, height) || !fits(source, frame->w, frame->h))
        return true;
    for (int y = 0; y < frame->h; y++)
        if (!same_row(frame, source, y)) return true;
    return false;
}

void forget_shown_frame() {
    shown_is_on_screen = false;
}

void watch_display_switches() {
    LOCK_VARIABLE(shown_is_on_screen);
    LOCK_FUNCTION(on_switch_in);
    remove_display_switch_callback(on_switch_in);
    set_display_switch_callback(SWITCH_IN, on_switch_in);
}

void free_frame_copies() {
    free_pictures();
}
