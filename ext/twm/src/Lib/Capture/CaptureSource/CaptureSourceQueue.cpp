#include "Capture/CaptureSource/CaptureSourceQueue.h"

#include <boost/exception/diagnostic_information.hpp>
#include <glog/logging.h>
#include <pthread.h>

namespace Vorlix::Tarnwell {

template <class I>
CaptureSourceQueue<I>::CaptureSourceQueue(const SP<I>& source, int capacity)
    : RefCountImpl<CaptureSourceProxy<I>>(source)
    , m_queue(static_cast<std::size_t>(std::max(0, capacity)))
{ }

template <class I> CaptureSourceQueue<I>::~CaptureSourceQueue()
{
    // Throwing here ends the process: a destructor cannot report it.
    if (this->source()->IsCapturing())
        this->source()->StopCapture();
    EndThread();
}

template <class I> void CaptureSourceQueue<I>::StartCapture()
{
    if (this->source()->IsCapturing())
        VORLIX_THROW_LOGIC("Capturing has started already");
    // A thread of an earlier run that was never joined (its source's stop failed) ends first.
    EndThread();
    m_queue.ResetState();
    m_queue.Signal([this] { m_sourceStarted = false; });
    m_thread = std::make_unique<std::thread>(&CaptureSourceQueue::CaptureThreadFunction, this);
    pthread_setname_np(m_thread->native_handle(), CaptureThreadName);
    try {
        this->source()->StartCapture();
    } catch (...) {
        EndThread();
        throw;
    }
    m_queue.Signal([this] { m_sourceStarted = true; });
}

template <class I> void CaptureSourceQueue<I>::StopCapture()
{
    if (!this->source()->IsCapturing())
        VORLIX_THROW_LOGIC("Capturing has stopped already");
    this->source()->StopCapture();
    if (m_thread && m_thread->joinable())
        m_thread->join();
    m_thread.reset();
    m_queue.Release();
}

template <class I> void CaptureSourceQueue<I>::EndThread()
{
    if (!m_thread)
        return;
    // Released, the queue wakes a thread still waiting for the source's start.
    m_queue.Release();
    if (m_thread->joinable())
        m_thread->join();
    m_thread.reset();
}

template <class I> std::exception_ptr CaptureSourceQueue<I>::failure() const
{
    std::lock_guard<std::mutex> lock(m_failureMutex);
    return m_failure;
}

template <class I> auto CaptureSourceQueue<I>::Read() -> RefPtr<Data>
{
    if (const std::exception_ptr stored = failure())
        std::rethrow_exception(stored);
    RefPtr<Data> packet;
    try {
        m_queue.WaitAndPop(packet);
    } catch (const Util::QueueReleasedException&) {
        packet.reset();
    }
    if (const std::exception_ptr stored = failure())
        std::rethrow_exception(stored);
    return packet;
}

template <class I> void CaptureSourceQueue<I>::CaptureThreadFunction()
{
    if (!m_queue.WaitFor([this] { return m_sourceStarted; }))
        return;
    try {
        while (RefPtr<Data> packet = this->source()->Read())
            m_queue.Push(packet);
    } catch (...) {
        {
            std::lock_guard<std::mutex> lock(m_failureMutex);
            m_failure = std::current_exception();
        }
        m_queue.Release();
        LOG(ERROR) << __PRETTY_FUNCTION__ << ": " << boost::current_exception_diagnostic_information();
    }
}

template class CaptureSourceQueue<IAudioCaptureSource>;
template class CaptureSourceQueue<IBrightloomSource>;

} // namespace Vorlix::Tarnwell
