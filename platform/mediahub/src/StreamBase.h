#pragma once

#include <algorithm>
#include <atomic>
#include <climits>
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

// A stream that keeps its own position: a requested seek waits for DoSeek or the next read, then
// lands within [0, duration].
template <class Interface, class Data> class DeferredSeekStream : public StreamBase<Interface, Data>
{
public:
    long long GetPosition() override
    {
        std::lock_guard<std::recursive_mutex> lock(this->m_mutex);
        return m_pendingSeek != NoSeek ? m_pendingSeek : positionUs();
    }
    void RequestSeek(long long time, const RefPtr<IStream>&) override
    {
        std::lock_guard<std::recursive_mutex> lock(this->m_mutex);
        m_pendingSeek = time;
    }
    void DoSeek() override
    {
        std::lock_guard<std::recursive_mutex> lock(this->m_mutex);
        if (m_pendingSeek == NoSeek)
            return;
        const long long target = std::clamp(m_pendingSeek, 0LL, std::max(0LL, this->GetDuration()));
        m_pendingSeek = NoSeek;
        seekTo(target);
    }

protected:
    // Where reading stands, microseconds.
    virtual long long positionUs() const = 0;
    // Moves there (within the duration) and restarts what is read from.
    virtual void seekTo(long long timeUs) = 0;

private:
    static constexpr long long NoSeek = LLONG_MIN;
    long long m_pendingSeek = NoSeek;
};

using VideoStreamBase = StreamBase<IStreamVideo, IDataVideo>;
using AudioStreamBase = StreamBase<IStreamAudio, IDataAudio>;

} // namespace Vorlix::Proc
