#pragma once

#include "mediahub/IFilterFactory.h"

namespace Vorlix::Proc {

class FilterFactory final : public RefCountImpl<IFilterFactory>
{
public:
    RefPtr<IFilterAudioConverter> CreateAudioConverter(
        const RefPtr<IStreamAudio>& input, const std::string& implName) const override;
};

} // namespace Vorlix::Proc
