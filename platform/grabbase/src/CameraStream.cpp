#include "grabbase/CameraStream.h"

namespace Vorlix::CaptuRE {

CameraStream::CameraStream(RefPtr<const Conf::IFormatCodecVideo> format, std::size_t keep)
    : m_format(std::move(format))
    , m_keep(keep == 0 ? 1 : keep)
{ }

CameraStream::~CameraStream() = default;

void CameraStream::Push(const RefPtr<Proc::IDataVideo>& frame)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_terminated || !frame)
        return;
    if (m_shift)
        frame->SetTimeStamp(m_shift->GetTime(frame->GetTimeStamp(), "video"));
    m_frames.push_back(frame);
    while (m_frames.size() > m_keep)
        m_frames.pop_front();
    m_arrived.notify_all();
}

void CameraStream::SetTimeShift(const RefPtr<TimeShift>& shift)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_shift = shift;
}

Core::Property CameraStream::GetSettings() const
{
    return Core::Property(std::string());
}

long long CameraStream::GetDuration() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_last;
}

void CameraStream::RequestSeek(long long, const RefPtr<Proc::IStream>&) { }

Core::Property CameraStream::GetStatistic()
{
    return Core::Property(std::string());
}

void CameraStream::Terminate()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_terminated = true;
    m_frames.clear();
    m_arrived.notify_all();
}

bool CameraStream::IsTerminated() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_terminated;
}

RefPtr<Proc::IDataVideo> CameraStream::Read()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_arrived.wait(lock, [this] { return m_terminated || !m_frames.empty(); });
    if (m_terminated)
        return nullptr;
    RefPtr<Proc::IDataVideo> frame = std::move(m_frames.front());
    m_frames.pop_front();
    m_last = frame->GetTimeStamp();
    return frame;
}

RefPtr<const Conf::IFormatCodecVideo> CameraStream::GetFormatCodec() const
{
    return m_format;
}

} // namespace Vorlix::CaptuRE
