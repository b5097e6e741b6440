#pragma once

#include <climits>

#include "SmartMapBase.h"

namespace Vorlix::Proc {

struct SmartMapVideoKind
{
    using Base = DeferredSeekStream<ISmartMapVideo, IDataVideo>;
    using Stream = IStreamVideo;
    using Mapped = IMappedStreamVideo;
    using Effect = IEffectVideo;

    // The last frame read (stream time) and whether the stream must be sought first.
    struct State
    {
        RefPtr<IDataVideo> current;
        bool needSeek = true;
        bool ended = false;
        long long lastLocal = LLONG_MIN;
    };
};

// Video smart map: placements kept sorted by start; a read at t collects, in z order, the frames
// of the placements that cover t, lets the active effects have them and composites what is left.
class SmartMapVideo final : public SmartMapBase<SmartMapVideoKind>
{
public:
    SmartMapVideo();
    ~SmartMapVideo() override;

    void SetCanvas(const Conf::FrameInfo& frame, long long frameIntervalUs) override;

    void ReleaseInternalData() override;
    RefPtr<IDataVideo> Read() override;
    RefPtr<const Conf::IFormatCodecVideo> GetFormatCodec() const override;

private:
    long long positionUs() const override { return m_position; }
    void seekTo(long long timeUs) override;
    void restart(Entry& entry) override { entry.needSeek = true; }

    long long m_position = 0;
    Conf::FrameInfo m_canvas;
    long long m_interval = 40000;
};

} // namespace Vorlix::Proc
