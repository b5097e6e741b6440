#include "SettingsFactory.h"

#include "Records.h"

#include "Timeline/AudioCrossfade.h"

#include <libSettings/SettingsComposition.h>

#include <glog/logging.h>

#include <memory>
#include <typeinfo>

namespace Transition {

namespace {

namespace Proc = Vorlix::Proc;

using SettingsPointer = std::unique_ptr<Proc::Settings>;

bool within(int value, int low, int high)
{
    return value >= low && value <= high;
}

// The record as the class its type id names, or null (logged) when it is of another class.
template <class Record> Record const* view(Transition::Object const& record)
{
    auto const* viewed = dynamic_cast<Record const*>(&record);
    if (!viewed) {
        LOG(WARNING) << "Transition record " << record.GetNameInArchive() << " carries the type id " << record.id
                     << " of another class; it gets no settings";
    }
    return viewed;
}

// Settings of a kind whose record carries parameters: made and filled by `fill` from the record
// viewed as its class, or none when the view fails.
template <class Record, class Settings, class Fill> SettingsPointer make(Transition::Object const& record, Fill fill)
{
    Record const* viewed = view<Record>(record);
    if (!viewed)
        return nullptr;
    auto settings = std::make_unique<Settings>();
    fill(*viewed, *settings);
    return settings;
}

// Settings of a kind whose type id says everything.
template <class Settings> SettingsPointer make()
{
    return std::make_unique<Settings>();
}

void fillWipe(int direction, int smoothWidth, Proc::SettingsTransitionWipe& settings)
{
    if (within(direction, 0, 9))
        settings.direction = direction;
    settings.SetSmoothWidth(smoothWidth);
}

// Codes out of range keep the settings' own value; counts and amounts pass unchanged, the
// processing keeps them in safe bounds.
SettingsPointer settingsFor(Transition::Object const& record)
{
    switch (record.id) {
    case FadeInFadeOut::ID:
        return make<Proc::SettingsTransitionFadeInFadeOut>();
    case Crossfade::ID:
        return make<Proc::SettingsTransitionCrossfade>();
    case KenBurns::ID:
        return make<KenBurns, Proc::SettingsTransitionKenBurns>(record, [](KenBurns const& r, auto& s) {
            if (within(r.direction, 0, 8))
                s.SetDirection(r.direction);
            s.SetFade(r.fade);
            s.SetZoom(r.zoom);
        });
    case Blur::ID:
        return make<Blur, Proc::SettingsTransitionBlur>(record, [](Blur const& r, auto& s) {
            if (within(r.blurType, 0, 2))
                s.blurType = r.blurType;
        });
    case OrigamiPleats::ID:
        return make<OrigamiPleats, Proc::SettingsTransitionOrigamiPleats>(record, [](OrigamiPleats const& r, auto& s) {
            if (within(r.direction, 0, 1))
                s.SetDir(r.direction);
            s.SetNum(static_cast<int>(r.num));
        });
    case OrigamiValley::ID:
        return make<Proc::SettingsTransitionOrigamiValley>();
    case OrigamiFlips::ID:
        // The record's direction has no counterpart.
        return make<OrigamiFlips, Proc::SettingsTransitionOrigamiFlips>(
            record, [](OrigamiFlips const& r, auto& s) { s.SetNum(static_cast<int>(r.num)); });
    case Smear::ID:
        return make<Smear, Proc::SettingsTransitionSmear>(record, [](Smear const& r, auto& s) {
            if (within(r.direction, 0, 7))
                s.SetDirection(r.direction);
        });
    case BarnDoor::ID:
        return make<BarnDoor, Proc::SettingsTransitionBarnDoor>(record, [](BarnDoor const& r, auto& s) {
            if (within(r.direction, 0, 5))
                s.direction = r.direction;
        });
    case Circle::ID:
        return make<Circle, Proc::SettingsTransitionCircle>(record, [](Circle const& r, auto& s) {
            if (within(r.direction, 0, 1))
                s.direction = r.direction;
            s.center = Proc::RelativePoint(Proc::RelativePoint::Center);
        });
    case SlidingDoor::ID:
        return make<SlidingDoor, Proc::SettingsTransitionSlidingDoor>(record, [](SlidingDoor const& r, auto& s) {
            if (within(r.direction, 0, 1))
                s.direction = r.direction;
        });
    case Slide::ID:
        return make<Slide, Proc::SettingsTransitionSlide>(record, [](Slide const& r, auto& s) {
            if (within(r.direction, 0, 7))
                s.direction = r.direction;
        });
    case Radial::ID:
        return make<Radial, Proc::SettingsTransitionRadial>(record, [](Radial const& r, auto& s) {
            if (within(r.direction, 0, 1))
                s.direction = r.direction;
        });
    case DirectCrossFade::ID:
        return make<DirectCrossFade, Proc::SettingsTransitionWipe>(
            record, [](DirectCrossFade const& r, auto& s) { fillWipe(r.direction, r.smoothPart, s); });
    case Wipe::ID:
        return make<Wipe, Proc::SettingsTransitionWipe>(
            record, [](Wipe const& r, auto& s) { fillWipe(r.direction, r.smoothWidth, s); });
    case Matrix::ID:
        return make<Matrix, Proc::SettingsTransitionMatrix>(record, [](Matrix const& r, auto& s) {
            s.SetBlockCount(static_cast<int>(r.blockCount));
            s.SetSmoothness(static_cast<int>(r.smoothness));
        });
    case Ripple::ID:
        return make<Ripple, Proc::SettingsTransitionRipple>(record, [](Ripple const& r, auto& s) {
            s.SetAmplitude(r.amplitude);
            s.SetAmpMode(r.ampMode);
            s.SetPeriod(r.period);
            s.SetWaveCount(r.waveCount);
            if (within(r.center, 0, 4))
                s.SetPoint(static_cast<Proc::RelativePoint::Centers>(r.center));
            if (within(r.mode, 0, 1))
                s.SetMode(r.mode);
        });
    case Snake::ID:
        return make<Snake, Proc::SettingsTransitionSnake>(record, [](Snake const& r, auto& s) {
            s.SetThickness(static_cast<int>(r.thickness));
            s.SetSmoothness(static_cast<int>(r.smoothness));
        });
    case Zoom::ID:
        return make<Zoom, Proc::SettingsTransitionZoom>(record, [](Zoom const& r, auto& s) {
            if (within(r.mode, 0, 2))
                s.SetType(r.mode);
        });
    case Scale::ID:
        return make<Scale, Proc::SettingsTransitionScale>(record, [](Scale const& r, auto& s) {
            if (within(r.mode, 0, 1))
                s.SetType(r.mode);
        });
    case Blinds::ID:
        // One variant only: every mode gives it.
        return make<Blinds, Proc::SettingsTransitionBlinds>(record, [](Blinds const& r, auto& s) {
            if (r.mode == 0)
                s.SetType(0);
        });
    case Push::ID:
        return make<Push, Proc::SettingsTransitionPush>(record, [](Push const& r, auto& s) {
            if (within(r.mode, 0, 3))
                s.SetDir(r.mode);
        });
    case Lens::ID:
        return make<Lens, Proc::SettingsTransitionLens>(record, [](Lens const& r, auto& s) {
            if (within(r.mode, 0, 2))
                s.SetType(r.mode);
        });
    case Spiral::ID:
        return make<Spiral, Proc::SettingsTransitionSpiral>(record, [](Spiral const& r, auto& s) {
            if (within(r.mode, 0, 2))
                s.SetType(r.mode);
        });
    case Disintegrate::ID:
        return make<Disintegrate, Proc::SettingsTransitionDisintegrate>(
            record, [](Disintegrate const& r, auto& s) { s.SetNum(static_cast<int>(r.size)); });
    case Shatter::ID:
        return make<Shatter, Proc::SettingsTransitionShatter>(record, [](Shatter const& r, auto& s) {
            if (within(r.dir, 0, 2))
                s.SetDir(r.dir);
            s.SetNum(static_cast<int>(r.size));
        });
    case RippleSmooth::ID:
        return make<RippleSmooth, Proc::SettingsTransitionRippleSmooth>(record, [](RippleSmooth const& r, auto& s) {
            s.SetFreq(r.freq);
            s.SetAmpl(r.ampl);
        });
    case Pinwheel::ID:
        return make<Pinwheel, Proc::SettingsTransitionPinwheel>(record, [](Pinwheel const& r, auto& s) {
            s.SetNum(r.num);
            s.SetAmpl(r.ampl);
            s.SetFreq(r.freq);
            s.SetSmoothness(r.smooth);
        });
    case Waterbrush::ID:
        return make<Waterbrush, Proc::SettingsTransitionWaterbrush>(record, [](Waterbrush const& r, auto& s) {
            if (within(r.type, 0, 1))
                s.SetType(r.type);
            s.SetAngle(r.angle);
            s.SetSize(r.size);
            s.SetRough(r.rough);
        });
    case Roll::ID:
        return make<Roll, Proc::SettingsTransitionRoll>(record, [](Roll const& r, auto& s) {
            if (within(r.dir, 0, 3))
                s.SetDir(r.dir);
            if (within(r.type, 0, 1))
                s.SetType(r.type);
            s.SetSize(r.size);
        });
    case Twist::ID:
        return make<Twist, Proc::SettingsTransitionTwist>(record, [](Twist const& r, auto& s) {
            if (within(r.type, 0, 7))
                s.SetType(r.type);
        });
    case Pageturn::ID:
        return make<Pageturn, Proc::SettingsTransitionPageturn>(record, [](Pageturn const& r, auto& s) {
            if (within(r.dir, 0, 3))
                s.SetDir(r.dir);
            if (within(r.type, 0, 1))
                s.SetType(r.type);
        });
    case Cross::ID:
        return make<Cross, Proc::SettingsTransitionCross>(record, [](Cross const& r, auto& s) { s.cross2 = r.cross2; });
    case Pieces::ID:
        return make<Proc::SettingsTransitionPieces>();
    case Pixels::ID:
        return make<Pixels, Proc::SettingsTransitionPixels>(record, [](Pixels const& r, auto& s) {
            if (within(r.type, 0, 1))
                s.type = r.type;
        });
    case Flash::ID:
        return make<Proc::SettingsTransitionFlash>();
    case Spin::ID:
        return make<Spin, Proc::SettingsTransitionSpin>(record, [](Spin const& r, auto& s) {
            if (within(r.mode, 0, 1))
                s.mode = r.mode;
        });
    case Cube::ID:
        return make<Proc::SettingsTransitionCube>();
    case Puzzle::ID:
        return make<Puzzle, Proc::SettingsTransitionPuzzle>(record, [](Puzzle const& r, auto& s) {
            if (within(r.mode, 0, 3))
                s.mode = r.mode;
        });
    case Mosaic::ID:
        return make<Proc::SettingsTransitionMosaic>();
    case AudioCrossfade::ID:
        return make<Proc::SettingsEffectAudioCrossfade>();
    default:
        return nullptr;
    }
}

} // namespace

SettingsFactory::SettingsFactory()
    : PubSub::Agent("Transition::SettingsFactory")
{
    subscribeAll(typeid(Transition::Object).name());
}

SettingsFactory::~SettingsFactory() = default;

void SettingsFactory::notify(Details::SettingsRequest const& request)
{
    if (!request.object)
        return;
    SettingsPointer settings = settingsFor(*request.object);
    if (!settings)
        return;
    // The receiver owns the record.
    publish(Details::SettingsNotification(request.object, settings.release()));
}

} // namespace Transition
