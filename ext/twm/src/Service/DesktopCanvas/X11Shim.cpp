#include "X11Shim.h"

#include <QGuiApplication>
#include <QX11Info>

#include <glog/logging.h>

#include <vector>

// After Qt: the X headers define macros that clash with Qt names.
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/shape.h>

namespace Vorlix::TW::Service::DesktopCanvas::Detail::X11 {

namespace {

Display* QtDisplay()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    return QX11Info::display();
}

// Catches the errors of the requests made while it lives (a window gone meanwhile) instead of ending the process.
class ErrorTrap
{
public:
    explicit ErrorTrap(Display* display)
        : m_display(display)
    {
        XSync(m_display, False);
        s_failed = false;
        m_previous = XSetErrorHandler([](Display*, XErrorEvent*) {
            s_failed = true;
            return 0;
        });
    }
    ~ErrorTrap() { XSetErrorHandler(m_previous); }
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

    // Waits for the server to handle everything sent so far.
    bool Succeeded()
    {
        XSync(m_display, False);
        return !s_failed;
    }

private:
    Display* m_display;
    XErrorHandler m_previous;
    static inline bool s_failed = false;
};

bool HasShapeExtensions(Display* display)
{
    int event = 0;
    int error = 0;
    return XShapeQueryExtension(display, &event, &error) && XFixesQueryExtension(display, &event, &error);
}

} // namespace

bool Available()
{
    return QtDisplay() != nullptr;
}

bool HasCompositor()
{
    Display* display = QtDisplay();
    if (!display)
        return true;
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(QX11Info::appScreen());
    const Atom selection = XInternAtom(display, name.constData(), False);
    return XGetSelectionOwner(display, selection) != None;
}

bool SetInputPassThrough(WId window, bool passThrough)
{
    Display* display = QtDisplay();
    if (!display || !window || !HasShapeExtensions(display))
        return false;
    ErrorTrap trap(display);
    if (passThrough) {
        const XserverRegion empty = XFixesCreateRegion(display, nullptr, 0);
        XFixesSetWindowShapeRegion(display, static_cast<Window>(window), ShapeInput, 0, 0, empty);
        XFixesDestroyRegion(display, empty);
    } else {
        XFixesSetWindowShapeRegion(display, static_cast<Window>(window), ShapeInput, 0, 0, None);
    }
    const bool ok = trap.Succeeded();
    LOG_IF(WARNING, !ok) << "Could not change the input area of the canvas window";
    return ok;
}

bool SetBoundingShape(WId window, const QVector<QRect>* rects)
{
    Display* display = QtDisplay();
    if (!display || !window || !HasShapeExtensions(display))
        return false;
    ErrorTrap trap(display);
    if (!rects) {
        XShapeCombineMask(display, static_cast<Window>(window), ShapeBounding, 0, 0, None, ShapeSet);
    } else {
        std::vector<XRectangle> xrects;
        xrects.reserve(static_cast<size_t>(rects->size()));
        for (const QRect& rect : *rects) {
            XRectangle xrect;
            xrect.x = static_cast<short>(rect.x());
            xrect.y = static_cast<short>(rect.y());
            xrect.width = static_cast<unsigned short>(rect.width());
            xrect.height = static_cast<unsigned short>(rect.height());
            xrects.push_back(xrect);
        }
        XShapeCombineRectangles(display, static_cast<Window>(window), ShapeBounding, 0, 0, xrects.data(),
            static_cast<int>(xrects.size()), ShapeSet, Unsorted);
    }
    const bool ok = trap.Succeeded();
    LOG_IF(WARNING, !ok) << "Could not shape the canvas window";
    return ok;
}

bool StackBelow(WId window, WId above)
{
    Display* display = QtDisplay();
    if (!display || !window || !above)
        return false;
    ErrorTrap trap(display);
    // A managed window sits in its frame: the frame is the root's child the canvas can be stacked against.
    Window sibling = static_cast<Window>(above);
    for (;;) {
        Window root = None;
        Window parent = None;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, sibling, &root, &parent, &children, &count))
            return false;
        if (children)
            XFree(children);
        if (parent == root || parent == None)
            break;
        sibling = parent;
    }
    XWindowChanges changes {};
    changes.sibling = sibling;
    changes.stack_mode = Below;
    XConfigureWindow(display, static_cast<Window>(window), CWSibling | CWStackMode, &changes);
    const bool ok = trap.Succeeded();
    LOG_IF(WARNING, !ok) << "Could not stack the canvas window under a dialog";
    return ok;
}

} // namespace Vorlix::TW::Service::DesktopCanvas::Detail::X11
