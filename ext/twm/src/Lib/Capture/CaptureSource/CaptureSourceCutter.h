#pragma once

#include <memory>

#include <corebase/NotNull.h>

#include "Capture/CaptureClock.h"
#include "Capture/CaptureSource/CaptureSourceProxy.h"

namespace Vorlix::Tarnwell {

// Removes one pause from a packet: what of the packet lies in [begin, end) is trimmed away; a packet
// wholly inside becomes null.
template <class T> class Cutter
{
public:
    static void Cut(SP<T>& packet, const PauseInterval& pause);
};

// Turns the device time line into the recording's: removes from every packet what falls into a
// pause of the clock and moves its stamp back by all paused time before it, so the recording is
// continuous and begins at about 0 (the time before the start is a pause too). Packets wholly
// inside pauses are skipped.
template <class I> class CaptureSourceCutter final : public RefCountImpl<CaptureSourceProxy<I>>
{
public:
    using Data = CaptureDataOf<I>;

    CaptureSourceCutter(const SP<I>& source, const std::shared_ptr<ICaptureClock>& clock);

    RefPtr<Data> Read() override;

private:
    ~CaptureSourceCutter() override;

    NotNull<std::shared_ptr<ICaptureClock>> m_clock;
};

extern template class Cutter<Proc::IDataAudio>;
extern template class Cutter<Proc::IDataVideo>;
extern template class CaptureSourceCutter<IAudioCaptureSource>;
extern template class CaptureSourceCutter<IBrightloomSource>;

} // namespace Vorlix::Tarnwell
