// Features: pillars, blocks, hives, the pow, bouncers and partial obstacles.
#pragma once
#include <cstdint>

#include "sim/actor_records.h"

struct map;
struct entity;
struct list;


// Also reached through clone_feature, which clone_map uses to copy a map's features.
feature *construct_feature(uint32_t kind, uint8_t row, uint8_t col, int8_t dx, int8_t dy,
                           uint32_t status, map *m);
// clone_map passes the copy map and the source feature's own row and col, and treats a null result
// as failure.
feature *clone_feature(feature *f, map *m, uint8_t row, uint8_t col);
void destruct_feature(feature *f);
void set_feature_status(feature *f, uint32_t status);
void do_feature_logic(feature *f);
// remove_baddie_from_map calls this with the removed baddie's kind, narrowed to a byte, whenever
// that baddie still points at this hive.
void notify_hive(feature *hive, uint8_t kind);
void do_pow(feature *pow, map *m);
void feature_anim_done(feature *f, map *m);
void animate_feature(feature *f, map *m);
