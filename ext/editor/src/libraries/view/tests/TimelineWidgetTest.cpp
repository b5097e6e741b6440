#include "Timeline/TimelineGraphicsView.h"
#include "Timeline/TimelineWidget.h"

#include "Format.h"

#include <QApplication>
#include <QMouseEvent>
#include <QShortcut>
#include <QSignalSpy>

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

} // namespace
