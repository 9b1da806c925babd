// Event feedback over the frame of play. The events come from the queue the
// sound player drains: they are taken out, looked at and put back in the
// same order, so the sound player still hears every one of them. Where an
// event happened is read from the map (the shattering baddie, the pow that
// went off); the map is only read.
#include "video/event_feedback.h"

#include <allegro.h>

#include <cstdio>

#include "base/list.h"
#include "base/manager.h"
#include "base/sound_events.h"
#include "sim/baddie.h"
#include "sim/entity.h"
#include "sim/feature.h"
#include "sim/player.h"
#include "video/draw.h"
#include "video/video.h"
#include "sim/map.h"
#include "world/sprite_tables.h"

namespace {

// Palette indices: ice whites for the pow, golds for a shatter, and the
// highlight colours of the menus for the lines.
constexpr int COLOUR_FLASH[] = {44, 44, 45, 46, 47};
constexpr int COLOUR_RING = 53;   // the blue of a wave crest, strong on ice
constexpr int COLOUR_GOLD_LIGHT = 94;
constexpr int COLOUR_GOLD = 95;
constexpr int COLOUR_GOLD_DARK = 96;
constexpr int COLOUR_BAND = 254;
constexpr int COLOUR_LINE_OUTLINE = 7;
constexpr int COLOUR_LINE_TEXT = 39;
constexpr int COLOUR_NOTE_OUTLINE = 12;
constexpr int COLOUR_NOTE_TEXT = 255;

// How long each effect shows, in logic ticks.
constexpr int POW_TICKS = 28;
constexpr int BURST_TICKS = 20;
constexpr int NOTE_TICKS = 200;   // five seconds at the usual rate

constexpr int MAX_SPOTS = 16;
constexpr int STATUS_BAR_ROWS = 16;

struct spot {
    int x, y;       // centre, in pixels of the picture
    int age;        // ticks since it began; >= its length when done
    const baddie *who;
};

struct feedback {
    int pow_age;
    int pow_x, pow_y;
    spot frozen[MAX_SPOTS];   // baddies the pow froze
    int frozen_count;
    spot bursts[MAX_SPOTS];
    int note_age;
    unsigned note_multiplier;
};

feedback fb = {POW_TICKS, 0, 0, {}, 0, {}, NOTE_TICKS, 0};
// The multiplier is explained once a run of the program, the first time.
bool multiplier_explained = false;

int centre_x(const entity *e) { return e->draw_x + (e->sprite ? sprite_bitmap(e->sprite)->w : 16) / 2; }
int centre_y(const entity *e) { return e->draw_y + (e->sprite ? sprite_bitmap(e->sprite)->h : 16) / 2; }

template <typename T, typename F>
void each(list *l, F f) {
    for (list_node *n = get_iterator(l); n; n = next_iterator(n)) f(static_cast<T *>(n->data));
}

void start_pow(map *m) {
    fb.pow_age = 0;
    // The pow that went off is still on the map, taken away; without it
    // the flash comes from the hero, who set it off.
    bool found = false;
    each<feature>(m->features, [&](feature *f) {
        if (!found && f->kind == FEATURE_POW && f->status == FEATURE_REMOVED) {
            fb.pow_x = centre_x(f->entity), fb.pow_y = centre_y(f->entity);
            found = true;
        }
    });
    if (!found && m->player) fb.pow_x = centre_x(m->player->entity), fb.pow_y = centre_y(m->player->entity);
    fb.frozen_count = 0;
    each<baddie>(m->baddies, [&](baddie *b) {
        if (b->status == BADDIE_FROZEN && fb.frozen_count < MAX_SPOTS)
            fb.frozen[fb.frozen_count++] = {centre_x(b->entity), centre_y(b->entity), 0, b};
    });
}

void start_bursts(map *m) {
    each<baddie>(m->baddies, [&](baddie *b) {
        if (b->status != BADDIE_SHATTERING) return;
        spot *free_spot = nullptr;
        for (spot &s : fb.bursts) {
            if (s.age < BURST_TICKS && s.who == b) return;   // already bursting
            if (!free_spot && s.age >= BURST_TICKS) free_spot = &s;
        }
        if (free_spot) *free_spot = {centre_x(b->entity), centre_y(b->entity), 0, b};
    });
}

void note(const sound_cue &cue, map *m) {
    switch (cue.event) {
    case SND_POW:
        start_pow(m);
        break;
    case SND_SHATTER:
        start_bursts(m);
        break;
    case SND_BONUS:
        if (cue.step > 0 && !multiplier_explained) {
            multiplier_explained = true;
            fb.note_age = 0;
            fb.note_multiplier = cue.step + 1u;
        }
        break;
    default:
        break;
    }
}

void grow(int &age, int ticks, int limit) {
    if (age < limit) age = age + ticks < limit ? age + ticks : limit;
}

// A line of text centred on x 160 on a dark band, so it reads over any ice.
void banner(const char *text, int y, int outline, int colour) {
    FONT *f = font_ingame ? font_ingame : font;
    int w = text_length(f, text), h = text_height(f);
    int x = OFFSCREEN_W / 2 - w / 2;
    rectfill(offscreen, x - 4, y - 3, x + w + 3, y + h + 2, COLOUR_BAND);
    draw_outlined_text(offscreen, f, text, x, y, outline, colour);
}

void draw_pow() {
    if (fb.pow_age >= POW_TICKS) return;
    // Over the field only, never the status bar.
    set_clip_rect(offscreen, 0, STATUS_BAR_ROWS, OFFSCREEN_W - 1, OFFSCREEN_H - 1);
    constexpr int shades = sizeof COLOUR_FLASH / sizeof COLOUR_FLASH[0];
    int colour = COLOUR_FLASH[fb.pow_age * shades / POW_TICKS];
    // The first ticks the whole field blinks white at its edges.
    if (fb.pow_age < 4)
        for (int i = 0; i < 3; i++)
            rect(offscreen, i, STATUS_BAR_ROWS + i, OFFSCREEN_W - 1 - i, OFFSCREEN_H - 1 - i, colour);
    // A cold wave races out from the pow: a blue ring with a white edge,
    // and a fainter one behind it.
    int r = 6 + fb.pow_age * 10;
    circle(offscreen, fb.pow_x, fb.pow_y, r, COLOUR_RING);
    circle(offscreen, fb.pow_x, fb.pow_y, r + 1, COLOUR_RING);
    circle(offscreen, fb.pow_x, fb.pow_y, r + 2, colour);
    if (r > 24) {
        circle(offscreen, fb.pow_x, fb.pow_y, r - 20, colour);
        circle(offscreen, fb.pow_x, fb.pow_y, r - 19, COLOUR_FLASH[shades - 1]);
    }
    // Every baddie it froze glints.
    int arm = fb.pow_age < POW_TICKS / 2 ? 5 : 3;
    for (int i = 0; i < fb.frozen_count; i++) {
        const spot &s = fb.frozen[i];
        int gx = s.x + 4, gy = s.y - 4;
        hline(offscreen, gx - arm, gy, gx + arm, COLOUR_RING);
        vline(offscreen, gx, gy - arm, gy + arm, COLOUR_RING);
        putpixel(offscreen, gx, gy, COLOUR_FLASH[0]);
    }
    set_clip_rect(offscreen, 0, 0, OFFSCREEN_W - 1, OFFSCREEN_H - 1);
}

void draw_bursts() {
    // Eight gold rays flying out, two pixels thick, and a star in the
    // middle for the first ticks: the points are won.
    static constexpr int dirs[8][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    for (const spot &s : fb.bursts) {
        if (s.age >= BURST_TICKS) continue;
        int inner = 4 + s.age, outer = inner + (s.age < BURST_TICKS / 2 ? 6 : 3);
        int colour = s.age < 5 ? COLOUR_GOLD_LIGHT : s.age < 12 ? COLOUR_GOLD : COLOUR_GOLD_DARK;
        for (const auto &d : dirs) {
            // Diagonal rays a little shorter, so the burst stays round.
            bool diagonal = d[0] && d[1];
            int in = diagonal ? inner * 3 / 4 : inner, out = diagonal ? outer * 3 / 4 : outer;
            int x0 = s.x + d[0] * in, y0 = s.y + d[1] * in, x1 = s.x + d[0] * out, y1 = s.y + d[1] * out;
            line(offscreen, x0, y0, x1, y1, colour);
            // The second pixel beside the first, across the ray.
            int ax = d[1] ? 1 : 0, ay = d[1] ? 0 : 1;
            line(offscreen, x0 + ax, y0 + ay, x1 + ax, y1 + ay, COLOUR_GOLD_DARK);
        }
        if (s.age < 8) {
            int arm = s.age < 4 ? 4 : 2;
            hline(offscreen, s.x - arm, s.y, s.x + arm, COLOUR_GOLD);
            vline(offscreen, s.x, s.y - arm, s.y + arm, COLOUR_GOLD);
            putpixel(offscreen, s.x, s.y, COLOUR_GOLD_LIGHT);
        }
    }
}

}  // namespace

void reset_event_feedback() {
    fb.pow_age = POW_TICKS;
    fb.frozen_count = 0;
    for (spot &s : fb.bursts) s.age = BURST_TICKS;
    fb.note_age = NOTE_TICKS;
}

void watch_play_events(map *m, int ticks) {
    if (ticks > 0) {
        grow(fb.pow_age, ticks, POW_TICKS);
        for (spot &s : fb.bursts) grow(s.age, ticks, BURST_TICKS);
        grow(fb.note_age, ticks, NOTE_TICKS);
    }
    // Take every queued event out, note it, and queue it again as it was.
    sound_cue seen[64];
    int n = 0;
    sound_cue cue;
    while (n < 64 && pop_sound_event(cue)) seen[n++] = cue;
    for (int i = 0; i < n; i++) {
        if (m) note(seen[i], m);
        push_sound_event(seen[i].event, seen[i].step);
    }
}

const char *death_cause_text(const map *m) {
    if (!m || !m->player || m->player->status != PLAYER_DYING) return nullptr;
    if (m->time == 0) return "Time is up";
    const entity *e = m->player->entity;
    if (e->row < m->rows && e->col < m->cols && m->tiles[e->row][e->col].type == 0) return "Drowned";
    return "Caught";
}

void bonus_multiplier_lines(unsigned multiplier, char *first, char *second, int size) {
    static const char *const times[] = {"once", "once", "twice", "three times", "four times"};
    std::snprintf(first, static_cast<size_t>(size), "x%u: a kicked cube took the bonus,", multiplier);
    if (multiplier < sizeof times / sizeof times[0])
        std::snprintf(second, static_cast<size_t>(size), "so it counts %s.", times[multiplier]);
    else
        std::snprintf(second, static_cast<size_t>(size), "so it counts %u times.", multiplier);
}

void draw_event_feedback(map *m) {
    _textmode = -1;
    draw_pow();
    draw_bursts();
    FONT *f = font_ingame ? font_ingame : font;
    if (fb.note_age < NOTE_TICKS) {
        char first[64], second[64];
        bonus_multiplier_lines(fb.note_multiplier, first, second, sizeof first);
        int h = text_height(f) + 4;
        banner(first, OFFSCREEN_H - 12 - 2 * h, COLOUR_NOTE_OUTLINE, COLOUR_NOTE_TEXT);
        banner(second, OFFSCREEN_H - 12 - h, COLOUR_NOTE_OUTLINE, COLOUR_NOTE_TEXT);
    }
    if (const char *cause = death_cause_text(m))
        banner(cause, OFFSCREEN_H / 2 - text_height(f) / 2, COLOUR_LINE_OUTLINE, COLOUR_LINE_TEXT);
}
