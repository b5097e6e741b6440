#include "libVQtUi/WidgetColorPickerButton.h"

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

using Vorlix::Gui::WidgetColorPickerButton;

// The same cases run a second time with every window at twice the scale, where a widget's pixels are
// four device pixels each.
#ifndef PICKER_SUITE
#define PICKER_SUITE WidgetColorPickerButton
#endif

namespace {

// Red on its left half (x < 50), blue on its right; counts the mouse presses and releases it receives.
class TwoColours : public QWidget
{
public:
    explicit TwoColours(QWidget* parent)
        : QWidget(parent)
    {
        resize(100, 60);
    }
    int clicks = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(0, 0, 50, 60, Qt::red);
        painter.fillRect(50, 0, 50, 60, Qt::blue);
    }
    void mousePressEvent(QMouseEvent*) override { ++clicks; }
    void mouseReleaseEvent(QMouseEvent*) override { ++clicks; }
};

// A window whose target does not sit at its corner, so that positions have to be mapped.
struct Stage
{
    Stage()
    {
        window.resize(300, 200);
        target = new TwoColours(&window);
        target->move(30, 20);
        button.setTargetWidget(target);
        window.show();
        button.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&button));
        for (auto signal : {&WidgetColorPickerButton::pickingStopped, &WidgetColorPickerButton::pickingFinished}) {
            QObject::connect(&button, signal, [this, signal] {
                events << (signal == &WidgetColorPickerButton::pickingStopped ? "stopped" : "finished");
            });
        }
        QObject::connect(
            &button, &WidgetColorPickerButton::colorChanged, [this](QColor c) { events << "changed " + c.name(); });
        QObject::connect(
            &button, &WidgetColorPickerButton::colorPicked, [this](QColor c) { events << "picked " + c.name(); });
        QObject::connect(
            &button, &WidgetColorPickerButton::colorHovered, [this](QColor c) { events << "hovered " + c.name(); });
    }

    QWidget window;
    TwoColours* target = nullptr;
    WidgetColorPickerButton button;
    QStringList events;
};

void move(QWidget* widget, QPoint pos)
{
    QMouseEvent event(QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

TEST(PICKER_SUITE, ALeftClickOnTheTargetTakesTheColourOfThePixelUnderIt)
{
    struct Case
    {
        char const* name;
        QPoint at;
        QColor expected;
    };
    Case const cases[] = {
        {"the last red column", {49, 30}, Qt::red},
        {"the first blue column", {50, 5}, Qt::blue},
        {"the bottom right pixel", {99, 59}, Qt::blue},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Stage stage;
        EXPECT_EQ(stage.button.colorAt(c.at), c.expected);
        EXPECT_FALSE(stage.button.colorAt(QPoint(100, 30)).isValid()) << "outside the target";
        QSignalSpy started(&stage.button, &WidgetColorPickerButton::pickingStarted);
        QTest::mouseClick(&stage.button, Qt::LeftButton);
        EXPECT_TRUE(stage.button.isPicking());
        EXPECT_EQ(started.count(), 1);
        EXPECT_TRUE(stage.button.property("picking").toBool());

        move(stage.target, c.at);
        QTest::mouseClick(stage.target, Qt::LeftButton, {}, c.at);

        EXPECT_FALSE(stage.button.isPicking());
        EXPECT_FALSE(stage.button.property("picking").toBool());
        EXPECT_EQ(stage.button.color(), c.expected);
        EXPECT_EQ(stage.events,
            (QStringList {"hovered " + c.expected.name(), "stopped", "finished", "changed " + c.expected.name(),
                "picked " + c.expected.name()}));
        EXPECT_EQ(stage.target->clicks, 0) << "the target never sees the picking click";
    }
}

TEST(PICKER_SUITE, PicksFromAGraphicsViewClickedOnItsViewport)
{
    Stage stage;
    QGraphicsScene scene(0, 0, 200, 100);
    scene.setBackgroundBrush(Qt::black);
    scene.addRect(100, 0, 100, 100, Qt::NoPen, QColor(0, 200, 0));
    QGraphicsView view(&scene, &stage.window);
    view.setFrameShape(QFrame::NoFrame);
    view.setGeometry(60, 90, 200, 100);
    view.show();
    stage.button.setTargetWidget(&view);

    stage.button.startPicking();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(150, 50));
    EXPECT_EQ(stage.button.color(), QColor(0, 200, 0));
    EXPECT_FALSE(stage.button.isPicking());
}

TEST(PICKER_SUITE, EscapeARightClickOrAClickElsewhereCancelWithoutAColour)
{
    struct Case
    {
        char const* name;
        std::function<void(Stage&)> act;
    };
    Case const cases[] = {
        {"Escape", [](Stage& s) { QTest::keyClick(s.target, Qt::Key_Escape); }},
        {"a right click on the target",
            [](Stage& s) {
                QTest::mouseClick(s.target, Qt::RightButton, {}, {10, 10});
            }},
        {"a click on the button", [](Stage& s) { QTest::mouseClick(&s.button, Qt::LeftButton); }},
        {"a click beside the target",
            [](Stage& s) {
                QTest::mouseClick(&s.window, Qt::LeftButton, {}, {250, 150});
            }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Stage stage;
        stage.button.setColor(Qt::green);
        stage.events.clear();
        stage.button.startPicking();
        ASSERT_TRUE(stage.button.isPicking());

        c.act(stage);

        EXPECT_FALSE(stage.button.isPicking());
        EXPECT_EQ(stage.button.color(), QColor(Qt::green));
        EXPECT_EQ(stage.events, (QStringList {"stopped", "finished"}));
        EXPECT_EQ(stage.target->clicks, 0);
    }
}

TEST(PICKER_SUITE, PicksOnlyWhileItHasATarget)
{
    Stage stage;
    QSignalSpy started(&stage.button, &WidgetColorPickerButton::pickingStarted);
    stage.button.setTargetWidget(nullptr);
    QTest::mouseClick(&stage.button, Qt::LeftButton);
    stage.button.startPicking();
    EXPECT_FALSE(stage.button.isPicking());
    EXPECT_EQ(started.count(), 0);

    // A target that goes while picking ends it.
    auto* target = new TwoColours(&stage.window);
    stage.button.setTargetWidget(target);
    stage.button.startPicking();
    ASSERT_TRUE(stage.button.isPicking()) << "a target not shown yet is picked from once it is";
    target->show();
    QTest::mouseClick(target, Qt::LeftButton, {}, {60, 10});
    EXPECT_EQ(stage.button.color(), QColor(Qt::blue));
    stage.events.clear();
    stage.button.startPicking();
    delete target;
    EXPECT_FALSE(stage.button.isPicking());
    EXPECT_EQ(stage.events, (QStringList {"stopped", "finished"}));
    EXPECT_EQ(stage.button.targetWidget(), nullptr);
}

} // namespace
