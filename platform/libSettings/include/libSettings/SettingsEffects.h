#pragma once

#include <cstdint>

#include <libSettings/Settings.h>

namespace Vorlix::Proc {

// Mirror left to right (horizontal) and top to bottom (vertical).
class SettingsEffectFlip : public SettingsBase<SettingsEffectFlip, 0x0101>
{
public:
    SettingsEffectFlip() = default;
    SettingsEffectFlip(bool horizontal, bool vertical)
        : horizontal(horizontal)
        , vertical(vertical)
    { }
    // std::bad_cast for a record of another class.
    bool IsEqualTo(const Settings& other) const override;

    bool horizontal = false;
    bool vertical = false;
};

// A turn by a multiple of 90 degrees, clockwise, kept in [0, 360).
class SettingsEffectTranspose : public SettingsBase<SettingsEffectTranspose, 0x0102>
{
public:
    void AddAngle90() { angle = (angle + 90) % 360; }
    void SubAngle90() { angle = (angle + 270) % 360; }
    int GetAngle() const { return angle; }
    bool IsEqualTo(const Settings& other) const override;

    int angle = 0;
};

// Picture size changes. Methods: 1 stretch; 2 fit, transparent bars; 3 fit, bars of padColor;
// 4 fill and crop; 5 keep the source size. quality: 4 bicubic, other values bilinear. detail 9 asks
// for the slow high-quality scaler (stills and previews).
class SettingsResizer : public SettingsBase<SettingsResizer, 0x0103>
{
public:
    enum Method : int { Stretch = 1, FitTransparent = 2, Letterbox = 3, CropFill = 4, SourceSize = 5 };

    SettingsResizer() = default;
    SettingsResizer(unsigned width, unsigned height, int aspectX, int aspectY, int method, int quality, int detail,
        std::uint32_t padColor = 0)
        : width(width)
        , height(height)
        , aspectX(aspectX)
        , aspectY(aspectY)
        , method(method)
        , quality(quality)
        , detail(detail)
        , padColor(padColor)
    { }
    bool IsEqualTo(const Settings& other) const override;

    unsigned width = 0;
    unsigned height = 0;
    int aspectX = 1;
    int aspectY = 1;
    int method = Letterbox;
    int quality = 0;
    int detail = 0;
    std::uint32_t padColor = 0; // 0xRRGGBB
};

// Makes a frame readable as premultiplied BGRA in memory. mode 0: always.
class SettingsFrameDownloader : public SettingsBase<SettingsFrameDownloader, 0x0104>
{
public:
    SettingsFrameDownloader() = default;
    explicit SettingsFrameDownloader(int mode)
        : mode(mode)
    { }

    int mode = 0;
};

// Effect interface class ids, the same numbers as their settings records.
struct IResize
{
    static constexpr unsigned CLASS_ID = SettingsResizer::CLASS_ID;
};

} // namespace Vorlix::Proc
