// Singly linked list of untyped element pointers with a number beside each.
#include "base/list.h"

#include "base/world_alloc.h"

// Whatever world_alloc returns is passed straight back, including a null when allocation fails.
list *construct_list() {
    return static_cast<list *>(world_alloc(sizeof(list)));
}

list_node *construct_list_node(void *data, uint8_t value) {
    list_node *node = static_cast<list_node *>(world_alloc(sizeof(list_node)));
    // A failed allocation gives null, which append_to_list passes on without touching the list.
    if (node == nullptr) return nullptr;
    node->next = nullptr;
    node->data = data;
    node->value = value;
    return node;
}

list_node *append_to_list(list *l, void *data, uint8_t value) {
    list_node *node = construct_list_node(data, value);
    if (node == nullptr) return nullptr;
    // A null tail marks an empty list, so the first node becomes the head as well as the tail.
    if (l->tail == nullptr) l->head = node;
    else l->tail->next = node;
    l->tail = node;
    return node;
}

// Only the first node matching both data and value goes; a missing match changes nothing.
void remove_from_list(list *l, void *data, uint8_t value) {
    list_node *prev = nullptr;
    for (list_node *node = l->head; node != nullptr; prev = node, node = node->next) {
        if (node->data != data || node->value != value) continue;
        if (prev == nullptr) l->head = node->next;
        else prev->next = node->next;
        // Resetting tail keeps appends working after the last node goes; removing the only node
        // leaves both ends null.
        if (l->tail == node) l->tail = prev;
        destruct_list_node(node);
        return;
    }
}

void destruct_list(list *l) {
    if (l == nullptr) return;
    list_node *node = l->head;
    while (node != nullptr) {
        // Next is saved first because the node's memory is freed in the following step.
        list_node *next = node->next;
        destruct_list_node(node);
        node = next;
    }
    world_free(l);
}

void destruct_list_node(list_node *node) { world_free(node); }
