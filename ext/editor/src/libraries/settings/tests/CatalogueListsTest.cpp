#include "CatalogueLists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>

namespace {

using Tags = std::set<std::string>;

Tags both(Tags const& a, Tags const& b)
{
    Tags result;
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::inserter(result, result.end()));
    return result;
}

} // namespace

TEST(CatalogueLists, HoldTheShippedTagsAndCategoryOrders)
{
    using namespace Configuration;
    struct Case
    {
        char const* name;
        Tags const& list;
        size_t size;
        Tags holds;
    };
    Case const cases[] = {
        {"disabled", disabledPresets, 237, {"SharpenLow", "Page Turn 2 - Left Up", "Scale - In", "Mosaic"}},
        {"featured", featuredPresets, 72, {"Arrow3", "Desc ShapePentagon", "Page Turn - Left Up", "Crossfade"}},
        {"new", newPresets, 76, {"Video_Airplane", "University", "Heandshake"}},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(c.list.size(), c.size) << c.name;
        for (std::string const& tag : c.holds)
            EXPECT_EQ(c.list.count(tag), 1u) << c.name << ": " << tag;
    }
    // Whole, case-sensitive tags: near misses are not members.
    for (char const* nearMiss : {"page turn - left up", "Page Turn - Left Up ", "PageTurn - Left Up", "crossfade"})
        EXPECT_EQ(featuredPresets.count(nearMiss), 0u) << nearMiss;

    EXPECT_EQ(both(featuredPresets, newPresets),
        (Tags {"Calendar", "Coin_Dollar", "Diagram", "Idea", "Like", "Medal", "Stand"}));
    EXPECT_TRUE(both(disabledPresets, featuredPresets).empty());
    EXPECT_TRUE(both(disabledPresets, newPresets).empty());

    EXPECT_EQ(transitionCategories,
        (std::deque<std::string> {
            "category_featured", "category_artistic", "category_fade", "category_crossblur", "category_zoom"}));
    EXPECT_EQ(effectCategories,
        (std::deque<std::string> {"category_featured", "category_adjust", "category_artistic", "category_color_filters",
            "category_light_leaks", "category_retro_movie"}));
    EXPECT_EQ(stickerCategories,
        (std::deque<std::string> {"category_featured", "category_emoji", "category_objects", "category_travel",
            "category_business", "category_education"}));
}
