#include "Animation/Item.h"
#include "Overlay/Item.h"
#include "Overlay/Preset.h"
#include "Overlay/TitleHelper.h"
#include "Overlay/TitleOverlayProvider.h"

#include "Items/FrameItem.h"
#include "TimerItem/TimerItem.h"
#include "TitleItem/TitleItem.h"
#include "VideoItem/VideoItem.h"

#include <gfxsvg/SvgItem.h>

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QTextDocument>
#include <QTimeLine>
#include <QTransform>


namespace {

QString const font = QStringLiteral("DejaVu Sans");

std::string paragraph(QString const& text, int px = 80, QString const& colour = "#ffffff")
{
    return QString("<p style=\"font-family:'%1'; font-size:%2px; font-weight:bold; color:%3\">%4</p>")
        .arg(font)
        .arg(px)
        .arg(colour, text)
        .toStdString();
}

Overlay::Item textItem(QTransform const& placement, std::string const& role = {})
{
    Overlay::Item item;
    item.type = Overlay::Item::Text;
    item.text = paragraph("TITLE");
    item.textWidth = 400;
    item.scriptRole = role;
    item.transform = Types::Transform::fromQTransform(placement);
    return item;
}

Overlay::Preset presetOf(std::vector<Overlay::Item> const& items, std::string const& script = "Empty")
{
    Overlay::Preset preset;
    preset.scriptId = script;
    preset.items.assign(items.begin(), items.end());
    return preset;
}

void expectSameTransform(Types::Transform const& a, QTransform const& b)
{
    QTransform const t = a.toQTransform();
    EXPECT_NEAR(t.m11(), b.m11(), 1e-9);
    EXPECT_NEAR(t.m12(), b.m12(), 1e-9);
    EXPECT_NEAR(t.m21(), b.m21(), 1e-9);
    EXPECT_NEAR(t.m22(), b.m22(), 1e-9);
    EXPECT_NEAR(t.dx(), b.dx(), 1e-6);
    EXPECT_NEAR(t.dy(), b.dy(), 1e-6);
}

// A scene and its time line as the composition engine's configurator makes them.
struct SceneRig
{
    explicit SceneRig(QSizeF size = QSizeF(1920, 1080), int length = 10000)
        : scene(0, 0, size.width(), size.height())
        , timeline(length)
    {
        timeline.setEasingCurve(QEasingCurve(QEasingCurve::Linear));
        timeline.setFrameRange(0, length);
    }
    QGraphicsScene scene;
    QTimeLine timeline;
};

} // namespace

TEST(OverlayTitleProviderTest, AnswersCatalogueQuestionsByExactName)
{
    TitleOverlayProvider const* provider = TitleOverlayProvider::instance();
    struct Case
    {
        QString script;
        QStringList roles;
    };
    Case const cases[] = {
        {"Something scrolling", {"Background", "MainTitle"}},
        {"Empty", {}},
        {"something scrolling", {}},
        {"", {}},
    };
    for (Case const& c : cases)
        EXPECT_EQ(provider->availableScriptRoles(c.script), c.roles) << c.script.toStdString();
    EXPECT_TRUE(provider->scripts().contains("Something scrolling"));
    for (QString const name : {"Glitch", "Fade In", "MainTitle", ""}) {
        EXPECT_EQ(provider->scriptLocalized(name), name);
        EXPECT_EQ(provider->standardRoleLocalized(name), name);
        EXPECT_EQ(provider->scriptRoleLocalized(name), name);
    }
}

TEST(OverlayTitleProviderTest, EditItemsStoreBackWhatTheyWereMadeFrom)
{
    QFontInfo const info {QFont(font)};
    ASSERT_EQ(info.family(), font);
    TitleOverlayProvider const* provider = TitleOverlayProvider::instance();
    QTransform const placement = QTransform().translate(200, 120).rotate(15).scale(1.25, 0.8);

    Overlay::Item text = textItem(placement);
    text.outline.color = 0xff102030u;
    text.outline.width = 3;
    text.outline.enabled = true;
    Overlay::Item timer = text;
    timer.type = Overlay::Item::Timer;
    TimerItem::Settings settings;
    settings.startTime = 65000;
    settings.format = "mm:ss";
    settings.reverse = true;
    settings.backgroundColor = QColor(10, 20, 30, 200);
    timer.text = paragraph("01:05")
        + QString("<!-- start-time:65000; format:mm:ss; background-color:%1; reverse:1; -->")
              .arg(settings.backgroundColor.rgba())
              .toStdString();

    for (Overlay::Item const& original : {text, timer}) {
        SCOPED_TRACE(original.type);
        QGraphicsScene scene(0, 0, 1920, 1080);
        TitleItem* edited = provider->createEditItem(original, scene.sceneRect().size());
        ASSERT_NE(edited, nullptr);
        scene.addItem(edited);
        Overlay::Item stored;
        stored.type = original.type;
        stored.scriptRole = "kept";
        provider->storeItem(edited, stored);

        expectSameTransform(stored.transform, placement);
        EXPECT_DOUBLE_EQ(stored.textWidth, original.textWidth);
        EXPECT_EQ(stored.outline.color, original.outline.color);
        EXPECT_EQ(stored.outline.width, original.outline.width);
        EXPECT_EQ(stored.outline.enabled, original.outline.enabled);
        EXPECT_EQ(stored.scriptRole, "kept");
        // The stored HTML makes the same item again.
        std::unique_ptr<TitleItem> again(provider->createEditItem(stored, scene.sceneRect().size()));
        EXPECT_EQ(again->toHtmlEx(), edited->toHtmlEx());
        EXPECT_EQ(again->document()->toPlainText(), edited->document()->toPlainText());
        if (original.type == Overlay::Item::Timer) {
            TimerItem::Settings read;
            ASSERT_TRUE(read.parse(QString::fromStdString(stored.text)));
            EXPECT_EQ(read.startTime, 65000);
            EXPECT_EQ(read.format, "mm:ss");
            EXPECT_TRUE(read.reverse);
            EXPECT_EQ(read.backgroundColor, settings.backgroundColor);
        }
    }
}

TEST(OverlayTitleProviderTest, StoringAnItemInNoSceneKeepsTheRecordsTransform)
{
    TitleOverlayProvider const* provider = TitleOverlayProvider::instance();
    QTransform const kept = QTransform::fromTranslate(7, 9);
    QTransform const moved = QTransform::fromTranslate(300, 200);

    std::unique_ptr<TitleItem> title(provider->createEditItem(textItem(moved), QSizeF(1920, 1080)));
    Overlay::Item svgRecord;
    svgRecord.type = Overlay::Item::Svg;
    svgRecord.text
        = R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40"><rect width="40" height="40" fill="#ff0000"/></svg>)";
    svgRecord.transform = Types::Transform::fromQTransform(moved);
    std::unique_ptr<SvgItem> svg(provider->createEditItemSvg(svgRecord, QSizeF(1920, 1080), 1000));
    Overlay::Item videoRecord;
    videoRecord.type = Overlay::Item::Video;
    videoRecord.text = "resource=sticker";
    videoRecord.transform = Types::Transform::fromQTransform(moved);
    std::unique_ptr<VideoItem> video(provider->createEditItemVideo(videoRecord, QSizeF(1920, 1080), 0));

    Overlay::Item out;
    out.text = "before";
    out.transform = Types::Transform::fromQTransform(kept);
    provider->storeItem(title.get(), out);
    expectSameTransform(out.transform, kept);
    EXPECT_NE(out.text, "before") << "the rest is still written";
    EXPECT_DOUBLE_EQ(out.textWidth, 400);

    out.text = "before";
    provider->storeItem(svg.get(), out);
    expectSameTransform(out.transform, kept);
    EXPECT_NE(out.text.find("<svg"), std::string::npos);

    out.text = "before";
    provider->storeItem(video.get(), out);
    expectSameTransform(out.transform, kept);
    EXPECT_EQ(out.text, "before");

    // Null items write nothing.
    provider->storeItem(static_cast<TitleItem const*>(nullptr), out);
    provider->storeItem(static_cast<SvgItem const*>(nullptr), out);
    provider->storeItem(static_cast<VideoItem const*>(nullptr), out);
    EXPECT_EQ(out.text, "before");
}

TEST(OverlayTitleProviderTest, PictureAndVideoItemsStoreTheirPlacementForTheReferenceScene)
{
    TitleOverlayProvider const* provider = TitleOverlayProvider::instance();
    QTransform const placement = QTransform().translate(100, 50).rotate(-30);
    Overlay::Item svgRecord;
    svgRecord.type = Overlay::Item::Svg;
    svgRecord.text
        = R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40"><rect width="40" height="40" fill="#00ff00"/></svg>)";
    svgRecord.transform = Types::Transform::fromQTransform(placement);
    Overlay::Item videoRecord = svgRecord;
    videoRecord.type = Overlay::Item::Video;
    videoRecord.text = "resource=sticker";

    QGraphicsScene scene(0, 0, 1920, 1080);
    SvgItem* svg = provider->createEditItemSvg(svgRecord, scene.sceneRect().size(), 0);
    VideoItem* video = provider->createEditItemVideo(videoRecord, scene.sceneRect().size(), 0);
    scene.addItem(svg);
    scene.addItem(video);
    // Moved by the user by (30, 15) scene pixels, which is (20, 10) in the reference scene.
    for (QGraphicsItem* item : {static_cast<QGraphicsItem*>(svg), static_cast<QGraphicsItem*>(video)})
        item->setPos(30, 15);

    Overlay::Item storedSvg;
    provider->storeItem(svg, storedSvg);
    expectSameTransform(storedSvg.transform, placement * QTransform::fromTranslate(20, 10));
    EXPECT_NE(storedSvg.text.find("#00ff00"), std::string::npos);
    Overlay::Item storedVideo;
    storedVideo.text = "kept";
    provider->storeItem(video, storedVideo);
    expectSameTransform(storedVideo.transform, placement * QTransform::fromTranslate(20, 10));
    EXPECT_EQ(storedVideo.text, "kept");
}

TEST(OverlayTitleProviderTest, MoveEnvelopeWrapsOnlyThePresetsOwnTopLevelItems)
{
    TitleOverlayProvider const* provider = TitleOverlayProvider::instance();
    // A script that nests one of its items under another, as scripts with decorations do.
    TitleHelper::scriptMap.emplace("nesting for a test",
        ScriptDescription(
            [](Overlay::Preset const&, SceneTiming const&, QGraphicsScene* scene) {
                auto* outer = scene->addRect(0, 0, 10, 10);
                auto* inner = new QGraphicsRectItem(0, 0, 5, 5, outer);
                inner->setData(0, "inner");
                outer->setData(0, "outer");
            },
            {}));
    Animation::TransformationEnvelope envelope;
    envelope.keyValues.push_back({0.0, Transformation::Object()});

    SceneRig rig;
    QGraphicsRectItem* earlier = rig.scene.addRect(0, 0, 1, 1);
    provider->createOverlayPreset(
        presetOf({textItem(QTransform())}), 0, 5000, 0, 5000, &rig.timeline, &rig.scene, nullptr);
    int const withoutEnvelope = rig.scene.items().size();
    for (QGraphicsItem* item : rig.scene.items())
        EXPECT_EQ(dynamic_cast<FrameItem*>(item), nullptr) << "no frame without an envelope";

    provider->createOverlayPreset(
        presetOf({}, "nesting for a test"), 1000, 4000, 0, 3000, &rig.timeline, &rig.scene, &envelope);
    FrameItem* frame = nullptr;
    QGraphicsItem* outer = nullptr;
    QGraphicsItem* inner = nullptr;
    for (QGraphicsItem* item : rig.scene.items()) {
        if (auto* asFrame = dynamic_cast<FrameItem*>(item))
            frame = asFrame;
        if (item->data(0) == "outer")
            outer = item;
        if (item->data(0) == "inner")
            inner = item;
    }
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(outer && inner);
    EXPECT_EQ(rig.scene.items().size(), withoutEnvelope + 3);
    EXPECT_EQ(frame->parentItem(), nullptr);
    EXPECT_EQ(frame->rect(), rig.scene.sceneRect());
    EXPECT_EQ(outer->parentItem(), frame);
    EXPECT_EQ(inner->parentItem(), outer);
    EXPECT_EQ(earlier->parentItem(), nullptr);
    for (QGraphicsItem* item : rig.scene.items()) {
        if (item != frame && item != outer && item != inner) {
            EXPECT_EQ(item->parentItem(), nullptr) << "items of earlier overlays keep their parents";
        }
    }
    EXPECT_EQ(frame->transformations().size(), 1);

    // The frame shows only over the overlay's range.
    for (auto [ms, visible] : {std::pair {500, false}, {2000, true}, {4500, false}}) {
        rig.timeline.setCurrentTime(ms);
        EXPECT_EQ(frame->isVisible(), visible) << ms;
    }
    TitleHelper::scriptMap.erase("nesting for a test");
}
