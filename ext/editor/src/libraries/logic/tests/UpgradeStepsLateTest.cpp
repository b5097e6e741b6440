// Upgrade steps of project versions 11 to 21: each takes an archive in the old layout to the new one.

#include "UpgradeTestSupport.h"

#include "Project/AudioEffectToFilterAdaptor.h"
#include "Project/ClipPreviewAdaptor.h"
#include "Project/CropEffectAdaptor.h"
#include "Project/HighlightConcealAdaptor.h"
#include "Project/KeepAspectAdaptor.h"
#include "Project/NoiseRemovalAdaptor.h"
#include "Project/PanZoomAdaptor.h"
#include "Project/PictureInPictureAdaptor.h"
#include "Project/PresetTypeAdaptor.h"
#include "Project/StabilizationAdaptor.h"
#include "Project/SvgRetainFeatureAdaptor.h"
#include "Project/TitleAdaptorSunLabel.h"
#include "Project/TransitionsAdapter.h"

#include <gfxsvg/SvgItem.h>

#include <QColor>

#include <array>
#include <utility>
#include <vector>

using namespace UpgradeTest;

namespace {

using Matrix = std::array<double, 9>;
Matrix const kIdentity {1, 0, 0, 0, 1, 0, 0, 0, 1};

Matrix scaleMove(double sx, double sy, double dx, double dy)
{
    return Matrix {sx, 0, 0, 0, sy, 0, dx, dy, 1};
}

// A transform field: nine reals with four decimals for people and their exact bytes for the reader.
QString matrixXml(QString const& name, qint64 id, Matrix const& m)
{
    char const* const names[] = {"m11", "m12", "m13", "m21", "m22", "m23", "m31", "m32", "m33"};
    QString entries;
    for (int i = 0; i < 9; ++i) {
        double const number = m[static_cast<std::size_t>(i)] + 0.0;
        entries += QStringLiteral(R"(<%1 type="double" value="%2" binaryData="%3"/>)")
                       .arg(QString::fromLatin1(names[i]), QString::number(number, 'f', 4),
                           Archive::serializeValue(number));
    }
    return QStringLiteral(R"(<%1 type="Types::Transform" objectId="%2">%3</%1>)")
        .arg(name, QString::number(id), entries);
}

QString object(QString const& type, qint64 id, QString const& fields = QString())
{
    return QStringLiteral(R"(<RootObject type="%1" objectId="%2">%3</RootObject>)")
        .arg(type, QString::number(id), fields);
}

QString clip(qint64 id, QString const& fields)
{
    return object(QStringLiteral("Timeline::Clip"), id, fields);
}

QString refList(char const* name, QList<qint64> const& ids)
{
    QString items;
    int index = 0;
    for (qint64 const id : ids)
        items += QStringLiteral(R"(<Item type="Item" index="%1"><Data type="ObjectRef" value="%2"/></Item>)")
                     .arg(++index)
                     .arg(id);
    return QStringLiteral(R"(<%1 type="Array" size="%2">%3</%1>)")
        .arg(QString::fromLatin1(name))
        .arg(ids.size())
        .arg(items);
}

QString rect(qint64 id, double left, double top, double right, double bottom, char const* name = "rect")
{
    return QStringLiteral(R"(<%1 type="Types::Rect" objectId="%2">%3%4%5%6</%1>)")
        .arg(QString::fromLatin1(name), QString::number(id), real(QStringLiteral("left"), left),
            real(QStringLiteral("top"), top), real(QStringLiteral("right"), right),
            real(QStringLiteral("bottom"), bottom));
}

QString value(char const* name, char const* type, QString const& text)
{
    return QStringLiteral(R"(<%1 type="%2" value="%3"/>)")
        .arg(QString::fromLatin1(name), QString::fromLatin1(type), text.toHtmlEscaped());
}

QString value(char const* name, char const* type, qint64 number)
{
    return value(name, type, QString::number(number));
}

QString const kFile100 = QStringLiteral(R"(<RootObject type="File" objectId="100"/>)");

} // namespace

TEST(UpgradeClipPreview, PreviewImagesBecomeStaticPreviewObjects)
{
    auto preview = [](qint64 id, QString const& reference) {
        return QStringLiteral(
            R"(<RootObject type="StaticPreview::ImageObject" objectId="%1">)"
            R"(<BaseOfObject type="StaticPreview::Object" objectId="%1"><type type="int32_t" value="1"/></BaseOfObject>)"
            R"(<image type="ImageRef" ref="%2"/></RootObject>)")
            .arg(QString::number(id), reference);
    };
    QString const image = QStringLiteral("images/{0d1e2f30-0000-4000-8000-000000000001}.png");
    QString const name = value("name", "String", QStringLiteral("a"));
    QString const before = archive(1, entry(1, 20, QStringLiteral("Timeline::Clip"), 2, 0),
        clip(2, QStringLiteral(R"(<preview type="ImageRef" ref="%1"/>)").arg(image) + name)
            + clip(3, QStringLiteral(R"(<preview type="ImageRef" ref="empty"/>)") + name) + clip(4, name) + kFile100,
        2);
    QString const after = archive(3,
        entry(1, 20, QStringLiteral("Timeline::Clip"), 2, 0)
            + entry(2, 102, QStringLiteral("StaticPreview::ImageObject"), 101, 0)
            + entry(3, 104, QStringLiteral("StaticPreview::ImageObject"), 103, 0),
        clip(2, name + value("preview", "ObjectRef", 101)) + clip(3, name + value("preview", "ObjectRef", 0))
            + clip(4, name + value("preview", "ObjectRef", 103)) + kFile100,
        2, preview(101, image) + preview(103, QString()));
    EXPECT_TRUE(sameTree(adapted<Project::ClipPreviewAdaptor>(before), after));
}

TEST(UpgradePictureInPicture, OffsetsAndScalesBecomeOneTransform)
{
    QString const base = QStringLiteral(R"(<BaseOfObject type="Effect::VideoEffect" objectId="%1"/>)");
    auto pip = [&](qint64 id, double ox, double oy, double sx, double sy, bool withScaleX) {
        return object(QStringLiteral("Effect::PictureInPicture"), id,
            base.arg(id) + real(QStringLiteral("offsetX"), ox) + real(QStringLiteral("offsetY"), oy)
                + (withScaleX ? real(QStringLiteral("scaleX"), sx) : QString()) + real(QStringLiteral("scaleY"), sy)
                + value("fadeInTime", "int64_t", 100) + value("fadeOutTime", "int64_t", 200)
                + value("keepAspect", "bool", 1));
    };
    auto converted = [&](qint64 id, Matrix const& m, qint64 transformId) {
        return object(QStringLiteral("Effect::PictureInPicture"), id,
            base.arg(id) + value("keepAspect", "bool", 1) + matrixXml(QStringLiteral("transform"), transformId, m));
    };
    QString const before = archive(2,
        entry(1, 50, QStringLiteral("Effect::PictureInPicture"), 10, 0)
            + entry(2, 51, QStringLiteral("Timeline::Clip"), 2, 0),
        pip(10, 0.5, 0.5, 0.5, 0.5, true) + pip(11, 0, 0, 1, 1, true) + pip(12, 0.2, 0, 0, 1, false) + kFile100);
    QString const after = archive(5,
        entry(1, 50, QStringLiteral("Effect::PictureInPicture"), 10, 0, {101})
            + entry(2, 51, QStringLiteral("Timeline::Clip"), 2, 0)
            + entry(3, 102, QStringLiteral("Types::Transform"), 101, 10)
            + entry(4, 104, QStringLiteral("Types::Transform"), 103, 11)
            + entry(5, 106, QStringLiteral("Types::Transform"), 105, 12),
        converted(10, scaleMove(0.5, 0.5, 0.25, 0.25), 101) + converted(11, kIdentity, 103)
            + converted(12, scaleMove(0, 1, 0.2 - 0.5, 0), 105) + kFile100);
    EXPECT_TRUE(sameTree(adapted<Project::PictureInPictureAdaptor>(before), after));
}

TEST(UpgradeCrop, TheCropRectangleBecomesTheTransformOntoTheFrame)
{
    QString const file50 = QStringLiteral(R"(<RootObject type="File" objectId="50"/>)");
    QString const keep = value("keepAspect", "bool", 0);
    QString const before = archive(3,
        entry(1, 20, QStringLiteral("Effect::Crop"), 10, 0, {11}) + entry(2, 21, QStringLiteral("Types::Rect"), 11, 10)
            + entry(3, 22, QStringLiteral("Timeline::Clip"), 2, 0),
        object(QStringLiteral("Effect::Crop"), 10, rect(11, 0.125, 0.25, 0.625, 0.75) + keep)
            + object(QStringLiteral("Effect::Crop"), 12, rect(13, 0, 0, 1, 1))
            + object(QStringLiteral("Effect::Crop"), 14, keep) + file50);
    QString const after = archive(5,
        entry(1, 20, QStringLiteral("Effect::Crop"), 10, 0, {51}) + entry(2, 22, QStringLiteral("Timeline::Clip"), 2, 0)
            + entry(3, 52, QStringLiteral("Types::Transform"), 51, 10)
            + entry(4, 54, QStringLiteral("Types::Transform"), 53, 12)
            + entry(5, 56, QStringLiteral("Types::Transform"), 55, 14),
        object(QStringLiteral("Effect::Crop"), 10,
            keep + matrixXml(QStringLiteral("transform"), 51, scaleMove(2, 2, 0.25, 0)))
            + object(QStringLiteral("Effect::Crop"), 12, matrixXml(QStringLiteral("transform"), 53, kIdentity))
            + object(QStringLiteral("Effect::Crop"), 14, keep + matrixXml(QStringLiteral("transform"), 55, kIdentity))
            + file50);
    EXPECT_TRUE(sameTree(adapted<Project::CropEffectAdaptor>(before), after));
}

TEST(UpgradeTwoPassStabilization, PathsMoveIntoAStabilizationObject)
{
    auto path = [](char const* name, char const* text) {
        return QStringLiteral(R"(<%1 type="StringPtr" value="%2" isNull="0"/>)")
            .arg(QString::fromLatin1(name), QString::fromLatin1(text));
    };
    auto stabilization = [&](qint64 id, qint64 duration, char const* original, char const* stabilized) {
        return object(QStringLiteral("Stabilization::Object"), id,
            value("shakiness", "int32_t", 5) + value("accuracy", "int32_t", 15) + value("stepsize", "int32_t", 6)
                + value("smoothing", "int32_t", 15) + value("optzoom", "int32_t", 1)
                + value("sourcePositionOriginal", "int64_t", 0) + value("sourceDurationOriginal", "int64_t", duration)
                + path("pathOriginal", original) + path("pathStabilized", stabilized));
    };
    QString const name = value("name", "String", QStringLiteral("n"));
    auto duration = [](qint64 ms) { return value("sourceDuration", "int64_t", ms); };
    QString const before = archive(0, QString(),
        clip(2, name + path("pathOriginal", "/o.mp4") + duration(12000) + path("pathStabilized", "/s.mp4"))
            + clip(3, path("pathStabilized", "") + path("pathOriginal", "/o2.mp4") + duration(5000))
            + clip(4, duration(3000))
            + clip(5, path("pathStabilized", "/s5.mp4") + path("pathOriginal", "/o5.mp4") + duration(7)) + kFile100);
    QString const after = archive(2,
        entry(1, 102, QStringLiteral("Stabilization::Object"), 101, 0)
            + entry(2, 104, QStringLiteral("Stabilization::Object"), 103, 0),
        clip(2, name + duration(12000) + value("stabilization", "ObjectRef", 101)) + clip(3, duration(5000))
            + clip(4, duration(3000)) + clip(5, duration(7) + value("stabilization", "ObjectRef", 103)) + kFile100,
        0, stabilization(101, 12000, "/o.mp4", "/s.mp4") + stabilization(103, 7, "/o5.mp4", "/s5.mp4"));
    EXPECT_TRUE(sameTree(adapted<Project::TwoPassStabilizationAdaptor>(before), after));
}

TEST(UpgradeSvgRetainFeature, TheWhiteGradientNameIsReplacedInPresetItemTexts)
{
    auto item = [](int index, QString const& texts) {
        return QStringLiteral(R"(<Item type="Item" index="%1"><Data type="Overlay::Item">%2</Data></Item>)")
            .arg(QString::number(index), texts);
    };
    auto text = [](QString const& svg) { return value("text", "String", svg); };
    auto document = [&](QString const& a, QString const& b, QString const& c, QString const& d) {
        return QStringLiteral("<Archive>")
            + object(QStringLiteral("Overlay::Preset"), 2,
                QStringLiteral(R"(<items type="Array" size="4">)") + item(1, text(a)) + item(2, text(b))
                    + item(3, text(c)) + item(4, text(a) + text(a)) + QStringLiteral("</items>"))
            + object(QStringLiteral("Overlay::Item"), 3, text(d)) + QStringLiteral("</Archive>");
    };
    QString const both = QStringLiteral("fill:url(#gradient_solid_white); stroke:url(#gradient_solid_white)");
    QString const before = document(both, QStringLiteral("GRADIENT_SOLID_WHITE"),
        QStringLiteral("gradient_solid_whitesmoke"), QStringLiteral("gradient_solid_white"));
    QString replaced = both;
    replaced.replace(QStringLiteral("white)"), QStringLiteral("white_retain)"));
    QDomDocument const result = adapted<Project::SvgRetainFeatureAdaptor>(before);
    // Only the first text of an item is looked at.
    QString expected = document(replaced, QStringLiteral("GRADIENT_SOLID_WHITE"),
        QStringLiteral("gradient_solid_white_retainsmoke"), QStringLiteral("gradient_solid_white"));
    expected.replace(text(replaced) + text(replaced), text(replaced) + text(both));
    EXPECT_TRUE(sameTree(result, expected));
}

namespace {

// What the pan-and-zoom step writes for one old effect: the envelope, and its predeclaration entries
// from index firstIndex on. keys are (step, matrix) in step order; ids count up from last.
struct Envelope
{
    QString object;
    QString entries;
    qint64 id = 0;
    qint64 last = 0;
};

Envelope envelope(qint64 last, std::vector<std::pair<double, Matrix>> const& keys, int firstIndex)
{
    auto transformation = [](char const* name, qint64 id, Matrix const& m) {
        return QStringLiteral(R"(<%1 type="Transformation::Object" objectId="%2">%3)"
                              R"(<opacity type="int32_t" value="100"/><aspect type="bool" value="1"/></%1>)")
            .arg(QString::fromLatin1(name), QString::number(id), matrixXml(QStringLiteral("matrix"), id + 1, m));
    };
    qint64 const n = static_cast<qint64>(keys.size());
    Envelope result;
    result.id = last + 1;
    qint64 const d = last + 3 * n + 2;
    QString items;
    QList<qint64> refs;
    for (qint64 i = 1; i <= n; ++i) {
        qint64 const k = last + 3 * i - 1;
        refs.append(k);
        double const step = keys[static_cast<std::size_t>(i - 1)].first;
        items += QStringLiteral(
            R"(<Item type="Item" index="%1"><Data type="AnimationTransformationKeyValue" objectId="%2">)"
            R"(<step type="double" value="%3" binaryData="%4"/>%5</Data></Item>)")
                     .arg(QString::number(i), QString::number(k), QString::number(step, 'f', 4),
                         Archive::serializeValue(step),
                         transformation("value", k + 1, keys[static_cast<std::size_t>(i - 1)].second));
    }
    result.object = object(QStringLiteral("TransformationEnvelope"), result.id,
        transformation("defaultValue", d, kIdentity)
            + QStringLiteral(R"(<keyValues type="Array" size="%1">%2</keyValues>)").arg(QString::number(n), items));
    qint64 record = last + 3 * n + 3;
    int index = firstIndex;
    result.entries += entry(index++, ++record, QStringLiteral("Transformation::Object"), d, result.id, {d + 1});
    result.entries += entry(index++, ++record, QStringLiteral("Types::Transform"), d + 1, d);
    result.entries
        += entry(index++, ++record, QStringLiteral("TransformationEnvelope"), result.id, 0, refs + QList<qint64> {d});
    for (qint64 const k : refs) {
        result.entries
            += entry(index++, ++record, QStringLiteral("AnimationTransformationKeyValue"), k, result.id, {k + 1});
        result.entries += entry(index++, ++record, QStringLiteral("Transformation::Object"), k + 1, k, {k + 2});
        result.entries += entry(index++, ++record, QStringLiteral("Types::Transform"), k + 2, k + 1);
    }
    result.last = record;
    return result;
}

} // namespace

TEST(UpgradePanZoom, ZoomAndPanEffectsBecomeCropEnvelopesMeasuredInTheClipsSource)
{
    auto timing = [](qint64 clipId, qint64 sourceDuration, qint64 sourcePosition, qint64 duration) {
        return QStringLiteral(
            R"(<Item type="Item"><Key type="ObjectRef" value="%1"/><Value type="Timeline::ClipTiming">)"
            R"(<sourceDuration value="%2"/><sourcePosition value="%3"/><duration value="%4"/></Value></Item>)")
            .arg(QString::number(clipId), QString::number(sourceDuration), QString::number(sourcePosition),
                QString::number(duration));
    };
    QString const timeline = object(QStringLiteral("Timeline::Object"), 5,
        QStringLiteral(R"(<clips type="Array" size="2">)") + timing(2, 10000, 2000, 5000) + timing(3, 8000, 0, 8000)
            + QStringLiteral("</clips>"));
    QString const panZoom = object(QStringLiteral("Effect::PanAndZoom"), 10,
        rect(11, 0, 0, 1, 1, "rectIn") + rect(12, 0.25, 0.4, 0.75, 0.75, "rectOut"));
    auto zoom = [](qint64 id, qint64 rectId, double partIn, double partOut) {
        return object(QStringLiteral("Effect::Zoom"), id,
            real(QStringLiteral("partIn"), partIn) + real(QStringLiteral("partOut"), partOut)
                + rect(rectId, 0.25, 0, 0.75, 0.75));
    };
    QString const blur = object(QStringLiteral("Effect::Blur"), 31);
    QString const clips = clip(2, refList("effects", {10})) + clip(3, refList("effects", {20, 31, 20}));
    QString const before = archive(8,
        entry(1, 40, QStringLiteral("Timeline::Clip"), 2, 0)
            + entry(2, 41, QStringLiteral("Effect::PanAndZoom"), 10, 0, {11, 12})
            + entry(3, 42, QStringLiteral("Types::Rect"), 11, 10) + entry(4, 43, QStringLiteral("Types::Rect"), 12, 10)
            + entry(5, 44, QStringLiteral("Effect::Zoom"), 20, 0, {23})
            + entry(6, 45, QStringLiteral("Types::Rect"), 23, 20)
            + entry(7, 46, QStringLiteral("Effect::Zoom"), 21, 0, {24})
            + entry(8, 47, QStringLiteral("Types::Rect"), 24, 21),
        timeline + clips + panZoom + zoom(20, 23, 0.25, 0.25) + zoom(21, 24, 0, 0) + blur + kFile100, 5);

    // The pan runs over the part of the source the clip plays; the zoom's clip plays all of it.
    Matrix const zoomed = scaleMove(2, 2, 0, 0);
    double const offset = 2000.0 / 10000.0;
    double const scale = 5000.0 / 10000.0;
    Envelope const first = envelope(100, {{0 * scale + offset, kIdentity}, {1 * scale + offset, zoomed}}, 2);
    Envelope const second
        = envelope(first.last, {{0, kIdentity}, {0.25, zoomed}, {0.75, zoomed}, {1, kIdentity}}, 2 + 9);
    ASSERT_EQ(first.id, 101);
    ASSERT_EQ(first.last, 118);
    QString const after
        = archive(1 + 9 + 15, entry(1, 40, QStringLiteral("Timeline::Clip"), 2, 0) + first.entries + second.entries,
            timeline + clip(2, refList("effects", {}) + value("cropEnvelope", "ObjectRef", first.id))
                + clip(3, refList("effects", {31}) + value("cropEnvelope", "ObjectRef", second.id)) + blur + kFile100,
            5, first.object + second.object);
    EXPECT_TRUE(sameTree(adapted<Project::PanZoomAdaptor>(before), after));
}

TEST(UpgradePanZoom, AZoomWithoutPartsStillGivesAnEnvelopeAndNoSourceLengthKeepsTheSteps)
{
    QString const timeline = object(QStringLiteral("Timeline::Object"), 5,
        QStringLiteral(R"(<clips type="Array" size="1"><Item type="Item"><Key type="ObjectRef" value="3"/>)"
                       R"(<Value><sourceDuration value="0"/></Value></Item></clips>)"));
    QString const before = archive(0, QString(),
        timeline + clip(2, refList("effects", {20})) + clip(3, refList("effects", {21}))
            + object(QStringLiteral("Effect::Zoom"), 20, rect(22, 0, 0, 1, 1))
            + object(QStringLiteral("Effect::PanAndZoom"), 21,
                rect(23, 0, 0, 1, 1, "rectIn") + rect(24, 0, 0, 1, 1, "rectOut")),
        5);
    Envelope const empty = envelope(24, {}, 1);
    Envelope const unscaled = envelope(empty.last, {{0, kIdentity}, {1, kIdentity}}, 4);
    QString const after = archive(3 + 9, empty.entries + unscaled.entries,
        timeline + clip(2, refList("effects", {}) + value("cropEnvelope", "ObjectRef", empty.id))
            + clip(3, refList("effects", {}) + value("cropEnvelope", "ObjectRef", unscaled.id)),
        5, empty.object + unscaled.object);
    EXPECT_TRUE(sameTree(adapted<Project::PanZoomAdaptor>(before), after));
}

TEST(UpgradeSunLabel, TheFirstTwoItemsOfSunLabelTitlesTradePlaces)
{
    auto preset = [](qint64 id, QString const& tag, QList<int> const& indexes) {
        QString items;
        for (int const index : indexes)
            items += QStringLiteral(R"(<Item type="Item" index="%1"><Data type="Overlay::Item"/></Item>)").arg(index);
        return object(QStringLiteral("Overlay::Preset"), id,
            QStringLiteral(R"(<items type="Array" size="%1">%2</items>)").arg(QString::number(indexes.size()), items)
                + value("tag", "String", tag));
    };
    QString const sun = QStringLiteral("SunLabel");
    QString const before = QStringLiteral("<Archive>") + preset(2, sun, {1, 2, 3}) + preset(3, sun, {1, 2})
        + preset(4, QStringLiteral("sunlabel"), {1, 2}) + preset(5, QStringLiteral("SunLabel "), {1, 2})
        + preset(6, QStringLiteral("Rain"), {1, 2}) + preset(7, sun, {1}) + QStringLiteral("</Archive>");
    QString const after = QStringLiteral("<Archive>") + preset(2, sun, {2, 1, 3}) + preset(3, sun, {2, 1})
        + preset(4, QStringLiteral("sunlabel"), {1, 2}) + preset(5, QStringLiteral("SunLabel "), {1, 2})
        + preset(6, QStringLiteral("Rain"), {1, 2}) + preset(7, sun, {1}) + QStringLiteral("</Archive>");
    EXPECT_TRUE(sameTree(adapted<Project::TitleAdaptorSunLabel>(before), after));
}

TEST(UpgradeAudioEffectToFilter, EqualizerAndNoiseReductionGetTheAudioFilterBase)
{
    QString const inner
        = QStringLiteral(R"(<BaseOfObject type="Effect::Object" objectId="%1"><id value="62"/></BaseOfObject>)");
    auto effect = [&](char const* type, qint64 id, char const* baseType) {
        QString const base = baseType ? QStringLiteral(R"(<BaseOfObject type="%1" objectId="%2">%3</BaseOfObject>)")
                                            .arg(QString::fromLatin1(baseType), QString::number(id), inner.arg(id))
                                      : QStringLiteral(R"(<BaseOfObject objectId="%1"/>)").arg(id);
        return object(QString::fromLatin1(type), id, base + value("preset", "int32_t", 1));
    };
    QString const before = QStringLiteral("<Archive>") + effect("Effect::AudioEqualizer", 2, "Effect::Object")
        + effect("Effect::AudioNoiseReduction", 3, "Effect::Object")
        + effect("Effect::AudioNoiseGate", 4, "Effect::Object") + effect("Effect::AudioEqualizer", 5, nullptr)
        + QStringLiteral("</Archive>");
    QString const after = QStringLiteral("<Archive>") + effect("Effect::AudioEqualizer", 2, "Effect::AudioFilter")
        + effect("Effect::AudioNoiseReduction", 3, "Effect::AudioFilter")
        + effect("Effect::AudioNoiseGate", 4, "Effect::Object") + effect("Effect::AudioEqualizer", 5, nullptr)
        + QStringLiteral("</Archive>");
    EXPECT_TRUE(sameTree(adapted<Project::AudioEffectToFilterAdaptor>(before), after));

    ErrorLog const log;
    QString const none = QStringLiteral("<Archive>") + effect("Effect::AudioNoiseGate", 4, "Effect::Object")
        + QStringLiteral("</Archive>");
    EXPECT_TRUE(sameTree(adapted<Project::AudioEffectToFilterAdaptor>(none), none));
    EXPECT_TRUE(log.lines().empty());
}

TEST(UpgradeNoiseRemoval, NoiseReductionAndGateBecomeDefaultNoiseSuppressionUnderTheirIds)
{
    auto suppression = [](qint64 id) {
        return QStringLiteral(
            R"(<RootObject type="Effect::AudioNoiseSuppress" objectId="%1">)"
            R"(<BaseOfObject type="Effect::AudioFilter" objectId="%1"><BaseOfObject type="Effect::Object" objectId="%1">)"
            R"(<id type="uint32_t" value="57"/><tag type="String" value="effect_noisesuppress"/>)"
            R"(<uniqueId type="uint32_t" value="32773"/><description type="String" value=""/>)"
            R"(</BaseOfObject></BaseOfObject><levelPercent type="int32_t" value="50"/></RootObject>)")
            .arg(id);
    };
    QString const gate = object(QStringLiteral("Effect::AudioNoiseGate"), 12,
        QStringLiteral(R"(<BaseOfObject type="Effect::AudioFilter" objectId="12"/><threshold type="double" value="3"/>)"
                       R"(<curve type="Envelope" objectId="13"/>)"));
    QString const reduction = object(QStringLiteral("Effect::AudioNoiseReduction"), 16, value("amount", "int32_t", 80));
    QString const lonely = object(QStringLiteral("Effect::AudioNoiseGate"), 17);
    QString const usage = clip(2, refList("effects", {12, 16}));
    QString const before = archive(5,
        entry(1, 20, QStringLiteral("Timeline::Clip"), 2, 0)
            + entry(2, 21, QStringLiteral("Effect::AudioNoiseGate"), 12, 0, {13, 14, 15})
            + entry(3, 22, QStringLiteral("Envelope"), 13, 12)
            + entry(4, 23, QStringLiteral("Effect::AudioNoiseReduction"), 16, 0)
            + entry(5, 24, QStringLiteral("Other"), 30, 99),
        usage + gate + reduction + lonely, 2);
    // The retyped entries keep their place; their reference lists come last and empty.
    auto retyped = [](int index, qint64 record, qint64 oid) {
        return QStringLiteral(
            R"(<Item type="Item" index="%1"><Data type="Predeclare" objectId="%2">)"
            R"(<typeName type="String" value="Effect::AudioNoiseSuppress"/><oid type="ObjectRef" value="%3"/>)"
            R"(<poid type="ObjectRef" value="0"/><refs type="Array" size="0"/></Data></Item>)")
            .arg(QString::number(index), QString::number(record), QString::number(oid));
    };
    QString const after = archive(4,
        entry(1, 20, QStringLiteral("Timeline::Clip"), 2, 0) + retyped(2, 21, 12) + retyped(3, 23, 16)
            + entry(4, 24, QStringLiteral("Other"), 30, 99),
        usage, 2, suppression(12) + suppression(16) + suppression(17));
    EXPECT_TRUE(sameTree(adapted<Project::NoiseRemovalAdaptor>(before), after));

    // Noise objects that no entry names are left as they are.
    QString const unlisted = archive(1, entry(1, 20, QStringLiteral("Timeline::Clip"), 2, 0), usage + gate, 2);
    EXPECT_TRUE(sameTree(adapted<Project::NoiseRemovalAdaptor>(unlisted), unlisted));
}

TEST(UpgradeHighlightConceal, MasksBecomeHighlightOrConcealEffectsWithOneFrame)
{
    struct Mask
    {
        qint64 id;
        qint64 rectId;
        int invert;
        int border;
        double left, top, right, bottom;
    };
    auto oldMask = [](Mask const& m) {
        return object(QStringLiteral("Effect::Mask"), m.id,
            QStringLiteral(
                R"(<BaseOfObject type="Effect::VideoEffect" objectId="%1"><BaseOfObject type="Effect::Object" objectId="%1">)"
                R"(<id type="uint32_t" value="60"/><tag type="String" value="effect_mask"/>)"
                R"(<uniqueId type="uint32_t" value="60"/><description type="String" value=""/></BaseOfObject></BaseOfObject>)")
                    .arg(m.id)
                + rect(m.rectId, m.left, m.top, m.right, m.bottom) + value("maskType", "int32_t", 2)
                + value("frameType", "int32_t", 1) + value("borderType", "int32_t", m.border)
                + real(QStringLiteral("width"), 0.05) + value("invertType", "int32_t", m.invert)
                + real(QStringLiteral("opacity"), 0.7) + value("presetId", "String", QStringLiteral("p"))
                + QStringLiteral("<extra/>"));
    };
    auto newMask = [](Mask const& m, qint64 frameId) {
        bool const highlight = m.invert != 0;
        QString const number = highlight ? QStringLiteral("64") : QStringLiteral("63");
        double const smoothness = m.border == 0 ? 0 : 0.05;
        QString const outline = value("outline", "bool", m.border == 0 ? 1 : 0);
        QString const matrix = matrixXml(QStringLiteral("transform"), frameId + 1,
            scaleMove(
                m.right - m.left, m.bottom - m.top, (m.left + m.right) * 0.5 - 0.5, (m.top + m.bottom) * 0.5 - 0.5));
        QString const frameFields = highlight ? value("shape", "int32_t", 1) + matrix + outline
                                              : value("method", "int32_t", 2) + value("shape", "int32_t", 1) + matrix
                + real(QStringLiteral("opacity"), 0.7) + real(QStringLiteral("smoothness"), smoothness) + outline;
        QString const frames
            = QStringLiteral(R"(<frames type="Array" size="1"><Item type="Item" index="1">)"
                             R"(<Data type="%1" objectId="%2">%3</Data></Item></frames>)")
                  .arg(highlight ? QStringLiteral("Effect::FrameHighlight") : QStringLiteral("Effect::FrameConceal"),
                      QString::number(frameId), frameFields);
        QString const own = highlight ? real(QStringLiteral("opacity"), 0.7)
                + real(QStringLiteral("smoothness"), smoothness) + value("method", "int32_t", 2) + frames
                                      : frames;
        return object(highlight ? QStringLiteral("Effect::MaskHighlight") : QStringLiteral("Effect::MaskConceal"), m.id,
            QStringLiteral(
                R"(<BaseOfObject type="Effect::VideoEffect" objectId="%1"><BaseOfObject type="Effect::Object" objectId="%1">)"
                R"(<id type="uint32_t" value="%2"/><tag type="String" value="%3"/>)"
                R"(<uniqueId type="uint32_t" value="%2"/><description type="String" value=""/></BaseOfObject></BaseOfObject>)")
                    .arg(QString::number(m.id), number,
                        highlight ? QStringLiteral("effect_mask_highlight") : QStringLiteral("effect_mask_conceal"))
                + QStringLiteral("<extra/>") + own);
    };
    Mask const highlight {4, 5, 1, 0, 0.1, 0.2, 0.5, 0.6};
    Mask const conceal {9, 10, 0, 1, 0.25, 0.25, 0.75, 0.75};
    QString const usage = clip(2, refList("effects", {9, 4}));
    QString const before = archive(5,
        entry(1, 20, QStringLiteral("Effect::Mask"), 9, 0, {10}) + entry(2, 21, QStringLiteral("Types::Rect"), 10, 9)
            + entry(3, 22, QStringLiteral("Effect::Mask"), 4, 0, {5})
            + entry(4, 23, QStringLiteral("Types::Rect"), 5, 4) + entry(5, 24, QStringLiteral("Timeline::Clip"), 2, 0),
        oldMask(conceal) + oldMask(highlight) + usage + kFile100, 2);
    // Lower ids first: mask 4 takes ids 101 to 105, mask 9 ids 106 to 110.
    QString const after = archive(7,
        entry(1, 24, QStringLiteral("Timeline::Clip"), 2, 0)
            + entry(2, 103, QStringLiteral("Effect::MaskHighlight"), 4, 0, {101})
            + entry(3, 104, QStringLiteral("Effect::FrameHighlight"), 101, 4, {102})
            + entry(4, 105, QStringLiteral("Types::Transform"), 102, 101)
            + entry(5, 108, QStringLiteral("Effect::MaskConceal"), 9, 0, {106})
            + entry(6, 109, QStringLiteral("Effect::FrameConceal"), 106, 9, {107})
            + entry(7, 110, QStringLiteral("Types::Transform"), 107, 106),
        usage + kFile100, 2, newMask(highlight, 101) + newMask(conceal, 106));
    EXPECT_TRUE(sameTree(adapted<Project::HighlightConcealAdaptor>(before), after));
}

TEST(UpgradePresetType, PresetsAndItemsGetTypesAndTextItemsTheirOutlineColourInTheirSvg)
{
    QString const svg = QStringLiteral(R"(<svg><text fill="#ffffff" stroke="#000000">Hi</text></svg>)");
    auto item = [](int index, QString const& fields) {
        return QStringLiteral(R"(<Item type="Item" index="%1"><Data type="Overlay::Item">%2</Data></Item>)")
            .arg(QString::number(index), fields);
    };
    auto outline = [](QString const& colour) {
        return QStringLiteral(R"(<outline type="Types::Pen">%1<width type="int32_t" value="2"/></outline>)")
            .arg(colour);
    };
    auto colour = [](char const* number) { return value("color", "uint32_t", QString::fromLatin1(number)); };
    auto preset = [](qint64 id, QString const& items, QString const& type) {
        return object(
            QStringLiteral("Overlay::Preset"), id, items + value("tag", "String", QStringLiteral("t")) + type);
    };
    auto items
        = [](QString const& list) { return QStringLiteral(R"(<items type="Array" size="3">%1</items>)").arg(list); };
    auto recoloured = [&](QColor const& c) {
        SvgItem recolour(svg);
        recolour.setFillColor(c);
        recolour.setOutlineColor(c);
        return recolour.toSvgText();
    };
    auto text = [](QString const& t) { return value("text", "String", t); };
    auto features = [](int f) { return value("features", "int32_t", f); };
    auto kind = [](int t) { return value("type", "int32_t", t); };

    QString const before = QStringLiteral("<Archive>")
        + preset(2,
            items(item(1, kind(1) + text(svg) + outline(colour("4278190335")))
                + item(2, kind(3) + text(svg) + outline(colour("4278255360")))
                + item(3, kind(2) + text(svg) + outline(colour("4294901760")))),
            QString())
        + preset(3, items(item(1, kind(1)) + item(2, kind(2) + text(svg) + outline(QString()))), QString())
        + preset(4, QString(), QString()) + QStringLiteral("</Archive>");
    QString const after = QStringLiteral("<Archive>")
        + preset(2,
            items(item(1, kind(1) + text(svg) + outline(colour("4278190335")) + features(0))
                + item(2, kind(2) + text(svg) + outline(colour("4278255360")) + features(1))
                + item(3, kind(2) + text(recoloured(QColor(255, 0, 0))) + outline(colour("0")) + features(0))),
            kind(2))
        + preset(3,
            items(item(1, kind(1) + features(0))
                + item(2, kind(2) + text(recoloured(QColor::fromRgba(0))) + outline(QString()) + features(0))),
            kind(1))
        + preset(4, QString(), kind(1)) + QStringLiteral("</Archive>");
    ErrorLog const log;
    EXPECT_TRUE(sameTree(adapted<PresetTypeAdaptor>(before), after));
    EXPECT_NE(recoloured(QColor(255, 0, 0)), svg);
    EXPECT_TRUE(log.lines().empty());
}

TEST(UpgradeKeepAspect, AspectFlagsOfTransformationsPicturesInPictureAndCropsAreRemoved)
{
    QString const aspect = value("aspect", "bool", 1);
    QString const keep = value("keepAspect", "bool", 1);
    auto transformation = [&](char const* name, bool withAspect) {
        return QStringLiteral(R"(<%1 type="Transformation::Object"><matrix/><opacity value="100"/>%2</%1>)")
            .arg(QString::fromLatin1(name), withAspect ? aspect : QString());
    };
    auto envelope = [&](bool withAspect) {
        return object(QStringLiteral("TransformationEnvelope"), 2,
            transformation("defaultValue", withAspect)
                + QStringLiteral(R"(<keyValues><Item><Data>%1</Data></Item><Item><Data>%2</Data></Item></keyValues>)")
                      .arg(transformation("value", withAspect), transformation("value", withAspect))
                + QStringLiteral(R"(<value type="Other">%1</value>)").arg(aspect));
    };
    QString const transform = QStringLiteral(R"(<transform type="Types::Transform"/>)");
    QString const before = QStringLiteral("<Archive>") + envelope(true)
        + object(QStringLiteral("Effect::PictureInPicture"), 3, keep + transform)
        + object(QStringLiteral("Effect::Crop"), 4, keep + transform + keep)
        + object(QStringLiteral("Effect::Blur"), 5, keep) + QStringLiteral("</Archive>");
    QString const after = QStringLiteral("<Archive>") + envelope(false)
        + object(QStringLiteral("Effect::PictureInPicture"), 3, transform)
        + object(QStringLiteral("Effect::Crop"), 4, transform + keep) + object(QStringLiteral("Effect::Blur"), 5, keep)
        + QStringLiteral("</Archive>");
    EXPECT_TRUE(sameTree(adapted<Project::KeepAspectAdaptor>(before), after));
}

TEST(UpgradeTransitions, MainTrackClipsMeetInTheMiddleOfTheirOldOverlap)
{
    struct Placement
    {
        qint64 clip;
        int track;
        qint64 timestamp, sourcePosition, duration;
        qint64 transition; // -1: new form with this half, given in half
        qint64 half;
    };
    auto placement = [](Placement const& p, bool upgraded) {
        QString const last = upgraded && p.track == 16 ? value("transitionHalf", "int64_t", p.half)
                                                       : value("transitionDuration", "int64_t", p.transition);
        return QStringLiteral(
            R"(<Item type="Item"><Key type="ObjectRef" value="%1"/><Value type="Timeline::ClipTiming">%2</Value></Item>)")
            .arg(QString::number(p.clip),
                value("track", "int32_t", p.track) + value("timestamp", "int64_t", p.timestamp)
                    + value("sourcePosition", "int64_t", p.sourcePosition) + last
                    + value("duration", "int64_t", p.duration));
    };
    auto link = [](qint64 clip, qint64 master, qint64 offset) {
        return QStringLiteral(
            R"(<Item type="Item"><Key type="ObjectRef" value="%1"/><Value type="Timeline::Link">)"
            R"(<master type="ObjectRef" value="%2"/><offset type="int64_t" value="%3"/></Value></Item>)")
            .arg(QString::number(clip), QString::number(master), QString::number(offset));
    };
    auto timeline = [&](QList<Placement> const& placements, QString const& links, bool upgraded) {
        QString items;
        for (Placement const& p : placements)
            items += placement(p, upgraded);
        return object(QStringLiteral("Timeline::Object"), 1,
            QStringLiteral(R"(<clips type="Array">%1</clips><links type="Array">%2</links>)").arg(items, links));
    };
    auto transition = [](bool upgraded) {
        return object(QStringLiteral("Transition::Crossfade"), 9,
            QStringLiteral(
                R"(<BaseOfObject type="Transition::Object" objectId="9"><tag value="c"/>%1</BaseOfObject>)"
                R"(<BaseOfObject type="Effect::Object"/><nested><BaseOfObject type="Transition::Object">%1</BaseOfObject></nested>)")
                .arg(upgraded ? value("strategy", "int32_t", 0) : QString()));
    };
    // Stored out of order: the clips are taken by start time.
    QList<Placement> const before {{3, 16, 17000, 500, 5000, 0, 0}, {1, 16, 0, 0, 10000, 2000, 0},
        {2, 16, 8000, 0, 10000, 1000, 0}, {4, 80, 8000, 0, 3000, 0, 0}, {5, 48, 8000, 0, 3000, 0, 0},
        {6, 64, 100, 0, 3000, 700, 0}, {7, 32, 50, 0, 3000, 0, 0}};
    QList<Placement> const after {{3, 16, 17500, 1000, 4500, 0, 0}, {1, 16, 0, 0, 9000, 0, 1000},
        {2, 16, 9000, 1000, 8500, 0, 500}, {4, 80, 7000, 0, 3000, 0, 0}, {5, 48, 8000, 0, 3000, 0, 0},
        {6, 64, 100, 0, 3000, 700, 0}, {7, 32, 50, 0, 3000, 0, 0}};
    QString const linksBefore = link(4, 2, 0) + link(5, 2, 0) + link(7, 1, 0) + link(8, 2, 40);
    QString const linksAfter = link(4, 2, -1000) + link(5, 2, 0) + link(7, 1, 0) + link(8, 2, -960);
    QString const beforeXml = QStringLiteral("<Archive>") + timeline(before, linksBefore, false) + transition(false)
        + QStringLiteral("</Archive>");
    QString const afterXml = QStringLiteral("<Archive>") + timeline(after, linksAfter, true) + transition(true)
        + QStringLiteral("</Archive>");
    EXPECT_TRUE(sameTree(adapted<Project::TransitionsAdapter>(beforeXml), afterXml));
}

TEST(UpgradeTransitions, HalvesAreTruncated)
{
    auto timing = [](qint64 clip, qint64 timestamp, qint64 duration, QString const& last) {
        return QStringLiteral(R"(<Item><Key value="%1"/><Value><track value="16"/><timestamp value="%2"/>)"
                              R"(<sourcePosition value="0"/><duration value="%3"/>%4</Value></Item>)")
            .arg(QString::number(clip), QString::number(timestamp), QString::number(duration), last);
    };
    QString const before = QStringLiteral("<Archive><clips>")
        + timing(1, 0, 5000, QStringLiteral(R"(<transitionDuration value="1001"/>)"))
        + timing(2, 4000, 5000, QStringLiteral(R"(<transitionDuration value="0"/>)"))
        + QStringLiteral("</clips></Archive>");
    QDomDocument const document = adapted<Project::TransitionsAdapter>(before);
    QString const after = QStringLiteral("<Archive><clips>")
        + timing(1, 0, 4500, value("transitionHalf", "int64_t", 500))
        + QStringLiteral(
            R"(<Item><Key value="2"/><Value><track value="16"/><timestamp value="4500"/>)"
            R"(<sourcePosition value="500"/><duration value="4500"/><transitionHalf type="int64_t" value="0"/></Value></Item>)")
        + QStringLiteral("</clips></Archive>");
    EXPECT_TRUE(sameTree(document, after));
}
