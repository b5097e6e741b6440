#include "ExportEncoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>

#include <corebase/Exception.h>
#include <formatconf/ExportTags.h>
#include <formatconf/IFormatCodecAudio.h>
#include <formatconf/IFormatCodecVideo.h>
#include <procbase/ProcessingError.h>

extern "C" {
#include <libavutil/audio_fifo.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include "CodecLibraries.h"
#include "FrameAV.h"
#include "Scaler.h"

namespace Vorlix::Proc::Export {

namespace Tags = Conf::ExportTags;

namespace {

bool isLive(const Core::Property& settings)
{
    const Core::Property* live = settings.FindChild(Tags::TAG_LIVE);
    return live && live->GetBool().value_or(false);
}

std::string textOf(const Core::Property& root, const char* tag)
{
    const Core::Property* child = root.FindChild(tag);
    return child ? child->GetString().value_or(std::string()) : std::string();
}

long long intOf(const Core::Property& root, const char* tag, long long fallback)
{
    const Core::Property* child = root.FindChild(tag);
    return child ? child->GetInt().value_or(fallback) : fallback;
}

[[noreturn]] void refuse(const std::string& what)
{
    VORLIX_THROW(ProcessingError, what);
}

void check(int result, const char* what)
{
    if (result < 0)
        Av::fail(what, result);
}

struct SwrDeleter
{
    void operator()(SwrContext* context) const { swr_free(&context); }
};
struct FifoDeleter
{
    void operator()(AVAudioFifo* fifo) const { av_audio_fifo_free(fifo); }
};

// Software encoders for codec ids whose library default is not the one to use.
const char* preferredEncoder(const std::string& codecId)
{
    static const std::pair<const char*, const char*> table[] = {
        {"h264", "libx264"},
        {"hevc", "libx265"},
        {"vp9", "libvpx-vp9"},
        {"vp8", "libvpx"},
        {"prores", "prores_ks"},
        {"mp3", "libmp3lame"},
        {"opus", "libopus"},
        {"vorbis", "libvorbis"},
    };
    for (const auto& [id, name] : table) {
        if (codecId == id)
            return name;
    }
    return nullptr;
}

} // namespace

const AVCodec* lookupEncoder(const Core::Property& settings, AVMediaType type)
{
    const std::string name = textOf(settings, Tags::TAG_ENCODER);
    const std::string id = textOf(settings, Conf::IFormatCodec::TAG_CODEC_ID);
    const AVCodec* codec = nullptr;
    if (!name.empty())
        codec = Av::codecs().avcodec_find_encoder_by_name(name.c_str());
    if (!codec && !id.empty()) {
        if (const char* preferred = preferredEncoder(id))
            codec = Av::codecs().avcodec_find_encoder_by_name(preferred);
        if (!codec)
            codec = Av::codecs().avcodec_find_encoder_by_name(id.c_str());
        if (!codec) {
            if (const AVCodecDescriptor* descriptor = Av::codecs().avcodec_descriptor_get_by_name(id.c_str()))
                codec = Av::codecs().avcodec_find_encoder(descriptor->id);
        }
    }
    return codec && codec->type == type ? codec : nullptr;
}

const AVCodec* findEncoder(const Core::Property& settings, AVMediaType type)
{
    const AVCodec* codec = lookupEncoder(settings, type);
    if (!codec) {
        const std::string name = textOf(settings, Tags::TAG_ENCODER);
        const std::string id = textOf(settings, Conf::IFormatCodec::TAG_CODEC_ID);
        refuse("No encoder for codec '" + (name.empty() ? id : name) + "'");
    }
    return codec;
}

Encoder::Encoder(Core::Property settings)
    : m_settings(std::move(settings))
{ }

Encoder::~Encoder() = default;

void Encoder::openCodec(const AVCodec* codec)
{
    AVCodecContext* context = m_context.get();
    const long long bitrate = intOf(m_settings, Conf::IFormatCodec::TAG_BITRATE, 0);
    const std::string mode = textOf(m_settings, Tags::TAG_BITRATE_MODE);
    if (mode == Tags::TAG_BITRATE_MODE_QUALITY) {
        const long long quality = intOf(m_settings, Tags::TAG_QUALITY, 23);
        if (codec->type == AVMEDIA_TYPE_AUDIO) {
            context->flags |= AV_CODEC_FLAG_QSCALE;
            context->global_quality = static_cast<int>(quality) * FF_QP2LAMBDA;
        } else {
            av_opt_set_int(context->priv_data, "crf", quality, 0);
            context->bit_rate = 0;
        }
    } else if (bitrate > 0) {
        context->bit_rate = bitrate;
        if (mode == Tags::TAG_BITRATE_MODE_CBR && codec->type == AVMEDIA_TYPE_VIDEO) {
            context->rc_min_rate = bitrate;
            context->rc_max_rate = bitrate;
            context->rc_buffer_size = static_cast<int>(std::min<long long>(bitrate, INT32_MAX));
        }
    }
    if (m_settings.HasChild(Tags::TAG_GOP))
        context->gop_size = static_cast<int>(intOf(m_settings, Tags::TAG_GOP, 12));
    if (m_settings.HasChild(Tags::TAG_BFRAMES))
        context->max_b_frames = static_cast<int>(intOf(m_settings, Tags::TAG_BFRAMES, 0));
    const long long threads = intOf(m_settings, Tags::TAG_THREADS, 0);
    int defaultThreads = Vorlix::Core::DefaultEncoderThreads();
    // A recording is encoded as it comes, a picture at a time: past the threads that keep pace with its
    // pictures, more of them only cost processor time in their hand-offs. One for every quarter of a 1080p
    // picture begun.
    if (codec->type == AVMEDIA_TYPE_VIDEO && isLive(m_settings)) {
        const long long pixels = static_cast<long long>(context->width) * context->height;
        defaultThreads = static_cast<int>(std::clamp((pixels + 518399) / 518400, 1LL, static_cast<long long>(defaultThreads)));
    }
    context->thread_count = threads > 0 ? static_cast<int>(threads) : defaultThreads;
    const Core::Property* global = m_settings.FindChild(Tags::TAG_GLOBAL_HEADER);
    if (global && global->GetBool().value_or(false))
        context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;

    AVDictionary* options = nullptr;
    for (const char* tag : {Tags::TAG_PRESET, Tags::TAG_PROFILE, Tags::TAG_X264_TUNE, Tags::TAG_LEVEL}) {
        const std::string value = textOf(m_settings, tag);
        if (!value.empty())
            av_dict_set(&options, tag, value.c_str(), 0);
    }
    if (const Core::Property* encode = m_settings.FindChild(Tags::TAG_CODEC_OPTIONS_ENCODE))
        applyEncodeOptions(*encode, &options);
    if (const Core::Property* extra = m_settings.FindChild(Tags::TAG_OPTIONS)) {
        for (const Core::Property& option : extra->GetChildren()) {
            if (const auto value = option.GetString())
                av_dict_set(&options, option.GetName().c_str(), value->c_str(), 0);
            else if (const auto number = option.GetInt())
                av_dict_set_int(&options, option.GetName().c_str(), *number, 0);
        }
    }
    const int opened = Av::codecs().avcodec_open2(context, codec, &options);
    av_dict_free(&options);
    check(opened, "Cannot open the encoder");
}

void Encoder::applyEncodeOptions(const Core::Property& encode, AVDictionary** options)
{
    AVCodecContext* context = m_context.get();
    for (const char* tag : {Tags::TAG_PRESET, Tags::TAG_PROFILE, Tags::TAG_X264_TUNE}) {
        const std::string value = textOf(encode, tag);
        if (!value.empty())
            av_dict_set(options, tag, value.c_str(), 0);
    }
    if (const Core::Property* quality = encode.FindChild(Tags::TAG_QUALITY)) {
        const long long value = quality->GetInt().value_or(23);
        // Encoders with a constant rate factor take it; the others (Motion JPEG) a fixed quantizer.
        if (av_opt_find(context->priv_data, "crf", nullptr, 0, 0)) {
            av_dict_set_int(options, "crf", value, 0);
            context->bit_rate = 0;
        } else {
            context->flags |= AV_CODEC_FLAG_QSCALE;
            context->global_quality = static_cast<int>(value) * FF_QP2LAMBDA;
        }
    }
    if (encode.HasChild(Tags::TAG_MAX_I_FRAME_INTERVAL))
        context->gop_size = static_cast<int>(intOf(encode, Tags::TAG_MAX_I_FRAME_INTERVAL, 12));
    if (encode.HasChild(Tags::TAG_MAX_B_FRAME_SEQUENCE))
        context->max_b_frames = static_cast<int>(intOf(encode, Tags::TAG_MAX_B_FRAME_SEQUENCE, 0));
}

bool Encoder::encode(const AVFrame* frame, std::vector<Av::PacketPtr>& packets)
{
    const int sent = Av::codecs().avcodec_send_frame(m_context.get(), frame);
    if (sent < 0 && sent != AVERROR_EOF)
        Av::fail("Encoding failed", sent);
    for (;;) {
        Av::PacketPtr packet(Av::codecs().av_packet_alloc());
        const int received = Av::codecs().avcodec_receive_packet(m_context.get(), packet.get());
        if (received == AVERROR(EAGAIN))
            return true;
        if (received == AVERROR_EOF)
            return false;
        check(received, "Encoding failed");
        packets.push_back(std::move(packet));
    }
}

namespace {

// Repeats the last column and row of each plane into what a picture of `width` x `height` leaves
// of the frame (the padding up to even sizes).
// A reference to `frame` for the scaler, which takes one of its input: borrowed pixels get a buffer
// that frees nothing, so that taking it copies nothing.
Av::FramePtr scalerInput(const AVFrame& frame)
{
    Av::FramePtr input(av_frame_alloc());
    if (!input)
        return nullptr;
    if (frame.buf[0])
        return av_frame_ref(input.get(), &frame) < 0 ? nullptr : std::move(input);
    input->format = frame.format;
    input->width = frame.width;
    input->height = frame.height;
    std::copy(std::begin(frame.data), std::end(frame.data), std::begin(input->data));
    std::copy(std::begin(frame.linesize), std::end(frame.linesize), std::begin(input->linesize));
    input->buf[0] = av_buffer_create(
        frame.data[0], 1, [](void*, uint8_t*) {}, nullptr, AV_BUFFER_FLAG_READONLY);
    return input->buf[0] ? std::move(input) : nullptr;
}

void padEdges(AVFrame& frame, int width, int height)
{
    const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(frame.format));
    if (!descriptor || (descriptor->flags & AV_PIX_FMT_FLAG_PAL))
        return;
    for (int plane = 0; plane < 4 && frame.data[plane]; ++plane) {
        const bool chroma = plane == 1 || plane == 2;
        const int shiftW = chroma ? descriptor->log2_chroma_w : 0;
        const int shiftH = chroma ? descriptor->log2_chroma_h : 0;
        const int usedW = -((-width) >> shiftW);
        const int usedH = -((-height) >> shiftH);
        const int fullW = -((-frame.width) >> shiftW);
        const int fullH = -((-frame.height) >> shiftH);
        int bytes = 0;
        for (int c = 0; c < descriptor->nb_components; ++c) {
            if (descriptor->comp[c].plane == plane)
                bytes = std::max(bytes, descriptor->comp[c].step);
        }
        if (bytes <= 0 || usedW <= 0 || usedH <= 0)
            continue;
        for (int y = 0; y < usedH; ++y) {
            std::uint8_t* row = frame.data[plane] + static_cast<std::ptrdiff_t>(y) * frame.linesize[plane];
            for (int x = usedW; x < fullW; ++x)
                std::memcpy(row + x * bytes, row + (usedW - 1) * bytes, bytes);
        }
        const std::uint8_t* last = frame.data[plane] + static_cast<std::ptrdiff_t>(usedH - 1) * frame.linesize[plane];
        for (int y = usedH; y < fullH; ++y)
            std::memcpy(frame.data[plane] + static_cast<std::ptrdiff_t>(y) * frame.linesize[plane], last,
                static_cast<std::size_t>(fullW) * bytes);
    }
}

// ------------------------------------------------------------------------------------------------
// Video: scaled to the encoder's picture, at a constant frame rate (frames repeated or dropped by
// their time stamps), lasting as long as the input says it does. A live input keeps its frames'
// own stamps instead.
class VideoEncoder final : public Encoder
{
public:
    VideoEncoder(const RefPtr<IStreamVideo>& stream, Core::Property settings)
        : Encoder(std::move(settings))
        , m_input(stream)
        , m_live(isLive(m_settings))
    { }

    std::string GetType() const override { return "video"; }

    void open() override
    {
        const AVCodec* codec = findEncoder(m_settings, AVMEDIA_TYPE_VIDEO);
        RefPtr<const Conf::IFormatCodecVideo> format = m_input->GetFormatCodec();
        Conf::FrameInfo frame = format ? format->GetFrameInfo() : Conf::FrameInfo();
        // A live input describes its pictures; it may end before the first one comes.
        if (!m_live || frame.width == 0 || frame.height == 0) {
            m_first = m_input->Read();
            if (!m_first && !m_live)
                refuse("The video to export is empty");
        }
        if ((frame.width == 0 || frame.height == 0) && m_first)
            frame = m_first->GetFrameInfo();
        const long long width = intOf(m_settings, Conf::IFormatCodecVideo::TAG_WIDTH, 0);
        const long long height = intOf(m_settings, Conf::IFormatCodecVideo::TAG_HEIGHT, 0);
        if (width > 0 && height > 0) {
            frame.width = static_cast<unsigned>(width);
            frame.height = static_cast<unsigned>(height);
        }

        AVRational fps {0, 1};
        if (const Core::Property* rate = m_settings.FindChild(Conf::IFormatCodecVideo::TAG_FPS))
            if (const auto ratio = rate->GetRatio(); ratio && ratio->num > 0 && ratio->den > 0)
                fps = AVRational {static_cast<int>(ratio->num), static_cast<int>(ratio->den)};
        if (fps.num <= 0 && format) {
            const Core::Property tree = format->GetProperty();
            if (const Core::Property* rate = tree.FindChild(Conf::IFormatCodecVideo::TAG_FPS))
                if (const auto ratio = rate->GetRatio(); ratio && ratio->num > 0 && ratio->den > 0)
                    fps = AVRational {static_cast<int>(ratio->num), static_cast<int>(ratio->den)};
        }
        if (fps.num <= 0)
            fps = AVRational {25, 1};
        m_fps = fps;

        AVPixelFormat pixelFormat = AV_PIX_FMT_NONE;
        const std::string wanted = textOf(m_settings, Conf::IFormatCodecVideo::TAG_PIXEL_FORMAT);
        if (!wanted.empty())
            pixelFormat = av_get_pix_fmt(wanted.c_str());
        if (pixelFormat == AV_PIX_FMT_NONE && codec->pix_fmts) {
            // A recording takes the encoder's own first choice (full-range 4:2:0 for Motion JPEG).
            pixelFormat = codec->pix_fmts[0];
            for (const AVPixelFormat* it = codec->pix_fmts; *it != AV_PIX_FMT_NONE && !m_live; ++it) {
                if (*it == AV_PIX_FMT_YUV420P)
                    pixelFormat = *it;
            }
        }
        if (pixelFormat == AV_PIX_FMT_NONE)
            pixelFormat = AV_PIX_FMT_YUV420P;
        m_pictureWidth = static_cast<int>(frame.width);
        m_pictureHeight = static_cast<int>(frame.height);
        const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(pixelFormat);
        // Subsampled pictures take even sizes: a recording is padded by a pixel, an export scaled.
        if (descriptor && descriptor->log2_chroma_w > 0)
            frame.width = m_live ? (frame.width + 1) & ~1u : frame.width & ~1u;
        if (descriptor && descriptor->log2_chroma_h > 0)
            frame.height = m_live ? (frame.height + 1) & ~1u : frame.height & ~1u;
        if (!m_live) {
            m_pictureWidth = static_cast<int>(frame.width);
            m_pictureHeight = static_cast<int>(frame.height);
        }
        if (frame.width == 0 || frame.height == 0)
            refuse("The video to export has no picture size");

        m_context.reset(Av::codecs().avcodec_alloc_context3(codec));
        AVCodecContext* context = m_context.get();
        context->width = static_cast<int>(frame.width);
        context->height = static_cast<int>(frame.height);
        context->sample_aspect_ratio = AVRational {std::max(1, frame.aspectX), std::max(1, frame.aspectY)};
        context->pix_fmt = pixelFormat;
        context->framerate = fps;
        context->time_base = m_live ? AVRational {1, 90000} : av_inv_q(fps);
        // Slices rather than whole frames per thread: a recording must not wait for frames in flight.
        if (m_live)
            context->thread_type = FF_THREAD_SLICE;
        openCodec(codec);

        const long long inputDuration = m_input->GetDuration();
        m_totalFrames = inputDuration > 0 && !m_live ? frameIndex(inputDuration) : -1;
    }

    bool pump(std::vector<Av::PacketPtr>& packets) override
    {
        if (m_drained)
            return false;
        if (!m_inputDone) {
            RefPtr<IDataVideo> data = m_first ? std::move(m_first) : m_input->Read();
            m_first = nullptr;
            if (data && !stopping()) {
                if (m_live)
                    takeLive(*data, packets);
                else
                    take(*data, packets);
                return true;
            }
            m_inputDone = true;
            if (!m_last && !stopping() && !m_live)
                refuse("The video to export is empty");
        }
        // Up to the input's length, the last picture stays; then the codec is drained.
        if (!stopping() && m_last && m_totalFrames > 0 && m_next < m_totalFrames) {
            const long long end = std::min(m_totalFrames, m_next + 8);
            while (m_next < end)
                send(m_last.get(), packets);
            return true;
        }
        m_drained = !encode(nullptr, packets);
        if (!m_drained) {
            while (encode(nullptr, packets)) { }
            m_drained = true;
        }
        return true;
    }

    long long position() const override
    {
        if (m_live)
            return m_lastPts == AV_NOPTS_VALUE ? 0
                                               : av_rescale_q(m_lastPts, m_context->time_base, AVRational {1, 1000000});
        return av_rescale_q(m_next, av_inv_q(m_fps), AVRational {1, 1000000});
    }
    long long duration() const override { return m_input->GetDuration(); }
    void terminate() override { m_input->Terminate(); }

private:
    long long frameIndex(long long micro) const
    {
        return av_rescale_q_rnd(micro, AVRational {1, 1000000}, av_inv_q(m_fps),
            static_cast<AVRounding>(AV_ROUND_NEAR_INF | AV_ROUND_PASS_MINMAX));
    }

    void take(const IDataVideo& data, std::vector<Av::PacketPtr>& packets)
    {
        Av::FramePtr source = Av::borrowAvFrame(data);
        if (!source)
            refuse("A video frame of the export has no usable pixel format");
        Av::FramePtr converted = convert(*source);
        const long long index = std::max(0LL, frameIndex(data.GetTimeStamp()));
        if (index < m_next && m_last) {
            // Earlier than the next slot: this picture replaces the one to repeat.
            m_last = std::move(converted);
            return;
        }
        while (m_last && m_next < index)
            send(m_last.get(), packets);
        m_last = std::move(converted);
        send(m_last.get(), packets);
    }

    // A live frame goes out at its own stamp; stamps that do not grow are moved just past the last.
    void takeLive(const IDataVideo& data, std::vector<Av::PacketPtr>& packets)
    {
        Av::FramePtr source = Av::borrowAvFrame(data);
        if (!source)
            refuse("A video frame of the recording has no usable pixel format");
        Av::FramePtr converted = convert(*source);
        int64_t pts = av_rescale_q(std::max(0LL, data.GetTimeStamp()), AVRational {1, 1000000}, m_context->time_base);
        if (m_lastPts != AV_NOPTS_VALUE && pts <= m_lastPts)
            pts = m_lastPts + 1;
        m_lastPts = pts;
        converted->pts = pts;
        converted->pict_type = AV_PICTURE_TYPE_NONE;
        m_last = std::move(converted);
        encode(m_last.get(), packets);
    }

    Av::FramePtr convert(const AVFrame& source)
    {
        AVCodecContext* context = m_context.get();
        Av::FramePtr input = scalerInput(source);
        if (!input)
            refuse("Cannot convert the video frames of the export");
        // Into a format without alpha the alpha bytes are never read, but the scaler still carries an
        // alpha plane through its filters for BGRA; told it is BGR0 it gives the same picture sooner.
        const AVPixFmtDescriptor* output = av_pix_fmt_desc_get(context->pix_fmt);
        if (input->format == AV_PIX_FMT_BGRA && output && !(output->flags & AV_PIX_FMT_FLAG_ALPHA))
            input->format = AV_PIX_FMT_BGR0;
        Av::FramePtr target(av_frame_alloc());
        target->format = context->pix_fmt;
        target->width = context->width;
        target->height = context->height;
        target->sample_aspect_ratio = context->sample_aspect_ratio;
        check(av_frame_get_buffer(target.get(), 0), "Cannot allocate a video frame");
        // The picture may be smaller than the encoder's frame (a recording's is padded to even sizes).
        // Large pictures of an export are converted by the scaler's own threads, here on the one pulling
        // stream. A recording's are converted on this thread alone: its encoder's threads keep the other
        // cores busy, and at its frame rate handing each picture to the scaler's threads and back costs
        // more processor time than it saves.
        Av::FramePtr picture = Av::window(*target, 0, 0, m_pictureWidth, m_pictureHeight, 0);
        if (!picture || !Av::scale(*input, *picture, SWS_BICUBIC, m_live ? 1 : 0))
            refuse("Cannot convert the video frames of the export");
        if (m_pictureWidth != context->width || m_pictureHeight != context->height)
            padEdges(*target, m_pictureWidth, m_pictureHeight);
        return target;
    }

    void send(const AVFrame* frame, std::vector<Av::PacketPtr>& packets)
    {
        Av::FramePtr copy(av_frame_clone(frame));
        copy->pts = m_next++;
        copy->pict_type = AV_PICTURE_TYPE_NONE;
        encode(copy.get(), packets);
    }

    RefPtr<IStreamVideo> m_input;
    RefPtr<IDataVideo> m_first;
    Av::FramePtr m_last;
    AVRational m_fps {25, 1};
    long long m_next = 0;
    long long m_totalFrames = -1;
    const bool m_live;
    // The picture inside the encoder's frame (smaller by the padding of a live input).
    int m_pictureWidth = 0;
    int m_pictureHeight = 0;
    int64_t m_lastPts = AV_NOPTS_VALUE;
    bool m_inputDone = false;
    bool m_drained = false;
};

// ------------------------------------------------------------------------------------------------
// Audio: resampled to the encoder's format, rate and layout, cut into the encoder's frame size.
class AudioEncoder final : public Encoder
{
public:
    AudioEncoder(const RefPtr<IStreamAudio>& stream, Core::Property settings)
        : Encoder(std::move(settings))
        , m_input(stream)
    { }

    std::string GetType() const override { return "audio"; }

    void open() override
    {
        const AVCodec* codec = findEncoder(m_settings, AVMEDIA_TYPE_AUDIO);
        m_first = m_input->Read();
        Conf::SampleInfo info;
        if (RefPtr<const Conf::IFormatCodecAudio> format = m_input->GetFormatCodec())
            info = format->GetSampleInfo();
        if (m_first)
            info = Conf::MergeSampleInfo(info, m_first->GetSampleInfo(), 1);

        int rate = static_cast<int>(intOf(m_settings, Conf::IFormatCodecAudio::TAG_SAMPLE_RATE, -1));
        if (rate <= 0)
            rate = info.GetFrequency() > 0 ? info.GetFrequency() : 44100;
        if (codec->supported_samplerates) {
            int best = codec->supported_samplerates[0];
            for (const int* it = codec->supported_samplerates; *it; ++it) {
                if (std::abs(*it - rate) < std::abs(best - rate))
                    best = *it;
            }
            rate = best;
        }

        AVChannelLayout layout {};
        int layoutCode = static_cast<int>(intOf(m_settings, Conf::IFormatCodecAudio::TAG_LAYOUT, 0));
        if (layoutCode == 0)
            layoutCode = info.GetChannelLayout();
        if (!Av::layoutFromCode(layoutCode, &layout))
            av_channel_layout_default(&layout, 2);
        if (codec->ch_layouts) {
            bool supported = false;
            for (const AVChannelLayout* it = codec->ch_layouts; it->nb_channels; ++it)
                supported = supported || av_channel_layout_compare(it, &layout) == 0;
            if (!supported) {
                AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
                const AVChannelLayout* pick = &codec->ch_layouts[0];
                for (const AVChannelLayout* it = codec->ch_layouts; it->nb_channels; ++it) {
                    if (av_channel_layout_compare(it, &stereo) == 0)
                        pick = it;
                }
                av_channel_layout_uninit(&layout);
                av_channel_layout_copy(&layout, pick);
            }
        }

        AVSampleFormat sampleFormat = AV_SAMPLE_FMT_NONE;
        const long long wantedFormat = intOf(m_settings, Conf::IFormatCodecAudio::TAG_SAMPLE_FORMAT, -1);
        const AVSampleFormat wanted = wantedFormat >= 0 ? Av::toAvSampleFormat(static_cast<int>(wantedFormat))
                                                        : Av::toAvSampleFormat(info.GetSampleFormat());
        if (codec->sample_fmts) {
            sampleFormat = codec->sample_fmts[0];
            for (const AVSampleFormat* it = codec->sample_fmts; *it != AV_SAMPLE_FMT_NONE; ++it) {
                if (*it == wanted)
                    sampleFormat = *it;
            }
        } else {
            sampleFormat = wanted != AV_SAMPLE_FMT_NONE ? wanted : AV_SAMPLE_FMT_S16;
        }

        m_context.reset(Av::codecs().avcodec_alloc_context3(codec));
        AVCodecContext* context = m_context.get();
        context->sample_rate = rate;
        context->sample_fmt = sampleFormat;
        av_channel_layout_copy(&context->ch_layout, &layout);
        av_channel_layout_uninit(&layout);
        context->time_base = AVRational {1, rate};
        openCodec(codec);
        m_frameSize = context->frame_size > 0 && !(codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE)
            ? context->frame_size
            : 1024;
        m_fifo.reset(av_audio_fifo_alloc(sampleFormat, context->ch_layout.nb_channels, m_frameSize));
    }

    bool pump(std::vector<Av::PacketPtr>& packets) override
    {
        if (m_drained)
            return false;
        if (!m_inputDone) {
            RefPtr<IDataAudio> data = m_first ? std::move(m_first) : m_input->Read();
            m_first = nullptr;
            if (data && !stopping()) {
                take(*data, packets);
                return true;
            }
            m_inputDone = true;
            if (m_resampler && !stopping()) {
                resample(nullptr, 0);
                const long long total = !isLive(m_settings) && m_input->GetDuration() > 0
                    ? av_rescale(m_input->GetDuration(), m_context->sample_rate, 1000000)
                    : -1;
                if (total > 0 && m_written + av_audio_fifo_size(m_fifo.get()) < total)
                    silence(total - m_written - av_audio_fifo_size(m_fifo.get()));
            }
            sendFrames(packets, true);
        }
        while (encode(nullptr, packets)) { }
        m_drained = true;
        return true;
    }

    long long position() const override
    {
        return m_context ? av_rescale(m_written, 1000000, m_context->sample_rate) : 0;
    }
    long long duration() const override { return m_input->GetDuration(); }
    void terminate() override { m_input->Terminate(); }

private:
    void take(const IDataAudio& data, std::vector<Av::PacketPtr>& packets)
    {
        const Conf::SampleInfo info = data.GetSampleInfo();
        if (!info.IsValid() || data.GetSampleCount() == 0)
            return;
        if (!m_resampler || info != m_inputInfo)
            makeResampler(info);
        // A gap in the input becomes silence, so that the sound stays where the picture is.
        const long long start = data.GetTimeStamp();
        if (start > 0) {
            const long long at = av_rescale(start, m_context->sample_rate, 1000000);
            const long long have = m_written + av_audio_fifo_size(m_fifo.get())
                + swr_get_delay(m_resampler.get(), m_context->sample_rate);
            if (at - have > m_frameSize)
                silence(at - have);
        }
        const uint8_t* planes[AV_NUM_DATA_POINTERS] = {};
        const int count = std::min(data.GetPlaneCount(), AV_NUM_DATA_POINTERS);
        for (int plane = 0; plane < count; ++plane)
            planes[plane] = data.GetPlaneData(plane);
        resample(planes, static_cast<int>(data.GetSampleCount()));
        sendFrames(packets, false);
    }

    void makeResampler(const Conf::SampleInfo& info)
    {
        AVChannelLayout inLayout {};
        if (!Av::layoutFromCode(info.GetChannelLayout(), &inLayout))
            av_channel_layout_default(&inLayout, std::max(1, info.GetChannels()));
        SwrContext* resampler = nullptr;
        const int made
            = swr_alloc_set_opts2(&resampler, &m_context->ch_layout, m_context->sample_fmt, m_context->sample_rate,
                &inLayout, Av::toAvSampleFormat(info.GetSampleFormat()), info.GetFrequency(), 0, nullptr);
        av_channel_layout_uninit(&inLayout);
        check(made, "Cannot convert the sound of the export");
        std::unique_ptr<SwrContext, SwrDeleter> owned(resampler);
        check(swr_init(resampler), "Cannot convert the sound of the export");
        if (m_resampler)
            resample(nullptr, 0);
        m_resampler = std::move(owned);
        m_inputInfo = info;
    }

    void resample(const uint8_t** input, int count)
    {
        const int capacity = swr_get_out_samples(m_resampler.get(), count) + 32;
        if (capacity <= 0)
            return;
        uint8_t** buffer = nullptr;
        check(av_samples_alloc_array_and_samples(
                  &buffer, nullptr, m_context->ch_layout.nb_channels, capacity, m_context->sample_fmt, 0),
            "Cannot allocate sound buffers");
        const int converted = swr_convert(m_resampler.get(), buffer, capacity, input, count);
        if (converted > 0)
            av_audio_fifo_write(m_fifo.get(), reinterpret_cast<void**>(buffer), converted);
        av_freep(&buffer[0]);
        av_freep(&buffer);
        check(converted, "Cannot convert the sound of the export");
    }

    void silence(long long samples)
    {
        while (samples > 0) {
            const int count = static_cast<int>(std::min<long long>(samples, 48000));
            uint8_t** buffer = nullptr;
            check(av_samples_alloc_array_and_samples(
                      &buffer, nullptr, m_context->ch_layout.nb_channels, count, m_context->sample_fmt, 0),
                "Cannot allocate sound buffers");
            av_samples_set_silence(buffer, 0, count, m_context->ch_layout.nb_channels, m_context->sample_fmt);
            av_audio_fifo_write(m_fifo.get(), reinterpret_cast<void**>(buffer), count);
            av_freep(&buffer[0]);
            av_freep(&buffer);
            samples -= count;
        }
    }

    void sendFrames(std::vector<Av::PacketPtr>& packets, bool last)
    {
        while (av_audio_fifo_size(m_fifo.get()) >= m_frameSize || (last && av_audio_fifo_size(m_fifo.get()) > 0)) {
            const int count = std::min(m_frameSize, av_audio_fifo_size(m_fifo.get()));
            Av::FramePtr frame(av_frame_alloc());
            frame->nb_samples = count;
            frame->format = m_context->sample_fmt;
            frame->sample_rate = m_context->sample_rate;
            av_channel_layout_copy(&frame->ch_layout, &m_context->ch_layout);
            check(av_frame_get_buffer(frame.get(), 0), "Cannot allocate a sound frame");
            av_audio_fifo_read(m_fifo.get(), reinterpret_cast<void**>(frame->data), count);
            frame->pts = m_written;
            m_written += count;
            encode(frame.get(), packets);
        }
    }

    RefPtr<IStreamAudio> m_input;
    RefPtr<IDataAudio> m_first;
    std::unique_ptr<SwrContext, SwrDeleter> m_resampler;
    std::unique_ptr<AVAudioFifo, FifoDeleter> m_fifo;
    Conf::SampleInfo m_inputInfo;
    int m_frameSize = 1024;
    long long m_written = 0;
    bool m_inputDone = false;
    bool m_drained = false;
};

} // namespace

RefPtr<Encoder> createVideoEncoder(const RefPtr<IStreamVideo>& stream, const Core::Property& settings)
{
    if (!stream)
        refuse("No video stream to encode");
    findEncoder(settings, AVMEDIA_TYPE_VIDEO);
    return new VideoEncoder(stream, settings);
}

RefPtr<Encoder> createAudioEncoder(const RefPtr<IStreamAudio>& stream, const Core::Property& settings)
{
    if (!stream)
        refuse("No audio stream to encode");
    findEncoder(settings, AVMEDIA_TYPE_AUDIO);
    return new AudioEncoder(stream, settings);
}

} // namespace Vorlix::Proc::Export

namespace Vorlix::Core {

int DefaultEncoderThreads()
{
    const unsigned cores = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp(cores, 1u, 8u));
}

} // namespace Vorlix::Core
