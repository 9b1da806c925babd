// levelcheck: looks at a level's design the way a reviewer would.
//
//   levelcheck [options] SOURCE...
//
// For each level source (data/levels/level_05.txt) it prints:
//   - which bags the hero reaches by walking alone, without breath, kick or
//     pillar (baddies are left out: the live ones move and the frozen ones
//     thaw or melt away, so none of them keeps a bag out for good);
//   - every ice cube at rest, and for each of the four kicks where it would
//     go on the level as it stands (sinks, stops, shatters, leaves the map,
//     bounces, pushes or passes the kick along a chain), and whether the
//     hero can walk to the square the kick is made from (here the cubes at
//     rest are in his way);
//   - whether the level as it stands, and the variant without the idea its
//     card teaches (solutions/level_05.idea), can be shown unwinnable on a
//     relaxed game (see relaxed_winnable), whether losing any one cube
//     that can melt or be lost is shown fatal, and which cube melts first;
//   - the level time against its recorded solutions, played once for each
//     seed, and the share of ticks the first seed's solution holds no key.
//     The solutions lie in solutions/ beside the source: level_05.keys
//     serves every seed, level_05.seed3.keys replaces it for seed 3.
// Options:
//   --sprites FILE    sprite datafile the play needs (default sprites7.dat)
//   --seeds N         play the solutions with seeds 1 to N (default 8)
//   --puzzle          require that walking alone does not collect every bag
//   --clock MIN:MAX   require MIN <= time / solution ticks <= MAX for every seed
//   --ideas           require the idea shown necessary, and no single lost cube
//                     fatal unless the card says every cube counts and cubes thaw
//   --waiting PERCENT require fewer ticks than that share with no key held
// Every check line starts with "ok " or "FAIL "; the exit status is 0 when
// nothing failed, 1 when something did, 2 on a usage or loading error.
#include <allegro.h>
#include <unistd.h>

#include <algorithm>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <queue>
#include <sstream>
#include <string>
#include <vector>

#include "headless_game.h"
#include "base/config.h"
#include "base/list.h"
#include "base/manager.h"
#include "sim/baddie.h"
#include "sim/baddie_kinds.h"
#include "sim/entity.h"
#include "sim/feature.h"
#include "sim/goodie.h"
#include "sim/player.h"
#include "play/play_script.h"
#include "sim/anim.h"
#include "world/level_text.h"
#include "sim/map.h"
#include "sim/map_tiles.h"

namespace {

constexpr uint32_t CUBE_GONE_AFTER = 1501;   // ticks a placed cube lasts at rest

bool read_file(const std::string &path, std::string *out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    *out = ss.str();
    return true;
}

bool inside(const map *m, int r, int c) { return r >= 0 && c >= 0 && r < m->rows && c < m->cols; }

std::string at(int r, int c) { return std::to_string(r) + "," + std::to_string(c); }

const char *feature_name(uint32_t kind) {
    static const char *const names[] = {"pillar", "block", "hive", "pow", "bouncer", "low wall", "fence"};
    return kind < 7 ? names[kind] : "feature";
}

const char *baddie_name(uint32_t kind) { return baddie_kind_of(kind).label; }

// The first feature on a tile, or none.
feature *feature_at(map *m, int r, int c) {
    if (!inside(m, r, c)) return nullptr;
    return feature_on_tile(m, static_cast<uint8_t>(r), static_cast<uint8_t>(c));
}

// A frozen or thawing baddie covering the whole tile, or none.
baddie *frozen_at(map *m, int r, int c) {
    if (!inside(m, r, c)) return nullptr;
    baddie *b = baddie_on_tile(m, static_cast<uint8_t>(r), static_cast<uint8_t>(c), m->tile_width,
                               m->tile_height);
    if (b == nullptr || (b->status != BADDIE_FROZEN && b->status != BADDIE_THAWING)) return nullptr;
    return b;
}

bool is_cube(const baddie *b) { return b != nullptr && b->kind == BADDIE_CUBE; }

// The hero may stand on ice that holds no feature but a fence.
bool walkable(map *m, int r, int c) {
    if (!inside(m, r, c) || m->tiles[r][c].type != TILE_ICE) return false;
    feature *f = feature_at(m, r, c);
    return f == nullptr || f->kind == FEATURE_FENCE;
}

// Squares the hero reaches on foot from where he starts; with `cubes_block`
// frozen baddies stand in his way as they do until they thaw.
std::vector<std::vector<bool>> walk_area(map *m, bool cubes_block) {
    std::vector<std::vector<bool>> seen(m->rows, std::vector<bool>(m->cols, false));
    if (m->player == nullptr) return seen;
    std::queue<std::pair<int, int>> todo;
    todo.push({m->player->entity->row, m->player->entity->col});
    seen[todo.front().first][todo.front().second] = true;
    static const int dr[] = {-1, 1, 0, 0}, dc[] = {0, 0, -1, 1};
    while (!todo.empty()) {
        auto [r, c] = todo.front();
        todo.pop();
        for (int k = 0; k < 4; k++) {
            int nr = r + dr[k], nc = c + dc[k];
            if (walkable(m, nr, nc) && !seen[nr][nc] && !(cubes_block && frozen_at(m, nr, nc) != nullptr)) {
                seen[nr][nc] = true;
                todo.push({nr, nc});
            }
        }
    }
    return seen;
}

// Where the cube `self`, kicked from (r, c) in heading (dx, dy), goes on the
// level as it stands: nothing else moves meanwhile.
std::string slide(map *m, baddie *self, int r, int c, int dx, int dy) {
    auto frozen_other = [&](int fr, int fc) {
        baddie *b = frozen_at(m, fr, fc);
        return b == self ? nullptr : b;
    };
    std::string notes;
    std::vector<goodie *> met;   // goodies already taken or knocked on this slide
    int steps = 0, bounces = 0;
    for (int guard = 0; guard < 4 * (m->rows + m->cols); guard++) {
        int nr = r + dy, nc = c + dx;
        if (!inside(m, nr, nc)) return notes + "leaves the map";
        feature *f = feature_at(m, nr, nc);
        if (f != nullptr && f->kind != FEATURE_LOW_WALL && f->kind != FEATURE_FENCE) {
            bool along = (f->entity->dx == 0 && dx == 0) || (f->entity->dy == 0 && dy == 0);
            if (f->kind == FEATURE_BOUNCER && along) {
                if (++bounces > 2) return notes + "bounces to and fro";
                notes += "bounces back at " + at(r, c) + ", ";
                dx = -dx, dy = -dy;
                steps = 1;
                continue;
            }
            if (steps == 0) return notes + "shatters against the " + feature_name(f->kind) + " at " + at(nr, nc);
            return notes + "stops at " + at(r, c) + " before the " + feature_name(f->kind);
        }
        baddie *b = frozen_other(nr, nc);
        if (b != nullptr && b->kind != BADDIE_CUBE) {
            notes += "shatters the frozen " + std::string(baddie_name(b->kind)) + " at " + at(nr, nc) + ", ";
        } else if (b != nullptr) {
            int er = nr, ec = nc, length = 0;
            while (is_cube(frozen_other(er, ec))) er += dy, ec += dx, length++;
            std::string chain = "the chain of " + std::to_string(length) + " at " + at(nr, nc);
            bool off = !inside(m, er, ec);
            feature *g = feature_at(m, er, ec);
            bool room = off || ((g == nullptr || g->kind >= FEATURE_LOW_WALL) && goodie_on_tile(m, er, ec) == nullptr &&
                                frozen_other(er, ec) == nullptr);
            if (steps == 0) {
                if (!room) return notes + "shatters with " + chain;
                return notes + "pushes " + chain + (off ? " off the map" : " along");
            }
            if (off) return notes + "pushes " + chain + " off the map";
            if (!room) return notes + "stops at " + at(r, c) + " against " + chain;
            return notes + "stops at " + at(r, c) + " and passes the kick to the cube at " +
                   at(er - dy, ec - dx) + ", which " + slide(m, frozen_at(m, er - dy, ec - dx), er - dy, ec - dx, dx, dy);
        }
        goodie *g = goodie_on_tile(m, static_cast<uint8_t>(nr), static_cast<uint8_t>(nc));
        if (g != nullptr && std::find(met.begin(), met.end(), g) == met.end()) met.push_back(g), notes += (g->kind == GOODIE_BAG ? "knocks the bag at " : "collects the goodie at ") + at(nr, nc) + ", ";
        r = nr, c = nc, steps++;
        if (m->tiles[r][c].type != TILE_ICE) return notes + "sinks at " + at(r, c) + " and makes ice";
    }
    return notes + "slides on";
}

// ---------------------------------------------------------------------------
// Whether a level can be won at all, judged on a relaxed copy of its rules.
//
// The relaxed game lets everything happen that could happen in the real one,
// and more: baddies never stand in the way, a placed pillar or a pow may be
// there or not, a cube at rest is kicked from any square the hero may
// reach, a cube may stop on any square of its slide where a pillar or
// another cube could stop it (and one hit from the side may slide on in the
// hitter's heading), and a cube that made ice stays in play for further
// kicks. So the sets it grows (squares that may become ice, squares the
// hero may reach, squares a cube may rest on) hold at least what any real
// play reaches. One more bound counts cubes: each cube makes at most one
// water square ice, so a level needing more new ice than it has cubes
// cannot be won; a bag a cube may knock away counts where it may be taken
// (see the hops below). When the
// relaxed game cannot take a bag, no real play can: "shown unwinnable" is a
// proof. When it can, the level is only "not shown unwinnable".
struct relaxed_source {
    int r, c;
    bool walking;   // a live cube baddie: it may be frozen anywhere it walks
    bool endless;   // a hive's: another comes whenever one is gone
};

struct relaxed_level {
    int rows = 0, cols = 0;
    std::vector<char> ice;          // tile types
    std::vector<int> feature;       // kind of the feature on the square, -1 for none
    std::vector<int> axis_dx, axis_dy;   // bouncer headings
    int hero_r = 0, hero_c = 0;
    std::vector<relaxed_source> sources;
    std::vector<std::pair<int, int>> bags;
    std::vector<std::pair<int, int>> pushers;   // a pusher kicks cubes from where it stands
    bool live_baddies = false;                   // baddies other than cube baddies: knocked on anywhere
    bool squared_slides = true;                  // every slide stops square on each tile (see the bag hops)
};

// The mechanics a variant of a level takes away, and what it changes.
struct level_variant {
    bool walk = true, kick = true, pillar = true, freeze = true;
    std::vector<std::pair<int, int>> fixed;     // features made fixed blocks
    std::vector<std::pair<int, int>> removed;   // squares whose actors are taken out
};

bool listed(const std::vector<std::pair<int, int>> &squares, int r, int c) {
    return std::find(squares.begin(), squares.end(), std::make_pair(r, c)) != squares.end();
}

relaxed_level relax(map *m, const level_variant &v) {
    relaxed_level l;
    l.rows = m->rows, l.cols = m->cols;
    int n = l.rows * l.cols;
    l.ice.assign(n, 0), l.feature.assign(n, -1), l.axis_dx.assign(n, 0), l.axis_dy.assign(n, 0);
    for (int r = 0; r < l.rows; r++)
        for (int c = 0; c < l.cols; c++) l.ice[r * l.cols + c] = m->tiles[r][c].type == TILE_ICE;
    if (m->player != nullptr) l.hero_r = m->player->entity->row, l.hero_c = m->player->entity->col;
    // Slides go 1, 2, 4 or 8 pixels a tick; on tiles a multiple of 8 wide and
    // high they stand square on every tile they cross.
    l.squared_slides = m->tile_width % 8 == 0 && m->tile_height % 8 == 0;
    for (list_node *i = get_iterator(m->features); i; i = next_iterator(i)) {
        feature *f = static_cast<feature *>(i->data);
        int r = f->entity->row, c = f->entity->col;
        if (!inside(m, r, c) || listed(v.removed, r, c) || l.feature[r * l.cols + c] >= 0) continue;
        int kind = static_cast<int>(f->kind);
        if (listed(v.fixed, r, c)) kind = FEATURE_BLOCK;
        l.feature[r * l.cols + c] = kind;
        l.axis_dx[r * l.cols + c] = f->entity->dx, l.axis_dy[r * l.cols + c] = f->entity->dy;
    }
    for (list_node *i = get_iterator(m->baddies); i; i = next_iterator(i)) {
        baddie *b = static_cast<baddie *>(i->data);
        int r = b->entity->row, c = b->entity->col;
        if (!inside(m, r, c) || listed(v.removed, r, c)) continue;
        if (b->kind == BADDIE_PUSHER) l.pushers.push_back({r, c});
        if (b->kind != BADDIE_CUBE) l.live_baddies = true;   // a frozen one thaws
        if (b->kind != BADDIE_CUBE) continue;
        bool frozen = b->status == BADDIE_FROZEN || b->status == BADDIE_THAWING;
        if (!frozen && !v.freeze) continue;
        bool hive = b->hive != nullptr && !listed(v.removed, b->hive->entity->row, b->hive->entity->col);
        l.sources.push_back({r, c, !frozen, hive && v.freeze});
    }
    for (list_node *i = get_iterator(m->goodies); i; i = next_iterator(i)) {
        goodie *g = static_cast<goodie *>(i->data);
        if (g->kind == GOODIE_BAG && !listed(v.removed, g->entity->row, g->entity->col))
            l.bags.push_back({g->entity->row, g->entity->col});
    }
    return l;
}

// Plays the relaxed game to its end. True when every bag may be taken; else
// `why` says which bag is out of reach or how many cubes are missing.
bool relaxed_winnable(const relaxed_level &l, const level_variant &v, std::string *why) {
    const int R = l.rows, C = l.cols, N = R * C;
    static const int dr[] = {-1, 1, 0, 0}, dc[] = {0, 0, -1, 1};
    auto in = [&](int r, int c) { return r >= 0 && c >= 0 && r < R && c < C; };
    // A placed pillar may be taken away, and a pow goes once breathed on.
    auto removable = [&](int k) { return (l.feature[k] == FEATURE_PILLAR && v.pillar) || l.feature[k] == FEATURE_POW; };
    // Fixed features stop cubes; a placed pillar or a pow only while it stands.
    auto fixed_stop = [&](int k) {
        int f = l.feature[k];
        return f >= 0 && f != FEATURE_LOW_WALL && f != FEATURE_FENCE && !removable(k);
    };
    std::vector<char> ice(l.ice.begin(), l.ice.end()), hero(N, 0), any_rest(N, 0), pushed(N, 0);
    std::vector<char> slid(4 * N, 0);     // slid[d * N + k]: a cube may slide onto k heading d
    std::vector<uint64_t> slid_by(4 * N, 0);   // which cubes (one bit each, modulo 64) may slide there
    std::vector<char> kicked(4 * N, 0);   // kicked[d * N + k]: a cube at rest on k may be kicked heading d
    std::vector<std::vector<char>> rest(l.sources.size(), std::vector<char>(N, 0));
    std::vector<std::vector<char>> walked(l.sources.size(), std::vector<char>(N, 0));
    std::vector<char> sank(l.sources.size(), 0);
    // filled[s][k]: cube s may sink on water square k. A sunk cube is gone, so
    // a cube may cross new ice only where another cube (or, for a hive's, the
    // next one) may have made it.
    std::vector<std::vector<char>> filled(l.sources.size(), std::vector<char>(N, 0));
    auto crossable = [&](size_t s, int k) {
        if (l.ice[k]) return true;
        for (size_t o = 0; o < l.sources.size(); o++)
            if (filled[o][k] && (o != s || l.sources[s].endless)) return true;
        return false;
    };
    auto flood = [&](std::vector<char> &area, int from, auto may_enter) {
        bool added = false;
        if (!area[from]) area[from] = 1, added = true;
        std::vector<int> todo;   // grows on from every square it holds
        for (int k = 0; k < N; k++)
            if (area[k]) todo.push_back(k);
        while (!todo.empty()) {
            int k = todo.back();
            todo.pop_back();
            for (int d = 0; d < 4; d++) {
                int r = k / C + dr[d], c = k % C + dc[d], j = r * C + c;
                if (!in(r, c) || area[j] || !ice[j] || !may_enter(j)) continue;
                area[j] = 1, added = true, todo.push_back(j);
            }
        }
        return added;
    };
    bool grew = true;
    while (grew) {
        grew = false;
        // The hero's squares: ice, with no feature but a fence (or a pillar he may take away).
        if (v.walk)
            grew |= flood(hero, l.hero_r * C + l.hero_c,
                          [&](int j) { return l.feature[j] < 0 || l.feature[j] == FEATURE_FENCE || removable(j); });
        else
            hero[l.hero_r * C + l.hero_c] = 1;
        // Where a pusher may stand: ice with no feature but a fence.
        for (auto [pr, pc] : l.pushers)
            grew |= flood(pushed, pr * C + pc,
                          [&](int j) { return l.feature[j] < 0 || l.feature[j] == FEATURE_FENCE || removable(j); });
        // Where each cube may rest: a live cube baddie anywhere it walks from
        // where it starts (or leaves its hive). Once frozen it never walks
        // again: a cube baddie that thaws is gone.
        for (size_t s = 0; s < l.sources.size(); s++) {
            const relaxed_source &src = l.sources[s];
            int from = src.r * C + src.c;
            if (src.walking) {
                grew |= flood(walked[s], from,
                              [&](int j) { return (l.feature[j] < 0 || removable(j)) && crossable(s, j); });
                for (int k = 0; k < N; k++)
                    if (walked[s][k] && !rest[s][k]) rest[s][k] = 1, grew = true;
            } else if (!rest[s][from])
                rest[s][from] = 1, grew = true;
        }
        for (size_t s = 0; s < l.sources.size(); s++)
            for (int k = 0; k < N; k++) any_rest[k] |= rest[s][k];
        // Every kick of every cube from every square it may rest on: by the hero
        // standing behind it, a pusher there, or another cube coming from there
        // the same way (sliding on and passing its kick, or kicked from rest
        // there and pushing).
        for (size_t s = 0; s < l.sources.size(); s++) {
            for (int k = 0; k < N; k++) {
                if (!rest[s][k]) continue;
                for (int d = 0; d < 4; d++) {
                    int fr = k / C - dr[d], fc = k % C - dc[d], f = fr * C + fc;
                    if (!in(fr, fc) || !ice[f]) continue;
                    bool footing = v.kick && hero[f];
                    bool helped = !fixed_stop(f) && (pushed[f] || slid[d * N + f] || kicked[d * N + f]);
                    if (!footing && !helped) continue;
                    if (!kicked[d * N + k]) kicked[d * N + k] = 1, grew = true;
                    int r = k / C, c = k % C, dy = dr[d], dx = dc[d], bounces = 0, steps = 0, heading = d;
                    while (true) {
                        int nr = r + dy, nc = c + dx, j = nr * C + nc;
                        if (!in(nr, nc)) break;   // off the map
                        int f2 = l.feature[j];
                        if (f2 == FEATURE_BOUNCER &&
                            ((l.axis_dx[j] == 0 && dx == 0) || (l.axis_dy[j] == 0 && dy == 0))) {
                            if (++bounces > 2) break;
                            dx = -dx, dy = -dy, steps = 1, heading ^= 1;
                            continue;
                        }
                        if (fixed_stop(j)) {
                            if (steps > 0 && !rest[s][r * C + c]) rest[s][r * C + c] = 1, grew = true;
                            break;
                        }
                        if (!slid[heading * N + j]) slid[heading * N + j] = 1, grew = true;
                        uint64_t me = uint64_t{1} << (s % 64);
                        uint64_t others = l.sources[s].endless || l.sources.size() > 64 ? ~uint64_t{0} : ~me;   // another cube at the same time
                        if (!(slid_by[heading * N + j] & me)) slid_by[heading * N + j] |= me, grew = true;
                        // A cube sliding into this one from the side sends it on
                        // in its own heading from here, as if kicked.
                        for (int h = (heading < 2 ? 2 : 0); h < (heading < 2 ? 4 : 2); h++) {
                            int br = nr - dr[h], bc = nc - dc[h];
                            if (in(br, bc) && (slid_by[h * N + br * C + bc] & others) != 0 && !rest[s][j])
                                rest[s][j] = 1, grew = true;
                        }
                        r = nr, c = nc, steps++;
                        if (!l.ice[j] && !filled[s][j]) sank[s] = filled[s][j] = 1, ice[j] = 1, grew = true;
                        if (!crossable(s, j)) break;   // it sinks here: no other cube made this ice
                        int ar = r + dy, ac = c + dx, a2 = ar * C + ac;
                        // A pillar raised there, a cube resting there or sliding across
                        // the path there, or a placed pillar, may stop it on this square.
                        int across = dy != 0 ? 2 : 0;   // the two headings across this one
                        bool crossing = in(ar, ac) && (slid[across * N + a2] || slid[(across + 1) * N + a2]);
                        bool stopper = in(ar, ac) && ((v.pillar && ice[a2] && l.feature[a2] < 0) || any_rest[a2] ||
                                                      crossing || removable(a2));
                        if (stopper && !rest[s][j]) rest[s][j] = 1, grew = true;
                    }
                }
            }
        }
    }
    // Where each bag may be. A cube (or a baddie it knocked on) sliding over a
    // bag makes it hop one square along its line, back or on; so a bag may be
    // on any square such hops lead to. A knocked baddie flies on in the cube's
    // heading past where the cube stops, until a feature that stops it.
    // A live baddie other than a cube baddie may be anywhere; a cube baddie
    // only where it walks.
    std::vector<char> live(N, l.live_baddies ? 1 : 0), swept(slid);
    for (size_t s = 0; s < l.sources.size(); s++)
        for (int k = 0; k < N; k++) live[k] |= walked[s][k];
    for (int d = 0; d < 4; d++)
        for (int k = 0; k < N; k++) {
            if (!slid[d * N + k] || !in(k / C + dr[d], k % C + dc[d]) || !live[k + dr[d] * C + dc[d]]) continue;
            for (int r = k / C + dr[d], c = k % C + dc[d]; in(r, c) && !fixed_stop(r * C + c);
                 r += dr[d], c += dc[d]) {
                swept[d * N + r * C + c] = 1;
                if (!ice[r * C + c]) break;   // it drowns here
            }
        }
    int cubes = 0;
    bool endless = false;
    for (size_t s = 0; s < l.sources.size(); s++)
        if (sank[s]) cubes++, endless = endless || l.sources[s].endless;
    // The fewest water squares joining the hero to one square of each bag
    // (a tree through the hero's squares, found square by square over subsets
    // of the bags; a bag that may hop off the map needs no square).
    // A cube sliding heading d onto a bag makes it hop back, to the square the
    // cube came from, unless that square keeps goodies out: then on, one
    // square further along. The cube stood square on that square just before
    // (a sliding cube or knocked baddie that stands square on water sinks or
    // drowns there), so it is ice, and only a low wall, the hero or another
    // bag keeps the bag out. On other tile sizes any square may keep it out.
    // Rounds, since one bag's places may keep out another.
    std::vector<std::vector<char>> places(l.bags.size(), std::vector<char>(N, 0));
    std::vector<char> leaves(l.bags.size(), 0), onward(l.bags.size(), 0);
    std::vector<int> bags_may(N, 0);   // how many bags may be on each square
    for (bool more = true; more;) {
        more = false;
        for (size_t i = 0; i < l.bags.size(); i++) {
            std::vector<char> &may = places[i];
            std::vector<int> todo;
            for (int k = 0; k < N; k++)
                if (may[k]) todo.push_back(k);
            int home = l.bags[i].first * C + l.bags[i].second;
            if (!may[home]) may[home] = 1, todo.push_back(home);
            while (!todo.empty()) {
                int p = todo.back();
                todo.pop_back();
                for (int d = 0; d < 4; d++) {
                    int br = p / C - dr[d], bc = p % C - dc[d], fr = p / C + dr[d], fc = p % C + dc[d];
                    if (!swept[d * N + p] || !in(br, bc)) continue;
                    int back = br * C + bc, hop = back;
                    bool low_wall = l.feature[back] == FEATURE_LOW_WALL;
                    bool walled = low_wall || hero[back] || !l.squared_slides;
                    if (walled || bags_may[back] - may[back] > 0) {   // kept out: on instead
                        if (!onward[i]) onward[i] = 1, more = true;
                        if (!in(fr, fc)) {
                            char how = walled ? 2 : 1;
                            if (leaves[i] < how) leaves[i] = how, more = true;
                            continue;
                        }
                        if (!may[fr * C + fc]) may[fr * C + fc] = 1, todo.push_back(fr * C + fc), more = true;
                        if (low_wall) continue;
                    }
                    if (!may[hop]) may[hop] = 1, todo.push_back(hop), more = true;
                }
            }
        }
        for (int k = 0; k < N; k++) {
            int n = 0;
            for (size_t i = 0; i < l.bags.size(); i++) n += places[i][k];
            if (n != bags_may[k]) bags_may[k] = n, more = true;
        }
    }
    // A bag that only ever hops back lies on new or old ice all the way from
    // where it started (the cube that knocks it was just on the square it
    // hops to), so the hero who takes it is joined to its first square by
    // ice: that square counts. A bag that may hop on counts with every square
    // it may be taken on. A bag knocked off the map needs no taking; it hops
    // off only where it is kept out of the square behind, by a low wall, the
    // hero, or another bag still on the map then: so unless a wall or the
    // hero can do it, when every bag may leave, one of them is taken all the
    // same.
    std::vector<std::vector<int>> terminals{{l.hero_r * C + l.hero_c}};
    bool by_wall = std::find(leaves.begin(), leaves.end(), 2) != leaves.end();
    bool all_leave = std::find(leaves.begin(), leaves.end(), 0) == leaves.end();
    if (!l.bags.empty() && all_leave && !by_wall) {
        std::vector<int> last_one;
        for (size_t i = 0; i < l.bags.size(); i++)
            for (int p = 0; p < N; p++)
                if (places[i][p] && hero[p]) last_one.push_back(p);
        if (last_one.empty()) {
            *why = "no bag is in reach, and one of them stays on the map";
            return false;
        }
        terminals.push_back(last_one);
    }
    for (size_t i = 0; i < l.bags.size(); i++) {
        if (onward[i]) continue;
        int home = l.bags[i].first * C + l.bags[i].second;
        std::fill(places[i].begin(), places[i].end(), 0);
        places[i][home] = 1;
    }
    for (size_t i = 0; i < l.bags.size(); i++) {
        if (leaves[i]) continue;
        std::vector<int> reached;
        for (int p = 0; p < N; p++)
            if (places[i][p] && hero[p]) reached.push_back(p);
        if (reached.empty()) {
            *why = "the bag at " + at(l.bags[i].first, l.bags[i].second) + " is out of reach";
            return false;
        }
        if (terminals.size() < 10) terminals.push_back(reached);   // a subset still bounds the count
    }
    const int T = static_cast<int>(terminals.size()), FULL = (1 << T) - 1, FAR = 1 << 20;
    auto water = [&](int k) { return l.ice[k] ? 0 : 1; };
    std::vector<std::vector<int>> tree(FULL + 1, std::vector<int>(N, FAR));
    for (int t = 0; t < T; t++)
        for (int p : terminals[t]) tree[1 << t][p] = water(p);
    for (int mask = 1; mask <= FULL; mask++) {
        std::vector<int> &cost = tree[mask];
        for (int sub = (mask - 1) & mask; sub > 0; sub = (sub - 1) & mask)
            for (int k = 0; k < N; k++)
                if (hero[k]) cost[k] = std::min(cost[k], tree[sub][k] + tree[mask ^ sub][k] - water(k));
        std::deque<int> q;
        for (int k = 0; k < N; k++)
            if (cost[k] < FAR) q.push_back(k);
        while (!q.empty()) {   // relaxing until nothing changes
            int k = q.front();
            q.pop_front();
            for (int d = 0; d < 4; d++) {
                int r = k / C + dr[d], c = k % C + dc[d], j = r * C + c;
                if (!in(r, c) || !hero[j] || cost[k] + water(j) >= cost[j]) continue;
                cost[j] = cost[k] + water(j);
                q.push_back(j);
            }
        }
    }
    int needed = tree[FULL][terminals[0][0]];
    if (!endless && needed > cubes) {
        *why = "the bags need " + std::to_string(needed) + " squares of new ice and only " +
               std::to_string(cubes) + " cube" + (cubes == 1 ? "" : "s") + " can make any";
        return false;
    }
    return true;
}

struct requirements {
    bool ideas = false;          // require the idea shown necessary and no silent loss of a cube
    double waiting_max = -1;     // percent; below 0: not checked
    bool puzzle = false;
    double clock_min = 0, clock_max = 0;   // 0: not checked
    int seeds = 8;
};


// The idea file beside the solutions (solutions/level_05.idea) names the
// mechanic the level's card teaches and the variant of the level without it:
//   mechanic TEXT      what the card teaches
//   no WHAT            walk, kick, pillar or freeze taken away
//   fix ROW COL        the feature there (a pillar, pow, bouncer) made a fixed block
//   remove ROW COL     the actors on that square taken out
struct level_idea {
    std::string mechanic, change;   // what is taught, and the variant in words
    level_variant variant;
};

bool read_idea(const std::string &path, level_idea *idea, std::string *error) {
    std::string text;
    if (!read_file(path, &text)) {
        *error = "no idea file at " + path;
        return false;
    }
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); number++) {
        if (line.find('#') != std::string::npos) line.erase(line.find('#'));
        std::istringstream words(line);
        std::string word, what;
        int r, c;
        if (!(words >> word)) continue;
        auto bad = [&] {
            *error = path + ": line " + std::to_string(number) + ": cannot read \"" + line + "\"";
            return false;
        };
        if (word == "mechanic") {
            std::getline(words >> std::ws, idea->mechanic);
        } else if (word == "no" && words >> what) {
            level_variant &v = idea->variant;
            bool *off = what == "walk" ? &v.walk : what == "kick" ? &v.kick : what == "pillar" ? &v.pillar
                        : what == "freeze" ? &v.freeze : nullptr;
            if (off == nullptr) return bad();
            *off = false;
            idea->change += (idea->change.empty() ? "no " : ", no ") + what;
        } else if ((word == "fix" || word == "remove") && words >> r >> c) {
            (word == "fix" ? idea->variant.fixed : idea->variant.removed).push_back({r, c});
            idea->change += (idea->change.empty() ? "" : ", ") + std::string(word == "fix" ? "the feature at " : "the actors at ") +
                            at(r, c) + (word == "fix" ? " made a fixed block" : " removed");
        } else {
            return bad();
        }
    }
    if (idea->mechanic.empty() || idea->change.empty()) {
        *error = path + ": needs a mechanic line and at least one change";
        return false;
    }
    return true;
}

bool contains_word(std::string text, const char *word) {
    for (char &ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return text.find(word) != std::string::npos;
}

// Ticks of a script run with no key held, up to the tick the last bag went.
struct waiting_count {
    const std::vector<script_step> *steps;
    uint32_t idle = 0, until = 0;
};

void count_waiting(map *m, uint32_t tick, void *context) {
    waiting_count *w = static_cast<waiting_count *>(context);
    if (w->until != 0) return;
    uint32_t start = 0;
    bool idle = true;
    for (const script_step &s : *w->steps) {
        if (tick <= start + s.ticks) {
            idle = s.keys.empty();
            break;
        }
        start += s.ticks;
    }
    w->idle += idle;
    if (m->player != nullptr && m->player->status == PLAYER_CLEARED) w->until = tick;
}

std::string solution_path(const std::string &source, int seed) {
    std::string dir = ".", base = source;
    size_t slash = source.rfind('/');
    if (slash != std::string::npos) dir = source.substr(0, slash), base = source.substr(slash + 1);
    size_t dot = base.rfind('.');
    if (dot != std::string::npos) base = base.substr(0, dot);
    std::string own = dir + "/solutions/" + base + ".seed" + std::to_string(seed) + ".keys";
    if (access(own.c_str(), R_OK) == 0) return own;
    return dir + "/solutions/" + base + ".keys";
}

// The game writes a line to standard output for every chain it resolves;
// those are kept out of the report while the solutions play.
struct quiet_stdout {
    int saved;
    quiet_stdout() {
        std::fflush(stdout);
        saved = dup(1);
        FILE *null = std::fopen("/dev/null", "w");
        if (null != nullptr) {
            dup2(fileno(null), 1);
            std::fclose(null);
        }
    }
    ~quiet_stdout() {
        std::fflush(stdout);
        if (saved >= 0) {
            dup2(saved, 1);
            close(saved);
        }
    }
};

// Checks one level; returns the number of failed checks, or -1 when the
// level cannot be read.
int check_level(const std::string &path, const requirements &req) {
    std::string text, error;
    if (!read_file(path, &text)) {
        std::fprintf(stderr, "levelcheck: cannot read %s\n", path.c_str());
        return -1;
    }
    map *m = parse_level_text(text, error);
    if (m == nullptr) {
        std::fprintf(stderr, "levelcheck: %s: %s\n", path.c_str(), error.c_str());
        return -1;
    }
    int failed = 0;
    std::printf("level %s \"%s\": %ux%u, time %u\n", path.c_str(), m->text_1 ? m->text_1 : "", m->cols,
                m->rows, m->time);
    if (m->text_2 != nullptr) std::printf("  hint \"%s\"\n", m->text_2);

    // Walking alone.
    auto area = walk_area(m, false), now = walk_area(m, true);
    int bags = 0, reached = 0;
    std::string unreached;
    for (list_node *i = get_iterator(m->goodies); i; i = next_iterator(i)) {
        goodie *g = static_cast<goodie *>(i->data);
        if (g->kind != GOODIE_BAG) continue;
        bags++;
        int r = g->entity->row, c = g->entity->col;
        if (inside(m, r, c) && area[r][c]) reached++;
        else unreached += " " + at(r, c);
    }
    bool walk_clears = m->player != nullptr && reached == bags;
    std::printf("  walking alone reaches %d of %d bags%s%s\n", reached, bags,
                unreached.empty() ? "" : "; out of reach:", unreached.c_str());
    if (req.puzzle) {
        std::printf("%s walking alone %s\n", walk_clears ? "FAIL" : "ok",
                    walk_clears ? "clears the level" : "does not clear the level");
        failed += walk_clears;
    }

    // Cubes at rest and where each kick sends them.
    static const int hx[] = {0, 0, -1, 1}, hy[] = {-1, 1, 0, 0};
    static const char *const dir_names[] = {"up", "down", "left", "right"};
    int cubes = 0;
    for (list_node *i = get_iterator(m->baddies); i; i = next_iterator(i)) {
        baddie *b = static_cast<baddie *>(i->data);
        int r = b->entity->row, c = b->entity->col;
        if (!is_cube(b) || frozen_at(m, r, c) != b) continue;
        cubes++;
        std::printf("  cube at %s:\n", at(r, c).c_str());
        for (int k = 0; k < 4; k++) {
            int fr = r - hy[k], fc = c - hx[k];
            const char *footing = !walkable(m, fr, fc) ? "no footing"
                                  : now[fr][fc]       ? "footing on foot"
                                                      : "footing out of reach on foot";
            std::printf("    kick %-5s (%s at %s): %s\n", dir_names[k], footing, at(fr, fc).c_str(),
                        slide(m, b, r, c, hx[k], hy[k]).c_str());
        }
    }
    if (cubes > 0 && m->time > CUBE_GONE_AFTER)
        std::printf("  placed cubes crack at 750 ticks and melt away at %u; breath on one starts it afresh\n",
                    CUBE_GONE_AFTER);

    // The idea the card teaches, shown necessary on the relaxed game; the
    // level as it stands must not be shown unwinnable there (that would be a
    // fault of the relaxed rules, since the solutions clear it).
    std::string why;
    bool as_is = relaxed_winnable(relax(m, level_variant{}), level_variant{}, &why);
    std::printf("%s the level as it stands is %s\n", as_is ? "ok" : "FAIL",
                as_is ? "not shown unwinnable" : ("shown unwinnable: " + why).c_str());
    failed += !as_is;
    level_idea idea;
    std::string idea_path = solution_path(path, 0), idea_error;
    idea_path.replace(idea_path.size() - 5, 5, ".idea");
    if (read_idea(idea_path, &idea, &idea_error)) {
        bool shown = !relaxed_winnable(relax(m, idea.variant), idea.variant, &why);
        std::printf("%s idea \"%s\": without it (%s) %s\n", shown || !req.ideas ? "ok" : "FAIL",
                    idea.mechanic.c_str(), idea.change.c_str(),
                    shown ? ("the level is shown unwinnable: " + why).c_str() : "it is not shown unwinnable");
        failed += req.ideas && !shown;
    } else {
        std::printf("%s %s\n", req.ideas ? "FAIL" : "  no idea:", idea_error.c_str());
        failed += req.ideas;
    }

    // Losing one cube: each cube that can melt or be lost, taken out in turn.
    // The first to melt is one of them: placed cubes all start their freeze
    // with the level, so left alone they melt on the same tick, the first in
    // the level's order first; a cube baddie melts only after the player
    // freezes it, so where no cube is placed any of them may be the first.
    int fatal = 0, losable = 0;
    std::string first_melt;
    for (list_node *i = get_iterator(m->baddies); i; i = next_iterator(i)) {
        baddie *b = static_cast<baddie *>(i->data);
        if (b->kind != BADDIE_CUBE || b->hive != nullptr) continue;   // a hive's cube comes back
        level_variant lost;
        lost.removed.push_back({b->entity->row, b->entity->col});
        bool still = relaxed_winnable(relax(m, lost), lost, &why);
        losable++, fatal += !still;
        std::string verdict = still ? "not shown unwinnable" : "shown unwinnable: " + why;
        bool placed = b->status == BADDIE_FROZEN || b->status == BADDIE_THAWING;
        std::printf("  losing the %s at %s: %s\n", placed ? "cube" : "cube baddie",
                    at(b->entity->row, b->entity->col).c_str(), verdict.c_str());
        if (placed && first_melt.empty())
            first_melt = "the cube at " + at(b->entity->row, b->entity->col) + ", gone at tick " +
                         std::to_string(CUBE_GONE_AFTER) + " unless breathed on (placed cubes melt together, " +
                         "the first in the level's order first): " + verdict;
    }
    if (losable == 0)
        first_melt = "no cube to melt";
    else if (first_melt.empty())
        first_melt = "no placed cube: whichever cube baddie is frozen first, so as for losing any one cube";
    else if (m->time <= CUBE_GONE_AFTER)
        first_melt = "none: the level time (" + std::to_string(m->time) + ") ends before a placed cube melts";
    std::printf("  first cube to melt: %s\n", first_melt.c_str());
    bool card_says = m->text_2 != nullptr && contains_word(m->text_2, "every cube counts") &&
                     (contains_word(m->text_2, "thaw") || contains_word(m->text_2, "melt"));
    bool silent = fatal > 0 && !card_says;
    std::printf("%s losable cubes: %s\n", silent && req.ideas ? "FAIL" : "ok",
                fatal == 0 ? (std::to_string(losable) + " cubes, no single loss shown fatal").c_str()
                : card_says ? (std::to_string(fatal) + " of " + std::to_string(losable) +
                               " single losses fatal, and the card says every cube counts and cubes thaw").c_str()
                            : (std::to_string(fatal) + " of " + std::to_string(losable) +
                               " single losses fatal, and the card does not say every cube counts and cubes thaw").c_str());
    failed += silent && req.ideas;

    // The recorded solutions, one play per seed.
    uint16_t time = m->time;
    destruct_map(m);
    for (int seed = 1; seed <= req.seeds; seed++) {
        std::string script_path = solution_path(path, seed), script;
        std::vector<script_step> steps;
        if (!read_file(script_path, &script)) {
            std::printf("FAIL seed %d: no solution at %s\n", seed, script_path.c_str());
            failed++;
            continue;
        }
        if (!parse_play_script(script, &steps, &error)) {
            std::printf("FAIL seed %d: %s: %s\n", seed, script_path.c_str(), error.c_str());
            failed++;
            continue;
        }
        map *played = parse_level_text(text, error);
        script_run run;
        waiting_count waiting{&steps};
        {
            quiet_stdout quiet;
            srand(static_cast<unsigned>(seed));
            run = run_play_script(played, steps, count_waiting, &waiting);
        }
        destruct_map(played);
        const char *name = script_path.c_str() + script_path.rfind('/') + 1;
        if (run.result != 2) {
            std::printf("FAIL seed %d: %s ends with result %u after %u ticks\n", seed, name, run.result, run.ticks);
            failed++;
            continue;
        }
        double ratio = static_cast<double>(time) / run.ticks;
        bool in_range = req.clock_max == 0 || (ratio >= req.clock_min && ratio <= req.clock_max);
        std::printf("%s seed %d: %s clears it in %u ticks; time %.2f times that\n", in_range ? "ok" : "FAIL", seed,
                    name, run.ticks, ratio);
        failed += !in_range;
        if (seed == 1) {
            uint32_t played_ticks = waiting.until != 0 ? waiting.until : run.ticks;
            double share = 100.0 * waiting.idle / std::max<uint32_t>(played_ticks, 1);
            bool short_wait = req.waiting_max < 0 || share < req.waiting_max;
            std::printf("%s waiting: %u of the %u ticks to the last bag with no key held (%.1f %%)\n",
                        short_wait ? "ok" : "FAIL", waiting.idle, played_ticks, share);
            failed += !short_wait;
        }
    }
    return failed;
}

int usage() {
    std::fprintf(stderr, "usage: levelcheck [--sprites FILE] [--seeds N] [--puzzle] [--clock MIN:MAX] [--ideas] "
                 "[--waiting PERCENT] SOURCE...\n");
    return 2;
}

}  // namespace

int main(int argc, char **argv) {
    const char *sprites_path = "sprites7.dat";
    requirements req;
    std::vector<std::string> sources;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        if (a == "--sprites" && i + 1 < argc) {
            sprites_path = argv[++i];
        } else if (a == "--seeds" && i + 1 < argc) {
            req.seeds = std::atoi(argv[++i]);
            if (req.seeds < 1) return usage();
        } else if (a == "--ideas") {
            req.ideas = true;
        } else if (a == "--waiting" && i + 1 < argc) {
            req.waiting_max = std::atof(argv[++i]);
            if (req.waiting_max <= 0) return usage();
        } else if (a == "--puzzle") {
            req.puzzle = true;
        } else if (a == "--clock" && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%lf:%lf", &req.clock_min, &req.clock_max) != 2 ||
                req.clock_min <= 0 || req.clock_max < req.clock_min)
                return usage();
        } else if (a.size() > 1 && a[0] == '-') {
            return usage();
        } else {
            sources.push_back(a);
        }
    }
    if (sources.empty()) return usage();

    // The settings a fresh game has.
    if (!start_headless_game("levelcheck", nullptr, sprites_path)) return 2;
    int status = 0;
    for (const std::string &s : sources) {
        int failed = check_level(s, req);
        if (failed < 0) status = 2;
        else if (failed > 0 && status == 0) status = 1;
    }
    forget_sprite_lookups();
    unload_datafile(manager.sprites);
    manager.sprites = nullptr;
    return status;
}
