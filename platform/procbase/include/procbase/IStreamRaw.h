#pragma once

#include <formatconf/IFormatCodec.h>
#include <procbase/IStream.h>

namespace Vorlix::Proc {

// One encoded stream of a media file, as the demuxer describes it. Decoders are built from it by the
// codec factory; it hands out no data of its own (ReadStream gives null).
class IStreamRaw : public virtual IStream
{
public:
    enum MediaType : int { MediaOther = 0, MediaVideo = 1, MediaAudio = 2 };

    virtual int GetMediaType() const = 0;
    // An IFormatCodecVideo for video, an IFormatCodecAudio for audio.
    virtual RefPtr<const Conf::IFormatCodec> GetFormatCodec() const = 0;
    // Position of the stream in its file.
    virtual int GetIndex() const = 0;

protected:
    ~IStreamRaw() override = default;
};

} // namespace Vorlix::Proc
