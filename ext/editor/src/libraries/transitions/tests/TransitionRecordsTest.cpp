#include "ArchiveSupport.h"

#include "transitions/Records.h"

#include "Serialize/ObjectFactory.h"

#include <gtest/gtest.h>

#include <QString>

#include <functional>
#include <memory>
#include <string>

namespace {

using ArchiveSupport::masked;
using ArchiveSupport::rootBody;

// Readable QStringList values in failures.
std::string text(QStringList const& lines)
{
    return lines.join(QLatin1Char('\n')).toStdString();
}

std::unique_ptr<Serialize::ISerializable> create(char const* name)
{
    return std::unique_ptr<Serialize::ISerializable>(Serialize::ObjectFactory().CreateObject(name));
}

// The body of a record: its base part under its own object id, then its own values.
QStringList expectedBody(Serialize::ISerializable const& record, uint32_t typeId, QStringList const& own)
{
    QStringList lines {QStringLiteral("BaseOfObject type=Transition::Object objectId=%1").arg(record.id),
        QStringLiteral("  id type=uint32_t value=%1").arg(typeId), QStringLiteral("  tag type=String value="),
        QStringLiteral("  description type=String value="), QStringLiteral("  strategy type=int32_t value=0")};
    return lines + own;
}

// A default record of the class, written, with one element's line replaced (removed when `to` is empty).
QByteArray edited(char const* name, QByteArray const& from, QByteArray const& to)
{
    QByteArray bytes = ArchiveSupport::write(*create(name));
    EXPECT_TRUE(bytes.contains(from)) << bytes.toStdString();
    return bytes.replace(from, to);
}

// The same with the line of one element moved to the end of the body.
QByteArray moved(char const* name, QByteArray const& line)
{
    QByteArray bytes = ArchiveSupport::write(*create(name));
    int const at = bytes.indexOf(line);
    EXPECT_GE(at, 0) << bytes.toStdString();
    bytes.remove(at, line.size());
    int const end = bytes.indexOf("</RootObject>", bytes.indexOf(QByteArray("type=\"") + name));
    return bytes.insert(end, line);
}

} // namespace

TEST(TransitionRecords, EveryClassIsCreatedByItsArchiveNameWithItsTypeIdAndDefaultBody)
{
    struct Case
    {
        char const* name;
        uint32_t id;
        QStringList own;
    };
    // In registration order.
    Case const cases[] = {
        {"Transition::FadeInFadeOut", 1, {}},
        {"Transition::Crossfade", 2, {}},
        {"Transition::KenBurns", 3,
            {"direction type=int32_t value=0", "fade type=int32_t value=0", "zoom type=int32_t value=0"}},
        {"Transition::Blur", 4, {"blurType type=int32_t value=0"}},
        {"Transition::OrigamiPleats", 5, {"direction type=int32_t value=0", "num type=uint32_t value=0"}},
        {"Transition::OrigamiValley", 6, {}},
        {"Transition::OrigamiFlips", 7, {"num type=uint32_t value=0", "direction type=int32_t value=0"}},
        {"Transition::Smear", 8, {"direction type=int32_t value=0"}},
        {"Transition::BarnDoor", 9, {"direction type=int32_t value=0"}},
        {"Transition::Circle", 10, {"direction type=int32_t value=0"}},
        {"Transition::Cube", 50, {}},
        {"Transition::SlidingDoor", 11, {"direction type=int32_t value=0"}},
        {"Transition::Slide", 12, {"direction type=int32_t value=0"}},
        {"Transition::Radial", 13, {"direction type=int32_t value=0"}},
        {"Transition::DirectCrossFade", 14, {"direction type=int32_t value=0", "smoothPart type=int32_t value=4"}},
        {"Transition::Wipe", 15, {"direction type=int32_t value=0", "smoothWidth type=int32_t value=0"}},
        {"Transition::Matrix", 16, {"blockCount type=uint32_t value=0", "smoothness type=uint32_t value=0"}},
        {"Transition::Snake", 18, {"thickness type=uint32_t value=0", "smoothness type=uint32_t value=0"}},
        {"Transition::Ripple", 17,
            {"ampMode type=uint32_t value=0", "amplitude type=uint32_t value=0", "period type=uint32_t value=0",
                "waveCount type=uint32_t value=0", "center type=int32_t value=0", "mode type=int32_t value=0"}},
        {"Transition::Zoom", 19, {"mode type=int32_t value=0"}},
        {"Transition::Scale", 20, {"mode type=int32_t value=0"}},
        {"Transition::Blinds", 21, {"mode type=int32_t value=0"}},
        {"Transition::Push", 22, {"mode type=int32_t value=0"}},
        {"Transition::Lens", 23, {"mode type=int32_t value=0"}},
        {"Transition::Spiral", 24, {"mode type=int32_t value=0"}},
        {"Transition::Disintegrate", 25, {"size type=uint32_t value=0"}},
        {"Transition::Shatter", 32, {"size type=uint32_t value=0", "dir type=int32_t value=0"}},
        {"Transition::RippleSmooth", 33, {"freq type=int32_t value=0", "ampl type=int32_t value=0"}},
        {"Transition::Pinwheel", 34,
            {"num type=int32_t value=0", "freq type=int32_t value=0", "ampl type=int32_t value=0",
                "smooth type=int32_t value=0"}},
        {"Transition::Pixels", 41, {"type type=int32_t value=0"}},
        {"Transition::Roll", 36,
            {"size type=int32_t value=0", "dir type=int32_t value=0", "type type=int32_t value=0"}},
        {"Transition::Twist", 37, {"type type=int32_t value=0"}},
        {"Transition::Waterbrush", 35,
            {"angle type=int32_t value=0", "size type=int32_t value=10", "rough type=int32_t value=70",
                "type type=int32_t value=0"}},
        {"Transition::Pageturn", 38, {"dir type=int32_t value=0", "type type=int32_t value=0"}},
        {"Transition::Cross", 39, {"cross2 type=bool value=0"}},
        {"Transition::Pieces", 40, {}},
        {"Transition::Flash", 48, {}},
        {"Transition::Spin", 49, {"mode type=int32_t value=0"}},
        {"Transition::Puzzle", 51, {"mode type=int32_t value=0"}},
        {"Transition::Mosaic", 52, {}},
    };
    ASSERT_EQ(std::size(cases), 40u);
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Serialize::ISerializable> record = create(c.name);
        auto const* transition = dynamic_cast<Transition::Object const*>(record.get());
        ASSERT_NE(transition, nullptr);
        EXPECT_EQ(record->GetNameInArchive(), c.name);
        EXPECT_EQ(transition->id, c.id);
        EXPECT_TRUE(transition->tag.empty() && transition->description.empty());
        EXPECT_EQ(static_cast<int>(transition->strategy), 0);
        QStringList const body = rootBody(ArchiveSupport::write(*record));
        EXPECT_EQ(body, expectedBody(*record, c.id, c.own)) << text(body);
    }
}

TEST(TransitionRecords, EveryClassRoundTripsItsValuesUnderANewObjectId)
{
    struct Case
    {
        char const* name;
        std::function<void(Serialize::ISerializable&)> set; // own fields, none when null
    };
    Case const cases[] = {
        {"Transition::FadeInFadeOut", nullptr},
        {"Transition::Crossfade", nullptr},
        {"Transition::KenBurns",
            [](Serialize::ISerializable& record) {
                auto& r = dynamic_cast<Transition::KenBurns&>(record);
                r.direction = 13;
                r.fade = -28;
                r.zoom = -35;
            }},
        {"Transition::Blur",
            [](Serialize::ISerializable& record) {
                auto& r = dynamic_cast<Transition::Blur&>(record);
                r.blurType = 16;
            }},
        {"Transition::OrigamiPleats",
            [](Serialize::ISerializable& record) {
                auto& r = dynamic_cast<Transition::OrigamiPleats&>(record);
                r.direction = 17;
                r.num = 4000000008;
            }},
        {"Transition::OrigamiValley", nullptr},
        {"Transition::OrigamiFlips",
            [](Serialize::ISerializable& record) {
                auto& r = dynamic_cast<Transition::OrigamiFlips&>(record);
                r.num = 4000000009;
                r.direction = -70;
            }},
        {"Transition::Smear",
            [](Serialize::ISerializable& record) {
                auto& r = dynamic_cast<Transition::Smear&>(record);
                r.direction = 21;
            }},
        {"Transition::BarnDoor",
            [](Serialize::ISerializable& record) {
                auto& r = dynamic_cast<Transition::BarnDoor&>(record);
                r.direction = 22;
            }},
        {"Transition::Circle",
            [](Serialize::ISerializable& record) {
                auto& r = dynamic_cast<Transition::Circle&>(record);
                r.direction = 23;
            }},
        {"Transition::Cube", nullptr},
        {"Transition::SlidingDoor",
            [](Serialize::ISerializable& record) {
                auto& r = dynamic_cast<Transition::SlidingDoor&>(record);
                r.direction = 24;
            }},
        {"Transition::Slide",
            [](Serialize::ISerializable& record) {
                auto& r = dynamic_cast<Transition::Slide&>(record);
                r.direction = 25;
            }},
        {"Transition::Radial",
            [](Serialize::ISerializable& record) {
                auto& r = dynamic_cast<Transition::Radial&>(record);
                r.direction = 26;
            }},
        {"Transition::DirectCrossFade",
            [](Serialize::ISerializable& record) {
                auto& r = dynamic_cast<Transition::DirectCrossFade&>(record);
                r.direction = 27;
                r.smoothPart = -126;
            }},
        {"Transition::Wipe",
            [](Serialize::ISerializable& record) {
                auto& r = dynamic_cast<Transition::Wipe&>(record);
                r.direction = 29;
                r.smoothWidth = -140;
            }},
        {"Transition::Matrix",
            [](Serialize::ISerializable& record) {
                auto& r = dynamic_cast<Transition::Matrix&>(record);
                r.blockCount = 4000000021;
                r.smoothness = 4000000022;
            }},
        {"Transition::Snake",
            [](Serialize::ISerializable& record) {
                auto& r = dynamic_cast<Transition::Snake&>(record);
                r.thickness = 4000000023;
                r.smoothness = 4000000024;
            }},
        {"Transition::Ripple",
            [](Serialize::ISerializable& record) {
                auto& r = dynamic_cast<Transition::Ripple&>(record);
                r.ampMode = 4000000025;
                r.amplitude = 4000000026;
                r.period = 4000000027;
                r.waveCount = 4000000028;
                r.center = 39;
                r.mode = 40;
            }},
        {"Transition::Zoom",
            [](Serialize::ISerializable& record) {
                auto& r = dynamic_cast<Transition::Zoom&>(record);
                r.mode = 41;
            }},
        {"Transition::Scale",
            [](Serialize::ISerializable& record) {
                auto& r = dynamic_cast<Transition::Scale&>(record);
                r.mode = 42;
            }},
        {"Transition::Blinds",
            [](Serialize::ISerializable& record) {
                auto& r = dynamic_cast<Transition::Blinds&>(record);
                r.mode = 43;
            }},
        {"Transition::Push",
            [](Serialize::ISerializable& record) {
                auto& r = dynamic_cast<Transition::Push&>(record);
                r.mode = 44;
            }},
        {"Transition::Lens",
            [](Serialize::ISerializable& record) {
                auto& r = dynamic_cast<Transition::Lens&>(record);
                r.mode = 45;
            }},
        {"Transition::Spiral",
            [](Serialize::ISerializable& record) {
                auto& r = dynamic_cast<Transition::Spiral&>(record);
                r.mode = 46;
            }},
        {"Transition::Disintegrate",
            [](Serialize::ISerializable& record) {
                auto& r = dynamic_cast<Transition::Disintegrate&>(record);
                r.size = 4000000037;
            }},
        {"Transition::Shatter",
            [](Serialize::ISerializable& record) {
                auto& r = dynamic_cast<Transition::Shatter&>(record);
                r.size = 4000000038;
                r.dir = 49;
            }},
        {"Transition::RippleSmooth",
            [](Serialize::ISerializable& record) {
                auto& r = dynamic_cast<Transition::RippleSmooth&>(record);
                r.freq = -280;
                r.ampl = -287;
            }},
        {"Transition::Pinwheel",
            [](Serialize::ISerializable& record) {
                auto& r = dynamic_cast<Transition::Pinwheel&>(record);
                r.num = -294;
                r.freq = -301;
                r.ampl = -308;
                r.smooth = -315;
            }},
        {"Transition::Pixels",
            [](Serialize::ISerializable& record) {
                auto& r = dynamic_cast<Transition::Pixels&>(record);
                r.type = 56;
            }},
        {"Transition::Roll",
            [](Serialize::ISerializable& record) {
                auto& r = dynamic_cast<Transition::Roll&>(record);
                r.size = -329;
                r.dir = 58;
                r.type = 59;
            }},
        {"Transition::Twist",
            [](Serialize::ISerializable& record) {
                auto& r = dynamic_cast<Transition::Twist&>(record);
                r.type = 60;
            }},
        {"Transition::Waterbrush",
            [](Serialize::ISerializable& record) {
                auto& r = dynamic_cast<Transition::Waterbrush&>(record);
                r.angle = -357;
                r.size = -364;
                r.rough = -371;
                r.type = 64;
            }},
        {"Transition::Pageturn",
            [](Serialize::ISerializable& record) {
                auto& r = dynamic_cast<Transition::Pageturn&>(record);
                r.dir = 65;
                r.type = 66;
            }},
        {"Transition::Cross",
            [](Serialize::ISerializable& record) {
                auto& r = dynamic_cast<Transition::Cross&>(record);
                r.cross2 = true;
            }},
        {"Transition::Pieces", nullptr},
        {"Transition::Flash", nullptr},
        {"Transition::Spin",
            [](Serialize::ISerializable& record) {
                auto& r = dynamic_cast<Transition::Spin&>(record);
                r.mode = 68;
            }},
        {"Transition::Puzzle",
            [](Serialize::ISerializable& record) {
                auto& r = dynamic_cast<Transition::Puzzle&>(record);
                r.mode = 69;
            }},
        {"Transition::Mosaic", nullptr},
    };
    ASSERT_EQ(std::size(cases), 40u);
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Serialize::ISerializable> record = create(c.name);
        QStringList const defaults = masked(rootBody(ArchiveSupport::write(*record)));
        auto& transition = dynamic_cast<Transition::Object&>(*record);
        transition.tag = "Tag of " + std::string(c.name);
        transition.description = "Desc " + transition.tag;
        transition.strategy = Transition::Stretch;
        if (c.set)
            c.set(*record);
        QByteArray const bytes = ArchiveSupport::write(*record);
        QStringList const written = masked(rootBody(bytes));
        // Every own value is off its default, so a value that is not archived shows.
        for (int i = 5; i < defaults.size(); ++i)
            EXPECT_NE(written[i], defaults[i]);

        std::unique_ptr<Serialize::ISerializable> back = ArchiveSupport::read(bytes);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->GetNameInArchive(), c.name);
        EXPECT_NE(back->id, record->id);
        auto const& read = dynamic_cast<Transition::Object const&>(*back);
        EXPECT_EQ(read.id, transition.id);
        EXPECT_EQ(read.tag, transition.tag);
        EXPECT_EQ(read.description, transition.description);
        EXPECT_EQ(read.strategy, Transition::Stretch);
        EXPECT_EQ(masked(rootBody(ArchiveSupport::write(*back))), written);
    }
}

TEST(TransitionRecords, StoredBodiesReadAsStoredWhateverTheirOrderAndGapsAndTheirIdWins)
{
    struct Case
    {
        char const* what;
        char const* name;
        QByteArray stored;
        std::function<void(Serialize::ISerializable const&)> check;
    };
    Case const cases[] = {
        {"a waterbrush without rough", "Transition::Waterbrush",
            edited("Transition::Waterbrush", R"(<rough type="int32_t" value="70"/>)", ""),
            [](Serialize::ISerializable const& record) {
                auto const& brush = dynamic_cast<Transition::Waterbrush const&>(record);
                EXPECT_EQ(brush.rough, 70);
                EXPECT_EQ(brush.size, 10);
            }},
        {"a blur type without a code", "Transition::Blur",
            edited("Transition::Blur", R"(<blurType type="int32_t" value="0"/>)",
                R"(<blurType type="int32_t" value="9"/>)"),
            [](Serialize::ISerializable const& record) {
                EXPECT_EQ(dynamic_cast<Transition::Blur const&>(record).blurType, 9);
            }},
        {"a ripple stored with id 99", "Transition::Ripple",
            edited("Transition::Ripple", R"(<id type="uint32_t" value="17"/>)", R"(<id type="uint32_t" value="99"/>)"),
            [](Serialize::ISerializable const& record) {
                EXPECT_EQ(dynamic_cast<Transition::Ripple const&>(record).id, 99u);
            }},
        {"a pleat count stored under another type", "Transition::OrigamiPleats",
            edited("Transition::OrigamiPleats", R"(<num type="uint32_t" value="0"/>)",
                R"(<num type="int32_t" value="6"/>)"),
            [](Serialize::ISerializable const& record) {
                EXPECT_EQ(dynamic_cast<Transition::OrigamiPleats const&>(record).num, 0u);
            }},
        {"a direction stored after the smooth part", "Transition::DirectCrossFade",
            moved("Transition::DirectCrossFade", R"(<direction type="int32_t" value="0"/>)")
                .replace(R"(<direction type="int32_t" value="0"/>)", R"(<direction type="int32_t" value="6"/>)"),
            [](Serialize::ISerializable const& record) {
                auto const& fade = dynamic_cast<Transition::DirectCrossFade const&>(record);
                EXPECT_EQ(fade.direction, 6);
                EXPECT_EQ(fade.smoothPart, 4);
                EXPECT_EQ(fade.id, 14u);
            }},
        {"a flap count stored after the direction", "Transition::OrigamiFlips",
            moved("Transition::OrigamiFlips", R"(<num type="uint32_t" value="0"/>)")
                .replace(R"(<num type="uint32_t" value="0"/>)", R"(<num type="uint32_t" value="5"/>)"),
            [](Serialize::ISerializable const& record) {
                EXPECT_EQ(dynamic_cast<Transition::OrigamiFlips const&>(record).num, 5u);
            }},
        {"a cross with the second pattern", "Transition::Cross",
            edited("Transition::Cross", R"(<cross2 type="bool" value="0"/>)", R"(<cross2 type="bool" value="1"/>)"),
            [](Serialize::ISerializable const& record) {
                EXPECT_TRUE(dynamic_cast<Transition::Cross const&>(record).cross2);
            }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<Serialize::ISerializable> const record = ArchiveSupport::read(c.stored);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->GetNameInArchive(), c.name);
        c.check(*record);
    }
}
