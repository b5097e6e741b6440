#include "mediahub/ICompositionFilterFactory.h"

#include <procbase/ImplNames.h>

#include "AudioMixer.h"
#include "CompositionStreams.h"
#include "SmartMapAudio.h"
#include "SmartMapVideo.h"

namespace Vorlix::Proc {

namespace {

bool knownImplementation(const std::string& name)
{
    return name == ImplNames::DEFAULT || name == ImplNames::FFMPEG || name == ImplNames::OGL;
}

} // namespace

RefPtr<ISmartMapVideo> ICompositionFilterFactory::CreateSmartMapVideo(const std::string& implName) const
{
    if (!knownImplementation(implName))
        return nullptr;
    return new SmartMapVideo();
}

RefPtr<ISmartMapAudio> ICompositionFilterFactory::CreateSmartMapAudio(const std::string& implName) const
{
    if (!knownImplementation(implName))
        return nullptr;
    return new SmartMapAudio();
}

RefPtr<IAudioMixer> ICompositionFilterFactory::CreateAudioMixer(const std::string& implName) const
{
    if (!knownImplementation(implName))
        return nullptr;
    return new AudioMixer();
}

RefPtr<IOverlayFilter> ICompositionFilterFactory::CreateOverlayFilter(
    const RefPtr<IStreamVideo>& input, const std::string& implName) const
{
    if (!input || !knownImplementation(implName))
        return nullptr;
    return new OverlayFilter(input);
}

RefPtr<ICompositionCutController> ICompositionFilterFactory::CreateCompositionCutController(
    const Settings& settings, const std::string& implName) const
{
    const auto* cut = dynamic_cast<const SettingsFilterCutController*>(&settings);
    if (!cut || !knownImplementation(implName))
        return nullptr;
    return new CompositionCutController(*cut);
}

RefPtr<ICompositionFrameRate> ICompositionFilterFactory::CreateCompositionFrameRate(
    const RefPtr<IStreamVideo>& input, const Settings& settings, const std::string& implName) const
{
    const auto* rate = dynamic_cast<const SettingsFilterFrameRate*>(&settings);
    if (!input || !rate || !knownImplementation(implName))
        return nullptr;
    return new CompositionFrameRate(input, *rate);
}

RefPtr<IStreamVideo> ICompositionFilterFactory::CreateCompositionFilterVideo(
    const RefPtr<IStreamVideo>& input, const Settings& settings, const std::string& implName) const
{
    if (!input || !knownImplementation(implName))
        return nullptr;
    if (dynamic_cast<const SettingsFrameUploader*>(&settings))
        return new FrameUploaderFilter(input);
    return nullptr;
}

} // namespace Vorlix::Proc
