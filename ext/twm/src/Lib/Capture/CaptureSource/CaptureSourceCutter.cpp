#include "Capture/CaptureSource/CaptureSourceCutter.h"

namespace Vorlix::Tarnwell {

using std::chrono::microseconds;

template <class T> void Cutter<T>::Cut(SP<T>& packet, const PauseInterval& pause)
{
    const long long begin = packet->GetTimeStamp();
    const long long end = begin + packet->GetDuration();
    const long long pauseBegin = pause.first.count();
    const long long pauseEnd = pause.second.count();
    if (begin >= pauseBegin) {
        if (pauseEnd >= end)
            packet.reset();
        else
            packet->TrimStart(pauseEnd - begin);
    } else if (pauseEnd >= end) {
        packet->TrimEnd(end - pauseBegin);
    } else if (end >= pauseBegin) {
        packet->TrimSpan(pauseBegin - begin, pauseEnd - pauseBegin);
    }
}

template <class I>
CaptureSourceCutter<I>::CaptureSourceCutter(const SP<I>& source, const std::shared_ptr<ICaptureClock>& clock)
    : RefCountImpl<CaptureSourceProxy<I>>(source)
    , m_clock(clock)
{ }

template <class I> CaptureSourceCutter<I>::~CaptureSourceCutter() = default;

template <class I> auto CaptureSourceCutter<I>::Read() -> RefPtr<Data>
{
    for (;;) {
        RefPtr<Data> packet = this->source()->Read();
        if (!packet)
            return nullptr;
        const long long begin = packet->GetTimeStamp();
        const long long end = begin + packet->GetDuration();
        const PauseIntervals pauses = m_clock->GetIntersectionPauses(microseconds(begin), microseconds(end));
        // Last first: trimming a later span leaves the offsets of the earlier ones as they were.
        for (auto pause = pauses.rbegin(); pause != pauses.rend() && packet; ++pause)
            Cutter<Data>::Cut(packet, *pause);
        if (!packet)
            continue;
        long long pausedBefore = 0;
        for (const PauseInterval& pause : m_clock->GetIntersectionPauses(microseconds(0), microseconds(begin)))
            pausedBefore += (pause.second - pause.first).count();
        packet->SetTimeStamp(packet->GetTimeStamp() - pausedBefore);
        return packet;
    }
}

template class Cutter<Proc::IDataAudio>;
template class Cutter<Proc::IDataVideo>;
template class CaptureSourceCutter<IAudioCaptureSource>;
template class CaptureSourceCutter<IBrightloomSource>;

} // namespace Vorlix::Tarnwell
