#include "Timeline/Util/SortRuns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

namespace {

std::vector<int> ascending(int from, int count)
{
    std::vector<int> values(static_cast<std::size_t>(count));
    std::iota(values.begin(), values.end(), from);
    return values;
}

std::vector<int> joined(std::vector<std::vector<int>> const& runs)
{
    std::vector<int> all;
    for (auto const& run : runs)
        all.insert(all.end(), run.begin(), run.end());
    return all;
}

TEST(TimelineSortRuns, PutsAnyListInTheOrderAFullSortGives)
{
    std::vector<int> shuffled = ascending(0, 300);
    std::reverse(shuffled.begin() + 40, shuffled.begin() + 200);
    std::rotate(shuffled.begin(), shuffled.begin() + 77, shuffled.end());
    struct Case
    {
        std::string name;
        std::vector<int> values;
    };
    Case const cases[] = {
        {"empty", {}},
        {"one", {7}},
        {"in order", ascending(0, 50)},
        {"two runs", joined({ascending(10, 20), ascending(0, 25)})},
        {"three runs, the last left over in a pass", joined({ascending(30, 5), ascending(0, 40), ascending(12, 3)})},
        {"five uneven runs", joined({ascending(5, 1), ascending(0, 9), ascending(3, 30), ascending(-4, 2), ascending(8, 4)})},
        {"repeats across runs", joined({{1, 1, 2, 5}, {1, 2, 2}, {0, 5, 5}})},
        {"reversed, as many runs as values", [] {
             std::vector<int> values = ascending(0, 200);
             std::reverse(values.begin(), values.end());
             return values;
         }()},
        {"sixty-four runs", [] {
             std::vector<std::vector<int>> runs;
             for (int run = 0; run < 64; ++run)
                 runs.push_back(ascending(64 - run, 3));
             return joined(runs);
         }()},
        {"shuffled", shuffled},
    };
    for (Case const& each : cases) {
        std::vector<int> expected = each.values;
        std::sort(expected.begin(), expected.end());
        std::vector<int> sorted = each.values;
        Timeline::Util::sortRuns(sorted, std::less<int>());
        EXPECT_EQ(sorted, expected) << each.name;
    }
}

TEST(TimelineSortRuns, FollowsTheOrderItIsGiven)
{
    std::vector<int> values = joined({{9, 4, 1}, {8, 2}, {7, 6, 3}});
    Timeline::Util::sortRuns(values, std::greater<int>());
    EXPECT_EQ(values, (std::vector<int> {9, 8, 7, 6, 4, 3, 2, 1}));
}

} // namespace
