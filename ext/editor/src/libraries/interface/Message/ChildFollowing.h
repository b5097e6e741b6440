#pragma once

#include "Message/View.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace Message {

namespace Details {
// The child kind is taken from the child map, so that a view combining several bases can pass itself.
template <class Child> struct ChildBase
{
    using type = View<Child>;
};
template <class Child> using BaseOf = typename ChildBase<Child>::type;
} // namespace Details

// How a composed view keeps the children of an observed parent observed: called from its
// three-pointer change hook of the parent, per child kind, with that kind's base of the view.
// The child map entry is written before a child is observed and removed only after it is
// forgotten, so that the child hooks find the parent. Children the view owns are never forgotten
// here; their owner removes them.

// A collection of children. A child held several times counts once per side, so that dropping one
// of its occurrences does not drop a child the parent still holds.
template <class Child, class Parent, class Before, class After>
void followChildren(Details::BaseOf<Child>& base, std::map<Child const*, Parent const*>& parents, Parent const* parent,
    Before const& before, After const& after)
{
    auto const apply = [&](Child const* child, int count) {
        if (!child)
            return;
        if (count > 0) {
            parents[child] = parent;
            if (!base.knows(child))
                base.observe(child);
        } else if (count < 0) {
            if (!base.ownedPointer(child))
                base.forget(child);
            parents.erase(child);
        }
    };
    std::less<Child const*> const less;
    // One merged walk over both sides in order: the changes come in the children's order and are applied after
    // the walk, since observing may reach the containers.
    auto const follow = [&](auto b, auto const bEnd, auto a, auto const aEnd) {
        std::vector<std::pair<Child const*, int>> changes;
        while (b != bEnd || a != aEnd) {
            Child const* child;
            int count;
            if (a == aEnd || (b != bEnd && less(*b, *a))) {
                child = *b;
                count = -1;
            } else if (b == bEnd || less(*a, *b)) {
                child = *a;
                count = 1;
            } else {
                child = *a;
                count = 0;
            }
            while (b != bEnd && *b == child)
                ++b;
            while (a != aEnd && *a == child)
                ++a;
            if (count != 0)
                changes.emplace_back(child, count);
        }
        for (auto const& [child, count] : changes)
            apply(child, count);
    };
    auto const inOrder = [&less](auto const& children) {
        return std::is_sorted(std::begin(children), std::end(children),
            [&less](Child const* a, Child const* b) { return less(a, b); });
    };
    // Maps and sets hand their children in order; lists are walked from sorted copies.
    if (inOrder(before) && inOrder(after)) {
        follow(std::begin(before), std::end(before), std::begin(after), std::end(after));
        return;
    }
    auto const sorted = [&less](auto const& children) {
        std::vector<Child const*> copy(std::begin(children), std::end(children));
        std::sort(copy.begin(), copy.end(), less);
        return copy;
    };
    std::vector<Child const*> const b = sorted(before);
    std::vector<Child const*> const a = sorted(after);
    follow(b.begin(), b.end(), a.begin(), a.end());
}

// A single child pointer.
template <class Child, class Parent>
void followChild(Details::BaseOf<Child>& base, std::map<Child const*, Parent const*>& parents, Parent const* parent,
    Child const* before, Child const* after)
{
    if (before == after)
        return;
    if (before) {
        if (!base.ownedPointer(before))
            base.forget(before);
        parents.erase(before);
    }
    if (after) {
        parents[after] = parent;
        if (!base.knows(after))
            base.observe(after);
    }
}

} // namespace Message
