#include "mediahub/IClipFilterFactory.h"

#include <libSettings/SettingsClip.h>
#include <libSettings/SettingsEffects.h>
#include <procbase/ImplNames.h>

#include "ClipFilters.h"
#include "VideoFilters.h"

namespace Vorlix::Proc {

namespace {

bool knownImplementation(const std::string& name)
{
    return name == ImplNames::DEFAULT || name == ImplNames::FFMPEG || name == ImplNames::OGL;
}

} // namespace

RefPtr<ICutController> IClipFilterFactory::CreateCutController(
    const Settings& settings, const std::string& implName) const
{
    const auto* cut = dynamic_cast<const SettingsFilterCutController*>(&settings);
    if (!cut || !knownImplementation(implName))
        return nullptr;
    return new CutController(*cut);
}

RefPtr<IStreamVideo> IClipFilterFactory::CreateClipFilterVideo(
    const RefPtr<IStreamVideo>& input, const Settings& settings, const std::string& implName) const
{
    if (!input || !knownImplementation(implName))
        return nullptr;
    if (const auto* speed = dynamic_cast<const SettingsFilterSpeedUp*>(&settings))
        return new SpeedVideo(input, speed->GetSpeedUp());
    if (const auto* reverse = dynamic_cast<const SettingsFilterReverse*>(&settings))
        return reverse->reverse ? RefPtr<IStreamVideo>(new ReverseVideo(input)) : input;
    if (const auto* resizer = dynamic_cast<const SettingsResizer*>(&settings))
        return new ResizeFilterVideo(input, *resizer);
    return nullptr;
}

RefPtr<IStreamAudio> IClipFilterFactory::CreateClipFilterAudio(
    const RefPtr<IStreamAudio>& input, const Settings& settings, const std::string& implName) const
{
    if (!input || !knownImplementation(implName))
        return nullptr;
    if (const auto* speed = dynamic_cast<const SettingsFilterSpeedUp*>(&settings))
        return new SpeedAudio(input, speed->GetSpeedUp());
    if (const auto* reverse = dynamic_cast<const SettingsFilterReverse*>(&settings))
        return reverse->reverse ? RefPtr<IStreamAudio>(new ReverseAudio(input)) : input;
    if (const auto* volume = dynamic_cast<const SettingsFilterAudioVolume*>(&settings))
        return new AudioVolumeFilter(input, *volume);
    return nullptr;
}

RefPtr<IClipEffectsVideo> IClipFilterFactory::CreateClipEffectsVideo(
    const RefPtr<IStreamVideo>& input, const std::string& implName) const
{
    if (!input || !knownImplementation(implName))
        return nullptr;
    return new EffectsFilterVideo(input);
}

RefPtr<IFilterEffectsAudio> IClipFilterFactory::CreateEffectsAudio(
    const RefPtr<IStreamAudio>& input, const std::string& implName) const
{
    if (!input || !knownImplementation(implName))
        return nullptr;
    return new EffectsFilterAudio(input);
}

} // namespace Vorlix::Proc
