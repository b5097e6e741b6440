#pragma once

#include <formatconf/SampleInfo.h>
#include <procbase/IStreamAudio.h>

namespace Vorlix::Proc {

// An audio stream that delivers its input's samples converted to an output format
// (sample format, frequency and channel layout). Until an output format is set it passes the input on.
class IFilterAudioConverter : public virtual IStreamAudio
{
public:
    virtual void SetOutputFormat(const Conf::SampleInfo& format) = 0;
    virtual Conf::SampleInfo GetOutputFormat() const = 0;
    virtual RefPtr<IStreamAudio> GetInput() const = 0;

protected:
    ~IFilterAudioConverter() override = default;
};

} // namespace Vorlix::Proc
