#include "DisplayFormat.h"
#include "VTimeEdit.h"
#include "VTimelineSlider.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "WheelEvents.h"

#include <gtest/gtest.h>

namespace {

// ---- display format choice -------------------------------------------------------------------------------------

TEST(DisplayFormat, ShortFormatWinsWhileItLosesNothing)
{
    const QStringList formats {"mm:ss", "hh:mm:ss"};
    EXPECT_EQ(DisplayFormat::choose(QTime(0, 59, 59), formats), QString("mm:ss"));
    EXPECT_EQ(DisplayFormat::choose(QTime(1, 0, 0), formats), QString("hh:mm:ss"));
    // Equal loss keeps the first format of the list.
    EXPECT_EQ(DisplayFormat::choose(QTime(0, 0, 1, 500), formats), QString("mm:ss"));
    EXPECT_EQ(DisplayFormat::choose(QTime(1, 0, 0), {}), QString());
}

// ---- timeline slider -------------------------------------------------------------------------------------------

class TimelineSlider : public ::testing::Test
{
protected:
    void SetUp() override
    {
        slider.setOrientation(Qt::Horizontal);
        slider.resize(1012, 20);
    }
    VTimelineSlider slider {nullptr};
};

TEST_F(TimelineSlider, MapsTimesOntoThousandPositions)
{
    slider.setTimeRange(0, 10000);
    QSignalSpy spy(&slider, &VTimelineSlider::timeChanged);
    slider.setTime(2500);
    EXPECT_EQ(slider.value(), 250);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toLongLong(), 2500);

    slider.setTime(20000);
    EXPECT_EQ(slider.value(), 1000);
    EXPECT_EQ(slider.time(), 10000);
    slider.setTime(-5);
    EXPECT_EQ(slider.value(), 0);
}

TEST_F(TimelineSlider, SetTimeQuantizesToPositions)
{
    slider.setTimeRange(0, 10000);
    slider.setTime(5000);
    ASSERT_EQ(slider.value(), 500);
    QSignalSpy spy(&slider, &VTimelineSlider::timeChanged);
    slider.setTime(5004);
    EXPECT_EQ(slider.value(), 500);
    EXPECT_EQ(slider.time(), 5000);
    EXPECT_EQ(spy.count(), 0);
    slider.setTime(5006);
    EXPECT_EQ(slider.value(), 501);
    EXPECT_EQ(slider.time(), 5010);
    // Halves round up.
    slider.setTime(5015);
    EXPECT_EQ(slider.value(), 502);
}

TEST_F(TimelineSlider, SpanStartsAtTheStartTime)
{
    slider.setTimeRange(2000, 4000);
    slider.setTime(3000);
    EXPECT_EQ(slider.value(), 500);
    EXPECT_EQ(slider.time(), 3000);
    EXPECT_EQ(slider.position2time(0), 2000);
    EXPECT_EQ(slider.position2time(2000), 4000); // positions are bounded before mapping
}

TEST_F(TimelineSlider, ZoomedBoundsFillTheSliderAndReportExactly)
{
    slider.setTimeRange(0, 10000);
    slider.setBoundRange(2000, 4000);
    slider.setTime(3000);
    EXPECT_EQ(slider.value(), 500);
    EXPECT_EQ(slider.position2time(0), 2000);
    EXPECT_EQ(slider.position2time(1000), 4000);
    slider.setTime(9000);
    EXPECT_EQ(slider.value(), 1000);
    EXPECT_EQ(slider.time(), 4000);
}

TEST_F(TimelineSlider, LimitedBoundsStopTheDefaultThumb)
{
    slider.setTimeRange(0, 10000);
    slider.setBoundingMode(VTimelineSlider::LimitToBounds);
    slider.setBoundRange(2000, 4000);
    slider.setTime(3000);
    EXPECT_EQ(slider.value(), 300);

    VSliderThumb* thumb = slider.defaultThumb();
    thumb->setValue(100);
    EXPECT_EQ(thumb->value(), 200);
    EXPECT_EQ(slider.time(), 2000);
    thumb->setValue(900);
    EXPECT_EQ(thumb->value(), 400);
    EXPECT_EQ(slider.time(), 4000);

    slider.removeBoundRange();
    EXPECT_EQ(slider.leftBound(), -1);
    thumb->setValue(900);
    EXPECT_EQ(slider.time(), 9000);
}

TEST_F(TimelineSlider, EmptyTimeRangeMapsEverythingToZero)
{
    slider.setTimeRange(5000, 5000);
    for (qlonglong t : {0LL, 5000LL, 99999LL})
        EXPECT_EQ(slider.time2position(t), 0);
    // An empty slider range must not divide by zero either.
    slider.setRange(0, 0);
    EXPECT_EQ(slider.position2time(0), 5000);
}

TEST_F(TimelineSlider, ResetReturnsToZeroSilently)
{
    slider.setTimeRange(0, 10000);
    slider.setTime(7000);
    QSignalSpy spy(&slider, &VTimelineSlider::timeChanged);
    slider.reset();
    EXPECT_EQ(slider.value(), 0);
    EXPECT_EQ(slider.time(), 0);
    EXPECT_EQ(slider.defaultThumb()->value(), 0);
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(TimelineSlider, HoverTextMeasuresFromTheSpanStart)
{
    slider.setTimeRange(0, 10000);
    EXPECT_EQ(slider.hoverText(0), QString("00:00:00"));
    EXPECT_EQ(slider.hoverText(506), QString("00:00:05"));
    EXPECT_EQ(slider.hoverText(1011), QString("00:00:10"));
    slider.setBoundRange(2000, 4000);
    EXPECT_EQ(slider.hoverText(1011), QString("00:00:02"));
    slider.setDisplayFormatList({"ss", "mm:ss"});
    EXPECT_EQ(slider.hoverText(1011), QString("02"));
}

TEST_F(TimelineSlider, DraggingTheGrooveReportsTimes)
{
    slider.setTimeRange(0, 10000);
    slider.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&slider));
    QSignalSpy spy(&slider, &VTimelineSlider::timeChanged);
    QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(506, 10));
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(506, 10));
    EXPECT_EQ(slider.value(), 500);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toLongLong(), 5000);
}

// ---- time edit -------------------------------------------------------------------------------------------------

class TimeEdit : public ::testing::Test
{
protected:
    void SetUp() override
    {
        edit.setDisplayFormat("hh:mm:ss");
        edit.setTime(QTime(12, 34, 56));
        edit.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
        edit.setFocus();
    }
    QLineEdit* line() { return edit.findChild<QLineEdit*>(); }

    VTimeEdit edit {nullptr};
};

TEST_F(TimeEdit, DeletedDigitBecomesZeroInPlace)
{
    line()->setCursorPosition(5); // after the 4
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.time(), QTime(12, 30, 56));
    EXPECT_EQ(line()->text(), QString("12:30:56"));
    EXPECT_EQ(line()->cursorPosition(), 4);
}

TEST_F(TimeEdit, ForwardDeletionAlsoKeepsTheDigitsInPlace)
{
    line()->setCursorPosition(3); // before the 3
    QTest::keyClick(&edit, Qt::Key_Delete);
    EXPECT_EQ(edit.time(), QTime(12, 4, 56));
    EXPECT_EQ(line()->text(), QString("12:04:56"));
    EXPECT_EQ(line()->cursorPosition(), 3);
}

TEST_F(TimeEdit, TypedDigitOverwritesAndMovesOn)
{
    line()->setCursorPosition(3); // before the 3
    QTest::keyClick(&edit, Qt::Key_7); // 12:74:56 does not parse
    EXPECT_EQ(edit.time(), QTime(12, 34, 56));
    EXPECT_EQ(line()->cursorPosition(), 3);

    QTest::keyClick(&edit, Qt::Key_2);
    EXPECT_EQ(edit.time(), QTime(12, 24, 56));
    EXPECT_EQ(line()->cursorPosition(), 4);

    line()->setCursorPosition(2); // in front of a colon
    QTest::keyClick(&edit, Qt::Key_9);
    EXPECT_EQ(edit.time(), QTime(12, 24, 56));
    EXPECT_EQ(line()->cursorPosition(), 3);
}

TEST_F(TimeEdit, EnterGivesUpTheFocus)
{
    QSignalSpy spy(&edit, &VTimeEdit::EnterPressed);
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_FALSE(edit.hasFocus());
}

struct StepCase
{
    QTime from;
    QDateTimeEdit::Section section;
    int steps;
    QTime maximum;
    QTime expected;
};

TEST(VTimeEdit, StepsNeverWrapAroundMidnight)
{
    const StepCase cases[] = {
        {QTime(0, 30), QDateTimeEdit::HourSection, -1, QTime(23, 59, 59, 999), QTime(0, 0)},
        {QTime(23, 30), QDateTimeEdit::HourSection, 1, QTime(23, 59, 59, 999), QTime(23, 59, 59, 999)},
        {QTime(0, 30), QDateTimeEdit::HourSection, 1, QTime(1, 0), QTime(1, 0)},
        {QTime(0, 30), QDateTimeEdit::MinuteSection, 5, QTime(23, 59, 59, 999), QTime(0, 35)},
        {QTime(0, 0, 10), QDateTimeEdit::SecondSection, -3, QTime(23, 59, 59, 999), QTime(0, 0, 7)},
        {QTime(0, 0, 0, 500), QDateTimeEdit::MSecSection, 2, QTime(23, 59, 59, 999), QTime(0, 0, 0, 520)},
        {QTime(12, 0), QDateTimeEdit::HourSection, -100000, QTime(23, 59, 59, 999), QTime(0, 0)},
    };
    for (const StepCase& c : cases) {
        VTimeEdit edit(nullptr);
        edit.setDisplayFormat("hh:mm:ss.zzz");
        edit.setMSecStep(10);
        edit.setMaximumTime(c.maximum);
        edit.setTime(c.from);
        edit.setCurrentSection(c.section);
        edit.stepBy(c.steps);
        EXPECT_EQ(edit.time(), c.expected) << c.from.toString().toStdString() << " by " << c.steps;
    }
}

TEST(VTimeEdit, FormatFollowsTheTimeWithoutFocusAndTheMaximumWithFocus)
{
    VTimeEdit edit(nullptr);
    edit.setDisplayFormatList({"mm:ss", "hh:mm:ss"});
    edit.setTime(QTime(0, 59, 59));
    EXPECT_EQ(edit.displayFormat(), QString("mm:ss"));
    edit.setTime(QTime(1, 0, 0));
    EXPECT_EQ(edit.displayFormat(), QString("hh:mm:ss"));

    edit.setMaximumTime(QTime(0, 10, 0));
    edit.setProperty("forceMaxtimeFormat", true);
    edit.setTime(QTime(0, 5, 0));
    edit.updateStyle();
    EXPECT_EQ(edit.displayFormat(), QString("mm:ss"));
    edit.setMaximumTime(QTime(2, 0, 0));
    edit.updateStyle();
    EXPECT_EQ(edit.displayFormat(), QString("hh:mm:ss"));
}

TEST(VTimeEdit, ShrinkWidthFitsTheText)
{
    VTimeEdit edit(nullptr);
    edit.setDisplayFormat("hh:mm:ss");
    edit.setStyleTag("shrinkWidth");
    const int expected = edit.fontMetrics().horizontalAdvance(edit.findChild<QLineEdit*>()->text()) + 4;
    EXPECT_EQ(edit.minimumWidth(), expected);
    EXPECT_EQ(edit.maximumWidth(), expected);
}

TEST(VTimeEdit, WheelOverAnUnfocusedFieldGoesToTheParent)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* other = new QLineEdit(&window);
    auto* edit = new VTimeEdit(&window);
    edit->setDisplayFormat("hh:mm:ss");
    edit->setTime(QTime(1, 0, 0));
    layout->addWidget(other);
    layout->addWidget(edit);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    other->setFocus();
    ASSERT_FALSE(edit->hasFocus());

    EXPECT_FALSE(sendWheel(edit, -120));
    EXPECT_EQ(edit->time(), QTime(1, 0, 0));

    // In focus the wheel steps the field (here the hour section down).
    edit->setFocus();
    edit->setCurrentSection(QDateTimeEdit::HourSection);
    EXPECT_TRUE(sendWheel(edit, -120));
    EXPECT_EQ(edit->time(), QTime(0, 0, 0));
}

} // namespace
