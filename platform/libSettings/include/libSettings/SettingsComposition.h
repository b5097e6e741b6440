#pragma once

#include <libSettings/RelativePoint.h>
#include <libSettings/Settings.h>

namespace Vorlix::Proc {

// Effects of the composition graphs. Transitions act on the two topmost layers of a smart map
// (the lower one is outgoing) and follow the effect's progress from 0 to 1.

// Composites every layer of a smart map, lowest first, source-over.
class SettingsEffectImageBlender : public SettingsBase<SettingsEffectImageBlender, 0x0401>
{
};

// Sums every layer of an audio smart map.
class SettingsEffectAudioMixer : public SettingsBase<SettingsEffectAudioMixer, 0x0402>
{
};

// Ramps the outgoing layer down and the incoming one up, linearly, or with equal power.
class SettingsEffectAudioCrossfade : public SettingsBase<SettingsEffectAudioCrossfade, 0x0403>
{
public:
    bool equalPower = false;
};

// Transitions. Every parameter is stored as given; the processing clamps what it uses to a safe
// range. Codes outside a kind's enumeration pick its first variant.

// Fades the outgoing picture to black, then the incoming one in from black.
class SettingsTransitionFadeInFadeOut : public SettingsBase<SettingsTransitionFadeInFadeOut, 0x0410>
{
};

// Dissolves the outgoing picture into the incoming one.
class SettingsTransitionCrossfade : public SettingsBase<SettingsTransitionCrossfade, 0x0411>
{
};

// The incoming picture uncovers the outgoing one behind an edge that moves in `direction`; for the
// diagonal codes the outgoing picture keeps a shrinking rectangle in the corner the wipe moves to,
// and the corner codes sweep a diagonal edge from a top corner. A soft edge spans smoothWidth
// quarters of the frame (4: the whole frame, a directional dissolve); 0 is a hard edge.
class SettingsTransitionWipe : public SettingsBase<SettingsTransitionWipe, 0x0412>
{
public:
    enum Direction : int {
        Up = 0,
        Down = 1,
        Left = 2,
        Right = 3,
        LeftUp = 4,
        LeftDown = 5,
        RightUp = 6,
        RightDown = 7,
        CornerRight = 8, // from the top-left corner towards the right and down
        CornerLeft = 9 // from the top-right corner towards the left and down
    };

    void SetSmoothWidth(int width) { smoothWidth = width; }
    int GetSmoothWidth() const { return smoothWidth; }
    int GetDirection() const { return direction; }

    int smoothWidth = 0;
    int direction = Right;
};

// The incoming picture slides in over the outgoing one, moving in `direction`.
class SettingsTransitionSlide : public SettingsBase<SettingsTransitionSlide, 0x0413>
{
public:
    enum Direction : int {
        Right = 0,
        Left = 1,
        Up = 2,
        Down = 3,
        RightDown = 4,
        LeftDown = 5,
        RightUp = 6,
        LeftUp = 7
    };

    int GetDirection() const { return direction; }

    int direction = Right;
};

// The incoming picture pushes the outgoing one out of the frame, both moving in `direction`.
class SettingsTransitionPush : public SettingsBase<SettingsTransitionPush, 0x0414>
{
public:
    enum Direction : int { Left = 0, Right = 1, Down = 2, Up = 3 };

    void SetDir(int value) { direction = value; }
    int GetDir() const { return direction; }

    int direction = Left;
};

// Both pictures zoom by `zoom` percent towards the point `direction` names (the outgoing one in,
// the incoming one out to its own size); they dissolve over the middle `fade` percent of the span
// (0: a cut at mid-span). `scales` shape each zoom, across then down: outgoing at the start,
// outgoing at the end, incoming at the start, incoming at the end.
class SettingsTransitionKenBurns : public SettingsBase<SettingsTransitionKenBurns, 0x0415>
{
public:
    enum Direction : int {
        Center = 0,
        Up = 1,
        Down = 2,
        Left = 3,
        Right = 4,
        RightDown = 5,
        LeftDown = 6,
        RightUp = 7,
        LeftUp = 8
    };

    void SetDirection(int value) { direction = value; }
    void SetFade(int value) { fade = value; }
    void SetZoom(int value) { zoom = value; }
    int GetDirection() const { return direction; }
    int GetFade() const { return fade; }
    int GetZoom() const { return zoom; }
    float GetScale(int index) const { return index >= 0 && index < 8 ? scales[index] : 1.0f; }

    float scales[8] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    int direction = 0;
    int fade = 0;
    int zoom = 0;
};

// A dissolve through blur: In, the incoming picture comes in blurred and sharpens; Out, the
// outgoing one blurs away; InOut, both, the blur peaking at mid-span.
class SettingsTransitionBlur : public SettingsBase<SettingsTransitionBlur, 0x0416>
{
public:
    enum Type : int { In = 0, Out = 1, InOut = 2 };

    int GetBlurType() const { return blurType; }

    int blurType = In;
};

// The outgoing picture folds into `count` pleats that close towards `direction`.
class SettingsTransitionOrigamiPleats : public SettingsBase<SettingsTransitionOrigamiPleats, 0x0417>
{
public:
    enum Direction : int { Left = 0, Right = 1 };

    void SetDir(int value) { direction = value; }
    void SetNum(int value) { count = value; }
    int GetDir() const { return direction; }
    int GetNum() const { return count; }

    int count = 4;
    int direction = Left;
};

// The outgoing picture folds along its middle like a valley and falls away.
class SettingsTransitionOrigamiValley : public SettingsBase<SettingsTransitionOrigamiValley, 0x0418>
{
};

// The outgoing picture, cut into `count` flaps, flips over to show the incoming one.
class SettingsTransitionOrigamiFlips : public SettingsBase<SettingsTransitionOrigamiFlips, 0x0419>
{
public:
    void SetNum(int value) { count = value; }
    int GetNum() const { return count; }

    int count = 3;
};

// The outgoing picture smears away in `direction` while the incoming one comes in.
class SettingsTransitionSmear : public SettingsBase<SettingsTransitionSmear, 0x041A>
{
public:
    enum Direction : int {
        Down = 0,
        Left = 1,
        LeftDown = 2,
        Right = 3,
        LeftUp = 4,
        Up = 5,
        RightDown = 6,
        RightUp = 7
    };

    void SetDirection(int value) { direction = value; }
    int GetDirection() const { return direction; }

    int direction = Left;
};

// The incoming picture opens from the middle, or closes in from the sides: Horizontal, a slit along
// the middle row; Vertical, along the middle column; Corners, a rectangle.
class SettingsTransitionBarnDoor : public SettingsBase<SettingsTransitionBarnDoor, 0x041B>
{
public:
    enum Direction : int {
        HorizontalOpen = 0,
        HorizontalClose = 1,
        CornersClose = 2,
        VerticalOpen = 3,
        VerticalClose = 4,
        CornersOpen = 5
    };

    int GetDirection() const { return direction; }

    int direction = HorizontalOpen;
};

// The incoming picture shows inside a circle around `center` that opens (In) or, from the frame's
// edges, closes (Out).
class SettingsTransitionCircle : public SettingsBase<SettingsTransitionCircle, 0x041C>
{
public:
    enum Direction : int { In = 0, Out = 1 };

    int GetDirection() const { return direction; }
    const RelativePoint& GetCenter() const { return center; }

    int direction = In;
    RelativePoint center {RelativePoint::Center};
};

// The outgoing picture parts in two halves that slide apart: left and right (Vertical) or up and
// down (Horizontal).
class SettingsTransitionSlidingDoor : public SettingsBase<SettingsTransitionSlidingDoor, 0x041D>
{
public:
    enum Direction : int { Vertical = 0, Horizontal = 1 };

    int GetDirection() const { return direction; }

    int direction = Vertical;
};

// The incoming picture shows behind a hand that sweeps around the centre.
class SettingsTransitionRadial : public SettingsBase<SettingsTransitionRadial, 0x041E>
{
public:
    enum Direction : int { Clockwise = 0, Counterclockwise = 1 };

    int GetDirection() const { return direction; }

    int direction = Clockwise;
};

// The picture is cut into square cells, 4 x blockCount of them down the frame, that turn to the
// incoming one in a random order; smoothness softens each cell's change (percent of the span).
class SettingsTransitionMatrix : public SettingsBase<SettingsTransitionMatrix, 0x041F>
{
public:
    void SetBlockCount(int value) { blockCount = value; }
    void SetSmoothness(int value) { smoothness = value; }
    int GetBlockCount() const { return blockCount; }
    int GetSmoothness() const { return smoothness; }

    int blockCount = 0;
    int smoothness = 0;
};

// A train of waveCount waves runs out from `point`, the incoming picture behind it. amplitude:
// their height in thousandths of the frame's height; period: their length in hundredths of its
// diagonal; ampMode: where in the span they are highest, in 128ths of it. Ripple waves push the
// picture along their way, warp waves across it.
class SettingsTransitionRipple : public SettingsBase<SettingsTransitionRipple, 0x0420>
{
public:
    enum Mode : int { Ripple = 0, Warp = 1 };

    void SetAmplitude(unsigned value) { amplitude = value; }
    void SetAmpMode(unsigned value) { ampMode = value; }
    void SetPeriod(unsigned value) { period = value; }
    void SetWaveCount(unsigned value) { waveCount = value; }
    void SetPoint(RelativePoint::Centers value) { point = RelativePoint(value); }
    void SetPoint(const RelativePoint& value) { point = value; }
    void SetMode(int value) { mode = value; }
    unsigned GetAmplitude() const { return amplitude; }
    unsigned GetAmpMode() const { return ampMode; }
    unsigned GetPeriod() const { return period; }
    unsigned GetWaveCount() const { return waveCount; }
    const RelativePoint& GetPoint() const { return point; }
    int GetMode() const { return mode; }

    // std::bad_cast for a record of another class.
    bool IsEqualTo(const Settings& other) const override;

    unsigned amplitude = 32;
    unsigned ampMode = 64;
    unsigned period = 16;
    unsigned waveCount = 2;
    RelativePoint point {RelativePoint::Center};
    int mode = Ripple;
};

// The incoming picture is laid down by a band that runs along the rows, turning at each end. The
// frame's height holds 4 x thickness bands (a larger thickness is a thinner band); smoothness
// softens the band's head, in hundredths of the frame's width.
class SettingsTransitionSnake : public SettingsBase<SettingsTransitionSnake, 0x0421>
{
public:
    void SetThickness(int value) { thickness = value; }
    void SetSmoothness(int value) { smoothness = value; }
    int GetThickness() const { return thickness; }
    int GetSmoothness() const { return smoothness; }

    int thickness = 1;
    int smoothness = 2;
};

// A cross-dissolve through a zoom with a radial zoom blur. In: the outgoing picture zooms in and
// the incoming one settles from close up; Out: the outgoing picture draws away and the incoming one
// comes near from afar; InOut: in on the outgoing picture, then the incoming one from afar.
class SettingsTransitionZoom : public SettingsBase<SettingsTransitionZoom, 0x0422>
{
public:
    enum Type : int { In = 0, Out = 1, InOut = 2 };

    void SetType(int value) { type = value; }
    int GetType() const { return type; }

    int type = In;
};

// The incoming picture grows from the centre over the outgoing one (In), or the outgoing one
// shrinks away from over the incoming one (Out).
class SettingsTransitionScale : public SettingsBase<SettingsTransitionScale, 0x0423>
{
public:
    enum Type : int { In = 0, Out = 1 };

    void SetType(int value) { type = value; }
    int GetType() const { return type; }

    int type = In;
};

// Horizontal slats, each opening downwards to show the incoming picture.
class SettingsTransitionBlinds : public SettingsBase<SettingsTransitionBlinds, 0x0424>
{
public:
    enum Type : int { Down = 0 };

    void SetType(int value) { type = value; }
    int GetType() const { return type; }

    int type = Down;
};

// A magnifying lens that shows the incoming picture grows towards the right and down from the
// top-left corner, towards the right and up from the bottom-left one, or from the centre, until it
// covers the frame.
class SettingsTransitionLens : public SettingsBase<SettingsTransitionLens, 0x0425>
{
public:
    enum Type : int { RightDown = 0, RightUp = 1, FromCenter = 2 };

    void SetType(int value) { type = value; }
    int GetType() const { return type; }

    int type = RightDown;
};

// The incoming picture shows behind a spiral arm that winds out from the top-left corner (RightDown),
// the bottom-right one (LeftUp) or the centre.
class SettingsTransitionSpiral : public SettingsBase<SettingsTransitionSpiral, 0x0426>
{
public:
    enum Type : int { RightDown = 0, LeftUp = 1, FromCenter = 2 };

    void SetType(int value) { type = value; }
    int GetType() const { return type; }

    int type = RightDown;
};

// The outgoing picture falls apart into grains `count` pixels wide (at 1080 lines) that turn to
// the incoming one at random.
class SettingsTransitionDisintegrate : public SettingsBase<SettingsTransitionDisintegrate, 0x0427>
{
public:
    void SetNum(int value) { count = value; }
    int GetNum() const { return count; }

    int count = 2;
};

// The outgoing picture shatters into blocks, 3 x count of them down the frame, that fly away from
// the centre, upwards or downwards.
class SettingsTransitionShatter : public SettingsBase<SettingsTransitionShatter, 0x0428>
{
public:
    enum Direction : int { Center = 0, Up = 1, Down = 2 };

    void SetDir(int value) { direction = value; }
    void SetNum(int value) { count = value; }
    int GetDir() const { return direction; }
    int GetNum() const { return count; }

    int count = 2;
    int direction = Up;
};

// A dissolve through soft sine waves: frequency in waves per ten frame widths, amplitude in
// thousandths of the frame's width at mid-span.
class SettingsTransitionRippleSmooth : public SettingsBase<SettingsTransitionRippleSmooth, 0x0429>
{
public:
    void SetFreq(int value) { frequency = value; }
    void SetAmpl(int value) { amplitude = value; }
    int GetFreq() const { return frequency; }
    int GetAmpl() const { return amplitude; }

    int frequency = 30;
    int amplitude = 60;
};

// `count` blades sweep around the centre to show the incoming picture, their edges bent by a
// wave (amplitude in hundredths of a blade, frequency in tenths of a wave per frame height of
// radius) and softened by smoothness (percent of half a blade).
class SettingsTransitionPinwheel : public SettingsBase<SettingsTransitionPinwheel, 0x042A>
{
public:
    void SetNum(int value) { count = value; }
    void SetAmpl(int value) { amplitude = value; }
    void SetFreq(int value) { frequency = value; }
    void SetSmoothness(int value) { smoothness = value; }
    int GetNum() const { return count; }
    int GetAmpl() const { return amplitude; }
    int GetFreq() const { return frequency; }
    int GetSmoothness() const { return smoothness; }

    int count = 15;
    int amplitude = 30;
    int frequency = 60;
    int smoothness = 50;
};

// A brush stroke paints the incoming picture in across the frame at `angle` degrees; size is the
// width of its soft edge in percent of the frame, rough how ragged that edge is (percent).
class SettingsTransitionWaterbrush : public SettingsBase<SettingsTransitionWaterbrush, 0x042B>
{
public:
    enum Type : int { Smooth = 0, Rough = 1 };

    void SetType(int value) { type = value; }
    void SetAngle(int value) { angle = value; }
    void SetSize(int value) { size = value; }
    void SetRough(int value) { rough = value; }
    int GetType() const { return type; }
    int GetAngle() const { return angle; }
    int GetSize() const { return size; }
    int GetRough() const { return rough; }

    int angle = -70;
    int size = 20;
    int type = Smooth;
    int rough = 1;
};

// A roll moves across the frame in `direction`, the incoming picture behind it and the outgoing
// one ahead: the outgoing sheet rolls up on it (Roll), or the incoming one unrolls from it
// (Unroll); size is the roll's diameter in percent of the frame.
class SettingsTransitionRoll : public SettingsBase<SettingsTransitionRoll, 0x042C>
{
public:
    enum Direction : int { Left = 0, Right = 1, Up = 2, Down = 3 };
    enum Type : int { Roll = 0, Unroll = 1 };

    void SetDir(int value) { direction = value; }
    void SetType(int value) { type = value; }
    void SetSize(int value) { size = value; }
    int GetDir() const { return direction; }
    int GetType() const { return type; }
    int GetSize() const { return size; }

    int size = 10;
    int direction = Left;
    int type = Roll;
};

// Strips of the picture turn over one after the other in `type`'s direction, the outgoing picture
// on their front, the incoming one on their back.
class SettingsTransitionTwist : public SettingsBase<SettingsTransitionTwist, 0x042D>
{
public:
    enum Type : int { Down = 0, Left = 1, LeftDown = 2, LeftUp = 3, Right = 4, RightDown = 5, RightUp = 6, Up = 7 };

    void SetType(int value) { type = value; }
    int GetType() const { return type; }

    int type = Down;
};

// The outgoing picture curls away like a page from a bottom corner towards the opposite top one
// (LeftUp: from the bottom right), showing its shaded back and the incoming picture beneath.
// Type 1 turns a stiffer, flat page.
class SettingsTransitionPageturn : public SettingsBase<SettingsTransitionPageturn, 0x042E>
{
public:
    enum Direction : int { LeftUp = 0, RightUp = 1, LeftDown = 2, RightDown = 3 };
    enum Type : int { Curl = 0, Flat = 1 };

    void SetDir(int value) { direction = value; }
    void SetType(int value) { type = value; }
    int GetDir() const { return direction; }
    int GetType() const { return type; }

    int direction = LeftUp;
    int type = Curl;
};

// The incoming picture shows through a cross that grows from the centre: upright, or turned by
// 45 degrees for cross2.
class SettingsTransitionCross : public SettingsBase<SettingsTransitionCross, 0x042F>
{
public:
    bool GetCross2() const { return cross2; }

    bool cross2 = false;
};

// The incoming picture flies in as tiles that land one after another.
class SettingsTransitionPieces : public SettingsBase<SettingsTransitionPieces, 0x0430>
{
};

// The outgoing picture coarsens into ever larger pixels and refines into the incoming one (First),
// or its blocks turn to the incoming one at random (Second).
class SettingsTransitionPixels : public SettingsBase<SettingsTransitionPixels, 0x0431>
{
public:
    enum Type : int { First = 0, Second = 1 };

    int GetType() const { return type; }

    int type = First;
};

// A flash of white between the two pictures.
class SettingsTransitionFlash : public SettingsBase<SettingsTransitionFlash, 0x0432>
{
};

// The incoming picture spins in, growing from the centre (In), or the outgoing one spins away,
// shrinking (Out).
class SettingsTransitionSpin : public SettingsBase<SettingsTransitionSpin, 0x0433>
{
public:
    enum Mode : int { In = 0, Out = 1 };

    int GetMode() const { return mode; }

    int mode = In;
};

// The two pictures are faces of a cube that turns to the left.
class SettingsTransitionCube : public SettingsBase<SettingsTransitionCube, 0x0434>
{
};

// The incoming picture is put together from jigsaw pieces that come from the left, the right, the
// middle or in a circle.
class SettingsTransitionPuzzle : public SettingsBase<SettingsTransitionPuzzle, 0x0435>
{
public:
    enum Mode : int { Left = 0, Right = 1, Middle = 2, Circle = 3 };

    int GetMode() const { return mode; }

    int mode = Left;
};

// Tiles of the picture flip over one by one, each after its own delay, from the outgoing picture
// to the incoming one.
class SettingsTransitionMosaic : public SettingsBase<SettingsTransitionMosaic, 0x0436>
{
};

} // namespace Vorlix::Proc
