#pragma once

#include <type_traits>

#include <corebase/LogicError.h>

#include "Capture/CaptureSource/ICaptureSource.h"

namespace Vorlix::Tarnwell {

// Base of every wrapper of a source chain: holds the wrapped source, never null, and hands every
// operation but Read on to it unchanged. The wrapper usually holds the only reference to what it
// wraps, so releasing the outermost wrapper releases the chain from the top down.
template <class I> class CaptureSourceProxyBase : public virtual I
{
public:
    using Data = CaptureDataOf<I>;

    explicit CaptureSourceProxyBase(const SP<I>& source)
        : m_source(source)
    {
        if (!m_source)
            VORLIX_THROW_LOGIC("CaptureSourceProxyBase::m_source == NULL");
    }

    void StartCapture() override { m_source->StartCapture(); }
    void StopCapture() override { m_source->StopCapture(); }
    bool IsCapturing() const override { return m_source->IsCapturing(); }
    void SetSettings(const CaptureSettings& settings, const Provider& provider) override
    {
        m_source->SetSettings(settings, provider);
    }

    void Initialize(const Core::Property& settings) override { m_source->Initialize(settings); }
    Core::Property GetSettings() const override { return m_source->GetSettings(); }
    long long GetDuration() const override { return m_source->GetDuration(); }
    long long GetPosition() override { return m_source->GetPosition(); }
    // The wrapper's own packets: handing out the wrapped source's would skip what the wrapper does.
    RefPtr<Proc::IData> ReadStream() override { return this->Read(); }
    void RequestSeek(long long time, const RefPtr<Proc::IStream>& context) override
    {
        m_source->RequestSeek(time, context);
    }
    void DoSeek() override { m_source->DoSeek(); }
    bool GetSeekResult() override { return m_source->GetSeekResult(); }
    RefPtr<const Conf::IFormatCodec> GetFormatCodecBase() const override { return this->GetFormatCodec(); }
    Core::Property GetStatistic() override { return m_source->GetStatistic(); }
    void Terminate() override { m_source->Terminate(); }
    bool IsTerminated() const override { return m_source->IsTerminated(); }
    void ReleaseInternalData() override { m_source->ReleaseInternalData(); }
    auto GetFormatCodec() const -> decltype(std::declval<const I&>().GetFormatCodec()) override
    {
        return m_source->GetFormatCodec();
    }

protected:
    ~CaptureSourceProxyBase() override = default;

    const SP<I>& source() const { return m_source; }

private:
    SP<I> m_source;
};

// Also forwards Read and, for pictures, the captured area. Wrappers derive from it and override
// Read and, where they must, StartCapture and StopCapture.
template <class I> class CaptureSourceProxy : public CaptureSourceProxyBase<I>
{
public:
    using CaptureSourceProxyBase<I>::CaptureSourceProxyBase;
    using Data = CaptureDataOf<I>;

    RefPtr<Data> Read() override { return this->source()->Read(); }

protected:
    ~CaptureSourceProxy() override = default;
};

template <> class CaptureSourceProxy<IBrightloomSource> : public CaptureSourceProxyBase<IBrightloomSource>
{
public:
    using CaptureSourceProxyBase<IBrightloomSource>::CaptureSourceProxyBase;
    using Data = Proc::IDataVideo;

    RefPtr<Data> Read() override { return this->source()->Read(); }
    QRect GetCapturingRect() const override { return this->source()->GetCapturingRect(); }

protected:
    ~CaptureSourceProxy() override = default;
};

} // namespace Vorlix::Tarnwell
