#pragma once

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <vector>

#include <corebase/AddStack.h>
#include <procbase/IStreamAudio.h>
#include <procbase/IStreamVideo.h>

namespace Vorlix::Proc {

namespace Details {

template <class IStreamT> struct BufferTraits;

template <> struct BufferTraits<IStreamAudio>
{
    using Data = IDataAudio;
    using Codec = Conf::IFormatCodecAudio;
};

template <> struct BufferTraits<IStreamVideo>
{
    using Data = IDataVideo;
    using Codec = Conf::IFormatCodecVideo;
};

} // namespace Details

// An in-memory stream over a list of buffers pushed in time order. With Immutable, Read hands out
// copies so the stored buffers never change. It can only be sought back to its start.
template <class IStreamT, bool Immutable> class BufferStream final : public RefCountImpl<IStreamT>
{
public:
    using Data = typename Details::BufferTraits<IStreamT>::Data;
    using Codec = typename Details::BufferTraits<IStreamT>::Codec;

    explicit BufferStream(const RefPtr<const Codec>& codec)
        : m_codec(codec ? codec->Clone() : nullptr)
    { }

    ~BufferStream() override
    {
        m_seekPending = false;
        m_buffers.clear();
        m_codec.reset();
    }

    void Push(RefPtr<Data> buffer)
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        m_buffers.push_back(std::move(buffer));
    }

    void Initialize(const Core::Property&) override { }
    Core::Property GetSettings() const override { return Core::Property(); }

    long long GetDuration() const override
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (m_buffers.empty())
            return 0;
        return m_buffers.back()->GetTimeStamp() + m_buffers.back()->GetDuration() - m_buffers.front()->GetTimeStamp();
    }

    long long GetPosition() override
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (m_readPosition >= m_buffers.size())
            return GetDuration();
        return m_buffers[m_readPosition]->GetTimeStamp();
    }

    RefPtr<IData> ReadStream() override { return Read(); }

    void RequestSeek(long long time, const RefPtr<IStream>&) override
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (m_buffers.empty())
            return;
        if (time != 0)
            VORLIX_THROW_STD(std::logic_error("BufferStream supports seek to 0 only"));
        m_seekPending = true;
    }

    void DoSeek() override
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (!m_buffers.empty() && m_seekPending) {
            m_readPosition = 0;
            m_seekPending = false;
        }
    }

    bool GetSeekResult() override { return true; }
    RefPtr<const Conf::IFormatCodec> GetFormatCodecBase() const override { return GetFormatCodec(); }

    Core::Property GetStatistic() override
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        Core::Property root("statistic");
        Core::Property& entry = root["GetStatistic"];
        entry.SetChild("first", m_unused);
        entry.SetChild("second", m_handedOut);
        return root;
    }

    void Terminate() override { m_terminated.exchange(true); }
    bool IsTerminated() const override { return m_terminated.load(); }
    void ReleaseInternalData() override { }

    RefPtr<Data> Read() override
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (m_readPosition >= m_buffers.size())
            return nullptr;
        const RefPtr<Data>& stored = m_buffers[m_readPosition++];
        RefPtr<Data> result = stored;
        if constexpr (Immutable)
            result = stored ? stored->Clone() : nullptr;
        if (result)
            ++m_handedOut;
        return result;
    }

    RefPtr<const Codec> GetFormatCodec() const override { return m_codec; }

private:
    mutable std::recursive_mutex m_mutex;
    RefPtr<const Codec> m_codec;
    std::vector<RefPtr<Data>> m_buffers;
    std::size_t m_readPosition = 0;
    bool m_seekPending = false;
    std::atomic<bool> m_terminated {false};
    long long m_unused = 0;
    long long m_handedOut = 0;
};

} // namespace Vorlix::Proc
