#pragma once

#include <formatconf/Property.h>

#include "Capture/CaptureSource/ICaptureSource.h"

namespace Vorlix::Tarnwell {

// What a live source answers to the stream operations it cannot support: no settings, no seeking,
// no termination; its position is its duration.
class CaptureSourceBaseStream : public virtual ICaptureSource, public virtual Proc::IStream
{
public:
    void Initialize(const Core::Property& settings) override;
    Core::Property GetSettings() const override;
    long long GetPosition() override;
    void RequestSeek(long long time, const RefPtr<Proc::IStream>& context) override;
    void DoSeek() override;
    bool GetSeekResult() override;
    Core::Property GetStatistic() override;
    void Terminate() override;
    bool IsTerminated() const override;
    void ReleaseInternalData() override;

protected:
    ~CaptureSourceBaseStream() override;
};

// Base of a concrete source of kind I (IAudioCaptureSource or IBrightloomSource).
template <class I> class CaptureSourceBase : public CaptureSourceBaseStream, public virtual I
{
public:
    RefPtr<Proc::IData> ReadStream() override { return this->Read(); }
    RefPtr<const Conf::IFormatCodec> GetFormatCodecBase() const override { return this->GetFormatCodec(); }

protected:
    ~CaptureSourceBase() override = default;
};

} // namespace Vorlix::Tarnwell
