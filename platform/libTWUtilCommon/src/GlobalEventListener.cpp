#include "libTWUtilCommon/GlobalEventListener.h"

#include <atomic>
#include <thread>

#include <poll.h>

#include <glog/logging.h>

namespace {
// Taken before the X headers, whose macros KeyPress and ButtonPress hide these names.
constexpr QEvent::Type kKeyPressEvent = QEvent::KeyPress;
constexpr QEvent::Type kKeyReleaseEvent = QEvent::KeyRelease;
constexpr QEvent::Type kMousePressEvent = QEvent::MouseButtonPress;
constexpr QEvent::Type kMouseReleaseEvent = QEvent::MouseButtonRelease;
} // namespace

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/extensions/record.h>

#include "KeyMap.h"

namespace Vorlix::Util {

class GlobalEventListener::Impl
{
public:
    Impl(GlobalEventListener& owner, std::shared_ptr<Time::IClock> clock)
        : owner(owner)
        , clock(std::move(clock))
    {
        // Both connections are opened here, so that IsListening answers at once and events that
        // come right after construction are not lost.
        control = XOpenDisplay(nullptr);
        data = XOpenDisplay(nullptr);
        int major = 0, minor = 0;
        if (!control || !data || !XRecordQueryVersion(control, &major, &minor)) {
            LOG(WARNING) << "GlobalEventListener: no X display with the record extension; no desktop events";
            close();
            return;
        }
        XRecordRange* range = XRecordAllocRange();
        range->device_events.first = KeyPress;
        range->device_events.last = ButtonRelease;
        XRecordClientSpec clients = XRecordAllClients;
        context = XRecordCreateContext(control, 0, &clients, 1, &range, 1);
        XFree(range);
        XSync(control, False);
        if (!context) {
            LOG(WARNING) << "GlobalEventListener: the X server refused to record events";
            close();
        }
    }

    void start()
    {
        if (!context || thread.joinable() || stopping)
            return;
        if (!XRecordEnableContextAsync(data, context, &Impl::intercept, reinterpret_cast<XPointer>(this))) {
            LOG(WARNING) << "GlobalEventListener: the X server refused to record events";
            return;
        }
        XFlush(data);
        listening = true;
        thread = std::thread([this] { run(); });
    }

    ~Impl()
    {
        stop();
        close();
    }

    void stop()
    {
        stopping = true;
        if (!thread.joinable())
            return;
        thread.join();
        XRecordDisableContext(control, context);
        XSync(control, False);
        // The data connection delivers the end of the recording; drain it.
        XRecordProcessReplies(data);
        listening = false;
    }

    void close()
    {
        if (control && context) {
            XRecordFreeContext(control, context);
            context = 0;
        }
        if (data)
            XCloseDisplay(data);
        if (control)
            XCloseDisplay(control);
        data = control = nullptr;
    }

    void run()
    {
        const int fd = ConnectionNumber(data);
        while (!stopping) {
            pollfd entry {fd, POLLIN, 0};
            // A short timeout so that a stop is seen soon without a wake-up channel.
            ::poll(&entry, 1, 20);
            XRecordProcessReplies(data);
        }
    }

    static void intercept(XPointer self, XRecordInterceptData* record)
    {
        auto* impl = reinterpret_cast<Impl*>(self);
        if (record->category == XRecordFromServer && record->data && !impl->stopping)
            impl->deliver(*reinterpret_cast<const xEvent*>(record->data));
        XRecordFreeData(record);
    }

    void deliver(const xEvent& event)
    {
        const time_point now = clock->Now();
        const int type = event.u.u.type & 0x7f;
        const unsigned detail = event.u.u.detail;
        const auto modifiers = static_cast<Qt::KeyboardModifiers>(X11Keys::QtModifiersOf(event.u.keyButtonPointer.state));
        if (type == ButtonPress || type == ButtonRelease) {
            const auto button = static_cast<Qt::MouseButton>(X11Keys::QtButtonOf(detail));
            if (button == Qt::NoButton)
                return;
            const QPointF position(event.u.keyButtonPointer.rootX, event.u.keyButtonPointer.rootY);
            if (type == ButtonPress) {
                buttons |= button;
                QMouseEvent mouse(kMousePressEvent, position, position, position, button, buttons, modifiers);
                owner.OnMousePressed(&mouse, now);
            } else {
                buttons &= ~Qt::MouseButtons(button);
                QMouseEvent mouse(kMouseReleaseEvent, position, position, position, button, buttons, modifiers);
                owner.OnMouseReleased(&mouse, now);
            }
            return;
        }
        if (type == KeyPress || type == KeyRelease) {
            const KeySym keysym = XkbKeycodeToKeysym(control, static_cast<KeyCode>(detail), 0, 0);
            const int key = X11Keys::QtKeyOf(keysym);
            if (key == 0)
                return;
            QKeyEvent keyEvent(type == KeyPress ? kKeyPressEvent : kKeyReleaseEvent, key, modifiers);
            if (type == KeyPress)
                owner.OnKeyPressed(&keyEvent, now);
            else
                owner.OnKeyReleased(&keyEvent, now);
        }
    }

    GlobalEventListener& owner;
    const std::shared_ptr<Time::IClock> clock;
    Display* control = nullptr;
    Display* data = nullptr;
    XRecordContext context = 0;
    std::thread thread;
    std::atomic<bool> stopping {false};
    std::atomic<bool> listening {false};
    Qt::MouseButtons buttons = Qt::NoButton;
};

GlobalEventListener::GlobalEventListener(std::shared_ptr<Time::IClock> clock)
    : d(std::make_unique<Impl>(*this, std::move(clock)))
{ }

GlobalEventListener::~GlobalEventListener()
{
    StopListening();
}

bool GlobalEventListener::IsListening() const
{
    return d->listening;
}

void GlobalEventListener::StartListening()
{
    d->start();
}

void GlobalEventListener::StopListening()
{
    d->stop();
}

void GlobalEventListener::OnMousePressed(QMouseEvent*, time_point) { }
void GlobalEventListener::OnMouseReleased(QMouseEvent*, time_point) { }
void GlobalEventListener::OnKeyPressed(QKeyEvent*, time_point) { }
void GlobalEventListener::OnKeyReleased(QKeyEvent*, time_point) { }

} // namespace Vorlix::Util
