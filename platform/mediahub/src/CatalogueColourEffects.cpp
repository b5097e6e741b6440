#include "CatalogueEffects.h"
#include "ChainNumber.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <locale>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <corebase/Exception.h>
#include <libSettings/SettingsEffects.h>
#include <procbase/FilterException.h>

#include "ClipEffects.h"
#include "EffectFrames.h"
#include "EffectKernels.h"
#include "FrameAV.h"
#include "FrameGraph.h"
#include "ParallelRows.h"

namespace Vorlix::Proc::CatalogueEffects {

namespace {

using EffectFrames::recordOf;
using EffectFrames::safe;

// A real for a chain's options: fixed notation, no exponent.
std::string number(double value)
{
    return chainNumber(value, 4);
}

std::string hex(const Color& color)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%02X%02X%02X", color.red, color.green, color.blue);
    return text;
}

void append(std::string& chain, const std::string& filter)
{
    if (filter.empty())
        return;
    if (!chain.empty())
        chain += ',';
    chain += filter;
}

// A real as the chain gives it (six decimals): the plain path uses the very value the chain does.
double rounded(double value)
{
    return std::round(value * 1e6) / 1e6;
}

std::string exact(double value)
{
    return chainNumber(rounded(value), 6);
}

// Correction by hand as a tone curve per channel (gamma, brightness, contrast, shadows,
// highlights) and then one colour matrix (hue turned about the grey axis, saturation,
// temperature and tint as channel gains). The chain says it with lutrgb and colorchannelmixer;
// the plain path computes the same table and the same integer sums.
struct ManualCorrection
{
    bool tone = false;
    bool matrix = false;
    double power = 1, contrast = 1, offset = 0, shadows = 0, highlights = 0;
    double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}; // rows: red, green, blue out

    explicit ManualCorrection(const SettingsEffectMagicEnhance& s)
    {
        const double gamma = safe(s.gamma, 0.25, 4.0, 1.0);
        const int brightness = safe(s.brightness, -255, 255);
        const int contrastValue = safe(s.contrast, -127, 127);
        const int shadowsValue = safe(s.shadows, -100, 100);
        const int highlightsValue = safe(s.highlights, -100, 100);
        tone = gamma != 1.0 || brightness != 0 || contrastValue != 0 || shadowsValue != 0 || highlightsValue != 0;
        power = rounded(1.0 / gamma);
        contrast = rounded((contrastValue + 127) / 127.0);
        offset = rounded(brightness / 255.0);
        shadows = rounded(0.6 * shadowsValue / 100.0);
        highlights = rounded(0.6 * highlightsValue / 100.0);

        const double saturation = safe(s.saturation, 0.0, 3.0, 1.0);
        const int hue = ((s.hue % 360) + 360) % 360;
        const int temperature = safe(s.temperature, -256, 256);
        const int tint = safe(s.tint, -256, 256);
        matrix = saturation != 1.0 || hue != 0 || temperature != 0 || tint != 0;
        if (!matrix)
            return;
        // Turning the hue about the grey axis keeps the brightness (Rec. 709 weights).
        const double c = std::cos(hue * M_PI / 180);
        const double n = std::sin(hue * M_PI / 180);
        const double turn[3][3]
            = {{0.213 + 0.787 * c - 0.213 * n, 0.715 - 0.715 * c - 0.715 * n, 0.072 - 0.072 * c + 0.928 * n},
                {0.213 - 0.213 * c + 0.143 * n, 0.715 + 0.285 * c + 0.140 * n, 0.072 - 0.072 * c - 0.283 * n},
                {0.213 - 0.213 * c - 0.787 * n, 0.715 - 0.715 * c + 0.715 * n, 0.072 + 0.928 * c + 0.072 * n}};
        const double v = saturation;
        const double saturate[3][3] = {{0.213 + 0.787 * v, 0.715 - 0.715 * v, 0.072 - 0.072 * v},
            {0.213 - 0.213 * v, 0.715 + 0.285 * v, 0.072 - 0.072 * v},
            {0.213 - 0.213 * v, 0.715 - 0.715 * v, 0.072 + 0.928 * v}};
        // Warm adds red and takes blue; magenta takes green.
        const double warm = temperature / 256.0;
        const double magenta = tint / 256.0;
        const double gains[3] = {1 + 0.2 * warm + 0.05 * magenta, 1 - 0.03 * std::fabs(warm) - 0.15 * magenta,
            1 - 0.2 * warm + 0.05 * magenta};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                double sum = 0;
                for (int k = 0; k < 3; ++k)
                    sum += saturate[i][k] * turn[k][j];
                m[i][j] = rounded(gains[i] * sum);
            }
    }

    std::string toneExpression() const
    {
        return "'st(0,clip((pow(val/255," + exact(power) + ")-0.5)*" + exact(contrast) + "+0.5+" + exact(offset)
            + ",0,1));floor(255*clip(ld(0)+" + exact(shadows) + "*ld(0)*(1-ld(0))*(1-ld(0))+" + exact(highlights)
            + "*ld(0)*ld(0)*(1-ld(0)),0,1)+0.5)'";
    }

    std::string chain() const
    {
        std::string chain;
        if (tone) {
            const std::string e = toneExpression();
            append(chain, "lutrgb=r=" + e + ":g=" + e + ":b=" + e);
        }
        if (matrix) {
            static const char* names[3][3] = {{"rr", "rg", "rb"}, {"gr", "gg", "gb"}, {"br", "bg", "bb"}};
            std::string mixer = "colorchannelmixer=";
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    mixer += std::string(i || j ? ":" : "") + names[i][j] + "=" + exact(m[i][j]);
            append(chain, mixer);
        }
        return chain;
    }

    // The tone table as the chain's expression gives it.
    void toneTable(std::uint8_t table[256]) const
    {
        for (int i = 0; i < 256; ++i) {
            double x = std::clamp((std::pow(i / 255.0, power) - 0.5) * contrast + 0.5 + offset, 0.0, 1.0);
            x = x + shadows * x * (1 - x) * (1 - x) + highlights * x * x * (1 - x);
            table[i]
                = static_cast<std::uint8_t>(std::clamp(std::floor(255 * std::clamp(x, 0.0, 1.0) + 0.5), 0.0, 255.0));
        }
    }
};

// Automatic and manual colour correction. Each part of the record that differs from its neutral
// value adds a filter; a neutral record runs no chain at all. Correction by hand alone runs as
// plain code on row bands, equal to its chain and much faster.
class MagicEnhanceEffect final : public ChainEffect
{
public:
    unsigned GetClassId() const override { return SettingsEffectMagicEnhance::CLASS_ID; }
    void SetSettings(const Settings& settings) override
    {
        m_settings = recordOf<SettingsEffectMagicEnhance>(settings);
        m_manual = ManualCorrection(m_settings);
        std::uint8_t tone[256];
        m_manual.toneTable(tone);
        std::copy(tone, tone + 256, m_tone);
        rebuild();
    }

    std::string chainFor(int, int) const override
    {
        std::string chain = automaticChain();
        append(chain, m_manual.chain());
        return chain;
    }

    void Process(RefPtr<IDataVideo>& frame) override
    {
        if (!automaticChain().empty()) {
            ChainEffect::Process(frame);
            return;
        }
        if (!frame || (!m_manual.tone && !m_manual.matrix))
            return;
        ClipPixels::toBgra(frame);
        processByHand(frame);
    }

private:
    std::string automaticChain() const
    {
        const SettingsEffectMagicEnhance& s = m_settings;
        std::string chain;
        // Levels stretched keeping the hue, dull colours boosted, the average made grey.
        const int contrastMode = safe(s.contrastMode, 0, 2);
        if (contrastMode > 0)
            append(chain, "normalize=independence=0:strength=" + number(contrastMode == 1 ? 0.5 : 1.0));
        const int saturationMode = safe(s.saturationMode, 0, 2);
        if (saturationMode > 0)
            append(chain, "vibrance=intensity=" + number(saturationMode == 1 ? 0.3 : 0.6));
        if (s.whiteBalance != 0)
            append(chain, "grayworld");
        return chain;
    }

    void processByHand(RefPtr<IDataVideo>& frame) const
    {
        const int width = static_cast<int>(frame->GetWidth());
        const int height = static_cast<int>(frame->GetHeight());
        const Conf::FrameInfo info = frame->GetFrameInfo();
        RefPtr<IDataVideo> target
            = Av::writableAlone(*frame) ? frame : ClipPixels::allocateBgra(width, height, info.aspectX, info.aspectY);
        const IDataVideo& source = *frame;
        const std::uint8_t* in = source.GetPlaneData(0);
        const int inStride = source.GetLineSize(0);
        std::uint8_t* out = target->GetPlaneData(0);
        const int outStride = target->GetLineSize(0);
        const std::int32_t* tone = m_manual.tone ? m_tone : nullptr;
        const double* matrix = m_manual.matrix ? &m_manual.m[0][0] : nullptr;
        Parallel::forRows(height, width * 4LL, [&](int begin, int end) {
            // In place the row goes through a copy: the kernel reads and writes apart.
            std::vector<std::uint8_t> copy(in == out ? static_cast<std::size_t>(width) * 4 : 0);
            for (int y = begin; y < end; ++y) {
                const std::uint8_t* row = in + static_cast<std::ptrdiff_t>(y) * inStride;
                if (!copy.empty())
                    row = static_cast<const std::uint8_t*>(std::memcpy(copy.data(), row, copy.size()));
                Kernels::correctedRow(row, out + static_cast<std::ptrdiff_t>(y) * outStride, width, tone, matrix);
            }
        });
        if (target != frame) {
            target->SetTimeStamp(frame->GetTimeStamp());
            target->SetDuration(frame->GetDuration());
            frame = target;
        }
    }

    SettingsEffectMagicEnhance m_settings;
    ManualCorrection m_manual {SettingsEffectMagicEnhance()};
    std::int32_t m_tone[256] = {};
};

// How far from the key colour a pixel still counts, for the keyers of the filter library (their
// similarity, 0.01..1), and how soft the selection's edge is (their blend).
template <class Record> double similarityOf(const Record& s)
{
    return std::clamp(0.01 + 0.3 * safe(s.hueTolerance, 0, 180) / 90.0 + 0.1 * safe(s.noise, 0.0, 1.0, 0.0), 0.01, 1.0);
}

template <class Record> double blendOf(const Record& s)
{
    return 0.3 * (1.0 - safe(s.harshness, 0.0, 1.0, 0.5));
}

// Makes the key colour transparent; green or blue keys also lose their spill on the rest.
class ChromakeyEffect final : public ChainEffect
{
public:
    unsigned GetClassId() const override { return SettingsEffectChromakey::CLASS_ID; }
    void SetSettings(const Settings& settings) override
    {
        m_settings = recordOf<SettingsEffectChromakey>(settings);
        rebuild();
    }

    std::string chainFor(int width, int height) const override
    {
        const SettingsEffectChromakey& s = m_settings;
        // The key colour goes entirely; transparency reaches the soft edge into the near-key colours.
        const double blend = blendOf(s) * safe(s.transparency, 0.0, 1.0, 1.0);
        // The key is found on a half-size copy (its colour is at half size in the keyer anyway),
        // and its alpha enlarged back: a third of the work of keying the whole picture. The copy
        // gets a border of its own edge pixels first: the keyer counts what lies beyond the picture
        // as key colour, which would leave a half-transparent line along the edges.
        // Even sizes of at least 4 suit the keyer's half-size colour planes and the border.
        const int halfW = std::max(4, ((width + 1) / 2 + 1) & ~1);
        const int halfH = std::max(4, ((height + 1) / 2 + 1) & ~1);
        const std::string half = std::to_string(halfW) + ":" + std::to_string(halfH);
        std::string mask = "scale=" + half + ":flags=bilinear,pad=" + std::to_string(halfW + 4) + ":"
            + std::to_string(halfH + 4) + ":2:2,fillborders=2:2:2:2:smear,format=yuva420p,chromakey=color="
            + hex(s.color) + ":similarity=" + number(similarityOf(s)) + ":blend=" + number(blend) + ",crop=" + half
            + ":2:2,alphaextract,format=gray";
        mask += ",scale=" + std::to_string(width) + ":" + std::to_string(height) + ":flags=bilinear";
        std::string chain = "split[picture][key];[key]" + mask + "[alpha];[picture][alpha]alphamerge";
        const int g = s.color.green;
        const int b = s.color.blue;
        const int r = s.color.red;
        if (g > r && g > b)
            chain += ",despill=type=green";
        else if (b > r && b > g)
            chain += ",despill=type=blue";
        return chain;
    }

protected:
    AlphaRule alphaRule() const override { return AlphaRule::FromChain; }

private:
    SettingsEffectChromakey m_settings;
};

// Keeps the colours near the key and greys the rest; the picture's alpha stays. Transparency has no
// part here: what is not kept is grey.
class ColorSelectEffect final : public ChainEffect
{
public:
    unsigned GetClassId() const override { return SettingsEffectColorSelect::CLASS_ID; }
    void SetSettings(const Settings& settings) override
    {
        m_settings = recordOf<SettingsEffectColorSelect>(settings);
        rebuild();
    }

    std::string chainFor(int, int) const override
    {
        return "colorhold=color=" + hex(m_settings.color) + ":similarity=" + number(similarityOf(m_settings))
            + ":blend=" + number(blendOf(m_settings));
    }

private:
    SettingsEffectColorSelect m_settings;
};

// Colour burn of the picture with itself.
class ColorMixBurnEffect final : public ChainEffect
{
public:
    unsigned GetClassId() const override { return SettingsEffectColorMixBurn::CLASS_ID; }
    void SetSettings(const Settings& settings) override
    {
        m_settings = recordOf<SettingsEffectColorMixBurn>(settings);
        rebuild();
    }

    std::string chainFor(int, int) const override
    {
        const double strength = safe(m_settings.strength, 0.0, 1.0, 1.0);
        if (strength <= 0.0)
            return {};
        return "split[a][b];[a][b]blend=all_mode=burn:all_opacity=" + number(strength);
    }

private:
    SettingsEffectColorMixBurn m_settings;
};

class RetroColorsEffect final : public ChainEffect
{
public:
    unsigned GetClassId() const override { return SettingsEffectRetroColors::CLASS_ID; }
    void SetSettings(const Settings& settings) override
    {
        m_settings = recordOf<SettingsEffectRetroColors>(settings);
        rebuild();
    }

    std::string chainFor(int, int) const override
    {
        switch (m_settings.type) {
        case 1:
            return "curves=preset=cross_process";
        case 2:
            return "colorchannelmixer=rr=0.299:rg=0.587:rb=0.114:gr=0.299:gg=0.587:gb=0.114:br=0.299:bg=0.587:bb=0.114";
        case 3:
            return "colorchannelmixer=rr=0.393:rg=0.769:rb=0.189:gr=0.349:gg=0.686:gb=0.168:br=0.272:bg=0.534:bb=0.131";
        default:
            // 0, and values no panel writes: the faded vintage look.
            return "curves=preset=vintage";
        }
    }

private:
    SettingsEffectRetroColors m_settings;
};

class InvertEffect final : public ChainEffect
{
public:
    unsigned GetClassId() const override { return SettingsEffectInvert::CLASS_ID; }
    void SetSettings(const Settings& settings) override
    {
        recordOf<SettingsEffectInvert>(settings);
        rebuild();
    }

    std::string chainFor(int, int) const override { return "negate"; }
};

class PosterizeEffect final : public ChainEffect
{
public:
    unsigned GetClassId() const override { return SettingsEffectPosterize::CLASS_ID; }
    void SetSettings(const Settings& settings) override
    {
        m_settings = recordOf<SettingsEffectPosterize>(settings);
        rebuild();
    }

    std::string chainFor(int, int) const override
    {
        // Fewer than two levels would be one flat colour (and divide by zero below).
        const int levels = safe(m_settings.colorsNumber, 2, 256);
        if (levels == 256)
            return {};
        const std::string n = std::to_string(levels);
        // The table takes whole values: rounded, the levels spread evenly from black to full.
        const std::string quantise = "'floor(floor(val*" + n + "/256)*255/" + std::to_string(levels - 1) + "+0.5)'";
        if (m_settings.grey)
            return "lutyuv=y=" + quantise;
        switch (m_settings.channel) {
        case 0:
            return "lutrgb=r=" + quantise;
        case 1:
            return "lutrgb=g=" + quantise;
        case 2:
            return "lutrgb=b=" + quantise;
        default:
            return "lutrgb=r=" + quantise + ":g=" + quantise + ":b=" + quantise;
        }
    }

private:
    SettingsEffectPosterize m_settings;
};

// Multiplies the picture's opacity: on premultiplied pixels every component scales alike.
class OpacityEffect final : public RefCountImpl<IEffectVideo>
{
public:
    unsigned GetClassId() const override { return SettingsEffectOpacity::CLASS_ID; }
    void SetSettings(const Settings& settings) override
    {
        m_opacity = safe(recordOf<SettingsEffectOpacity>(settings).opacity, 0.0, 1.0, 1.0);
    }

    void Process(RefPtr<IDataVideo>& frame) override
    {
        if (!frame)
            return;
        ClipPixels::toBgra(frame);
        if (m_opacity >= 1.0)
            return;
        const int width = static_cast<int>(frame->GetWidth());
        const int height = static_cast<int>(frame->GetHeight());
        const Conf::FrameInfo info = frame->GetFrameInfo();
        RefPtr<IDataVideo> target
            = Av::writableAlone(*frame) ? frame : ClipPixels::allocateBgra(width, height, info.aspectX, info.aspectY);
        const IDataVideo& source = *frame;
        const std::uint8_t* in = source.GetPlaneData(0);
        const int inStride = source.GetLineSize(0);
        std::uint8_t* out = target->GetPlaneData(0);
        const int outStride = target->GetLineSize(0);
        const unsigned factor = static_cast<unsigned>(std::lround(m_opacity * 65536));
        Parallel::forRows(height, width * 4LL, [&](int begin, int end) {
            for (int y = begin; y < end; ++y) {
                const std::uint8_t* p = in + static_cast<std::ptrdiff_t>(y) * inStride;
                std::uint8_t* q = out + static_cast<std::ptrdiff_t>(y) * outStride;
                for (int x = 0; x < width * 4; ++x)
                    q[x] = static_cast<std::uint8_t>((p[x] * factor + 32768) >> 16);
            }
        });
        if (target != frame) {
            target->SetTimeStamp(frame->GetTimeStamp());
            target->SetDuration(frame->GetDuration());
            frame = target;
        }
    }

private:
    double m_opacity = 1.0;
};

// A picture of another shape than the frame arrives fitted in it with transparent bars; the bars
// get a blurred copy of the picture enlarged to cover the frame, the picture stays where it is.
// Runs in plain code what its chain says, on row bands: the library makes the small copy, the
// blur and the enlargement are plain code.
class FixVertVideoEffect final : public ChainEffect
{
public:
    unsigned GetClassId() const override { return SettingsEffectFixVertVideo::CLASS_ID; }
    void SetSettings(const Settings& settings) override
    {
        m_settings = recordOf<SettingsEffectFixVertVideo>(settings);
        rebuild();
    }

    std::string chainFor(int width, int height) const override
    {
        const Layout l = layout(width, height);
        if (!l.bars)
            return {};
        const auto text = [](int w, int h, const char* separator = ":") {
            return std::to_string(w) + separator + std::to_string(h);
        };
        const std::string picture = "crop=" + text(l.w, l.h) + ":" + text(l.x, l.y);
        return "split[bg][fg];[bg]crop=" + text(l.shownW, l.shownH) + ":" + text(l.shownX, l.shownY) + ","
            + smallChain(l) + ",scale=" + text(width, height) + ":flags=bilinear[blurred];[fg]" + picture
            + "[picture];[blurred][picture]overlay="
            + text(l.x, l.y)
            // Packed colour throughout: the default would take the picture through YUV and back.
            + ":format=rgb";
    }

    void Process(RefPtr<IDataVideo>& frame) override
    {
        if (!frame)
            return;
        ClipPixels::toBgra(frame);
        const int width = static_cast<int>(frame->GetWidth());
        const int height = static_cast<int>(frame->GetHeight());
        const Layout l = layout(width, height);
        if (!l.bars)
            return;
        frame = fixed(*frame, l);
    }

protected:
    AlphaRule alphaRule() const override { return AlphaRule::FromChainOnly; }

private:
    // Where the picture lies in a frame and what of it the bars show.
    struct Layout
    {
        bool bars = false;
        int x = 0, y = 0, w = 0, h = 0; // the picture
        int shownX = 0, shownY = 0, shownW = 0, shownH = 0; // the part the enlarged copy shows
        int smallW = 0, smallH = 0; // the copy's size when blurred
        double sigma = 0;
    };

    Layout layout(int width, int height) const
    {
        Layout l;
        const Conf::FrameInfo& clip = m_settings.frameInfo;
        if (clip.width == 0 || clip.height == 0 || width < 2 || height < 2)
            return l;
        // The clip's display shape fitted into the frame (square pixels), centred as the
        // letterboxing placed it.
        const double shape = static_cast<double>(clip.width) * std::max(1, clip.aspectX)
            / (static_cast<double>(clip.height) * std::max(1, clip.aspectY));
        if (!std::isfinite(shape) || shape <= 0)
            return l;
        int w = width;
        int h = height;
        if (height * shape < width)
            w = static_cast<int>(std::lround(height * shape));
        else
            h = static_cast<int>(std::lround(width / shape));
        w = std::clamp(w, 1, width);
        h = std::clamp(h, 1, height);
        // No bars to speak of: the picture stays as it is.
        if (width - w < 2 && height - h < 2)
            return l;
        l.bars = true;
        l.w = w;
        l.h = h;
        l.x = (width - w) / 2;
        l.y = (height - h) / 2;
        // The part of the picture that the enlarged copy shows: enlarged to cover the frame, it
        // overflows on one side, so only its middle is ever seen.
        const double cover = std::max(static_cast<double>(width) / w, static_cast<double>(height) / h);
        l.shownW = std::clamp(static_cast<int>(std::lround(width / cover)), 1, w);
        l.shownH = std::clamp(static_cast<int>(std::lround(height / cover)), 1, h);
        l.shownX = l.x + (w - l.shownW) / 2;
        l.shownY = l.y + (h - l.shownH) / 2;
        // Blurred at a quarter of the size and enlarged after: the same look for a fraction of the
        // work. Never fewer than 32 rows or columns: the sliced blur is not deterministic on
        // pictures only a few rows high.
        l.smallW = std::max(32, width / 4);
        l.smallH = std::max(32, height / 4);
        l.sigma = std::max(0.5, std::max(l.smallW, l.smallH) / 40.0);
        return l;
    }

    static std::string smallChain(const Layout& l)
    {
        return "scale=" + std::to_string(l.smallW) + ":" + std::to_string(l.smallH)
            + ":flags=bilinear,gblur=sigma=" + number(l.sigma);
    }

    RefPtr<IDataVideo> fixed(const IDataVideo& source, const Layout& l)
    {
        const int width = static_cast<int>(source.GetWidth());
        const int height = static_cast<int>(source.GetHeight());
        const std::uint8_t* in = source.GetPlaneData(0);
        const int inStride = source.GetLineSize(0);
        // The shown part in straight colour, made small by the library's scaler into the planes
        // the chain's blur takes (and back to packed, as they are).
        Av::FramePtr shown(av_frame_alloc());
        if (!shown)
            VORLIX_THROW(FilterException, "Out of memory for the picture");
        shown->format = AV_PIX_FMT_BGRA;
        shown->width = l.shownW;
        shown->height = l.shownH;
        if (av_frame_get_buffer(shown.get(), 0) < 0)
            VORLIX_THROW(FilterException, "Out of memory for the picture");
        shown->pts = source.GetTimeStamp();
        Parallel::forRows(l.shownH, l.shownW * 4LL, [&](int begin, int end) {
            for (int y = begin; y < end; ++y)
                Kernels::unpremultiplied(in + static_cast<std::ptrdiff_t>(l.shownY + y) * inStride + l.shownX * 4,
                    shown->data[0] + static_cast<std::ptrdiff_t>(y) * shown->linesize[0], l.shownW);
        });
        const std::string shrink = "scale=" + std::to_string(l.smallW) + ":" + std::to_string(l.smallH)
            + ":flags=bilinear,format=gbrap,format=bgra";
        if (!m_shrink || shrink != m_shrinkChain) {
            m_shrink = std::make_unique<FrameGraph>(shrink, chainThreads);
            m_shrinkChain = shrink;
        }
        const Av::FramePtr small = m_shrink->process(shown.get());
        if (!small || small->format != AV_PIX_FMT_BGRA || small->width != l.smallW || small->height != l.smallH)
            VORLIX_THROW(FilterException, "The effect gave no picture");
        // Blurred as the chain's filter blurs its planes (the alpha too), and enlarged.
        const std::size_t smallRow = static_cast<std::size_t>(l.smallW) * 4;
        m_blurred.resize(smallRow * l.smallH);
        std::istringstream text(number(l.sigma));
        text.imbue(std::locale::classic());
        double sigma = 0;
        text >> sigma;
        const auto deviation = static_cast<float>(sigma);
        Kernels::RecursiveBlur(deviation, deviation)
            .run(
                l.smallW, l.smallH,
                [&](int y, std::uint8_t*) {
                    return static_cast<const std::uint8_t*>(
                        small->data[0] + static_cast<std::ptrdiff_t>(y) * small->linesize[0]);
                },
                nullptr, m_blurred.data(), static_cast<int>(smallRow), m_workspace);
        if (!m_enlarged || m_enlarged->sizes() != std::array<int, 4> {l.smallW, l.smallH, width, height})
            m_enlarged = std::make_unique<Kernels::Enlargement>(l.smallW, l.smallH, width, height);
        const Kernels::Enlargement& enlarged = *m_enlarged;
        m_enlarged->across(m_blurred.data(), static_cast<int>(smallRow));
        // The enlarged copy with the picture laid over it, premultiplied by the alpha that gives.
        RefPtr<FrameAV> result
            = ClipPixels::allocateBgra(width, height, source.GetFrameInfo().aspectX, source.GetFrameInfo().aspectY);
        std::uint8_t* out = result->GetPlaneData(0);
        const int outStride = result->GetLineSize(0);
        Parallel::forRows(height, width * 4LL, [&](int begin, int end) {
            std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 4);
            std::vector<std::uint8_t> picture(static_cast<std::size_t>(l.w) * 4);
            for (int y = begin; y < end; ++y) {
                const std::uint8_t* inRow = in + static_cast<std::ptrdiff_t>(y) * inStride;
                std::uint8_t* outRow = out + static_cast<std::ptrdiff_t>(y) * outStride;
                const bool inPicture = y >= l.y && y < l.y + l.h;
                if (inPicture && Kernels::opaqueRow(inRow + l.x * 4, l.w)) {
                    // The picture covers the copy: only the bars beside it are worked out.
                    enlarged.row(y, row.data(), 0, l.x);
                    enlarged.row(y, row.data(), l.x + l.w, width);
                    Kernels::premultipliedBy(row.data(), row.data(), outRow, l.x);
                    std::memcpy(outRow + l.x * 4, inRow + l.x * 4, static_cast<std::size_t>(l.w) * 4);
                    const int right = (l.x + l.w) * 4;
                    Kernels::premultipliedBy(row.data() + right, row.data() + right, outRow + right, width - l.x - l.w);
                    continue;
                }
                enlarged.row(y, row.data(), 0, width);
                if (inPicture) {
                    Kernels::unpremultiplied(inRow + l.x * 4, picture.data(), l.w);
                    Kernels::overlaidRow(picture.data(), row.data() + l.x * 4, l.w);
                }
                Kernels::premultipliedBy(row.data(), row.data(), outRow, width);
            }
        });
        result->SetTimeStamp(source.GetTimeStamp());
        result->SetDuration(source.GetDuration());
        return result;
    }

    SettingsEffectFixVertVideo m_settings;
    std::unique_ptr<FrameGraph> m_shrink;
    std::string m_shrinkChain;
    std::vector<std::uint8_t> m_blurred;
    Kernels::RecursiveBlur::Workspace m_workspace;
    std::unique_ptr<Kernels::Enlargement> m_enlarged;
};

} // namespace

RefPtr<IEffectVideo> createColourEffect(unsigned classId)
{
    return EffectFrames::madeFor<EffectFrames::Made<SettingsEffectMagicEnhance, MagicEnhanceEffect>,
        EffectFrames::Made<SettingsEffectChromakey, ChromakeyEffect>,
        EffectFrames::Made<SettingsEffectColorSelect, ColorSelectEffect>,
        EffectFrames::Made<SettingsEffectColorMixBurn, ColorMixBurnEffect>,
        EffectFrames::Made<SettingsEffectRetroColors, RetroColorsEffect>,
        EffectFrames::Made<SettingsEffectInvert, InvertEffect>,
        EffectFrames::Made<SettingsEffectPosterize, PosterizeEffect>,
        EffectFrames::Made<SettingsEffectOpacity, OpacityEffect>,
        EffectFrames::Made<SettingsEffectFixVertVideo, FixVertVideoEffect>>(classId);
}

} // namespace Vorlix::Proc::CatalogueEffects
