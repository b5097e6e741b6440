#pragma once

#include "mediahub/IFilterFactory.h"

namespace Vorlix::Proc {

class FilterFactory final : public RefCountImpl<IFilterFactory>
{
public:
    RefPtr<IFilterAudioConverter> CreateAudioConverter(
        const RefPtr<IStreamAudio>& input, const std::string& implName) const override;
    RefPtr<IStreamVideo> CreateFilterVideo(
        const RefPtr<IStreamVideo>& input, const Settings& settings, const std::string& implName) const override;
    RefPtr<IStreamAudio> CreateFilterAudio(
        const RefPtr<IStreamAudio>& input, const Settings& settings, const std::string& implName) const override;
    RefPtr<IFilterEffectsVideo> CreateEffectsVideo(
        const RefPtr<IStreamVideo>& input, const std::string& implName) const override;
    RefPtr<IStreamAudio> CreateGeneratorAudio(const Settings& settings, const std::string& implName) const override;
};

} // namespace Vorlix::Proc
