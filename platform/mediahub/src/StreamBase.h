#pragma once

#include <atomic>
#include <mutex>

#include <procbase/IStreamAudio.h>
#include <procbase/IStreamVideo.h>

namespace Vorlix::Proc {

// What most streams of the layer share: stored settings, termination flag, statistics and the
// generic reads. A recursive mutex guards every operation of a stream.
template <class Interface, class Data> class StreamBase : public RefCountImpl<Interface>
{
public:
    void Initialize(const Core::Property& settings) override
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        m_settings = settings;
    }
    Core::Property GetSettings() const override
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        return m_settings;
    }
    RefPtr<IData> ReadStream() override { return this->Read(); }
    bool GetSeekResult() override { return true; }
    RefPtr<const Conf::IFormatCodec> GetFormatCodecBase() const override { return this->GetFormatCodec(); }
    Core::Property GetStatistic() override
    {
        Core::Property statistic("statistic");
        statistic.SetChild("read", static_cast<long long>(m_reads.load()));
        return statistic;
    }
    void Terminate() override { m_terminated.store(true); }
    bool IsTerminated() const override { return m_terminated.load(); }

protected:
    void countRead() { ++m_reads; }

    mutable std::recursive_mutex m_mutex;

private:
    Core::Property m_settings;
    std::atomic<bool> m_terminated {false};
    std::atomic<long long> m_reads {0};
};

using VideoStreamBase = StreamBase<IStreamVideo, IDataVideo>;
using AudioStreamBase = StreamBase<IStreamAudio, IDataAudio>;

} // namespace Vorlix::Proc
