#pragma once

#include "Effect/VideoEffect.h"
#include "Serialize/ObjectFactory.h"

#include <cstdint>

// The catalogue's video effect records, one class per kind of effect. Each sets its type id (also its
// uniqueId) and kind tag and archives its own fields after the base body. The values are codes and
// amounts that the processing settings interpret: enumerations are held as plain int32_t so that a
// stored code outside the named ones survives as read, and nothing checks a range.
//
// A field named `type` hides Effect::Object::type() in the class; call that through the base.
namespace Effect {

#define KW_VIDEO_EFFECT_RECORD(Class, typeId)                                                                          \
public:                                                                                                                \
    using Creator = Serialize::Creator<Class>;                                                                         \
    static constexpr uint32_t TYPE_ID = typeId;                                                                        \
    Class();                                                                                                           \
    ~Class() override;                                                                                                 \
    SERIALIZE_RECORD_OPERATIONS;                                                                                       \
    template <class Archive> void InteractionWithArchive(Archive& archive);                                            \
    static Serialize::Registrator s_registrator

class Sharpen : public VideoEffect, public virtual Serialize::ISerializable
{
    KW_VIDEO_EFFECT_RECORD(Sharpen, 2);

public:
    double level = 0.0;
};

class RetroArtefacts : public VideoEffect, public virtual Serialize::ISerializable
{
    KW_VIDEO_EFFECT_RECORD(RetroArtefacts, 3);

public:
    bool shake = false;
    bool vignetting = false;
    uint32_t grain = 0;
    uint32_t scratches = 0;
    uint32_t rollerTrack = 0;
};

class RetroColors : public VideoEffect, public virtual Serialize::ISerializable
{
    KW_VIDEO_EFFECT_RECORD(RetroColors, 4);

public:
    enum Palette : int32_t { Retro = 0, S70 = 1, Grayscale = 2, Sepia = 3 };

    int32_t type = Retro; // a Palette
};

class Flip : public VideoEffect, public virtual Serialize::ISerializable
{
    KW_VIDEO_EFFECT_RECORD(Flip, 5);

public:
    bool vertical = false;
    bool horizontal = false;
};

class Mirror : public VideoEffect, public virtual Serialize::ISerializable
{
    KW_VIDEO_EFFECT_RECORD(Mirror, 6);

public:
    // Each 0, 1 or 2, handed to the processing unchanged; the presets use 0 and 1.
    int32_t vertical = 0;
    int32_t horizontal = 0;
};

class Blur : public VideoEffect, public virtual Serialize::ISerializable
{
    KW_VIDEO_EFFECT_RECORD(Blur, 7);

public:
    double scale = 0.0;
};

class CameraShake : public VideoEffect, public virtual Serialize::ISerializable
{
    KW_VIDEO_EFFECT_RECORD(CameraShake, 8);

public:
    double shuft_x = 0.0;
    double shuft_y = 0.0;
    double rotate = 0.0;
    double frequency = 0.0;
    double persistence = 0.0;
};

class AddNoize : public VideoEffect, public virtual Serialize::ISerializable
{
    KW_VIDEO_EFFECT_RECORD(AddNoize, 9);

public:
    enum Noise : int32_t { BlackAndWhite = 0, Colourful = 1 };

    int32_t type = BlackAndWhite; // a Noise
    double level = 0.0;
};

class Invert : public VideoEffect, public virtual Serialize::ISerializable
{
    KW_VIDEO_EFFECT_RECORD(Invert, 10);
};

class FlyingObjects : public VideoEffect, public virtual Serialize::ISerializable
{
    KW_VIDEO_EFFECT_RECORD(FlyingObjects, 11);

public:
    enum Objects : int32_t {
        Autumn = 0,
        Baloons = 1,
        Bunny = 2,
        Cupids = 3,
        Gifts = 4,
        Halloween = 5,
        Hearts = 6,
        LoveLetter = 7,
        PaperPlanes = 8,
        RainyDay = 9,
        Roses = 10,
        Sakura = 11,
        Stars = 12,
        Up = 13,
        Winter1 = 14,
        Winter2 = 15
    };

    int32_t preset = Autumn; // an Objects
};

class PopArt : public VideoEffect, public virtual Serialize::ISerializable
{
    KW_VIDEO_EFFECT_RECORD(PopArt, 17);

public:
    enum Tiles : int32_t { Tiles4 = 0, Tiles9 = 1, Tiles16 = 2, Tiles25 = 3 };

    int32_t preset = Tiles4; // a Tiles
};

class Twirl : public VideoEffect, public virtual Serialize::ISerializable
{
    KW_VIDEO_EFFECT_RECORD(Twirl, 18);

public:
    double startRotate = 0.0;
    double speedRotate = 0.1;
    double startTwirl = 0.0;
    double speedTwirl = 0.2;
};

class Vertigo : public VideoEffect, public virtual Serialize::ISerializable
{
    KW_VIDEO_EFFECT_RECORD(Vertigo, 19);

public:
    double scale = 0.07;
    double speed = 0.05;
};

class VHS : public VideoEffect, public virtual Serialize::ISerializable
{
    KW_VIDEO_EFFECT_RECORD(VHS, 20);

public:
    double speed = 0.07;
    double shift = 0.05;
    double smoothness = 0.07;
    double relief = 0.05;
};

class Stripes : public VideoEffect, public virtual Serialize::ISerializable
{
    KW_VIDEO_EFFECT_RECORD(Stripes, 21);

public:
    int32_t count = 32;
    double deep = 0.999;
};

class Mosaic : public VideoEffect, public virtual Serialize::ISerializable
{
    KW_VIDEO_EFFECT_RECORD(Mosaic, 22);

public:
    enum Cells : int32_t { BlockAverage = 0, Interpolated = 1 };

    int32_t type = BlockAverage; // a Cells
    int32_t amountVer = 10;
    int32_t amountHor = 10;
};

class Posterize : public VideoEffect, public virtual Serialize::ISerializable
{
    KW_VIDEO_EFFECT_RECORD(Posterize, 24);

public:
    int32_t colorsNumber = 5;
};

class FindEdges : public VideoEffect, public virtual Serialize::ISerializable
{
    KW_VIDEO_EFFECT_RECORD(FindEdges, 25);

public:
    enum Lines : int32_t { Edges = 0, Sketch = 1 };

    int32_t type = Edges; // a Lines; archived after the other two
    double blend = 1.0;
    double sensibility = 1.0;
};

class OilPaint : public VideoEffect, public virtual Serialize::ISerializable
{
    KW_VIDEO_EFFECT_RECORD(OilPaint, 26);

public:
    int32_t radius = 5;
};

class GlassMosaic : public VideoEffect, public virtual Serialize::ISerializable
{
    KW_VIDEO_EFFECT_RECORD(GlassMosaic, 27);

public:
    double angle = 0.5;
    double curve = 0.1;
    double repeatsh = 0.25;
    double repeatsv = 0.25;
};

class Erosion : public VideoEffect, public virtual Serialize::ISerializable
{
    KW_VIDEO_EFFECT_RECORD(Erosion, 28);

public:
    enum Morphology : int32_t { Erode = 0, Dilate = 1 };

    double radius = 0.01;
    int32_t type = Erode; // a Morphology
};

class Diffuse : public VideoEffect, public virtual Serialize::ISerializable
{
    KW_VIDEO_EFFECT_RECORD(Diffuse, 29);

public:
    double level = 0.05;
    double prob = 0.25;
};

class TiltShift : public VideoEffect, public virtual Serialize::ISerializable
{
    KW_VIDEO_EFFECT_RECORD(TiltShift, 30);

public:
    // The upper line, then the lower line, then the two further parameters of the processing.
    double a1 = 0.0;
    double b1 = 1.0;
    double c1 = 0.1;
    double a2 = 0.0;
    double b2 = 1.0;
    double c2 = 0.9;
    double smns = 0.2;
    double brns = 0.01;
};

class FishEye : public VideoEffect, public virtual Serialize::ISerializable
{
    KW_VIDEO_EFFECT_RECORD(FishEye, 36);

public:
    double deviation = -0.04;
};

class ColorBrush : public VideoEffect, public virtual Serialize::ISerializable
{
    KW_VIDEO_EFFECT_RECORD(ColorBrush, 37);

public:
    enum Painting : int32_t { Sketch = 0, Underpainting = 1 };

    int32_t pType = Sketch; // a Painting
    int32_t angle = 45;
    int32_t size = 10;
    int32_t rough = 10;
};

class FilmStrip : public VideoEffect, public virtual Serialize::ISerializable
{
    KW_VIDEO_EFFECT_RECORD(FilmStrip, 38);

public:
    enum Layout : int32_t { Inline = 0, Spider = 1, Panels = 2 };

    int32_t type = Inline; // a Layout
};

class ColorMixBurn : public VideoEffect, public virtual Serialize::ISerializable
{
    KW_VIDEO_EFFECT_RECORD(ColorMixBurn, 39);

public:
    double strength = 1.0;
};

class ColorSelect : public VideoEffect, public virtual Serialize::ISerializable
{
    KW_VIDEO_EFFECT_RECORD(ColorSelect, 40);

public:
    uint32_t color = 0xFF00C800; // 0xAARRGGBB: opaque green
    int32_t hueTolerance = 80;
    int32_t noiseLevel = 0;
    int32_t harshness = 3;
    int32_t transparency = 10;
};

class ColorMixExchange : public VideoEffect, public virtual Serialize::ISerializable
{
    KW_VIDEO_EFFECT_RECORD(ColorMixExchange, 41);

public:
    uint32_t color = 0; // 0xAARRGGBB
};

class MotionBlur : public VideoEffect, public virtual Serialize::ISerializable
{
    KW_VIDEO_EFFECT_RECORD(MotionBlur, 43);

public:
    double scale = 0.5;
};

class BokehBlur : public VideoEffect, public virtual Serialize::ISerializable
{
    KW_VIDEO_EFFECT_RECORD(BokehBlur, 44);

public:
    enum Shape : int32_t {
        Bang = 0,
        Blossom = 1,
        Bokeh = 2,
        Butterfly = 3,
        Clover = 4,
        Diamond = 5,
        Heart = 6,
        Snowflake = 7,
        Redstar = 8
    };

    int32_t preset = Bokeh; // a Shape
};

class LensFlare : public VideoEffect, public virtual Serialize::ISerializable
{
    KW_VIDEO_EFFECT_RECORD(LensFlare, 45);

public:
    int32_t Presets = 0; // 0 to 7
};

class LightLeaks : public VideoEffect, public virtual Serialize::ISerializable
{
    KW_VIDEO_EFFECT_RECORD(LightLeaks, 46);

public:
    int32_t Presets = 0; // 0 to 15
};

class HalfTone : public VideoEffect, public virtual Serialize::ISerializable
{
    KW_VIDEO_EFFECT_RECORD(HalfTone, 47);

public:
    uint32_t bkgnd = 0; // background colour, 0xAARRGGBB
    uint32_t dtclr = 0; // dot colour, 0xAARRGGBB
    double threshold = 0.6;
    double scale = 0.001;
    int32_t angle = 30;
};

class VignetteFilter : public VideoEffect, public virtual Serialize::ISerializable
{
    KW_VIDEO_EFFECT_RECORD(VignetteFilter, 58);

public:
    int32_t preset = 0; // 0 to 8
};

class ColorFilter : public VideoEffect, public virtual Serialize::ISerializable
{
    KW_VIDEO_EFFECT_RECORD(ColorFilter, 59);

public:
    int32_t preset = 0; // 0 to 35
};

class FixVertVideo : public VideoEffect, public virtual Serialize::ISerializable
{
    KW_VIDEO_EFFECT_RECORD(FixVertVideo, 60);
};

#undef KW_VIDEO_EFFECT_RECORD

} // namespace Effect
