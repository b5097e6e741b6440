#include "libTWUtilCommon/WindowList.h"

#include <QGuiApplication>
#include <QX11Info>

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>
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
// on the shallowest level), or 0. `level` holds the frames' children as (frame index, child), read
// together with the frames; all frames are searched together, one level further per round trip pair.
std::vector<xcb_window_t> findClients(
    xcb_connection_t* c, size_t frames, std::vector<std::pair<size_t, xcb_window_t>> level, xcb_atom_t wmState)
{
    std::vector<xcb_window_t> found(frames, 0);
    for (int depth = 1; !level.empty(); ++depth) {
        std::vector<xcb_get_property_cookie_t> states;
        states.reserve(level.size());
        for (const auto& entry : level)
            states.push_back(xcb_get_property(c, 0, entry.second, wmState, wmState, 0, 0));
        for (size_t i = 0; i < level.size(); ++i) {
            if (hasWmState(c, states[i], wmState) && !found[level[i].first])
                found[level[i].first] = level[i].second;
        }
        level.erase(
            std::remove_if(level.begin(), level.end(), [&](const auto& entry) { return found[entry.first] != 0; }),
            level.end());
        if (depth == FrameDepth)
            break;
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

// What is asked of a client beyond its place: its properties but for the frame extents. The names
// only when the listing reads them.
struct Properties
{
    xcb_get_property_cookie_t netName {}, name {}, wmClass {}, pid {}, type {};
    bool names = false;
};

Properties askProperties(xcb_connection_t* c, xcb_window_t w, const std::array<xcb_atom_t, AtomCount>& a, bool names)
{
    Properties p;
    p.names = names;
    if (names) {
        p.netName = property(c, w, a[NetWmName], TextCap);
        p.name = property(c, w, XCB_ATOM_WM_NAME, TextCap);
        p.wmClass = property(c, w, XCB_ATOM_WM_CLASS, TextCap);
    }
    p.pid = property(c, w, a[NetWmPid], 1);
    p.type = property(c, w, a[NetWmWindowType], AtomCap);
    return p;
}

void discard(xcb_connection_t* c, const Properties& p)
{
    if (p.names) {
        for (const auto& cookie : {p.netName, p.name, p.wmClass})
            xcb_discard_reply(c, cookie.sequence);
    }
    xcb_discard_reply(c, p.pid.sequence);
    xcb_discard_reply(c, p.type.sequence);
}

void readProperties(
    xcb_connection_t* c, const Properties& p, const std::array<xcb_atom_t, AtomCount>& a, WindowInfo& info)
{
    if (p.names) {
        auto netName = propertyReply(c, p.netName);
        auto name = propertyReply(c, p.name);
        auto wmClass = propertyReply(c, p.wmClass);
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
    }
    auto pid = propertyReply(c, p.pid);
    auto type = propertyReply(c, p.type);
    const std::vector<uint32_t> pidValue = valuesOf(pid.get());
    if (pid && pid->type == XCB_ATOM_CARDINAL && pidValue.size() == 1 && pidValue[0] > 0)
        info.pid = pidValue[0];
    info.type = typeOf(valuesOf(type.get()), a);
}

// The client's rectangle at `inside` (where its inside lies on the root) grown by its frame extents.
QRect boundsOf(QPoint inside, const xcb_get_geometry_reply_t& geometry, const xcb_get_property_reply_t* extents)
{
    QRect bounds(inside, QSize(geometry.width, geometry.height));
    const std::vector<uint32_t> frame = valuesOf(extents);
    // left, right, top, bottom; nonsense values from a client are ignored
    if (frame.size() == 4 && frame[0] < 4096 && frame[1] < 4096 && frame[2] < 4096 && frame[3] < 4096) {
        bounds.adjust(-static_cast<int>(frame[0]), -static_cast<int>(frame[2]), static_cast<int>(frame[1]),
            static_cast<int>(frame[3]));
    }
    return bounds;
}

// A child of the root has its inside one border width in from the corner its geometry gives.
QPoint insideOf(const xcb_get_geometry_reply_t& geometry)
{
    return QPoint(geometry.x + geometry.border_width, geometry.y + geometry.border_width);
}

bool viewable(const xcb_get_window_attributes_reply_t* attributes)
{
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE
        && attributes->_class == XCB_WINDOW_CLASS_INPUT_OUTPUT;
}

} // namespace

namespace Testing {
void SetWindowListHook(std::function<void()> hook)
{
    listHook() = std::move(hook);
}
} // namespace Testing

std::vector<WindowInfo> ListWindowsTopFirst(const WindowQuery& query)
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

    // Each top-level, top first (the tree lists bottom to top), is first asked where it is and what it
    // holds. Without children it is its own client (no window manager, override-redirect, or a manager
    // that does not reparent), and its place tells at once whether it can hold the point asked for: only
    // then is the rest asked. A top-level with children is asked whether it is a client, and its
    // children searched for one.
    struct TopLevel
    {
        xcb_window_t window = 0;
        xcb_query_tree_cookie_t children {};
        xcb_get_geometry_cookie_t geometry {};
        xcb_get_property_cookie_t extents {};
        Reply<xcb_get_geometry_reply_t> geometryReply;
        Reply<xcb_get_property_reply_t> extentsReply;
        bool framing = false; // has children
        xcb_get_window_attributes_cookie_t attributes {};
        xcb_get_property_cookie_t state {};
        Properties properties;
        xcb_window_t client = 0;
        bool overrideRedirect = false;
        std::optional<WindowInfo> info;
    };
    std::vector<TopLevel> tops(stack.size());
    for (size_t i = 0; i < stack.size(); ++i) {
        TopLevel& top = tops[i];
        top.window = stack[stack.size() - 1 - i];
        top.children = xcb_query_tree(c, top.window);
        top.geometry = xcb_get_geometry(c, top.window);
        top.extents = property(c, top.window, a[NetFrameExtents], 4);
    }
    const bool names = query.names;
    std::vector<size_t> asked; // the top-levels asked further, in order
    std::vector<size_t> framing;
    std::vector<std::pair<size_t, xcb_window_t>> framed; // (index in `framing`, child)
    for (size_t i = 0; i < tops.size(); ++i) {
        TopLevel& top = tops[i];
        auto below = take(xcb_query_tree_reply(c, top.children, &error), error);
        top.geometryReply = take(xcb_get_geometry_reply(c, top.geometry, &error), error);
        top.extentsReply = propertyReply(c, top.extents);
        // Gone meanwhile.
        if (!below || !top.geometryReply)
            continue;
        top.framing = xcb_query_tree_children_length(below.get()) > 0;
        if (!top.framing && query.holding
            && !boundsOf(insideOf(*top.geometryReply), *top.geometryReply, top.extentsReply.get())
                    .contains(*query.holding))
            continue;
        top.attributes = xcb_get_window_attributes(c, top.window);
        if (top.framing) {
            top.state = xcb_get_property(c, 0, top.window, a[WmState], a[WmState], 0, 0);
            const xcb_window_t* inside = xcb_query_tree_children(below.get());
            for (int k = 0; k < xcb_query_tree_children_length(below.get()); ++k)
                framed.emplace_back(framing.size(), inside[k]);
            framing.push_back(i);
        } else {
            top.client = top.window;
            top.properties = askProperties(c, top.window, a, names);
        }
        asked.push_back(i);
    }
    // A top-level without a managed descendant is its own client.
    const std::vector<xcb_window_t> found = findClients(c, framing.size(), std::move(framed), a[WmState]);
    for (size_t k = 0; k < framing.size(); ++k)
        tops[framing[k]].client = found[k];

    // Clients in a frame are asked for their own place: where they lie on the root, their geometry
    // and extents.
    struct Placement
    {
        xcb_translate_coordinates_cookie_t origin;
        xcb_get_geometry_cookie_t geometry;
        xcb_get_property_cookie_t extents;
    };
    std::vector<std::optional<Placement>> placements(tops.size());
    for (size_t i : asked) {
        TopLevel& top = tops[i];
        auto attributes = take(xcb_get_window_attributes_reply(c, top.attributes, &error), error);
        const bool ownState = top.framing && hasWmState(c, top.state, a[WmState]);
        if (!viewable(attributes.get())) {
            if (!top.framing)
                discard(c, top.properties);
            continue;
        }
        top.overrideRedirect = attributes->override_redirect != 0;
        if (top.framing) {
            if (ownState || !top.client)
                top.client = top.window;
            top.properties = askProperties(c, top.client, a, names);
            if (top.client != top.window) {
                placements[i] = Placement {xcb_translate_coordinates(c, top.client, root, 0, 0),
                    xcb_get_geometry(c, top.client), property(c, top.client, a[NetFrameExtents], 4)};
            }
        }
        top.info.emplace();
    }

    std::vector<WindowInfo> windows;
    windows.reserve(asked.size());
    for (size_t i : asked) {
        TopLevel& top = tops[i];
        if (!top.info)
            continue;
        WindowInfo& info = *top.info;
        info.id = top.client;
        info.frame = top.window;
        info.overrideRedirect = top.overrideRedirect;
        readProperties(c, top.properties, a, info);
        if (!placements[i]) {
            info.bounds = boundsOf(insideOf(*top.geometryReply), *top.geometryReply, top.extentsReply.get());
        } else {
            auto origin = take(xcb_translate_coordinates_reply(c, placements[i]->origin, &error), error);
            auto geometry = take(xcb_get_geometry_reply(c, placements[i]->geometry, &error), error);
            auto extents = propertyReply(c, placements[i]->extents);
            // Gone while being read.
            if (!origin || !geometry)
                continue;
            info.bounds = boundsOf(QPoint(origin->dst_x, origin->dst_y), *geometry, extents.get());
        }
        if (query.holding && !info.bounds.contains(*query.holding))
            continue;
        windows.push_back(std::move(info));
    }
    for (WindowInfo& info : windows) {
        if (info.pid < 0 && display)
            info.pid = pidFromServer(display, static_cast<xcb_window_t>(info.id));
    }
    return windows;
}

} // namespace Vorlix::Util
