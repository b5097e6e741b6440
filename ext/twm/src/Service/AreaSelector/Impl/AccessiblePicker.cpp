#include "Service/AreaSelector/Impl/AccessiblePicker.h"

#include <atspi/atspi.h>

#include <mutex>

namespace Vorlix::TW::Service::AreaSelector::Impl {

namespace {

// Each call is a synchronous round trip on the bus, made from the hover timer: a hung program must not
// freeze the selector for the bus's default 25 s.
constexpr int kBusTimeoutMs = 200;
constexpr int kBusStartupTimeoutMs = 1000;

// Owns one reference of an accessibility object.
class Ref
{
public:
    explicit Ref(gpointer object = nullptr)
        : object_(object)
    { }
    Ref(Ref&& other) noexcept
        : object_(other.object_)
    {
        other.object_ = nullptr;
    }
    Ref& operator=(Ref&& other) noexcept
    {
        std::swap(object_, other.object_);
        return *this;
    }
    Ref(Ref const&) = delete;
    Ref& operator=(Ref const&) = delete;
    ~Ref()
    {
        if (object_)
            g_object_unref(object_);
    }
    AtspiAccessible* accessible() const { return static_cast<AtspiAccessible*>(object_); }
    explicit operator bool() const { return object_ != nullptr; }

private:
    gpointer object_;
};

// Discards a failure, which only ever means "not there".
class Error
{
public:
    ~Error() { g_clear_error(&error_); }
    GError** operator&() { return &error_; }
    bool failed() const { return error_ != nullptr; }

private:
    GError* error_ = nullptr;
};

bool InitBus()
{
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] {
        int const result = atspi_init();
        ready = result == 0 || result == 1; // 1: already initialised
        if (ready)
            atspi_set_timeout(kBusTimeoutMs, kBusStartupTimeoutMs);
    });
    return ready;
}

Ref Component(AtspiAccessible* accessible)
{
    return Ref(atspi_accessible_get_component_iface(accessible));
}

// The frame on screen, or an empty rectangle where the element has none.
QRect Frame(AtspiAccessible* accessible)
{
    Ref const component = Component(accessible);
    if (!component)
        return QRect();
    Error error;
    AtspiRect* extents
        = atspi_component_get_extents(ATSPI_COMPONENT(component.accessible()), ATSPI_COORD_TYPE_SCREEN, &error);
    if (!extents || error.failed()) {
        g_free(extents);
        return QRect();
    }
    QRect const frame(extents->x, extents->y, std::max(0, extents->width), std::max(0, extents->height));
    g_free(extents);
    return frame;
}

Ref Parent(AtspiAccessible* accessible)
{
    Error error;
    Ref parent(atspi_accessible_get_parent(accessible, &error));
    return error.failed() ? Ref() : std::move(parent);
}

Ref ApplicationOf(qint64 pid)
{
    Ref const desktop(atspi_get_desktop(0));
    if (!desktop)
        return Ref();
    Error countError;
    int const count = atspi_accessible_get_child_count(desktop.accessible(), &countError);
    for (int i = 0; i < count && !countError.failed(); ++i) {
        Error error;
        Ref application(atspi_accessible_get_child_at_index(desktop.accessible(), i, &error));
        if (!application || error.failed())
            continue;
        Error pidError;
        guint const applicationPid = atspi_accessible_get_process_id(application.accessible(), &pidError);
        if (!pidError.failed() && qint64(applicationPid) == pid)
            return application;
    }
    return Ref();
}

// The deepest element of the application under the point, or none.
Ref ElementAt(AtspiAccessible* application, QPoint const& point)
{
    Error countError;
    int const count = atspi_accessible_get_child_count(application, &countError);
    for (int i = 0; i < count && !countError.failed(); ++i) {
        Error error;
        Ref current(atspi_accessible_get_child_at_index(application, i, &error));
        if (!current || error.failed() || !Frame(current.accessible()).contains(point))
            continue;
        // Each step answers one level down; stop where no child lies under the point.
        for (int depth = 0; depth < 64; ++depth) {
            Ref const component = Component(current.accessible());
            if (!component)
                break;
            Error stepError;
            Ref child(atspi_component_get_accessible_at_point(
                ATSPI_COMPONENT(component.accessible()), point.x(), point.y(), ATSPI_COORD_TYPE_SCREEN, &stepError));
            if (!child || stepError.failed() || child.accessible() == current.accessible())
                break;
            current = std::move(child);
        }
        return current;
    }
    return Ref();
}

enum class RoleKind {
    None,
    Window,
    Other,
};

RoleKind Selectable(AtspiAccessible* accessible, bool* failed)
{
    Error error;
    AtspiRole const role = atspi_accessible_get_role(accessible, &error);
    *failed = error.failed();
    if (*failed)
        return RoleKind::None;
    switch (role) {
    case ATSPI_ROLE_FRAME:
    case ATSPI_ROLE_WINDOW:
        return RoleKind::Window;
    case ATSPI_ROLE_SCROLL_PANE:
    case ATSPI_ROLE_TEXT:
    case ATSPI_ROLE_ENTRY:
    case ATSPI_ROLE_IMAGE:
        return RoleKind::Other;
    default:
        return RoleKind::None;
    }
}

QRect CroppedByParents(AtspiAccessible* element, QRect rect)
{
    Ref ancestor = Parent(element);
    for (int depth = 0; ancestor && depth < 256; ++depth) {
        QRect const cut = rect.intersected(Frame(ancestor.accessible()));
        // Frameless ancestors, such as the application, leave the rectangle as it is.
        if (!cut.isEmpty())
            rect = cut;
        ancestor = Parent(ancestor.accessible());
    }
    return rect;
}

} // namespace

AccessibleHit AccessibleAt(qint64 pid, QPoint const& point)
{
    AccessibleHit hit;
    if (!InitBus())
        return hit;
    Ref const application = ApplicationOf(pid);
    if (!application)
        return hit;
    Ref element = ElementAt(application.accessible(), point);
    if (!element)
        return hit;

    hit.outcome = AccessibleHit::NoSelectableRole;
    for (int depth = 0; element && depth < 256; ++depth) {
        bool failed = false;
        RoleKind const kind = Selectable(element.accessible(), &failed);
        if (failed)
            return hit;
        if (kind != RoleKind::None) {
            hit.outcome = kind == RoleKind::Window ? AccessibleHit::Window : AccessibleHit::Element;
            hit.frame = Frame(element.accessible());
            hit.cropped = CroppedByParents(element.accessible(), hit.frame);
            return hit;
        }
        element = Parent(element.accessible());
    }
    return hit;
}

} // namespace Vorlix::TW::Service::AreaSelector::Impl
