#include "framealloc/DataAudioFF.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <corebase/Exception.h>

namespace Vorlix::Proc {

namespace {

class AudioBlock final : public RefCountImpl<IDataAudio>
{
public:
    AudioBlock(const Conf::SampleInfo& info, unsigned sampleCount)
        : m_info(info)
        , m_sampleCount(sampleCount)
    {
        const int planes = info.IsPlanar() ? info.GetChannels() : 1;
        const std::size_t perPlane = static_cast<std::size_t>(sampleCount) * info.GetBytesPerSample()
            * (info.IsPlanar() ? 1 : info.GetChannels());
        m_planes.assign(planes, std::vector<std::uint8_t>(perPlane));
        m_duration = static_cast<long long>(sampleCount) * 1000000 / info.GetFrequency();
        Clear();
    }

    long long GetTimeStamp() const override { return m_timeStamp; }
    void SetTimeStamp(long long timeStamp) override { m_timeStamp = timeStamp; }
    long long GetDuration() const override { return m_duration; }
    void SetDuration(long long duration) override { m_duration = duration; }

    Conf::SampleInfo GetSampleInfo() const override { return m_info; }
    unsigned GetSampleCount() const override { return m_sampleCount; }
    int GetPlaneCount() const override { return static_cast<int>(m_planes.size()); }
    std::uint8_t* GetPlaneData(int plane) override { return valid(plane) ? m_planes[plane].data() : nullptr; }
    const std::uint8_t* GetPlaneData(int plane) const override
    {
        return valid(plane) ? m_planes[plane].data() : nullptr;
    }
    std::size_t GetPlaneSize() const override { return m_planes.empty() ? 0 : m_planes.front().size(); }

    void Clear() override
    {
        // Unsigned 8-bit samples are silent at their midpoint.
        const bool unsignedBytes = m_info.GetSampleFormat() == Conf::SampleFormatU8
            || m_info.GetSampleFormat() == Conf::SampleFormatU8Planar;
        for (auto& plane : m_planes)
            std::memset(plane.data(), unsignedBytes ? 0x80 : 0, plane.size());
    }

    RefPtr<IDataAudio> Clone() const override { return new AudioBlock(*this); }

    void EraseSamples(unsigned first, unsigned count) override
    {
        first = std::min(first, m_sampleCount);
        count = std::min(count, m_sampleCount - first);
        if (count == 0)
            return;
        const std::size_t unit = static_cast<std::size_t>(m_info.GetBytesPerSample())
            * (m_info.IsPlanar() ? 1 : m_info.GetChannels());
        for (auto& plane : m_planes) {
            const auto begin = plane.begin() + static_cast<std::ptrdiff_t>(first * unit);
            plane.erase(begin, begin + static_cast<std::ptrdiff_t>(count * unit));
        }
        m_sampleCount -= count;
    }

private:
    AudioBlock(const AudioBlock& other) = default;
    bool valid(int plane) const { return plane >= 0 && plane < static_cast<int>(m_planes.size()); }

    Conf::SampleInfo m_info;
    unsigned m_sampleCount;
    std::vector<std::vector<std::uint8_t>> m_planes;
    long long m_timeStamp = 0;
    long long m_duration = 0;
};

} // namespace

RefPtr<IDataAudio> DataAudioFF::CreateBySampleCount(const Conf::SampleInfo& sampleInfo, unsigned sampleCount)
{
    if (!sampleInfo.IsValid())
        VORLIX_THROW(InvalidArgumentException, "Incomplete sample description");
    return new AudioBlock(sampleInfo, sampleCount);
}

} // namespace Vorlix::Proc
