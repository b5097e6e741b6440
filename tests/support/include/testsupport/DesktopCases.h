#pragma once

#include <testsupport/X11Rig.h>

#include <QGuiApplication>
#include <QString>

#include <gtest/gtest.h>

#include <memory>

namespace Klipwerk::Test {

// Cases run on Qt's own X display (under the gl label every case has a server of its own), once
// without and once with a window manager: the parameter says whether openbox runs.
class WithAndWithoutWindowManager : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X display";
        if (managed()) {
            m_windowManager = std::make_unique<WindowManager>(display());
            KW_START_WINDOW_MANAGER(*m_windowManager);
        }
    }

    bool managed() const { return GetParam(); }
    static QString display() { return qEnvironmentVariable("DISPLAY"); }

private:
    std::unique_ptr<WindowManager> m_windowManager;
};

} // namespace Klipwerk::Test
