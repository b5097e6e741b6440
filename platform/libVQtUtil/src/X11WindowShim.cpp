#include "X11WindowShim.h"

#include <QGuiApplication>
#include <QX11Info>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

// After Qt: the X headers define macros that clash with Qt names.
#include <xcb/xcb.h>

namespace Vorlix::Util::Detail {

namespace {

// "All desktops" in _NET_WM_DESKTOP.
constexpr std::uint32_t kAllDesktops = 0xFFFFFFFF;
constexpr std::uint32_t kNetWmStateAdd = 1;
// The request comes from a normal application.
constexpr std::uint32_t kSourceApplication = 1;

struct FreeDeleter
{
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

// Fetches a reply; an error (BadWindow for a window gone) is taken here, so it never reaches the event queue.
template <typename T, typename Cookie>
Reply<T> Fetch(T* (*reply)(xcb_connection_t*, Cookie, xcb_generic_error_t**), xcb_connection_t* c, Cookie cookie)
{
    xcb_generic_error_t* error = nullptr;
    Reply<T> result(reply(c, cookie, &error));
    if (error) {
        std::free(error);
        result.reset();
    }
    return result;
}

xcb_connection_t* Connection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    return QX11Info::connection();
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name)
{
    auto reply
        = Fetch(xcb_intern_atom_reply, c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Errors of checked requests come back here instead of reaching the event queue and its handlers.
bool Succeeded(xcb_connection_t* c, xcb_void_cookie_t cookie)
{
    Reply<xcb_generic_error_t> error(xcb_request_check(c, cookie));
    return !error;
}

// The window manager takes over the state of a window once it is mapped (or iconified: then it carries
// WM_STATE); before that the client writes the properties itself.
bool IsManaged(xcb_connection_t* c, xcb_window_t window, xcb_atom_t wmState, bool& gone)
{
    auto attributes = Fetch(xcb_get_window_attributes_reply, c, xcb_get_window_attributes(c, window));
    gone = !attributes;
    if (gone)
        return false;
    if (attributes->map_state != XCB_MAP_STATE_UNMAPPED)
        return true;
    auto state = Fetch(xcb_get_property_reply, c, xcb_get_property(c, 0, window, wmState, XCB_ATOM_ANY, 0, 2));
    return state && state->type != XCB_ATOM_NONE;
}

xcb_window_t RootOf(xcb_connection_t* c, xcb_window_t window)
{
    auto geometry = Fetch(xcb_get_geometry_reply, c, xcb_get_geometry(c, window));
    return geometry ? geometry->root : xcb_window_t(XCB_WINDOW_NONE);
}

bool SendToRoot(xcb_connection_t* c, xcb_window_t root, xcb_window_t window, xcb_atom_t type,
    std::uint32_t const (&data)[5])
{
    xcb_client_message_event_t event;
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = type;
    for (int i = 0; i < 5; ++i)
        event.data.data32[i] = data[i];
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    return Succeeded(c, xcb_send_event_checked(c, 0, root, mask, reinterpret_cast<const char*>(&event)));
}

} // namespace

bool X11ShowOnAllDesktops(std::uint32_t window)
{
    xcb_connection_t* c = Connection();
    if (!c || window == XCB_WINDOW_NONE)
        return false;
    const xcb_atom_t desktop = Atom(c, "_NET_WM_DESKTOP");
    const xcb_atom_t state = Atom(c, "_NET_WM_STATE");
    const xcb_atom_t sticky = Atom(c, "_NET_WM_STATE_STICKY");
    const xcb_atom_t wmState = Atom(c, "WM_STATE");
    if (desktop == XCB_ATOM_NONE || state == XCB_ATOM_NONE || sticky == XCB_ATOM_NONE)
        return false;

    bool gone = false;
    const bool managed = IsManaged(c, window, wmState, gone);
    if (gone)
        return false;

    if (managed) {
        const xcb_window_t root = RootOf(c, window);
        if (root == XCB_WINDOW_NONE)
            return false;
        const bool toAll = SendToRoot(c, root, window, desktop, {kAllDesktops, kSourceApplication, 0, 0, 0});
        const bool stuck = SendToRoot(c, root, window, state, {kNetWmStateAdd, sticky, 0, kSourceApplication, 0});
        return toAll && stuck;
    }

    if (!Succeeded(c, xcb_change_property_checked(
                          c, XCB_PROP_MODE_REPLACE, window, desktop, XCB_ATOM_CARDINAL, 32, 1, &kAllDesktops)))
        return false;
    // Keep the states already asked for (Qt writes some of its own before mapping); add sticky once.
    auto current = Fetch(xcb_get_property_reply, c, xcb_get_property(c, 0, window, state, XCB_ATOM_ATOM, 0, 1024));
    if (current && current->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(current.get()));
        const int count = xcb_get_property_value_length(current.get()) / 4;
        for (int i = 0; i < count; ++i) {
            if (atoms[i] == sticky)
                return true;
        }
    }
    return Succeeded(
        c, xcb_change_property_checked(c, XCB_PROP_MODE_APPEND, window, state, XCB_ATOM_ATOM, 32, 1, &sticky));
}

bool X11FrameExtents(std::uint32_t window, QMargins& extents)
{
    xcb_connection_t* c = Connection();
    if (!c || window == XCB_WINDOW_NONE)
        return false;
    const xcb_atom_t frameExtents = Atom(c, "_NET_FRAME_EXTENTS");
    if (frameExtents == XCB_ATOM_NONE)
        return false;
    auto reply = Fetch(xcb_get_property_reply, c, xcb_get_property(c, 0, window, frameExtents, XCB_ATOM_CARDINAL, 0, 4));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 16)
        return false;
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // A window manager that reports nonsense is not trusted with the geometry.
    for (int i = 0; i < 4; ++i) {
        if (values[i] > 10000)
            return false;
    }
    // The property's order is left, right, top, bottom.
    extents = QMargins(int(values[0]), int(values[2]), int(values[1]), int(values[3]));
    return true;
}

} // namespace Vorlix::Util::Detail
