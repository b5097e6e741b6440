#include "CatalogueFilterEffects.h"
#include "ChainNumber.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <locale>
#include <sstream>
#include <vector>

#include <corebase/Exception.h>
#include <procbase/FilterException.h>

#include "CatalogueEffects.h"
#include "ClipEffects.h"
#include "EffectKernels.h"
#include "FrameAV.h"
#include "FrameGraph.h"
#include "ParallelRows.h"

namespace Vorlix::Proc {

namespace {

constexpr double PI = 3.14159265358979323846;

// A number in the chain syntax, whatever the program's locale.
std::string num(double value)
{
    return chainNumber(value, 6);
}

double seconds(long long time)
{
    return static_cast<double>(time) / 1e6;
}

// A uniform value in [0, 1) from a hash.
double unit(std::uint64_t hash)
{
    return static_cast<double>(hash >> 11) * (1.0 / 9007199254740992.0);
}

// The frame as BGRA; true when the effect's chain has work on it (where a plain-code effect that
// gives what its chain gives begins).
bool chainWorksOn(const ChainEffect& effect, RefPtr<IDataVideo>& frame)
{
    if (!frame)
        return false;
    ClipPixels::toBgra(frame);
    return !effect.chainFor(static_cast<int>(frame->GetWidth()), static_cast<int>(frame->GetHeight())).empty();
}

// A new BGRA frame of the size, shape and time of `source`, for a caller that writes every pixel.
RefPtr<FrameAV> frameLike(const IDataVideo& source)
{
    const Conf::FrameInfo info = source.GetFrameInfo();
    RefPtr<FrameAV> result = ClipPixels::allocateBgra(
        static_cast<int>(info.width), static_cast<int>(info.height), info.aspectX, info.aspectY);
    result->SetTimeStamp(source.GetTimeStamp());
    result->SetDuration(source.GetDuration());
    return result;
}

// A new frame of the size of `source` whose rows `row(y, in, out)` writes whole, with the
// source's time.
template <class Row> RefPtr<IDataVideo> mapRows(const IDataVideo& source, Row row)
{
    const int width = static_cast<int>(source.GetWidth());
    const int height = static_cast<int>(source.GetHeight());
    RefPtr<FrameAV> result = frameLike(source);
    std::uint8_t* out = result->GetPlaneData(0);
    const int outStride = result->GetLineSize(0);
    const std::uint8_t* in = source.GetPlaneData(0);
    const int inStride = source.GetLineSize(0);
    Parallel::forRows(height, width * 4LL, [&](int begin, int end) {
        for (int y = begin; y < end; ++y)
            row(y, in + static_cast<std::ptrdiff_t>(y) * inStride, out + static_cast<std::ptrdiff_t>(y) * outStride);
    });
    return result;
}

// Runs `row(y, in, out)` over every row of `frame`: in place when the effect made the picture itself
// (nobody else holds it), else into a new frame.
template <class Row> void eachRow(RefPtr<IDataVideo>& frame, bool own, Row row)
{
    if (!own) {
        frame = mapRows(*frame, row);
        return;
    }
    const int width = static_cast<int>(frame->GetWidth());
    const int height = static_cast<int>(frame->GetHeight());
    std::uint8_t* pixels = frame->GetPlaneData(0);
    const int stride = frame->GetLineSize(0);
    Parallel::forRows(height, width * 4LL, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            std::uint8_t* line = pixels + static_cast<std::ptrdiff_t>(y) * stride;
            row(y, line, line);
        }
    });
}

std::uint8_t clampTo(int value, int high)
{
    return static_cast<std::uint8_t>(std::clamp(value, 0, high));
}

// Adds triangular noise of up to `amplitude` (0..255, of straight colour) to a row of premultiplied
// pixels, the same on the three components when `grey`.
void noiseRow(
    const std::uint8_t* in, std::uint8_t* out, int width, int y, double amplitude, bool grey, std::uint64_t seed)
{
    const int k = static_cast<int>(std::lround(std::clamp(amplitude, 0.0, 255.0) * 256.0 / 255.0));
    Kernels::noiseRow(in, out, width, EffectFrames::mix(seed ^ (static_cast<std::uint64_t>(y) << 32)), k, grey);
}

// Brightens a premultiplied pixel by `lift` (0..255 of straight colour).
void liftPixel(std::uint8_t* p, int lift)
{
    const int alpha = p[3];
    const int add = (lift * alpha + 127) / 255;
    for (int c = 0; c < 3; ++c)
        p[c] = clampTo(p[c] + add, alpha);
}

// A number written by num(), read back as the chain's option parser reads it.
double parsed(const std::string& text)
{
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    double value = 0;
    in >> value;
    return value;
}

// The straight colour of a premultiplied BGRA picture's rows, as a chain sees them: opaque rows as
// they are, the others unpremultiplied into the caller's row.
class StraightRows
{
public:
    explicit StraightRows(const IDataVideo& frame)
        : m_pixels(frame.GetPlaneData(0))
        , m_stride(frame.GetLineSize(0))
        , m_width(static_cast<int>(frame.GetWidth()))
    { }

    const std::uint8_t* pixels(int y) const { return row(y); }
    bool opaque(int y) const { return Kernels::opaqueRow(row(y), m_width); }
    // Row y as straight colour: the picture's own row, or `scratch` (width * 4 bytes) filled.
    const std::uint8_t* row(int y, std::uint8_t* scratch) const
    {
        if (opaque(y))
            return row(y);
        Kernels::unpremultiplied(row(y), scratch, m_width);
        return scratch;
    }

private:
    const std::uint8_t* row(int y) const { return m_pixels + static_cast<std::ptrdiff_t>(y) * m_stride; }

    const std::uint8_t* m_pixels;
    int m_stride;
    int m_width;
};

// The picture's colour blurred, its alpha kept (the chain's filter leaves the alpha plane alone).
RefPtr<IDataVideo> blurred(
    const IDataVideo& source, const Kernels::RecursiveBlur& blur, Kernels::RecursiveBlur::Workspace& workspace)
{
    const StraightRows straight(source);
    RefPtr<FrameAV> result = frameLike(source);
    const std::uint8_t* in = source.GetPlaneData(0);
    const int inStride = source.GetLineSize(0);
    blur.run(
        static_cast<int>(source.GetWidth()), static_cast<int>(source.GetHeight()),
        [&](int y, std::uint8_t* scratch) { return straight.row(y, scratch); },
        [&](int y) { return in + static_cast<std::ptrdiff_t>(y) * inStride; }, result->GetPlaneData(0),
        result->GetLineSize(0), workspace);
    return result;
}

constexpr std::uint64_t NOISE_SALT = 0x6E6F697A65ULL;
constexpr std::uint64_t TAPE_SALT = 0x7461706521ULL;
constexpr std::uint64_t BRUSH_SALT = 0x6272757368ULL;
constexpr std::uint64_t RETRO_SALT = 0x726574726FULL;

} // namespace

double SharpenEffect::amount() const
{
    return 2.5 * EffectFrames::safe(m_settings.level, 0.0, 2.0, 0.0);
}

std::string SharpenEffect::kindChain(int, int) const
{
    if (amount() <= 0.0)
        return {};
    return "unsharp=lx=5:ly=5:la=" + num(amount());
}

void SharpenEffect::Process(RefPtr<IDataVideo>& frame)
{
    if (!chainWorksOn(*this, frame))
        return;
    const int width = static_cast<int>(frame->GetWidth());
    const int height = static_cast<int>(frame->GetHeight());
    // The filter takes the amount as the chain writes it, as a float, in 1/65536.
    const int amount = static_cast<int>(static_cast<float>(parsed(num(this->amount()))) * 65536.0);
    const IDataVideo& source = *frame;
    const StraightRows straight(source);
    RefPtr<FrameAV> result = frameLike(source);
    std::uint8_t* out = result->GetPlaneData(0);
    const int outStride = result->GetLineSize(0);
    Parallel::forRows(height, width * 4LL, [&](int begin, int end) {
        // The luma of five rows around the one made; rows past the edges repeat the edge's.
        constexpr int window = 5;
        std::vector<std::uint8_t> luma(static_cast<std::size_t>(window) * width);
        std::vector<std::uint8_t> colours(static_cast<std::size_t>(window) * width * 4);
        const std::uint8_t* colour[window] = {};
        std::vector<std::uint16_t> sums(static_cast<std::size_t>(width) + 4);
        std::vector<std::uint8_t> sharp(static_cast<std::size_t>(width) * 4);
        int loaded = std::max(0, begin - 2) - 1;
        const auto load = [&](int y) {
            const int slot = y % window;
            colour[slot] = straight.row(y, colours.data() + static_cast<std::ptrdiff_t>(slot) * width * 4);
            Kernels::lumaRow(colour[slot], luma.data() + static_cast<std::ptrdiff_t>(slot) * width, width);
        };
        for (int y = begin; y < end; ++y) {
            while (loaded < std::min(height - 1, y + 2))
                load(++loaded);
            const std::uint8_t* rows[window];
            for (int i = 0; i < window; ++i)
                rows[i]
                    = luma.data() + static_cast<std::ptrdiff_t>(std::clamp(y - 2 + i, 0, height - 1) % window) * width;
            std::uint8_t* target = out + static_cast<std::ptrdiff_t>(y) * outStride;
            if (straight.opaque(y)) {
                Kernels::sharpenRow(rows, colour[y % window], amount, sums.data(), target, width);
            } else {
                Kernels::sharpenRow(rows, colour[y % window], amount, sums.data(), sharp.data(), width);
                Kernels::premultipliedBy(sharp.data(), straight.pixels(y), target, width);
            }
        }
    });
    frame = result;
}

double GaussianBlurEffect::sigma(int width) const
{
    // Negative and non-finite scales give no blur; the filter's own limit bounds the rest.
    return std::min(EffectFrames::safe(m_settings.scale, 0.0, 1.0, 0.0) * width, 1024.0);
}

std::string GaussianBlurEffect::kindChain(int width, int) const
{
    if (sigma(width) < 0.01)
        return {};
    return "gblur=sigma=" + num(sigma(width)) + ":planes=7";
}

void GaussianBlurEffect::Process(RefPtr<IDataVideo>& frame)
{
    if (!chainWorksOn(*this, frame))
        return;
    const auto deviation = static_cast<float>(parsed(num(sigma(static_cast<int>(frame->GetWidth())))));
    frame = blurred(*frame, Kernels::RecursiveBlur(deviation, deviation), m_workspace);
}

std::string MotionBlurEffect::kindChain(int, int) const
{
    const int frames = 1 + static_cast<int>(std::lround(8.0 * EffectFrames::safe(m_settings.scale, 0.0, 1.0, 0.0)));
    if (frames <= 1)
        return {};
    return "tmix=frames=" + std::to_string(frames);
}

void NoiseEffect::SetSettings(const Settings& settings)
{
    m_settings = EffectFrames::recordOf<SettingsEffectAddNoize>(settings);
}

void NoiseEffect::Process(RefPtr<IDataVideo>& frame)
{
    if (!frame)
        return;
    const double amplitude = 100.0 * EffectFrames::safe(m_settings.level, 0.0, 1.0, 0.0);
    if (amplitude <= 0.0)
        return;
    ClipPixels::toBgra(frame);
    const bool grey = m_settings.type == 0;
    const std::uint64_t seed = EffectFrames::seed(frame->GetTimeStamp(), NOISE_SALT);
    const int width = static_cast<int>(frame->GetWidth());
    const IDataVideo& source = *frame;
    frame = mapRows(source,
        [&](int y, const std::uint8_t* in, std::uint8_t* out) { noiseRow(in, out, width, y, amplitude, grey, seed); });
}

std::string FindEdgesEffect::kindChain(int, int) const
{
    const double blend = EffectFrames::safe(m_settings.blend, 0.0, 1.0, 1.0);
    if (blend <= 0.0)
        return {};
    // A higher sensibility lowers both thresholds, so fainter edges show.
    const double sensibility = EffectFrames::safe(m_settings.sensibility, 0.0, 1.0, 1.0);
    const double high = 0.04 + 0.5 * (1.0 - sensibility);
    const std::string thresholds = ":low=" + num(0.4 * high) + ":high=" + num(high);
    const std::string wires = "format=gray,edgedetect=mode=wires" + thresholds;
    if (m_settings.type == 1) {
        // Dark lines on white, mixed over the picture.
        if (blend >= 1.0)
            return wires + ",negate";
        return "split[fe_p][fe_q];[fe_q]" + wires
            + ",negate,format=gbrp[fe_e];[fe_p]format=gbrp[fe_o];[fe_e][fe_o]blend=all_mode=normal:all_opacity="
            + num(blend);
    }
    // The picture's own colours along the edges of its brightness, black elsewhere: the edges are
    // found once on the grey picture (the filter runs on one thread; three planes of colour would
    // take three times as long) and multiplied in.
    return "split[fe_p][fe_q];[fe_q]" + wires
        + ",format=gbrp[fe_e];[fe_p]format=gbrp[fe_o];[fe_o][fe_e]blend=all_mode=multiply:all_opacity=" + num(blend);
}

int ErosionEffect::passes(int width) const
{
    const double count = std::ceil(EffectFrames::safe(m_settings.radius, 0.0, 1.0, 0.0) * width);
    return static_cast<int>(std::min<double>(count, MAX_PASSES));
}

std::string ErosionEffect::kindChain(int width, int) const
{
    const int count = passes(width);
    if (count <= 0)
        return {};
    // The alpha plane is left alone: the effect keeps the picture's own.
    const char* pass = m_settings.type == 1 ? "dilation=threshold3=0" : "erosion=threshold3=0";
    std::string chain = pass;
    for (int i = 1; i < count; ++i)
        chain += std::string(",") + pass;
    return chain;
}

namespace {

// The minimum (or maximum) over the window [i - reach, i + reach] of each of `count` values `step`
// bytes apart, the window cut at the ends, written `outStep` bytes apart: the running extreme of
// blocks of the window's length from both sides, two of which cover every window.
struct LineExtreme
{
    std::vector<std::uint8_t> padded, forward, backward;

    void run(const std::uint8_t* in, int step, int count, int reach, bool max, std::uint8_t* out, int outStep)
    {
        const int window = 2 * reach + 1;
        const int length = count + 2 * reach;
        padded.resize(static_cast<std::size_t>(length));
        forward.resize(padded.size());
        backward.resize(padded.size());
        for (int i = 0; i < length; ++i)
            padded[i] = in[static_cast<std::ptrdiff_t>(std::clamp(i - reach, 0, count - 1)) * step];
        const auto pick = [max](std::uint8_t a, std::uint8_t b) { return max ? std::max(a, b) : std::min(a, b); };
        for (int i = 0; i < length; ++i)
            forward[i] = i % window == 0 ? padded[i] : pick(forward[i - 1], padded[i]);
        for (int i = length - 1; i >= 0; --i)
            backward[i] = i == length - 1 || (i + 1) % window == 0 ? padded[i] : pick(backward[i + 1], padded[i]);
        for (int i = 0; i < count; ++i)
            out[static_cast<std::ptrdiff_t>(i) * outStep] = pick(backward[i], forward[i + window - 1]);
    }
};

} // namespace

void ErosionEffect::Process(RefPtr<IDataVideo>& frame)
{
    if (!frame)
        return;
    ClipPixels::toBgra(frame);
    const int width = static_cast<int>(frame->GetWidth());
    const int height = static_cast<int>(frame->GetHeight());
    if (chainFor(width, height).empty())
        return;
    const int reach = passes(width);
    const bool max = m_settings.type == 1;
    const IDataVideo& source = *frame;
    const std::uint8_t* in = source.GetPlaneData(0);
    const int inStride = source.GetLineSize(0);
    const std::ptrdiff_t line = static_cast<std::ptrdiff_t>(width) * 4;
    // Straight colour, as the chain sees it.
    std::vector<std::uint8_t> straight(static_cast<std::size_t>(line * height));
    for (int y = 0; y < height; ++y)
        std::memcpy(straight.data() + y * line, in + static_cast<std::ptrdiff_t>(y) * inStride, line);
    EffectFrames::unpremultiply(straight.data(), static_cast<int>(line), width, height);
    std::vector<std::uint8_t> rows(straight.size());
    Parallel::forRows(height, line, [&](int begin, int end) {
        LineExtreme extreme;
        for (int y = begin; y < end; ++y)
            for (int c = 0; c < 3; ++c)
                extreme.run(straight.data() + y * line + c, 4, width, reach, max, rows.data() + y * line + c, 4);
    });
    RefPtr<IDataVideo> result = mapRows(source, [](int, const std::uint8_t*, std::uint8_t*) {});
    std::uint8_t* out = result->GetPlaneData(0);
    const int outStride = result->GetLineSize(0);
    // Down the columns, in bands of columns, whole rows of a band at a time.
    const int window = 2 * reach + 1;
    const int length = height + 2 * reach;
    Parallel::forRows(width, 4LL * height, [&](int begin, int end) {
        const std::ptrdiff_t first = static_cast<std::ptrdiff_t>(begin) * 4;
        const std::ptrdiff_t bytes = static_cast<std::ptrdiff_t>(end - begin) * 4;
        std::vector<std::uint8_t> forward(static_cast<std::size_t>(bytes * length));
        std::vector<std::uint8_t> backward(forward.size());
        const auto padded = [&](int i) { return rows.data() + std::clamp(i - reach, 0, height - 1) * line + first; };
        for (int i = 0; i < length; ++i) {
            const std::uint8_t* from = padded(i);
            std::uint8_t* to = forward.data() + i * bytes;
            if (i % window == 0) {
                std::memcpy(to, from, static_cast<std::size_t>(bytes));
                continue;
            }
            const std::uint8_t* previous = to - bytes;
            for (std::ptrdiff_t b = 0; b < bytes; ++b)
                to[b] = max ? std::max(previous[b], from[b]) : std::min(previous[b], from[b]);
        }
        for (int i = length - 1; i >= 0; --i) {
            const std::uint8_t* from = padded(i);
            std::uint8_t* to = backward.data() + i * bytes;
            if (i == length - 1 || (i + 1) % window == 0) {
                std::memcpy(to, from, static_cast<std::size_t>(bytes));
                continue;
            }
            const std::uint8_t* next = to + bytes;
            for (std::ptrdiff_t b = 0; b < bytes; ++b)
                to[b] = max ? std::max(next[b], from[b]) : std::min(next[b], from[b]);
        }
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* low = backward.data() + y * bytes;
            const std::uint8_t* high = forward.data() + (y + window - 1) * bytes;
            std::uint8_t* to = out + static_cast<std::ptrdiff_t>(y) * outStride + first;
            for (std::ptrdiff_t b = 0; b < bytes; ++b)
                to[b] = max ? std::max(low[b], high[b]) : std::min(low[b], high[b]);
        }
    });
    // Back to premultiplied colour under the picture's own alpha.
    Parallel::forRows(height, line, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            const std::uint8_t* a = in + static_cast<std::ptrdiff_t>(y) * inStride;
            std::uint8_t* p = out + static_cast<std::ptrdiff_t>(y) * outStride;
            for (int x = 0; x < width; ++x, a += 4, p += 4) {
                const unsigned alpha = a[3];
                p[3] = a[3];
                if (alpha != 255)
                    for (int c = 0; c < 3; ++c)
                        p[c] = static_cast<std::uint8_t>((p[c] * alpha + 127) / 255);
            }
        }
    });
    frame = result;
}

std::string FishEyeEffect::kindChain(int, int) const
{
    const double deviation = EffectFrames::safe(m_settings.deviation, -0.5, 0.5, 0.0);
    if (deviation == 0.0)
        return {};
    return "lenscorrection=k1=" + num(deviation) + ":k2=" + num(deviation / 2) + ":i=bilinear:fc=black";
}

namespace {

// A line a * x + b * y + c = 0 with its normal made unit length; `bounds` is false for a line
// that bounds nothing (a and b both 0, or a value that is not finite).
struct Line
{
    double a = 0, b = 0, c = 0;
    bool bounds = false;

    Line(double la, double lb, double lc)
    {
        const double norm = std::hypot(la, lb);
        if (!std::isfinite(la) || !std::isfinite(lb) || !std::isfinite(lc) || !(norm > 1e-9))
            return;
        a = la / norm;
        b = lb / norm;
        c = lc / norm;
        bounds = true;
    }
    double at(double x, double y) const { return a * x + b * y + c; }
};

// The width of the soft edge between the sharp band and the full blur, in fractions of the frame.
constexpr double TILT_EDGE = 0.08;

} // namespace

std::string TiltShiftEffect::kindChain(int width, int) const
{
    const Line upper(m_settings.a1, m_settings.b1, m_settings.c1);
    const Line lower(m_settings.a2, m_settings.b2, m_settings.c2);
    const double sigma = EffectFrames::safe(m_settings.smns, 0.0, 1.0, 0.0) * width;
    // Without a bounding line everything is in the sharp band.
    if ((!upper.bounds && !lower.bounds) || sigma < 0.01)
        return {};
    return "gblur=sigma=" + num(std::min(sigma, 1024.0)) + ":planes=7";
}

double TiltShiftEffect::blurWeight(double x, double y) const
{
    const Line upper(m_settings.a1, m_settings.b1, m_settings.c1);
    const Line lower(m_settings.a2, m_settings.b2, m_settings.c2);
    // The sharp band lies on the positive side of the upper line and the negative side of the lower.
    double outside = 0.0;
    if (upper.bounds)
        outside = std::max(outside, -upper.at(x, y));
    if (lower.bounds)
        outside = std::max(outside, lower.at(x, y));
    const double t = std::min(outside / TILT_EDGE, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

void TiltShiftEffect::Process(RefPtr<IDataVideo>& frame)
{
    if (!frame)
        return;
    ClipPixels::toBgra(frame);
    const RefPtr<IDataVideo> sharp = frame;
    ChainEffect::Process(frame);
    const bool blurred = frame.get() != sharp.get();
    const int lift = static_cast<int>(std::lround(255.0 * EffectFrames::safe(m_settings.brns, 0.0, 1.0, 0.0)));
    if (!blurred && lift == 0)
        return;
    const int width = static_cast<int>(sharp->GetWidth());
    const int height = static_cast<int>(sharp->GetHeight());
    const IDataVideo& sharpFrame = *sharp;
    const IDataVideo& blurFrame = *frame;
    const std::uint8_t* blurPixels = blurFrame.GetPlaneData(0);
    const int blurStride = blurFrame.GetLineSize(0);
    frame = mapRows(sharpFrame, [&](int y, const std::uint8_t* in, std::uint8_t* out) {
        const std::uint8_t* soft = blurPixels + static_cast<std::ptrdiff_t>(y) * blurStride;
        const double fy = (y + 0.5) / height;
        for (int x = 0; x < width; ++x, in += 4, out += 4, soft += 4) {
            const int weight = blurred ? static_cast<int>(256.0 * blurWeight((x + 0.5) / width, fy) + 0.5) : 0;
            for (int c = 0; c < 4; ++c)
                out[c] = static_cast<std::uint8_t>((in[c] * (256 - weight) + soft[c] * weight + 128) >> 8);
            if (lift)
                liftPixel(out, lift);
        }
    });
}

TapeEffect::Chain TapeEffect::parts(int width) const
{
    Chain parts;
    // Red and blue go apart by `shift` of the width in all.
    parts.shift
        = std::min(255, static_cast<int>(std::lround(EffectFrames::safe(m_settings.shift, 0.0, 0.2, 0.0) * width / 2)));
    // Smoothness 1 smears rows by a deviation of 1/250 of the width (a vertical deviation of 0
    // would blacken the picture).
    const double smear = EffectFrames::safe(m_settings.smoothness, 0.0, 10.0, 0.0) * width / 250.0;
    parts.smear = smear >= 0.05 ? std::min(smear, 1024.0) : 0.0;
    // An emboss mixed in by the relief, in sixteenths (the filter takes whole numbers): the kernel
    // sums to one, so flat areas keep their colour.
    parts.relief = static_cast<int>(std::lround(16.0 * EffectFrames::safe(m_settings.relief, 0.0, 1.0, 0.0)));
    return parts;
}

std::string TapeEffect::kindChain(int width, int) const
{
    const Chain p = parts(width);
    std::vector<std::string> filters;
    if (p.shift > 0) {
        const std::string pixels = std::to_string(p.shift);
        filters.push_back("rgbashift=rh=" + pixels + ":bh=-" + pixels + ":edge=smear");
    }
    if (p.smear > 0)
        filters.push_back("gblur=sigma=" + num(p.smear) + ":sigmaV=0.01:planes=7");
    if (p.relief > 0) {
        const std::string r = std::to_string(p.relief);
        const std::string r2 = std::to_string(2 * p.relief);
        const std::string kernel = "-" + r2 + " -" + r + " 0 -" + r + " 16 " + r + " 0 " + r + " " + r2;
        std::string planes;
        for (const char* plane : {"0", "1", "2"})
            planes += std::string(planes.empty() ? "" : ":") + plane + "m=" + kernel + ":" + plane + "rdiv=0.0625";
        filters.push_back("convolution=" + planes);
    }
    std::string chain;
    for (const std::string& filter : filters)
        chain += (chain.empty() ? "" : ",") + filter;
    return chain;
}

void TapeEffect::Process(RefPtr<IDataVideo>& frame)
{
    const bool chain = chainWorksOn(*this, frame);
    if (!frame || (!chain && !m_plainParts))
        return;
    const int width = static_cast<int>(frame->GetWidth());
    const int height = static_cast<int>(frame->GetHeight());
    const Chain p = chain ? parts(width) : Chain();
    const IDataVideo& source = *frame;
    const StraightRows straight(source);
    const std::uint8_t* in = source.GetPlaneData(0);
    const int inStride = source.GetLineSize(0);
    // The chain's picture in straight colour before the emboss: fringed, then smeared along the rows.
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    m_smeared.resize(rowBytes * height);
    // Straight row y fringed, in `scratch` (two rows).
    const auto fringed = [&](int y, std::uint8_t* scratch) {
        const std::uint8_t* row = straight.row(y, scratch);
        if (p.shift <= 0)
            return row;
        Kernels::fringedRow(row, scratch + rowBytes, width, p.shift);
        return static_cast<const std::uint8_t*>(scratch + rowBytes);
    };
    if (p.smear > 0) {
        const auto deviation = static_cast<float>(parsed(num(p.smear)));
        // The blur's own scratch row holds one row; the fringe needs a second.
        const auto rows = [&](int y, std::uint8_t* scratch) {
            thread_local std::vector<std::uint8_t> spare;
            spare.resize(rowBytes * 2);
            std::memcpy(scratch, fringed(y, spare.data()), rowBytes);
            return static_cast<const std::uint8_t*>(scratch);
        };
        Kernels::RecursiveBlur(deviation, 0.01f)
            .run(width, height, rows, nullptr, m_smeared.data(), static_cast<int>(rowBytes), m_workspace);
    } else {
        Parallel::forRows(height, width * 4LL, [&](int begin, int end) {
            std::vector<std::uint8_t> scratch(rowBytes * 2);
            for (int y = begin; y < end; ++y)
                std::memcpy(m_smeared.data() + rowBytes * y, fringed(y, scratch.data()), rowBytes);
        });
    }
    RefPtr<FrameAV> result = frameLike(source);
    std::uint8_t* out = result->GetPlaneData(0);
    const int outStride = result->GetLineSize(0);
    const long long time = source.GetTimeStamp();
    const std::uint64_t seed = EffectFrames::seed(time, TAPE_SALT);
    // The tracking band rolls down the frame at `speed` heights per second, wrapping round.
    const double speed = EffectFrames::safe(m_settings.speed, -100.0, 100.0, 0.0);
    double position = std::fmod(seconds(time) * speed, 1.0);
    if (position < 0)
        position += 1.0;
    const int bandTop = static_cast<int>(position * height);
    const int bandHeight = std::max(1, height / 14);
    const int jitter = std::max(1, width / 80);
    Parallel::forRows(height, width * 4LL, [&](int begin, int end) {
        std::vector<std::uint8_t> embossed(rowBytes);
        std::vector<std::uint8_t> kept(rowBytes);
        for (int y = begin; y < end; ++y) {
            const std::uint8_t* smeared = m_smeared.data() + rowBytes * y;
            const std::uint8_t* colour = smeared;
            if (p.relief > 0) {
                // Above the first row is the second, below the last the last, as the filter reads them.
                const int up = y > 0 ? y - 1 : std::min(1, height - 1);
                const int down = std::min(y + 1, height - 1);
                Kernels::embossedRow(m_smeared.data() + rowBytes * up, smeared, m_smeared.data() + rowBytes * down,
                    p.relief, embossed.data(), width);
                colour = embossed.data();
            }
            std::uint8_t* target = out + static_cast<std::ptrdiff_t>(y) * outStride;
            // The chain's colour with the input's alpha.
            std::uint8_t* premultiplied = m_plainParts ? kept.data() : target;
            Kernels::premultipliedBy(colour, in + static_cast<std::ptrdiff_t>(y) * inStride, premultiplied, width);
            if (!m_plainParts)
                continue;
            const int inBand = ((y - bandTop) % height + height) % height;
            if (inBand < bandHeight) {
                // Rows of the band slip sideways and wash out, more in its middle.
                const double middle = std::sin(PI * (inBand + 0.5) / bandHeight);
                const std::uint64_t h = EffectFrames::mix(seed ^ static_cast<std::uint64_t>(y));
                const int slip = static_cast<int>(std::lround((unit(h) - 0.5) * 2.0 * jitter * middle));
                for (int x = 0; x < width; ++x) {
                    const int sx = std::clamp(x + slip, 0, width - 1);
                    std::memcpy(target + x * 4, premultiplied + sx * 4, 4);
                    liftPixel(target + x * 4, static_cast<int>(40 * middle));
                }
                noiseRow(target, target, width, y, 10.0 + 30.0 * middle, true, seed);
            } else {
                noiseRow(premultiplied, target, width, y, 10.0, true, seed);
            }
        }
    });
    frame = result;
}

ColorBrushEffect::ColorBrushEffect() = default;
ColorBrushEffect::~ColorBrushEffect() = default;

std::string ColorBrushEffect::strokes(int width, int height, bool planar) const
{
    const int angle = ((m_settings.angle % 360) + 360) % 360;
    const double radius = std::clamp(static_cast<double>(m_settings.size), 0.0, 1280.0) * width / 1280.0;
    if (radius / 2 < 1.0)
        return {};
    // The directional blur runs on one thread: on a quarter of the pixels it keeps in time.
    const std::string half = std::to_string(std::max(1, width / 2)) + ":" + std::to_string(std::max(1, height / 2));
    const std::string full = std::to_string(width) + ":" + std::to_string(height);
    return "scale=" + half + ":flags=bilinear," + (planar ? "format=gbrp," : "")
        + "dblur=angle=" + std::to_string(angle) + ":radius=" + num(radius / 2) + ",scale=" + full + ":flags=bilinear";
}

std::string ColorBrushEffect::kindChain(int width, int height) const
{
    if (m_settings.type == 1) {
        // Flat colours, six levels a component, over strokes smeared at half the size.
        const std::string level = "trunc(val*6/256)*51";
        const std::string posterize = "lutrgb=r=" + level + ":g=" + level + ":b=" + level;
        const std::string smeared = strokes(width, height, true);
        return smeared.empty() ? posterize : smeared + ",format=bgra," + posterize;
    }
    // Pencil lines along the strokes of the grey picture, dark on white: the gradient of the
    // picture smeared along the strokes, at half the size too.
    const std::string smeared = strokes(width, height, false);
    return "format=gray," + (smeared.empty() ? "" : smeared + ",") + "sobel=scale=2,negate";
}

RefPtr<IDataVideo> ColorBrushEffect::sketched(const IDataVideo& source, const Kernels::Strokes& uneven)
{
    const int width = static_cast<int>(source.GetWidth());
    const int height = static_cast<int>(source.GetHeight());
    const StraightRows straight(source);
    Av::FramePtr grey(av_frame_alloc());
    if (!grey)
        VORLIX_THROW(FilterException, "Out of memory for the picture");
    grey->format = AV_PIX_FMT_GRAY8;
    grey->width = width;
    grey->height = height;
    if (av_frame_get_buffer(grey.get(), 0) < 0)
        VORLIX_THROW(FilterException, "Out of memory for the picture");
    grey->pts = source.GetTimeStamp();
    Parallel::forRows(height, width * 4LL, [&](int begin, int end) {
        std::vector<std::uint8_t> scratch(static_cast<std::size_t>(width) * 4);
        for (int y = begin; y < end; ++y)
            Kernels::greyRow(straight.row(y, scratch.data()),
                grey->data[0] + static_cast<std::ptrdiff_t>(y) * grey->linesize[0], width);
    });
    const std::string chain = strokes(width, height, false);
    Av::FramePtr smeared;
    const AVFrame* lines = grey.get();
    if (!chain.empty()) {
        if (!m_strokes || chain != m_strokesChain) {
            m_strokes = std::make_unique<FrameGraph>(chain, chainThreads);
            m_strokesChain = chain;
        }
        smeared = m_strokes->process(grey.get());
        if (!smeared || smeared->format != AV_PIX_FMT_GRAY8 || smeared->width != width || smeared->height != height)
            VORLIX_THROW(FilterException, "The effect gave no picture");
        lines = smeared.get();
    }
    RefPtr<FrameAV> result = frameLike(source);
    std::uint8_t* out = result->GetPlaneData(0);
    const int outStride = result->GetLineSize(0);
    const auto greyRow = [&](int y) { return lines->data[0] + static_cast<std::ptrdiff_t>(y) * lines->linesize[0]; };
    Parallel::forRows(height, width * 4LL, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            std::uint8_t* row = out + static_cast<std::ptrdiff_t>(y) * outStride;
            Kernels::pencilRow(greyRow(Kernels::mirrored(y - 1, height)), greyRow(y),
                greyRow(Kernels::mirrored(y + 1, height)), straight.pixels(y), row, width);
            if (uneven.rough > 0.0)
                Kernels::roughRow(row, width, y, uneven);
        }
    });
    return result;
}

Kernels::Strokes ColorBrushEffect::unevenness(int width) const
{
    // Uneven strokes: cells stretched along the strokes take a steady random strength, the same
    // on every frame so that the strokes do not flicker.
    const double turn = ((m_settings.angle % 360) + 360) % 360 * PI / 180.0;
    const double along = std::max(4.0, std::clamp(m_settings.size, 0, 1280) * width / 1280.0 * 2.0);
    const double across = std::max(2.0, along / 6.0);
    Kernels::Strokes strokes;
    strokes.cosAlong = std::cos(turn) / along;
    strokes.sinAlong = std::sin(turn) / along;
    strokes.cosAcross = std::cos(turn) / across;
    strokes.sinAcross = std::sin(turn) / across;
    strokes.rough = std::clamp(m_settings.rough, 0, 100) / 100.0;
    strokes.sketch = m_settings.type != 1;
    strokes.salt = BRUSH_SALT;
    return strokes;
}

void ColorBrushEffect::Process(RefPtr<IDataVideo>& frame)
{
    if (!frame)
        return;
    ClipPixels::toBgra(frame);
    const RefPtr<IDataVideo> input = frame;
    const Kernels::Strokes uneven = unevenness(static_cast<int>(frame->GetWidth()));
    if (m_settings.type != 1 && chainWorksOn(*this, frame)) {
        // The sketch makes its strokes uneven as it draws them.
        frame = sketched(*input, uneven);
        return;
    }
    ChainEffect::Process(frame);
    if (!frame || uneven.rough <= 0.0)
        return;
    const int width = static_cast<int>(frame->GetWidth());
    eachRow(frame, frame.get() != input.get(), [&](int y, const std::uint8_t* in, std::uint8_t* out) {
        if (in != out)
            std::memcpy(out, in, static_cast<std::size_t>(width) * 4);
        Kernels::roughRow(out, width, y, uneven);
    });
}

std::string RetroArtefactsEffect::kindChain(int, int) const
{
    // Without dithering: its pattern runs on from frame to frame.
    return m_settings.vignetting ? "vignette=dither=0" : "";
}

void RetroArtefactsEffect::Process(RefPtr<IDataVideo>& frame)
{
    if (!frame)
        return;
    ClipPixels::toBgra(frame);
    const int width = static_cast<int>(frame->GetWidth());
    const int height = static_cast<int>(frame->GetHeight());
    const long long time = frame->GetTimeStamp();
    const std::uint64_t seed = EffectFrames::seed(time, RETRO_SALT);
    if (m_settings.shake && width > 1 && height > 1) {
        // The film jumps in its gate by up to half a percent of the frame.
        const int reachX = std::max(1, width / 200);
        const int reachY = std::max(1, height / 200);
        const int dx = static_cast<int>(EffectFrames::mix(seed + 1) % (2 * reachX + 1)) - reachX;
        const int dy = static_cast<int>(EffectFrames::mix(seed + 2) % (2 * reachY + 1)) - reachY;
        const IDataVideo& source = *frame;
        const std::uint8_t* pixels = source.GetPlaneData(0);
        const int stride = source.GetLineSize(0);
        frame = mapRows(source, [&](int y, const std::uint8_t*, std::uint8_t* out) {
            const std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(std::clamp(y + dy, 0, height - 1)) * stride;
            for (int x = 0; x < width; ++x)
                std::memcpy(out + x * 4, row + std::clamp(x + dx, 0, width - 1) * 4, 4);
        });
    }
    ChainEffect::Process(frame);

    const double grain = std::clamp(m_settings.grain, 0, 100) * 0.6;
    const int scratches = std::clamp(m_settings.scratches, 0, 64);
    const double roller = std::clamp(m_settings.rollerTrack, 0, 100) / 100.0;
    if (grain <= 0.0 && scratches == 0 && roller <= 0.0)
        return;
    struct Scratch
    {
        int x, top, bottom, strength;
    };
    std::vector<Scratch> lines;
    for (int i = 0; i < scratches; ++i) {
        const std::uint64_t h = EffectFrames::mix(seed + 100 + static_cast<std::uint64_t>(i));
        const int top = static_cast<int>(unit(EffectFrames::mix(h + 1)) * height * 0.5);
        const int bottom = height - static_cast<int>(unit(EffectFrames::mix(h + 2)) * height * 0.5);
        lines.push_back({static_cast<int>(h % static_cast<std::uint64_t>(width)), top, bottom,
            96 + static_cast<int>(EffectFrames::mix(h + 3) % 128)});
    }
    // The dark band rolls down a frame height every four seconds.
    const int bandHeight = std::max(1, height / 5);
    double position = std::fmod(seconds(time) / 4.0, 1.0);
    if (position < 0)
        position += 1.0;
    const int bandTop = static_cast<int>(position * (height + bandHeight)) - bandHeight;
    const IDataVideo& source = *frame;
    frame = mapRows(source, [&](int y, const std::uint8_t* in, std::uint8_t* out) {
        if (grain > 0.0)
            noiseRow(in, out, width, y, grain, true, seed);
        else
            std::memcpy(out, in, static_cast<std::size_t>(width) * 4);
        for (const Scratch& line : lines) {
            if (y < line.top || y >= line.bottom)
                continue;
            std::uint8_t* p = out + line.x * 4;
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<std::uint8_t>(p[c] + ((p[3] - p[c]) * line.strength >> 8));
        }
        const int inBand = y - bandTop;
        if (roller > 0.0 && inBand >= 0 && inBand < bandHeight) {
            const double depth = roller * 0.7 * std::sin(PI * (inBand + 0.5) / bandHeight);
            const int keep = static_cast<int>(256.0 * (1.0 - depth));
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < 3; ++c)
                    out[x * 4 + c] = static_cast<std::uint8_t>(out[x * 4 + c] * keep >> 8);
        }
    });
}

namespace CatalogueEffects {

RefPtr<IEffectVideo> createFilterEffect(unsigned classId)
{
    return EffectFrames::madeFor<EffectFrames::Made<SettingsEffectSharpen, SharpenEffect>,
        EffectFrames::Made<SettingsEffectBlurGaussian, GaussianBlurEffect>,
        EffectFrames::Made<SettingsEffectMotionBlur, MotionBlurEffect>,
        EffectFrames::Made<SettingsEffectAddNoize, NoiseEffect>,
        EffectFrames::Made<SettingsEffectFindEdges, FindEdgesEffect>,
        EffectFrames::Made<SettingsEffectErosion, ErosionEffect>,
        EffectFrames::Made<SettingsEffectFishEye, FishEyeEffect>,
        EffectFrames::Made<SettingsEffectTiltShiftKWM, TiltShiftEffect>,
        EffectFrames::Made<SettingsEffectVHS, TapeEffect>,
        EffectFrames::Made<SettingsEffectColorBrush, ColorBrushEffect>,
        EffectFrames::Made<SettingsEffectRetroArtefacts, RetroArtefactsEffect>>(classId);
}

} // namespace CatalogueEffects

} // namespace Vorlix::Proc
