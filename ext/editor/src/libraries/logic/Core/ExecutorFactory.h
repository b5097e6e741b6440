#pragma once

#include "Media/Creators.h"

namespace Core {

// Makes the media controller's parser and decoder jobs over the process-wide media core.
class ExecutorFactory : public Media::ICreatorFileParser,
                        public Media::ICreatorVideoDecoder,
                        public Media::ICreatorAudioDecoder
{
public:
    Media::FileParser* CreateFileParser(Types::String const& path) override;
    Media::VideoDecoder* CreateVideoDecoder(Types::String const& path, int index,
        Vorlix::RefPtr<Vorlix::Proc::IStreamVideo> const& stream, std::set<long long> const& previewPositions,
        long long durationMs) override;
    Media::AudioDecoder* CreateAudioDecoder(Types::String const& path, int index,
        Vorlix::RefPtr<Vorlix::Proc::IStreamAudio> const& stream, long long durationMs, bool withPreview) override;
};

} // namespace Core
