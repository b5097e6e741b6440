#pragma once

#include <algorithm>

#include <formatconf/IFormatCodecAudio.h>
#include <formatconf/SampleInfo.h>

#include "CompositionSamples.h"
#include "StreamBase.h"

namespace Vorlix::Proc {

// Sound made in blocks of at most BLOCK samples of one format, stereo 16-bit 44100 Hz until set;
// the position counts samples of that format.
template <class Interface> class SampleBlockStream : public DeferredSeekStream<Interface, IDataAudio>
{
public:
    static constexpr unsigned BLOCK = 1024;

    RefPtr<const Conf::IFormatCodecAudio> GetFormatCodec() const override
    {
        std::lock_guard<std::recursive_mutex> lock(this->m_mutex);
        RefPtr<Conf::IFormatCodecAudio> codec = Conf::IFormatCodecAudio::Create();
        codec->SetSampleInfo(m_info);
        return codec;
    }

protected:
    SampleBlockStream()
        : m_info(Conf::SampleFormatS16, 44100, Conf::ChannelLayoutStereo)
    { }

    long long samplesOf(long long us) const { return Samples::samplesOf(us, m_info.GetFrequency()); }
    long long microsOf(long long samples) const { return Samples::microsOf(samples, m_info.GetFrequency()); }
    long long positionUs() const override { return microsOf(m_position); }

    // A new format; the position keeps its time.
    void setInfo(const Conf::SampleInfo& info)
    {
        const long long positionUs = microsOf(m_position);
        m_info = info;
        m_position = samplesOf(positionUs);
    }

    // The samples [from, to) of the next block; false at the end.
    bool nextBlock(long long& from, long long& to)
    {
        this->DoSeek();
        const long long total = samplesOf(this->GetDuration());
        if (m_position >= total)
            return false;
        from = m_position;
        to = std::min(total, from + static_cast<long long>(BLOCK));
        return true;
    }

    // The block of samples [from, to) made of `planes`; reading goes on at `to`.
    RefPtr<IDataAudio> emit(const Samples::Planes& planes, long long from, long long to)
    {
        RefPtr<IDataAudio> block = Samples::fromPlanes(planes, static_cast<unsigned>(to - from), m_info);
        block->SetTimeStamp(microsOf(from));
        block->SetDuration(microsOf(to) - microsOf(from));
        m_position = to;
        this->countRead();
        return block;
    }

    Conf::SampleInfo m_info;
    long long m_position = 0;
};

} // namespace Vorlix::Proc
