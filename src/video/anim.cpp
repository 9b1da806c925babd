// Placeholder bodies: each is replaced by the real routine.
#include "video/anim.h"
#include "app/not_built.h"

void animate_baddie(baddie *b, map *m) {
    NOT_BUILT();
}

void animate_feature(feature *f, map *m) {
    NOT_BUILT();
}

void animate_goodie(goodie *g) {
    NOT_BUILT();
}

void animate_player(player *p) {
    NOT_BUILT();
}

void animate_projectile(projectile *p) {
    NOT_BUILT();
}

void animate_tile(tile *t) {
    NOT_BUILT();
}

void animate_map(map *m) {
    NOT_BUILT();
}
