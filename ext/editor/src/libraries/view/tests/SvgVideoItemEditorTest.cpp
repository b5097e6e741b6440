#include "Player/Overlay/SvgEditor.h"
#include "Player/Overlay/VideoItemEditor.h"

#include "EditorStylingObject.h"
#include "Overlay/Item.h"
#include "SceneHelper.h"
#include "VideoItem/VideoItem.h"

#include <gfxbase/CacheType.h>
#include <gfxdecor/GroupDecoration.h>
#include <gfxdecor/PointTool.h>
#include <gfxdecor/RotationTool.h>
#include <gfxdecor/ScaleTool.h>
#include <gfxsvg/SvgItem.h>
#include <libVQtUi/AdvancedColorPicker.h>
#include <libVQtUi/LineWidthComboBox.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalSpy>

#include <functional>
#include <memory>

namespace {

using Vorlix::Gui::AdvancedColorPicker;
using Vorlix::Gui::LineWidthComboBox;

// 100 x 50 units: a red box with a blue outline of width 2, a second outline of width 5 and three
// adjustable points.
QString const shapeSvg = QStringLiteral(
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"50\">"
    "<rect width=\"100\" height=\"50\" fill=\"#ff0000\" fill-opacity=\"0.5\" stroke=\"#0000ff\" stroke-width=\"2\"/>"
    "<line x1=\"0\" y1=\"25\" x2=\"100\" y2=\"25\" stroke=\"#0000ff\" stroke-width=\"5\"/>"
    "<circle id=\"adjust-1\" cx=\"10\" cy=\"10\" r=\"2\" fill=\"#ff0000\"/>"
    "<circle id=\"adjust-2\" cx=\"50\" cy=\"40\" r=\"2\" fill=\"#ff0000\"/>"
    "<circle id=\"adjust-3\" cx=\"90\" cy=\"10\" r=\"2\" fill=\"#ff0000\"/></svg>");

Overlay::Item overlayItem(Overlay::Item::Type type, QString const& text, int features = 0)
{
    Overlay::Item item;
    item.type = type;
    item.text = text.toStdString();
    item.scriptRole = "Decoration";
    item.editTime = 1.5;
    item.features = features;
    item.textWidth = 30;
    item.transform.m31 = 100; // placed at (100, 60) on the 1280 x 720 reference frame
    item.transform.m32 = 60;
    return item;
}

// The two SVG editors and the video editor, with an item each edits.
struct BuiltInKind
{
    using Editor = SvgEditorT<Ui::BuiltInColorPanel>;
    static Overlay::Item item() { return overlayItem(Overlay::Item::Svg, shapeSvg); }
};
struct SeparateOutlineKind
{
    using Editor = SvgEditorT<Ui::SeparateOutlineColorPanel>;
    static Overlay::Item item() { return overlayItem(Overlay::Item::Svg, shapeSvg, 1); }
};
struct VideoKind
{
    using Editor = VideoItemEditor;
    static Overlay::Item item() { return overlayItem(Overlay::Item::Video, QStringLiteral("sticker.mp4")); }
};

// The editing scene at half the reference size, as the player shows it in a small window.
class EditingScene
{
public:
    EditingScene()
        : scene(new QGraphicsScene(0, 0, 640, 360))
        , helper(scene, nullptr)
    {
        styling.rebuildMap();
        helper.setStylingObject(&styling);
    }

    template <class Editor> std::unique_ptr<Editor> editor()
    {
        auto editor = std::make_unique<Editor>();
        editor->setSceneHelper(&helper);
        return editor;
    }

    // A press, a move and a release of the left button on the view, in scene coordinates.
    void drag(QPointF const& from, QPointF const& to)
    {
        if (!view) {
            view = std::make_unique<QGraphicsView>(scene);
            view->setFixedSize(700, 420);
            view->show();
        }
        QWidget* viewport = view->viewport();
        QPoint const a = view->mapFromScene(from);
        QPoint const b = view->mapFromScene(to);
        QMouseEvent press(
            QEvent::MouseButtonPress, a, viewport->mapToGlobal(a), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &press);
        QMouseEvent move(QEvent::MouseMove, b, viewport->mapToGlobal(b), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        QMouseEvent release(
            QEvent::MouseButtonRelease, b, viewport->mapToGlobal(b), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &release);
    }

    // The items still on the scene once the ones handed back are gone.
    QList<QGraphicsItem*> remainingItems() const
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return scene->items();
    }

    QGraphicsScene* scene;
    SceneHelper helper;
    EditorStylingObject styling;
    std::unique_ptr<QGraphicsView> view;
};

template <class Kind> class ItemEditors : public testing::Test
{
};
using Kinds = testing::Types<BuiltInKind, SeparateOutlineKind, VideoKind>;
TYPED_TEST_SUITE(ItemEditors, Kinds);

TYPED_TEST(ItemEditors, LoadPutsAMovableItemOnTheSceneAndAReloadKeepsItsStackingAndSelection)
{
    EditingScene editing;
    auto editor = editing.editor<typename TypeParam::Editor>();
    QSignalSpy changes(editor.get(), &AbstractItemEditor::changed);
    Overlay::Item const item = TypeParam::item();

    editor->edit(&item);
    QPointer<QGraphicsObject> first = dynamic_cast<QGraphicsObject*>(editor->editorItem());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->scene(), editing.scene);
    EXPECT_TRUE(first->flags() & QGraphicsItem::ItemIsMovable);
    EXPECT_TRUE(first->flags() & QGraphicsItem::ItemIsSelectable);
    // Placed for the half-size scene.
    EXPECT_DOUBLE_EQ(first->sceneTransform().dx(), 50);
    EXPECT_DOUBLE_EQ(first->sceneTransform().dy(), 30);
    first->setZValue(3);
    first->setSelected(true);

    // A reload of the clip hands the refreshed item to load.
    editor->load(item);
    QGraphicsItem* second = editor->editorItem();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first.data());
    EXPECT_EQ(second->zValue(), 3);
    EXPECT_TRUE(second->isSelected());
    EXPECT_EQ(editing.remainingItems(), QList<QGraphicsItem*>({second}));
    EXPECT_FALSE(first);
    // Filling the pages from the item is no change of the user's.
    EXPECT_EQ(changes.count(), 0);

    editor->edit(nullptr);
    EXPECT_EQ(editor->editorItem(), nullptr);
    EXPECT_TRUE(editing.remainingItems().isEmpty());
    for (QWidget* page : editor->settingsPages())
        EXPECT_FALSE(page->isEnabled());

    // Going, the editor takes its item with it.
    editor->edit(&item);
    EXPECT_EQ(editing.remainingItems().size(), 1);
    editor.reset();
    EXPECT_TRUE(editing.remainingItems().isEmpty());
}

TYPED_TEST(ItemEditors, ADragOfTheItemReportsOneChangeAndIsStoredAsItsPlacement)
{
    EditingScene editing;
    auto editor = editing.editor<typename TypeParam::Editor>();
    Overlay::Item const item = TypeParam::item();
    editor->edit(&item);
    QGraphicsItem* shown = editor->editorItem();
    ASSERT_NE(shown, nullptr);
    QSignalSpy changes(editor.get(), &AbstractItemEditor::changed);

    QPointF const grab = shown->mapToScene(QPointF(20, 10));
    editing.drag(grab, grab + QPointF(40, 20));
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0).at(0).value<AbstractItemEditor*>(), editor.get());

    // 40 by 20 on the half-size scene is 80 by 40 on the reference frame.
    Overlay::Item const stored = editor->store();
    EXPECT_NEAR(stored.transform.m31, 180, 1e-6);
    EXPECT_NEAR(stored.transform.m32, 100, 1e-6);
    EXPECT_EQ(stored.scriptRole, item.scriptRole);
    EXPECT_EQ(stored.features, item.features);
}

TEST(VideoItemEditor, StoreChangesTheTransformOnlyAndWithoutAnItemNothing)
{
    EditingScene editing;
    VideoItemEditor editor;
    Overlay::Item item = VideoKind::item();
    item.outline.color = 0xff00ff00;
    item.outline.width = 3;
    item.arcRadius = 12;
    item.editable = true;
    EXPECT_TRUE(editor.settingsPages().isEmpty());

    // Not loaded yet: the default item as it is.
    EXPECT_TRUE(editor.store() == Overlay::Item());

    editor.setSceneHelper(&editing.helper);
    editor.edit(&item);
    ASSERT_NE(editor.videoItem(), nullptr);
    editor.videoItem()->setPos(25, -10);
    Overlay::Item stored = editor.store();
    EXPECT_NEAR(stored.transform.m31, 150, 1e-6);
    EXPECT_NEAR(stored.transform.m32, 40, 1e-6);
    stored.transform = item.transform;
    EXPECT_TRUE(stored == item);
    EXPECT_EQ(stored.features, item.features);
    EXPECT_EQ(stored.editable, item.editable);
    EXPECT_EQ(stored.type, Overlay::Item::Video);
}

TEST(VideoItemEditor, ToolsAreRotationThenCornerAndEdgeScaling)
{
    EditingScene editing;
    auto editor = editing.editor<VideoItemEditor>();
    Overlay::Item const item = VideoKind::item();
    editor->edit(&item);
    auto* decoration = new GroupDecoration();
    editing.scene->addItem(decoration);

    QList<AbstractTool*> const tools = editor->createTools(decoration);
    ASSERT_EQ(tools.size(), 3);
    EXPECT_NE(qobject_cast<RotationTool*>(tools[0]), nullptr);
    auto* corners = qobject_cast<ScaleTool*>(tools[1]);
    auto* edges = qobject_cast<ScaleTool*>(tools[2]);
    ASSERT_TRUE(corners && edges);
    EXPECT_EQ(corners->aspectMode(), ScaleTool::KeepAspect);
    EXPECT_EQ(corners->sections().size(), 4);
    EXPECT_TRUE(corners->sections().contains(Qt::TopLeftSection));
    EXPECT_EQ(edges->aspectMode(), ScaleTool::FreeAspect);
    EXPECT_EQ(edges->sections().size(), 4);
    EXPECT_TRUE(edges->sections().contains(Qt::LeftSection));
    for (AbstractTool* tool : tools)
        EXPECT_EQ(tool->parent(), decoration);
}

TEST(SvgItemEditor, AdjustablePointsGivePointToolsBeforeRotationAndTheTwoScaleTools)
{
    struct Case
    {
        char const* name;
        QString svg;
        int points;
    };
    Case const cases[] = {
        {"three points", shapeSvg, 3},
        {"no points",
            QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
                           "<rect width=\"10\" height=\"10\"/></svg>"),
            0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        EditingScene editing;
        auto editor = editing.editor<SvgEditorT<Ui::BuiltInColorPanel>>();
        auto* decoration = new GroupDecoration();
        editing.scene->addItem(decoration);
        EXPECT_TRUE(editor->createTools(decoration).isEmpty());

        Overlay::Item const item = overlayItem(Overlay::Item::Svg, c.svg);
        editor->edit(&item);
        SvgItem* svg = editor->svgItem();
        ASSERT_NE(svg, nullptr);
        QList<AbstractTool*> const tools = editor->createTools(decoration);
        ASSERT_EQ(tools.size(), c.points + 3);
        for (int i = 0; i < c.points; ++i) {
            auto* point = qobject_cast<PointTool*>(tools[i]);
            ASSERT_NE(point, nullptr);
            EXPECT_EQ(point->target(), svg);
            EXPECT_EQ(point->position(), svg->adjustablePoint(i));
            EXPECT_EQ(point->bounds(), svg->adjustablePointBounds(i));
        }
        EXPECT_NE(qobject_cast<RotationTool*>(tools[c.points]), nullptr);
        auto* corners = qobject_cast<ScaleTool*>(tools[c.points + 1]);
        auto* edges = qobject_cast<ScaleTool*>(tools[c.points + 2]);
        ASSERT_TRUE(corners && edges);
        EXPECT_EQ(corners->aspectMode(), ScaleTool::KeepAspect);
        EXPECT_TRUE(corners->sections().contains(Qt::BottomRightSection));
        EXPECT_EQ(edges->aspectMode(), ScaleTool::FreeAspect);
        EXPECT_TRUE(edges->sections().contains(Qt::TopSection));

        if (c.points == 0)
            continue;
        // A dragged point moves its element, and the stored text keeps it there.
        emit qobject_cast<PointTool*>(tools[1])->positionChanged(QPointF(70, 20));
        SvgItem reread(QString::fromStdString(editor->store().text));
        EXPECT_NEAR(reread.adjustablePoint(1).x(), 70, 1e-6);
        EXPECT_NEAR(reread.adjustablePoint(1).y(), 20, 1e-6);
        EXPECT_NEAR(reread.adjustablePoint(0).x(), 10, 1e-6);
    }
}

template <class Widget> Widget* pageWidget(QWidget* page, char const* name)
{
    auto* widget = page ? page->findChild<Widget*>(QString::fromLatin1(name)) : nullptr;
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

TEST(SvgItemEditor, TheBuiltInColourSetsFillAndOutlineOpaque)
{
    EditingScene editing;
    auto editor = editing.editor<SvgEditorT<Ui::BuiltInColorPanel>>();
    QSignalSpy changes(editor.get(), &AbstractItemEditor::changed);
    ASSERT_EQ(editor->settingsPages(), QList<QWidget*>({editor->page()}));
    EXPECT_EQ(editor->page()->property("featureType").toByteArray(), QByteArray("color"));
    auto* picker = pageWidget<AdvancedColorPicker>(editor->page(), "colorPicker");
    ASSERT_NE(picker, nullptr);
    EXPECT_FALSE(picker->isOpacityAdjustmentAvailable());

    // Without an item a colour goes nowhere.
    emit picker->changedColor(QColor(10, 20, 30));
    EXPECT_EQ(changes.count(), 0);

    Overlay::Item const item = BuiltInKind::item();
    editor->edit(&item);
    EXPECT_EQ(picker->color(), QColor(255, 0, 0));
    EXPECT_EQ(changes.count(), 0);

    emit picker->changedColor(QColor(10, 20, 30, 100));
    EXPECT_EQ(changes.count(), 1);
    SvgItem stored(QString::fromStdString(editor->store().text));
    EXPECT_EQ(stored.fillColor(), QColor(10, 20, 30));
    EXPECT_EQ(stored.fillOpacity(), 255);
    EXPECT_EQ(stored.outlineColor(), QColor(10, 20, 30));
    EXPECT_EQ(stored.outlineOpacity(), 255);
}

TEST(SvgItemEditor, TheSeparateOutlinePageSetsEachPaintWithItsOpacity)
{
    EditingScene editing;
    auto editor = editing.editor<SvgEditorT<Ui::SeparateOutlineColorPanel>>();
    QWidget* page = editor->page();
    auto* fill = pageWidget<AdvancedColorPicker>(page, "fillColorPicker");
    auto* outline = pageWidget<AdvancedColorPicker>(page, "outlineColorPicker");
    auto* width = pageWidget<LineWidthComboBox>(page, "outlineWidth");
    ASSERT_TRUE(fill && outline && width);
    ASSERT_EQ(width->count(), 5);
    for (int i = 0; i < width->count(); ++i) {
        EXPECT_EQ(width->itemData(i).toInt(), i);
        EXPECT_TRUE(width->itemText(i).isEmpty());
    }

    QSignalSpy changes(editor.get(), &AbstractItemEditor::changed);
    Overlay::Item const item = SeparateOutlineKind::item();
    editor->edit(&item);
    // The page shows the item; filling it changes nothing, not even the outlines it does not show.
    EXPECT_EQ(fill->color(), QColor(255, 0, 0, 128));
    EXPECT_EQ(outline->color(), QColor(0, 0, 255));
    EXPECT_EQ(width->currentIndex(), 2);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_TRUE(QString::fromStdString(editor->store().text).contains(QStringLiteral("stroke-width=\"5\"")));

    struct Case
    {
        char const* name;
        std::function<void()> choose;
        std::function<void(SvgItem const&)> check;
    };
    Case const cases[] = {
        {"fill", [&] { emit fill->changedColor(QColor(0, 255, 0, 128)); },
            [](SvgItem const& svg) {
                EXPECT_EQ(svg.fillColor(), QColor(0, 255, 0));
                EXPECT_EQ(svg.fillOpacity(), 128);
                EXPECT_EQ(svg.outlineColor(), QColor(0, 0, 255));
            }},
        {"outline", [&] { emit outline->changedColor(QColor(0, 0, 0, 64)); },
            [](SvgItem const& svg) {
                EXPECT_EQ(svg.outlineColor(), QColor(0, 0, 0));
                EXPECT_EQ(svg.outlineOpacity(), 64);
                EXPECT_EQ(svg.fillOpacity(), 128);
            }},
        {"width", [&] { width->setCurrentIndex(4); },
            [](SvgItem const& svg) {
                EXPECT_EQ(svg.outlineWidth(), 4);
                EXPECT_EQ(svg.outlineColor(), QColor(0, 0, 0));
            }},
        {"no width", [&] { width->setCurrentIndex(0); }, [](SvgItem const& svg) { EXPECT_EQ(svg.outlineWidth(), 0); }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        changes.clear();
        c.choose();
        EXPECT_EQ(changes.count(), 1);
        c.check(*editor->svgItem());
        c.check(SvgItem(QString::fromStdString(editor->store().text)));
    }
}

TEST(SvgItemEditor, ANonEditableItemIsBuiltButOffersAndFillsNoPage)
{
    EditingScene editing;
    auto editor = editing.editor<SvgEditorT<Ui::SeparateOutlineColorPanel>>();
    editor->setEditable(false);
    auto* fill = pageWidget<AdvancedColorPicker>(editor->page(), "fillColorPicker");
    auto* width = pageWidget<LineWidthComboBox>(editor->page(), "outlineWidth");
    ASSERT_TRUE(fill && width);
    QColor const shownBefore = fill->color();
    int const widthBefore = width->currentIndex();

    Overlay::Item const item = SeparateOutlineKind::item();
    editor->edit(&item);
    ASSERT_NE(editor->svgItem(), nullptr);
    EXPECT_EQ(editor->svgItem()->scene(), editing.scene);
    EXPECT_TRUE(editor->settingsPages().isEmpty());
    EXPECT_EQ(fill->color(), shownBefore);
    EXPECT_EQ(width->currentIndex(), widthBefore);
    EXPECT_NE(fill->color(), QColor(255, 0, 0, 128));

    // Its page was never placed, so nothing but the editor owns it; a placed page stays with its stack.
    QPointer<QWidget> unplaced = editor->page();
    editor.reset();
    EXPECT_FALSE(unplaced);
    QWidget stack;
    auto placing = editing.editor<SvgEditorT<Ui::BuiltInColorPanel>>();
    QPointer<QWidget> placed = placing->page();
    placed->setParent(&stack);
    placing.reset();
    EXPECT_TRUE(placed);
}

TEST(SvgItemEditor, TheItemShowsItsWholeAnimationFromTheFullViewTimeAndDrawsWithTheCache)
{
    // The box slides in over 2 s; the document marks 1.5 s as the time it is seen whole.
    QString const sliding = QStringLiteral(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" data-full-view=\"1.5s\" width=\"100\" height=\"50\">"
        "<rect width=\"10\" height=\"10\" fill=\"#ff0000\"><animateTransform attributeName=\"transform\""
        " type=\"translate\" from=\"0 0\" to=\"80 0\" begin=\"0s\" dur=\"2s\" fill=\"freeze\"/></rect></svg>");
    EditingScene editing;
    auto editor = editing.editor<SvgEditorT<Ui::BuiltInColorPanel>>();
    Overlay::Item const item = overlayItem(Overlay::Item::Svg, sliding);
    editor->edit(&item);
    SvgItem* svg = editor->svgItem();
    ASSERT_NE(svg, nullptr);
    EXPECT_EQ(svg->duration(), 2000);
    EXPECT_EQ(svg->currentTime(), 1500);
    EXPECT_EQ(svg->property("cacheType").value<CacheType>(), DeviceMultiCache);
    EXPECT_EQ(svg->stylingObject(), &editing.styling);
}

} // namespace
