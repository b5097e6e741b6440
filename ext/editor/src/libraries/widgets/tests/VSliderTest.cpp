#include "VSlider.h"
#include "VMagnet.h"

#include <QApplication>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct ThumbPlacement
{
    Qt::Orientation orientation;
    int minimum;
    int maximum;
    int value;
    int expected; // thumb x (horizontal) or y (vertical)
};

class VSliderPlacement : public ::testing::TestWithParam<ThumbPlacement>
{
};

TEST_P(VSliderPlacement, ThumbStandsOverItsValue)
{
    const ThumbPlacement c = GetParam();
    VSlider slider(nullptr);
    slider.setOrientation(c.orientation);
    slider.resize(c.orientation == Qt::Horizontal ? QSize(212, 20) : QSize(20, 212));
    slider.setRange(c.minimum, c.maximum);
    slider.setValue(c.value);

    const VSliderThumb* thumb = slider.defaultThumb();
    ASSERT_NE(thumb, nullptr);
    EXPECT_EQ(thumb->value(), c.value);
    EXPECT_EQ(c.orientation == Qt::Horizontal ? thumb->x() : thumb->y(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Values, VSliderPlacement,
    ::testing::Values(ThumbPlacement {Qt::Horizontal, 0, 100, 50, 99}, ThumbPlacement {Qt::Horizontal, 0, 100, 0, -1},
        ThumbPlacement {Qt::Horizontal, 0, 100, 100, 199}, ThumbPlacement {Qt::Horizontal, 10, 110, 60, 99},
        ThumbPlacement {Qt::Horizontal, 0, 3, 1, 66}, ThumbPlacement {Qt::Vertical, 0, 100, 50, 99},
        ThumbPlacement {Qt::Vertical, 0, 100, 0, -1}, ThumbPlacement {Qt::Horizontal, 5, 5, 5, -1}),
    [](const ::testing::TestParamInfo<ThumbPlacement>& info) {
        const ThumbPlacement& c = info.param;
        return std::string(c.orientation == Qt::Horizontal ? "Horizontal" : "Vertical") + "_"
            + std::to_string(c.minimum) + "to" + std::to_string(c.maximum) + "_at" + std::to_string(c.value);
    });

struct PointCase
{
    int x;
    int expected;
};

TEST(VSlider, PointToValueClampsToTheGroove)
{
    VSlider slider(nullptr);
    slider.setOrientation(Qt::Horizontal);
    slider.resize(212, 20);
    slider.setRange(0, 100);
    const PointCase cases[] = {{-10, 0}, {0, 0}, {6, 0}, {8, 1}, {106, 50}, {205, 99}, {206, 100}, {400, 100}};
    for (const PointCase& c : cases)
        EXPECT_EQ(slider.pointToValue(QPoint(c.x, 5)), c.expected) << "x " << c.x;

    slider.setRange(10, 110);
    EXPECT_EQ(slider.pointToValue(QPoint(106, 5)), 60);
}

TEST(VSlider, DegenerateSizesAndRangesDoNotDivideByZero)
{
    VSlider slider(nullptr);
    slider.setOrientation(Qt::Horizontal);
    slider.resize(10, 10); // narrower than both groove offsets
    slider.setRange(7, 7);
    EXPECT_EQ(slider.pointToValue(QPoint(100, 0)), 7);
    slider.setRanges({{7, 7, true}});
    const QImage image = slider.grab().toImage(); // paints the ranges
    EXPECT_FALSE(image.isNull());
    EXPECT_EQ(slider.defaultThumb()->value(), 7);
}

TEST(VSlider, NewSliderHasADefaultThumbThatMirrorsTheValue)
{
    VSlider slider(nullptr);
    slider.setRange(0, 100);
    ASSERT_EQ(slider.thumbs().keys(), QStringList {"default"});
    VSliderThumb* thumb = slider.defaultThumb();
    EXPECT_EQ(thumb->value(), 0);
    EXPECT_EQ(thumb->size(), QSize(14, 14));
    EXPECT_EQ(thumb->styleTag(), QString("default"));

    QSignalSpy thumbSpy(thumb, &VSliderThumb::valueChanged);
    QSignalSpy sliderSpy(&slider, &QAbstractSlider::valueChanged);
    slider.setValue(40);
    ASSERT_EQ(thumbSpy.count(), 1);
    EXPECT_EQ(thumbSpy.at(0).at(0).toInt(), 40);

    thumb->setValue(70);
    EXPECT_EQ(slider.value(), 70);
    EXPECT_EQ(sliderSpy.count(), 2);

    // The thumb's own limits bound what it shows; the slider keeps the value it was given.
    thumb->setMaximum(50);
    EXPECT_EQ(thumb->value(), 50);
    slider.setValue(90);
    EXPECT_EQ(thumb->value(), 50);
    EXPECT_EQ(slider.value(), 90);
}

TEST(VSlider, ThumbLimitsThatCrossGiveTheMaximum)
{
    VSlider slider(nullptr);
    slider.setRange(0, 100);
    VSliderThumb* thumb = slider.addThumb("cut");
    thumb->setMinimum(60);
    thumb->setMaximum(40);
    for (int v : {0, 50, 100}) {
        thumb->setValue(v);
        EXPECT_EQ(thumb->value(), 40);
    }
}

TEST(VSlider, HighestZOrderIsOnTopWhateverTheNames)
{
    VSlider slider(nullptr);
    VSliderThumb* a = slider.addThumb("a");
    VSliderThumb* b = slider.addThumb("b");
    a->setZOrder(2);
    b->setZOrder(1);
    auto stackIndex = [&](QObject* w) { return slider.children().indexOf(w); };
    EXPECT_GT(stackIndex(a), stackIndex(b));
    EXPECT_GT(stackIndex(a), stackIndex(slider.defaultThumb()));
    b->setZOrder(3);
    EXPECT_GT(stackIndex(b), stackIndex(a));
}

class VSliderMouse : public ::testing::Test
{
protected:
    void SetUp() override
    {
        slider.setOrientation(Qt::Horizontal);
        slider.setRange(0, 100);
        slider.resize(212, 20);
        slider.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&slider));
    }
    static QPoint centre(QWidget* w) { return w->rect().center(); }

    VSlider slider {nullptr};
};

TEST_F(VSliderMouse, ClickingThumbsSelectsOneAtATime)
{
    VSliderThumb* a = slider.addThumb("a");
    VSliderThumb* b = slider.addThumb("b");
    a->setValue(20);
    b->setValue(80);

    QTest::mouseClick(a, Qt::LeftButton, {}, centre(a));
    EXPECT_TRUE(a->isChecked());
    EXPECT_EQ(slider.selectedThumb(), a);

    QTest::mouseClick(b, Qt::LeftButton, {}, centre(b));
    EXPECT_TRUE(b->isChecked());
    EXPECT_FALSE(a->isChecked());
    EXPECT_EQ(slider.positionableThumb(), b);

    QTest::mouseClick(b, Qt::LeftButton, {}, centre(b));
    EXPECT_FALSE(b->isChecked());
    EXPECT_EQ(slider.selectedThumb(), slider.defaultThumb());

    a->setIsSelectable(false);
    QTest::mouseClick(a, Qt::LeftButton, {}, centre(a));
    EXPECT_FALSE(a->isChecked());
}

TEST_F(VSliderMouse, DraggingAThumbKeepsTheGrabOffsetAndNeverToggles)
{
    VSliderThumb* thumb = slider.addThumb("cut");
    thumb->setValue(50); // x = 99
    QSignalSpy started(thumb, &VSliderThumb::dragStarted);
    QSignalSpy finished(thumb, &VSliderThumb::dragFinished);

    const QPoint grab(3, 7);
    QTest::mousePress(thumb, Qt::LeftButton, {}, grab);
    // 20 pixels to the right: the marking point moves from 106 to 126, value 60.
    QMouseEvent move(QEvent::MouseMove, grab + QPoint(20, 0), thumb->mapToGlobal(grab + QPoint(20, 0)), Qt::NoButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(thumb, &move);
    EXPECT_EQ(thumb->value(), 60);
    EXPECT_EQ(started.count(), 1);
    EXPECT_TRUE(slider.isSliderDown());

    QTest::mouseRelease(thumb, Qt::LeftButton, {}, grab + QPoint(-20, 0));
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(thumb->isChecked());
    EXPECT_FALSE(slider.isSliderDown());
}

TEST_F(VSliderMouse, GroovePressMovesThePositionableThumb)
{
    QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(106, 10));
    EXPECT_EQ(slider.value(), 50);
    QMouseEvent move(QEvent::MouseMove, QPoint(206, 10), slider.mapToGlobal(QPoint(206, 10)), Qt::NoButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&slider, &move);
    EXPECT_EQ(slider.value(), 100);
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(206, 10));
    EXPECT_FALSE(slider.isSliderDown());

    // Without a default thumb only a selected thumb follows the groove.
    VSliderThumb* cut = slider.addThumb("cut");
    slider.removeThumb("default");
    EXPECT_EQ(slider.positionableThumb(), nullptr);
    QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(56, 10));
    EXPECT_EQ(cut->value(), 0);
    QTest::mouseClick(cut, Qt::LeftButton, {}, centre(cut));
    ASSERT_EQ(slider.selectedThumb(), cut);
    QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(56, 10));
    EXPECT_EQ(cut->value(), 25);
}

TEST_F(VSliderMouse, ReaddingDefaultReplacesTheOldThumb)
{
    QPointer<VSliderThumb> old = slider.defaultThumb();
    VSliderThumb* fresh = slider.addThumb("default");
    EXPECT_TRUE(old.isNull());
    EXPECT_EQ(slider.defaultThumb(), fresh);
    slider.setValue(30);
    EXPECT_EQ(fresh->value(), 30);
    fresh->setValue(60);
    EXPECT_EQ(slider.value(), 60);
}

TEST_F(VSliderMouse, KeysAndWheelStepOnlyTheSelectedThumb)
{
    VSliderThumb* cut = slider.addThumb("cut");
    QSignalSpy stepped(cut, &VSliderThumb::stepped);
    QTest::mouseClick(cut, Qt::LeftButton, {}, centre(cut));
    ASSERT_EQ(slider.selectedThumb(), cut);

    QTest::keyClick(&slider, Qt::Key_Left);
    QTest::keyClick(&slider, Qt::Key_Up);
    QWheelEvent wheel(QPointF(5, 5), QPointF(slider.mapToGlobal(QPoint(5, 5))), QPoint(), QPoint(0, 120), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&slider, &wheel);
    ASSERT_EQ(stepped.count(), 3);
    EXPECT_EQ(stepped.at(0).at(0).toInt(), -120);
    EXPECT_EQ(stepped.at(1).at(0).toInt(), 120);
    EXPECT_EQ(stepped.at(2).at(0).toInt(), 120);
    EXPECT_EQ(cut->value(), 0); // stepping is the owner's decision
}

TEST(VSlider, RangesShowTheNormalAndSelectedGrooves)
{
    VSlider slider(nullptr);
    slider.setOrientation(Qt::Horizontal);
    slider.setRange(0, 100);
    slider.resize(212, 20);
    slider.setGrooveEmptyStyle("background: rgb(0,255,0); height: 20px;");
    slider.setGrooveNormalStyle("background: rgb(255,0,0); height: 20px;");
    slider.setGrooveSelectedStyle("background: rgb(0,0,255); height: 20px;");
    slider.setGrooveBorderStyle("background: rgb(255,255,0); height: 20px;");
    slider.setRanges({{0, 49, false}, {50, 100, true}});
    slider.defaultThumb()->hide();

    const QImage image = slider.grab().toImage();
    const int y = 10;
    // Range 1 covers x 6..104, range 2 x 106..206 (the groove itself ends at 205); x 105 shows the empty groove.
    EXPECT_EQ(QColor(image.pixel(50, y)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(image.pixel(150, y)), QColor(0, 0, 255));
    EXPECT_EQ(QColor(image.pixel(205, y)), QColor(0, 0, 255));
    for (int x : {6, 104, 106})
        EXPECT_EQ(QColor(image.pixel(x, y)), QColor(255, 255, 0)) << "x " << x;
    EXPECT_EQ(QColor(image.pixel(105, y)), QColor(0, 255, 0));
    EXPECT_FALSE(slider.isBackgroundDirty());

    slider.setGrooveSelectedStyle("background: rgb(255,0,255); height: 20px;");
    EXPECT_TRUE(slider.isBackgroundDirty());
    const QImage again = slider.grab().toImage();
    EXPECT_EQ(QColor(again.pixel(150, y)), QColor(255, 0, 255));
}

TEST(VMagnet, CatchesAndHoldsAsTheThumbMoves)
{
    struct Step
    {
        int requested;
        int expected;
    };
    VSlider slider(nullptr);
    slider.setRange(0, 100);
    VSliderThumb* anchor = slider.addThumb("anchor");
    anchor->setValue(60);
    VMagnetSliderThumbPoint point(anchor);
    VMagnet magnet(50);
    magnet.attachPoint(&point, {5, 3, 5, 3});
    const Step steps[] = {{54, 54}, {56, 60}, {62, 60}, {64, 64}, {58, 60}, {57, 60}, {56, 56}};
    for (const Step& s : steps)
        EXPECT_EQ(magnet.moveTo(s.requested), s.expected) << "to " << s.requested;

    magnet.detachPoint(&point);
    EXPECT_EQ(magnet.moveTo(59), 59);
}

} // namespace
