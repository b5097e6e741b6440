#include "ArchiveTestRecords.h"
#include "RecordBodies.h"

#include "Effect/ChromaKey.h"
#include "Effect/Cutaway.h"
#include "Effect/MaskConceal.h"
#include "Effect/MaskHighlight.h"
#include "Effect/Opacity.h"
#include "Effect/PictureInPicture.h"
#include "Effect/SideBySide.h"
#include "Serialize/ObjectStorage.h"

#include <QTransform>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using RecordBodies::maskedBodyOf;

// The nested Effect::VideoEffect and Effect::Object parts every effect body starts with.
QStringList effectBase(int id, char const* tag, unsigned uniqueId)
{
    return {"BaseOfObject type=Effect::VideoEffect objectId=*", "  BaseOfObject type=Effect::Object objectId=*",
        QStringLiteral("    id type=uint32_t value=%1").arg(id),
        QStringLiteral("    tag type=String value=%1").arg(tag),
        QStringLiteral("    uniqueId type=uint32_t value=%1").arg(uniqueId), "    description type=String value="};
}

QString const kZero = QStringLiteral(" type=double value=0 binaryData=AAAAAAAAAAA=");
QString const kHalf = QStringLiteral(" type=double value=0.5 binaryData=P+AAAAAAAAA=");
QString const kOne = QStringLiteral(" type=double value=1 binaryData=P/AAAAAAAAA=");

// A transform of half the frame's size, moved by `shift` (" type=double ..." of m31 and m32).
QStringList halfSize(QString const& shift)
{
    return {"transform type=Types::Transform objectId=*", "  m11" + kHalf, "  m12" + kZero, "  m13" + kZero,
        "  m21" + kZero, "  m22" + kHalf, "  m23" + kZero, "  m31" + shift, "  m32" + shift, "  m33" + kOne};
}

template <class T> std::unique_ptr<T> roundTrip(T const& record)
{
    Serialize::ObjectStorage storage;
    std::unique_ptr<Serialize::ISerializable> read(ArchiveTest::read(ArchiveTest::write(&record), storage));
    auto* typed = dynamic_cast<T*>(read.get());
    if (typed)
        read.release();
    return std::unique_ptr<T>(typed);
}

} // namespace

TEST(SceneEffectRecords, DefaultsAreWrittenInArchiveOrder)
{
    QString const quarter = QStringLiteral(" type=double value=0.25 binaryData=P9AAAAAAAAA=");
    RecordBodies::DefaultBody const cases[] = {
        {"Effect::ChromaKey",
            effectBase(15, "effect_chroma_key", 15)
                + QStringList {"color type=uint32_t value=4278241280", "hueTolerance type=int32_t value=80",
                    "noiseLevel type=int32_t value=0", "harshness type=int32_t value=1",
                    "transparency type=int32_t value=10"}},
        {"Effect::Opacity", effectBase(16, "effect_opacity", 16) + QStringList {"opacity" + kOne}},
        {"Effect::SideBySide",
            effectBase(13, "effect_side_by_side", 32769) + QStringList {"mode type=int32_t value=2"}},
        {"Effect::Cutaway", effectBase(14, "effet_cutaway", 32769)},
        {"Effect::PictureInPicture", effectBase(12, "effect_picture_in_picture", 32769) + halfSize(quarter)},
        {"Effect::MaskConceal",
            effectBase(63, "effect_mask_conceal", 63)
                + QStringList {"frames type=Array size=0", "pixelSize type=double value=0.1 binaryData=P7mZmZmZmZo="}},
        {"Effect::MaskHighlight",
            effectBase(64, "effect_mask_highlight", 64)
                + QStringList {"frames type=Array size=0", "method type=int32_t value=0", "opacity" + kHalf,
                    "smoothness" + kZero}},
        {"Effect::FrameConceal",
            QStringList {"method type=int32_t value=2", "shape type=int32_t value=0"} + halfSize(kZero)
                + QStringList {"opacity" + kOne, "smoothness" + kZero, "outline type=bool value=0"}},
        {"Effect::FrameHighlight",
            QStringList {"shape type=int32_t value=0"} + halfSize(kZero) + QStringList {"outline type=bool value=0"}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Serialize::ISerializable> const record = RecordBodies::create(c.name);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->GetNameInArchive(), c.name);
        EXPECT_EQ(maskedBodyOf(*record), c.body);
    }
}

TEST(SceneEffectRecords, EveryFieldSurvivesTheArchive)
{
    Effect::ChromaKey key;
    key.color = 0x80112233;
    key.hueTolerance = 45;
    key.noiseLevel = 256;
    key.harshness = 99;
    key.transparency = 0;
    key.description = "key_descr";
    auto const keyBack = roundTrip(key);
    ASSERT_NE(keyBack, nullptr);
    EXPECT_TRUE(keyBack->isEqual(key));
    EXPECT_EQ(keyBack->description, "key_descr");
    EXPECT_EQ(keyBack->uniqueId, 15u);

    Effect::Opacity const opacity(0.25);
    auto const opacityBack = roundTrip(opacity);
    ASSERT_NE(opacityBack, nullptr);
    EXPECT_DOUBLE_EQ(opacityBack->opacity, 0.25);
    EXPECT_EQ(opacityBack->id, 16u);

    Effect::SideBySide side;
    side.mode = Effect::SideBySide::Bottom;
    auto const sideBack = roundTrip(side);
    ASSERT_NE(sideBack, nullptr);
    EXPECT_EQ(sideBack->mode, Effect::SideBySide::Bottom);

    Effect::PictureInPicture pip;
    pip.transform = Types::Transform::fromQTransform(QTransform(0.3, 0.1, 0, -0.1, 0.3, 0, 0.6, 0.05, 1));
    auto const pipBack = roundTrip(pip);
    ASSERT_NE(pipBack, nullptr);
    EXPECT_EQ(pipBack->transform.toQTransform(), pip.transform.toQTransform());

    Effect::MaskConceal conceal;
    conceal.pixelSize = 0.125;
    conceal.frames.resize(2);
    conceal.frames[0].method = Effect::FrameConceal::Blur;
    conceal.frames[0].opacity = 0.3;
    conceal.frames[1].shape = Effect::FrameConceal::Ellipse;
    conceal.frames[1].smoothness = 0.75;
    conceal.frames[1].outline = true;
    conceal.frames[1].transform.m31 = 0.4;
    auto const concealBack = roundTrip(conceal);
    ASSERT_NE(concealBack, nullptr);
    EXPECT_TRUE(*concealBack == conceal);
    EXPECT_EQ(concealBack->frames[1].transform.m31, 0.4);

    Effect::MaskHighlight highlight;
    highlight.method = Effect::MaskHighlight::Blur;
    highlight.opacity = 0.9;
    highlight.smoothness = 0.2;
    highlight.frames.resize(3);
    highlight.frames[2].shape = Effect::FrameHighlight::Ellipse;
    highlight.frames[2].outline = true;
    auto const highlightBack = roundTrip(highlight);
    ASSERT_NE(highlightBack, nullptr);
    EXPECT_TRUE(*highlightBack == highlight);
    EXPECT_EQ(highlightBack->frames.size(), 3u);
}

TEST(SceneEffectRecords, MasksCompareTheirFramesInOrderWithinARelativeTolerance)
{
    using Edit = std::function<void(Effect::MaskConceal&)>;
    struct Case
    {
        char const* name;
        Edit edit;
        bool equal;
    };
    Case const cases[] = {
        {"unchanged", [](Effect::MaskConceal&) {}, true},
        {"ids, tag and description are not compared",
            [](Effect::MaskConceal& m) {
                m.id = 1;
                m.uniqueId = 2;
                m.tag = "other";
                m.description = "d";
            },
            true},
        {"a double one part in 10^13 apart", [](Effect::MaskConceal& m) { m.frames[0].opacity *= 1 + 1e-13; }, true},
        {"a double one part in 10^10 apart", [](Effect::MaskConceal& m) { m.frames[0].opacity *= 1 + 1e-10; }, false},
        {"two magnitudes both near zero", [](Effect::MaskConceal& m) { m.frames[1].smoothness = -1e-13; }, true},
        {"near zero against a little more", [](Effect::MaskConceal& m) { m.frames[1].smoothness = 1e-11; }, false},
        {"the mask's pixel size", [](Effect::MaskConceal& m) { m.pixelSize = 0.2; }, false},
        {"a frame's method", [](Effect::MaskConceal& m) { m.frames[1].method = Effect::FrameConceal::Matte; }, false},
        {"a frame's shape", [](Effect::MaskConceal& m) { m.frames[0].shape = Effect::FrameConceal::Ellipse; }, false},
        {"a frame's outline", [](Effect::MaskConceal& m) { m.frames[0].outline = true; }, false},
        {"a frame's transform", [](Effect::MaskConceal& m) { m.frames[1].transform.m32 = 0.001; }, false},
        {"frames in another order", [](Effect::MaskConceal& m) { std::swap(m.frames[0], m.frames[1]); }, false},
        {"one frame fewer", [](Effect::MaskConceal& m) { m.frames.pop_back(); }, false},
    };
    Effect::MaskConceal base;
    base.frames.resize(2);
    base.frames[0].opacity = 0.7;
    base.frames[1].method = Effect::FrameConceal::Blur;
    base.frames[1].smoothness = 0.0;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Effect::MaskConceal edited(base);
        c.edit(edited);
        EXPECT_EQ(edited == base, c.equal);
        EXPECT_EQ(base == edited, c.equal);
        EXPECT_EQ(edited != base, !c.equal);
    }
}

TEST(SceneEffectRecords, HighlightMasksCompareTheirOwnFieldsAndFrames)
{
    Effect::MaskHighlight base;
    base.frames.resize(1);
    struct Case
    {
        char const* name;
        std::function<void(Effect::MaskHighlight&)> edit;
        bool equal;
    };
    Case const cases[] = {
        {"a new tag", [](Effect::MaskHighlight& m) { m.tag = "x"; }, true},
        {"opacity within the tolerance", [](Effect::MaskHighlight& m) { m.opacity += 1e-14; }, true},
        {"opacity", [](Effect::MaskHighlight& m) { m.opacity = 0.6; }, false},
        {"smoothness", [](Effect::MaskHighlight& m) { m.smoothness = 0.1; }, false},
        {"method", [](Effect::MaskHighlight& m) { m.method = Effect::MaskHighlight::Blur; }, false},
        {"a frame's shape", [](Effect::MaskHighlight& m) { m.frames[0].shape = Effect::FrameHighlight::Ellipse; },
            false},
        {"a frame's outline", [](Effect::MaskHighlight& m) { m.frames[0].outline = true; }, false},
        {"a frame's transform", [](Effect::MaskHighlight& m) { m.frames[0].transform.m11 = 0.25; }, false},
        {"another frame", [](Effect::MaskHighlight& m) { m.frames.emplace_back(); }, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Effect::MaskHighlight edited(base);
        c.edit(edited);
        EXPECT_EQ(edited == base, c.equal);
    }
}

TEST(SceneEffectRecords, KeysAreEqualByTheirValuesAlone)
{
    Effect::ChromaKey const base;
    struct Case
    {
        char const* name;
        std::function<void(Effect::ChromaKey&)> edit;
        bool equal;
    };
    Case const cases[] = {
        {"ids and tag",
            [](Effect::ChromaKey& k) {
                k.id = 1;
                k.tag = "t";
            },
            true},
        {"colour", [](Effect::ChromaKey& k) { k.color = 0xff00c801; }, false},
        {"hue tolerance", [](Effect::ChromaKey& k) { k.hueTolerance = 79; }, false},
        {"noise level", [](Effect::ChromaKey& k) { k.noiseLevel = 1; }, false},
        {"harshness", [](Effect::ChromaKey& k) { k.harshness = 2; }, false},
        {"transparency", [](Effect::ChromaKey& k) { k.transparency = 11; }, false},
    };
    EXPECT_TRUE(base.isEqual(base));
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Effect::ChromaKey edited(base);
        c.edit(edited);
        EXPECT_EQ(edited.isEqual(base), c.equal);
        EXPECT_EQ(base.isEqual(edited), c.equal);
    }
}

TEST(SceneEffectRecords, CopiesKeepFramesAndFieldsUnderANewObjectId)
{
    Effect::MaskConceal source;
    source.frames.resize(2);
    source.frames[1].outline = true;
    source.description = "d";
    Effect::MaskConceal const copy(source);
    EXPECT_NE(
        static_cast<Serialize::ISerializable const&>(copy).id, static_cast<Serialize::ISerializable const&>(source).id);
    EXPECT_TRUE(copy == source);
    EXPECT_EQ(copy.description, "d");
    EXPECT_EQ(copy.uniqueId, 63u);
    Effect::MaskHighlight assigned;
    Effect::MaskHighlight highlight;
    highlight.frames.resize(4);
    assigned = highlight;
    EXPECT_EQ(assigned.frames.size(), 4u);
}
