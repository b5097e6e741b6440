#include "EmptyStream/EmptyStream.h"

#include "Media/Audio.h"
#include "Media/Video.h"

#include <FiltersSpecial/FrameStretch.h>
#include <formatconf/PixFmt.h>
#include <framealloc/DataVideoFF.h>
#include <libSettings/SettingsFilters.h>
#include <mediahub/CoreManager.h>
#include <mediahub/StreamOneFrameVideo.h>
#include <procbase/ImplNames.h>

namespace EmptyStream {

namespace Proc = Vorlix::Proc;

Vorlix::RefPtr<Proc::IStreamVideo> create(Media::Video const* settings, long long durationUs)
{
    Media::Video const defaults;
    Media::Video const& video = settings ? *settings : defaults;
    Vorlix::RefPtr<Proc::IDataVideo> frame = Proc::DataVideoFF::Create(Vorlix::PixFmt::YUV420P,
        Vorlix::Conf::FrameInfo(static_cast<unsigned>(video.width), static_cast<unsigned>(video.height), 1, 1));
    frame->Fill(Proc::Color {0, 0, 0, 255});
    Vorlix::RefPtr<Proc::IStreamOneFrameVideo> one = Proc::StreamOneFrameVideo::Create(frame);
    one->Configure(Proc::SettingsStreamOneFrame(1));
    Vorlix::RefPtr<Proc::IStreamVideo> stretched = Proc::FrameStretch::Create(one, durationUs);
    return Vorlix::Core::CoreManager::Instance().GetFilterFactory()->CreateFilterVideo(
        stretched, Proc::SettingsFilterFrameRate(video.frameRateN, video.frameRateD), Proc::ImplNames::DEFAULT);
}

Vorlix::RefPtr<Proc::IStreamAudio> create(Media::Audio const* settings, long long durationUs)
{
    Media::Audio const defaults;
    Media::Audio const& audio = settings ? *settings : defaults;
    Proc::SettingsAudioGenerator const generator(
        durationUs, audio.sampleRate / 10, 0, audio.sampleRate, audio.sampleFormat, audio.channelLayout);
    return Vorlix::Core::CoreManager::Instance().GetFilterFactory()->CreateGeneratorAudio(
        generator, Proc::ImplNames::DEFAULT);
}

} // namespace EmptyStream
