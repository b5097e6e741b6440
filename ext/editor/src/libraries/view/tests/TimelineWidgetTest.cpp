#include "Timeline/TimelineGraphicsView.h"
#include "Timeline/TimelineWidget.h"

#include "Format.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(TimelineWidget, TwentyEightZoomStepsClampedAndNamed)
{
    TimelineWidget widget;
    EXPECT_EQ(widget.scalesCount(), 28);
    EXPECT_EQ(widget.defaultScale(), 17);
    QSignalSpy steps(&widget, qOverload<int>(&TimelineWidget::scaleChanged));
    QSignalSpy texts(&widget, qOverload<QString>(&TimelineWidget::scaleChanged));
    struct Row
    {
        int asked;
        int index;
        qint64 interval;
        const char* text;
    };
    for (Row const& row : {Row {-5, 0, 3600000, "1h"}, Row {99, 27, 40, "40ms"}, Row {17, 17, 5000, "5s"},
             Row {10, 10, 90000, "1m 30s"}, Row {21, 21, 1500, "1s 500ms"}}) {
        widget.setScale(row.asked);
        EXPECT_EQ(widget.scale(), row.index) << row.asked;
        EXPECT_EQ(widget.currentScale().first, row.interval) << row.asked;
        EXPECT_DOUBLE_EQ(widget.currentScale().second, row.interval / 100.0) << row.asked;
        EXPECT_EQ(steps.takeLast().at(0).toInt(), row.index);
        EXPECT_EQ(texts.takeLast().at(0).toString(), QString::fromLatin1(row.text));
    }
    widget.setScale(27);
    widget.zoomIn();
    EXPECT_EQ(widget.scale(), 27) << "zooming in at the end re-emits the same step";
    EXPECT_EQ(steps.count(), 2);
    EXPECT_EQ(Format::formatSignificant(0), QString());
}

TEST(TimelineWidget, OffersItsShortcutsEvenWhenEmpty)
{
    TimelineWidget widget;
    int application = 0;
    int local = 0;
    for (QShortcut* shortcut : widget.findChildren<QShortcut*>()) {
        if (shortcut->context() == Qt::ApplicationShortcut) {
            ++application;
            EXPECT_EQ(shortcut->key(), QKeySequence(Qt::CTRL + Qt::Key_T)) << "only the key frame works everywhere";
        } else {
            ++local;
        }
    }
    EXPECT_EQ(application, 1);
    EXPECT_EQ(local, 4);
}

TEST(TimelineGraphicsView, AViewGoneMidPanGivesTheCursorBack)
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    auto* view = new TimelineGraphicsView;
    view->resize(300, 200);
    view->show();
    QPoint const at(100, 100);
    QMouseEvent press(QEvent::MouseButtonPress, at, view->viewport()->mapToGlobal(at), Qt::MiddleButton,
        Qt::MiddleButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &press);
    ASSERT_TRUE(view->isPanning());
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    delete view;
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Counts the paints a widget gets.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

TEST(TimelineScrollBar, ARangeChangeRepaintsWheneverThePictureChanges)
{
    TimelineGraphicsView view;
    EXPECT_NE(qobject_cast<TimelineScrollBar*>(view.horizontalScrollBar()), nullptr);

    struct Row
    {
        const char* name;
        int value;
        int maximumBefore;
        int maximumAfter;
        bool repaints; // whether the picture is known to change
        bool mayKeep;  // whether the picture is known to stay
    };
    // A 400 pixels wide bar: a long range gives its slider the least size.
    for (Row const& row : {
             Row {"a long range grows a little at its start", 0, 1000000, 1000500, false, true},
             Row {"a long range shrinks a little at its start", 0, 1000500, 1000000, false, true},
             Row {"a short range grows", 0, 100, 200, true, false},
             Row {"a long range grows a lot", 0, 1000, 1000000, true, false},
             Row {"the range empties", 0, 100, 0, true, false},
             Row {"an empty range fills", 0, 0, 100, true, false},
             Row {"the end grows away from a bar at its end", 1000000, 1000000, 1000500, false, false},
             Row {"the range shrinks under a bar in its middle", 500000, 1000000, 600000, true, false},
         }) {
        SCOPED_TRACE(row.name);
        TimelineScrollBar bar(Qt::Horizontal);
        bar.resize(400, 16);
        bar.setPageStep(1000);
        bar.setRange(0, row.maximumBefore);
        bar.setValue(row.value);
        bar.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
        QApplication::processEvents();
        QImage const before = bar.grab().toImage();
        PaintCounter counter(&bar);
        bar.setRange(0, row.maximumAfter);
        QApplication::processEvents();
        // Counted before the grab, which paints too.
        int const paints = counter.paints;
        QImage const after = bar.grab().toImage();
        if (row.repaints) {
            EXPECT_NE(before, after) << "the case should change the picture";
        }
        if (row.mayKeep) {
            EXPECT_EQ(before, after) << "the case should keep the picture";
            EXPECT_EQ(paints, 0) << "an unchanged picture is not painted again";
        }
        if (before != after) {
            EXPECT_GE(paints, 1) << "a changed picture is shown";
        }
        // What is on screen after the change is what a bar made in this state shows.
        TimelineScrollBar fresh(Qt::Horizontal);
        fresh.resize(400, 16);
        fresh.setPageStep(1000);
        fresh.setRange(0, row.maximumAfter);
        fresh.setValue(bar.value());
        EXPECT_EQ(fresh.grab().toImage(), after);
    }
}

} // namespace
