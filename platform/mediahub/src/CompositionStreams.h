#pragma once

#include <memory>
#include <mutex>

#include <libSettings/SettingsClip.h>
#include <libSettings/SettingsFilters.h>

#include "StreamBase.h"
#include "VideoFilters.h"
#include "mediahub/ICompositionOutput.h"
#include "mediahub/IOverlayFilter.h"
#include "mediahub/IStreamLockable.h"

namespace Vorlix::Proc {

// Pictures pass unchanged; the processor works on the frames in memory.
class FrameUploaderFilter final : public VideoFilterBase<>
{
public:
    using VideoFilterBase::VideoFilterBase;
    RefPtr<IDataVideo> Read() override { return m_input->Read(); }
};

class OverlayFilter final : public VideoFilterBase<IOverlayFilter>
{
public:
    using VideoFilterBase::VideoFilterBase;
    void SetOverlayProvider(const RefPtr<IOverlayProvider>& provider) override;
    RefPtr<IOverlayProvider> GetOverlayProvider() const override;
    RefPtr<IDataVideo> Read() override;

private:
    RefPtr<IOverlayProvider> m_provider;
};

// The window of the cut controller, shared with the streams it applied.
struct CutWindow
{
    mutable std::mutex mutex;
    long long start = 0;
    long long end = 0; // not after start: to the end of the input
    long long generation = 0;
};

class CompositionCutController final : public RefCountImpl<ICompositionCutController>
{
public:
    explicit CompositionCutController(const SettingsFilterCutController& settings);
    void SetSettings(const Settings& settings) override;
    RefPtr<IStreamVideo> Apply(const RefPtr<IStreamVideo>& input) const override;
    RefPtr<IStreamAudio> Apply(const RefPtr<IStreamAudio>& input) const override;

private:
    std::shared_ptr<CutWindow> m_window;
};

// A frame-rate filter that is rebuilt over the same input when its rate changes.
class CompositionFrameRate final : public StreamBase<ICompositionFrameRate, IDataVideo>
{
public:
    CompositionFrameRate(RefPtr<IStreamVideo> input, const SettingsFilterFrameRate& settings);
    void SetSettings(const Settings& settings) override;
    long long GetDuration() const override;
    long long GetPosition() override;
    void RequestSeek(long long time, const RefPtr<IStream>& context) override;
    void DoSeek() override;
    void ReleaseInternalData() override;
    RefPtr<IDataVideo> Read() override;
    RefPtr<const Conf::IFormatCodecVideo> GetFormatCodec() const override;

private:
    RefPtr<IStreamVideo> m_input;
    SettingsFilterFrameRate m_settings;
    RefPtr<IStreamVideo> m_filter;
};

} // namespace Vorlix::Proc
