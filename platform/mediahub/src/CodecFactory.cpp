#include "CodecFactory.h"

#include <corebase/Exception.h>
#include <procbase/ProcessingError.h>

#include "AvCommon.h"
#include "CodecLibraries.h"
#include "DecoderAudio.h"
#include "DecoderVideo.h"
#include "RawStream.h"

namespace Vorlix::Proc {

namespace {

RefPtr<RawStream> rawOf(const RefPtr<IStreamRaw>& raw, int mediaType)
{
    if (!raw || raw->GetMediaType() != mediaType)
        return nullptr;
    RefPtr<RawStream> own = boost::dynamic_pointer_cast<RawStream>(raw);
    if (!own)
        VORLIX_THROW(ProcessingError, "Raw stream of another media layer");
    return own;
}

} // namespace

std::vector<std::string> CodecFactory::GetCodecNames(const std::string& codecId, bool encoders, bool decoders) const
{
    std::vector<std::string> names;
    const AVCodecDescriptor* descriptor = Av::codecs().avcodec_descriptor_get_by_name(codecId.c_str());
    if (!descriptor)
        return names;
    void* iterator = nullptr;
    while (const AVCodec* codec = Av::codecs().av_codec_iterate(&iterator)) {
        if (codec->id != descriptor->id)
            continue;
        if ((encoders && Av::codecs().av_codec_is_encoder(codec))
            || (decoders && Av::codecs().av_codec_is_decoder(codec)))
            names.emplace_back(codec->name);
    }
    return names;
}

std::vector<std::string> CodecFactory::GetEncoderNames(const std::string& codecId, const std::string& container) const
{
    std::vector<std::string> names = GetCodecNames(codecId, true, false);
    if (container.empty() || names.empty())
        return names;
    const AVOutputFormat* format = Av::formats().av_guess_format(container.c_str(), nullptr, nullptr);
    const AVCodecDescriptor* descriptor = Av::codecs().avcodec_descriptor_get_by_name(codecId.c_str());
    // 1 is a plain yes; a muxer that cannot tell (a negative answer) does not count as taking it.
    if (!format || !descriptor || Av::formats().avformat_query_codec(format, descriptor->id, FF_COMPLIANCE_NORMAL) != 1)
        names.clear();
    return names;
}

RefPtr<IStreamVideo> CodecFactory::CreateDecoderVideo(const RefPtr<IStreamRaw>& raw) const
{
    RefPtr<RawStream> own = rawOf(raw, IStreamRaw::MediaVideo);
    if (!own)
        return nullptr;
    return new DecoderVideo(own);
}

RefPtr<IStreamAudio> CodecFactory::CreateDecoderAudio(const RefPtr<IStreamRaw>& raw) const
{
    RefPtr<RawStream> own = rawOf(raw, IStreamRaw::MediaAudio);
    if (!own)
        return nullptr;
    return new DecoderAudio(own);
}

} // namespace Vorlix::Proc
