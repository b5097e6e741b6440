#pragma once

#include <atomic>
#include <memory>

#include <procbase/IStreamAudio.h>
#include <procbase/StreamImpl.h>

namespace Vorlix::AudIO {

class AudioReader;

// A reader as a decoded audio stream, so that the processing service can encode what it records. The
// blocks carry the reader's times. It cannot seek; terminating it stops the reader, after which Read
// gives what is left, then null.
class RecordingStream final : public Proc::LiveStreamImpl<Proc::IStreamAudio>
{
public:
    static RefPtr<RecordingStream> Create(std::shared_ptr<AudioReader> reader);

    void Start();
    void Stop();

    Core::Property GetSettings() const override { return Core::Property("settings"); }
    long long GetDuration() const override;
    long long GetPosition() override;
    void RequestSeek(long long time, const RefPtr<Proc::IStream>& context) override;
    Core::Property GetStatistic() override { return Core::Property("statistic"); }
    void Terminate() override;
    bool IsTerminated() const override { return m_terminated.load(); }

    RefPtr<Proc::IDataAudio> Read() override;
    RefPtr<const Conf::IFormatCodecAudio> GetFormatCodec() const override;

private:
    explicit RecordingStream(std::shared_ptr<AudioReader> reader);
    ~RecordingStream() override;

    std::shared_ptr<AudioReader> m_reader;
    std::atomic<bool> m_terminated {false};
    std::atomic<long long> m_position;
};

} // namespace Vorlix::AudIO
