#pragma once

#include <functional>
#include <string>

#include <corebase/IoPath.h>
#include <grabbase/CaptureSession.h>
#include <procbase/IDataVideo.h>
#include <procbase/IStreamAudio.h>
#include <procbase/IStreamRaw.h>
#include <procbase/IStreamReader.h>
#include <procbase/IStreamVideo.h>

#include "TaskState.h"

namespace Vorlix::CaptuRE::AVCHD::Details {

// The calls of the media layer the reader makes, so that tests can hand it descriptions the layer
// itself never writes.
struct MediaServices
{
    std::function<RefPtr<Proc::IStreamReader>(const std::string& path)> openSource;
    // Empty when the media core has no codec factory.
    std::function<RefPtr<Proc::IStreamVideo>(const RefPtr<Proc::IStreamRaw>&)> decodeVideo;
    std::function<RefPtr<Proc::IStreamAudio>(const RefPtr<Proc::IStreamRaw>&)> decodeAudio;
    // Empty when the media core has no filter factory.
    std::function<RefPtr<Proc::IStreamVideo>(const RefPtr<Proc::IStreamVideo>&)> deinterlace;
};

// The media library's own: its sources, the media core's decoders and deinterlacing filter.
MediaServices MediaLayer();

bool GetStreams(const MediaServices& media, const ioPath& file,
    RefPtr<IStreamProviderSplitter<Proc::IStreamAudio>>* audio,
    RefPtr<IStreamProviderSplitter<Proc::IStreamVideo>>* video, ICaptureSessionObservable* observable,
    const TaskStateFlag& state);

RefPtr<Proc::IDataVideo> ReadFirstPicture(const MediaServices& media, const ioPath& file, const TaskStateFlag& state);

} // namespace Vorlix::CaptuRE::AVCHD::Details
