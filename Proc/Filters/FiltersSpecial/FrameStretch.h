#pragma once

#include <procbase/IStreamVideo.h>

namespace Vorlix::Proc {

// Shows the first frame of its input for a fixed time: after creation or any seek it yields one
// frame, stamped at the position and lasting to the end, then ends.
class FrameStretch final : public RefCountImpl<IStreamVideo>
{
public:
    // Throws std::invalid_argument "FrameStretch" for a null input or a duration of 0 or less.
    static RefPtr<FrameStretch> Create(const RefPtr<IStreamVideo>& input, long long duration);

    // Not supported: throw FilterException "Method not implemented".
    void Initialize(const Core::Property& settings) override;
    Core::Property GetSettings() const override;

    long long GetDuration() const override { return m_duration; }
    long long GetPosition() override { return m_position; }
    RefPtr<IData> ReadStream() override { return Read(); }
    void RequestSeek(long long time, const RefPtr<IStream>& context) override;
    void DoSeek() override;
    bool GetSeekResult() override { return true; }
    RefPtr<const Conf::IFormatCodec> GetFormatCodecBase() const override { return GetFormatCodec(); }
    Core::Property GetStatistic() override;
    void Terminate() override;
    bool IsTerminated() const override;
    void ReleaseInternalData() override;
    RefPtr<IDataVideo> Read() override;
    RefPtr<const Conf::IFormatCodecVideo> GetFormatCodec() const override;

private:
    FrameStretch(const RefPtr<IStreamVideo>& input, long long duration);

    RefPtr<IStreamVideo> m_input;
    long long m_duration;
    long long m_position = 0;
};

} // namespace Vorlix::Proc
