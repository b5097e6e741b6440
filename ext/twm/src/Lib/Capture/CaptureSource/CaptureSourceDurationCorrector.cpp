#include "Capture/CaptureSource/CaptureSourceDurationCorrector.h"

namespace Vorlix::Tarnwell {

CaptureSourceDurationCorrector<IBrightloomSource>::CaptureSourceDurationCorrector(const SP<IBrightloomSource>& source)
    : RefCountImpl<CaptureSourceProxy<IBrightloomSource>>(source)
{ }

CaptureSourceDurationCorrector<IBrightloomSource>::~CaptureSourceDurationCorrector() = default;

RefPtr<Proc::IDataVideo> CaptureSourceDurationCorrector<IBrightloomSource>::Read()
{
    if (!m_pending)
        m_pending = source()->Read();
    if (!m_pending)
        return nullptr;
    RefPtr<Proc::IDataVideo> next = source()->Read();
    if (next) {
        const long long gap = next->GetTimeStamp() - m_pending->GetTimeStamp();
        if (gap > 0) {
            m_pending->SetDuration(gap);
            m_lastDuration = gap;
        }
    } else {
        m_pending->SetDuration(m_lastDuration);
    }
    RefPtr<Proc::IDataVideo> frame = std::move(m_pending);
    m_pending = std::move(next);
    return frame;
}

} // namespace Vorlix::Tarnwell
