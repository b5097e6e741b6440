// Upgrade steps of project versions 3 to 10: each takes an archive in the old layout to the new one.

#include "UpgradeTestSupport.h"

#include "Project/ChromaKeyPiPAdaptor.h"
#include "Project/EffectNamespaceAdaptor.h"
#include "Project/EnumcastAdaptor.h"
#include "Project/PenEnableAdaptor.h"
#include "Project/PopArtPresetAdapter.h"
#include "Project/PresetSettingsAdapter.h"
#include "Project/StabilizationAdaptor.h"
#include "Project/TrackValueAdapter.h"
#include "Project/TransposeEffectAdaptor.h"

using namespace UpgradeTest;

namespace {

QString clip(int id, QString const& fields)
{
    return QStringLiteral(R"(<RootObject type="Timeline::Clip" objectId="%1">%2</RootObject>)")
        .arg(QString::number(id), fields);
}

QString effectList(QList<qint64> const& ids)
{
    QString items;
    int index = 0;
    for (qint64 const id : ids)
        items += QStringLiteral(R"(<Item type="Item" index="%1"><Data type="ObjectRef" value="%2"/></Item>)")
                     .arg(++index)
                     .arg(id);
    return QStringLiteral(R"(<effects type="Array" size="%1">%2</effects>)").arg(ids.size()).arg(items);
}

// An object whose common base part (under a video-effect part for effects) carries a tag.
QString tagged(QString const& type, int id, QString const& tag, QString const& fields = QString(), bool video = false)
{
    QString base
        = QStringLiteral(R"(<BaseOfObject type="%1" objectId="%2"><tag type="String" value="%3"/></BaseOfObject>)")
              .arg(video ? QStringLiteral("Effect::Object") : QStringLiteral("Transition::Object"), QString::number(id),
                  tag);
    if (video)
        base = QStringLiteral(R"(<BaseOfObject type="Effect::VideoEffect" objectId="%1">%2</BaseOfObject>)")
                   .arg(QString::number(id), base);
    return QStringLiteral(R"(<RootObject type="%1" objectId="%2">%3%4</RootObject>)")
        .arg(type, QString::number(id), base, fields);
}

QString transpose(int id, int angle)
{
    return QStringLiteral(
        R"(<RootObject type="Effect::Transpose" objectId="%1">)"
        R"(<BaseOfObject type="Effect::VideoEffect" objectId="%1"><BaseOfObject type="Effect::Object" objectId="%1">)"
        R"(<id type="uint32_t" value="35"/><tag type="String" value="effect_transpose"/>)"
        R"(<uniqueId type="uint32_t" value="35"/><description type="String" value=""/>)"
        R"(</BaseOfObject></BaseOfObject><angle type="int32_t" value="%2"/></RootObject>)")
        .arg(id)
        .arg(angle);
}

QString const kVideo = QStringLiteral(R"(<type type="int32_t" value="1"/>)");
QString const kAudio = QStringLiteral(R"(<type type="int32_t" value="2"/>)");
QString angle(int degrees)
{
    return QStringLiteral(R"(<angle type="int32_t" value="%1"/>)").arg(degrees);
}
QString const kLargestId = QStringLiteral(R"(<RootObject type="File" objectId="100"/>)");

} // namespace

TEST(UpgradeTranspose, RotatedVideoClipsGetATransposeEffectAndEveryClipLosesItsAngle)
{
    QString const before = archive(1, entry(1, 50, QStringLiteral("Timeline::Clip"), 2, 0),
        clip(2, kVideo + angle(90) + effectList({})) + clip(3, kAudio + angle(90) + effectList({}))
            + clip(4, kVideo + angle(-720) + effectList({})) + clip(5, kVideo + angle(270) + effectList({9}))
            + clip(6, kVideo + effectList({})) + clip(7, kVideo + angle(450)) + kLargestId,
        2);
    QString const after = archive(4,
        entry(1, 50, QStringLiteral("Timeline::Clip"), 2, 0)
            + entry(2, 102, QStringLiteral("Effect::Transpose"), 101, 0)
            + entry(3, 104, QStringLiteral("Effect::Transpose"), 103, 0)
            + entry(4, 106, QStringLiteral("Effect::Transpose"), 105, 0),
        clip(2, kVideo + effectList({101})) + clip(3, kAudio + effectList({})) + clip(4, kVideo + effectList({}))
            + clip(5, kVideo + effectList({9, 103})) + clip(6, kVideo + effectList({})) + clip(7, kVideo) + kLargestId,
        2, transpose(101, 90) + transpose(103, 270) + transpose(105, 450));
    EXPECT_TRUE(sameTree(adapted<Project::TransposeEffectAdaptor>(before), after));
}

TEST(UpgradeTranspose, WithoutPredeclaratorTheEffectsAreMadeButNotListed)
{
    QString const before
        = QStringLiteral("<Archive>") + clip(2, kVideo + angle(180) + effectList({})) + QStringLiteral("</Archive>");
    QString const after = QStringLiteral("<Archive>") + clip(2, kVideo + effectList({3})) + transpose(3, 180)
        + QStringLiteral("</Archive>");
    EXPECT_TRUE(sameTree(adapted<Project::TransposeEffectAdaptor>(before), after));
}

TEST(UpgradeEffectNamespace, ObjectAndPredeclaredTypeNamesGainTheirNamespaces)
{
    QString const before = QStringLiteral(R"(<Archive>
        <RootObject type="Predeclarator" objectId="1"><predeclarations type="Array" size="4">
            <Item type="Item" index="1"><Data type="Predeclare"><typeName type="String" value="Crossfade"/></Data></Item>
            <Item type="Item" index="2"><Data type="Predeclare"><typeName type="String" value="AutoEnhance"/></Data></Item>
            <Item type="Item" index="3"><Data type="Predeclare"><typeName type="String" value="Unknown"/></Data></Item>
            <Item type="Item" index="4"><Data type="Predeclare"><typeName type="String" value="crossfade"/></Data></Item>
        </predeclarations></RootObject>
        <RootObject type="Predeclarator" objectId="9">
            <predeclarations><typeName type="String" value="Wipe"/></predeclarations>
            <predeclarations><typeName type="String" value="Wipe"/></predeclarations></RootObject>
        <RootObject type="Crossfade" objectId="2"><direction type="Zoom" value="1"/></RootObject>
        <RootObject type="crossfade" objectId="3"/>
        <RootObject type="Transition::Crossfade" objectId="4"/>
        <RootObject type="AutoEnhance" objectId="5"><BaseOfObject type="VideoEffect" objectId="5">
            <BaseOfObject type="Effect::Object" objectId="5"/></BaseOfObject></RootObject>
        <RootRef type="ObjectRef" value="2"/></Archive>)");
    QString const after = QStringLiteral(R"(<Archive>
        <RootObject type="Predeclarator" objectId="1"><predeclarations type="Array" size="4">
            <Item type="Item" index="1"><Data type="Predeclare"><typeName type="String" value="Transition::Crossfade"/></Data></Item>
            <Item type="Item" index="2"><Data type="Predeclare"><typeName type="String" value="Effect::AutoEnhance"/></Data></Item>
            <Item type="Item" index="3"><Data type="Predeclare"><typeName type="String" value="Unknown"/></Data></Item>
            <Item type="Item" index="4"><Data type="Predeclare"><typeName type="String" value="crossfade"/></Data></Item>
        </predeclarations></RootObject>
        <RootObject type="Predeclarator" objectId="9">
            <predeclarations><typeName type="String" value="Transition::Wipe"/></predeclarations>
            <predeclarations><typeName type="String" value="Wipe"/></predeclarations></RootObject>
        <RootObject type="Transition::Crossfade" objectId="2"><direction type="Zoom" value="1"/></RootObject>
        <RootObject type="crossfade" objectId="3"/>
        <RootObject type="Transition::Crossfade" objectId="4"/>
        <RootObject type="Effect::AutoEnhance" objectId="5"><BaseOfObject type="Effect::VideoEffect" objectId="5">
            <BaseOfObject type="Effect::Object" objectId="5"/></BaseOfObject></RootObject>
        <RootRef type="ObjectRef" value="2"/></Archive>)");
    EXPECT_TRUE(sameTree(adapted<Project::EffectNamespaceAdaptor>(before), after));
}

TEST(UpgradeTrackValue, OrdinalsInTheTimelinesClipsBecomeTrackTypes)
{
    QString const placements
        = QStringLiteral(R"(<RootObject type="Timeline::Object" objectId="2"><clips type="Array" size="11">
        <Item index="1"><Value><track type="int32_t" value="%1"/></Value></Item>
        <Item index="2"><Value><track type="int32_t" value="%2"/></Value></Item>
        <Item index="3"><Value><track type="int32_t" value="%3"/></Value></Item>
        <Item index="4"><Value><track type="int32_t" value="%4"/></Value></Item>
        <Item index="5"><Value><deeper><track type="int32_t" value="%5"/></deeper></Value></Item>
        <Item index="6"><Value><track type="int32_t" value="0"/></Value></Item>
        <Item index="7"><Value><track type="int32_t" value="6"/></Value></Item>
        <Item index="8"><Value><track type="int32_t" value="-1"/></Value></Item>
        <Item index="9"><Value><track type="int32_t" value="16"/></Value></Item>
        <Item index="10"><Value><track type="int32_t" value="abc"/></Value></Item>
        <Item index="11"><Value><track type="int32_t"/></Value></Item></clips></RootObject>
        <RootObject type="Timeline::Clip" objectId="3"><track type="int32_t" value="2"/></RootObject>
        <RootObject type="Timeline::Object" objectId="4"><clips><Item><Value><track value="1"/></Value></Item></clips></RootObject>)");
    QString const before
        = QStringLiteral("<Archive>") + placements.arg(1).arg(2).arg(3).arg(4).arg(5) + QStringLiteral("</Archive>");
    QString const after = QStringLiteral("<Archive>") + placements.arg(16).arg(48).arg(64).arg(80).arg(96)
        + QStringLiteral("</Archive>");
    QDomDocument document = adapted<Project::TrackValueAdapter>(before);
    EXPECT_TRUE(sameTree(document, after));
    // No new value is itself an old ordinal.
    Project::TrackValueAdapter().adapt(document);
    EXPECT_TRUE(sameTree(document, after));

    ErrorLog const log;
    QString const noClips = QStringLiteral(R"(<Archive><RootObject type="Timeline::Clip" objectId="3"/></Archive>)");
    EXPECT_TRUE(sameTree(adapted<Project::TrackValueAdapter>(noClips), noClips));
    EXPECT_TRUE(log.lines().empty());
}

TEST(UpgradeEnumcast, ListedMembersBecomeSignedAndTheOneRealItsIntegerPart)
{
    auto object = [](char const* type, int id, QString const& fields) {
        return QStringLiteral(R"(<RootObject type="%1" objectId="%2">%3</RootObject>)")
            .arg(QString::fromLatin1(type), QString::number(id), fields);
    };
    auto value = [](char const* name, char const* type, char const* text) {
        return QStringLiteral(R"(<%1 type="%2" value="%3"/>)")
            .arg(QString::fromLatin1(name), QString::fromLatin1(type), QString::fromLatin1(text));
    };
    QString const smooth29 = QStringLiteral(R"(<smoothPart type="double" value="7.5" binaryData="%1"/>)")
                                 .arg(Archive::serializeValue(2.9));
    QString const smoothMinus = QStringLiteral(R"(<smoothPart type="double" value="-2.9" binaryData="%1"/>)")
                                    .arg(Archive::serializeValue(-2.9));
    QString const before = QStringLiteral("<Archive>")
        + object("Transition::Wipe", 2, value("direction", "uint32_t", "3") + value("mode", "uint32_t", "1"))
        + object("Transition::DirectCrossFade", 3, value("direction", "uint32_t", "1") + smooth29)
        + object("Transition::DirectCrossFade", 4, smoothMinus)
        + object("Transition::DirectCrossFade", 9, QStringLiteral(R"(<smoothPart type="double" value="4"/>)"))
        + object("Effect::Mirror", 5, value("horizontal", "uint32_t", "1") + value("vertical", "uint32_t", "0"))
        + object("Transition::Ripple", 6, value("direction", "uint32_t", "2"))
        + object("Transition::Circle", 7,
            QStringLiteral(R"(<BaseOfObject><direction type="uint32_t" value="4"/></BaseOfObject>)")
                + value("direction", "uint32_t", "1"))
        + object("Transition::Slide", 8, value("direction", "int32_t", "5")) + object("Effect::Mosaic", 10, QString())
        + QStringLiteral("</Archive>");
    QString const after = QStringLiteral("<Archive>")
        + object("Transition::Wipe", 2, value("direction", "int32_t", "3") + value("mode", "uint32_t", "1"))
        + object(
            "Transition::DirectCrossFade", 3, value("direction", "int32_t", "1") + value("smoothPart", "int32_t", "2"))
        + object("Transition::DirectCrossFade", 4, value("smoothPart", "int32_t", "-2"))
        + object("Transition::DirectCrossFade", 9, value("smoothPart", "int32_t", "0"))
        + object("Effect::Mirror", 5, value("horizontal", "int32_t", "1") + value("vertical", "int32_t", "0"))
        + object("Transition::Ripple", 6, value("direction", "uint32_t", "2"))
        + object("Transition::Circle", 7,
            QStringLiteral(R"(<BaseOfObject><direction type="int32_t" value="4"/></BaseOfObject>)")
                + value("direction", "uint32_t", "1"))
        + object("Transition::Slide", 8, value("direction", "int32_t", "5")) + object("Effect::Mosaic", 10, QString())
        + QStringLiteral("</Archive>");
    ErrorLog const log;
    EXPECT_TRUE(sameTree(adapted<Project::EnumcastAdaptor>(before), after));
    EXPECT_TRUE(log.lines().empty());
}

TEST(UpgradePresetSettings, ObjectsOfListedPresetsGetTheirPresetsParameters)
{
    QString const oldAmplitude = QStringLiteral(R"(<amplitude type="double" value="1"><inner/></amplitude>)");
    QString const deepAmplitude = QStringLiteral(
        R"(<BaseOfObject type="Transition::Object" objectId="4"><tag type="String" value="Warp1WaveFromCenter"/>)"
        R"(<amplitude type="uint32_t" value="1"/></BaseOfObject>)");
    QString const amplitude64 = QStringLiteral(R"(<amplitude type="uint32_t" value="64"/>)");
    QString const period16 = QStringLiteral(R"(<period type="uint32_t" value="16"/>)");
    QString const before = QStringLiteral("<Archive>")
        + tagged(QStringLiteral("Transition::Ripple"), 2, QStringLiteral("Warp1WaveFromCenter"))
        + tagged(QStringLiteral("Transition::Ripple"), 3, QStringLiteral("Warp1WaveFromCenter"),
            QStringLiteral("<first/>") + oldAmplitude + QStringLiteral("<last/>"))
        + QStringLiteral(R"(<RootObject type="Transition::Ripple" objectId="4">)") + deepAmplitude
        + QStringLiteral("</RootObject>")
        + tagged(QStringLiteral("Transition::Ripple"), 5, QStringLiteral("Ripple5WavesNowhere"))
        + tagged(QStringLiteral("Effect::FindEdges"), 6, QStringLiteral("FindEdges"), QString(), true)
        + tagged(QStringLiteral("Transition::Waterbrush"), 7, QStringLiteral("Waterbrush - Smooth"))
        + tagged(QStringLiteral("Transition::Waterbrush"), 8, QStringLiteral("waterbrush - smooth"))
        + tagged(QStringLiteral("Transition::Waterbrush"), 9, QStringLiteral("Waterbrush-Smooth"))
        + tagged(QStringLiteral("Transition::Matrix"), 10, QStringLiteral("MatrixSmallBlocksSmooth"))
        + tagged(QStringLiteral("Transition::DirectCrossFade"), 11, QStringLiteral("DirectCrossFadeLeft"),
            QStringLiteral(R"(<smoothPart type="int32_t" value="9"/>)"))
        + QStringLiteral("</Archive>");
    QString const after = QStringLiteral("<Archive>")
        + tagged(QStringLiteral("Transition::Ripple"), 2, QStringLiteral("Warp1WaveFromCenter"), amplitude64 + period16)
        + tagged(QStringLiteral("Transition::Ripple"), 3, QStringLiteral("Warp1WaveFromCenter"),
            QStringLiteral("<first/>") + amplitude64 + QStringLiteral("<last/>") + period16)
        + QStringLiteral(R"(<RootObject type="Transition::Ripple" objectId="4">)") + deepAmplitude + amplitude64
        + period16 + QStringLiteral("</RootObject>")
        + tagged(QStringLiteral("Transition::Ripple"), 5, QStringLiteral("Ripple5WavesNowhere"))
        + tagged(QStringLiteral("Effect::FindEdges"), 6, QStringLiteral("FindEdges"),
            QStringLiteral(R"(<sensibility type="double" value="2" binaryData="%1"/><type type="int32_t" value="0"/>)")
                .arg(Archive::serializeValue(2.0)),
            true)
        + tagged(QStringLiteral("Transition::Waterbrush"), 7, QStringLiteral("Waterbrush - Smooth"),
            QStringLiteral(R"(<angle type="int32_t" value="-45"/><type type="int32_t" value="0"/>)"))
        + tagged(QStringLiteral("Transition::Waterbrush"), 8, QStringLiteral("waterbrush - smooth"))
        + tagged(QStringLiteral("Transition::Waterbrush"), 9, QStringLiteral("Waterbrush-Smooth"))
        + tagged(QStringLiteral("Transition::Matrix"), 10, QStringLiteral("MatrixSmallBlocksSmooth"),
            QStringLiteral(R"(<blockCount type="uint32_t" value="15"/>)"))
        + tagged(QStringLiteral("Transition::DirectCrossFade"), 11, QStringLiteral("DirectCrossFadeLeft"),
            QStringLiteral(R"(<smoothPart type="int32_t" value="4"/>)"))
        + QStringLiteral("</Archive>");
    EXPECT_TRUE(sameTree(adapted<Project::PresetSettingsAdapter>(before), after));
}

TEST(UpgradePenEnable, OutlinePensGetEnabledFromTheTextOfTheirWidth)
{
    struct Case
    {
        char const* pen; // inner fields of an "outline" pen, or a whole element
        char const* enabled; // null: unchanged
    };
    Case const cases[] = {
        {R"(<outline type="Types::Pen"><color value="1"/><width type="int32_t" value="3"/></outline>)", "1"},
        {R"(<outline type="Types::Pen"><width type="int32_t" value="0"/></outline>)", "0"},
        {R"(<outline type="Types::Pen"><width type="int32_t" value="00"/></outline>)", "1"},
        {R"(<outline type="Types::Pen"><width type="int32_t" value="0.0"/></outline>)", "1"},
        {R"(<outline type="Types::Pen"><width type="int32_t" value=""/></outline>)", "1"},
        {R"(<outline type="Types::Pen"><width type="int32_t"/></outline>)", "1"},
        {R"(<outline type="Types::Pen"><color value="1"/></outline>)", "0"},
        {R"(<outline type="Types::Pen"><width value="3"/><x><enabled value="0"/></x></outline>)", nullptr},
        {R"(<outline type="Types::PenStyle"><width value="3"/></outline>)", nullptr},
        {R"(<border type="Types::Pen"><width value="3"/></border>)", nullptr},
    };
    for (Case const& c : cases) {
        // Pens are found at any depth, here inside an item of an array.
        QString const wrap = QStringLiteral(
            R"(<Archive><RootObject type="Overlay::Preset" objectId="2"><items type="Array" size="1">)"
            R"(<Item type="Item" index="1"><Data type="Overlay::Item">%1</Data></Item></items></RootObject></Archive>)");
        QString const pen = QString::fromLatin1(c.pen);
        QString expected = pen;
        if (c.enabled) {
            int const close = expected.lastIndexOf(QLatin1String("</"));
            expected.insert(
                close, QStringLiteral(R"(<enabled type="bool" value="%1"/>)").arg(QString::fromLatin1(c.enabled)));
        }
        QDomDocument document = adapted<Project::PenEnableAdaptor>(wrap.arg(pen));
        EXPECT_TRUE(sameTree(document, wrap.arg(expected))) << c.pen;
        Project::PenEnableAdaptor().adapt(document);
        EXPECT_TRUE(sameTree(document, wrap.arg(expected))) << "second run: " << c.pen;
    }
}

TEST(UpgradeChromaKey, ClipsUsingAChromaKeyGetOneCutawayAfterTheirEffects)
{
    QString const chromaKey = QStringLiteral(
        R"(<RootObject type="Effect::ChromaKey" objectId="%1">)"
        R"(<BaseOfObject type="Effect::VideoEffect" objectId="%1"><BaseOfObject type="Effect::Object" objectId="%1">)"
        R"(<id type="uint32_t" value="22"/><uniqueId type="uint32_t" value="%2"/></BaseOfObject></BaseOfObject>)"
        R"(<color type="uint32_t" value="65280"/></RootObject>)");
    QString const cutaway = QStringLiteral(
        R"(<RootObject type="Effect::Cutaway" objectId="%1">)"
        R"(<BaseOfObject type="Effect::VideoEffect" objectId="%1"><BaseOfObject type="Effect::Object" objectId="%1">)"
        R"(<id type="uint32_t" value="14"/><tag type="String" value="effet_cutaway"/>)"
        R"(<uniqueId type="uint32_t" value="32769"/><description type="String" value=""/>)"
        R"(</BaseOfObject></BaseOfObject></RootObject>)");
    QString const blur = QStringLiteral(R"(<RootObject type="Effect::Blur" objectId="12"/>)");
    QString const before = archive(1, entry(1, 60, QStringLiteral("Effect::ChromaKey"), 10, 0),
        clip(2, effectList({10, 12})) + clip(3, effectList({10, 11})) + clip(4, effectList({12}))
            + chromaKey.arg(10).arg(7) + chromaKey.arg(11).arg(7) + blur + kLargestId);
    QString const after = archive(3,
        entry(1, 60, QStringLiteral("Effect::ChromaKey"), 10, 0)
            + entry(2, 102, QStringLiteral("Effect::Cutaway"), 101, 0)
            + entry(3, 104, QStringLiteral("Effect::Cutaway"), 103, 0),
        clip(2, effectList({10, 12, 101})) + clip(3, effectList({10, 11, 103})) + clip(4, effectList({12}))
            + chromaKey.arg(10).arg(15) + chromaKey.arg(11).arg(15) + blur + kLargestId,
        0, cutaway.arg(101) + cutaway.arg(103));
    EXPECT_TRUE(sameTree(adapted<Project::ChromaKeyPiPAdaptor>(before), after));

    QString const plain = archive(0, QString(), clip(2, effectList({12})) + blur);
    EXPECT_TRUE(sameTree(adapted<Project::ChromaKeyPiPAdaptor>(plain), plain));
}

TEST(UpgradeStabilization, ClipsGetThePathOfTheirMediaFile)
{
    auto file = [](char const* id, char const* path) {
        return QStringLiteral(
            R"(<RootObject type="File" objectId="%1"><path type="StringPtr" value="%2" isNull="0"/></RootObject>)")
            .arg(QString::fromLatin1(id), QString::fromLatin1(path));
    };
    auto fileRef = [](char const* id) {
        return QStringLiteral(R"(<file type="ObjectRef" value="%1"/>)").arg(QString::fromLatin1(id));
    };
    QString const path = QStringLiteral(R"(<pathOriginal type="StringPtr" value="/media/a.mp4" isNull="0"/>)");
    QString const files = file("7", "/media/a.mp4") + file("8", "");
    QString const before = QStringLiteral("<Archive>") + clip(2, fileRef("7")) + clip(3, fileRef("07"))
        + clip(4, fileRef("7")) + clip(5, fileRef("8")) + clip(6, QString()) + files + QStringLiteral("</Archive>");
    QString const after = QStringLiteral("<Archive>") + clip(2, fileRef("7") + path) + clip(3, fileRef("07"))
        + clip(4, fileRef("7") + path) + clip(5, fileRef("8")) + clip(6, QString()) + files
        + QStringLiteral("</Archive>");
    EXPECT_TRUE(sameTree(adapted<Project::StabilizationAdaptor>(before), after));
}

TEST(UpgradePopArt, TilePresetsGetTheirLayout)
{
    QString const popArt = QStringLiteral("Effect::PopArt");
    QString const deep = QStringLiteral(
        R"(<BaseOfObject type="Effect::VideoEffect" objectId="4"><BaseOfObject type="Effect::Object" objectId="4">)"
        R"(<tag type="String" value="PopArt9Tiles"/><preset type="int32_t" value="7"/></BaseOfObject></BaseOfObject>)");
    auto preset = [](int value) { return QStringLiteral(R"(<preset type="int32_t" value="%1"/>)").arg(value); };
    QString const before = QStringLiteral("<Archive>")
        + tagged(popArt, 2, QStringLiteral("PopArt4Tiles"), QString(), true)
        + tagged(popArt, 3, QStringLiteral("PopArt25Tiles"),
            QStringLiteral(R"(<preset type="uint32_t" value="9"/><size/>)"), true)
        + QStringLiteral(R"(<RootObject type="Effect::PopArt" objectId="4">)") + deep + QStringLiteral("</RootObject>")
        + tagged(popArt, 5, QStringLiteral("PopArt16Tiles"), QString(), true)
        + tagged(popArt, 6, QStringLiteral("PopArt3Tiles"), QString(), true)
        + QStringLiteral(R"(<RootObject type="Effect::PopArt" objectId="7"/>)")
        + tagged(QStringLiteral("Effect::Blur"), 8, QStringLiteral("PopArt4Tiles"), QString(), true)
        + QStringLiteral("</Archive>");
    QString const after = QStringLiteral("<Archive>")
        + tagged(popArt, 2, QStringLiteral("PopArt4Tiles"), preset(0), true)
        + tagged(popArt, 3, QStringLiteral("PopArt25Tiles"), preset(3) + QStringLiteral("<size/>"), true)
        + QStringLiteral(R"(<RootObject type="Effect::PopArt" objectId="4">)") + deep + preset(1)
        + QStringLiteral("</RootObject>") + tagged(popArt, 5, QStringLiteral("PopArt16Tiles"), preset(2), true)
        + tagged(popArt, 6, QStringLiteral("PopArt3Tiles"), QString(), true)
        + QStringLiteral(R"(<RootObject type="Effect::PopArt" objectId="7"/>)")
        + tagged(QStringLiteral("Effect::Blur"), 8, QStringLiteral("PopArt4Tiles"), QString(), true)
        + QStringLiteral("</Archive>");
    EXPECT_TRUE(sameTree(adapted<Project::PopArtPresetAdapter>(before), after));
}
