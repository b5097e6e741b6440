#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <climits>
#include <type_traits>
#include <utility>

// Events posted to another thread's object hand over the data they carry, and what the poster wrote
// before, through Qt's event queue. Qt is built without ThreadSanitizer and locks that queue with
// futexes of its own, so the sanitizer sees no order between the poster and the receiver and reports
// the receiver's first read of the event as a race. A release where an event is posted and an acquire
// where the receiver takes its events show the sanitizer the order Qt keeps; other builds compile
// them to nothing.
#if defined(__SANITIZE_THREAD__)
#define KW_HAND_OVER_VISIBLE 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define KW_HAND_OVER_VISIBLE 1
#endif
#endif

#if defined(KW_HAND_OVER_VISIBLE)
extern "C" void __tsan_acquire(void* addr);
extern "C" void __tsan_release(void* addr);
#endif

namespace Vorlix::Util {

#if defined(KW_HAND_OVER_VISIBLE)
namespace Detail {
// What was handed over to an object is taken over before any of its events is delivered, so the
// application's event filters, which see an event before its receiver does, read it in order too.
inline bool takeOverBeforeDelivery(void** data)
{
    __tsan_acquire(data[0]);
    return false;
}
// Registered while the program loads, on its first thread.
inline const bool takesOverBeforeDelivery =
    QInternal::registerCallback(QInternal::EventNotifyCallback, &takeOverBeforeDelivery);
} // namespace Detail
#endif

// On the posting thread, after the event is made and before it is posted to `receiver`.
inline void handOverTo(void const* receiver)
{
#if defined(KW_HAND_OVER_VISIBLE)
    __tsan_release(const_cast<void*>(receiver));
#else
    (void)receiver;
#endif
}

// On the receiver's thread, before it reads an event posted to it, and in its destructor, before Qt
// deletes the events still queued for it.
inline void takeOverAt(void const* receiver)
{
#if defined(KW_HAND_OVER_VISIBLE)
    __tsan_acquire(const_cast<void*>(receiver));
#else
    (void)receiver;
#endif
}

// Posts `event` (made by the caller, owned by Qt from here on) to `receiver`, from any thread. The
// receiver calls takeOverAt(this) in its event handler and destructor.
inline void postHandedOver(QObject* receiver, QEvent* event, int priority = Qt::NormalEventPriority)
{
    handOverTo(receiver);
    QCoreApplication::postEvent(receiver, event, priority);
}

// QObject::deleteLater for an object of another thread, from any thread: what the caller did with the
// object before is handed over to its deletion.
inline void deleteHandedOver(QObject* object)
{
    handOverTo(object);
    object->deleteLater();
}

// QThread::wait orders everything the thread did before it returns, through a wait condition inside Qt
// that race checkers cannot see. handOverAtEnd, called before the thread starts, hands over when it
// finishes; waitTakingOver waits for it and takes over.
inline void handOverAtEnd(QThread* thread)
{
    QObject::connect(thread, &QThread::finished, thread, [thread] { handOverTo(thread); }, Qt::DirectConnection);
}

inline bool waitTakingOver(QThread* thread, unsigned long timeoutMs = ULONG_MAX)
{
    const bool ended = thread->wait(timeoutMs);
    takeOverAt(thread);
    return ended;
}

// A function queued to another thread's object. Qt moves it into an object of its own on the caller's
// thread, calls it on the receiver's, and whichever of the two lets go last deletes it, ordered by
// reference counts inside Qt. The wrapper shows that order: its last move hands the function over,
// the call takes it over before reading it and hands it back after, and its end takes it back.
template <class F> class HandedOverCall
{
public:
    explicit HandedOverCall(F function)
        : m_function(std::move(function))
    { }

    HandedOverCall(HandedOverCall&& other)
        : m_function(std::move(other.m_function))
    {
        handOverTo(this);
    }

    HandedOverCall(const HandedOverCall&) = delete;
    HandedOverCall& operator=(const HandedOverCall&) = delete;
    HandedOverCall& operator=(HandedOverCall&&) = delete;

    // Taken over before anything of it is read: a call Qt drops uncalled ends on the receiver's thread
    // or wherever the receiver goes.
    ~HandedOverCall() { takeOverAt(this); }

    void operator()()
    {
        takeOverAt(this);
        m_function();
        handOverTo(this);
    }

private:
    F m_function;
};

// QMetaObject::invokeMethod for a function run on `context`'s thread, from any thread.
template <class F> bool invokeHandedOver(QObject* context, F&& function, Qt::ConnectionType type = Qt::QueuedConnection)
{
    return QMetaObject::invokeMethod(context, HandedOverCall<std::decay_t<F>>(std::forward<F>(function)), type);
}

} // namespace Vorlix::Util
