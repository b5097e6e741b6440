#include "StickyItemIndex.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

struct Walk
{
    const char* name;
    int keys;     // distinct keys the walk draws from
    int steps;
    int removeIn; // one step in this many removes
    unsigned seed;
};

void PrintTo(const Walk& walk, std::ostream* out)
{
    *out << walk.name;
}

// Keys of one array: neighbours in memory, as items allocated one after another are, so that many share a home
// slot's neighbourhood and removals have to close gaps inside long runs.
class StickyItemIndexTest : public ::testing::TestWithParam<Walk>
{ };

} // namespace

TEST_P(StickyItemIndexTest, AgreesWithAnOrderedMapAfterEveryStep)
{
    const Walk walk = GetParam();
    std::vector<long long> storage(std::size_t(walk.keys));
    StickyItemIndex<const long long*, int> index;
    std::map<const long long*, int> expected;
    std::mt19937 random(walk.seed);
    for (int step = 0; step < walk.steps; ++step) {
        const long long* key = &storage[random() % storage.size()];
        if (int(random() % unsigned(walk.removeIn)) == 0) {
            index.remove(key);
            expected.erase(key);
        } else {
            index.insert(key, step);
            expected[key] = step;
        }
        ASSERT_EQ(index.size(), expected.size()) << walk.name << " step " << step;
        // Every key, held or not, answers as the map does.
        for (const long long& k : storage) {
            const auto found = expected.find(&k);
            ASSERT_EQ(index.contains(&k), found != expected.end()) << walk.name << " step " << step;
            ASSERT_EQ(index.value(&k, -1), found != expected.end() ? found->second : -1)
                << walk.name << " step " << step;
        }
    }
    index.clear();
    EXPECT_TRUE(index.isEmpty());
    EXPECT_FALSE(index.contains(&storage.front()));
    index.insert(&storage.front(), 7);
    EXPECT_EQ(index.value(&storage.front()), 7);
}

INSTANTIATE_TEST_SUITE_P(Walks, StickyItemIndexTest,
    ::testing::Values(Walk {"Growing", 300, 600, 8, 1}, Walk {"Churning", 40, 2000, 3, 2},
        Walk {"EmptiedOften", 5, 400, 2, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StickyItemIndexNullTest, NullIsNeverHeld)
{
    StickyItemIndex<const int*, int> index;
    index.insert(nullptr, 3);
    EXPECT_TRUE(index.isEmpty());
    EXPECT_FALSE(index.contains(nullptr));
    EXPECT_EQ(index.value(nullptr, -1), -1);
    index.remove(nullptr);
    EXPECT_TRUE(index.isEmpty());
}
