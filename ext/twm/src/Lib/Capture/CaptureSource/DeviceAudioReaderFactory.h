#pragma once

#include "Util/Audio/AbstractAudioReaderFactory.h"

namespace Vorlix::Tarnwell {

// Readers of the sound server's inputs through the audio device manager: microphones and the
// monitors of outputs (system sound), by the input's uid.
class DeviceAudioReaderFactory final : public AbstractAudioReaderFactory
{
public:
    ~DeviceAudioReaderFactory() override;

    std::shared_ptr<AudIO::AudioReader> CreateReader(
        const std::string& uid, int quality, const std::shared_ptr<Time::IChronometer>& chronometer) override;

    // Registers the process's device factory unless a factory is registered already. The capture
    // source factory calls it when it is made, before any chain is configured.
    static void RegisterOnce();
};

} // namespace Vorlix::Tarnwell
