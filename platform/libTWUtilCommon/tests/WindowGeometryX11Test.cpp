#include "libTWUtilCommon/WindowGeometry.h"

#include <QGuiApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

// After Qt: the X headers define macros that clash with Qt names.
#include <xcb/xcb.h>

using Vorlix::Tarnwell::GetExtendedWindowFrameGeometry;
using Vorlix::Tarnwell::GetWindowFrameGeometry;

namespace {

// Writes _NET_FRAME_EXTENTS (left, right, top, bottom) on the window from a connection of its own, as a window
// manager would.
void WriteFrameExtents(WId window, std::uint32_t const (&extents)[4])
{
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    ASSERT_FALSE(xcb_connection_has_error(c));
    const char name[] = "_NET_FRAME_EXTENTS";
    xcb_intern_atom_reply_t* atom
        = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr);
    ASSERT_NE(atom, nullptr);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(window), atom->atom, XCB_ATOM_CARDINAL, 32, 4, extents);
    std::free(atom);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); // a round trip: written
    xcb_disconnect(c);
}

class WindowGeometryX11 : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "no X server";
        // Override-redirect: no window manager may come and decorate it.
        m_window.setWindowFlags(Qt::Window | Qt::BypassWindowManagerHint);
        m_window.setGeometry(60, 80, 240, 160);
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    }

    QWidget m_window;
};

TEST_F(WindowGeometryX11, WithoutWindowManagerTheFrameIsTheClientArea)
{
    EXPECT_EQ(GetWindowFrameGeometry(&m_window), m_window.geometry());
    EXPECT_EQ(GetWindowFrameGeometry(&m_window), QRect(60, 80, 240, 160));
    EXPECT_EQ(GetExtendedWindowFrameGeometry(&m_window), GetWindowFrameGeometry(&m_window));
}

TEST_F(WindowGeometryX11, ReportedDecorationSurroundsTheClientArea)
{
    WriteFrameExtents(m_window.winId(), {3, 5, 22, 7});
    const QRect client = m_window.geometry();
    const QRect expected(client.left() - 3, client.top() - 22, client.width() + 3 + 5, client.height() + 22 + 7);
    EXPECT_EQ(GetWindowFrameGeometry(&m_window), expected);
    EXPECT_TRUE(GetExtendedWindowFrameGeometry(&m_window).contains(expected));
}

} // namespace
