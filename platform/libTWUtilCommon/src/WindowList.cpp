#include "libTWUtilCommon/WindowList.h"

#include <QGuiApplication>
#include <QX11Info>

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <memory>
#include <unordered_map>

// Last: the X headers define macros that clash with Qt names.
#include <X11/Xlib.h>
#include <X11/extensions/XRes.h>
#include <xcb/xcb.h>

namespace Vorlix::Util {

namespace {

std::function<void()>& listHook()
{
    static std::function<void()> hook;
    return hook;
}

// Caps for other clients' properties, in 32-bit units.
constexpr uint32_t TextCap = 1024; // 4 KiB of name or class
constexpr uint32_t AtomCap = 32;
// Manager frames nest the client a few levels down at most.
constexpr int FrameDepth = 4;

enum AtomId {
    WmState,
    NetWmName,
    Utf8String,
    NetWmPid,
    NetWmWindowType,
    NetFrameExtents,
    TypeDesktop,
    TypeDock,
    TypeToolbar,
    TypeMenu,
    TypeUtility,
    TypeSplash,
    TypeDialog,
    TypeNotification,
    TypeTooltip,
    AtomCount
};

const std::array<const char*, AtomCount> AtomNames {"WM_STATE", "_NET_WM_NAME", "UTF8_STRING", "_NET_WM_PID",
    "_NET_WM_WINDOW_TYPE", "_NET_FRAME_EXTENTS", "_NET_WM_WINDOW_TYPE_DESKTOP", "_NET_WM_WINDOW_TYPE_DOCK",
    "_NET_WM_WINDOW_TYPE_TOOLBAR", "_NET_WM_WINDOW_TYPE_MENU", "_NET_WM_WINDOW_TYPE_UTILITY",
    "_NET_WM_WINDOW_TYPE_SPLASH", "_NET_WM_WINDOW_TYPE_DIALOG", "_NET_WM_WINDOW_TYPE_NOTIFICATION",
    "_NET_WM_WINDOW_TYPE_TOOLTIP"};

struct FreeDeleter
{
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

// Replies of checked requests: an error (a window gone meanwhile) comes back as a null reply, never
// through an error handler.
template <typename T> Reply<T> take(T* reply, xcb_generic_error_t* error)
{
    std::free(error);
    return Reply<T>(reply);
}

const std::array<xcb_atom_t, AtomCount>& atoms(xcb_connection_t* connection)
{
    static xcb_connection_t* cachedFor = nullptr;
    static std::array<xcb_atom_t, AtomCount> cached {};
    if (cachedFor == connection)
        return cached;
    std::array<xcb_intern_atom_cookie_t, AtomCount> cookies;
    for (size_t i = 0; i < AtomCount; ++i)
        cookies[i] = xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(AtomNames[i])), AtomNames[i]);
    for (size_t i = 0; i < AtomCount; ++i) {
        xcb_generic_error_t* error = nullptr;
        auto reply = take(xcb_intern_atom_reply(connection, cookies[i], &error), error);
        cached[i] = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    }
    cachedFor = connection;
    return cached;
}

xcb_get_property_cookie_t property(xcb_connection_t* c, xcb_window_t w, xcb_atom_t atom, uint32_t length)
{
    return xcb_get_property(c, 0, w, atom, XCB_GET_PROPERTY_TYPE_ANY, 0, length);
}

Reply<xcb_get_property_reply_t> propertyReply(xcb_connection_t* c, xcb_get_property_cookie_t cookie)
{
    xcb_generic_error_t* error = nullptr;
    return take(xcb_get_property_reply(c, cookie, &error), error);
}

// The bytes of an 8-bit property, up to its first NUL.
QByteArray bytesOf(const xcb_get_property_reply_t* reply)
{
    if (!reply || reply->format != 8)
        return QByteArray();
    const int length = xcb_get_property_value_length(reply);
    const char* data = static_cast<const char*>(xcb_get_property_value(reply));
    const void* nul = std::memchr(data, 0, static_cast<size_t>(length));
    return QByteArray(data, nul ? static_cast<int>(static_cast<const char*>(nul) - data) : length);
}

// The 32-bit values of a property (at most the cap that was asked for).
std::vector<uint32_t> valuesOf(const xcb_get_property_reply_t* reply)
{
    if (!reply || reply->format != 32)
        return {};
    const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply));
    return std::vector<uint32_t>(data, data + xcb_get_property_value_length(reply) / 4);
}

WindowType typeOf(const std::vector<uint32_t>& types, const std::array<xcb_atom_t, AtomCount>& a)
{
    for (uint32_t type : types) {
        for (int id = TypeDesktop; id <= TypeTooltip; ++id) {
            if (a[static_cast<size_t>(id)] != XCB_ATOM_NONE && type == a[static_cast<size_t>(id)])
                return static_cast<WindowType>(id - TypeDesktop + 1);
        }
    }
    return WindowType::Normal;
}

bool hasWmState(xcb_connection_t* c, xcb_get_property_cookie_t cookie, xcb_atom_t wmState)
{
    auto reply = propertyReply(c, cookie);
    return reply && reply->type == wmState && wmState != XCB_ATOM_NONE;
}

// For each frame, its descendant that carries WM_STATE (breadth first, the first in stacking order
// on the shallowest level), or 0. All frames are searched together, one level per round trip pair.
std::vector<xcb_window_t> findClients(xcb_connection_t* c, const std::vector<xcb_window_t>& frames, xcb_atom_t wmState)
{
    std::vector<xcb_window_t> found(frames.size(), 0);
    // (frame index, window) pairs of the level being searched
    std::vector<std::pair<size_t, xcb_window_t>> level;
    for (size_t i = 0; i < frames.size(); ++i)
        level.emplace_back(i, frames[i]);
    for (int depth = 0; depth < FrameDepth && !level.empty(); ++depth) {
        std::vector<xcb_query_tree_cookie_t> trees;
        trees.reserve(level.size());
        for (const auto& entry : level)
            trees.push_back(xcb_query_tree(c, entry.second));
        std::vector<std::pair<size_t, xcb_window_t>> next;
        for (size_t i = 0; i < trees.size(); ++i) {
            xcb_generic_error_t* error = nullptr;
            auto tree = take(xcb_query_tree_reply(c, trees[i], &error), error);
            if (!tree)
                continue;
            const xcb_window_t* children = xcb_query_tree_children(tree.get());
            const int count = xcb_query_tree_children_length(tree.get());
            for (int child = 0; child < count; ++child)
                next.emplace_back(level[i].first, children[child]);
        }
        std::vector<xcb_get_property_cookie_t> states;
        states.reserve(next.size());
        for (const auto& entry : next)
            states.push_back(xcb_get_property(c, 0, entry.second, wmState, wmState, 0, 0));
        for (size_t i = 0; i < next.size(); ++i) {
            if (hasWmState(c, states[i], wmState) && !found[next[i].first])
                found[next[i].first] = next[i].second;
        }
        next.erase(std::remove_if(next.begin(), next.end(), [&](const auto& entry) { return found[entry.first] != 0; }),
            next.end());
        level = std::move(next);
    }
    return found;
}

// The owning process through the X-Resource extension (the client's own connection), or -1.
qint64 pidFromServer(Display* display, xcb_window_t window)
{
    int eventBase = 0, errorBase = 0;
    if (!XResQueryExtension(display, &eventBase, &errorBase))
        return -1;
    XResClientIdSpec spec {window, XRES_CLIENT_ID_PID_MASK};
    long count = 0;
    XResClientIdValue* values = nullptr;
    // A request error (the window went) must not reach the default handler, which ends the process.
    auto* previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    const Status status = XResQueryClientIds(display, 1, &spec, &count, &values);
    XSync(display, False);
    XSetErrorHandler(previous);
    qint64 pid = -1;
    if (status == Success) {
        for (long i = 0; i < count; ++i) {
            if (XResGetClientIdType(&values[i]) == XRES_CLIENT_ID_PID)
                pid = XResGetClientPid(&values[i]);
        }
        XResClientIdsDestroy(count, values);
    }
    return pid;
}

struct Candidate
{
    xcb_window_t frame = 0;
    xcb_window_t client = 0;
    bool overrideRedirect = false;
};

} // namespace

namespace Testing {
void SetWindowListHook(std::function<void()> hook)
{
    listHook() = std::move(hook);
}
} // namespace Testing

std::vector<WindowInfo> ListWindowsTopFirst()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !QX11Info::connection())
        return {};
    xcb_connection_t* c = QX11Info::connection();
    Display* display = QX11Info::display();
    const xcb_window_t root = QX11Info::appRootWindow();
    const auto& a = atoms(c);

    xcb_generic_error_t* error = nullptr;
    auto tree = take(xcb_query_tree_reply(c, xcb_query_tree(c, root), &error), error);
    if (!tree)
        return {};
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const std::vector<xcb_window_t> stack(children, children + xcb_query_tree_children_length(tree.get()));
    if (listHook())
        listHook()();

    // Top first: the tree lists bottom to top.
    std::vector<xcb_get_window_attributes_cookie_t> attributeCookies;
    std::vector<xcb_get_property_cookie_t> stateCookies;
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        attributeCookies.push_back(xcb_get_window_attributes(c, *it));
        stateCookies.push_back(xcb_get_property(c, 0, *it, a[WmState], a[WmState], 0, 0));
    }
    std::vector<Candidate> candidates;
    for (size_t i = 0; i < attributeCookies.size(); ++i) {
        auto attributes = take(xcb_get_window_attributes_reply(c, attributeCookies[i], &error), error);
        const bool ownState = hasWmState(c, stateCookies[i], a[WmState]);
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE
            || attributes->_class != XCB_WINDOW_CLASS_INPUT_OUTPUT)
            continue;
        const xcb_window_t frame = stack[stack.size() - 1 - i];
        candidates.push_back({frame, ownState ? frame : 0, attributes->override_redirect != 0});
    }
    // A top-level without a managed descendant (override-redirect, or no window manager) is its own client.
    std::vector<xcb_window_t> unmanaged;
    for (const Candidate& candidate : candidates) {
        if (!candidate.client)
            unmanaged.push_back(candidate.frame);
    }
    const std::vector<xcb_window_t> clients = findClients(c, unmanaged, a[WmState]);
    size_t next = 0;
    for (Candidate& candidate : candidates) {
        if (!candidate.client) {
            const xcb_window_t client = clients[next++];
            candidate.client = client ? client : candidate.frame;
        }
    }

    struct Cookies
    {
        xcb_get_property_cookie_t netName, name, wmClass, pid, type, extents;
        xcb_get_geometry_cookie_t geometry;
        xcb_translate_coordinates_cookie_t origin;
    };
    std::vector<Cookies> cookies;
    cookies.reserve(candidates.size());
    for (const Candidate& candidate : candidates) {
        const xcb_window_t w = candidate.client;
        cookies.push_back({property(c, w, a[NetWmName], TextCap), property(c, w, XCB_ATOM_WM_NAME, TextCap),
            property(c, w, XCB_ATOM_WM_CLASS, TextCap), property(c, w, a[NetWmPid], 1),
            property(c, w, a[NetWmWindowType], AtomCap), property(c, w, a[NetFrameExtents], 4),
            xcb_get_geometry(c, w), xcb_translate_coordinates(c, w, root, 0, 0)});
    }

    std::vector<WindowInfo> windows;
    windows.reserve(candidates.size());
    for (size_t i = 0; i < candidates.size(); ++i) {
        const Cookies& k = cookies[i];
        auto netName = propertyReply(c, k.netName);
        auto name = propertyReply(c, k.name);
        auto wmClass = propertyReply(c, k.wmClass);
        auto pid = propertyReply(c, k.pid);
        auto type = propertyReply(c, k.type);
        auto extents = propertyReply(c, k.extents);
        auto geometry = take(xcb_get_geometry_reply(c, k.geometry, &error), error);
        auto origin = take(xcb_translate_coordinates_reply(c, k.origin, &error), error);
        // Gone while being read.
        if (!geometry || !origin)
            continue;

        WindowInfo info;
        info.id = candidates[i].client;
        info.frame = candidates[i].frame;
        info.overrideRedirect = candidates[i].overrideRedirect;
        const QByteArray netNameBytes = bytesOf(netName.get());
        if (netName && netName->type != XCB_ATOM_NONE)
            info.name = QString::fromUtf8(netNameBytes);
        else if (name && name->type == XCB_ATOM_STRING)
            info.name = QString::fromLatin1(bytesOf(name.get()));
        else if (name && name->type != XCB_ATOM_NONE)
            info.name = QString::fromUtf8(bytesOf(name.get()));
        if (wmClass && wmClass->format == 8) {
            // "instance\0class\0"
            const int length = xcb_get_property_value_length(wmClass.get());
            const char* data = static_cast<const char*>(xcb_get_property_value(wmClass.get()));
            const void* nul = std::memchr(data, 0, static_cast<size_t>(length));
            if (nul) {
                const char* cls = static_cast<const char*>(nul) + 1;
                const int rest = length - static_cast<int>(cls - data);
                const void* end = std::memchr(cls, 0, static_cast<size_t>(rest));
                info.owner = QString::fromUtf8(cls, end ? static_cast<int>(static_cast<const char*>(end) - cls) : rest);
            }
        }
        const std::vector<uint32_t> pidValue = valuesOf(pid.get());
        if (pid && pid->type == XCB_ATOM_CARDINAL && pidValue.size() == 1 && pidValue[0] > 0)
            info.pid = pidValue[0];
        info.type = typeOf(valuesOf(type.get()), a);

        QRect bounds(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
        const std::vector<uint32_t> frame = valuesOf(extents.get());
        // left, right, top, bottom; nonsense values from a client are ignored
        if (frame.size() == 4 && frame[0] < 4096 && frame[1] < 4096 && frame[2] < 4096 && frame[3] < 4096) {
            bounds.adjust(-static_cast<int>(frame[0]), -static_cast<int>(frame[2]), static_cast<int>(frame[1]),
                static_cast<int>(frame[3]));
        }
        info.bounds = bounds;
        windows.push_back(std::move(info));
    }
    for (WindowInfo& info : windows) {
        if (info.pid < 0 && display)
            info.pid = pidFromServer(display, static_cast<xcb_window_t>(info.id));
    }
    return windows;
}

} // namespace Vorlix::Util
