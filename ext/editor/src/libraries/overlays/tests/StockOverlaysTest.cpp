#include "OverlayCatalogueSupport.h"

#include "overlays/Categories.h"
#include "overlays/Register.h"

#include "CatalogueLists.h"
#include "Overlay/Item.h"
#include "Bundle/PresetBundle.h"
#include "Settings.h"

#include <testsupport/TempDir.h>

#include <gtest/gtest.h>

#include <QRectF>
#include <QSvgRenderer>
#include <QTextDocument>

#include <set>
#include <string>

namespace {

using namespace OverlayTest;

// The scripts and standard roles of the title catalogue, by the names presets use.
std::set<std::string> const kScripts = {"Empty", "TitleStandard", "Quotes", "Text With Line", "Line To Right",
    "Zoom Out Rotation", "Simple3", "Simple4", "Simple5", "Glitch", "Simple1", "Hipster Intro 1", "Simple6",
    "Studio Information", "About Author", "OneByOne", "Frame", "Line", "TvExperts", "RibbonTheEnd", "RibbonAndStars",
    "SimpleStars", "LabelGeometric", "DiamondLabel", "ModernRibbon", "SunLabel", "HeartLabel", "DoodleFriendship",
    "Credits", "Overlap", "Drifting", "Timer", "CalloutStandard", "CalloutAnimated", "Something scrolling"};
std::set<std::string> const kRoles
    = {"Creeping Line", "Fade Out", "Scrolling Credits", "Roll Up", "Roll Down", "Roll Left", "Roll Right", "Zoom Out",
        "Zoom In", "Typewriter", "Fade In", "Callout Fade Out", "Fade In Out", "Fade In Out Gradient", "Clipping"};

// The program as built: its resources folder holds the stock bundles the build wrote; the user has
// saved nothing.
class StockOverlays : public Klipwerk::Test::TempDir
{
protected:
    StockOverlays()
        : m_resources("KLIPWERK_RESOURCES", QStringLiteral(KW_PROGRAM_FOLDER))
        , m_data("XDG_DATA_HOME", filePath(QStringLiteral("data")))
    { }

    Model model;

private:
    ScopedEnvironment m_resources;
    ScopedEnvironment m_data;
};

TEST_F(StockOverlays, EveryShippedPresetRegistersOfflineInItsCatalogueAndCanBePlayed)
{
    Overlay::Register();

    struct Catalogue
    {
        Container const* container;
        QString folder;
        int type;
        std::set<std::string> mustHave;
    } const catalogues[] = {
        {model.browsers.titles(), Settings::stockTitlesSvgPath(), 1, {"SimpleText", "Credits"}},
        {model.browsers.callouts(), Settings::stockCalloutsSvgPath(), 2, {"Arrow3"}},
        {model.browsers.stickers(), Settings::stockStickersSvgPath(), 3, {"Idea"}},
    };
    QRectF const frame(0, 0, 1280, 720);
    for (Catalogue const& catalogue : catalogues) {
        Container const* container = catalogue.container;
        std::string const id = container->collectionId;
        // None left out, none unreadable.
        EXPECT_EQ(container->items.size(), std::size_t(Bundle::findBundles(catalogue.folder).size())) << id;
        std::set<std::string> const known(container->categories.begin(), container->categories.end());
        std::set<std::string> tags;
        for (Overlay::Preset const* preset : container->items) {
            std::string const where = id + " " + preset->tag;
            tags.insert(preset->tag);
            EXPECT_EQ(preset->type, catalogue.type) << where;
            EXPECT_FALSE(Configuration::disabledPresets.count(preset->tag)) << where;
            EXPECT_TRUE(kScripts.count(preset->scriptId)) << where << " plays " << preset->scriptId;
            ASSERT_TRUE(container->item2preview.at(preset)) << where;
            EXPECT_FALSE(container->item2preview.at(preset)->isNull()) << where;
            std::set<std::string> const& categories = container->item2categories.at(preset);
            EXPECT_FALSE(categories.empty()) << where;
            for (std::string const& category : categories)
                EXPECT_TRUE(known.count(category)) << where << " lists " << category;
            EXPECT_FALSE(preset->items.empty()) << where;
            for (Overlay::Item const& item : preset->items) {
                EXPECT_TRUE(item.scriptRole.empty() || kRoles.count(item.scriptRole))
                    << where << " " << item.scriptRole;
                QString const text = QString::fromUtf8(item.text.c_str());
                QRectF area;
                if (item.type == Overlay::Item::Text) {
                    QTextDocument document;
                    document.setHtml(text);
                    document.setTextWidth(item.textWidth);
                    EXPECT_FALSE(document.toPlainText().trimmed().isEmpty()) << where;
                    area = QRectF(QPointF(), document.size());
                } else {
                    ASSERT_EQ(item.type, Overlay::Item::Svg) << where;
                    QSvgRenderer const picture(text.toUtf8());
                    ASSERT_TRUE(picture.isValid()) << where;
                    area = QRectF(QPointF(), picture.defaultSize());
                }
                EXPECT_FALSE(area.isEmpty()) << where;
                EXPECT_TRUE(frame.contains(item.transform.toQTransform().mapRect(area))) << where;
            }
        }
        for (std::string const& tag : catalogue.mustHave)
            EXPECT_TRUE(tags.count(tag)) << id << " lacks " << tag;
    }

    // The shared lists reach the shipped content too.
    for (Overlay::Preset const* preset : model.browsers.stickers()->items) {
        if (preset->tag == "Idea") {
            EXPECT_EQ(model.browsers.stickers()->item2status.at(preset), 54);
            EXPECT_TRUE(model.browsers.stickers()->item2categories.at(preset).count(Overlay::FEATURED));
        }
    }
}

} // namespace
