#include <libTWApp/PowerManager.h>

#include <QGuiApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace {

// What another client of the X server sees of the screen saver.
class ScreenSaverProbe
{
public:
    ScreenSaverProbe()
        : m_display(XOpenDisplay(nullptr))
    { }
    ~ScreenSaverProbe()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    bool isOpen() const { return m_display != nullptr; }

    // Lets the server start the screen saver after a second without input; true when it did.
    bool startsWhenIdle()
    {
        XSetScreenSaver(m_display, 1, 0, DontPreferBlanking, AllowExposures);
        XForceScreenSaver(m_display, ScreenSaverReset);
        XSync(m_display, False);
        bool on = false;
        for (int waited = 0; waited < 2500 && !on; waited += 100) {
            QThread::msleep(100);
            on = state() == ScreenSaverOn;
        }
        XForceScreenSaver(m_display, ScreenSaverReset);
        XSync(m_display, False);
        return on;
    }

    int state() const
    {
        XScreenSaverInfo* info = XScreenSaverAllocInfo();
        XScreenSaverQueryInfo(m_display, DefaultRootWindow(m_display), info);
        int const state = info->state;
        XFree(info);
        return state;
    }

private:
    Display* m_display;
};

TEST(ScreenSaverTest, SuspendedWhileSleepIsDisabled)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    ScreenSaverProbe probe;
    ASSERT_TRUE(probe.isOpen());
    ASSERT_TRUE(probe.startsWhenIdle());

    Vorlix::App::PowerManager power;
    power.DisableSleep();
    EXPECT_FALSE(probe.startsWhenIdle()) << "the screen saver starts while sleep is disabled";
    power.EnableSleep();
    EXPECT_TRUE(probe.startsWhenIdle());
}

} // namespace
