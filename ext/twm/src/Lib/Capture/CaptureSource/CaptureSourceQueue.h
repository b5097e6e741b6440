#pragma once

#include <memory>
#include <mutex>
#include <thread>

#include "Capture/CaptureSource/CaptureSourceProxy.h"
#include "Capture/CaptureSource/ThreadSafeQueue.h"

namespace Vorlix::Tarnwell {

// The name of every queue's capture thread, as the system lists threads.
inline constexpr const char* CaptureThreadName = "CaptureQueue";

// Reads the wrapped source on a capture thread of its own into a bounded queue, from which Read
// takes the packets: the capture side never waits for a slow consumer. Over its capacity the queue
// drops packets spread evenly over its content.
//
// A failure of the wrapped source on the capture thread ends the thread and is rethrown by every
// later Read. After StopCapture, Read hands out what is queued, then null. Destroying a queue whose
// thread runs stops the source and joins the thread.

template <class I> class CaptureSourceQueue final : public RefCountImpl<CaptureSourceProxy<I>>
{
public:
    using Data = CaptureDataOf<I>;

    CaptureSourceQueue(const SP<I>& source, int capacity);

    // Throws std::logic_error "Capturing has started already" when the wrapped source captures.
    // When the wrapped source's start fails, the capture thread is ended before the failure passes on.
    void StartCapture() override;
    // Throws std::logic_error "Capturing has stopped already" when the wrapped source does not
    // capture.
    void StopCapture() override;
    RefPtr<Data> Read() override;

private:
    ~CaptureSourceQueue() override;

    void CaptureThreadFunction();
    void EndThread();
    std::exception_ptr failure() const;

    std::unique_ptr<std::thread> m_thread;
    Util::ThreadSafeQueue<RefPtr<Data>> m_queue;
    // Set under the queue's lock once the wrapped source has started; the capture thread waits for it.
    bool m_sourceStarted = false;
    mutable std::mutex m_failureMutex;
    std::exception_ptr m_failure;
};

extern template class CaptureSourceQueue<IAudioCaptureSource>;
extern template class CaptureSourceQueue<IBrightloomSource>;

} // namespace Vorlix::Tarnwell
