// The list under appends and removals: head and tail stay consistent, the
// number beside an element takes part in the match, elements are never freed.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "base/list.h"
#include "base/world_alloc.h"

namespace {

using entry = std::pair<void *, int>;

std::vector<entry> contents(list *l) {
    std::vector<entry> out;
    for (list_node *n = get_iterator(l); n != nullptr; n = next_iterator(n))
        out.push_back({n->data, n->value});
    return out;
}

// Head-to-tail walk ends at the tail, whose successor is none.
void expect_consistent(list *l) {
    if (l->head == nullptr) {
        EXPECT_EQ(l->tail, nullptr);
        return;
    }
    list_node *n = l->head;
    while (n->next != nullptr) n = n->next;
    EXPECT_EQ(n, l->tail);
}

int a, b, c;

}  // namespace

TEST(List, RemovalKeepsHeadAndTailRightAndLaterAppendsLinkAfterTail) {
    struct step {
        std::vector<entry> start;
        entry remove;
        std::vector<entry> left;
    };
    const std::vector<step> cases = {
        {{{&a, 0}}, {&a, 0}, {}},                                         // only element
        {{{&a, 0}, {&b, 0}}, {&b, 0}, {{&a, 0}}},                         // tail
        {{{&a, 0}, {&b, 0}, {&c, 0}}, {&a, 0}, {{&b, 0}, {&c, 0}}},       // head
        {{{&a, 0}, {&b, 0}, {&c, 0}}, {&b, 0}, {{&a, 0}, {&c, 0}}},       // middle
        {{{&a, 1}, {&a, 2}}, {&a, 2}, {{&a, 1}}},                         // number decides
        {{{&a, 3}, {&b, 3}, {&a, 3}}, {&a, 3}, {{&b, 3}, {&a, 3}}},       // nearest head first
        {{{nullptr, 2}, {nullptr, 0}, {nullptr, 2}}, {nullptr, 2},        // hive queue
         {{nullptr, 0}, {nullptr, 2}}},
        {{{&a, 0}}, {&b, 0}, {{&a, 0}}},                                  // no match
        {{{&a, 0}}, {&a, 1}, {{&a, 0}}},
        {{}, {&a, 0}, {}},
    };
    for (size_t i = 0; i < cases.size(); i++) {
        SCOPED_TRACE(i);
        list *l = construct_list();
        ASSERT_NE(l, nullptr);
        for (const entry &e : cases[i].start)
            ASSERT_NE(append_to_list(l, e.first, static_cast<uint8_t>(e.second)), nullptr);
        remove_from_list(l, cases[i].remove.first, static_cast<uint8_t>(cases[i].remove.second));
        EXPECT_EQ(contents(l), cases[i].left);
        expect_consistent(l);

        list_node *added = append_to_list(l, &c, 9);
        ASSERT_NE(added, nullptr);
        std::vector<entry> expected = cases[i].left;
        expected.push_back({&c, 9});
        EXPECT_EQ(contents(l), expected);
        EXPECT_EQ(l->tail, added);
        expect_consistent(l);
        destruct_list(l);
    }
}

TEST(List, FailedAppendLeavesListAsItWas) {
    list *l = construct_list();
    ASSERT_NE(append_to_list(l, &a, 0), nullptr);
    list_node *tail = l->tail;
    fail_world_alloc_after(0);
    EXPECT_EQ(append_to_list(l, &b, 0), nullptr);
    fail_world_alloc_after(-1);
    EXPECT_EQ(l->tail, tail);
    EXPECT_EQ(contents(l), (std::vector<entry>{{&a, 0}}));
    destruct_list(l);
}

TEST(List, DestructFreesNodesOnlyAndPassMaySafelyRemoveCurrent) {
    long before = world_alloc_live();
    int *elements = new int[4]{10, 11, 12, 13};
    list *l = construct_list();
    for (int i = 0; i < 4; i++) append_to_list(l, &elements[i], 0);

    // A pass that removes the element it works on takes the next node first,
    // and may append while it runs.
    int visited = 0;
    for (list_node *n = get_iterator(l); n != nullptr;) {
        list_node *next = next_iterator(n);
        int *e = static_cast<int *>(n->data);
        if (*e % 2 == 0) remove_from_list(l, e, 0);
        if (*e == 11) append_to_list(l, &elements[0], 1);
        visited++;
        n = next;
    }
    EXPECT_EQ(visited, 5);
    EXPECT_EQ(contents(l), (std::vector<entry>{{&elements[1], 0}, {&elements[3], 0}, {&elements[0], 1}}));

    destruct_list(l);
    EXPECT_EQ(world_alloc_live(), before);
    EXPECT_EQ(elements[2], 12);   // the elements are still the caller's
    delete[] elements;
}
