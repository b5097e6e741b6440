#include "Capture/CaptureSource/CaptureSourcePreview.h"

namespace Vorlix::Tarnwell {

CaptureSourcePreview<IBrightloomSource>::CaptureSourcePreview(
    const SP<IBrightloomSource>& source, std::string previewId)
    : RefCountImpl<CaptureSourceProxy<IBrightloomSource>>(source)
    , m_previewId(std::move(previewId))
{ }

CaptureSourcePreview<IBrightloomSource>::~CaptureSourcePreview() = default;

RefPtr<Proc::IDataVideo> CaptureSourcePreview<IBrightloomSource>::Read()
{
    RefPtr<Proc::IDataVideo> frame = source()->Read();
    PerformAll(&ICaptureSourcePreviewObserver<Proc::IDataVideo>::OnRead, m_previewId, frame);
    return frame;
}

} // namespace Vorlix::Tarnwell
