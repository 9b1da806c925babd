// One tick of animation for a whole map: the tiles, then each actor through
// its own module's animate_*.
#include "sim/map_anim.h"

#include "base/list.h"
#include "sim/anim.h"
#include "sim/baddie.h"
#include "sim/feature.h"
#include "sim/map_record.h"
#include "sim/player.h"
#include "sim/projectile.h"

void animate_map(map *m) {
    for (uint8_t row = 0; row < m->rows; row++)
        for (uint8_t col = 0; col < m->cols; col++) animate_tile(&m->tiles[row][col]);
    if (m->player) animate_player(m->player);
    // The next node is taken after each call, so an actor that a done
    // handler appends is animated in the same pass.
    for (list_node *it = get_iterator(m->baddies); it; it = next_iterator(it))
        animate_baddie(static_cast<baddie *>(it->data), m);
    for (list_node *it = get_iterator(m->features); it; it = next_iterator(it))
        animate_feature(static_cast<feature *>(it->data), m);
    for (list_node *it = get_iterator(m->projectiles); it; it = next_iterator(it))
        animate_projectile(static_cast<projectile *>(it->data));
}
