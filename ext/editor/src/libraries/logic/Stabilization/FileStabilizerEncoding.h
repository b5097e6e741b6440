#pragma once

#include "Stabilization/FileStabilizerImpl.h"

#include <mediahub/ExportServices.h>
#include <procbase/IStreamAudio.h>
#include <procbase/IStreamProcessor.h>
#include <procbase/IStreamVideo.h>

#include <string>
#include <vector>

namespace Stabilization {

// The encoding pass of a stabilizer: the corrected chain, its encoders and the muxer writing the
// temporary output; createProcessor puts the processor that runs them here.
struct FileStabilizerImpl::Encoding
{
    Vorlix::RefPtr<Vorlix::Proc::IStreamVideo> video;
    std::vector<Vorlix::RefPtr<Vorlix::Proc::IStreamAudio>> audios;
    // Video first, then the audio streams in source order.
    std::vector<Vorlix::RefPtr<Vorlix::Proc::IEncodedStream>> encoded;
    Vorlix::RefPtr<Vorlix::Proc::IMuxer> muxer;
    // UTF-8 path of the file the muxer writes.
    std::string outputPath;
    Vorlix::RefPtr<Vorlix::Proc::IStreamProcessor> processor;
};

} // namespace Stabilization
