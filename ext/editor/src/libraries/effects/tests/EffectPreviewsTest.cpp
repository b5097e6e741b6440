#include "effects/Registrator.h"

#include "EditorCollection/CollectionID.h"
#include "EditorCollection/Controller.h"
#include "Types/Image.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using Container = EditorCollection::Container<Effect::Object>;

class Browser : public EditorCollection::View<Effect::Object>
{
public:
    Browser()
    {
        container = new Container;
        container->collectionId = EditorCollection::CollectionID::EFFECTS_VIDEO;
        doAdd(container, false);
    }
    ~Browser() override { doRemove(container); }

    Container* container;
};

// The kinds whose settings come straight from the record's parameters: the build renders their
// previews.
std::set<uint32_t> const directKinds {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 15, 16, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27,
    28, 29, 30, 31, 35, 36, 37, 38, 39, 40, 41, 43, 47, 60};

} // namespace

TEST(EffectPreviews, EveryDirectlyConvertedVideoPresetShowsARenderedPreview)
{
    EditorCollection::Controller<Effect::Object> controller;
    Browser browser;
    Effect::Registrator registrator;
    registrator.registerVideoEffects();
    Container const& effects = *browser.container;
    int direct = 0;
    for (Effect::Object const* item : effects.items) {
        if (!directKinds.count(item->id))
            continue;
        ++direct;
        Types::Image const* preview = effects.item2preview.at(item);
        ASSERT_NE(preview, nullptr) << item->tag;
        EXPECT_FALSE(preview->isNull()) << item->tag;
        EXPECT_EQ(preview->size(), QSize(128, 72)) << item->tag;
    }
    EXPECT_GT(direct, 0);
}
