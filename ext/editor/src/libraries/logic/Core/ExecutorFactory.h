#pragma once

#include "Media/Creators.h"

#include <memory>

namespace Core {

class SourceCache;

// Makes the media controller's parser and decoder jobs over the process-wide media core.
class ExecutorFactory : public Media::ICreatorFileParser,
                        public Media::ICreatorVideoDecoder,
                        public Media::ICreatorAudioDecoder
{
public:
    ExecutorFactory();
    ~ExecutorFactory() override;

    // The file descriptions its decoders share; parsers always read the file afresh.
    SourceCache const& sources() const { return *m_sources; }

    Media::FileParser* CreateFileParser(Types::String const& path) override;
    Media::VideoDecoder* CreateVideoDecoder(Types::String const& path, int index,
        Vorlix::RefPtr<Vorlix::Proc::IStreamVideo> const& stream, std::set<long long> const& previewPositions,
        long long durationMs) override;
    Media::AudioDecoder* CreateAudioDecoder(Types::String const& path, int index,
        Vorlix::RefPtr<Vorlix::Proc::IStreamAudio> const& stream, long long durationMs, bool withPreview) override;

private:
    std::shared_ptr<SourceCache> m_sources;
};

} // namespace Core
