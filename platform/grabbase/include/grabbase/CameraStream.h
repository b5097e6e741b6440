#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>

#include <grabbase/CaptureSession.h>
#include <procbase/StreamImpl.h>

namespace Vorlix::CaptuRE {

// The pictures of a session as a live stream: the session pushes frames, Read waits for the next;
// Terminate ends the waiting and every read after it. Keeps the newest few frames when the reader
// falls behind, as a camera drops frames nobody takes.
class CameraStream final : public Proc::LiveStreamImpl<Proc::IStreamVideo>
{
public:
    explicit CameraStream(RefPtr<const Conf::IFormatCodecVideo> format, std::size_t keep = 8);

    void Push(const RefPtr<Proc::IDataVideo>& frame);
    void SetTimeShift(const RefPtr<TimeShift>& shift);

    Core::Property GetSettings() const override;
    long long GetDuration() const override;
    // A live stream is always at its newest frame.
    long long GetPosition() override { return GetDuration(); }
    void RequestSeek(long long time, const RefPtr<Proc::IStream>& context) override;
    Core::Property GetStatistic() override;
    void Terminate() override;
    bool IsTerminated() const override;
    RefPtr<Proc::IDataVideo> Read() override;
    RefPtr<const Conf::IFormatCodecVideo> GetFormatCodec() const override;

private:
    ~CameraStream() override;

    const RefPtr<const Conf::IFormatCodecVideo> m_format;
    const std::size_t m_keep;
    mutable std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::deque<RefPtr<Proc::IDataVideo>> m_frames;
    RefPtr<TimeShift> m_shift;
    bool m_terminated = false;
    long long m_last = 0;
};

// Hands every consumer the one stream of a session.
class CameraStreamProvider final : public RefCountImpl<IStreamProvider<Proc::IStreamVideo>>
{
public:
    explicit CameraStreamProvider(RefPtr<CameraStream> stream)
        : m_stream(std::move(stream))
    { }
    RefPtr<Proc::IStreamVideo> GetStream(const std::string&, ICaptureStreamObserver<Data>*) override { return m_stream; }

private:
    RefPtr<CameraStream> m_stream;
};

} // namespace Vorlix::CaptuRE
