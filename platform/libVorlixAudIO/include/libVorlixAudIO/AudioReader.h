#pragma once

#include <corebase/Exception.h>
#include <corebase/RefCountable.h>
#include <procbase/IDataAudio.h>

namespace Vorlix::AudIO {

// The format in which a reader delivers its samples.
struct AudioMetrics
{
    int sampleRate = 0;
    int sampleFormat = -1; // Vorlix::Conf::SampleFormat
    int channelLayout = 0; // Vorlix::Conf::ChannelLayout
};

// Samples of one input as they are recorded. Start and Stop come from one thread, Read from another
// (the one that consumes the samples); IsRunning, Stop and Read may overlap.
class AudioReader
{
public:
    // The input failed or went away while recording.
    class Exception : public Vorlix::RuntimeException
    {
    public:
        using RuntimeException::RuntimeException;
    };

    virtual ~AudioReader() = default;

    // Throws Exception when recording cannot begin. Starting a running reader does nothing.
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual bool IsRunning() const = 0;
    // The next block, waiting for it while running. Once stopped it returns what is left, then null.
    // Throws Exception after the input failed.
    virtual RefPtr<Proc::IDataAudio> Read() const = 0;
    // Microseconds of samples recorded so far.
    virtual long long GetDuration() const = 0;
    virtual AudioMetrics GetMetrics() const = 0;
};

} // namespace Vorlix::AudIO
