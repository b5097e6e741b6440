#include "Core/ExecutorFactory.h"

#include "Core/AudioDecoderImpl.h"
#include "Core/FileParserImpl.h"
#include "Core/SourceCache.h"
#include "Core/VideoDecoderImpl.h"

#include <mediahub/CoreManager.h>

namespace Core {

// Held by the decoders too: one may still run after the factory is gone.
ExecutorFactory::ExecutorFactory()
    : m_sources(std::make_shared<SourceCache>())
{ }

ExecutorFactory::~ExecutorFactory() = default;

Media::FileParser* ExecutorFactory::CreateFileParser(Types::String const& path)
{
    return new FileParserImpl(path, Vorlix::Core::CoreManager::Instance());
}

Media::VideoDecoder* ExecutorFactory::CreateVideoDecoder(Types::String const& path, int index,
    Vorlix::RefPtr<Vorlix::Proc::IStreamVideo> const& stream, std::set<long long> const& previewPositions,
    long long durationMs)
{
    return new VideoDecoderImpl(
        path, index, stream, previewPositions, durationMs, Vorlix::Core::CoreManager::Instance(), m_sources);
}

Media::AudioDecoder* ExecutorFactory::CreateAudioDecoder(Types::String const& path, int index,
    Vorlix::RefPtr<Vorlix::Proc::IStreamAudio> const& stream, long long durationMs, bool withPreview)
{
    return new AudioDecoderImpl(
        path, index, stream, durationMs, withPreview, Vorlix::Core::CoreManager::Instance(), m_sources);
}

} // namespace Core
