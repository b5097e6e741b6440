#pragma once

#include <memory>

#include <QKeyEvent>
#include <QMouseEvent>

#include <timekit/Clock.h>

namespace Vorlix::Util {

// Hears every mouse button and key of the desktop, whichever window has the focus, on a thread of
// its own. Each event comes with the time point of the given clock at which it arrived. Mouse
// events carry the root position as their local position. Wheel turns are not button presses.
// A derived class calls StartListening() at the end of its constructor and StopListening() first
// thing in its destructor, so that no handler runs into a half-built or half-destroyed object.
class GlobalEventListener
{
public:
    using time_point = Time::IClock::time_point;

    explicit GlobalEventListener(std::shared_ptr<Time::IClock> clock);
    virtual ~GlobalEventListener();
    GlobalEventListener(const GlobalEventListener&) = delete;
    GlobalEventListener& operator=(const GlobalEventListener&) = delete;

    // Whether events arrive (false before StartListening, without an X server or its record extension).
    bool IsListening() const;

    virtual void OnMousePressed(QMouseEvent* event, time_point time);
    virtual void OnMouseReleased(QMouseEvent* event, time_point time);
    virtual void OnKeyPressed(QKeyEvent* event, time_point time);
    virtual void OnKeyReleased(QKeyEvent* event, time_point time);

protected:
    // Begins the deliveries.
    void StartListening();
    // Ends the thread; when it returns no handler runs and none will. Idempotent.
    void StopListening();

private:
    class Impl;
    std::unique_ptr<Impl> d;
};

} // namespace Vorlix::Util
