#include "CatalogueEffects.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include <libSettings/SettingsEffects.h>

#include "ClipEffects.h"
#include "EffectFrames.h"
#include "FrameAV.h"
#include "ParallelRows.h"

namespace Vorlix::Proc::CatalogueEffects {

namespace {

using EffectFrames::recordOf;
using EffectFrames::safe;

// A real for a chain's options: fixed notation, no locale, no exponent.
std::string number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", value);
    return text;
}

std::string hex(const Color& color)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%02X%02X%02X", color.red, color.green, color.blue);
    return text;
}

void append(std::string& chain, const std::string& filter)
{
    if (!chain.empty())
        chain += ',';
    chain += filter;
}

// Automatic and manual colour correction. Each part of the record that differs from its neutral
// value adds a filter; a neutral record runs no chain at all.
class MagicEnhanceEffect final : public ChainEffect
{
public:
    unsigned GetClassId() const override { return SettingsEffectMagicEnhance::CLASS_ID; }
    void SetSettings(const Settings& settings) override
    {
        m_settings = recordOf<SettingsEffectMagicEnhance>(settings);
        rebuild();
    }

    std::string chainFor(int, int) const override
    {
        const SettingsEffectMagicEnhance& s = m_settings;
        std::string chain;
        // Automatic: levels stretched keeping the hue, dull colours boosted, the average made grey.
        const int contrastMode = safe(s.contrastMode, 0, 2);
        if (contrastMode > 0)
            append(chain, "normalize=independence=0:strength=" + number(contrastMode == 1 ? 0.5 : 1.0));
        const int saturationMode = safe(s.saturationMode, 0, 2);
        if (saturationMode > 0)
            append(chain, "vibrance=intensity=" + number(saturationMode == 1 ? 0.3 : 0.6));
        if (s.whiteBalance != 0)
            append(chain, "grayworld");

        // By hand.
        const double gamma = safe(s.gamma, 0.25, 4.0, 1.0);
        const int brightness = safe(s.brightness, -255, 255);
        const int contrast = safe(s.contrast, -127, 127);
        const double saturation = safe(s.saturation, 0.0, 3.0, 1.0);
        if (gamma != 1.0 || brightness != 0 || contrast != 0 || saturation != 1.0)
            append(chain,
                "eq=gamma=" + number(gamma) + ":brightness=" + number(brightness / 255.0)
                    + ":contrast=" + number((contrast + 127) / 127.0) + ":saturation=" + number(saturation));
        const int hue = ((s.hue % 360) + 360) % 360;
        if (hue != 0)
            append(chain, "hue=h=" + std::to_string(hue));
        // Warm is a low colour temperature: -256..256 spans 11000 K down to 2000 K around daylight.
        const int temperature = safe(s.temperature, -256, 256);
        if (temperature != 0)
            append(chain, "colortemperature=temperature=" + number(6500.0 - temperature * 4500.0 / 256));
        // Magenta is red and blue against green, in the mid-tones.
        const int tint = safe(s.tint, -256, 256);
        if (tint != 0) {
            const double t = tint / 256.0 * 0.3;
            append(chain, "colorbalance=rm=" + number(t) + ":gm=" + number(-t) + ":bm=" + number(t));
        }
        const int shadows = safe(s.shadows, -100, 100);
        const int highlights = safe(s.highlights, -100, 100);
        if (shadows != 0 || highlights != 0)
            append(chain,
                "curves=master='0/0 0.25/" + number(0.25 + 0.15 * shadows / 100.0) + " 0.75/"
                    + number(0.75 + 0.15 * highlights / 100.0) + " 1/1'");
        return chain;
    }

private:
    SettingsEffectMagicEnhance m_settings;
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

    std::string chainFor(int, int) const override
    {
        const SettingsEffectChromakey& s = m_settings;
        const double transparency = safe(s.transparency, 0.0, 1.0, 1.0);
        if (transparency <= 0.0)
            return {};
        std::string chain = "chromakey=color=" + hex(s.color) + ":similarity=" + number(similarityOf(s))
            + ":blend=" + number(blendOf(s));
        // Selected pixels keep 1 - transparency of their opacity.
        if (transparency < 1.0)
            chain += ",lut=a='255-(255-val)*" + number(transparency) + "'";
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

// Keeps the colours near the key and greys the rest; the picture's alpha stays.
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
        const Conf::FrameInfo& clip = m_settings.frameInfo;
        if (clip.width == 0 || clip.height == 0 || width < 2 || height < 2)
            return {};
        // The clip's display shape fitted into the frame (square pixels), centred as the
        // letterboxing placed it.
        const double shape = static_cast<double>(clip.width) * std::max(1, clip.aspectX)
            / (static_cast<double>(clip.height) * std::max(1, clip.aspectY));
        if (!std::isfinite(shape) || shape <= 0)
            return {};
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
            return {};
        const int x = (width - w) / 2;
        const int y = (height - h) / 2;
        const std::string picture
            = "crop=" + std::to_string(w) + ":" + std::to_string(h) + ":" + std::to_string(x) + ":" + std::to_string(y);
        const std::string size = std::to_string(width) + ":" + std::to_string(height);
        const double sigma = std::max(1.0, std::max(width, height) / 40.0);
        return "split[bg][fg];[bg]" + picture + ",scale=" + size + ":force_original_aspect_ratio=increase,crop=" + size
            + ",gblur=sigma=" + number(sigma) + "[blurred];[fg]" + picture
            + "[picture];[blurred][picture]overlay=" + std::to_string(x) + ":"
            + std::to_string(y)
            // Packed colour throughout: the default would take the picture through YUV and back.
            + ":format=rgb";
    }

protected:
    AlphaRule alphaRule() const override { return AlphaRule::FromChainOnly; }

private:
    SettingsEffectFixVertVideo m_settings;
};

} // namespace

RefPtr<IEffectVideo> createColourEffect(unsigned classId)
{
    switch (classId) {
    case SettingsEffectMagicEnhance::CLASS_ID:
        return new MagicEnhanceEffect();
    case SettingsEffectChromakey::CLASS_ID:
        return new ChromakeyEffect();
    case SettingsEffectColorSelect::CLASS_ID:
        return new ColorSelectEffect();
    case SettingsEffectColorMixBurn::CLASS_ID:
        return new ColorMixBurnEffect();
    case SettingsEffectRetroColors::CLASS_ID:
        return new RetroColorsEffect();
    case SettingsEffectInvert::CLASS_ID:
        return new InvertEffect();
    case SettingsEffectPosterize::CLASS_ID:
        return new PosterizeEffect();
    case SettingsEffectOpacity::CLASS_ID:
        return new OpacityEffect();
    case SettingsEffectFixVertVideo::CLASS_ID:
        return new FixVertVideoEffect();
    default:
        return nullptr;
    }
}

} // namespace Vorlix::Proc::CatalogueEffects
