#pragma once

#include <map>
#include <set>

// How an item of MultiLineLeveler<T> spans its axis. Specialise for each item type:
//   static double start(const T&);   the position the level is ordered by
//   static double end(const T&);     exclusive end
//   static bool isNull(const T&);    "no item" (no moved item)
//   using IdentityOrder = ...;        strict order of item identities for the moved set
template <typename T> struct MultiLineLevelerTraits;

// Assigns items that may overlap on one axis to numbered levels so that no two items of one level overlap; the
// items in the moved set win their collisions, and levels can be renumbered 0, 1, 2, ... without gaps.
template <typename T, typename Traits = MultiLineLevelerTraits<T>> class MultiLineLeveler
{
public:
    // Ascending start; std::multiset inserts after equal keys, so equal starts keep their insertion order.
    struct PositionOrder
    {
        bool operator()(const T& a, const T& b) const { return Traits::start(a) < Traits::start(b); }
    };

    using Level = std::multiset<T, PositionOrder>;
    using Levels = std::map<int, Level>;
    using Moved = std::set<T, typename Traits::IdentityOrder>;

    static void activate(Levels& levels, const T& item, bool keep)
    {
        Moved moved;
        if (!Traits::isNull(item))
            moved.insert(item);
        activate(levels, std::move(moved), keep);
    }

    static void activate(Levels& levels, Moved moved, bool keep)
    {
        Levels work;
        if (keep) {
            work.swap(levels);
        } else {
            int number = 0;
            for (auto& [level, items] : levels) {
                if (!items.empty())
                    work[number++] = std::move(items);
            }
        }
        // Map iterators survive insertions, so levels created above the highest are visited as well.
        for (auto it = work.begin(); it != work.end(); ++it)
            resolveCollisions(work, it->first, moved);
        levels.swap(work);
    }

    static void resolveCollisions(Levels& levels, int level, Moved& moved)
    {
        auto found = levels.find(level);
        if (found == levels.end() || found->second.empty())
            return;
        Level& items = found->second;

        auto it = items.begin();
        auto kept = it;
        double prevEnd = Traits::end(*it);
        ++it;
        while (it != items.end()) {
            if (prevEnd > Traits::start(*it)) {
                if (moved.count(*it)) {
                    // The moved item keeps its place; the one that stayed before it makes room.
                    moved.insert(*kept);
                    moveToLevel(levels, kept, level, level + 1);
                    kept = it;
                    prevEnd = Traits::end(*it);
                    ++it;
                } else {
                    moved.insert(*it);
                    it = moveToLevel(levels, it, level, level + 1);
                }
            } else {
                kept = it;
                prevEnd = Traits::end(*it);
                ++it;
            }
        }
    }

    static typename Level::iterator moveToLevel(Levels& levels, typename Level::iterator item, int from, int to)
    {
        T value = *item;
        auto next = levels[from].erase(item);
        levels[to].insert(value);
        return next;
    }
};
