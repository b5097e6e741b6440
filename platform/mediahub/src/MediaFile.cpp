#include "mediahub/MediaFile.h"

#include <cmath>
#include <mutex>
#include <vector>

#include <corebase/Exception.h>
#include <formatconf/IFormatCodecAudio.h>
#include <formatconf/IFormatCodecVideo.h>

#include "mediahub/CoreManager.h"
#include "mediahub/MediaInput.h"

#include "AvCommon.h"
#include "CodecLibraries.h"
#include "ParserFactory.h"
#include "RawStream.h"

extern "C" {
#include <libavutil/display.h>
#include <libavutil/encryption_info.h>
#include <libavutil/pixdesc.h>
}

namespace Vorlix::Proc {

namespace {

void copyTags(const AVDictionary* tags, Core::Property& metadata)
{
    const AVDictionaryEntry* entry = nullptr;
    while ((entry = av_dict_get(tags, "", entry, AV_DICT_IGNORE_SUFFIX)))
        metadata.SetChild(entry->key, std::string(entry->value));
}

// The clockwise turn a player applies to show the picture upright, from the display matrix; 0, 90,
// 180 or 270.
int displayRotation(const AVStream* stream)
{
    size_t size = 0;
    const uint8_t* matrix = Av::formats().av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, &size);
    if (!matrix || size < 9 * sizeof(int32_t))
        return 0;
    const double counterClockwise = av_display_rotation_get(reinterpret_cast<const int32_t*>(matrix));
    if (std::isnan(counterClockwise))
        return 0;
    const long quarter = std::lround(-counterClockwise / 90.0);
    return static_cast<int>(((quarter % 4) + 4) % 4) * 90;
}

bool isEncrypted(const AVStream* stream)
{
    size_t size = 0;
    if (Av::formats().av_stream_get_side_data(stream, AV_PKT_DATA_ENCRYPTION_INIT_INFO, &size))
        return true;
    const uint32_t tag = stream->codecpar->codec_tag;
    return tag == MKTAG('e', 'n', 'c', 'v') || tag == MKTAG('e', 'n', 'c', 'a') || tag == MKTAG('d', 'r', 'm', 's')
        || tag == MKTAG('d', 'r', 'm', 'i');
}

bool isImageStream(const AVFormatContext* context, const AVStream* stream)
{
    const std::string demuxer = context->iformat->name;
    if (demuxer == "image2" || (demuxer.size() > 5 && demuxer.compare(demuxer.size() - 5, 5, "_pipe") == 0))
        return true;
    const AVCodecDescriptor* codec = Av::codecs().avcodec_descriptor_get(stream->codecpar->codec_id);
    const bool stillCodec = codec && (codec->props & AV_CODEC_PROP_INTRA_ONLY) && codec->type == AVMEDIA_TYPE_VIDEO;
    return stillCodec && stream->nb_frames == 1;
}

RefPtr<const Conf::IFormatCodec> describeVideo(const AVFormatContext* context, AVStream* stream, RawStreamInfo& info)
{
    const AVCodecParameters* par = stream->codecpar;
    RefPtr<Conf::IFormatCodecVideo> codec = Conf::IFormatCodecVideo::Create();
    Core::Property tree = codec->GetProperty();
    tree.SetChild(Conf::IFormatCodec::TAG_CODEC_ID, std::string(Av::codecs().avcodec_get_name(par->codec_id)));
    tree.SetChild(Conf::IFormatCodec::TAG_BITRATE, static_cast<long long>(par->bit_rate));
    tree.SetChild(Conf::IFormatCodecVideo::TAG_IMAGE_FLAG, info.isImage);
    Core::Property& metadata = tree[Conf::IFormat::TAG_METADATA];
    copyTags(stream->metadata, metadata);
    if (const int rotation = displayRotation(stream))
        metadata.SetChild("rotate", std::to_string(rotation));
    else
        metadata.RemoveChild("rotate");
    codec->SetProperty(tree);

    AVRational sar = Av::formats().av_guess_sample_aspect_ratio(const_cast<AVFormatContext*>(context), stream, nullptr);
    if (sar.num <= 0 || sar.den <= 0)
        sar = AVRational {1, 1};
    av_reduce(&sar.num, &sar.den, sar.num, sar.den, 1 << 20);
    codec->InitByFrameAspect(static_cast<unsigned>(std::max(0, par->width)),
        static_cast<unsigned>(std::max(0, par->height)), sar.num, sar.den);
    AVRational rate = Av::formats().av_guess_frame_rate(const_cast<AVFormatContext*>(context), stream, nullptr);
    if (rate.num <= 0 || rate.den <= 0)
        rate = AVRational {25, 1};
    info.frameRate = rate;
    codec->SetFrameRate(rate.num, rate.den);
    codec->SetPixelFormat(Av::fromAvPixelFormat(static_cast<AVPixelFormat>(par->format)));
    return codec;
}

RefPtr<const Conf::IFormatCodec> describeAudio(AVStream* stream)
{
    const AVCodecParameters* par = stream->codecpar;
    RefPtr<Conf::IFormatCodecAudio> codec = Conf::IFormatCodecAudio::Create();
    Core::Property tree = codec->GetProperty();
    tree.SetChild(Conf::IFormatCodec::TAG_CODEC_ID, std::string(Av::codecs().avcodec_get_name(par->codec_id)));
    tree.SetChild(Conf::IFormatCodec::TAG_BITRATE, static_cast<long long>(par->bit_rate));
    copyTags(stream->metadata, tree[Conf::IFormat::TAG_METADATA]);
    codec->SetProperty(tree);
    int layout = Av::layoutCode(par->ch_layout);
    // Layouts without a code are handed out as stereo by the decoders.
    if (layout == Conf::ChannelLayoutNone && par->ch_layout.nb_channels > 0)
        layout = par->ch_layout.nb_channels == 1 ? Conf::ChannelLayoutMono : Conf::ChannelLayoutStereo;
    codec->SetChannelLayout(layout);
    codec->SetSampleFormat(Av::fromAvSampleFormat(static_cast<AVSampleFormat>(par->format)));
    Core::Property withRate = codec->GetProperty();
    withRate.SetChild(Conf::IFormatCodecAudio::TAG_SAMPLE_RATE, static_cast<long long>(par->sample_rate));
    withRate.SetChild(Conf::IFormatCodecAudio::TAG_FRAME_SIZE, static_cast<long long>(std::max(0, par->frame_size)));
    codec->SetProperty(withRate);
    return codec;
}

RefPtr<const Conf::IFormatCodec> describeOther(AVStream* stream)
{
    RefPtr<Conf::IFormatCodecVideo> codec = Conf::IFormatCodecVideo::Create();
    Core::Property tree = codec->GetProperty();
    tree.SetName("other");
    if (stream->codecpar->codec_id != AV_CODEC_ID_NONE)
        tree.SetChild(
            Conf::IFormatCodec::TAG_CODEC_ID, std::string(Av::codecs().avcodec_get_name(stream->codecpar->codec_id)));
    codec->SetProperty(tree);
    return codec;
}

// The file opened, its streams not yet probed.
class FileInput final : public RefCountImpl<IDataInput>
{
public:
    explicit FileInput(std::string path)
        : m_path(std::move(path))
        , m_context(Av::openInput(m_path, false))
    { }

    std::string GetPath() const override { return m_path; }

    // The opened file for the first parser; later parsers open it again.
    Av::FormatContextPtr take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_context ? std::move(m_context) : Av::openInput(m_path, false);
    }

private:
    std::string m_path;
    std::mutex m_mutex;
    Av::FormatContextPtr m_context;
};

class Parser final : public RefCountImpl<IParser>
{
public:
    Parser(long long duration, RefPtr<const Conf::IFormatFile> format, std::vector<RefPtr<IStreamRaw>> streams)
        : m_duration(duration)
        , m_format(std::move(format))
        , m_streams(std::move(streams))
    { }

    long long GetDuration() const override { return m_duration; }
    RefPtr<const Conf::IFormatFile> GetFormatFile() const override { return m_format; }
    std::vector<RefPtr<IStreamRaw>> GetStreams() const override { return m_streams; }

private:
    long long m_duration;
    RefPtr<const Conf::IFormatFile> m_format;
    std::vector<RefPtr<IStreamRaw>> m_streams;
};

RefPtr<IParser> parse(const std::string& path, Av::FormatContextPtr context)
{
    AVFormatContext* ctx = context.get();
    const int found = Av::formats().avformat_find_stream_info(ctx, nullptr);
    if (found < 0)
        Av::fail("Cannot read the streams of " + path, found);

    long long duration = ctx->duration != AV_NOPTS_VALUE ? ctx->duration : 0;
    bool encrypted = false;
    std::vector<RefPtr<IStreamRaw>> streams;
    for (unsigned i = 0; i < ctx->nb_streams; ++i) {
        AVStream* stream = ctx->streams[i];
        encrypted = encrypted || isEncrypted(stream);
        RawStreamInfo info;
        info.path = path;
        info.index = static_cast<int>(i);
        info.timeBase = stream->time_base;
        if (stream->start_time != AV_NOPTS_VALUE)
            info.startTime = stream->start_time;
        else if (ctx->start_time != AV_NOPTS_VALUE)
            info.startTime = av_rescale_q(ctx->start_time, AV_TIME_BASE_Q, stream->time_base);
        info.duration
            = stream->duration != AV_NOPTS_VALUE ? Av::toMicro(stream->duration, stream->time_base) : duration;
        info.headerStreams = !(ctx->ctx_flags & AVFMTCTX_NOHEADER);
        info.parameters.reset(Av::codecs().avcodec_parameters_alloc(),
            [](AVCodecParameters* p) { Av::codecs().avcodec_parameters_free(&p); });
        Av::codecs().avcodec_parameters_copy(info.parameters.get(), stream->codecpar);

        const bool attachedPicture = stream->disposition & AV_DISPOSITION_ATTACHED_PIC;
        RefPtr<const Conf::IFormatCodec> codec;
        if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && !attachedPicture) {
            info.mediaType = IStreamRaw::MediaVideo;
            info.isImage = isImageStream(ctx, stream);
            codec = describeVideo(ctx, stream, info);
        } else if (stream->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) {
            info.mediaType = IStreamRaw::MediaAudio;
            codec = describeAudio(stream);
        } else {
            // Cover art, subtitles and data are no tracks.
            info.mediaType = IStreamRaw::MediaOther;
            codec = describeOther(stream);
        }
        streams.push_back(new RawStream(std::move(info), std::move(codec)));
    }
    // Protected samples show only on their packets: look at the first few.
    if (!encrypted) {
        Av::PacketPtr packet(Av::codecs().av_packet_alloc());
        for (int read = 0; read < 32 && !encrypted && Av::formats().av_read_frame(ctx, packet.get()) >= 0; ++read) {
            size_t size = 0;
            encrypted
                = Av::codecs().av_packet_get_side_data(packet.get(), AV_PKT_DATA_ENCRYPTION_INFO, &size) != nullptr;
            Av::codecs().av_packet_unref(packet.get());
        }
    }
    if (duration <= 0) {
        for (const auto& stream : streams)
            duration = std::max(duration, stream->GetDuration());
    }

    RefPtr<Conf::IFormatFile> format = Conf::IFormatFile::Create();
    Core::Property tree = format->GetProperty();
    tree.SetChild(Conf::IFormatFile::TAG_CONTAINER, std::string(ctx->iformat->name));
    tree.SetChild(Conf::IFormatFile::TAG_FORMAT_FILE_SIZE,
        static_cast<long long>(ctx->pb ? Av::formats().avio_size(ctx->pb) : 0));
    tree.SetChild(Conf::IFormatFile::TAG_ENCRYPTION, std::string(encrypted ? "cenc" : ""));
    if (const AVDictionaryEntry* entry = av_dict_get(ctx->metadata, Conf::IFormatFile::VORLIX_METADATA_KEY, nullptr, 0))
        tree.SetChild(Conf::IFormatFile::TAG_VORLIX_SPECIFIC, std::string(entry->value));
    copyTags(ctx->metadata, tree[Conf::IFormat::TAG_METADATA]);
    format->SetProperty(tree);

    return new Parser(duration, format, std::move(streams));
}

class ParserFactory final : public RefCountImpl<IParserFactory>
{
public:
    RefPtr<IParser> CreateParser(const RefPtr<IDataInput>& input) const override
    {
        if (!input)
            VORLIX_THROW(InvalidArgumentException, "No input to parse");
        // An input of another kind is opened by its path, with the same checks.
        auto* file = dynamic_cast<FileInput*>(input.get());
        return parse(input->GetPath(), file ? file->take() : Av::openInput(input->GetPath(), false));
    }
};

class Demuxer final : public RefCountImpl<IDemuxer>
{
public:
    explicit Demuxer(RefPtr<IParser> parser)
        : m_parser(std::move(parser))
    { }

    RefPtr<IParser> GetParser() const override { return m_parser; }
    std::vector<RefPtr<IStreamRaw>> GetStreams() const override { return m_parser->GetStreams(); }

private:
    RefPtr<IParser> m_parser;
};

class Reader final : public RefCountImpl<IStreamReader>
{
public:
    explicit Reader(const RefPtr<IDemuxer>& demuxer)
        : m_duration(demuxer->GetParser()->GetDuration())
        , m_format(demuxer->GetParser()->GetFormatFile())
        , m_streams(demuxer->GetStreams())
    { }

    long long GetDuration() const override { return m_duration; }
    RefPtr<const Conf::IFormatFile> GetFormatFile() const override { return m_format; }
    int GetStreamCount() const override { return static_cast<int>(m_streams.size()); }
    RefPtr<IStreamRaw> GetStream(int index) const override
    {
        if (index < 0 || index >= GetStreamCount())
            VORLIX_THROW(InvalidArgumentException, "No stream " + std::to_string(index));
        return m_streams[static_cast<std::size_t>(index)];
    }

private:
    long long m_duration;
    RefPtr<const Conf::IFormatFile> m_format;
    std::vector<RefPtr<IStreamRaw>> m_streams;
};

} // namespace

RefPtr<IParserFactory> CreateParserFactory()
{
    return new ParserFactory();
}

RefPtr<IDemuxer> DemuxerQueue::Create(const RefPtr<IParser>& parser)
{
    if (!parser)
        VORLIX_THROW(InvalidArgumentException, "No parser to demux");
    return new Demuxer(parser);
}

RefPtr<IStreamReader> StreamReader::Create(const RefPtr<IDemuxer>& demuxer)
{
    if (!demuxer)
        VORLIX_THROW(InvalidArgumentException, "No demuxer to read");
    return new Reader(demuxer);
}

RefPtr<IStreamReader> OpenMediaFile(const std::string& path)
{
    return StreamReader::Create(DemuxerQueue::Create(
        Core::CoreManager::Instance().GetParserFactory()->CreateParser(Core::DataInputFF::Create(path))));
}

} // namespace Vorlix::Proc

namespace Vorlix::Core {

RefPtr<Proc::IDataInput> DataInputFF::Create(const ioPath& path)
{
    return new Proc::FileInput(path.string());
}

} // namespace Vorlix::Core
