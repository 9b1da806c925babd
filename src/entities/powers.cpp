// Placeholder bodies: each is replaced by the real routine.
#include "entities/powers.h"
#include "app/not_built.h"

void do_breath(player *p, map *m) {
    NOT_BUILT();
}

void do_pillar(player *p, map *m) {
    NOT_BUILT();
}
