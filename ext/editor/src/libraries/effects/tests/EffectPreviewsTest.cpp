#include "EffectTestSupport.h"
#include "effects/Registrator.h"
#include "effects/VideoRecords.h"

#include "EditorCollection/CollectionID.h"
#include "EditorCollection/Controller.h"
#include "Types/Image.h"

#include <gtest/gtest.h>

#include <QImage>

#include <iterator>
#include <map>
#include <string>

namespace {

using EffectTests::Browser;

using Container = EditorCollection::Container<Effect::Object>;

} // namespace

TEST(EffectPreviews, EveryVideoPresetShowsARenderedPreview)
{
    EditorCollection::Controller<Effect::Object> controller;
    Browser browser;
    Effect::Registrator registrator;
    // Every preset, whatever the shipped lists leave out of the program.
    registrator.registerVideoEffects({}, {});
    Container const& effects = *browser.container;
    for (Effect::Object const* item : effects.items) {
        Types::Image const* preview = effects.item2preview.at(item);
        ASSERT_NE(preview, nullptr) << item->tag;
        EXPECT_FALSE(preview->isNull()) << item->tag;
        EXPECT_EQ(preview->size(), QSize(128, 72)) << item->tag;
    }
    EXPECT_GT(effects.items.size(), 100u);
}

// Without its stock picture a preset of these kinds leaves the still as it is, so that every preset
// of a kind would show the same preview.
TEST(EffectPreviews, PresetsDrawingStockPicturesShowPreviewsOfTheirOwn)
{
    EditorCollection::Controller<Effect::Object> controller;
    Browser browser;
    Effect::Registrator registrator;
    // Every preset, whatever the shipped lists leave out of the program.
    registrator.registerVideoEffects({}, {});
    Container const& effects = *browser.container;
    for (uint32_t const kind : {Effect::FlyingObjects::TYPE_ID, Effect::BokehBlur::TYPE_ID}) {
        SCOPED_TRACE(kind);
        std::map<std::string, QImage> previews;
        for (Effect::Object const* item : effects.items) {
            if (item->id == kind)
                previews[item->tag] = effects.item2preview.at(item)->toImage();
        }
        EXPECT_GE(previews.size(), 9u);
        for (auto a = previews.begin(); a != previews.end(); ++a) {
            for (auto b = std::next(a); b != previews.end(); ++b)
                EXPECT_NE(a->second, b->second) << a->first << " and " << b->first;
        }
    }
}
