// Placeholder bodies: each is replaced by the real routine.
#include "world/list.h"
#include "app/not_built.h"

// Routines for a list whose nodes each carry a data pointer and a byte value. The map-file writer
// walks a list with get_iterator, then next_iterator, stopping at null and reading each node's
// data. Each body here only calls NOT_BUILT().
list *construct_list() {
    NOT_BUILT();
}

list_node *construct_list_node(void *data, uint8_t value) {
    NOT_BUILT();
}

list_node *append_to_list(list *l, void *data, uint8_t value) {
    NOT_BUILT();
}

list_node *get_iterator(list *l) {
    NOT_BUILT();
}

list_node *next_iterator(list_node *node) {
    NOT_BUILT();
}

void remove_from_list(list *l, void *data, uint8_t value) {
    NOT_BUILT();
}

void destruct_list(list *l) {
    NOT_BUILT();
}

void destruct_list_node(list_node *node) {
    NOT_BUILT();
}
