#include "UpgradeTestSupport.h"

#include "Project/AdaptOldVersions.h"
#include "Project/AudioEffectToFilterAdaptor.h"
#include "Project/ChromaKeyPiPAdaptor.h"
#include "Project/ClipPreviewAdaptor.h"
#include "Project/CropEffectAdaptor.h"
#include "Project/EffectNamespaceAdaptor.h"
#include "Project/EnumcastAdaptor.h"
#include "Project/HighlightConcealAdaptor.h"
#include "Project/KeepAspectAdaptor.h"
#include "Project/NoiseRemovalAdaptor.h"
#include "Project/PanZoomAdaptor.h"
#include "Project/PenEnableAdaptor.h"
#include "Project/PictureInPictureAdaptor.h"
#include "Project/PopArtPresetAdapter.h"
#include "Project/PresetSettingsAdapter.h"
#include "Project/PresetTypeAdaptor.h"
#include "Project/StabilizationAdaptor.h"
#include "Project/SvgRetainFeatureAdaptor.h"
#include "Project/TitleAdaptorSunLabel.h"
#include "Project/TrackValueAdapter.h"
#include "Project/TransitionsAdapter.h"
#include "Project/TransposeEffectAdaptor.h"

#include <QByteArray>
#include <QRegularExpression>

#include <functional>
#include <memory>

using namespace UpgradeTest;

namespace {

// One archive holding, for every upgrade step, one construct that only that step changes, and a test
// telling whether it was changed.
QString const kEveryStep = QStringLiteral(R"xml(<Archive>
 <RootObject type="Predeclarator" objectId="1"><predeclarations type="Array" size="1">
  <Item type="Item" index="1"><Data type="Predeclare" objectId="90"><typeName type="String" value="Effect::AudioNoiseGate"/>
   <oid type="ObjectRef" value="41"/><poid type="ObjectRef" value="0"/><refs type="Array" size="0"/></Data></Item>
 </predeclarations></RootObject>
 <RootObject type="Timeline::Object" objectId="5"><clips type="Array" size="1"><Item type="Item" index="1">
  <Key type="ObjectRef" value="2"/><Value type="Timeline::ClipTiming" objectId="6"><track type="int32_t" value="1"/>
   <timestamp type="int64_t" value="0"/><sourceDuration type="int64_t" value="1000"/><sourcePosition type="int64_t" value="0"/>
   <duration type="int64_t" value="1000"/><transitionDuration type="int64_t" value="0"/></Value></Item></clips></RootObject>
 <RootObject type="Timeline::Clip" objectId="2"><type type="int32_t" value="1"/><angle type="int32_t" value="90"/>
  <preview type="ImageRef" ref="empty"/><effects type="Array" size="0"/></RootObject>
 <RootObject type="Timeline::Clip" objectId="3"><type type="int32_t" value="1"/><file type="ObjectRef" value="40"/>
  <pathStabilized type="StringPtr" value="/s.mp4" isNull="0"/><sourceDuration type="int64_t" value="10"/></RootObject>
 <RootObject type="Timeline::Clip" objectId="4"><type type="int32_t" value="1"/><effects type="Array" size="1">
  <Item type="Item" index="1"><Data type="ObjectRef" value="38"/></Item></effects></RootObject>
 <RootObject type="File" objectId="40"><path type="StringPtr" value="/f.mp4" isNull="0"/></RootObject>
 <RootObject type="Crossfade" objectId="30"><BaseOfObject type="Transition::Object" objectId="30"/></RootObject>
 <RootObject type="Transition::Wipe" objectId="31"><direction type="uint32_t" value="1"/></RootObject>
 <RootObject type="Transition::Matrix" objectId="32"><BaseOfObject type="Transition::Object" objectId="32">
  <tag type="String" value="MatrixSmallBlocksSmooth"/></BaseOfObject></RootObject>
 <RootObject type="Effect::ChromaKey" objectId="33"><BaseOfObject type="Effect::VideoEffect" objectId="33">
  <BaseOfObject type="Effect::Object" objectId="33"><uniqueId type="uint32_t" value="7"/></BaseOfObject></BaseOfObject></RootObject>
 <RootObject type="Effect::PopArt" objectId="34"><BaseOfObject type="Effect::VideoEffect" objectId="34">
  <BaseOfObject type="Effect::Object" objectId="34"><tag type="String" value="PopArt4Tiles"/></BaseOfObject></BaseOfObject></RootObject>
 <RootObject type="Effect::PictureInPicture" objectId="35"><offsetX type="double" value="0"/><keepAspect type="bool" value="1"/></RootObject>
 <RootObject type="Effect::Crop" objectId="36"><rect type="Types::Rect" objectId="43"/></RootObject>
 <RootObject type="Overlay::Preset" objectId="37"><items type="Array" size="2">
  <Item type="Item" index="1"><Data type="Overlay::Item"><type type="int32_t" value="1"/>
   <text type="String" value="url(#gradient_solid_white)"/><outline type="Types::Pen"><width type="int32_t" value="1"/></outline></Data></Item>
  <Item type="Item" index="2"><Data type="Overlay::Item"><type type="int32_t" value="1"/></Data></Item></items>
  <tag type="String" value="SunLabel"/></RootObject>
 <RootObject type="Effect::Zoom" objectId="38"/>
 <RootObject type="Effect::AudioEqualizer" objectId="39"><BaseOfObject type="Effect::Object" objectId="39"/></RootObject>
 <RootObject type="Effect::AudioNoiseGate" objectId="41"/>
 <RootObject type="Effect::Mask" objectId="42"/>
 <RootRef type="ObjectRef" value="5"/></Archive>)xml");

QDomElement object(QDomDocument const& document, qint64 id)
{
    QDomNodeList const objects = document.elementsByTagName(QStringLiteral("RootObject"));
    for (int i = 0; i < objects.count(); ++i) {
        QDomElement const element = objects.item(i).toElement();
        if (element.attribute(QStringLiteral("objectId")).toLongLong() == id)
            return element;
    }
    return QDomElement();
}

bool hasObjectOfType(QDomDocument const& document, QString const& type)
{
    QDomNodeList const objects = document.elementsByTagName(QStringLiteral("RootObject"));
    for (int i = 0; i < objects.count(); ++i) {
        if (objects.item(i).toElement().attribute(QStringLiteral("type")) == type)
            return true;
    }
    return false;
}

QString attributeOf(QDomElement const& parent, char const* child, char const* attribute = "value")
{
    return parent.elementsByTagName(QString::fromLatin1(child))
        .item(0)
        .toElement()
        .attribute(QString::fromLatin1(attribute));
}

struct Trace
{
    char const* step;
    int lastVersion;
    std::function<bool(QDomDocument const&)> changed;
};

std::vector<Trace> const& traces()
{
    static std::vector<Trace> const all {
        {"transpose", 3, [](auto& d) { return object(d, 2).firstChildElement(QStringLiteral("angle")).isNull(); }},
        {"effect namespace", 3, [](auto& d) { return hasObjectOfType(d, QStringLiteral("Transition::Crossfade")); }},
        {"track value", 3, [](auto& d) { return attributeOf(object(d, 5), "track") == QLatin1String("16"); }},
        {"enumcast", 4,
            [](auto& d) { return attributeOf(object(d, 31), "direction", "type") == QLatin1String("int32_t"); }},
        {"preset settings", 4,
            [](auto& d) { return !object(d, 32).firstChildElement(QStringLiteral("blockCount")).isNull(); }},
        {"pen enable", 6,
            [](auto& d) { return !object(d, 37).elementsByTagName(QStringLiteral("enabled")).isEmpty(); }},
        {"chroma key", 7, [](auto& d) { return attributeOf(object(d, 33), "uniqueId") == QLatin1String("15"); }},
        // The path the first stabilization step adds is what lets the second one make an object.
        {"stabilization", 8, [](auto& d) { return hasObjectOfType(d, QStringLiteral("Stabilization::Object")); }},
        {"pop art", 10, [](auto& d) { return !object(d, 34).firstChildElement(QStringLiteral("preset")).isNull(); }},
        {"clip preview", 11,
            [](auto& d) { return attributeOf(object(d, 2), "preview", "type") == QLatin1String("ObjectRef"); }},
        {"picture in picture", 12,
            [](auto& d) { return !object(d, 35).firstChildElement(QStringLiteral("transform")).isNull(); }},
        {"crop", 13, [](auto& d) { return !object(d, 36).firstChildElement(QStringLiteral("transform")).isNull(); }},
        {"two-pass stabilization", 14,
            [](auto& d) { return object(d, 3).firstChildElement(QStringLiteral("pathStabilized")).isNull(); }},
        {"svg retain", 14,
            [](auto& d) { return attributeOf(object(d, 37), "text").contains(QLatin1String("_retain")); }},
        {"pan and zoom", 15, [](auto& d) { return object(d, 38).isNull(); }},
        {"sun label", 16, [](auto& d) { return attributeOf(object(d, 37), "Item", "index") == QLatin1String("2"); }},
        {"audio filter", 17,
            [](auto& d) {
                return attributeOf(object(d, 39), "BaseOfObject", "type") == QLatin1String("Effect::AudioFilter");
            }},
        {"noise removal", 17,
            [](auto& d) {
                return object(d, 41).attribute(QStringLiteral("type")) == QLatin1String("Effect::AudioNoiseSuppress");
            }},
        {"highlight and conceal", 19, [](auto& d) { return !hasObjectOfType(d, QStringLiteral("Effect::Mask")); }},
        {"preset type", 20, [](auto& d) { return !object(d, 37).firstChildElement(QStringLiteral("type")).isNull(); }},
        {"keep aspect", 20,
            [](auto& d) { return object(d, 35).firstChildElement(QStringLiteral("keepAspect")).isNull(); }},
        {"transitions", 21,
            [](auto& d) { return !object(d, 30).elementsByTagName(QStringLiteral("strategy")).isEmpty(); }},
    };
    return all;
}

using Factory = std::function<std::unique_ptr<Project::AbstractAdaptor>()>;
template <class Adaptor> Factory factory()
{
    return [] { return std::unique_ptr<Project::AbstractAdaptor>(new Adaptor); };
}

} // namespace

TEST(UpgradeFixtures, ComparisonSeesEveryKindOfDifference)
{
    QDomDocument const document = parse(QStringLiteral(R"(<a x="1" y="2"><b>text</b><c/></a>)"));
    EXPECT_TRUE(sameTree(document, QStringLiteral(R"(<a y="2" x="1">  <b>text</b>  <c/></a>)")));
    for (char const* other : {R"(<a x="1" y="3"><b>text</b><c/></a>)", R"(<a x="1"><b>text</b><c/></a>)",
             R"(<a x="1" y="2"><b>other</b><c/></a>)", R"(<a x="1" y="2"><c/><b>text</b></a>)",
             R"(<a x="1" y="2"><b>text</b></a>)", R"(<a x="1" y="2"><b>text</b><c/><d/></a>)",
             R"(<a x="1" y="2"><b>text</b><c z="0"/></a>)"})
        EXPECT_FALSE(sameTree(document, QString::fromLatin1(other))) << other;
}

TEST(UpgradeChain, EachVersionRunsExactlyTheStepsItStillNeeds)
{
    for (int const version : {-1, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23}) {
        QByteArray text = kEveryStep.toUtf8();
        Project::adaptOldVersions(version, text);
        QDomDocument const document = parse(QString::fromUtf8(text));
        for (Trace const& trace : traces())
            EXPECT_EQ(trace.changed(document), version <= trace.lastVersion)
                << "version " << version << ", " << trace.step;
    }
}

TEST(UpgradeChain, CurrentDocumentsComeBackIndentedWithTheSameContent)
{
    QString const current = QStringLiteral("<Archive><RootObject type=\"Overlay::Preset\" objectId=\"2\">"
                                           "<text type=\"String\" value=\"line&#10;next&#13;&#10;tab&#9;end\"/>"
                                           "</RootObject><RootRef type=\"ObjectRef\" value=\"2\"/></Archive>");
    QByteArray text = current.toUtf8();
    ErrorLog const log;
    Project::adaptOldVersions(22, text);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(sameTree(parse(QString::fromUtf8(text)), current));
    EXPECT_TRUE(text.contains("\n    <RootObject")) << text.toStdString();
    EXPECT_TRUE(text.contains("\n        <text")) << text.toStdString();
    // Line breaks and tabs in attribute values stay characters, not white space.
    QDomDocument const document = parse(QString::fromUtf8(text));
    EXPECT_EQ(attributeOf(document.documentElement(), "text"), QStringLiteral("line\nnext\r\ntab\tend"));
}

TEST(UpgradeChain, TextThatIsNoXmlIsLeftAloneWithTwoErrorLines)
{
    QByteArray const broken("<Archive>\n  <RootObject type=\"x\">\n</Archive>");
    QByteArray text = broken;
    ErrorLog const log;
    Project::adaptOldVersions(2, text);
    EXPECT_EQ(text, broken);
    std::vector<std::string> const lines = log.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("Can not parse document XML: ", 0), 0u) << lines[0];
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Error on line: 3, column: [1-9][0-9]*$"))
                    .match(QString::fromStdString(lines[1]))
                    .hasMatch())
        << lines[1];
}

TEST(UpgradeChain, WithoutOneArchiveElementEveryStepLeavesTheDocumentAlone)
{
    struct Step
    {
        char const* name;
        Factory make;
        bool logs;
    };
    Step const steps[] = {{"transpose", factory<Project::TransposeEffectAdaptor>(), true},
        {"effect namespace", factory<Project::EffectNamespaceAdaptor>(), true},
        {"track value", factory<Project::TrackValueAdapter>(), true},
        {"enumcast", factory<Project::EnumcastAdaptor>(), true},
        {"preset settings", factory<Project::PresetSettingsAdapter>(), true},
        {"pen enable", factory<Project::PenEnableAdaptor>(), true},
        {"chroma key", factory<Project::ChromaKeyPiPAdaptor>(), true},
        {"stabilization", factory<Project::StabilizationAdaptor>(), true},
        {"pop art", factory<Project::PopArtPresetAdapter>(), true},
        {"clip preview", factory<Project::ClipPreviewAdaptor>(), true},
        {"picture in picture", factory<Project::PictureInPictureAdaptor>(), true},
        {"crop", factory<Project::CropEffectAdaptor>(), true},
        {"two-pass stabilization", factory<Project::TwoPassStabilizationAdaptor>(), true},
        {"svg retain", factory<Project::SvgRetainFeatureAdaptor>(), true},
        {"pan and zoom", factory<Project::PanZoomAdaptor>(), true},
        {"sun label", factory<Project::TitleAdaptorSunLabel>(), true},
        {"audio filter", factory<Project::AudioEffectToFilterAdaptor>(), true},
        {"noise removal", factory<Project::NoiseRemovalAdaptor>(), true},
        {"highlight and conceal", factory<Project::HighlightConcealAdaptor>(), true},
        {"preset type", factory<PresetTypeAdaptor>(), false},
        {"keep aspect", factory<Project::KeepAspectAdaptor>(), false},
        {"transitions", factory<Project::TransitionsAdapter>(), true}};

    // Two archives side by side, each holding what the steps look for.
    QString const twice = QStringLiteral("<Projects>") + kEveryStep + kEveryStep + QStringLiteral("</Projects>");
    QString const none = QStringLiteral("<Projects><RootObject type=\"Timeline::Clip\" objectId=\"2\"/></Projects>");
    for (Step const& step : steps) {
        for (QString const& text : {twice, none}) {
            QDomDocument document = parse(text);
            ErrorLog const log;
            step.make()->adapt(document);
            EXPECT_TRUE(sameTree(document, text)) << step.name;
            EXPECT_EQ(log.count("<Archive> element not found"), step.logs ? 1 : 0) << step.name;
            EXPECT_EQ(static_cast<int>(log.lines().size()), step.logs ? 1 : 0) << step.name;
        }
    }

    // The whole chain logs once for every step that looks, and still re-indents.
    QByteArray text = none.toUtf8();
    ErrorLog const log;
    Project::adaptOldVersions(0, text);
    EXPECT_EQ(log.count("<Archive> element not found"), 20);
    EXPECT_TRUE(sameTree(parse(QString::fromUtf8(text)), none));
}

TEST(UpgradeChain, ObjectIdsTooLargeToCountUpFromAddNothing)
{
    QString const huge
        = QStringLiteral("<Archive><RootObject type=\"Timeline::Clip\" objectId=\"9223372036854775806\">"
                         "<type value=\"1\"/><angle value=\"90\"/><effects size=\"0\"/></RootObject></Archive>");
    QDomDocument document = parse(huge);
    ErrorLog const log;
    Project::TransposeEffectAdaptor().adapt(document);
    EXPECT_TRUE(sameTree(document, huge));
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST(UpgradeChain, CurrentDocumentsComeOutAsTheTreeWouldWriteThem)
{
    // Current documents are re-indented without a tree; anything unusual still goes through one.
    for (char const* text : {
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Archive><a x=\"&lt;&amp;&quot;&gt;\"/><!-- note "
             "--><b><c/></b></Archive>",
             "<Archive><a>some text</a></Archive>",
             "<Archive><a><![CDATA[<kept>]]></a></Archive>",
             "<Archive><p:a xmlns:p=\"urn:x\"/><q:b/></Archive>",
             "<!DOCTYPE Archive [<!ENTITY e \"value\">]><Archive><a v=\"&e;\"/></Archive>",
             "<Archive><?step data?></Archive>",
         }) {
        QByteArray const source(text);
        QDomDocument tree;
        ASSERT_TRUE(tree.setContent(source, false)) << text;
        QByteArray const expected = tree.toByteArray(4);
        QByteArray actual = source;
        Project::adaptOldVersions(22, actual);
        QDomDocument result;
        ASSERT_TRUE(result.setContent(actual, false)) << actual.toStdString();
        EXPECT_EQ(result.toByteArray(4), expected) << text;
        EXPECT_TRUE(actual.endsWith('\n')) << text;
    }
}
