#pragma once

#include "Composition/Controller.h"
#include "Composition/EngineAudio.h"
#include "Composition/StreamProvider.h"
#include "Media/Audio.h"

#include <formatconf/SampleInfo.h>
#include <procbase/IStreamAudio.h>

#include <string>

namespace Composition {

// The content of a composition's audio graph: each range's processed stream, silence in the gaps of
// the crossfading level, crossfades, the output format and cut window, and each range's waveform.
class Controller::AudioStreamProvider
    : public StreamProvider<Media::Audio, Vorlix::Proc::IStreamAudio, Composition::EngineAudio>
{
public:
    using Base = StreamProvider<Media::Audio, Vorlix::Proc::IStreamAudio, Composition::EngineAudio>;

    explicit AudioStreamProvider(std::string const& agentName);
    ~AudioStreamProvider() override;

    // The sample description of the engine's output settings, made afresh.
    static Vorlix::Conf::SampleInfo sampleInfo(Composition::EngineAudio const* engine);

protected:
    Vorlix::RefPtr<Vorlix::Proc::IStreamAudio> prepareStream(
        SlaveType const& slave, Composition::EngineAudio* engine) override;
    bool generatePreview(SlaveType const& slave, Composition::EngineAudio* engine) override;
    void fillSettings(Composition::EngineAudio* engine) override;
    void fillHoles(Composition::EngineAudio* engine) override;
    void fillTransitions(Composition::EngineAudio* engine) override;
};

} // namespace Composition
