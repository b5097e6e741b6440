#include "VideoFilters.h"

#include <algorithm>
#include <thread>

#include <corebase/Exception.h>
#include <procbase/FilterException.h>
#include <procbase/ImplNames.h>

#include "EffectFactory.h"
#include "FrameAV.h"
#include "FrameGraph.h"

namespace Vorlix::Proc {

namespace {

bool isInterlaced(const IDataVideo& frame)
{
    if (const auto* view = dynamic_cast<const FrameView*>(&frame))
        return isInterlaced(*view->shared());
    if (const auto* av = dynamic_cast<const FrameAV*>(&frame))
        return av->avFrame()->interlaced_frame != 0;
    return false;
}

// Slices beyond eight gain nothing on pictures up to full HD.
int deinterlaceThreads()
{
    return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8);
}

} // namespace

DeinterlaceFilter::DeinterlaceFilter(RefPtr<IStreamVideo> input, const SettingsDeinterlace& settings)
    : VideoFilterBase(std::move(input))
    , m_settings(settings)
{ }

DeinterlaceFilter::~DeinterlaceFilter() = default;

void DeinterlaceFilter::DoSeek()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_input->DoSeek();
    m_graph.reset();
    m_flushed = false;
}

void DeinterlaceFilter::ReleaseInternalData()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_input->ReleaseInternalData();
    m_graph.reset();
    m_flushed = false;
}

RefPtr<IDataVideo> DeinterlaceFilter::Read()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    for (;;) {
        if (m_graph) {
            if (Av::FramePtr out = m_graph->pull()) {
                countRead();
                return Av::fromAvFrame(out.get(), out->pts, out->pkt_duration);
            }
            if (m_flushed)
                return nullptr;
        }
        RefPtr<IDataVideo> frame = m_input->Read();
        if (!frame) {
            if (!m_graph)
                return nullptr;
            m_graph->push(nullptr);
            m_flushed = true;
            continue;
        }
        // Progressive material never enters the filter chain, and so is not delayed.
        if (!m_graph && !isInterlaced(*frame)) {
            countRead();
            return frame;
        }
        Av::FramePtr av = Av::toAvFrame(*frame);
        if (!av)
            return frame;
        if (!m_graph) {
            const std::string chain = "yadif=mode=" + std::to_string(m_settings.mode == 1 ? 1 : 0)
                + ":parity=auto:deint=" + std::to_string(m_settings.only ? 1 : 0);
            // The chain runs on the reading thread, behind a decoder that has threads of its own: left to
            // one slice at a time it is what a reader of full-size interlaced pictures waits for.
            m_graph = std::make_unique<FrameGraph>(chain, deinterlaceThreads());
        }
        av->pkt_duration = frame->GetDuration();
        m_graph->push(av.get());
    }
}

DurationTrimmerVideo::DurationTrimmerVideo(RefPtr<IStreamVideo> input, long long duration)
    : VideoFilterBase(std::move(input))
    , m_duration(duration)
{ }

long long DurationTrimmerVideo::GetDuration() const
{
    const long long input = m_input->GetDuration();
    return input > 0 ? std::min(input, m_duration) : m_duration;
}

long long DurationTrimmerVideo::GetPosition()
{
    const long long position = m_input->GetPosition();
    return position == Av::NoTime ? position : std::min(position, m_duration);
}

RefPtr<IDataVideo> DurationTrimmerVideo::Read()
{
    RefPtr<IDataVideo> frame = m_input->Read();
    if (!frame || frame->GetTimeStamp() >= m_duration)
        return nullptr;
    if (frame->GetTimeStamp() + frame->GetDuration() > m_duration)
        frame->SetDuration(m_duration - frame->GetTimeStamp());
    countRead();
    return frame;
}

FrameRateFilter::FrameRateFilter(RefPtr<IStreamVideo> input, const SettingsFilterFrameRate& settings)
    : VideoFilterBase(std::move(input))
    , m_num(settings.numerator > 0 ? settings.numerator : 25)
    , m_den(settings.denominator > 0 ? settings.denominator : 1)
{ }

long long FrameRateFilter::slotTime(long long slot) const
{
    return static_cast<long long>(static_cast<__int128>(slot) * 1000000 * m_den / m_num);
}

long long FrameRateFilter::GetPosition()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return slotTime(m_pendingSlot >= 0 ? m_pendingSlot : m_slot);
}

void FrameRateFilter::RequestSeek(long long time, const RefPtr<IStream>& context)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    time = std::max(0LL, time);
    m_input->RequestSeek(time, context);
    m_pendingSlot
        = static_cast<long long>(static_cast<__int128>(time) * m_num / (static_cast<__int128>(1000000) * m_den));
}

void FrameRateFilter::DoSeek()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_input->DoSeek();
    if (m_pendingSlot >= 0)
        m_slot = m_pendingSlot;
    m_pendingSlot = -1;
    m_current = nullptr;
    m_next = nullptr;
    m_inputEnded = false;
}

void FrameRateFilter::ReleaseInternalData()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_input->ReleaseInternalData();
}

RefPtr<IDataVideo> FrameRateFilter::Read()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const long long time = slotTime(m_slot);
    const long long duration = m_input->GetDuration();
    if (duration > 0 && time >= duration)
        return nullptr;
    for (;;) {
        if (!m_current) {
            if (m_inputEnded)
                return nullptr;
            m_current = m_input->Read();
            if (!m_current) {
                m_inputEnded = true;
                return nullptr;
            }
        }
        if (time < m_current->GetTimeStamp() + m_current->GetDuration())
            break;
        if (!m_next && !m_inputEnded) {
            m_next = m_input->Read();
            if (!m_next)
                m_inputEnded = true;
        }
        if (!m_next)
            return nullptr;
        // A gap before the next frame shows the current one.
        if (m_next->GetTimeStamp() > time)
            break;
        m_current = m_next;
        m_next = nullptr;
    }
    RefPtr<IDataVideo> frame = FrameView::Create(m_current);
    long long end = slotTime(m_slot + 1);
    if (duration > 0)
        end = std::min(end, duration);
    frame->SetTimeStamp(time);
    frame->SetDuration(end - time);
    ++m_slot;
    countRead();
    return frame;
}

RefPtr<const Conf::IFormatCodecVideo> FrameRateFilter::GetFormatCodec() const
{
    RefPtr<const Conf::IFormatCodecVideo> input = m_input->GetFormatCodec();
    RefPtr<Conf::IFormatCodecVideo> codec = input ? input->Clone() : Conf::IFormatCodecVideo::Create();
    codec->SetFrameRate(m_num, m_den);
    return codec;
}

EffectsFilterVideo::EffectsFilterVideo(RefPtr<IStreamVideo> input)
    : VideoFilterBase(std::move(input))
{ }

void EffectsFilterVideo::AddEffect(const Settings& settings)
{
    static const RefPtr<EffectFactory> factory(new EffectFactory());
    RefPtr<IEffectVideo> effect = factory->CreateEffectVideo(settings.GetClassId(), ImplNames::DEFAULT, &settings);
    if (!effect)
        VORLIX_THROW(FilterException, "No effect for settings CLASS_ID=" + std::to_string(settings.GetClassId()));
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_effects.push_back(effect);
}

void EffectsFilterVideo::AddEffect(const RefPtr<IEffectVideo>& effect)
{
    if (!effect)
        VORLIX_THROW(InvalidArgumentException, "No effect to add");
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_effects.push_back(effect);
}

int EffectsFilterVideo::GetEffectCount() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return static_cast<int>(m_effects.size());
}

RefPtr<IDataVideo> EffectsFilterVideo::Read()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    RefPtr<IDataVideo> frame = m_input->Read();
    for (const auto& effect : m_effects) {
        if (!frame)
            break;
        effect->Process(frame);
    }
    if (frame)
        countRead();
    return frame;
}

RefPtr<const Conf::IFormatCodecVideo> EffectsFilterVideo::GetFormatCodec() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    RefPtr<const Conf::IFormatCodecVideo> input = m_input->GetFormatCodec();
    if (!input)
        return input;
    RefPtr<Conf::IFormatCodecVideo> codec = input->Clone();
    Conf::FrameInfo info = codec->GetFrameInfo();
    for (const auto& effect : m_effects)
        info = effect->OutputFrameInfo(info);
    codec->InitByFrameAspect(info.width, info.height, info.aspectX, info.aspectY);
    return codec;
}

} // namespace Vorlix::Proc
