#include "EditorStylingObject.h"
#include "SceneHelper.h"

#include <QCoreApplication>
#include <QGraphicsObject>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QPainter>
#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// A decoration that keeps its on-screen size: it offers the view-scale slot.
class ScaledItem : public QGraphicsObject
{
    Q_OBJECT
public:
    QRectF boundingRect() const override { return QRectF(0, 0, 1, 1); }
    void paint(QPainter*, QStyleOptionGraphicsItem const*, QWidget*) override { }
    double scale = 0;

public slots:
    void setViewScale(qreal value) { scale = value; }
};

TEST(SceneHelper, KeepsTrackOfTheItemsAddedThroughIt)
{
    auto* scene = new QGraphicsScene;
    SceneHelper helper(scene, nullptr);
    EXPECT_EQ(scene->parent(), &helper);
    QSignalSpy removed(&helper, &SceneHelper::itemRemoved);

    helper.setViewScale(2.0);
    auto* item = new ScaledItem;
    helper.addItem(item);
    EXPECT_EQ(item->scale, 2.0) << "a new item gets the current scale at once";
    helper.setViewScale(0.5);
    EXPECT_EQ(item->scale, 0.5);
    EXPECT_TRUE(helper.hasItems());

    auto* foreign = new ScaledItem;
    scene->addItem(foreign);
    helper.removeItem(foreign);
    helper.deleteItemLater(foreign);
    EXPECT_EQ(foreign->scene(), scene) << "items added directly are left alone";
    EXPECT_TRUE(foreign->isVisible());
    EXPECT_EQ(removed.count(), 0);

    QPointer<ScaledItem> guard(item);
    helper.deleteItemLater(item);
    EXPECT_FALSE(item->isVisible());
    EXPECT_EQ(removed.count(), 1);
    ASSERT_FALSE(guard.isNull()) << "deleted later, not now";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    EXPECT_FALSE(helper.hasItems());

    auto* rect = new QGraphicsRectItem(0, 0, 10, 10);
    helper.addItem(rect);
    helper.clear();
    EXPECT_EQ(rect->scene(), nullptr) << "clear gives the items back undeleted";
    delete rect;
}

TEST(SceneHelper, SignalsTimePaddingAndBackgroundAsTheyChange)
{
    SceneHelper helper(new QGraphicsScene, nullptr);
    QSignalSpy time(&helper, &SceneHelper::sceneTimeChanged);
    QSignalSpy padding(&helper, &SceneHelper::viewPaddingChanged);
    QSignalSpy background(&helper, &SceneHelper::sceneBackgroundChanged);
    helper.setSceneTime(0);
    helper.setSceneTime(0);
    helper.setSceneTime(5);
    helper.setSceneTime(5);
    EXPECT_EQ(time.count(), 3) << "zero always, others once";
    helper.setViewPadding(0.1);
    helper.setViewPadding(0.1);
    EXPECT_EQ(padding.count(), 1);
    QPixmap picture(4, 4);
    helper.setSceneBackground(picture);
    helper.setSceneBackground(picture);
    EXPECT_EQ(background.count(), 2);

    auto* styling = new EditorStylingObject;
    helper.setStylingObject(styling);
    EXPECT_EQ(helper.stylingObject(), styling);
    delete styling;
    EXPECT_EQ(helper.stylingObject(), nullptr) << "the helper only refers to it";
}

TEST(EditorStylingObject, BuildsPensAndBrushesFromItsColours)
{
    EditorStylingObject styling;
    EXPECT_EQ(styling.pen(StylingObject::Handle, false), QPen()) << "nothing before the first rebuild";
    EXPECT_EQ(styling.brush(StylingObject::Frame, false), QBrush());

    styling.penWidth = 1.5;
    styling.handleSizeSetting = 7;
    styling.frameBrush = Qt::red;
    styling.frameBrushHighlighted = Qt::green;
    styling.handlePen = Qt::blue;
    styling.handlePenHighlighted = Qt::yellow;
    styling.shading = Qt::gray;
    styling.highlightedPens = false;
    styling.rebuildMap();

    EXPECT_EQ(styling.handleSize(), 7);
    EXPECT_EQ(styling.brush(StylingObject::Frame, true).color(), QColor(Qt::green));
    EXPECT_EQ(styling.brush(StylingObject::Shading, true).color(), QColor(Qt::gray));
    EXPECT_EQ(styling.brush(StylingObject::FrameBase, false).style(), Qt::NoBrush);
    EXPECT_EQ(styling.pen(StylingObject::Handle, true), styling.pen(StylingObject::Handle, false))
        << "highlighted pens off";
    QPen const guide = styling.pen(StylingObject::Guide, false);
    EXPECT_TRUE(guide.isCosmetic());
    EXPECT_EQ(guide.widthF(), 1.5);
    EXPECT_EQ(guide.color(), QColor(Qt::blue));
    EXPECT_EQ(guide.dashPattern(), (QVector<qreal> {4, 4}));
    EXPECT_EQ(styling.pen(StylingObject::Shading, false), QPen()) << "shading has no pen";
}

} // namespace

#include "EditingSceneTest.moc"
