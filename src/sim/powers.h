// The hero's actions besides walking: ice breath and kicks, and pillars.
#pragma once

struct player;
struct map;

void do_breath(player *p, map *m);
void do_pillar(player *p, map *m);
