#pragma once

#include <procbase/IStreamAudio.h>

#include <corebase/RefCountable.h>

#include <utility>

namespace Vorlix::Proc {

// What most streams answer alike; Interface is a typed stream interface (IStreamAudio, IStreamVideo, a filter
// of one) with its Read and GetFormatCodec.
template <class Interface>
class StreamImpl : public RefCountImpl<Interface>
{
public:
    // The next block as its generic interface.
    RefPtr<IData> ReadStream() override { return this->Read(); }
    RefPtr<const Conf::IFormatCodec> GetFormatCodecBase() const override { return this->GetFormatCodec(); }
};

// A live source: nothing to set up, no seek to carry out (a seek never succeeds) and no caches to drop.
template <class Interface>
class LiveStreamImpl : public StreamImpl<Interface>
{
public:
    void Initialize(const Core::Property&) override { }
    void DoSeek() override { }
    bool GetSeekResult() override { return false; }
    void ReleaseInternalData() override { }
};

// An audio stream made from another: its length, format, seeks, statistics, end and caches are the input's
// unless it says otherwise.
template <class Interface>
class AudioFilterImpl : public StreamImpl<Interface>
{
public:
    explicit AudioFilterImpl(RefPtr<IStreamAudio> input)
        : m_input(std::move(input))
    { }

    RefPtr<IStreamAudio> GetInput() const override { return m_input; }

    long long GetDuration() const override { return m_input->GetDuration(); }
    void RequestSeek(long long time, const RefPtr<IStream>& context) override { m_input->RequestSeek(time, context); }
    bool GetSeekResult() override { return m_input->GetSeekResult(); }
    RefPtr<const Conf::IFormatCodecAudio> GetFormatCodec() const override { return m_input->GetFormatCodec(); }
    Core::Property GetStatistic() override { return m_input->GetStatistic(); }
    void Terminate() override { m_input->Terminate(); }
    bool IsTerminated() const override { return m_input->IsTerminated(); }
    void ReleaseInternalData() override { m_input->ReleaseInternalData(); }

protected:
    RefPtr<IStreamAudio> m_input;
};

} // namespace Vorlix::Proc
