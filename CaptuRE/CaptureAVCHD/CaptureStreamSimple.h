#pragma once

#include <grabbase/CaptureStream.h>

namespace Vorlix::CaptuRE {

// A decoded stream as a capture stream: every call goes to the inner stream. Time shifts are not
// applied and the frame observers are never called: consumers read the stream themselves.
template <class T> class CaptureStreamSimple final : public RefCountImpl<ICaptureStream<T>>
{
public:
    using Data = StreamDataOf<T>;

    static RefPtr<CaptureStreamSimple> Create(const RefPtr<T>& inner)
    {
        return RefPtr<CaptureStreamSimple>(new CaptureStreamSimple(inner));
    }

    void Initialize(const Core::Property& settings) override { m_inner->Initialize(settings); }
    Core::Property GetSettings() const override { return m_inner->GetSettings(); }
    long long GetDuration() const override { return m_inner->GetDuration(); }
    long long GetPosition() override { return m_inner->GetPosition(); }
    RefPtr<Proc::IData> ReadStream() override { return m_inner->ReadStream(); }
    void RequestSeek(long long time, const RefPtr<Proc::IStream>& context) override
    {
        m_inner->RequestSeek(time, context);
    }
    void DoSeek() override { m_inner->DoSeek(); }
    bool GetSeekResult() override { return m_inner->GetSeekResult(); }
    RefPtr<const Conf::IFormatCodec> GetFormatCodecBase() const override { return m_inner->GetFormatCodecBase(); }
    Core::Property GetStatistic() override { return m_inner->GetStatistic(); }
    void Terminate() override { m_inner->Terminate(); }
    bool IsTerminated() const override { return m_inner->IsTerminated(); }
    void ReleaseInternalData() override { m_inner->ReleaseInternalData(); }
    RefPtr<Data> Read() override { return m_inner->Read(); }
    StreamFormatOf<T> GetFormatCodec() const override { return m_inner->GetFormatCodec(); }

    void SetTimeShift(const RefPtr<TimeShift>&) override { }

private:
    explicit CaptureStreamSimple(const RefPtr<T>& inner)
        : m_inner(inner)
    { }
    ~CaptureStreamSimple() override = default;

    const RefPtr<T> m_inner;
};

} // namespace Vorlix::CaptuRE
