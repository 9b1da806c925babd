// Singly linked list of untyped element pointers, each with a small number
// beside it. The list owns its nodes, never its elements.
#pragma once
#include <cstdint>

struct list_node {
    list_node *next;
    void *data;
    uint8_t value;
};

struct list {
    list_node *head;
    list_node *tail;
};

list *construct_list();
list_node *construct_list_node(void *data, uint8_t value);
list_node *append_to_list(list *l, void *data, uint8_t value);
// Inline: every scan of the actors walks a list every tick.
inline list_node *get_iterator(list *l) { return l->head; }
inline list_node *next_iterator(list_node *node) { return node->next; }
void remove_from_list(list *l, void *data, uint8_t value);
void destruct_list(list *l);
void destruct_list_node(list_node *node);
