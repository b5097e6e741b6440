#include "transitions/Registrator.h"

#include "EditorCollection/CollectionID.h"
#include "EditorCollection/Controller.h"
#include "Transition/Details/TransitionsPackMessages.h"
#include "Transition/TransitionsPackRequester.h"
#include "Types/Image.h"
#include "Types/PictureShelf.h"

#include <glog/logging.h>
#include <testsupport/LogLines.h>

#include <gtest/gtest.h>

#include <QImage>
#include <QResource>

#include <sys/mman.h>
#include <unistd.h>

#include <deque>
#include <set>
#include <string>
#include <vector>

namespace {

using Container = EditorCollection::Container<Transition::Object>;
using Names = std::vector<std::string>;
using Categories = std::set<std::string>;

// The shipped previews, as an image reader sees them.
Types::PictureShelf const& shelf()
{
    static Types::PictureShelf const pictures(QStringLiteral(":/transitions/"));
    return pictures;
}

// What the collection browsers do before the catalogues register: create the collection.
class Browser : public EditorCollection::View<Transition::Object>
{
public:
    Browser()
    {
        container = new Container;
        container->collectionId = EditorCollection::CollectionID::TRANSITIONS;
        doAdd(container, false);
    }
    // The controller then deletes the registered items and previews.
    ~Browser() override { doRemove(container); }

    Container* container;
};

class TransitionCatalogue : public ::testing::Test
{
protected:
    Names tags() const
    {
        Names result;
        for (Transition::Object const* item : browser.container->items)
            result.push_back(item->tag);
        return result;
    }

    Transition::Object const* item(std::string const& tag) const
    {
        for (Transition::Object const* item : browser.container->items) {
            if (item->tag == tag)
                return item;
        }
        return nullptr;
    }

    EditorCollection::Controller<Transition::Object> controller;
    Browser browser;
};

Names packOf(Transition::TransitionsPack pack)
{
    return Transition::TransitionsPackRequester(pack).presetNames;
}

} // namespace

TEST_F(TransitionCatalogue, ShippedListsLetElevenPresetsInTableOrderAllDraggableNoneNew)
{
    Transition::Registrator registrator;
    registrator.registerTransitions();

    struct Expected
    {
        char const* tag;
        char const* archiveName;
        Categories categories;
    };
    Expected const expected[] = {
        {"FadeInFadeOut", "Transition::FadeInFadeOut", {"category_fade", "category_featured"}},
        {"Crossfade", "Transition::Crossfade", {"category_fade", "category_featured"}},
        {"KenBurnsSmooth", "Transition::KenBurns", {"category_fade", "category_featured"}},
        {"BlurIn", "Transition::Blur", {"category_crossblur", "category_featured"}},
        {"BlurInOut", "Transition::Blur", {"category_crossblur"}},
        {"BlurOut", "Transition::Blur", {"category_crossblur"}},
        {"Cross Zoom - In", "Transition::Zoom", {"category_zoom"}},
        {"Cross Zoom - Out", "Transition::Zoom", {"category_zoom"}},
        {"Cross Zoom - In - Out", "Transition::Zoom", {"category_zoom"}},
        {"Page Turn - Left Up", "Transition::Pageturn", {"category_artistic", "category_featured"}},
        {"Page Turn - Right Up", "Transition::Pageturn", {"category_artistic", "category_featured"}},
    };
    Container const& transitions = *browser.container;
    EXPECT_EQ(transitions.categories,
        (std::deque<std::string> {
            "category_featured", "category_artistic", "category_fade", "category_crossblur", "category_zoom"}));
    EXPECT_EQ(transitions.defaultCategory, "category_featured");
    ASSERT_EQ(transitions.items.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        Transition::Object const* item = transitions.items[i];
        SCOPED_TRACE(expected[i].tag);
        EXPECT_EQ(item->tag, expected[i].tag);
        EXPECT_EQ(item->description, std::string("Desc ") + expected[i].tag);
        EXPECT_EQ(item->GetNameInArchive(), expected[i].archiveName);
        EXPECT_EQ(static_cast<int>(item->strategy), 0);
        EXPECT_EQ(transitions.item2categories.at(item), expected[i].categories);
        EXPECT_EQ(transitions.item2status.at(item), 22);
        // Its picture, under its name with blanks and dashes kept.
        Types::Image const* preview = transitions.item2preview.at(item);
        ASSERT_NE(preview, nullptr);
        EXPECT_FALSE(preview->isNull());
        EXPECT_EQ(preview->size(), QImage::fromData(shelf().file(QString::fromUtf8(expected[i].tag))).size());
    }
}

// The pictures ship ready to draw: a registered preview holds the pixels where the program's own file has them,
// nothing decoded at start-up, and they are the picture any image reader sees there.
TEST_F(TransitionCatalogue, PreviewsAreTheShippedPixelsInPlace)
{
    Transition::Registrator registrator;
    registrator.registerTransitions({}, {});
    Container const& transitions = *browser.container;
    ASSERT_FALSE(transitions.items.empty());
    for (Transition::Object const* item : transitions.items) {
        SCOPED_TRACE(item->tag);
        QByteArray const file = shelf().file(QString::fromStdString(item->tag));
        ASSERT_FALSE(file.isEmpty());
        QImage const pixels = transitions.item2preview.at(item)->toImage();
        uchar const* bits = pixels.constBits();
        auto const* start = reinterpret_cast<uchar const*>(file.constData());
        EXPECT_TRUE(bits >= start && bits < start + file.size());
        QImage const read = QImage::fromData(file);
        ASSERT_FALSE(read.isNull());
        EXPECT_EQ(pixels.convertToFormat(QImage::Format_ARGB32), read.convertToFormat(QImage::Format_ARGB32));
    }
}

// Registering reads none of the pictures: with the pages they lie on closed to reading, every preset still gets
// its picture's size, and the pixels are there once the pages open again.
TEST_F(TransitionCatalogue, RegisteringReadsNoPictureBeforeItIsDrawn)
{
    QResource const pictures(QStringLiteral(":/transitions/.pictures"));
    ASSERT_TRUE(pictures.isValid());
    long const page = sysconf(_SC_PAGESIZE);
    auto const first = (reinterpret_cast<quintptr>(pictures.data()) + page - 1) & ~quintptr(page - 1);
    auto const end = (reinterpret_cast<quintptr>(pictures.data()) + quintptr(pictures.size())) & ~quintptr(page - 1);
    ASSERT_GT(end, first);
    auto* const closed = reinterpret_cast<void*>(first);
    ASSERT_EQ(mprotect(closed, end - first, PROT_NONE), 0);
    Transition::Registrator registrator;
    registrator.registerTransitions({}, {});
    ASSERT_EQ(mprotect(closed, end - first, PROT_READ), 0);
    Container const& transitions = *browser.container;
    ASSERT_FALSE(transitions.items.empty());
    for (Transition::Object const* item : transitions.items) {
        SCOPED_TRACE(item->tag);
        QImage const read = QImage::fromData(shelf().file(QString::fromStdString(item->tag)));
        Types::Image const* preview = transitions.item2preview.at(item);
        EXPECT_EQ(preview->size(), read.size());
        EXPECT_EQ(preview->toImage().convertToFormat(QImage::Format_ARGB32), read.convertToFormat(QImage::Format_ARGB32));
    }
}

TEST_F(TransitionCatalogue, ListsMatchWholeCaseSensitiveTagsAndDisabledBeatsFeatured)
{
    Transition::Registrator registrator;
    registrator.registerTransitions({"Crossfade", "Cube", "Page Turn - Left Up", "mosaic"},
        {"Cube", "Flash", "CircleOut", "page turn - right up", "Mosaic ", "Crossfade", "Cross 1"});

    struct Case
    {
        char const* tag;
        bool registered;
        Categories categories;
    };
    Case const cases[] = {
        {"Crossfade", false, {}}, // disabled and featured
        {"Cube", false, {}},
        {"Page Turn - Left Up", false, {}},
        {"Page Turn 2 - Left Up", true, {"category_artistic"}}, // another name
        {"Page Turn - Right Up", true, {"category_artistic"}}, // featured only in other letter case
        {"Mosaic", true, {"category_blocks"}}, // disabled in other case, featured with a blank
        {"Flash", true, {"category_artistic", "category_featured"}},
        {"Cross 1", true, {"category_geometric", "category_featured"}},
        {"Cross 2", true, {"category_geometric"}},
        // A category the collection does not list stays the item's.
        {"CircleOut", true, {"category_circle", "category_featured"}},
        {"FadeInFadeOut", true, {"category_fade"}},
    };
    Container const& transitions = *browser.container;
    EXPECT_EQ(transitions.items.size(), 102u);
    for (Case const& c : cases) {
        SCOPED_TRACE(c.tag);
        Transition::Object const* found = item(c.tag);
        ASSERT_EQ(found != nullptr, c.registered);
        if (found) {
            EXPECT_EQ(transitions.item2categories.at(found), c.categories);
        }
    }
    for (auto const& status : transitions.item2status)
        EXPECT_EQ(status.second, 22) << status.first->tag;
    EXPECT_EQ(transitions.categories.size(), 5u);
}

TEST_F(TransitionCatalogue, PacksAnswerTheirListsOnceRegisteredAndReplaceWhatTheRequestHeld)
{
    Transition::Registrator registrator;
    for (int pack = 0; pack <= 7; ++pack)
        EXPECT_TRUE(packOf(static_cast<Transition::TransitionsPack>(pack)).empty()) << "before, pack " << pack;

    registrator.registerTransitions();

    struct Case
    {
        int pack;
        Names names;
    };
    Case const cases[] = {
        {0, {}},
        {1, {"Crossfade"}},
        {2, {}},
        {3,
            {"Crossfade", "Push - Right", "Push - Left", "Push - Down", "Push - Up", "DirectCrossFadeUp",
                "DirectCrossFadeRightUp", "DirectCrossFadeRight", "DirectCrossFadeDown", "DirectCrossFadeLeft",
                "DirectCrossFadeLeftUp"}},
        {4,
            {"CircleOut", "CircleIn", "BarnDoorCorners", "BarnDoorHorisontal", "BarnDoorVertical", "Blinds - Down",
                "SlideRight", "SlideDown", "SlideRightDown", "Cross 1", "Cross 2", "Cube"}},
        {5,
            {"Waterbrush - Rough", "Waterbrush - Smooth", "Page Turn - Right Up", "Page Turn - Left Up",
                "Page Turn 2 - Right Up", "Page Turn 2 - Left Up", "Roll - Left", "Roll - Thick Unroll Down",
                "Origami4PleatsRight", "OrigamiValley", "Origami2Flaps", "SnakeThinSharp", "SnakeMidThickSmooth",
                "SnakeTickSmooth", "Flash", "Pixels 1", "Pixels 2"}},
        {7, {}},
    };
    for (Case const& c : cases) {
        auto const pack = static_cast<Transition::TransitionsPack>(c.pack);
        EXPECT_EQ(packOf(pack), c.names) << "pack " << c.pack;

        // The answer replaces names already in the request.
        Transition::Details::TransitionsPackRequest request(pack);
        request.presetNames = {"Stale", "Crossfade"};
        PubSub::Dispatcher::instance().dispatch(request);
        EXPECT_EQ(request.presetNames, c.names) << "pre-filled, pack " << c.pack;
    }
}

TEST(TransitionCatalogueWithoutCollection, RegistersNoPresetButStillAnswersPacks)
{
    // No browser has created the collection: what the registrator would hand over could go nowhere.
    EditorCollection::Controller<Transition::Object> controller;
    Transition::Registrator registrator;
    Klipwerk::Test::LogLines const log;
    registrator.registerTransitions();
    ASSERT_EQ(log.lines(google::GLOG_WARNING).size(), 1u);
    EXPECT_NE(log.lines(google::GLOG_WARNING)[0].find("\"Transitions\""), std::string::npos)
        << log.lines(google::GLOG_WARNING)[0];
    EXPECT_EQ(packOf(Transition::Crossfades), (Names {"Crossfade"}));

    // A collection created later gets what a second registration brings.
    Browser browser;
    registrator.registerTransitions();
    EXPECT_EQ(browser.container->items.size(), 11u);
}
