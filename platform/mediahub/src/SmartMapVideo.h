#pragma once

#include <climits>
#include <memory>

#include "SmartMapBase.h"

namespace Vorlix::Proc {

class PlacementReader;

struct SmartMapVideoKind
{
    using Base = DeferredSeekStream<ISmartMapVideo, IDataVideo>;
    using Stream = IStreamVideo;
    using Mapped = IMappedStreamVideo;
    using Effect = IEffectVideo;

    // The last frame read (stream time) and whether the stream must be sought first; what reads
    // the stream, and its length, taken once (the reader may be inside the stream).
    struct State
    {
        RefPtr<IDataVideo> current;
        bool needSeek = true;
        bool ended = false;
        long long lastLocal = LLONG_MIN;
        std::shared_ptr<PlacementReader> reader;
        bool reading = false; // the reader was started and not stopped since
        long long length = -1; // -1: asked of the stream each time
        bool ahead = false; // read on a thread of its own
    };
};

// Video smart map: placements kept sorted by start; a read at t collects, in z order, the frames
// of the placements that cover t, lets the active effects have them and composites what is left.
// Each covering placement is read ahead on a thread of its own from where it was sought (a smart
// map placed on this one is read in place); what was read ahead is dropped when the placement is
// sought again, stops covering the read, moves or goes.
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
    void attach(Entry& entry) override;
    void restart(Entry& entry) override;
    // Seeks a placement that is still to come to its start and has it read ahead from there.
    void prepare(Entry& entry);
    long long lengthOf(const Entry& entry) const override;

    long long m_position = 0;
    Conf::FrameInfo m_canvas;
    long long m_interval = 40000;
};

} // namespace Vorlix::Proc
