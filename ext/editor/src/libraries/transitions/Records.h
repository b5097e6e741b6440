#pragma once

#include "Transition/Object.h"

#include <cstdint>

// The catalogue's transition records, one class per kind of transition. Each sets its own type id and
// archives its fields after the base body; the values are codes and amounts that the processing
// settings interpret. Nothing here checks a range: a damaged archive is stored as read.
namespace Transition {

#define KW_TRANSITION_RECORD(Class, typeId)                                                                            \
public:                                                                                                                \
    using Creator = Serialize::Creator<Class>;                                                                         \
    static constexpr uint32_t ID = typeId;                                                                             \
    Class();                                                                                                           \
    ~Class() override;                                                                                                 \
    SERIALIZE_RECORD_OPERATIONS;                                                                                       \
    template <class Archive> void InteractionWithArchive(Archive& archive);                                            \
    static Serialize::Registrator s_registrator

class FadeInFadeOut : public Transition::Object, public virtual Serialize::ISerializable
{
    KW_TRANSITION_RECORD(FadeInFadeOut, 1);
};

class Crossfade : public Transition::Object, public virtual Serialize::ISerializable
{
    KW_TRANSITION_RECORD(Crossfade, 2);
};

class KenBurns : public Transition::Object, public virtual Serialize::ISerializable
{
    KW_TRANSITION_RECORD(KenBurns, 3);

public:
    int32_t direction = 0; // 0 to 8
    int32_t fade = 0;
    int32_t zoom = 0;
};

class Blur : public Transition::Object, public virtual Serialize::ISerializable
{
    KW_TRANSITION_RECORD(Blur, 4);

public:
    int32_t blurType = 0; // 0 in, 1 out, 2 in and out
};

class OrigamiPleats : public Transition::Object, public virtual Serialize::ISerializable
{
    KW_TRANSITION_RECORD(OrigamiPleats, 5);

public:
    int32_t direction = 0; // 1 to the right
    uint32_t num = 0;
};

class OrigamiValley : public Transition::Object, public virtual Serialize::ISerializable
{
    KW_TRANSITION_RECORD(OrigamiValley, 6);
};

class OrigamiFlips : public Transition::Object, public virtual Serialize::ISerializable
{
    KW_TRANSITION_RECORD(OrigamiFlips, 7);

public:
    uint32_t num = 0;
    int32_t direction = 0;
};

class Smear : public Transition::Object, public virtual Serialize::ISerializable
{
    KW_TRANSITION_RECORD(Smear, 8);

public:
    int32_t direction = 0; // 0 down, 1 left, 2 left-down, 3 right, 5 up, 6 right-down
};

class BarnDoor : public Transition::Object, public virtual Serialize::ISerializable
{
    KW_TRANSITION_RECORD(BarnDoor, 9);

public:
    int32_t direction = 0; // 0 horizontal, 3 vertical, 5 corners
};

class Circle : public Transition::Object, public virtual Serialize::ISerializable
{
    KW_TRANSITION_RECORD(Circle, 10);

public:
    int32_t direction = 0; // 0 in, 1 out
};

class Cube : public Transition::Object, public virtual Serialize::ISerializable
{
    KW_TRANSITION_RECORD(Cube, 50);
};

class SlidingDoor : public Transition::Object, public virtual Serialize::ISerializable
{
    KW_TRANSITION_RECORD(SlidingDoor, 11);

public:
    int32_t direction = 0; // 0 vertical, 1 horizontal
};

class Slide : public Transition::Object, public virtual Serialize::ISerializable
{
    KW_TRANSITION_RECORD(Slide, 12);

public:
    int32_t direction = 0; // 0 right, 3 down, 4 right-down
};

class Radial : public Transition::Object, public virtual Serialize::ISerializable
{
    KW_TRANSITION_RECORD(Radial, 13);

public:
    int32_t direction = 0; // 0 clockwise, 1 counterclockwise
};

class DirectCrossFade : public Transition::Object, public virtual Serialize::ISerializable
{
    KW_TRANSITION_RECORD(DirectCrossFade, 14);

public:
    int32_t direction = 0; // 0 up, 1 down, 2 left, 3 right, 4 left-up, 6 right-up, 7 right-down, 8 corner
    int32_t smoothPart = 4;
};

class Wipe : public Transition::Object, public virtual Serialize::ISerializable
{
    KW_TRANSITION_RECORD(Wipe, 15);

public:
    int32_t direction = 0; // as DirectCrossFade
    int32_t smoothWidth = 0;
};

class Matrix : public Transition::Object, public virtual Serialize::ISerializable
{
    KW_TRANSITION_RECORD(Matrix, 16);

public:
    uint32_t blockCount = 0;
    uint32_t smoothness = 0;
};

class Snake : public Transition::Object, public virtual Serialize::ISerializable
{
    KW_TRANSITION_RECORD(Snake, 18);

public:
    uint32_t thickness = 0;
    uint32_t smoothness = 0;
};

class Ripple : public Transition::Object, public virtual Serialize::ISerializable
{
    KW_TRANSITION_RECORD(Ripple, 17);

public:
    uint32_t ampMode = 0;
    uint32_t amplitude = 0;
    uint32_t period = 0;
    uint32_t waveCount = 0;
    int32_t center = 0; // 0 right-down, 1 left-down, 2 right-up, 4 centre
    int32_t mode = 0; // 0 ripple, 1 warp
};

class Zoom : public Transition::Object, public virtual Serialize::ISerializable
{
    KW_TRANSITION_RECORD(Zoom, 19);

public:
    int32_t mode = 0; // 0 in, 1 out, 2 in and out
};

class Scale : public Transition::Object, public virtual Serialize::ISerializable
{
    KW_TRANSITION_RECORD(Scale, 20);

public:
    int32_t mode = 0; // 0 in, 1 out
};

class Blinds : public Transition::Object, public virtual Serialize::ISerializable
{
    KW_TRANSITION_RECORD(Blinds, 21);

public:
    int32_t mode = 0; // 0 down
};

class Push : public Transition::Object, public virtual Serialize::ISerializable
{
    KW_TRANSITION_RECORD(Push, 22);

public:
    int32_t mode = 0; // 0 left, 1 right, 2 down, 3 up
};

class Lens : public Transition::Object, public virtual Serialize::ISerializable
{
    KW_TRANSITION_RECORD(Lens, 23);

public:
    int32_t mode = 0; // 0 right-down, 1 right-up, 2 from the centre
};

class Spiral : public Transition::Object, public virtual Serialize::ISerializable
{
    KW_TRANSITION_RECORD(Spiral, 24);

public:
    int32_t mode = 0; // 0 right-down, 1 left-up, 2 from the centre
};

class Disintegrate : public Transition::Object, public virtual Serialize::ISerializable
{
    KW_TRANSITION_RECORD(Disintegrate, 25);

public:
    uint32_t size = 0;
};

class Shatter : public Transition::Object, public virtual Serialize::ISerializable
{
    KW_TRANSITION_RECORD(Shatter, 32);

public:
    uint32_t size = 0;
    int32_t dir = 0; // 0 centre, 1 up, 2 down
};

class RippleSmooth : public Transition::Object, public virtual Serialize::ISerializable
{
    KW_TRANSITION_RECORD(RippleSmooth, 33);

public:
    int32_t freq = 0;
    int32_t ampl = 0;
};

class Pinwheel : public Transition::Object, public virtual Serialize::ISerializable
{
    KW_TRANSITION_RECORD(Pinwheel, 34);

public:
    int32_t num = 0;
    int32_t freq = 0;
    int32_t ampl = 0;
    int32_t smooth = 0;
};

class Pixels : public Transition::Object, public virtual Serialize::ISerializable
{
    KW_TRANSITION_RECORD(Pixels, 41);

public:
    int32_t type = 0; // 0 first, 1 second variant
};

class Roll : public Transition::Object, public virtual Serialize::ISerializable
{
    KW_TRANSITION_RECORD(Roll, 36);

public:
    int32_t size = 0;
    int32_t dir = 0; // 0 left, 3 down
    int32_t type = 0; // 0 roll, 1 unroll
};

class Twist : public Transition::Object, public virtual Serialize::ISerializable
{
    KW_TRANSITION_RECORD(Twist, 37);

public:
    int32_t type = 0; // 0 down, 1 left, 2 left-down, 3 left-up, 4 right, 5 right-down, 6 right-up, 7 up
};

class Waterbrush : public Transition::Object, public virtual Serialize::ISerializable
{
    KW_TRANSITION_RECORD(Waterbrush, 35);

public:
    int32_t angle = 0;
    int32_t size = 10;
    int32_t rough = 70;
    int32_t type = 0; // 0 smooth, 1 rough
};

class Pageturn : public Transition::Object, public virtual Serialize::ISerializable
{
    KW_TRANSITION_RECORD(Pageturn, 38);

public:
    int32_t dir = 0; // 0 left-up, 1 right-up
    int32_t type = 0; // 0 first, 1 second variant
};

class Cross : public Transition::Object, public virtual Serialize::ISerializable
{
    KW_TRANSITION_RECORD(Cross, 39);

public:
    bool cross2 = false;
};

class Pieces : public Transition::Object, public virtual Serialize::ISerializable
{
    KW_TRANSITION_RECORD(Pieces, 40);
};

class Flash : public Transition::Object, public virtual Serialize::ISerializable
{
    KW_TRANSITION_RECORD(Flash, 48);
};

class Spin : public Transition::Object, public virtual Serialize::ISerializable
{
    KW_TRANSITION_RECORD(Spin, 49);

public:
    int32_t mode = 0; // 0 in, 1 out
};

class Puzzle : public Transition::Object, public virtual Serialize::ISerializable
{
    KW_TRANSITION_RECORD(Puzzle, 51);

public:
    int32_t mode = 0; // 0 left, 1 right, 2 middle, 3 circle
};

class Mosaic : public Transition::Object, public virtual Serialize::ISerializable
{
    KW_TRANSITION_RECORD(Mosaic, 52);
};

#undef KW_TRANSITION_RECORD

} // namespace Transition
