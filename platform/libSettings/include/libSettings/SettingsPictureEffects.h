#pragma once

#include <cstdint>
#include <memory>

#include <formatconf/FrameInfo.h>
#include <libSettings/Settings.h>
#include <procbase/Color.h>

namespace Vorlix::Proc {

// A picture handed to the processing: `width` x `height` pixels of four bytes, premultiplied, in
// the byte order blue, green, red, alpha, `stride` bytes from one row to the next. A picture that
// could not be read is 0 x 0 with no pixels; the processing then draws nothing of it. The holder of
// the pixels is the derived class (a loaded image of the program, or a plain buffer), so that the
// pixels live exactly as long as the handler.
class ImageHandler
{
public:
    enum class PixelFormat { Bgra32Premultiplied };

    virtual ~ImageHandler();

    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    int GetStride() const { return stride; }
    PixelFormat GetPixelFormat() const { return PixelFormat::Bgra32Premultiplied; }
    const std::uint8_t* GetPixels() const { return pixels; }
    // True for a picture with pixels to draw.
    bool IsValid() const { return pixels && width > 0 && height > 0 && stride >= width * 4; }

protected:
    ImageHandler() = default;
    ImageHandler(int width, int height, int stride, const std::uint8_t* pixels)
        : width(width)
        , height(height)
        , stride(stride)
        , pixels(pixels)
    { }
    ImageHandler(const ImageHandler&) = delete;
    ImageHandler& operator=(const ImageHandler&) = delete;

    int width = 0;
    int height = 0;
    int stride = 0;
    const std::uint8_t* pixels = nullptr;
};

// An ImageHandler that owns a plain buffer of its pixels (premultiplied BGRA, rows packed).
class BufferImageHandler final : public ImageHandler
{
public:
    // A 0 x 0 picture without pixels: what a picture that could not be read gives.
    BufferImageHandler() = default;
    // Takes `width * height * 4` bytes of premultiplied BGRA; a size of 0 or less, or too few
    // bytes, gives the empty picture.
    BufferImageHandler(int width, int height, std::unique_ptr<std::uint8_t[]> bytes, std::size_t size);

private:
    std::unique_ptr<std::uint8_t[]> m_bytes;
};

using ImageHandle = std::shared_ptr<const ImageHandler>;

// Sprites of a picture fly over the frame. `count` sprites (0..500 drawn) whose longer side is
// `scale` eighths of the frame's height, each between (100 - sizeSpread)% and 100% of that
// (sizeSpread 0..90). They start turned by `startAngle` degrees, plus or minus up to `angleSpread`
// degrees each, and move in `direction` degrees (0 to the right, 90 upwards) at `moveSpeed` times
// four frame heights a second (each sprite 75..125% of that), turn at `rotationSpeed` turns a
// second (each either way) and sway across their path by `swingSpeed` times their own size while
// tilting by up to `swingSpeed` times 45 degrees, one sway every two seconds. They enter and leave
// at the edges and keep flying: the positions follow the clip's time alone. frameInfo is the
// clip's own video: its pixel aspect keeps the sprites' proportions. Without a picture the frame
// is left as it is.
class SettingsEffectFlyingObjects : public SettingsBase<SettingsEffectFlyingObjects, 0x0540>
{
public:
    void SetImage(ImageHandle handle) { image = std::move(handle); }
    const ImageHandle& GetImage() const { return image; }
    void SetFrameInfo(const Conf::FrameInfo& value) { frameInfo = value; }
    void SetObjectsCount(int value) { count = value; }
    void SetScale(double value) { scale = value; }
    void SetMoveDirection(int degrees) { direction = degrees; }
    void SetMoveSpeed(double value) { moveSpeed = value; }
    void SetRotationSpeed(double value) { rotationSpeed = value; }
    void SetSwingRotationSpeed(double value) { swingSpeed = value; }

    ImageHandle image;
    Conf::FrameInfo frameInfo;
    int count = 0;
    double scale = 1.0;
    int startAngle = 0; // the first plain integer
    int angleSpread = 0; // the second plain integer
    int direction = -90;
    double moveSpeed = 0.0;
    double rotationSpeed = 0.0;
    double swingSpeed = 0.0;
    int sizeSpread = 0; // the third plain integer
};

// A lens blur whose bright spots take the shape of the mask picture. The picture's alpha is the
// kernel, `size` wide as a fraction of the frame's width (0.005..0.2); pixels brighter than
// `threshold` (0..1) weigh up to 1 + `gain` (0..50) times more, so highlights bloom into the
// shape. Without a picture the frame is left as it is.
class SettingsEffectBokehBlur : public SettingsBase<SettingsEffectBokehBlur, 0x0541>
{
public:
    void SetParams(double sizeValue, double gainValue, double thresholdValue)
    {
        size = sizeValue;
        gain = gainValue;
        threshold = thresholdValue;
    }
    void SetImage(ImageHandle handle) { image = std::move(handle); }
    const ImageHandle& GetImage() const { return image; }

    double size = 0.05;
    double gain = 5.0;
    double threshold = 0.75;
    ImageHandle image;
};

// The frame repeated in `columns` x `rows` tiles (1..8 each), each posterized to `levels` grey
// levels (2..64) and tinted: the tint has saturation `strength` (0..1), the first tile's hue is
// `hue` (turns) and each next one `hueStep` turns on, starting `hueShift` tiles into the sequence;
// `lift` (0..1) brightens the darkest level. `mirrored` flips every other tile left to right.
class SettingsEffectPopArt : public SettingsBase<SettingsEffectPopArt, 0x0542>
{
public:
    void SetParams(
        int tiles, int levelsValue, double strengthValue, double hueValue, double liftValue, double hueStepValue)
    {
        columns = tiles;
        rows = tiles;
        levels = levelsValue;
        strength = strengthValue;
        hue = hueValue;
        lift = liftValue;
        hueStep = hueStepValue;
    }
    bool IsEqualTo(const Settings& other) const override;

    double strength = 0.7;
    double hue = 0.1;
    double lift = 0.3;
    double hueStep = 0.5;
    int levels = 4;
    int columns = 2;
    int rows = 2;
    bool mirrored = false;
    int hueShift = 0;
};

// A rectangle in fractions of the frame: 0, 0 the top left corner, 1, 1 the bottom right.
struct RelativeRect
{
    double left = 0;
    double top = 0;
    double right = 1;
    double bottom = 1;

    bool operator==(const RelativeRect& other) const
    {
        return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
    }
};

// The `source` part of the frame drawn into the `target` part, transparent elsewhere. Values are
// clamped to 0..1; a rectangle with no area (or a value that is not a number) leaves the frame
// transparent.
class SettingsEffectSubFrame : public SettingsBase<SettingsEffectSubFrame, 0x0543>
{
public:
    void SetSource(double left, double top, double right, double bottom) { source = {left, top, right, bottom}; }
    void SetTarget(double left, double top, double right, double bottom) { target = {left, top, right, bottom}; }

    RelativeRect source;
    RelativeRect target;
};

// Light of a lens: glows and rings added along a line through the picture's centre. `variant` 0..5
// chooses one of six flares (their colours, sizes and rings); the light drifts slowly with time.
// Other values draw the first.
class SettingsEffectLensFlare : public SettingsBase<SettingsEffectLensFlare, 0x0544>
{
public:
    void SetVariant(int value) { variant = value; }

    int variant = 0;
};

// Soft coloured light moving over the picture, laid over it in screen blend (1 - (1 - a)(1 - b)).
// `variant` 0..15 chooses the colours, places and pace; other values draw the first.
class SettingsEffectLightLeaks : public SettingsBase<SettingsEffectLightLeaks, 0x0545>
{
public:
    void SetVariant(int value) { variant = value; }
    bool IsEqualTo(const Settings& other) const override;

    int variant = 0;
};

// One of 36 colour grades (`preset` 0..35, others clamped), each a table of colour changes baked
// into a three-dimensional look-up table.
class SettingsEffectColorFilter : public SettingsBase<SettingsEffectColorFilter, 0x0546>
{
public:
    void SetPreset(int value) { preset = value; }
    bool IsEqualTo(const Settings& other) const override;

    int preset = 0;
};

// Edges blended towards `color` (red, green, blue and its opacity in `color.alpha`). Distances are
// measured from (centerX, centerY) (fractions of the frame), 1 at the corners: nothing changes up
// to `radius`, the full colour is reached at `radius + softness`. `blend`: 3 multiplies the
// picture by the colour, 4 burns it, 5 lays the colour over it with soft light, anything else
// mixes to it. `shape` 1 follows the frame's proportions (an ellipse), 0 is round. `curve` 1 eases
// in quadratically (a darker rim sooner), 0 follows a smooth step.
class SettingsEffectVignetteFilter : public SettingsBase<SettingsEffectVignetteFilter, 0x0547>
{
public:
    void SetParams(double x, double y, double radiusValue, double softnessValue)
    {
        centerX = x;
        centerY = y;
        radius = radiusValue;
        softness = softnessValue;
    }
    bool IsEqualTo(const Settings& other) const override;

    int blend = 0;
    int shape = 0;
    int curve = 0;
    Color color {0, 0, 0, 255};
    double centerX = 0.5;
    double centerY = 0.5;
    double radius = 0.4;
    double softness = 0.5;
};

} // namespace Vorlix::Proc
