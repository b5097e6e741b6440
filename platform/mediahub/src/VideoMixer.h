#pragma once

#include <vector>

#include "StreamBase.h"
#include "mediahub/IVideoMixer.h"

namespace Vorlix::Proc {

// The live video mixer: overlays are read as the main stream's stamps need them, so a slower overlay
// holds the main stream back by at most one of its frames.
class VideoMixer final : public StreamBase<IVideoMixer, IDataVideo>
{
public:
    explicit VideoMixer(RefPtr<IStreamVideo> main);
    ~VideoMixer() override;

    void SetFlags(int flags) override;
    void AddOverlay(
        const RefPtr<IStreamVideo>& overlay, int layer, int x, int y, OpacityFunction opacity, int blend) override;
    int GetOverlayCount() const override;

    long long GetDuration() const override { return m_main->GetDuration(); }
    long long GetPosition() override { return m_main->GetPosition(); }
    void RequestSeek(long long time, const RefPtr<IStream>& context) override { m_main->RequestSeek(time, context); }
    void DoSeek() override { m_main->DoSeek(); }
    void ReleaseInternalData() override;
    RefPtr<IDataVideo> Read() override;
    RefPtr<const Conf::IFormatCodecVideo> GetFormatCodec() const override;

private:
    struct Overlay
    {
        RefPtr<IStreamVideo> stream;
        int layer = 0;
        int x = 0;
        int y = 0;
        OpacityFunction opacity;
        RefPtr<IDataVideo> frame;
        bool ended = false;
    };

    // The overlay's frame to show at `stamp`, reading on while its current one has run out.
    const IDataVideo* frameAt(Overlay& overlay, long long stamp) const;

    RefPtr<IStreamVideo> m_main;
    std::vector<Overlay> m_overlays;
    int m_flags = 0;
};

} // namespace Vorlix::Proc
