#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <vector>

namespace Timeline::Util {

// Sorts `items` by `less`, as std::sort does, but takes the ascending runs they already come in and merges them: a
// list gathered from a few ordered walks, as most lists of a ripple are, is put in order in a few linear passes.
// Many short runs are sorted afresh.
template <class T, class Less> void sortRuns(std::vector<T>& items, Less less)
{
    constexpr std::size_t kMostRuns = 64;
    std::vector<std::size_t> bounds {0};
    for (std::size_t i = 1; i < items.size(); ++i) {
        if (less(items[i], items[i - 1])) {
            if (bounds.size() == kMostRuns) {
                std::sort(items.begin(), items.end(), less);
                return;
            }
            bounds.push_back(i);
        }
    }
    bounds.push_back(items.size());
    if (bounds.size() <= 2)
        return;
    std::vector<T> spare(items.size());
    std::vector<std::size_t> merged;
    while (bounds.size() > 2) {
        merged.assign(1, 0);
        std::size_t run = 0;
        for (; run + 2 < bounds.size(); run += 2) {
            std::merge(std::make_move_iterator(items.begin() + std::ptrdiff_t(bounds[run])),
                std::make_move_iterator(items.begin() + std::ptrdiff_t(bounds[run + 1])),
                std::make_move_iterator(items.begin() + std::ptrdiff_t(bounds[run + 1])),
                std::make_move_iterator(items.begin() + std::ptrdiff_t(bounds[run + 2])),
                spare.begin() + std::ptrdiff_t(bounds[run]), less);
            merged.push_back(bounds[run + 2]);
        }
        // An odd run left over goes as it is.
        if (run + 1 < bounds.size()) {
            std::move(items.begin() + std::ptrdiff_t(bounds[run]), items.end(),
                spare.begin() + std::ptrdiff_t(bounds[run]));
            merged.push_back(bounds[run + 1]);
        }
        items.swap(spare);
        bounds.swap(merged);
    }
}

} // namespace Timeline::Util
