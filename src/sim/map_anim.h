// One tick of animation for a whole map.
#pragma once

struct map;

// Animates every tile, then the hero, the baddies, the features and the
// shots, in that order (goodies are not animated here).
void animate_map(map *m);
