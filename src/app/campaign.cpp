// Placeholder bodies: each is replaced by the real routine.
#include "app/campaign.h"
#include "app/not_built.h"

void run_maps() {
    NOT_BUILT();
}

void update_counters() {
    NOT_BUILT();
}

void do_help() {
    NOT_BUILT();
}

void do_game_over(uint32_t score) {
    NOT_BUILT();
}

void do_won(uint32_t score) {
    NOT_BUILT();
}
