#pragma once

#include <string>

#include <corebase/RefCountable.h>
#include <mediahub/IFilterAudioConverter.h>

namespace Vorlix::Proc {

// Builds processing filters over streams.
class IFilterFactory : public virtual IRefCountable
{
public:
    // A converter over `input` (ImplNames::DEFAULT or ImplNames::FFMPEG). Throws
    // Vorlix::InvalidArgumentException for a null input or an implementation it does not have.
    virtual RefPtr<IFilterAudioConverter> CreateAudioConverter(
        const RefPtr<IStreamAudio>& input, const std::string& implName) const = 0;

protected:
    ~IFilterFactory() override = default;
};

} // namespace Vorlix::Proc
