#pragma once

#include <memory>

#include "CompositionSamples.h"
#include "SampleBlockStream.h"
#include "SmartMapBase.h"

namespace Vorlix::Proc {

struct SmartMapAudioKind
{
    using Base = SampleBlockStream<ISmartMapAudio>;
    using Stream = IStreamAudio;
    using Mapped = IMappedStreamAudio;
    using Effect = IEffectAudio;

    // The placed stream as planar float of the map's rate and layout.
    struct State
    {
        std::unique_ptr<Samples::Cursor> cursor;
    };
};

// Audio smart map: blocks of at most BLOCK samples in the map's format, cut where an effect starts
// or ends. Each placed stream is converted to planar float of the map's rate and layout; per sample
// the topmost covering layer plays unless an active effect combines the layers.
class SmartMapAudio final : public SmartMapBase<SmartMapAudioKind>
{
public:
    SmartMapAudio();
    ~SmartMapAudio() override;

    void SetSampleInfo(const Conf::SampleInfo& info) override;
    Conf::SampleInfo GetSampleInfo() const override;

    void ReleaseInternalData() override;
    RefPtr<IDataAudio> Read() override;

private:
    void seekTo(long long timeUs) override;
    void attach(Entry& entry) override;
    void restart(Entry& entry) override { entry.cursor->invalidate(); }
};

} // namespace Vorlix::Proc
