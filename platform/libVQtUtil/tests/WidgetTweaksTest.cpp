#include "libVQtUtil/WidgetTweaks.h"

#include <QApplication>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// The style sheet's rules that select on the property take effect as soon as the property is set, and stop when
// it changes again.
TEST(WidgetTweaks, ApplyingAStyleSetsThePropertyAndRestylesTheWidgetAtOnce)
{
    QString const sheet = qApp->styleSheet();
    qApp->setStyleSheet(QStringLiteral("QPushButton { color: #000000; }"
                                       "QPushButton[styleHint=\"activeButton\"] { color: #ff0000; }"
                                       "QPushButton[styleHint=\"normal\"] { color: #0000ff; }"));
    {
        QPushButton button(QStringLiteral("Export"));
        button.ensurePolished();
        ASSERT_EQ(button.palette().color(QPalette::ButtonText), QColor(0, 0, 0));
        struct Case
        {
            char const* value;
            QColor colour;
        } const cases[] = {
            {"activeButton", QColor(0xff, 0, 0)},
            {"normal", QColor(0, 0, 0xff)},
            {"activeButton", QColor(0xff, 0, 0)},
            {"", QColor(0, 0, 0)},
        };
        for (Case const& c : cases) {
            SCOPED_TRACE(c.value);
            Vorlix::Util::ApplyWidgetStyle(&button, QString::fromLatin1(c.value), "styleHint");
            EXPECT_EQ(button.property("styleHint").toString(), QString::fromLatin1(c.value));
            EXPECT_EQ(button.palette().color(QPalette::ButtonText), c.colour);
        }
        Vorlix::Util::ApplyWidgetStyle(nullptr, QStringLiteral("normal"), "styleHint"); // no widget: nothing
    }
    qApp->setStyleSheet(sheet);
}

TEST(WidgetTweaks, StyleReadsBackWhatWasApplied)
{
    QPushButton button;
    EXPECT_EQ(Vorlix::Util::GetWidgetStyle(&button, "SubStyle"), QString());
    Vorlix::Util::ApplyWidgetStyle(&button, QStringLiteral("SchedulerDisabled"), "SubStyle");
    EXPECT_EQ(Vorlix::Util::GetWidgetStyle(&button, "SubStyle"), QStringLiteral("SchedulerDisabled"));
    EXPECT_EQ(Vorlix::Util::GetWidgetStyle(&button, "OtherStyle"), QString());
    EXPECT_EQ(Vorlix::Util::GetWidgetStyle(nullptr, "SubStyle"), QString());
    EXPECT_EQ(Vorlix::Util::GetWidgetStyle(&button, nullptr), QString());
}

// Rectangles between screen and widget coordinates, for a window and a widget nested inside it.
TEST(WidgetTweaks, RectanglesMapBetweenScreenAndWidget)
{
    QWidget window;
    window.setGeometry(100, 200, 400, 300);
    QWidget frame(&window);
    frame.setGeometry(10, 20, 200, 100);
    QWidget inner(&frame);
    inner.setGeometry(5, 6, 50, 40);
    window.show();

    EXPECT_EQ(Vorlix::Util::GetGlobalWidgetRect(window), QRect(100, 200, 400, 300));
    EXPECT_EQ(Vorlix::Util::GetGlobalWidgetRect(inner), QRect(115, 226, 50, 40));
    EXPECT_EQ(Vorlix::Util::GetGlobalWidgetRect(&inner), QRect(115, 226, 50, 40));
    EXPECT_EQ(Vorlix::Util::GetGlobalWidgetRect(nullptr), QRect());

    struct Case
    {
        QWidget const* widget;
        QRect global;
        QRect local;
    } const cases[] = {
        {&window, QRect(100, 200, 400, 300), QRect(0, 0, 400, 300)},
        {&window, QRect(0, 0, 50, 50), QRect(-100, -200, 50, 50)},
        {&frame, QRect(110, 220, 1, 1), QRect(0, 0, 1, 1)},
        {&inner, QRect(115, 226, 50, 40), QRect(0, 0, 50, 40)},
        {&inner, QRect(120, 230, 1000, 2000), QRect(5, 4, 1000, 2000)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.widget == &window ? "window" : c.widget == &frame ? "frame" : "inner");
        EXPECT_EQ(Vorlix::Util::GetWidgetRect(*c.widget, c.global), c.local);
        // And back.
        EXPECT_EQ(QRect(c.widget->mapToGlobal(c.local.topLeft()), c.local.size()), c.global);
    }
}

// Off X11 the window hints have nothing to talk to: no crash, no native window made, no decoration.
TEST(WidgetTweaks, WindowHintsDoNothingOffscreen)
{
    ASSERT_NE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QWidget window;
    window.show();
    Vorlix::Util::SetWindowVisibleOnAllSpaces(window.winId());
    Vorlix::Util::SetWindowVisibleOnAllSpaces(0);
    Vorlix::Util::setHasShadow(window.winId(), false);
    EXPECT_EQ(Vorlix::Util::GetWindowFrameExtents(window.winId()), QMargins());
}

} // namespace
