#pragma once

#include "Capture/CaptureSource/CaptureSourceProxy.h"

namespace Vorlix::Tarnwell {

template <class I> class CaptureSourceDurationCorrector;

// Gives every frame the duration up to the next frame's stamp, so it delays the stream by one frame.
// The last frame repeats the last gap; a stamp that does not grow keeps the earlier duration.
template <>
class CaptureSourceDurationCorrector<IBrightloomSource> final
    : public RefCountImpl<CaptureSourceProxy<IBrightloomSource>>
{
public:
    explicit CaptureSourceDurationCorrector(const SP<IBrightloomSource>& source);

    RefPtr<Proc::IDataVideo> Read() override;

private:
    ~CaptureSourceDurationCorrector() override;

    RefPtr<Proc::IDataVideo> m_pending;
    long long m_lastDuration = 30000;
};

} // namespace Vorlix::Tarnwell
