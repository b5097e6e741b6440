#pragma once

#include <corebase/IoPath.h>
#include <grabbase/CaptureSession.h>
#include <procbase/IDataVideo.h>

#include "TaskState.h"

namespace Vorlix::CaptuRE::AVCHD {

// The consumer name a preview reads its stream under.
inline constexpr const char* PREVIEWER = "previewer";

// Opens a recording file and puts into each output that is wanted (not null) and still empty a
// provider of the file's first decoded stream of that kind, the video deinterlaced. `observable`
// (may be null) has its observers told handleError(observable, 1) where the file is not a readable
// recording. False on failure or when `state` asks for a cancel; never throws.
bool GetStreams(const ioPath& file, RefPtr<IStreamProviderSplitter<Proc::IStreamAudio>>* audio,
    RefPtr<IStreamProviderSplitter<Proc::IStreamVideo>>* video, ICaptureSessionObservable* observable,
    const TaskStateFlag& state);

// The file's first picture, null when there is none or `state` asks for a cancel.
RefPtr<Proc::IDataVideo> ReadFirstPicture(const ioPath& file, const TaskStateFlag& state);

} // namespace Vorlix::CaptuRE::AVCHD
