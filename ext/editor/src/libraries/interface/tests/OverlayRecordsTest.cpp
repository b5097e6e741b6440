#include "ArchiveTestRecords.h"
#include "BodyOutline.h"

#include "Overlay/Item.h"
#include "Overlay/Preset.h"
#include "Serialize/ObjectFactory.h"

#include <QTransform>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>

using BodyOutline::bodyOf;

namespace {

Overlay::Item textItem(std::string text)
{
    Overlay::Item item;
    item.type = Overlay::Item::Text;
    item.text = std::move(text);
    return item;
}

} // namespace

TEST(OverlayRecords, DefaultItemWritesItsBodyInArchiveOrder)
{
    Serialize::ObjectFactory factory;
    std::unique_ptr<Serialize::ISerializable> created(factory.CreateObject("Overlay::Item"));
    auto* item = dynamic_cast<Overlay::Item*>(created.get());
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->transform.toQTransform().isIdentity());
    EXPECT_EQ(item->outline.color, 0xff000000u);
    EXPECT_EQ(item->outline.width, 0);
    EXPECT_FALSE(item->outline.enabled);
    EXPECT_TRUE(item->editable);

    QStringList const body = bodyOf(*item);
    QStringList keys;
    for (QString const& line : body) {
        if (!line.startsWith(' '))
            keys << line.section(' ', 0, 0);
    }
    EXPECT_EQ(keys,
        (QStringList {"type", "text", "transform", "scriptRole", "editTime", "outline", "editable", "features",
            "textWidth", "arcRadius"}));
    EXPECT_TRUE(body.contains("type type=int32_t value=0"));
    EXPECT_TRUE(body.contains("editable type=bool value=1"));
    EXPECT_TRUE(body.contains("transform type=Types::Transform objectId=" + BodyOutline::objectId(item->transform)));
    EXPECT_TRUE(body.contains("outline type=Types::Pen objectId=" + BodyOutline::objectId(item->outline)));
}

TEST(OverlayRecords, DefaultPresetWritesItsBodyInArchiveOrder)
{
    Serialize::ObjectFactory factory;
    std::unique_ptr<Serialize::ISerializable> created(factory.CreateObject("Overlay::Preset"));
    ASSERT_NE(dynamic_cast<Overlay::Preset*>(created.get()), nullptr);
    EXPECT_EQ(bodyOf(*created),
        (QStringList {"type type=int32_t value=0", "scriptId type=String value=",
            "scriptSpeed type=double value=1 binaryData=P/AAAAAAAAA=", "items type=Array size=0",
            "tag type=String value=", "description type=String value="}));
    EXPECT_EQ(Overlay::Preset::mimeType, QStringLiteral("x-application/OverlayPreset-serialized"));
}

TEST(OverlayRecords, PresetRoundTripKeepsItemsInOrder)
{
    Overlay::Preset preset;
    preset.type = 2;
    preset.scriptId = "slide_in";
    preset.scriptSpeed = 1.5;
    preset.tag = "callout_1";
    preset.items.push_back(textItem("first"));
    preset.items.push_back(textItem("second"));
    preset.items[1].transform = Types::Transform::fromQTransform(QTransform::fromTranslate(5, 7));
    preset.items[1].outline.enabled = true;
    preset.items[1].editable = false;
    preset.items[1].arcRadius = 40.0;

    Serialize::ObjectStorage storage;
    std::unique_ptr<Serialize::ISerializable> read(ArchiveTest::read(ArchiveTest::write(&preset), storage));
    auto* back = dynamic_cast<Overlay::Preset*>(read.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->type, 2);
    EXPECT_EQ(back->tag, "callout_1");
    EXPECT_EQ(*back, preset);
    ASSERT_EQ(back->items.size(), 2u);
    EXPECT_EQ(back->items[0].text, "first");
    EXPECT_EQ(back->items[1].transform.m31, 5.0);
    EXPECT_TRUE(back->items[1].outline.enabled);
    EXPECT_FALSE(back->items[1].editable);
}

TEST(OverlayRecords, CopiesTakeFreshIdsForItemsAndTheirParts)
{
    Overlay::Item item = textItem("copied");
    Overlay::Item const copy(item);
    EXPECT_NE(copy.id, item.id);
    EXPECT_NE(copy.transform.id, item.transform.id);
    EXPECT_NE(copy.outline.id, item.outline.id);
    EXPECT_EQ(copy, item);

    Overlay::Preset preset;
    preset.items.push_back(item);
    Overlay::Preset const presetCopy(preset);
    EXPECT_NE(presetCopy.id, preset.id);
    ASSERT_EQ(presetCopy.items.size(), 1u);
    EXPECT_NE(presetCopy.items[0].id, preset.items[0].id);
    EXPECT_EQ(presetCopy, preset);
}

struct ItemEqualityCase
{
    char const* name;
    std::function<void(Overlay::Item&)> change;
    bool equal;
};

TEST(OverlayRecords, ItemEqualityComparesWhatShowsWithFuzzyWidths)
{
    double const nan = std::numeric_limits<double>::quiet_NaN();
    ItemEqualityCase const cases[] = {
        {"unchanged", [](Overlay::Item&) {}, true},
        {"editable only", [](Overlay::Item& i) { i.editable = false; }, true},
        {"features only", [](Overlay::Item& i) { i.features = 1; }, true},
        {"type", [](Overlay::Item& i) { i.type = Overlay::Item::Svg; }, false},
        {"text", [](Overlay::Item& i) { i.text += "!"; }, false},
        {"transform", [](Overlay::Item& i) { i.transform.m32 = 1.0; }, false},
        {"scriptRole", [](Overlay::Item& i) { i.scriptRole = "title"; }, false},
        {"editTime", [](Overlay::Item& i) { i.editTime = 1e-13; }, false},
        {"outline colour", [](Overlay::Item& i) { i.outline.color = 0xffffffffu; }, false},
        {"outline width", [](Overlay::Item& i) { i.outline.width = 2; }, false},
        {"outline enabled", [](Overlay::Item& i) { i.outline.enabled = true; }, false},
        {"textWidth near zero", [](Overlay::Item& i) { i.textWidth = 1e-13; }, true},
        {"textWidth", [](Overlay::Item& i) { i.textWidth = 0.5; }, false},
        {"arcRadius near zero", [](Overlay::Item& i) { i.arcRadius = -1e-13; }, true},
        {"arcRadius", [](Overlay::Item& i) { i.arcRadius = 3.0; }, false},
    };
    for (auto const& c : cases) {
        Overlay::Item const base = textItem("hello");
        Overlay::Item changed = base;
        c.change(changed);
        EXPECT_EQ(base == changed, c.equal) << c.name;
        EXPECT_EQ(changed == base, c.equal) << c.name;
    }

    Overlay::Item a = textItem("nan");
    a.editTime = nan;
    Overlay::Item b = a;
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a == a) << "the same object is always equal";
}

struct PresetEqualityCase
{
    char const* name;
    std::function<void(Overlay::Preset&)> change;
    bool equal;
};

TEST(OverlayRecords, PresetEqualityIgnoresNamesAndKind)
{
    PresetEqualityCase const cases[] = {
        {"tag", [](Overlay::Preset& p) { p.tag = "other"; }, true},
        {"description", [](Overlay::Preset& p) { p.description = "other"; }, true},
        {"type", [](Overlay::Preset& p) { p.type = 3; }, true},
        {"scriptSpeed by 1e-13", [](Overlay::Preset& p) { p.scriptSpeed = 1.0 + 1e-13; }, true},
        {"scriptSpeed by 0.001", [](Overlay::Preset& p) { p.scriptSpeed = 1.001; }, false},
        {"scriptId", [](Overlay::Preset& p) { p.scriptId = "zoom"; }, false},
        {"items swapped", [](Overlay::Preset& p) { std::swap(p.items[0], p.items[1]); }, false},
        {"item removed", [](Overlay::Preset& p) { p.items.pop_back(); }, false},
        {"item changed", [](Overlay::Preset& p) { p.items[1].text = "changed"; }, false},
        {"item editable", [](Overlay::Preset& p) { p.items[1].editable = false; }, true},
    };
    for (auto const& c : cases) {
        Overlay::Preset base;
        base.scriptId = "fade";
        base.items.push_back(textItem("one"));
        base.items.push_back(textItem("two"));
        Overlay::Preset changed(base);
        c.change(changed);
        EXPECT_EQ(base == changed, c.equal) << c.name;
    }
}
