#include "libVQtUtil/WidgetTweaks.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

// After Qt: the X headers define macros that clash with Qt names.
#include <xcb/xcb.h>

namespace {

// Reads properties of any window from a connection of its own.
class Observer
{
public:
    Observer()
        : m_c(xcb_connect(nullptr, nullptr))
    { }
    ~Observer() { xcb_disconnect(m_c); }
    Observer(Observer const&) = delete;
    Observer& operator=(Observer const&) = delete;

    xcb_atom_t atom(const char* name)
    {
        xcb_intern_atom_reply_t* reply
            = xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, 0, std::strlen(name), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return atom;
    }

    std::vector<std::uint32_t> property(WId window, const char* name)
    {
        std::vector<std::uint32_t> values;
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            m_c, xcb_get_property(m_c, 0, xcb_window_t(window), atom(name), XCB_ATOM_ANY, 0, 64), nullptr);
        if (reply && reply->format == 32) {
            const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
            values.assign(data, data + xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
        return values;
    }

    // A window of this connection, destroyed at once: its id names no window any more.
    WId goneWindow()
    {
        const xcb_window_t id = xcb_generate_id(m_c);
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, id, screen->root, 0, 0, 10, 10, 0,
            XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        xcb_destroy_window(m_c, id);
        std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
        return id;
    }

private:
    xcb_connection_t* m_c;
};

bool Contains(std::vector<std::uint32_t> const& values, std::uint32_t value)
{
    for (std::uint32_t v : values) {
        if (v == value)
            return true;
    }
    return false;
}

// Counts the X errors that arrive on Qt's connection, where Qt would report them.
class ErrorCounter final : public QAbstractNativeEventFilter
{
public:
    ErrorCounter() { QCoreApplication::instance()->installNativeEventFilter(this); }
    ~ErrorCounter() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
    ErrorCounter(ErrorCounter const&) = delete;
    ErrorCounter& operator=(ErrorCounter const&) = delete;

    bool nativeEventFilter(QByteArray const& type, void* message, long*) override
    {
        if (type == "xcb_generic_event_t" && (static_cast<xcb_generic_event_t*>(message)->response_type & 0x7f) == 0)
            ++errors;
        return false;
    }
    int errors = 0;
};

class WindowHintsX11 : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "no X server";
    }
    Observer m_observer;
};

// Before mapping, the window carries the desktop and the sticky state itself, and keeps them when it shows.
TEST_F(WindowHintsX11, UnmappedWindowIsMarkedForAllDesktops)
{
    QWidget window;
    window.resize(100, 80);
    const WId id = window.winId(); // native, not yet mapped
    const std::uint32_t sticky = m_observer.atom("_NET_WM_STATE_STICKY");

    Vorlix::Util::SetWindowVisibleOnAllSpaces(id);
    Vorlix::Util::SetWindowVisibleOnAllSpaces(id); // twice: sticky still once

    EXPECT_EQ(m_observer.property(id, "_NET_WM_DESKTOP"), std::vector<std::uint32_t>{0xFFFFFFFF});
    const std::vector<std::uint32_t> states = m_observer.property(id, "_NET_WM_STATE");
    EXPECT_EQ(std::count(states.begin(), states.end(), sticky), 1);

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(Contains(m_observer.property(id, "_NET_WM_STATE"), sticky));
}

// A window that is gone, or a mapped one without a window manager to act on the request: nothing reaches
// Qt's X error reporting, nothing dies.
TEST_F(WindowHintsX11, ErrorsOfOtherWindowsAreTrapped)
{
    QWidget window;
    window.resize(100, 80);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const WId gone = m_observer.goneWindow();

    ErrorCounter counter;
    Vorlix::Util::SetWindowVisibleOnAllSpaces(window.winId());
    Vorlix::Util::SetWindowVisibleOnAllSpaces(gone);
    EXPECT_EQ(Vorlix::Util::GetWindowFrameExtents(gone), QMargins());
    EXPECT_EQ(Vorlix::Util::GetWindowFrameExtents(window.winId()), QMargins());
    QTest::qWait(100); // let any error event arrive
    EXPECT_EQ(counter.errors, 0);
}

} // namespace
