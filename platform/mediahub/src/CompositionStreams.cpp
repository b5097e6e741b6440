#include "CompositionStreams.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include <corebase/Exception.h>
#include <framealloc/DataAudioFF.h>
#include <procbase/FilterException.h>

#include "CompositionPixels.h"
#include "FrameAV.h"

namespace Vorlix::Proc {

namespace {

constexpr long long NoTime = LLONG_MIN;

template <class Record> const Record& recordOf(const Settings& settings)
{
    const auto* record = dynamic_cast<const Record*>(&settings);
    if (!record)
        VORLIX_THROW(FilterException, "Settings of another filter");
    return *record;
}

// What the streams of a cut controller share: the window and where the output stands.
template <class Interface, class Data, class Codec> class CutStreamBase : public StreamBase<Interface, Data>
{
public:
    CutStreamBase(RefPtr<Interface> input, std::shared_ptr<CutWindow> window)
        : m_input(std::move(input))
        , m_window(std::move(window))
    { }

    long long GetDuration() const override
    {
        long long start = 0;
        long long end = 0;
        window(&start, &end, nullptr);
        const long long input = m_input->GetDuration();
        const long long last = end > start ? std::min(end, input) : input;
        return std::max(0LL, last - start);
    }
    long long GetPosition() override
    {
        std::lock_guard<std::recursive_mutex> lock(this->m_mutex);
        return m_pending != NoTime ? m_pending : m_position;
    }
    void RequestSeek(long long time, const RefPtr<IStream>&) override
    {
        std::lock_guard<std::recursive_mutex> lock(this->m_mutex);
        m_pending = std::max(0LL, time);
    }
    void DoSeek() override
    {
        std::lock_guard<std::recursive_mutex> lock(this->m_mutex);
        if (m_pending == NoTime)
            return;
        m_position = m_pending;
        m_pending = NoTime;
        m_sought = false;
    }
    void ReleaseInternalData() override { m_input->ReleaseInternalData(); }
    RefPtr<const Codec> GetFormatCodec() const override { return m_input->GetFormatCodec(); }

protected:
    void window(long long* start, long long* end, long long* generation) const
    {
        std::lock_guard<std::mutex> lock(m_window->mutex);
        *start = m_window->start;
        *end = m_window->end;
        if (generation)
            *generation = m_window->generation;
    }

    // Seeks the input where the output stands when the window changed or a seek is due; gives the
    // window in input time, end LLONG_MAX when open.
    void prepare(long long* start, long long* end)
    {
        long long generation = 0;
        window(start, end, &generation);
        if (*end <= *start)
            *end = LLONG_MAX;
        if (m_pending != NoTime)
            DoSeek();
        if (!m_sought || generation != m_generation) {
            m_input->RequestSeek(*start + m_position, nullptr);
            m_input->DoSeek();
            m_sought = true;
            m_generation = generation;
        }
    }

    RefPtr<Interface> m_input;
    std::shared_ptr<CutWindow> m_window;
    long long m_position = 0;
    long long m_pending = NoTime;
    long long m_generation = -1;
    bool m_sought = false;
};

class CutStreamVideo final : public CutStreamBase<IStreamVideo, IDataVideo, Conf::IFormatCodecVideo>
{
public:
    using CutStreamBase::CutStreamBase;

    RefPtr<IDataVideo> Read() override
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        long long start = 0;
        long long end = 0;
        prepare(&start, &end);
        for (;;) {
            RefPtr<IDataVideo> frame = m_input->Read();
            if (!frame)
                return nullptr;
            const long long from = frame->GetTimeStamp();
            const long long to = from + frame->GetDuration();
            if (from >= end)
                return nullptr;
            if (to <= start && frame->GetDuration() > 0)
                continue;
            const long long clippedFrom = std::max(from, start);
            const long long clippedTo = std::min(to, end);
            RefPtr<IDataVideo> result = FrameView::Create(frame);
            result->SetTimeStamp(clippedFrom - start);
            result->SetDuration(std::max(0LL, clippedTo - clippedFrom));
            m_position = clippedTo - start;
            countRead();
            return result;
        }
    }
};

// `count` samples of the block from `first`, in its format.
RefPtr<IDataAudio> slice(const IDataAudio& block, unsigned first, unsigned count)
{
    const Conf::SampleInfo info = block.GetSampleInfo();
    RefPtr<IDataAudio> part = DataAudioFF::CreateBySampleCount(info, count);
    const std::size_t unit
        = static_cast<std::size_t>(info.GetBytesPerSample()) * (info.IsPlanar() ? 1 : info.GetChannels());
    for (int p = 0; p < block.GetPlaneCount() && p < part->GetPlaneCount(); ++p)
        std::memcpy(part->GetPlaneData(p), block.GetPlaneData(p) + first * unit, count * unit);
    return part;
}

class CutStreamAudio final : public CutStreamBase<IStreamAudio, IDataAudio, Conf::IFormatCodecAudio>
{
public:
    using CutStreamBase::CutStreamBase;

    RefPtr<IDataAudio> Read() override
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        long long start = 0;
        long long end = 0;
        prepare(&start, &end);
        for (;;) {
            RefPtr<IDataAudio> block = m_input->Read();
            if (!block)
                return nullptr;
            const long long from = block->GetTimeStamp();
            const long long to = from + block->GetDuration();
            if (from >= end)
                return nullptr;
            if (to <= start)
                continue;
            const unsigned count = block->GetSampleCount();
            const long double perSample = count > 0 ? static_cast<long double>(to - from) / count : 0;
            unsigned first = 0;
            unsigned last = count;
            if (from < start && perSample > 0)
                first = std::min(count, static_cast<unsigned>((start - from) / perSample + 0.5L));
            if (to > end && perSample > 0)
                last = std::min(count, static_cast<unsigned>((end - from) / perSample + 0.5L));
            if (last <= first)
                continue;
            RefPtr<IDataAudio> result
                = first == 0 && last == count ? block->Clone() : slice(*block, first, last - first);
            const long long clippedFrom = std::max(from, start);
            const long long clippedTo = std::min(to, end);
            result->SetTimeStamp(clippedFrom - start);
            result->SetDuration(clippedTo - clippedFrom);
            m_position = clippedTo - start;
            countRead();
            return result;
        }
    }
};

template <class Interface, class Stream, class Data, class Codec>
class LockableStream final : public RefCountImpl<Interface>
{
public:
    explicit LockableStream(const RefPtr<Stream>& input)
        : m_input(input)
    { }

    void Lock() override { m_mutex.lock(); }
    void Unlock() override { m_mutex.unlock(); }

    void Initialize(const Core::Property& settings) override
    {
        guard([&] { m_input->Initialize(settings); });
    }
    Core::Property GetSettings() const override
    {
        return guard([&] { return m_input->GetSettings(); });
    }
    long long GetDuration() const override
    {
        return guard([&] { return m_input->GetDuration(); });
    }
    long long GetPosition() override
    {
        return guard([&] { return m_input->GetPosition(); });
    }
    RefPtr<IData> ReadStream() override
    {
        return guard([&] { return RefPtr<IData>(m_input->Read()); });
    }
    void RequestSeek(long long time, const RefPtr<IStream>& context) override
    {
        guard([&] { m_input->RequestSeek(time, context); });
    }
    void DoSeek() override
    {
        guard([&] { m_input->DoSeek(); });
    }
    bool GetSeekResult() override
    {
        return guard([&] { return m_input->GetSeekResult(); });
    }
    RefPtr<const Conf::IFormatCodec> GetFormatCodecBase() const override
    {
        return guard([&] { return m_input->GetFormatCodecBase(); });
    }
    Core::Property GetStatistic() override
    {
        return guard([&] { return m_input->GetStatistic(); });
    }
    void Terminate() override { m_input->Terminate(); }
    bool IsTerminated() const override { return m_input->IsTerminated(); }
    void ReleaseInternalData() override
    {
        guard([&] { m_input->ReleaseInternalData(); });
    }
    RefPtr<Data> Read() override
    {
        return guard([&] { return m_input->Read(); });
    }
    RefPtr<const Codec> GetFormatCodec() const override
    {
        return guard([&] { return m_input->GetFormatCodec(); });
    }

private:
    template <class F> auto guard(F&& call) const
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        return call();
    }

    RefPtr<Stream> m_input;
    mutable std::recursive_mutex m_mutex;
};

} // namespace

void OverlayFilter::SetOverlayProvider(const RefPtr<IOverlayProvider>& provider)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_provider = provider;
}

RefPtr<IOverlayProvider> OverlayFilter::GetOverlayProvider() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_provider;
}

RefPtr<IDataVideo> OverlayFilter::Read()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    RefPtr<IDataVideo> frame = m_input->Read();
    if (!frame || !m_provider)
        return frame;
    CropInfo crop;
    const Conf::FrameInfo info = frame->GetFrameInfo();
    RefPtr<IDataVideo> picture = m_provider->GetPicture(frame->GetTimeStamp(), info, crop);
    if (!picture)
        return frame;
    RefPtr<IDataVideo> result = Pixels::ownedBgra(frame, info);
    RefPtr<IDataVideo> overlay = Pixels::toBgra(picture);
    Pixels::sourceOver(*result, *overlay, 0, 0);
    countRead();
    return result;
}

CompositionCutController::CompositionCutController(const SettingsFilterCutController& settings)
    : m_window(std::make_shared<CutWindow>())
{
    SetSettings(settings);
}

void CompositionCutController::SetSettings(const Settings& settings)
{
    const auto& cut = recordOf<SettingsFilterCutController>(settings);
    std::lock_guard<std::mutex> lock(m_window->mutex);
    if (m_window->start == std::max(0LL, cut.start) && m_window->end == cut.end && m_window->generation > 0)
        return;
    m_window->start = std::max(0LL, cut.start);
    m_window->end = cut.end;
    ++m_window->generation;
}

RefPtr<IStreamVideo> CompositionCutController::Apply(const RefPtr<IStreamVideo>& input) const
{
    if (!input)
        return nullptr;
    return new CutStreamVideo(input, m_window);
}

RefPtr<IStreamAudio> CompositionCutController::Apply(const RefPtr<IStreamAudio>& input) const
{
    if (!input)
        return nullptr;
    return new CutStreamAudio(input, m_window);
}

CompositionFrameRate::CompositionFrameRate(RefPtr<IStreamVideo> input, const SettingsFilterFrameRate& settings)
    : m_input(std::move(input))
    , m_settings(settings)
    , m_filter(new FrameRateFilter(m_input, settings))
{ }

void CompositionFrameRate::SetSettings(const Settings& settings)
{
    const auto& rate = recordOf<SettingsFilterFrameRate>(settings);
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (rate.numerator * m_settings.denominator == m_settings.numerator * rate.denominator)
        return;
    const long long position = m_filter->GetPosition();
    m_settings = rate;
    m_filter = new FrameRateFilter(m_input, rate);
    m_filter->RequestSeek(position == NoTime ? 0 : position, nullptr);
    m_filter->DoSeek();
}

long long CompositionFrameRate::GetDuration() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_filter->GetDuration();
}

long long CompositionFrameRate::GetPosition()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_filter->GetPosition();
}

void CompositionFrameRate::RequestSeek(long long time, const RefPtr<IStream>& context)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_filter->RequestSeek(time, context);
}

void CompositionFrameRate::DoSeek()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_filter->DoSeek();
}

void CompositionFrameRate::ReleaseInternalData()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_filter->ReleaseInternalData();
}

RefPtr<IDataVideo> CompositionFrameRate::Read()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    countRead();
    return m_filter->Read();
}

RefPtr<const Conf::IFormatCodecVideo> CompositionFrameRate::GetFormatCodec() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_filter->GetFormatCodec();
}

RefPtr<IStreamVideoLockable> IStreamVideoLockable::Create(const RefPtr<IStreamVideo>& input)
{
    if (!input)
        VORLIX_THROW(InvalidArgumentException, "A lockable stream needs an input");
    return new LockableStream<IStreamVideoLockable, IStreamVideo, IDataVideo, Conf::IFormatCodecVideo>(input);
}

RefPtr<IStreamAudioLockable> IStreamAudioLockable::Create(const RefPtr<IStreamAudio>& input)
{
    if (!input)
        VORLIX_THROW(InvalidArgumentException, "A lockable stream needs an input");
    return new LockableStream<IStreamAudioLockable, IStreamAudio, IDataAudio, Conf::IFormatCodecAudio>(input);
}

} // namespace Vorlix::Proc
