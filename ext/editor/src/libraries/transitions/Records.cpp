#include "Records.h"

#include "Serialize/Archive.h"

namespace Transition {

// Archive visits: the base body under "BaseOfObject", then the own fields in archive order. An enum
// field is an int32_t in memory already, so each field's type is its archive type.

Serialize::Registrator FadeInFadeOut::s_registrator("Transition::FadeInFadeOut", new FadeInFadeOut::Creator);
Serialize::Registrator Crossfade::s_registrator("Transition::Crossfade", new Crossfade::Creator);
Serialize::Registrator KenBurns::s_registrator("Transition::KenBurns", new KenBurns::Creator);
Serialize::Registrator Blur::s_registrator("Transition::Blur", new Blur::Creator);
Serialize::Registrator OrigamiPleats::s_registrator("Transition::OrigamiPleats", new OrigamiPleats::Creator);
Serialize::Registrator OrigamiValley::s_registrator("Transition::OrigamiValley", new OrigamiValley::Creator);
Serialize::Registrator OrigamiFlips::s_registrator("Transition::OrigamiFlips", new OrigamiFlips::Creator);
Serialize::Registrator Smear::s_registrator("Transition::Smear", new Smear::Creator);
Serialize::Registrator BarnDoor::s_registrator("Transition::BarnDoor", new BarnDoor::Creator);
Serialize::Registrator Circle::s_registrator("Transition::Circle", new Circle::Creator);
Serialize::Registrator Cube::s_registrator("Transition::Cube", new Cube::Creator);
Serialize::Registrator SlidingDoor::s_registrator("Transition::SlidingDoor", new SlidingDoor::Creator);
Serialize::Registrator Slide::s_registrator("Transition::Slide", new Slide::Creator);
Serialize::Registrator Radial::s_registrator("Transition::Radial", new Radial::Creator);
Serialize::Registrator DirectCrossFade::s_registrator("Transition::DirectCrossFade", new DirectCrossFade::Creator);
Serialize::Registrator Wipe::s_registrator("Transition::Wipe", new Wipe::Creator);
Serialize::Registrator Matrix::s_registrator("Transition::Matrix", new Matrix::Creator);
Serialize::Registrator Snake::s_registrator("Transition::Snake", new Snake::Creator);
Serialize::Registrator Ripple::s_registrator("Transition::Ripple", new Ripple::Creator);
Serialize::Registrator Zoom::s_registrator("Transition::Zoom", new Zoom::Creator);
Serialize::Registrator Scale::s_registrator("Transition::Scale", new Scale::Creator);
Serialize::Registrator Blinds::s_registrator("Transition::Blinds", new Blinds::Creator);
Serialize::Registrator Push::s_registrator("Transition::Push", new Push::Creator);
Serialize::Registrator Lens::s_registrator("Transition::Lens", new Lens::Creator);
Serialize::Registrator Spiral::s_registrator("Transition::Spiral", new Spiral::Creator);
Serialize::Registrator Disintegrate::s_registrator("Transition::Disintegrate", new Disintegrate::Creator);
Serialize::Registrator Shatter::s_registrator("Transition::Shatter", new Shatter::Creator);
Serialize::Registrator RippleSmooth::s_registrator("Transition::RippleSmooth", new RippleSmooth::Creator);
Serialize::Registrator Pinwheel::s_registrator("Transition::Pinwheel", new Pinwheel::Creator);
Serialize::Registrator Pixels::s_registrator("Transition::Pixels", new Pixels::Creator);
Serialize::Registrator Roll::s_registrator("Transition::Roll", new Roll::Creator);
Serialize::Registrator Twist::s_registrator("Transition::Twist", new Twist::Creator);
Serialize::Registrator Waterbrush::s_registrator("Transition::Waterbrush", new Waterbrush::Creator);
Serialize::Registrator Pageturn::s_registrator("Transition::Pageturn", new Pageturn::Creator);
Serialize::Registrator Cross::s_registrator("Transition::Cross", new Cross::Creator);
Serialize::Registrator Pieces::s_registrator("Transition::Pieces", new Pieces::Creator);
Serialize::Registrator Flash::s_registrator("Transition::Flash", new Flash::Creator);
Serialize::Registrator Spin::s_registrator("Transition::Spin", new Spin::Creator);
Serialize::Registrator Puzzle::s_registrator("Transition::Puzzle", new Puzzle::Creator);
Serialize::Registrator Mosaic::s_registrator("Transition::Mosaic", new Mosaic::Creator);

FadeInFadeOut::FadeInFadeOut()
{
    id = ID;
}

FadeInFadeOut::~FadeInFadeOut() = default;

template <class Archive> void FadeInFadeOut::InteractionWithArchive(Archive& archive)
{
    Serialize::base<Transition::Object>(archive, *this);
}

SERIALIZE_RECORD_DEFINITIONS(FadeInFadeOut, "Transition::FadeInFadeOut")

Crossfade::Crossfade()
{
    id = ID;
}

Crossfade::~Crossfade() = default;

template <class Archive> void Crossfade::InteractionWithArchive(Archive& archive)
{
    Serialize::base<Transition::Object>(archive, *this);
}

SERIALIZE_RECORD_DEFINITIONS(Crossfade, "Transition::Crossfade")

KenBurns::KenBurns()
{
    id = ID;
}

KenBurns::~KenBurns() = default;

template <class Archive> void KenBurns::InteractionWithArchive(Archive& archive)
{
    Serialize::base<Transition::Object>(archive, *this);
    Serialize::field(archive, "direction", direction);
    Serialize::field(archive, "fade", fade);
    Serialize::field(archive, "zoom", zoom);
}

SERIALIZE_RECORD_DEFINITIONS(KenBurns, "Transition::KenBurns")

Blur::Blur()
{
    id = ID;
}

Blur::~Blur() = default;

template <class Archive> void Blur::InteractionWithArchive(Archive& archive)
{
    Serialize::base<Transition::Object>(archive, *this);
    Serialize::field(archive, "blurType", blurType);
}

SERIALIZE_RECORD_DEFINITIONS(Blur, "Transition::Blur")

OrigamiPleats::OrigamiPleats()
{
    id = ID;
}

OrigamiPleats::~OrigamiPleats() = default;

template <class Archive> void OrigamiPleats::InteractionWithArchive(Archive& archive)
{
    Serialize::base<Transition::Object>(archive, *this);
    Serialize::field(archive, "direction", direction);
    Serialize::field(archive, "num", num);
}

SERIALIZE_RECORD_DEFINITIONS(OrigamiPleats, "Transition::OrigamiPleats")

OrigamiValley::OrigamiValley()
{
    id = ID;
}

OrigamiValley::~OrigamiValley() = default;

template <class Archive> void OrigamiValley::InteractionWithArchive(Archive& archive)
{
    Serialize::base<Transition::Object>(archive, *this);
}

SERIALIZE_RECORD_DEFINITIONS(OrigamiValley, "Transition::OrigamiValley")

OrigamiFlips::OrigamiFlips()
{
    id = ID;
}

OrigamiFlips::~OrigamiFlips() = default;

template <class Archive> void OrigamiFlips::InteractionWithArchive(Archive& archive)
{
    Serialize::base<Transition::Object>(archive, *this);
    Serialize::field(archive, "num", num);
    Serialize::field(archive, "direction", direction);
}

SERIALIZE_RECORD_DEFINITIONS(OrigamiFlips, "Transition::OrigamiFlips")

Smear::Smear()
{
    id = ID;
}

Smear::~Smear() = default;

template <class Archive> void Smear::InteractionWithArchive(Archive& archive)
{
    Serialize::base<Transition::Object>(archive, *this);
    Serialize::field(archive, "direction", direction);
}

SERIALIZE_RECORD_DEFINITIONS(Smear, "Transition::Smear")

BarnDoor::BarnDoor()
{
    id = ID;
}

BarnDoor::~BarnDoor() = default;

template <class Archive> void BarnDoor::InteractionWithArchive(Archive& archive)
{
    Serialize::base<Transition::Object>(archive, *this);
    Serialize::field(archive, "direction", direction);
}

SERIALIZE_RECORD_DEFINITIONS(BarnDoor, "Transition::BarnDoor")

Circle::Circle()
{
    id = ID;
}

Circle::~Circle() = default;

template <class Archive> void Circle::InteractionWithArchive(Archive& archive)
{
    Serialize::base<Transition::Object>(archive, *this);
    Serialize::field(archive, "direction", direction);
}

SERIALIZE_RECORD_DEFINITIONS(Circle, "Transition::Circle")

Cube::Cube()
{
    id = ID;
}

Cube::~Cube() = default;

template <class Archive> void Cube::InteractionWithArchive(Archive& archive)
{
    Serialize::base<Transition::Object>(archive, *this);
}

SERIALIZE_RECORD_DEFINITIONS(Cube, "Transition::Cube")

SlidingDoor::SlidingDoor()
{
    id = ID;
}

SlidingDoor::~SlidingDoor() = default;

template <class Archive> void SlidingDoor::InteractionWithArchive(Archive& archive)
{
    Serialize::base<Transition::Object>(archive, *this);
    Serialize::field(archive, "direction", direction);
}

SERIALIZE_RECORD_DEFINITIONS(SlidingDoor, "Transition::SlidingDoor")

Slide::Slide()
{
    id = ID;
}

Slide::~Slide() = default;

template <class Archive> void Slide::InteractionWithArchive(Archive& archive)
{
    Serialize::base<Transition::Object>(archive, *this);
    Serialize::field(archive, "direction", direction);
}

SERIALIZE_RECORD_DEFINITIONS(Slide, "Transition::Slide")

Radial::Radial()
{
    id = ID;
}

Radial::~Radial() = default;

template <class Archive> void Radial::InteractionWithArchive(Archive& archive)
{
    Serialize::base<Transition::Object>(archive, *this);
    Serialize::field(archive, "direction", direction);
}

SERIALIZE_RECORD_DEFINITIONS(Radial, "Transition::Radial")

DirectCrossFade::DirectCrossFade()
{
    id = ID;
}

DirectCrossFade::~DirectCrossFade() = default;

template <class Archive> void DirectCrossFade::InteractionWithArchive(Archive& archive)
{
    Serialize::base<Transition::Object>(archive, *this);
    Serialize::field(archive, "direction", direction);
    Serialize::field(archive, "smoothPart", smoothPart);
}

SERIALIZE_RECORD_DEFINITIONS(DirectCrossFade, "Transition::DirectCrossFade")

Wipe::Wipe()
{
    id = ID;
}

Wipe::~Wipe() = default;

template <class Archive> void Wipe::InteractionWithArchive(Archive& archive)
{
    Serialize::base<Transition::Object>(archive, *this);
    Serialize::field(archive, "direction", direction);
    Serialize::field(archive, "smoothWidth", smoothWidth);
}

SERIALIZE_RECORD_DEFINITIONS(Wipe, "Transition::Wipe")

Matrix::Matrix()
{
    id = ID;
}

Matrix::~Matrix() = default;

template <class Archive> void Matrix::InteractionWithArchive(Archive& archive)
{
    Serialize::base<Transition::Object>(archive, *this);
    Serialize::field(archive, "blockCount", blockCount);
    Serialize::field(archive, "smoothness", smoothness);
}

SERIALIZE_RECORD_DEFINITIONS(Matrix, "Transition::Matrix")

Snake::Snake()
{
    id = ID;
}

Snake::~Snake() = default;

template <class Archive> void Snake::InteractionWithArchive(Archive& archive)
{
    Serialize::base<Transition::Object>(archive, *this);
    Serialize::field(archive, "thickness", thickness);
    Serialize::field(archive, "smoothness", smoothness);
}

SERIALIZE_RECORD_DEFINITIONS(Snake, "Transition::Snake")

Ripple::Ripple()
{
    id = ID;
}

Ripple::~Ripple() = default;

template <class Archive> void Ripple::InteractionWithArchive(Archive& archive)
{
    Serialize::base<Transition::Object>(archive, *this);
    Serialize::field(archive, "ampMode", ampMode);
    Serialize::field(archive, "amplitude", amplitude);
    Serialize::field(archive, "period", period);
    Serialize::field(archive, "waveCount", waveCount);
    Serialize::field(archive, "center", center);
    Serialize::field(archive, "mode", mode);
}

SERIALIZE_RECORD_DEFINITIONS(Ripple, "Transition::Ripple")

Zoom::Zoom()
{
    id = ID;
}

Zoom::~Zoom() = default;

template <class Archive> void Zoom::InteractionWithArchive(Archive& archive)
{
    Serialize::base<Transition::Object>(archive, *this);
    Serialize::field(archive, "mode", mode);
}

SERIALIZE_RECORD_DEFINITIONS(Zoom, "Transition::Zoom")

Scale::Scale()
{
    id = ID;
}

Scale::~Scale() = default;

template <class Archive> void Scale::InteractionWithArchive(Archive& archive)
{
    Serialize::base<Transition::Object>(archive, *this);
    Serialize::field(archive, "mode", mode);
}

SERIALIZE_RECORD_DEFINITIONS(Scale, "Transition::Scale")

Blinds::Blinds()
{
    id = ID;
}

Blinds::~Blinds() = default;

template <class Archive> void Blinds::InteractionWithArchive(Archive& archive)
{
    Serialize::base<Transition::Object>(archive, *this);
    Serialize::field(archive, "mode", mode);
}

SERIALIZE_RECORD_DEFINITIONS(Blinds, "Transition::Blinds")

Push::Push()
{
    id = ID;
}

Push::~Push() = default;

template <class Archive> void Push::InteractionWithArchive(Archive& archive)
{
    Serialize::base<Transition::Object>(archive, *this);
    Serialize::field(archive, "mode", mode);
}

SERIALIZE_RECORD_DEFINITIONS(Push, "Transition::Push")

Lens::Lens()
{
    id = ID;
}

Lens::~Lens() = default;

template <class Archive> void Lens::InteractionWithArchive(Archive& archive)
{
    Serialize::base<Transition::Object>(archive, *this);
    Serialize::field(archive, "mode", mode);
}

SERIALIZE_RECORD_DEFINITIONS(Lens, "Transition::Lens")

Spiral::Spiral()
{
    id = ID;
}

Spiral::~Spiral() = default;

template <class Archive> void Spiral::InteractionWithArchive(Archive& archive)
{
    Serialize::base<Transition::Object>(archive, *this);
    Serialize::field(archive, "mode", mode);
}

SERIALIZE_RECORD_DEFINITIONS(Spiral, "Transition::Spiral")

Disintegrate::Disintegrate()
{
    id = ID;
}

Disintegrate::~Disintegrate() = default;

template <class Archive> void Disintegrate::InteractionWithArchive(Archive& archive)
{
    Serialize::base<Transition::Object>(archive, *this);
    Serialize::field(archive, "size", size);
}

SERIALIZE_RECORD_DEFINITIONS(Disintegrate, "Transition::Disintegrate")

Shatter::Shatter()
{
    id = ID;
}

Shatter::~Shatter() = default;

template <class Archive> void Shatter::InteractionWithArchive(Archive& archive)
{
    Serialize::base<Transition::Object>(archive, *this);
    Serialize::field(archive, "size", size);
    Serialize::field(archive, "dir", dir);
}

SERIALIZE_RECORD_DEFINITIONS(Shatter, "Transition::Shatter")

RippleSmooth::RippleSmooth()
{
    id = ID;
}

RippleSmooth::~RippleSmooth() = default;

template <class Archive> void RippleSmooth::InteractionWithArchive(Archive& archive)
{
    Serialize::base<Transition::Object>(archive, *this);
    Serialize::field(archive, "freq", freq);
    Serialize::field(archive, "ampl", ampl);
}

SERIALIZE_RECORD_DEFINITIONS(RippleSmooth, "Transition::RippleSmooth")

Pinwheel::Pinwheel()
{
    id = ID;
}

Pinwheel::~Pinwheel() = default;

template <class Archive> void Pinwheel::InteractionWithArchive(Archive& archive)
{
    Serialize::base<Transition::Object>(archive, *this);
    Serialize::field(archive, "num", num);
    Serialize::field(archive, "freq", freq);
    Serialize::field(archive, "ampl", ampl);
    Serialize::field(archive, "smooth", smooth);
}

SERIALIZE_RECORD_DEFINITIONS(Pinwheel, "Transition::Pinwheel")

Pixels::Pixels()
{
    id = ID;
}

Pixels::~Pixels() = default;

template <class Archive> void Pixels::InteractionWithArchive(Archive& archive)
{
    Serialize::base<Transition::Object>(archive, *this);
    Serialize::field(archive, "type", type);
}

SERIALIZE_RECORD_DEFINITIONS(Pixels, "Transition::Pixels")

Roll::Roll()
{
    id = ID;
}

Roll::~Roll() = default;

template <class Archive> void Roll::InteractionWithArchive(Archive& archive)
{
    Serialize::base<Transition::Object>(archive, *this);
    Serialize::field(archive, "size", size);
    Serialize::field(archive, "dir", dir);
    Serialize::field(archive, "type", type);
}

SERIALIZE_RECORD_DEFINITIONS(Roll, "Transition::Roll")

Twist::Twist()
{
    id = ID;
}

Twist::~Twist() = default;

template <class Archive> void Twist::InteractionWithArchive(Archive& archive)
{
    Serialize::base<Transition::Object>(archive, *this);
    Serialize::field(archive, "type", type);
}

SERIALIZE_RECORD_DEFINITIONS(Twist, "Transition::Twist")

Waterbrush::Waterbrush()
{
    id = ID;
}

Waterbrush::~Waterbrush() = default;

template <class Archive> void Waterbrush::InteractionWithArchive(Archive& archive)
{
    Serialize::base<Transition::Object>(archive, *this);
    Serialize::field(archive, "angle", angle);
    Serialize::field(archive, "size", size);
    Serialize::field(archive, "rough", rough);
    Serialize::field(archive, "type", type);
}

SERIALIZE_RECORD_DEFINITIONS(Waterbrush, "Transition::Waterbrush")

Pageturn::Pageturn()
{
    id = ID;
}

Pageturn::~Pageturn() = default;

template <class Archive> void Pageturn::InteractionWithArchive(Archive& archive)
{
    Serialize::base<Transition::Object>(archive, *this);
    Serialize::field(archive, "dir", dir);
    Serialize::field(archive, "type", type);
}

SERIALIZE_RECORD_DEFINITIONS(Pageturn, "Transition::Pageturn")

Cross::Cross()
{
    id = ID;
}

Cross::~Cross() = default;

template <class Archive> void Cross::InteractionWithArchive(Archive& archive)
{
    Serialize::base<Transition::Object>(archive, *this);
    Serialize::field(archive, "cross2", cross2);
}

SERIALIZE_RECORD_DEFINITIONS(Cross, "Transition::Cross")

Pieces::Pieces()
{
    id = ID;
}

Pieces::~Pieces() = default;

template <class Archive> void Pieces::InteractionWithArchive(Archive& archive)
{
    Serialize::base<Transition::Object>(archive, *this);
}

SERIALIZE_RECORD_DEFINITIONS(Pieces, "Transition::Pieces")

Flash::Flash()
{
    id = ID;
}

Flash::~Flash() = default;

template <class Archive> void Flash::InteractionWithArchive(Archive& archive)
{
    Serialize::base<Transition::Object>(archive, *this);
}

SERIALIZE_RECORD_DEFINITIONS(Flash, "Transition::Flash")

Spin::Spin()
{
    id = ID;
}

Spin::~Spin() = default;

template <class Archive> void Spin::InteractionWithArchive(Archive& archive)
{
    Serialize::base<Transition::Object>(archive, *this);
    Serialize::field(archive, "mode", mode);
}

SERIALIZE_RECORD_DEFINITIONS(Spin, "Transition::Spin")

Puzzle::Puzzle()
{
    id = ID;
}

Puzzle::~Puzzle() = default;

template <class Archive> void Puzzle::InteractionWithArchive(Archive& archive)
{
    Serialize::base<Transition::Object>(archive, *this);
    Serialize::field(archive, "mode", mode);
}

SERIALIZE_RECORD_DEFINITIONS(Puzzle, "Transition::Puzzle")

Mosaic::Mosaic()
{
    id = ID;
}

Mosaic::~Mosaic() = default;

template <class Archive> void Mosaic::InteractionWithArchive(Archive& archive)
{
    Serialize::base<Transition::Object>(archive, *this);
}

SERIALIZE_RECORD_DEFINITIONS(Mosaic, "Transition::Mosaic")

} // namespace Transition
