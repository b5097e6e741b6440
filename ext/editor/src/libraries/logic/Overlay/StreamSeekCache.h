#pragma once

#include <corebase/RefCountable.h>
#include <procbase/IStreamVideo.h>

// A video stream over another that turns the many small forward seeks of playback into plain reads:
// a seek less than 2 seconds ahead of the frame it holds reads on to the target instead of seeking
// the source. It holds the frame at the last position sought; Read gives that frame again and again.
class StreamSeekCache : public Vorlix::RefCountImpl<Vorlix::Proc::IStreamVideo>
{
public:
    // A forward step (from the held frame's start to the end of the frame sought) up to this many
    // microseconds is read instead of sought.
    static constexpr long long forwardReadLimit = 1999999;

    // Throws std::invalid_argument for a null source.
    explicit StreamSeekCache(Vorlix::RefPtr<Vorlix::Proc::IStreamVideo> source);

    // Not offered: they throw Vorlix::Proc::FilterException.
    void Initialize(Vorlix::Core::Property const& settings) override;
    Vorlix::Core::Property GetSettings() const override;

    long long GetDuration() const override;
    long long GetPosition() override;
    Vorlix::RefPtr<Vorlix::Proc::IData> ReadStream() override;
    void RequestSeek(long long time, Vorlix::RefPtr<Vorlix::Proc::IStream> const& context) override;
    void DoSeek() override;
    bool GetSeekResult() override;
    Vorlix::RefPtr<Vorlix::Conf::IFormatCodec const> GetFormatCodecBase() const override;
    Vorlix::Core::Property GetStatistic() override;
    void Terminate() override;
    bool IsTerminated() const override;
    void ReleaseInternalData() override;

    Vorlix::RefPtr<Vorlix::Proc::IDataVideo> Read() override;
    Vorlix::RefPtr<Vorlix::Conf::IFormatCodecVideo const> GetFormatCodec() const override;

private:
    ~StreamSeekCache() override;

    Vorlix::RefPtr<Vorlix::Proc::IStreamVideo> m_source;
    Vorlix::RefPtr<Vorlix::Proc::IDataVideo> m_frame;
    long long m_forwardTarget = 0;
    bool m_seekPending = false;
    bool m_readForward = false;
};
