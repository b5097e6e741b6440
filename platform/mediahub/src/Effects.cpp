#include "Effects.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <corebase/Exception.h>
#include <formatconf/PixFmt.h>
#include <procbase/FilterException.h>
#include <procbase/ProcessingError.h>

#include "ClipEffects.h"
#include "EffectFrames.h"
#include "FilterLibrary.h"
#include "FrameAV.h"
#include "FrameGraph.h"
#include "ParallelRows.h"
#include "Scaler.h"

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace Vorlix::Proc {

namespace {

using EffectFrames::recordOf;

void runGraph(FrameGraph& graph, RefPtr<IDataVideo>& frame)
{
    Av::FramePtr input = Av::toAvFrame(*frame);
    if (!input)
        VORLIX_THROW(FilterException, "Unsupported pixel format for the effect");
    Av::FramePtr output = graph.process(input.get());
    if (!output)
        VORLIX_THROW(FilterException, "The effect gave no picture");
    RefPtr<IDataVideo> result = Av::fromAvFrame(output.get(), frame->GetTimeStamp(), frame->GetDuration());
    if (!result)
        VORLIX_THROW(FilterException, "The effect gave a picture of no known format");
    frame = result;
}

// Scales `source` into `target` at `rect` (x, y, w, h) with the flags; the rest of target stays.
void scaleInto(const AVFrame* source, AVFrame* target, int x, int y, int w, int h, int flags)
{
    Av::FramePtr rect = Av::window(*target, x, y, w, h, 4);
    if (!rect || !Av::scale(*source, *rect, flags))
        VORLIX_THROW(FilterException, "Cannot scale this picture");
}

bool hasStraightAlpha(const AVFrame* frame)
{
    const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(frame->format));
    // BGRA frames of ours are premultiplied already.
    return desc && (desc->flags & AV_PIX_FMT_FLAG_ALPHA) && frame->format != AV_PIX_FMT_BGRA;
}

// Premultiplies the pixels of a rectangle of a BGRA frame.
void premultiplyRect(AVFrame* frame, int x, int y, int w, int h)
{
    Parallel::forRows(h, w * 4LL, [&](int begin, int end) {
        for (int row = y + begin; row < y + end; ++row) {
            uint8_t* pixel = frame->data[0] + static_cast<std::ptrdiff_t>(row) * frame->linesize[0] + x * 4;
            for (int column = 0; column < w; ++column, pixel += 4) {
                const unsigned a = pixel[3];
                if (a == 255)
                    continue;
                for (int c = 0; c < 3; ++c)
                    pixel[c] = static_cast<uint8_t>((pixel[c] * a + 127) / 255);
            }
        }
    });
}

// Cuts the margins off a frame that only points at its pixels.
void cropMargins(AVFrame& frame, const SettingsResizer& settings)
{
    if (settings.marginLeft < 0 || settings.marginRight < 0 || settings.marginTop < 0 || settings.marginBottom < 0
        || static_cast<long long>(settings.marginLeft) + settings.marginRight >= frame.width
        || static_cast<long long>(settings.marginTop) + settings.marginBottom >= frame.height)
        VORLIX_THROW(FilterException, "The margins leave no picture");
    frame.crop_left = static_cast<size_t>(settings.marginLeft);
    frame.crop_right = static_cast<size_t>(settings.marginRight);
    frame.crop_top = static_cast<size_t>(settings.marginTop);
    frame.crop_bottom = static_cast<size_t>(settings.marginBottom);
    if (av_frame_apply_cropping(&frame, AV_FRAME_CROP_UNALIGNED) < 0)
        VORLIX_THROW(FilterException, "Cannot cut the margins off this picture");
}

// One option of a stabilizer filter; integers keep the filter's own range check.
struct StabilizerOption
{
    const char* name;
    long long integer = 0;
    const char* text = nullptr;
    bool isReal = false;
    double real = 0;
};

StabilizerOption integerOption(const char* name, long long value)
{
    return {name, value};
}

// The record's values as options of the analysis filter (vidstabdetect) or the transform filter
// (vidstabtransform), by the same names; minContrast is a percentage of the filter's 0..1.
std::vector<StabilizerOption> stabilizerOptions(const SettingsEffectStabilizer& s, bool analysis)
{
    if (analysis)
        return {{"result", 0, s.motionFile.c_str()}, integerOption("shakiness", s.shakiness),
            integerOption("accuracy", s.accuracy), integerOption("stepsize", s.stepsize),
            integerOption("tripod", s.tripod), {"mincontrast", 0, nullptr, true, s.minContrast / 100.0}};
    return {{"input", 0, s.motionFile.c_str()}, integerOption("smoothing", s.smoothing),
        integerOption("relative", s.relative), integerOption("optzoom", s.optZoom), integerOption("optalgo", s.optAlgo),
        integerOption("interpol", s.interpolation), integerOption("tripod", s.tripod != 0 ? 1 : 0)};
}

// Allocates the analysis or transform filter in `graph` and sets its options. The motion file goes
// in as an option value, so no character of its path can change the chain. On failure `badOption`
// names the option refused.
int allocStabilizer(const SettingsEffectStabilizer& settings, bool analysis, AVFilterGraph* graph,
    AVFilterContext** filter, std::string* badOption)
{
    const char* name = analysis ? "vidstabdetect" : "vidstabtransform";
    const AVFilter* kind = Av::filters().avfilter_get_by_name(name);
    if (!kind) {
        *badOption = name;
        return AVERROR_FILTER_NOT_FOUND;
    }
    *filter = Av::filters().avfilter_graph_alloc_filter(graph, kind, name);
    if (!*filter)
        return AVERROR(ENOMEM);
    for (const StabilizerOption& option : stabilizerOptions(settings, analysis)) {
        int result = 0;
        if (option.text)
            result = av_opt_set(*filter, option.name, option.text, AV_OPT_SEARCH_CHILDREN);
        else if (option.isReal)
            result = av_opt_set_double(*filter, option.name, option.real, AV_OPT_SEARCH_CHILDREN);
        else
            result = av_opt_set_int(*filter, option.name, option.integer, AV_OPT_SEARCH_CHILDREN);
        if (result < 0) {
            *badOption = option.name;
            return result;
        }
    }
    return 0;
}

} // namespace

FlipEffect::FlipEffect() = default;
FlipEffect::~FlipEffect() = default;

void FlipEffect::SetSettings(const Settings& settings)
{
    m_settings = recordOf<SettingsEffectFlip>(settings);
    m_graph.reset();
}

void FlipEffect::Process(RefPtr<IDataVideo>& frame)
{
    if (!frame || (!m_settings.horizontal && !m_settings.vertical))
        return;
    if (!m_graph) {
        std::string chain;
        if (m_settings.horizontal)
            chain = "hflip";
        if (m_settings.vertical)
            chain += chain.empty() ? "vflip" : ",vflip";
        m_graph = std::make_unique<FrameGraph>(chain);
    }
    runGraph(*m_graph, frame);
}

TransposeEffect::TransposeEffect() = default;
TransposeEffect::~TransposeEffect() = default;

void TransposeEffect::SetSettings(const Settings& settings)
{
    m_settings = recordOf<SettingsEffectTranspose>(settings);
    m_graph.reset();
}

void TransposeEffect::Process(RefPtr<IDataVideo>& frame)
{
    if (!frame || m_settings.GetAngle() == 0)
        return;
    if (!m_graph) {
        const int angle = m_settings.GetAngle();
        const char* chain = angle == 90 ? "transpose=clock" : angle == 180 ? "hflip,vflip" : "transpose=cclock";
        m_graph = std::make_unique<FrameGraph>(chain);
    }
    runGraph(*m_graph, frame);
}

Conf::FrameInfo TransposeEffect::OutputFrameInfo(const Conf::FrameInfo& input) const
{
    if (m_settings.GetAngle() == 90 || m_settings.GetAngle() == 270)
        return Conf::FrameInfo(input.height, input.width, input.aspectY, input.aspectX);
    return input;
}

void ResizeEffect::SetSettings(const Settings& settings)
{
    m_settings = recordOf<SettingsResizer>(settings);
}

Conf::FrameInfo ResizeEffect::OutputFrameInfo(const Conf::FrameInfo& input) const
{
    if (m_settings.method == SettingsResizer::SourceSize || m_settings.width == 0 || m_settings.height == 0) {
        const long long width = static_cast<long long>(input.width) - std::max(0, m_settings.marginLeft)
            - std::max(0, m_settings.marginRight);
        const long long height = static_cast<long long>(input.height) - std::max(0, m_settings.marginTop)
            - std::max(0, m_settings.marginBottom);
        return Conf::FrameInfo(static_cast<unsigned>(std::max(1LL, width)),
            static_cast<unsigned>(std::max(1LL, height)), input.aspectX, input.aspectY);
    }
    return Conf::FrameInfo(m_settings.width, m_settings.height, m_settings.aspectX, m_settings.aspectY);
}

void ResizeEffect::Process(RefPtr<IDataVideo>& frame)
{
    if (!frame)
        return;
    // Only read, and `frame` outlives it: copying a large picture just to find it needs no change
    // would cost more than the check.
    Av::FramePtr source = Av::borrowAvFrame(*frame);
    if (!source || source->width <= 0 || source->height <= 0)
        VORLIX_THROW(FilterException, "Unsupported pixel format for resizing");
    if (m_settings.HasMargins())
        cropMargins(*source, m_settings);
    const Conf::FrameInfo info = frame->GetFrameInfo();
    const int method = m_settings.method;
    const bool sourceSize = method == SettingsResizer::SourceSize || m_settings.width == 0 || m_settings.height == 0;
    const int targetW = sourceSize ? source->width : static_cast<int>(m_settings.width);
    const int targetH = sourceSize ? source->height : static_cast<int>(m_settings.height);
    const int aspectX = sourceSize ? info.aspectX : std::max(1, m_settings.aspectX);
    const int aspectY = sourceSize ? info.aspectY : std::max(1, m_settings.aspectY);

    // Display aspect of the source against the target's pixel shape.
    const double sourceAspect = static_cast<double>(source->width) * std::max(1, info.aspectX)
        / (static_cast<double>(source->height) * std::max(1, info.aspectY));
    const double targetPixel = static_cast<double>(aspectX) / aspectY;
    int w = targetW;
    int h = targetH;
    if (!sourceSize && method != SettingsResizer::Stretch) {
        const double fitW = targetH * sourceAspect / targetPixel;
        const bool wider = fitW > targetW;
        const bool cover = method == SettingsResizer::CropFill;
        if (wider != cover) {
            w = targetW;
            h = static_cast<int>(std::lround(targetW * targetPixel / sourceAspect));
        } else {
            w = static_cast<int>(std::lround(fitW));
            h = targetH;
        }
        w = std::max(1, w);
        h = std::max(1, h);
    }
    // A BGRA picture that already has the target's size and shape is its own result (the scaler
    // would only copy it).
    if (!m_settings.HasMargins() && source->format == AV_PIX_FMT_BGRA && w == targetW && h == targetH
        && source->width == targetW && source->height == targetH && std::max(1, info.aspectX) == aspectX
        && std::max(1, info.aspectY) == aspectY)
        return;
    // Quality 2 and below is for pictures that are measured, not seen: the two-tap scaler costs a fraction of
    // the filtered one on large reductions.
    const int scaler = m_settings.quality == 4 ? SWS_BICUBIC
        : m_settings.quality <= 2              ? SWS_FAST_BILINEAR
                                               : SWS_BILINEAR;
    const int flags = scaler | (m_settings.detail == 9 ? SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT : 0);

    Color background {0, 0, 0, 0};
    if (method == SettingsResizer::Letterbox)
        background = Color {static_cast<std::uint8_t>(m_settings.padColor >> 16),
            static_cast<std::uint8_t>(m_settings.padColor >> 8), static_cast<std::uint8_t>(m_settings.padColor), 255};
    // Only bars need the background, and the picture covers the rest; a plain fill is fast.
    const bool bars = w < targetW || h < targetH;
    RefPtr<FrameAV> target = bars ? ClipPixels::allocateBgra(targetW, targetH, aspectX, aspectY, background)
                                  : ClipPixels::allocateBgra(targetW, targetH, aspectX, aspectY);
    AVFrame* out = const_cast<AVFrame*>(target->avFrame());

    const bool straight = hasStraightAlpha(source.get());
    if (w <= targetW && h <= targetH) {
        const int x = (targetW - w) / 2;
        const int y = (targetH - h) / 2;
        scaleInto(source.get(), out, x, y, w, h, flags);
        if (straight)
            premultiplyRect(out, x, y, w, h);
    } else {
        // Fill and crop: scale to cover, then keep the centre.
        RefPtr<FrameAV> covered = ClipPixels::allocateBgra(w, h, aspectX, aspectY);
        AVFrame* big = const_cast<AVFrame*>(covered->avFrame());
        scaleInto(source.get(), big, 0, 0, w, h, flags);
        const int x = (w - targetW) / 2;
        const int y = (h - targetH) / 2;
        Parallel::forRows(targetH, targetW * 4LL, [&](int begin, int end) {
            for (int row = begin; row < end; ++row)
                std::copy_n(big->data[0] + static_cast<std::ptrdiff_t>(row + y) * big->linesize[0] + x * 4, targetW * 4,
                    out->data[0] + static_cast<std::ptrdiff_t>(row) * out->linesize[0]);
        });
        if (straight)
            premultiplyRect(out, 0, 0, targetW, targetH);
    }
    target->SetTimeStamp(frame->GetTimeStamp());
    target->SetDuration(frame->GetDuration());
    frame = target;
}

StabilizerEffect::StabilizerEffect() = default;
StabilizerEffect::~StabilizerEffect() = default;

void StabilizerEffect::SetSettings(const Settings& settings)
{
    const SettingsEffectStabilizer& record = recordOf<SettingsEffectStabilizer>(settings);
    if (record.enabled) {
        if (record.motionFile.empty())
            VORLIX_THROW(FilterException, "The stabilizer has no motion file");
        // Both filters check every value now, before a long analysis could end in a refused transform.
        for (const bool analysis : {true, false}) {
            AVFilterGraph* graph = Av::filters().avfilter_graph_alloc();
            if (!graph)
                VORLIX_THROW(ProcessingError, "Out of memory for a filter graph");
            AVFilterContext* filter = nullptr;
            std::string badOption;
            const int result = allocStabilizer(record, analysis, graph, &filter, &badOption);
            Av::filters().avfilter_graph_free(&graph);
            if (result < 0)
                VORLIX_THROW(
                    FilterException, "Stabilizer setting " + badOption + " cannot be used: " + Av::errorText(result));
        }
    }
    m_settings = record;
    m_configured = true;
    // A new graph writes or reads the file afresh.
    m_graph.reset();
}

void StabilizerEffect::Process(RefPtr<IDataVideo>& frame)
{
    if (!frame || !m_settings.enabled)
        return;
    if (!m_configured)
        VORLIX_THROW(FilterException, "The stabilizer has no settings");
    if (!m_graph) {
        const SettingsEffectStabilizer settings = m_settings;
        m_graph = std::make_unique<FrameGraph>(settings.analysis ? "vidstabdetect" : "vidstabtransform",
            [settings](AVFilterGraph* graph, AVFilterContext** filter) {
                std::string badOption;
                const int result = allocStabilizer(settings, settings.analysis, graph, filter, &badOption);
                return result < 0 ? result : Av::filters().avfilter_init_str(*filter, nullptr);
            });
    }
    if (!m_settings.analysis) {
        runGraph(*m_graph, frame);
        return;
    }
    // The analysis only looks: the frame goes on as it came.
    Av::FramePtr input = Av::toAvFrame(*frame);
    if (!input)
        VORLIX_THROW(FilterException, "Unsupported pixel format for the effect");
    m_graph->push(input.get());
    while (m_graph->pull()) { }
}

void ColorspaceConverterEffect::SetSettings(const Settings& settings)
{
    const SettingsColorspaceConverter& record = recordOf<SettingsColorspaceConverter>(settings);
    if (record.targetFormats.empty())
        VORLIX_THROW(FilterException, "The colour converter has no target format");
    if (Av::toAvPixelFormat(record.targetFormats.front()) == AV_PIX_FMT_NONE)
        VORLIX_THROW(FilterException, "The colour converter's target format is unknown");
    m_settings = record;
}

void ColorspaceConverterEffect::Process(RefPtr<IDataVideo>& frame)
{
    if (!frame)
        return;
    const std::vector<int>& allowed = m_settings.targetFormats;
    if (std::find(allowed.begin(), allowed.end(), frame->GetPixelFormat()) != allowed.end())
        return;
    const AVPixelFormat target = Av::toAvPixelFormat(allowed.front());
    const AVPixFmtDescriptor* targetDesc = av_pix_fmt_desc_get(target);
    Av::FramePtr source = Av::borrowAvFrame(*frame);
    if (!source || !targetDesc)
        VORLIX_THROW(FilterException, "Unsupported pixel format for the colour converter");
    const AVPixFmtDescriptor* sourceDesc = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(source->format));
    const bool dropsAlpha
        = sourceDesc && (sourceDesc->flags & AV_PIX_FMT_FLAG_ALPHA) && !(targetDesc->flags & AV_PIX_FMT_FLAG_ALPHA);

    // Premultiplied BGRA is the picture laid over black; another pad colour fills what alpha leaves.
    RefPtr<IDataVideo> flat;
    if (m_settings.flattenAlpha && dropsAlpha) {
        flat = frame;
        if (frame->GetPixelFormat() != PixFmt::BGRA) {
            ResizeEffect premultiplied;
            premultiplied.Process(flat);
        } else if (m_settings.padColor != 0) {
            flat = frame->Clone();
        }
        if (m_settings.padColor != 0) {
            const std::uint8_t pad[3]
                = {static_cast<std::uint8_t>(m_settings.padColor), static_cast<std::uint8_t>(m_settings.padColor >> 8),
                    static_cast<std::uint8_t>(m_settings.padColor >> 16)};
            const Conf::FrameInfo info = flat->GetFrameInfo();
            std::uint8_t* data = flat->GetPlaneData(0);
            const int stride = flat->GetLineSize(0);
            Parallel::forRows(static_cast<int>(info.height), info.width * 4LL, [&](int begin, int end) {
                for (int row = begin; row < end; ++row) {
                    std::uint8_t* pixel = data + static_cast<std::ptrdiff_t>(row) * stride;
                    for (unsigned column = 0; column < info.width; ++column, pixel += 4) {
                        const unsigned left = 255u - pixel[3];
                        for (int c = 0; c < 3; ++c)
                            pixel[c] = static_cast<std::uint8_t>(pixel[c] + (pad[c] * left + 127) / 255);
                        pixel[3] = 255;
                    }
                }
            });
        }
        source = Av::borrowAvFrame(*flat);
        if (!source)
            VORLIX_THROW(FilterException, "Unsupported pixel format for the colour converter");
    }
    const Conf::FrameInfo info = frame->GetFrameInfo();
    RefPtr<FrameAV> result = FrameAV::Allocate(
        target, source->width, source->height, std::max(1, info.aspectX), std::max(1, info.aspectY));
    if (!result)
        VORLIX_THROW(FilterException, "The colour converter cannot make pictures of its target format");
    if (!Av::scale(*source, *const_cast<AVFrame*>(result->avFrame()), SWS_BILINEAR))
        VORLIX_THROW(FilterException, "Cannot convert this picture");
    result->SetTimeStamp(frame->GetTimeStamp());
    result->SetDuration(frame->GetDuration());
    frame = result;
}

void FrameDownloaderEffect::SetSettings(const Settings& settings)
{
    recordOf<SettingsFrameDownloader>(settings);
}

void FrameDownloaderEffect::Process(RefPtr<IDataVideo>& frame)
{
    if (!frame || frame->GetPixelFormat() == PixFmt::BGRA)
        return;
    ResizeEffect convert;
    convert.Process(frame);
}

} // namespace Vorlix::Proc
