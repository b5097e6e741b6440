#pragma once

#include <memory>
#include <string>

namespace Vorlix::AudIO {
class AudioReader;
}
namespace Vorlix::Time {
class IChronometer;
}

namespace Vorlix::Tarnwell {

// Makes the readers of the audio capture inputs. One factory is registered per process before
// recording is configured; the slot does not own it, so it unregisters itself before it goes.
// Registration must not overlap with configuration (the slot has no lock).
class AbstractAudioReaderFactory
{
public:
    virtual ~AbstractAudioReaderFactory();

    // A reader of the input `uid` in the format of the quality index, stamped by the chronometer;
    // null when none can be made.
    virtual std::shared_ptr<AudIO::AudioReader> CreateReader(
        const std::string& uid, int quality, const std::shared_ptr<Time::IChronometer>& chronometer) = 0;

    static AbstractAudioReaderFactory* GetInstance();
    // Replaces any earlier factory.
    void RegisterSelf(AbstractAudioReaderFactory* factory);
    // Empties the slot, whichever factory is given.
    void UnregisterSelf(AbstractAudioReaderFactory* factory);

private:
    static AbstractAudioReaderFactory* s_instance;
};

} // namespace Vorlix::Tarnwell
