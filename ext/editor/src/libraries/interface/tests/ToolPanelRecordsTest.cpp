#include "ArchiveTestRecords.h"
#include "RecordBodies.h"

#include "Effect/AudioEqualizer.h"
#include "Effect/AudioNoiseSuppress.h"
#include "Effect/AutoEnhance.h"
#include "Effect/ChromaKey.h"
#include "Effect/Crop.h"
#include "Effect/Cutaway.h"
#include "Effect/ManualEnhance.h"
#include "Effect/MaskConceal.h"
#include "Effect/MaskHighlight.h"
#include "Effect/Opacity.h"
#include "Effect/PictureInPicture.h"
#include "Effect/SideBySide.h"
#include "Effect/Transpose.h"
#include "Serialize/ObjectStorage.h"

#include <QRegularExpression>
#include <QSet>
#include <QTransform>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace {

using RecordBodies::masked;
using RecordBodies::maskedBodyOf;

std::string text(QStringList const& lines)
{
    return lines.join(QLatin1Char('\n')).toStdString();
}

// The two base parts every effect body starts with, under the effect's own object id.
QStringList effectBase(char const* base, int id, char const* tag, unsigned uniqueId)
{
    return {QStringLiteral("BaseOfObject type=%1 objectId=*").arg(base),
        "  BaseOfObject type=Effect::Object objectId=*", QStringLiteral("    id type=uint32_t value=%1").arg(id),
        QStringLiteral("    tag type=String value=%1").arg(tag),
        QStringLiteral("    uniqueId type=uint32_t value=%1").arg(uniqueId), "    description type=String value="};
}

QStringList videoBase(int id, char const* tag, unsigned uniqueId)
{
    return effectBase("Effect::VideoEffect", id, tag, uniqueId);
}

QStringList audioBase(int id, char const* tag, unsigned uniqueId)
{
    return effectBase("Effect::AudioFilter", id, tag, uniqueId);
}

QString const kOne = QStringLiteral(" type=double value=1 binaryData=P/AAAAAAAAA=");

QString boolLine(char const* key, bool value)
{
    return QStringLiteral("%1 type=bool value=%2").arg(key).arg(value ? 1 : 0);
}

QString intLine(char const* key, int value)
{
    return QStringLiteral("%1 type=int32_t value=%2").arg(key).arg(value);
}

// Every object id an outline names, the record's own included.
QSet<QString> objectIdsIn(QStringList const& lines)
{
    static QRegularExpression const id(QStringLiteral("objectId=(\\d+)"));
    QSet<QString> ids;
    for (QString const& line : lines) {
        QRegularExpressionMatch const match = id.match(line);
        if (match.hasMatch())
            ids.insert(match.captured(1));
    }
    return ids;
}

// Doubles are written with their bits as well; the value alone reads better.
QStringList withoutBits(QStringList lines)
{
    static QRegularExpression const bits(QStringLiteral(" binaryData=\\S*"));
    for (QString& line : lines)
        line.remove(bits);
    return lines;
}

std::unique_ptr<Serialize::ISerializable> readBack(QByteArray const& bytes, Serialize::ObjectStorage& storage)
{
    return std::unique_ptr<Serialize::ISerializable>(ArchiveTest::read(bytes, storage));
}

// The archive with the first element named `key` (and whatever it holds) replaced by `with`.
QByteArray replaced(QByteArray const& bytes, char const* key, QString const& with)
{
    QString archive = QString::fromUtf8(bytes);
    QRegularExpression const element(
        QStringLiteral("<%1 [^>]*/>|<%1 [^>]*>.*?</%1>").arg(key), QRegularExpression::DotMatchesEverythingOption);
    QRegularExpressionMatch const match = element.match(archive);
    EXPECT_TRUE(match.hasMatch()) << key << " in " << bytes.toStdString();
    if (match.hasMatch())
        archive.replace(match.capturedStart(), match.capturedLength(), with);
    return archive.toUtf8();
}

Effect::AudioEqualizer equalizerWithBands()
{
    Effect::AudioEqualizer equalizer;
    equalizer.multiband.emplace_back(31, -20.0);
    equalizer.multiband.emplace_back(1000, 0.25);
    equalizer.multiband.emplace_back(16000, 4.5);
    equalizer.preset = Effect::AudioEqualizer::HumReduction;
    return equalizer;
}

Effect::MaskConceal concealWithThreeAreas()
{
    Effect::MaskConceal mask;
    mask.pixelSize = 0.04;
    mask.frames.resize(3);
    mask.frames[0].method = Effect::FrameConceal::Matte;
    mask.frames[0].transform.m31 = 0.1;
    mask.frames[1].shape = Effect::FrameConceal::Ellipse;
    mask.frames[1].opacity = 0.35;
    mask.frames[2].method = Effect::FrameConceal::Blur;
    mask.frames[2].smoothness = 0.6;
    mask.frames[2].outline = true;
    return mask;
}

Effect::MaskHighlight highlightWithTwoAreas()
{
    Effect::MaskHighlight mask;
    mask.method = Effect::MaskHighlight::Blur;
    mask.opacity = 0.8;
    mask.smoothness = 0.15;
    mask.frames.resize(2);
    mask.frames[0].shape = Effect::FrameHighlight::Ellipse;
    mask.frames[1].outline = true;
    mask.frames[1].transform.m12 = 0.2;
    return mask;
}

} // namespace

TEST(ToolPanelRecords, DefaultsAreWrittenUnderTheirBaseInArchiveOrder)
{
    struct Case
    {
        char const* name;
        int type; // of type() and impl() alike
        QStringList body;
    };
    Case const cases[] = {
        {"Effect::AutoEnhance", 0,
            videoBase(1, "effect_auto_enhance", 32770)
                + QStringList {boolLine("magicEnhance", false), boolLine("autoContrast", false),
                    boolLine("autoSaturation", false), boolLine("autoWhiteBalance", false)}},
        {"Effect::ManualEnhance", 0,
            videoBase(23, "effect_manual_enhance", 32770)
                + QStringList {"gamma" + kOne, intLine("highlights", 0), intLine("shadows", 0),
                    intLine("brightness", 0), intLine("contrast", 0), "saturation" + kOne, intLine("hue", 0),
                    intLine("temperature", 0), intLine("tint", 0)}},
        {"Effect::Crop", 0,
            videoBase(31, "effect_crop", 31) + QStringList {"transform type=Types::Transform objectId=*"}
                + RecordBodies::identityMatrixLines(2)},
        {"Effect::Transpose", 0, videoBase(35, "effect_transpose", 35) + QStringList {intLine("angle", 0)}},
        {"Effect::AudioNoiseSuppress", 1,
            audioBase(57, "effect_noisesuppress", 32773) + QStringList {intLine("levelPercent", 50)}},
        {"Effect::AudioEqualizer", 1,
            audioBase(62, "effect_audioequalizer", 62)
                + QStringList {"multiband type=Array size=0", intLine("preset", 1)}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Serialize::ISerializable> const record = RecordBodies::create(c.name);
        ASSERT_NE(record, nullptr);
        auto const* effect = dynamic_cast<Effect::Object const*>(record.get());
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(record->GetNameInArchive(), c.name);
        EXPECT_EQ(static_cast<int>(effect->type()), c.type);
        EXPECT_EQ(effect->impl(), c.type);
        EXPECT_TRUE(effect->description.empty());
        QStringList const body = maskedBodyOf(*record);
        EXPECT_EQ(body, c.body) << text(body);
    }
}

// Each record with values away from its defaults, written with them under their keys and read back:
// the same body, and no object id of the original (record, transform, band or area) reused.
TEST(ToolPanelRecords, RoundTripsKeepValuesAndListOrderUnderNewObjectIds)
{
    struct Case
    {
        char const* name;
        std::function<std::unique_ptr<Serialize::ISerializable>()> make;
        QStringList own; // the body after the base parts, doubles without their bits
    };
    auto made = [](auto record) -> std::unique_ptr<Serialize::ISerializable> {
        record.description = "descr";
        return std::make_unique<decltype(record)>(record);
    };
    auto matrix = [](int indent, std::array<char const*, 9> values) {
        static char const* const keys[] = {"m11", "m12", "m13", "m21", "m22", "m23", "m31", "m32", "m33"};
        QString const pad(indent, QLatin1Char(' '));
        QStringList lines {pad + "transform type=Types::Transform objectId=*"};
        for (int k = 0; k < 9; ++k)
            lines << QStringLiteral("%1  %2 type=double value=%3").arg(pad, keys[k], values[k]);
        return lines;
    };
    auto item = [](int index, char const* type) {
        return QStringList {QStringLiteral("  Item type=Item index=%1").arg(index),
            QStringLiteral("    Data type=%1 objectId=*").arg(type)};
    };
    auto conceal = [&](int index, int method, int shape, char const* m31, char const* opacity, char const* smoothness,
                       bool outline) {
        return item(index, "Effect::FrameConceal")
            + QStringList {QStringLiteral("      method type=int32_t value=%1").arg(method),
                QStringLiteral("      shape type=int32_t value=%1").arg(shape)}
        + matrix(6, {"0.5", "0", "0", "0", "0.5", "0", m31, "0", "1"})
            + QStringList {QStringLiteral("      opacity type=double value=%1").arg(opacity),
                QStringLiteral("      smoothness type=double value=%1").arg(smoothness),
                QStringLiteral("      outline type=bool value=%1").arg(outline ? 1 : 0)};
    };
    auto highlight = [&](int index, int shape, char const* m12, bool outline) {
        return item(index, "Effect::FrameHighlight")
            + QStringList {QStringLiteral("      shape type=int32_t value=%1").arg(shape)}
        + matrix(6, {"0.5", m12, "0", "0", "0.5", "0", "0", "0", "1"})
            + QStringList {QStringLiteral("      outline type=bool value=%1").arg(outline ? 1 : 0)};
    };
    auto band = [&](int index, int frequency, char const* gain) {
        return item(index, "Effect::AudioEqualizer::BandEq")
            + QStringList {QStringLiteral("      centralFrequency type=int32_t value=%1").arg(frequency),
                QStringLiteral("      gain type=double value=%1").arg(gain)};
    };
    Case const cases[] = {
        {"Effect::AutoEnhance",
            [&] {
                Effect::AutoEnhance r;
                r.magicEnhance = true;
                r.autoSaturation = true;
                r.autoWhiteBalance = true;
                return made(r);
            },
            {boolLine("magicEnhance", true), boolLine("autoContrast", false), boolLine("autoSaturation", true),
                boolLine("autoWhiteBalance", true)}},
        {"Effect::ManualEnhance",
            [&] {
                Effect::ManualEnhance r;
                r.gamma = 1.75;
                r.highlights = -30;
                r.shadows = 12;
                r.brightness = -5;
                r.contrast = 40;
                r.saturation = 0.5;
                r.hue = -180;
                r.temperature = 25;
                r.tint = -7;
                return made(r);
            },
            {"gamma type=double value=1.75", intLine("highlights", -30), intLine("shadows", 12),
                intLine("brightness", -5), intLine("contrast", 40), "saturation type=double value=0.5",
                intLine("hue", -180), intLine("temperature", 25), intLine("tint", -7)}},
        {"Effect::ChromaKey",
            [&] {
                Effect::ChromaKey r;
                r.color = 0x80112233;
                r.hueTolerance = 12;
                r.noiseLevel = 256;
                r.harshness = 99;
                r.transparency = 0;
                return made(r);
            },
            {"color type=uint32_t value=2148606515", intLine("hueTolerance", 12), intLine("noiseLevel", 256),
                intLine("harshness", 99), intLine("transparency", 0)}},
        {"Effect::Opacity", [&] { return made(Effect::Opacity(0.375)); }, {"opacity type=double value=0.375"}},
        {"Effect::Crop",
            [&] {
                Effect::Crop r;
                r.transform = Types::Transform::fromQTransform(QTransform(2, 0, 0, 0, 2, 0, -0.5, -0.25, 1));
                return made(r);
            },
            matrix(0, {"2", "0", "0", "0", "2", "0", "-0.5", "-0.25", "1"})},
        {"Effect::Transpose",
            [&] {
                Effect::Transpose r;
                r.angle = 270;
                return made(r);
            },
            {intLine("angle", 270)}},
        {"Effect::PictureInPicture",
            [&] {
                Effect::PictureInPicture r;
                r.transform.m11 = 0.375;
                r.transform.m21 = -0.125;
                r.transform.m31 = 0.625;
                return made(r);
            },
            matrix(0, {"0.375", "0", "0", "-0.125", "0.5", "0", "0.625", "0.25", "1"})},
        {"Effect::SideBySide",
            [&] {
                Effect::SideBySide r;
                r.mode = Effect::SideBySide::Top;
                return made(r);
            },
            {intLine("mode", 1)}},
        {"Effect::Cutaway", [&] { return made(Effect::Cutaway()); }, {}},
        {"Effect::AudioNoiseSuppress",
            [&] {
                Effect::AudioNoiseSuppress r;
                r.levelPercent = 85;
                return made(r);
            },
            {intLine("levelPercent", 85)}},
        {"Effect::AudioEqualizer", [&] { return made(equalizerWithBands()); },
            QStringList {"multiband type=Array size=3"} + band(1, 31, "-20") + band(2, 1000, "0.25")
                + band(3, 16000, "4.5") + QStringList {intLine("preset", 5)}},
        {"Effect::MaskConceal", [&] { return made(concealWithThreeAreas()); },
            QStringList {"frames type=Array size=3"} + conceal(1, 0, 0, "0.1", "1", "0", false)
                + conceal(2, 2, 1, "0", "0.35", "0", false) + conceal(3, 1, 0, "0", "1", "0.6", true)
                + QStringList {"pixelSize type=double value=0.04"}},
        {"Effect::MaskHighlight", [&] { return made(highlightWithTwoAreas()); },
            QStringList {"frames type=Array size=2"} + highlight(1, 1, "0", false) + highlight(2, 0, "0.2", true)
                + QStringList {intLine("method", 1), "opacity type=double value=0.8",
                    "smoothness type=double value=0.15"}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Serialize::ISerializable> const original = c.make();
        auto const& effect = dynamic_cast<Effect::Object const&>(*original);
        QStringList const written = BodyOutline::bodyOf(*original);
        QStringList expected
            = effectBase(effect.type() == Effect::Audio ? "Effect::AudioFilter" : "Effect::VideoEffect", effect.id,
                  effect.tag.c_str(), effect.uniqueId)
            + c.own;
        expected[5] = "    description type=String value=descr";
        EXPECT_EQ(withoutBits(masked(written)), expected) << text(written);
        Serialize::ObjectStorage storage;
        std::unique_ptr<Serialize::ISerializable> const back = readBack(ArchiveTest::write(original.get()), storage);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->GetNameInArchive(), c.name);
        QStringList const rewritten = BodyOutline::bodyOf(*back);
        EXPECT_EQ(masked(rewritten), masked(written)) << text(rewritten);
        QSet<QString> const before = objectIdsIn(written);
        QSet<QString> const after = objectIdsIn(rewritten);
        EXPECT_EQ(after.size(), before.size());
        EXPECT_FALSE(after.intersects(before));
    }
}

TEST(ToolPanelRecords, CopiesKeepEveryValueUnderNewObjectIds)
{
    auto check = [](auto source) {
        source.tag = "copied_tag";
        source.description = "copied_description";
        decltype(source) const copy(source);
        QStringList const sourceBody = BodyOutline::bodyOf(source);
        QStringList const copyBody = BodyOutline::bodyOf(copy);
        EXPECT_EQ(masked(copyBody), masked(sourceBody)) << text(copyBody);
        EXPECT_TRUE(copyBody.contains("    tag type=String value=copied_tag")) << text(copyBody);
        EXPECT_FALSE(objectIdsIn(copyBody).intersects(objectIdsIn(sourceBody)));
    };
    Effect::PictureInPicture pip;
    pip.transform.m32 = 0.7;
    {
        SCOPED_TRACE("picture in picture");
        check(pip);
    }
    {
        SCOPED_TRACE("equalizer");
        check(equalizerWithBands());
    }
    {
        SCOPED_TRACE("conceal mask");
        check(concealWithThreeAreas());
    }
    {
        SCOPED_TRACE("highlight mask");
        check(highlightWithTwoAreas());
    }
}

// A stored body that lacks a value, or holds it under another type, leaves that field at its default
// and the others as stored.
TEST(ToolPanelRecords, MissingOrMistypedValuesReadAsTheirDefaults)
{
    struct Case
    {
        char const* name;
        std::function<std::unique_ptr<Serialize::ISerializable>()> make; // values away from the defaults
        char const* key; // the first element of that name is replaced
        QString with; // empty: removed
        std::function<void(Serialize::ISerializable const&)> check;
    };
    Case const cases[] = {
        {"noise suppression without its level",
            [] {
                auto r = std::make_unique<Effect::AudioNoiseSuppress>();
                r->levelPercent = 20;
                return r;
            },
            "levelPercent", QString(),
            [](Serialize::ISerializable const& r) {
                EXPECT_EQ(dynamic_cast<Effect::AudioNoiseSuppress const&>(r).levelPercent, 50);
            }},
        {"gamma stored as an integer",
            [] {
                auto r = std::make_unique<Effect::ManualEnhance>();
                r->gamma = 2.5;
                r->tint = 9;
                return r;
            },
            "gamma", QStringLiteral(R"(<gamma type="int32_t" value="3"/>)"),
            [](Serialize::ISerializable const& r) {
                auto const& enhance = dynamic_cast<Effect::ManualEnhance const&>(r);
                EXPECT_EQ(enhance.gamma, 1.0);
                EXPECT_EQ(enhance.tint, 9);
            }},
        {"key colour stored as a signed integer",
            [] {
                auto r = std::make_unique<Effect::ChromaKey>();
                r->color = 0xff0000ff;
                r->transparency = 50;
                return r;
            },
            "color", QStringLiteral(R"(<color type="int32_t" value="255"/>)"),
            [](Serialize::ISerializable const& r) {
                auto const& key = dynamic_cast<Effect::ChromaKey const&>(r);
                EXPECT_EQ(key.color, 0xff00c800u);
                EXPECT_EQ(key.transparency, 50);
            }},
        {"side by side without its mode",
            [] {
                auto r = std::make_unique<Effect::SideBySide>();
                r->mode = Effect::SideBySide::Left;
                return r;
            },
            "mode", QString(),
            [](Serialize::ISerializable const& r) {
                EXPECT_EQ(dynamic_cast<Effect::SideBySide const&>(r).mode, Effect::SideBySide::Right);
            }},
        {"picture in picture without its transform",
            [] {
                auto r = std::make_unique<Effect::PictureInPicture>();
                r->transform = Types::Transform();
                return r;
            },
            "transform", QString(),
            [](Serialize::ISerializable const& r) {
                EXPECT_EQ(dynamic_cast<Effect::PictureInPicture const&>(r).transform.toQTransform(),
                    QTransform(0.5, 0, 0, 0, 0.5, 0, 0.25, 0.25, 1));
            }},
        {"equalizer without its bands", [] { return std::make_unique<Effect::AudioEqualizer>(equalizerWithBands()); },
            "multiband", QString(),
            [](Serialize::ISerializable const& r) {
                auto const& equalizer = dynamic_cast<Effect::AudioEqualizer const&>(r);
                EXPECT_TRUE(equalizer.multiband.empty());
                EXPECT_EQ(equalizer.preset, Effect::AudioEqualizer::HumReduction);
            }},
        {"equalizer band without its gain",
            [] { return std::make_unique<Effect::AudioEqualizer>(equalizerWithBands()); }, "gain", QString(),
            [](Serialize::ISerializable const& r) {
                auto const& equalizer = dynamic_cast<Effect::AudioEqualizer const&>(r);
                ASSERT_EQ(equalizer.multiband.size(), 3u);
                EXPECT_EQ(equalizer.multiband[0].centralFrequency, 31);
                EXPECT_EQ(equalizer.multiband[0].gain, 0.0);
                EXPECT_EQ(equalizer.multiband[2].gain, 4.5);
            }},
        {"conceal area without its method",
            [] { return std::make_unique<Effect::MaskConceal>(concealWithThreeAreas()); }, "method", QString(),
            [](Serialize::ISerializable const& r) {
                auto const& mask = dynamic_cast<Effect::MaskConceal const&>(r);
                ASSERT_EQ(mask.frames.size(), 3u);
                EXPECT_EQ(mask.frames[0].method, Effect::FrameConceal::Pixelate);
                EXPECT_EQ(mask.frames[2].method, Effect::FrameConceal::Blur);
            }},
        {"conceal area without its transform",
            [] {
                auto r = std::make_unique<Effect::MaskConceal>(concealWithThreeAreas());
                r->frames[0].opacity = 0.25;
                return r;
            },
            "transform", QString(),
            [](Serialize::ISerializable const& r) {
                auto const& mask = dynamic_cast<Effect::MaskConceal const&>(r);
                ASSERT_EQ(mask.frames.size(), 3u);
                EXPECT_EQ(mask.frames[0].transform.toQTransform(), QTransform(0.5, 0, 0, 0, 0.5, 0, 0, 0, 1));
                EXPECT_EQ(mask.frames[0].opacity, 0.25);
                EXPECT_EQ(mask.frames[0].method, Effect::FrameConceal::Matte);
            }},
        {"conceal mask without its areas",
            [] { return std::make_unique<Effect::MaskConceal>(concealWithThreeAreas()); }, "frames", QString(),
            [](Serialize::ISerializable const& r) {
                auto const& mask = dynamic_cast<Effect::MaskConceal const&>(r);
                EXPECT_TRUE(mask.frames.empty());
                EXPECT_EQ(mask.pixelSize, 0.04);
            }},
        {"highlight mask without its opacity",
            [] { return std::make_unique<Effect::MaskHighlight>(highlightWithTwoAreas()); }, "opacity", QString(),
            [](Serialize::ISerializable const& r) {
                auto const& mask = dynamic_cast<Effect::MaskHighlight const&>(r);
                EXPECT_EQ(mask.opacity, 0.5);
                EXPECT_EQ(mask.smoothness, 0.15);
                EXPECT_EQ(mask.frames.size(), 2u);
            }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Serialize::ISerializable> const original = c.make();
        QByteArray const bytes = replaced(ArchiveTest::write(original.get()), c.key, c.with);
        Serialize::ObjectStorage storage;
        std::unique_ptr<Serialize::ISerializable> const back = readBack(bytes, storage);
        ASSERT_NE(back, nullptr) << bytes.toStdString();
        EXPECT_EQ(back->GetNameInArchive(), original->GetNameInArchive());
        c.check(*back);
    }
}

// Every real value of both masks and their areas under one rule: equal within one part in 10^12 of the
// smaller magnitude, or when both are within 10^-12 of zero.
TEST(ToolPanelRecords, MaskValuesCompareWithinARelativeTolerance)
{
    struct Pair
    {
        double a;
        double b;
        bool equal;
    };
    Pair const pairs[] = {
        {0.5, 0.5 + 1e-13, true},
        {0.0, 1e-13, true},
        {0.0, 1e-11, false},
        {1.0, 1.000001, false},
        {1.0, 1.0 + 1e-15, true},
        {-0.25, 0.25, false},
    };
    struct Field
    {
        char const* name;
        std::function<bool(double, double)> equalWith; // two masks with the field at a and b
    };
    auto conceal = [](std::function<void(Effect::MaskConceal&, double)> set) {
        return [set](double a, double b) {
            Effect::MaskConceal first = concealWithThreeAreas();
            Effect::MaskConceal second = concealWithThreeAreas();
            set(first, a);
            set(second, b);
            bool const equal = first == second;
            EXPECT_EQ(second == first, equal);
            EXPECT_EQ(first != second, !equal);
            return equal;
        };
    };
    auto highlight = [](std::function<void(Effect::MaskHighlight&, double)> set) {
        return [set](double a, double b) {
            Effect::MaskHighlight first = highlightWithTwoAreas();
            Effect::MaskHighlight second = highlightWithTwoAreas();
            set(first, a);
            set(second, b);
            EXPECT_EQ(second == first, first == second);
            return first == second;
        };
    };
    Field const fields[] = {
        {"conceal pixel size", conceal([](Effect::MaskConceal& m, double v) { m.pixelSize = v; })},
        {"conceal area opacity", conceal([](Effect::MaskConceal& m, double v) { m.frames[1].opacity = v; })},
        {"conceal area smoothness", conceal([](Effect::MaskConceal& m, double v) { m.frames[2].smoothness = v; })},
        {"highlight opacity", highlight([](Effect::MaskHighlight& m, double v) { m.opacity = v; })},
        {"highlight smoothness", highlight([](Effect::MaskHighlight& m, double v) { m.smoothness = v; })},
    };
    for (Field const& field : fields) {
        for (Pair const& pair : pairs) {
            SCOPED_TRACE(testing::Message() << field.name << ": " << pair.a << " against " << pair.b);
            EXPECT_EQ(field.equalWith(pair.a, pair.b), pair.equal);
        }
    }
}

TEST(ToolPanelRecords, MasksCompareTheirSettingsAndAreasButNotTheirIdentity)
{
    struct Case
    {
        char const* name;
        std::function<void(Effect::MaskConceal&)> conceal;
        std::function<void(Effect::MaskHighlight&)> highlight;
        bool equal;
    };
    Case const cases[] = {
        {"another tag, description, type id and group id",
            [](Effect::MaskConceal& m) {
                m.tag = "other";
                m.description = "d";
                m.id = 1;
                m.uniqueId = 2;
            },
            [](Effect::MaskHighlight& m) {
                m.tag = "other";
                m.description = "d";
                m.id = 1;
                m.uniqueId = 2;
            },
            true},
        {"areas in another order", [](Effect::MaskConceal& m) { std::swap(m.frames[0], m.frames[2]); },
            [](Effect::MaskHighlight& m) { std::swap(m.frames[0], m.frames[1]); }, false},
        {"an area's outline", [](Effect::MaskConceal& m) { m.frames[1].outline = true; },
            [](Effect::MaskHighlight& m) { m.frames[0].outline = true; }, false},
        {"an area's shape", [](Effect::MaskConceal& m) { m.frames[0].shape = Effect::FrameConceal::Ellipse; },
            [](Effect::MaskHighlight& m) { m.frames[1].shape = Effect::FrameHighlight::Ellipse; }, false},
        {"an area's transform", [](Effect::MaskConceal& m) { m.frames[2].transform.m13 = 0.001; },
            [](Effect::MaskHighlight& m) { m.frames[1].transform.m33 = 2; }, false},
        {"the method", [](Effect::MaskConceal& m) { m.frames[2].method = Effect::FrameConceal::Pixelate; },
            [](Effect::MaskHighlight& m) { m.method = Effect::MaskHighlight::Matte; }, false},
        {"one area more", [](Effect::MaskConceal& m) { m.frames.emplace_back(); },
            [](Effect::MaskHighlight& m) { m.frames.emplace_back(); }, false},
        {"no areas", [](Effect::MaskConceal& m) { m.frames.clear(); },
            [](Effect::MaskHighlight& m) { m.frames.clear(); }, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Effect::MaskConceal const conceal = concealWithThreeAreas();
        Effect::MaskConceal concealEdited = conceal;
        c.conceal(concealEdited);
        EXPECT_EQ(concealEdited == conceal, c.equal);
        Effect::MaskHighlight const highlight = highlightWithTwoAreas();
        Effect::MaskHighlight highlightEdited = highlight;
        c.highlight(highlightEdited);
        EXPECT_EQ(highlightEdited == highlight, c.equal);
    }
    EXPECT_TRUE(Effect::MaskConceal() == Effect::MaskConceal());
    EXPECT_TRUE(Effect::MaskHighlight() == Effect::MaskHighlight());
}

// A value that equals nothing, not even itself, still leaves a record equal to itself.
TEST(ToolPanelRecords, EveryMaskRecordIsEqualToItself)
{
    double const nan = std::numeric_limits<double>::quiet_NaN();
    Effect::FrameConceal concealArea;
    concealArea.opacity = nan;
    EXPECT_TRUE(concealArea == concealArea);
    EXPECT_FALSE(concealArea == Effect::FrameConceal(concealArea));
    Effect::MaskConceal conceal = concealWithThreeAreas();
    conceal.pixelSize = nan;
    EXPECT_TRUE(conceal == conceal);
    Effect::FrameHighlight highlightArea;
    highlightArea.transform.m31 = nan;
    EXPECT_TRUE(highlightArea == highlightArea);
    Effect::MaskHighlight highlight = highlightWithTwoAreas();
    highlight.smoothness = nan;
    EXPECT_TRUE(highlight == highlight);
}
