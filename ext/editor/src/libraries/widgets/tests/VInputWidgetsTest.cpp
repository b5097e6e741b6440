#include "VCustomSlider.h"
#include "VDoubleSlider.h"
#include "VDoubleSpinBox.h"
#include "VFrame.h"
#include "SceneAccessibility.h"
#include "VSliderButton.h"
#include "VSpinBox.h"
#include "VStackedWidget.h"
#include "WheelEvents.h"

#include <QAccessible>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A window with a second focusable field, so that the widget under test can be left without focus.
class FocusWindow : public ::testing::Test
{
protected:
    template <typename W> W* add(W* widget)
    {
        layout->addWidget(widget);
        return widget;
    }
    void showWindow()
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        other->setFocus();
    }

    QWidget window;
    QVBoxLayout* layout = new QVBoxLayout(&window);
    QLineEdit* other = add(new QLineEdit);
};

TEST_F(FocusWindow, SpinBoxTakesTheWheelOnlyInFocus)
{
    auto* spin = add(new VSpinBox);
    spin->setRange(0, 10);
    spin->setValue(5);
    spin->setEditableInFocus(true);
    showWindow();

    EXPECT_FALSE(sendWheel(spin, 120));
    EXPECT_EQ(spin->value(), 5);
    QTest::mouseClick(spin, Qt::LeftButton);
    ASSERT_TRUE(spin->hasFocus());
    sendWheel(spin, 120);
    EXPECT_EQ(spin->value(), 6);

    spin->setEditableInFocus(false);
    other->setFocus();
    sendWheel(spin, 120);
    EXPECT_EQ(spin->value(), 7);
}

TEST_F(FocusWindow, DoubleSpinBoxTakesTheWheelOnlyInFocus)
{
    auto* spin = add(new VDoubleSpinBox);
    spin->setRange(0, 10);
    spin->setSingleStep(0.5);
    spin->setValue(5);
    spin->setEditableInFocus(true);
    showWindow();
    EXPECT_FALSE(sendWheel(spin, 120));
    EXPECT_DOUBLE_EQ(spin->value(), 5.0);
    spin->setFocus();
    sendWheel(spin, 120);
    EXPECT_DOUBLE_EQ(spin->value(), 5.5);
}

TEST_F(FocusWindow, CustomSliderSwallowsWheelTurnsPastItsEnds)
{
    auto* slider = add(new VCustomSlider(Qt::Horizontal));
    slider->setRange(0, 10);
    slider->setValue(10);
    slider->setEditableInFocus(true);
    showWindow();

    EXPECT_FALSE(sendWheel(slider, -120)); // no focus: goes to the panel
    EXPECT_EQ(slider->value(), 10);

    slider->setFocus();
    EXPECT_TRUE(sendWheel(slider, 120)); // at the maximum, upwards: swallowed
    EXPECT_EQ(slider->value(), 10);
    EXPECT_TRUE(sendWheel(slider, 0, QPoint(0, 3))); // a touchpad's pixel delta counts first
    EXPECT_EQ(slider->value(), 10);
    sendWheel(slider, -120);
    EXPECT_LT(slider->value(), 10);

    slider->setValue(0);
    EXPECT_TRUE(sendWheel(slider, -120));
    EXPECT_EQ(slider->value(), 0);

    slider->setEditableInFocus(false);
    other->setFocus();
    sendWheel(slider, 120);
    EXPECT_GT(slider->value(), 0);
}

TEST(VDoubleSlider, ReadsItsPositionThroughTheMultiplier)
{
    VDoubleSlider slider(Qt::Horizontal);
    slider.setRange(0, 100);
    QSignalSpy spy(&slider, &VDoubleSlider::doubleValueChanged);
    slider.setMultiplier(0.5);
    slider.setValue(7);
    EXPECT_DOUBLE_EQ(slider.doubleValue(), 3.5);
    ASSERT_EQ(spy.count(), 2);
    EXPECT_DOUBLE_EQ(spy.last().at(0).toDouble(), 3.5);

    slider.setDoubleValue(3.6);
    EXPECT_EQ(slider.value(), 7);
    slider.setMultiplier(0);
    slider.setMultiplier(1e-13);
    EXPECT_DOUBLE_EQ(slider.multiplier(), 0.5);
    slider.setDoubleValue(10.0);
    EXPECT_EQ(slider.value(), 20);
}

struct StepValidation
{
    double step;
    int decimals;
    const char* text;
    QValidator::State expected;
};

TEST(VDoubleSpinBox, RefusesValuesOffTheStep)
{
    const StepValidation cases[] = {
        {0.5, 2, "1.50", QValidator::Acceptable},
        {0.5, 2, "1.30", QValidator::Invalid},
        {0.05, 2, "1.15", QValidator::Acceptable}, // 1.15 * 100 is just below 115 in binary
        {0.05, 2, "1.17", QValidator::Invalid},
        {0.25, 2, "s 0.75 x", QValidator::Acceptable},
        // A step finer than the last decimal: every value that can be typed is a multiple.
        {0.001, 2, "1.37", QValidator::Acceptable},
    };
    for (const StepValidation& c : cases) {
        VDoubleSpinBox spin;
        spin.setRange(0, 100);
        spin.setDecimals(c.decimals);
        spin.setSingleStep(c.step);
        if (QString(c.text).startsWith("s ")) {
            spin.setPrefix("s ");
            spin.setSuffix(" x");
        }
        spin.setFixupWithStep(true);
        QString text = c.text;
        int position = 0;
        EXPECT_EQ(spin.validate(text, position), c.expected) << c.text << " step " << c.step;
    }

    VDoubleSpinBox plain;
    plain.setSingleStep(0.5);
    QString text = "1.30";
    int position = 0;
    EXPECT_EQ(plain.validate(text, position), QValidator::Acceptable);
}

TEST(VDoubleSpinBox, PureTextDropsPrefixAndSuffix)
{
    VDoubleSpinBox spin;
    spin.setPrefix("x");
    spin.setSuffix(" %");
    EXPECT_EQ(spin.pureText("x12.5 %"), QString("12.5"));
}

struct PageCase
{
    int value;
    int page;
    int shown;
};

TEST(VSliderButton, PageFollowsTheValue)
{
    VSliderButton button;
    EXPECT_EQ(button.currentPage(), 4);
    const PageCase cases[] = {{0, 0, 0}, {1, 1, 1}, {24, 1, 24}, {25, 2, 25}, {49, 2, 49}, {50, 3, 50}, {74, 3, 74},
        {75, 4, 75}, {100, 4, 100}, {150, 4, 100}, {-3, 0, 0}};
    QSignalSpy spy(&button, &VSliderButton::valueChanged);
    for (const PageCase& c : cases) {
        button.setValue(c.value);
        EXPECT_EQ(button.currentPage(), c.page) << c.value;
        EXPECT_EQ(button.value(), c.shown) << c.value;
        EXPECT_EQ(spy.last().at(0).toInt(), c.shown);
    }
    auto* stack = button.stack();
    EXPECT_EQ(stack->property("styleTag").toString(), QString("VSliderButtonMain"));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(stack->widget(i)->property("styleTag").toString(), QString("VSliderButton%1").arg(i));
}

TEST(VSliderButton, MutesAndRestores)
{
    VSliderButton button;
    button.setValue(60);
    QSignalSpy spy(&button, &VSliderButton::toggled);
    button.toggle(false);
    EXPECT_EQ(button.value(), 0);
    button.toggle(true);
    EXPECT_EQ(button.value(), 60);
    ASSERT_EQ(spy.count(), 2);
    EXPECT_FALSE(spy.at(0).at(0).toBool());
    EXPECT_TRUE(spy.at(1).at(0).toBool());

    // The plain toggle flips the state: on mutes, off restores.
    button.toggle();
    EXPECT_FALSE(button.isOn());
    EXPECT_EQ(button.value(), 0);
    button.toggle();
    EXPECT_TRUE(button.isOn());
    EXPECT_EQ(button.value(), 60);
}

TEST(VSliderButton, SliderPopsUpAboveTheButtonAndClosesOnFocusOut)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* other = new QLineEdit(&window);
    auto* button = new VSliderButton(&window);
    layout->addWidget(other);
    layout->addWidget(button);
    window.move(100, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    auto* first = qobject_cast<QToolButton*>(button->stack()->currentWidget());
    ASSERT_NE(first, nullptr);
    QTest::mouseClick(first, Qt::LeftButton);
    QFrame* frame = button->sliderFrame();
    ASSERT_TRUE(frame->isVisible());
    // Its bottom edge lies on the button's top edge (the platform may shift windows by their frame margins).
    const QPoint buttonTop = button->mapToGlobal(QPoint(0, 0));
    EXPECT_NEAR(frame->geometry().bottom() + 1, buttonTop.y(), 2);
    EXPECT_NEAR(frame->geometry().left(), buttonTop.x(), 2);
    EXPECT_EQ(frame->size(), QSize(button->width(), 120));
    EXPECT_TRUE(button->slider()->hasFocus());
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(qobject_cast<QToolButton*>(button->stack()->widget(i))->isChecked());

    // The slider moves the value.
    button->slider()->setValue(30);
    EXPECT_EQ(button->value(), 30);
    EXPECT_EQ(button->currentPage(), 2);

    QFocusEvent focusOut(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(button->slider(), &focusOut);
    EXPECT_FALSE(frame->isVisible());
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(qobject_cast<QToolButton*>(button->stack()->widget(i))->isChecked());
}

// Qt leaves pop-ups out of the application's windows, and the button does not list the frame among its parts:
// without help a screen reader would never reach the open slider.
TEST(VSliderButton, AScreenReaderFindsTheOpenSliderAmongTheProgramsWindowsByTheButtonsName)
{
    SceneAccessibility::install();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* button = new VSliderButton(&window);
    button->setToolTip(QStringLiteral("Volume"));
    layout->addWidget(button);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QAccessibleInterface* application = QAccessible::queryAccessibleInterface(qApp);
    ASSERT_NE(application, nullptr);
    auto const listed = [&] {
        QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(button->sliderFrame());
        return frame && application->indexOfChild(frame) >= 0;
    };
    EXPECT_FALSE(listed()) << "closed, it is not there";

    QTest::mouseClick(qobject_cast<QToolButton*>(button->stack()->currentWidget()), Qt::LeftButton);
    ASSERT_TRUE(button->sliderFrame()->isVisible());
    ASSERT_TRUE(listed()) << "open, it is a window of the program";
    QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(button->sliderFrame());
    EXPECT_EQ(frame->parent(), application);
    EXPECT_EQ(frame->text(QAccessible::Name), QStringLiteral("Volume"));
    ASSERT_EQ(frame->childCount(), 1);
    EXPECT_EQ(frame->child(0)->role(), QAccessible::Slider);
    EXPECT_EQ(frame->child(0)->text(QAccessible::Name), QStringLiteral("Volume"));

    button->sliderFrame()->hide();
    EXPECT_FALSE(listed());
}

TEST(VSliderButton, OnTopFrameIsAWindowOfItsOwn)
{
    QPointer<QFrame> frame;
    {
        VSliderButton button;
        frame = button.sliderFrame();
        button.setOnTop(true);
        EXPECT_EQ(frame->parent(), nullptr);
        EXPECT_EQ(frame->windowType(), Qt::SplashScreen);
        button.setOnTop(false);
        EXPECT_EQ(frame->parent(), &button);
        EXPECT_EQ(frame->windowType(), Qt::Popup);
        button.setOnTop(true);
        button.setShadow(false); // no window-manager switch here; only remembered
        EXPECT_FALSE(button.hasShadow());
    }
    EXPECT_TRUE(frame.isNull());
}

TEST(VFrame, LayoutPropertiesReadAndWriteTheLayout)
{
    VFrame bare;
    for (const char* name : {"layoutMargin", "layoutMarginLeft", "layoutSpacing", "layoutHSpacing", "layoutVSpacing"})
        EXPECT_EQ(bare.property(name).toInt(), -1) << name;
    bare.setLayoutMargin(3); // nothing to write to

    VFrame frame;
    auto* box = new QHBoxLayout(&frame);
    frame.setLayoutMargin(4);
    EXPECT_EQ(frame.layoutMargin(), 4);
    frame.setLayoutMarginLeft(2);
    EXPECT_EQ(frame.layoutMargin(), -1);
    EXPECT_EQ(box->contentsMargins(), QMargins(2, 4, 4, 4));
    frame.setProperty("layoutMarginBottom", 9);
    EXPECT_EQ(frame.layoutMarginBottom(), 9);
    frame.setLayoutHSpacing(7);
    EXPECT_EQ(box->spacing(), 7);
    EXPECT_EQ(frame.layoutVSpacing(), -1);

    VFrame grid;
    auto* gridLayout = new QGridLayout(&grid);
    grid.setLayoutHSpacing(5);
    grid.setLayoutVSpacing(6);
    EXPECT_EQ(gridLayout->horizontalSpacing(), 5);
    EXPECT_EQ(gridLayout->verticalSpacing(), 6);

    VFrame column;
    new QVBoxLayout(&column);
    column.setLayoutVSpacing(8);
    EXPECT_EQ(column.layoutVSpacing(), 8);
    EXPECT_EQ(column.layoutHSpacing(), -1);
}

TEST(VStackedWidget, FitsItsCurrentPage)
{
    VStackedWidget stack;
    auto* tall = new QLabel("a\nb\nc\nd\ne\nf");
    auto* small = new QLabel("g");
    stack.addWidget(tall);
    stack.addWidget(small);
    EXPECT_EQ(stack.sizeHint(), tall->minimumSizeHint());
    stack.setCurrentIndex(1);
    EXPECT_EQ(stack.sizeHint(), small->minimumSizeHint());
    EXPECT_EQ(stack.minimumSizeHint(), small->minimumSizeHint());

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* fitted = new VStackedWidget;
    auto* page1 = new QLabel("tall");
    page1->setMinimumHeight(300);
    auto* page2 = new QLabel("short");
    fitted->addWidget(page1);
    fitted->addWidget(page2);
    layout->addWidget(fitted);
    layout->addStretch();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_GE(fitted->height(), 300);
    fitted->setCurrentIndex(1);
    QApplication::processEvents();
    window.layout()->activate();
    EXPECT_LT(fitted->height(), 300);

    fitted->setAutoFit(false);
    EXPECT_GE(fitted->minimumSizeHint().height(), 300);
}

} // namespace
