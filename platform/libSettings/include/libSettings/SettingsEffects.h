#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <formatconf/FrameInfo.h>
#include <formatconf/PixFmt.h>
#include <libSettings/Settings.h>
#include <procbase/Color.h>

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
// for the slow high-quality scaler (stills and previews). The margins (pixels) are cut off the
// source's edges before anything else, so with method 5 the result is the source less its margins.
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
    // Keeps the source size and cuts the margins off.
    SettingsResizer(std::string implName, int marginLeft, int marginRight, int marginTop, int marginBottom, int quality)
        : method(SourceSize)
        , quality(quality)
        , implName(std::move(implName))
        , marginLeft(marginLeft)
        , marginRight(marginRight)
        , marginTop(marginTop)
        , marginBottom(marginBottom)
    { }
    bool IsEqualTo(const Settings& other) const override;
    bool HasMargins() const { return marginLeft != 0 || marginRight != 0 || marginTop != 0 || marginBottom != 0; }

    unsigned width = 0;
    unsigned height = 0;
    int aspectX = 1;
    int aspectY = 1;
    int method = Letterbox;
    int quality = 0;
    int detail = 0;
    std::uint32_t padColor = 0; // 0xRRGGBB
    std::string implName; // the implementation asked for; empty: any
    int marginLeft = 0;
    int marginRight = 0;
    int marginTop = 0;
    int marginBottom = 0;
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

// Two-pass stabilization over a motion file. With `analysis` the frames pass unchanged while their
// motion is measured and written to motionFile (complete once the effect is destroyed); without it
// the frames are moved along a smoothed path read from that file. `enabled` false passes every frame
// as it is. The ten integers, in the record's order, and the pass that uses each:
//   shakiness 1..10 (analysis), smoothing 0..1000 frames on each side (transform), accuracy 1..15
//   and stepsize 1..32 pixels (analysis), tripod: a reference frame, 0 none (both), minContrast
//   0..100 percent (analysis), relative 0..1, optZoom 0..2 (0 none, 1 static, 2 dynamic), optAlgo
//   0..2 (0 optimal, 1 gaussian, 2 averaging) and interpolation 0..3 (0 none .. 3 bicubic) (transform).
// Values outside the ranges fail in SetSettings with Vorlix::Proc::FilterException.
class SettingsEffectStabilizer : public SettingsBase<SettingsEffectStabilizer, 0x0105>
{
public:
    SettingsEffectStabilizer() = default;
    SettingsEffectStabilizer(bool enabled, bool analysis, std::string motionFile, int shakiness, int smoothing,
        int accuracy, int stepsize, int tripod, int minContrast, int relative, int optZoom, int optAlgo,
        int interpolation)
        : enabled(enabled)
        , analysis(analysis)
        , motionFile(std::move(motionFile))
        , shakiness(shakiness)
        , smoothing(smoothing)
        , accuracy(accuracy)
        , stepsize(stepsize)
        , tripod(tripod)
        , minContrast(minContrast)
        , relative(relative)
        , optZoom(optZoom)
        , optAlgo(optAlgo)
        , interpolation(interpolation)
    { }
    bool IsEqualTo(const Settings& other) const override;

    bool enabled = true;
    bool analysis = true;
    std::string motionFile; // UTF-8
    int shakiness = 5;
    int smoothing = 15;
    int accuracy = 15;
    int stepsize = 6;
    int tripod = 0;
    int minContrast = 25;
    int relative = 1;
    int optZoom = 1;
    int optAlgo = 1;
    int interpolation = 2;
};

// Converts a frame whose pixel format (PixFmt code) is none of targetFormats to the first of them;
// frames in one of them pass as they are. With flattenAlpha a picture with alpha going to a format
// without it is laid over padColor (0xRRGGBB) first; without, its alpha is simply dropped.
class SettingsColorspaceConverter : public SettingsBase<SettingsColorspaceConverter, 0x0106>
{
public:
    SettingsColorspaceConverter() = default;
    SettingsColorspaceConverter(int targetFormat, bool flattenAlpha, std::uint32_t padColor = 0)
        : targetFormats {targetFormat}
        , flattenAlpha(flattenAlpha)
        , padColor(padColor)
    { }
    SettingsColorspaceConverter(std::vector<int> targetFormats, bool flattenAlpha, std::uint32_t padColor = 0)
        : targetFormats(std::move(targetFormats))
        , flattenAlpha(flattenAlpha)
        , padColor(padColor)
    { }
    bool IsEqualTo(const Settings& other) const override;

    std::vector<int> targetFormats {PixFmt::YUV420P};
    bool flattenAlpha = true;
    std::uint32_t padColor = 0;
};

// The catalogue's video effects. Every parameter is stored as given; the processing clamps what it
// uses to a safe range, so any stored value gives a finite picture in bounded time. Sizes given as
// fractions are fractions of the frame's width; times are the clip's own. Colour operations work on
// straight (not premultiplied) colour and keep the picture's alpha.

// Colour correction, automatic or by hand (one record for both: a clip has one).
// Automatic: contrastMode and saturationMode 0 off, 1 mild, 2 strong (contrast by stretching the
// levels, saturation by boosting the dull colours); whiteBalance 1 neutralises the average colour.
// By hand, every default leaves the picture unchanged: gamma factor (0.25..4), brightness offset
// (-255..255), contrast (-127..127), saturation factor (0..3), hue turn in degrees (0..359),
// temperature (-256 cool .. 256 warm), tint (-256 green .. 256 magenta), highlights and shadows
// (-100 darker .. 100 brighter).
class SettingsEffectMagicEnhance : public SettingsBase<SettingsEffectMagicEnhance, 0x0501>
{
public:
    void SetContrastMode(int mode) { contrastMode = mode; }
    void SetSaturationMode(int mode) { saturationMode = mode; }
    void SetWhiteBalance(int value) { whiteBalance = value; }
    void SetGamma(double value) { gamma = value; }
    void SetBrightness(int value) { brightness = value; }
    void SetContrast(int value) { contrast = value; }
    void SetSaturation(double value) { saturation = value; }
    void SetTemperature(int value) { temperature = value; }
    void SetTint(int value) { tint = value; }
    // True when the settings leave every picture as it is.
    bool IsNeutral() const;

    int contrastMode = 0;
    int saturationMode = 0;
    int whiteBalance = 0;
    double gamma = 1.0;
    int highlights = 0;
    int shadows = 0;
    int brightness = 0;
    int contrast = 0;
    double saturation = 1.0;
    int hue = 0;
    int temperature = 0;
    int tint = 0;
};

// Sharpens edges; level 0 leaves the picture, 1 is strong.
class SettingsEffectSharpen : public SettingsBase<SettingsEffectSharpen, 0x0502>
{
public:
    void SetLevel(double value) { level = value; }
    double GetLevel() const { return level; }
    // Levels within 0.00001 are equal.
    bool IsEqualTo(const Settings& other) const override;

    double level = 0.0;
};

// An old film: grain (0..100), vertical scratches per frame (count), a rolling dark band
// (rollerTrack, its strength 0..100), a darkened rim (vignetting) and a shaking picture.
class SettingsEffectRetroArtefacts : public SettingsBase<SettingsEffectRetroArtefacts, 0x0503>
{
public:
    void SetShake(bool value) { shake = value; }
    void SetVignetting(bool value) { vignetting = value; }
    void SetGrain(int value) { grain = value; }
    void SetScratches(int value) { scratches = value; }
    void SetRollerTrack(int value) { rollerTrack = value; }
    bool IsEqualTo(const Settings& other) const override;

    bool shake = false;
    bool vignetting = false;
    int grain = 0;
    int scratches = 0;
    int rollerTrack = 0;
};

// Old colours: 0 faded vintage, 1 the seventies (warm, cross-processed), 2 grey, 3 sepia.
class SettingsEffectRetroColors : public SettingsBase<SettingsEffectRetroColors, 0x0504>
{
public:
    void SetType(int value) { type = value; }
    int GetType() const { return type; }
    bool IsEqualTo(const Settings& other) const override;

    int type = 0;
};

// Reflects one half of the picture onto the other. verticalMode mirrors about the vertical axis
// (left and right), horizontalMode about the horizontal axis (top and bottom); each 0 none, 1 the
// first half (left, top) onto the second, 2 the second half onto the first. Both set give a
// kaleidoscope.
class SettingsEffectMirror : public SettingsBase<SettingsEffectMirror, 0x0505>
{
public:
    void SetVerticalMode(int mode) { verticalMode = mode; }
    void SetHorizontalMode(int mode) { horizontalMode = mode; }

    int verticalMode = 0;
    int horizontalMode = 2;
};

// Gaussian blur; scale is the deviation as a fraction of the frame's width.
class SettingsEffectBlurGaussian : public SettingsBase<SettingsEffectBlurGaussian, 0x0506>
{
public:
    void SetScale(double value) { scale = value; }
    double GetScale() const { return scale; }

    double scale = 0.0;
};

// A hand-held camera: the picture moves by up to shiftX and shiftY tenths of the frame's width and
// height and turns by up to rotate tenths of a radian, following a smooth noise of `frequency`
// (changes per second) whose finer octaves weigh `persistence` each; the picture is zoomed just
// enough to hide the edges.
class SettingsEffectCameraShake : public SettingsBase<SettingsEffectCameraShake, 0x0507>
{
public:
    void SetSettings(double x, double y, double rotation, double frequencyValue, double persistenceValue)
    {
        shiftX = x;
        shiftY = y;
        rotate = rotation;
        frequency = frequencyValue;
        persistence = persistenceValue;
    }

    double shiftX = 0.35;
    double shiftY = 0.35;
    double rotate = 0.2;
    double frequency = 0.2;
    double persistence = 0.8;
};

// Noise of strength level (0..1): type 0 grey (the same on every channel), 1 coloured.
class SettingsEffectAddNoize : public SettingsBase<SettingsEffectAddNoize, 0x0508>
{
public:
    void SetLevel(double value) { level = value; }
    void SetType(int value) { type = value; }

    double level = 0.15;
    int type = 1;
};

// The negative picture.
class SettingsEffectInvert : public SettingsBase<SettingsEffectInvert, 0x0509>
{
};

// Makes one colour transparent (chroma key) or, for SettingsEffectColorSelect, keeps one colour
// and greys the rest. hueTolerance: how far from the key's hue still counts, in degrees (the panel
// gives 0..90); noise (0..1): how much grey or dark a pixel may be and still count; harshness
// (0..1): how hard the edge of the selection is; transparency (0..1): how far the partly
// transparent edge reaches into the colours near the key (0 a hard edge). The selected colour
// itself always goes entirely. The key colour's alpha is not used.
class SettingsEffectChromakey : public SettingsBase<SettingsEffectChromakey, 0x050A>
{
public:
    void SetParams(int hueToleranceValue, double noiseValue, double harshnessValue, double transparencyValue)
    {
        hueTolerance = hueToleranceValue;
        noise = noiseValue;
        harshness = harshnessValue;
        transparency = transparencyValue;
    }

    int hueTolerance = 80;
    double noise = 0.0;
    double harshness = 0.5;
    double transparency = 0.5;
    Color color {0, 0, 0, 255};
};

// Multiplies the picture's opacity (0..1).
class SettingsEffectOpacity : public SettingsBase<SettingsEffectOpacity, 0x050B>
{
public:
    void SetOpacity(double value) { opacity = value; }
    double GetOpacity() const { return opacity; }

    double opacity = 1.0;
};

// A swirl around the centre: the picture turns by startRotate plus speedRotate per second
// (radians), and the swirl's strength is startTwirl plus speedTwirl per second, rising to a whole
// turn at 1 and falling back at 2, repeating. The turn is whole at the centre and fades out
// towards the corners.
class SettingsEffectTwirl : public SettingsBase<SettingsEffectTwirl, 0x050C>
{
public:
    void SetParams(double startRotateValue, double speedRotateValue, double startTwirlValue, double speedTwirlValue)
    {
        startRotate = startRotateValue;
        speedRotate = speedRotateValue;
        startTwirl = startTwirlValue;
        speedTwirl = speedTwirlValue;
    }

    double startRotate = 0.0;
    double speedRotate = 0.1;
    double startTwirl = 0.0;
    double speedTwirl = 0.2;
};

// A dizzy trail: each picture is mixed half and half with the previous result zoomed by 1 + `scale`
// and turned by `speed` (radians per frame). Starts again after a seek.
class SettingsEffectVertigo : public SettingsBase<SettingsEffectVertigo, 0x050D>
{
public:
    void SetParams(double scaleValue, double speedValue)
    {
        scale = scaleValue;
        speed = speedValue;
    }

    double scale = 0.07;
    double speed = 0.05;
};

// A worn tape: colour channels shifted apart by `shift` (fraction of the width), a rolling tracking
// band moving at `speed` (frames' heights per second), a horizontal smear of `smoothness` (1: a
// deviation of 1/250 of the width; 0 none) and an embossed relief of strength `relief` (0..1), with
// noise.
class SettingsEffectVHS : public SettingsBase<SettingsEffectVHS, 0x050E>
{
public:
    void SetParams(double speedValue, double shiftValue, double smoothnessValue, double reliefValue)
    {
        speed = speedValue;
        shift = shiftValue;
        smoothness = smoothnessValue;
        relief = reliefValue;
    }

    double speed = 0.2;
    double shift = 0.05;
    double smoothness = 1.0;
    double relief = 0.5;
};

// Dark scanlines: `count` stripes down the frame (at most one per two rows), the lower half of each
// darkened by `deep` (0..1).
class SettingsEffectStripes : public SettingsBase<SettingsEffectStripes, 0x050F>
{
public:
    void SetCount(int value) { count = value; }
    void SetDeep(double value) { deep = value; }

    int count = 128;
    double deep = 0.999;
};

// Large pixels: amountHor cells across and amountVer down; type 0 flat cells of the cell's mean,
// 1 the cells' colours blended smoothly.
class SettingsEffectMosaic : public SettingsBase<SettingsEffectMosaic, 0x0510>
{
public:
    void SetType(int value) { type = value; }
    void SetAmountHor(int value) { amountHor = value; }
    void SetAmountVer(int value) { amountVer = value; }

    int type = 0;
    int amountHor = 10;
    int amountVer = 10;
};

// Fewer colours: colorsNumber levels per channel (at least 2); grey posterizes the brightness only;
// channel -1 acts on every channel, 0, 1 or 2 on red, green or blue alone.
class SettingsEffectPosterize : public SettingsBase<SettingsEffectPosterize, 0x0511>
{
public:
    void SetColorsNumber(int value) { colorsNumber = value; }
    bool IsEqualTo(const Settings& other) const override;

    int colorsNumber = 15;
    bool grey = false;
    int channel = -1;
};

// Edges: type 0 coloured edges on black, 1 dark pencil lines on white; blend (0..1) mixes the result
// over the picture, sensibility (0..1) how faint an edge still shows.
class SettingsEffectFindEdges : public SettingsBase<SettingsEffectFindEdges, 0x0512>
{
public:
    void SetParams(int typeValue, double blendValue, double sensibilityValue)
    {
        type = typeValue;
        blend = blendValue;
        sensibility = sensibilityValue;
    }

    int type = 0;
    double blend = 1.0;
    double sensibility = 1.0;
};

// An oil painting: brush strokes of `radius` pixels of a 1280 pixel wide frame (scaled with it).
class SettingsEffectOilPaint : public SettingsBase<SettingsEffectOilPaint, 0x0513>
{
public:
    void SetRadius(int value) { radius = value; }
    bool IsEqualTo(const Settings& other) const override;

    int radius = 5;
};

// Seen through ribbed glass: tiles repeatsh of the width across and repeatsv of the height down
// (fractions), each refracting by `curve`, the ribs turned by `angle` (radians).
class SettingsEffectGlassMosaic : public SettingsBase<SettingsEffectGlassMosaic, 0x0514>
{
public:
    void SetParams(double angleValue, double curveValue, double repeatshValue, double repeatsvValue)
    {
        angle = angleValue;
        curve = curveValue;
        repeatsh = repeatshValue;
        repeatsv = repeatsvValue;
    }

    double angle = 0.5;
    double curve = 0.1;
    double repeatsh = 0.25;
    double repeatsv = 0.25;
};

// Erosion (type 0: dark areas grow) or dilation (1: bright areas grow) by `radius` (a fraction of
// the width).
class SettingsEffectErosion : public SettingsBase<SettingsEffectErosion, 0x0515>
{
public:
    void SetParams(double radiusValue, int typeValue)
    {
        radius = radiusValue;
        type = typeValue;
    }

    double radius = 0.01;
    int type = 0;
};

// Frosted glass: a share `prob` (0..1) of the pixels take a random neighbour up to `level` (a
// fraction of the width) away.
class SettingsEffectDiffuse : public SettingsBase<SettingsEffectDiffuse, 0x0516>
{
public:
    void SetParams(double levelValue, double probValue)
    {
        level = levelValue;
        prob = probValue;
    }

    double level = 0.05;
    double prob = 0.33;
};

// A miniature look: sharp between two lines, blurred beyond them. A line is the points (x, y) with
// a * x + b * y + c = 0, in fractions of the width and height; the sharp band lies where
// a1 * x + b1 * y + c1 >= 0 and a2 * x + b2 * y + c2 <= 0 (with b > 0: below the upper line and
// above the lower one), blending into the blur over 0.08 beyond them (a line with a and b both 0, or
// a value that is not finite, bounds nothing). smns: the blur's strength (deviation as a fraction
// of the width); brns: a brightness lift (0..1) of the whole picture.
class SettingsEffectTiltShiftKWM : public SettingsBase<SettingsEffectTiltShiftKWM, 0x0517>
{
public:
    void SetParams(double smnsValue, double brnsValue)
    {
        smns = smnsValue;
        brns = brnsValue;
    }
    void SetUpperLine(double a, double b, double c)
    {
        a1 = a;
        b1 = b;
        c1 = c;
    }
    void SetLowerLine(double a, double b, double c)
    {
        a2 = a;
        b2 = b;
        c2 = c;
    }

    double a1 = 1;
    double b1 = 2;
    double c1 = -0.3333;
    double a2 = 2;
    double b2 = 1;
    double c2 = -0.6666;
    double smns = 0.05;
    double brns = 0.01;
};

// A lens: negative deviation bulges the middle (fish eye, -0.5..0), positive pinches it (0..0.5).
class SettingsEffectFishEye : public SettingsBase<SettingsEffectFishEye, 0x0518>
{
public:
    void SetDeviation(double value) { deviation = value; }
    bool IsEqualTo(const Settings& other) const override;

    double deviation = -0.04;
};

// Painted with a brush: strokes at `angle` degrees, `size` pixels long (of a 1280 pixel wide
// frame), `rough` (0..100) how uneven; type 0 a pencil sketch, 1 an underpainting in flat colours.
class SettingsEffectColorBrush : public SettingsBase<SettingsEffectColorBrush, 0x0519>
{
public:
    void SetAngle(int value) { angle = value; }
    void SetSize(int value) { size = value; }
    void SetRough(int value) { rough = value; }
    void SetType(int value) { type = value; }

    int angle = 45;
    int size = 10;
    int rough = 10;
    int type = 0;
};

// A strip of film frames: 1 one strip across the middle, 2 strips spread out from the centre,
// 3 a sheet of panels. The frames show the picture and earlier pictures of the clip.
class SettingsEffectFilmStrip : public SettingsBase<SettingsEffectFilmStrip, 0x051A>
{
public:
    void SetType(int value) { type = value; }
    int GetType() const { return type; }

    int type = 1;
};

// Colour burn of the picture with itself, mixed by `strength` (0..1).
class SettingsEffectColorMixBurn : public SettingsBase<SettingsEffectColorMixBurn, 0x051B>
{
public:
    void SetStrength(double value) { strength = value; }
    bool IsEqualTo(const Settings& other) const override;

    double strength = 1.0;
};

// Keeps one colour and greys the rest entirely; the parameters as SettingsEffectChromakey's, except
// transparency, which is not used.
class SettingsEffectColorSelect : public SettingsBase<SettingsEffectColorSelect, 0x051C>
{
public:
    void SetParams(int hueToleranceValue, double noiseValue, double harshnessValue, double transparencyValue)
    {
        hueTolerance = hueToleranceValue;
        noise = noiseValue;
        harshness = harshnessValue;
        transparency = transparencyValue;
    }

    int hueTolerance = 0;
    double noise = 0.0;
    double harshness = 0.0;
    double transparency = 0.0;
    Color color {0, 0, 0, 255};
};

// Recolours the picture in the hue of `color`, keeping each pixel's brightness and saturation
// (the colour's alpha is not used); a grey colour has no hue and leaves the picture.
class SettingsEffectColorMixExchange : public SettingsBase<SettingsEffectColorMixExchange, 0x051D>
{
public:
    void SetColor(const Color& value) { color = value; }

    Color color {0, 0, 0, 0};
};

// Smears movement: each picture mixed with the earlier ones; scale (0..1) how many. Starts again
// after a seek.
class SettingsEffectMotionBlur : public SettingsBase<SettingsEffectMotionBlur, 0x051E>
{
public:
    void SetScale(double value) { scale = value; }

    double scale = 0.0;
};

// A printed dot screen on `backgroundColor`, on a grid of cells of `scale` (a fraction of the width)
// turned by `angle` degrees; a dot's size follows the darkness of the picture under it, and pixels
// brighter than `threshold` (0..1) show no dot. A dot's colour runs from `dotColor` (opacity 0) to
// the picture's own colour under it (opacity 1). The colours' alpha is not used.
class SettingsEffectHalfTone : public SettingsBase<SettingsEffectHalfTone, 0x051F>
{
public:
    void SetBackgroundColor(const Color& value) { backgroundColor = value; }
    void SetDotColor(const Color& value) { dotColor = value; }
    void SetParam(double opacityValue, double thresholdValue, double scaleValue, int angleValue)
    {
        opacity = opacityValue;
        threshold = thresholdValue;
        scale = scaleValue;
        angle = angleValue;
    }
    bool IsEqualTo(const Settings& other) const override;

    Color backgroundColor = Color::Black(1);
    Color dotColor = Color::Black(1);
    double opacity = 0.5;
    double threshold = 0.6;
    double scale = 0.001;
    int angle = 30;
};

// Fills the bars beside (or above and below) a picture of another shape with a blurred, enlarged
// copy of it. frameInfo is the clip's own video; the frames come letterboxed to the project's size.
class SettingsEffectFixVertVideo : public SettingsBase<SettingsEffectFixVertVideo, 0x0520>
{
public:
    void SetFrameInfo(const Conf::FrameInfo& value) { frameInfo = value; }
    const Conf::FrameInfo& GetFrameInfo() const { return frameInfo; }

    Conf::FrameInfo frameInfo;
};

// Effect interface class ids, the same numbers as their settings records.
struct IResize
{
    static constexpr unsigned CLASS_ID = SettingsResizer::CLASS_ID;
};

} // namespace Vorlix::Proc
