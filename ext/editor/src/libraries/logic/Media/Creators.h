#pragma once

#include <corebase/RefCountable.h>

#include <set>

namespace Types {
class String;
}
namespace Vorlix::Proc {
class IStreamVideo;
class IStreamAudio;
} // namespace Vorlix::Proc

namespace Media {

class FileParser;
class VideoDecoder;
class AudioDecoder;

// Makers of the media controller's background jobs; the caller owns what they make.
class ICreatorFileParser
{
public:
    virtual FileParser* CreateFileParser(Types::String const& path) = 0;
    virtual ~ICreatorFileParser();
};

class ICreatorVideoDecoder
{
public:
    virtual VideoDecoder* CreateVideoDecoder(Types::String const& path, int index,
        Vorlix::RefPtr<Vorlix::Proc::IStreamVideo> const& stream, std::set<long long> const& previewPositions,
        long long durationMs)
        = 0;
    virtual ~ICreatorVideoDecoder();
};

class ICreatorAudioDecoder
{
public:
    virtual AudioDecoder* CreateAudioDecoder(Types::String const& path, int index,
        Vorlix::RefPtr<Vorlix::Proc::IStreamAudio> const& stream, long long durationMs, bool withPreview)
        = 0;
    virtual ~ICreatorAudioDecoder();
};

} // namespace Media
