#pragma once

#include "Media/Decoders.h"
#include "Types/String.h"

#include <memory>

#include <map>

namespace Vorlix::Core {
class CoreManager;
}

namespace Core {

class SourceCache;

// Decodes one video track of a file (or takes a given stream) and makes 110 x 110 one-frame
// previews at the requested positions.
class VideoDecoderImpl : public Media::VideoDecoder
{
public:
    VideoDecoderImpl(Types::String const& path, int index, Vorlix::RefPtr<Vorlix::Proc::IStreamVideo> const& stream,
        std::set<long long> const& previewPositions, long long durationMs, Vorlix::Core::CoreManager& coreManager,
        std::shared_ptr<SourceCache> sources = nullptr);
    ~VideoDecoderImpl() override;

    void execute() override;

    Vorlix::RefPtr<Vorlix::Proc::IStreamVideo> const& streamDecoded() const override { return m_stream; }
    Vorlix::RefPtr<Vorlix::Proc::IStreamVideo> streamPreview(long long position) const override;
    std::set<long long> const& previewPositions() const override { return m_previewPositions; }

private:
    void decode();
    void makePreviews();

    Types::String m_path;
    int m_index;
    Vorlix::RefPtr<Vorlix::Proc::IStreamVideo> m_stream;
    std::set<long long> m_previewPositions;
    std::map<long long, Vorlix::RefPtr<Vorlix::Proc::IStreamVideo>> m_previews;
    Vorlix::Core::CoreManager& m_coreManager;
    long long m_durationMs;
    std::shared_ptr<SourceCache> m_sources;
};

} // namespace Core
