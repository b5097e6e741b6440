#pragma once

#include <string>

#include <corebase/EventHandlerList.h>

#include "Capture/CaptureSource/CaptureSourceProxy.h"

namespace Vorlix::Tarnwell {

template <class T> class ICaptureSourcePreviewObserver
{
public:
    virtual ~ICaptureSourcePreviewObserver() = default;
    // Called on the thread that reads the chain, with the very frame that goes on to the encoder;
    // null at the end of the stream.
    virtual void OnRead(const std::string& previewId, const SP<T>& data) = 0;
};

template <class I> class CaptureSourcePreview;

// Passes every frame on unchanged and shows it to its observers first (the web camera's panel).
// Observers may register and unregister at any time, also from inside OnRead; a change applies
// from the next frame on.
template <>
class CaptureSourcePreview<IBrightloomSource> final
    : public RefCountImpl<CaptureSourceProxy<IBrightloomSource>>,
      public Core::EventHandlerList<ICaptureSourcePreviewObserver<Proc::IDataVideo>, Core::SyncExecutePolicy>
{
public:
    CaptureSourcePreview(const SP<IBrightloomSource>& source, std::string previewId);

    RefPtr<Proc::IDataVideo> Read() override;

private:
    ~CaptureSourcePreview() override;

    std::string m_previewId;
};

} // namespace Vorlix::Tarnwell
