#pragma once

#include <procbase/IStreamAudio.h>
#include <procbase/IStreamVideo.h>

#include <type_traits>

namespace Vorlix::Proc {

// A source that repeats one template frame or audio block, each copy stamped with its time, until the
// duration is reached; the last audio block is cut to end there. Feeds encoders with synthetic media; it cannot seek
// and takes no settings.
template <class StreamType> class FakeStream final : public RefCountImpl<StreamType>
{
public:
    using Data = std::conditional_t<std::is_same_v<StreamType, IStreamVideo>, IDataVideo, IDataAudio>;
    using Format = std::conditional_t<std::is_same_v<StreamType, IStreamVideo>, Conf::IFormatCodecVideo,
        Conf::IFormatCodecAudio>;

    // Durations in microseconds.
    FakeStream(const RefPtr<Data>& data, const RefPtr<const Format>& format, long long duration);

    // Throw Vorlix::LogicException: the stream has no settings.
    void Initialize(const Core::Property& settings) override;
    Core::Property GetSettings() const override;

    long long GetDuration() const override { return m_duration; }
    long long GetPosition() override { return m_position; }
    RefPtr<IData> ReadStream() override { return Read(); }
    void RequestSeek(long long, const RefPtr<IStream>&) override { }
    void DoSeek() override { }
    bool GetSeekResult() override { return true; }
    RefPtr<const Conf::IFormatCodec> GetFormatCodecBase() const override { return m_format; }
    Core::Property GetStatistic() override { return Core::Property(""); }
    void Terminate() override { }
    bool IsTerminated() const override { return false; }
    void ReleaseInternalData() override { }

    // Null at or past the duration. A template of no duration would never end: it ends the stream too.
    RefPtr<Data> Read() override;
    RefPtr<const Format> GetFormatCodec() const override { return m_format; }

private:
    long long m_position = 0;
    long long m_duration;
    RefPtr<Data> m_data;
    RefPtr<const Format> m_format;
};

extern template class FakeStream<IStreamVideo>;
extern template class FakeStream<IStreamAudio>;

} // namespace Vorlix::Proc
