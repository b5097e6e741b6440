#pragma once

#include "Media/Decoders.h"
#include "Types/String.h"

#include <memory>

namespace Vorlix::Core {
class CoreManager;
}

namespace Core {

class SourceCache;

// Decodes one audio track of a file (or takes a given stream) and, when asked, makes its level
// preview: 200 loudness bytes per second in buffers of at most 12000.
class AudioDecoderImpl : public Media::AudioDecoder
{
public:
    AudioDecoderImpl(Types::String const& path, int index, Vorlix::RefPtr<Vorlix::Proc::IStreamAudio> const& stream,
        long long durationMs, bool withPreview, Vorlix::Core::CoreManager& coreManager,
        std::shared_ptr<SourceCache> sources = nullptr);
    ~AudioDecoderImpl() override;

    using Media::AudioDecoder::execute;
    void execute(Task::Object::Reporter* reporter) override;

    Vorlix::RefPtr<Vorlix::Proc::IStreamAudio> const& streamDecoded() const override { return m_stream; }
    Vorlix::RefPtr<Vorlix::Proc::IStreamAudio> streamPreview(long long position) const override;
    std::set<long long> const& previewPositions() const override { return m_previewPositions; }

private:
    void decode();
    Vorlix::RefPtr<Vorlix::Proc::IStreamAudio> levelPreview(Task::Object::Reporter* reporter);

    Types::String m_path;
    int m_index;
    Vorlix::RefPtr<Vorlix::Proc::IStreamAudio> m_stream;
    Vorlix::Core::CoreManager& m_coreManager;
    Vorlix::RefPtr<Vorlix::Proc::IStreamAudio> m_preview;
    std::set<long long> m_previewPositions;
    long long m_durationMs;
    std::shared_ptr<SourceCache> m_sources;
};

} // namespace Core
