#include "Registrator.h"

#include "Presets.h"
#include "Records.h"

#include "CatalogueLists.h"
#include "EditorCollection/CollectionID.h"
#include "EditorCollection/CollectionProbe.h"
#include "EditorCollection/PresetRows.h"
#include "Types/Image.h"
#include "Types/PictureShelf.h"

#include <QString>

#include <glog/logging.h>

#include <typeinfo>

namespace Transition {

namespace {

using EditorCollection::CollectionID;

// What every transition tile allows: a click previews, it can be dragged, it can be a favourite.
constexpr int kStatus
    = EditorCollection::ClickPreviews | EditorCollection::Draggable | EditorCollection::FavouriteEnabled;

using CollectionProbe = EditorCollection::CollectionProbe<Transition::Object>;
constexpr char kProbeAgent[] = "TransitionCollectionProbe";

Types::PictureShelf& pictures()
{
    static Types::PictureShelf shelf(QStringLiteral(":/transitions/"));
    return shelf;
}

using Rows = EditorCollection::PresetRows<Transition::Object>;

// The presets, in the order the collection lists them.
void publishTable(Rows& rows)
{
    rows.row<FadeInFadeOut>(Preset::FadeInFadeOut, Preset::FadeInFadeOut_Desc, FADE);
    rows.row<Crossfade>(Preset::Crossfade, Preset::Crossfade_Desc, FADE);
    rows.row<KenBurns>(Preset::KenBurnsIntense, Preset::KenBurnsIntense_Desc, FADE, [](KenBurns& t) {
        t.direction = 5;
        t.fade = 90;
        t.zoom = 50;
    });
    rows.row<KenBurns>(Preset::KenBurnsSharp, Preset::KenBurnsSharp_Desc, FADE, [](KenBurns& t) {
        t.direction = 5;
        t.fade = 5;
        t.zoom = 50;
    });
    rows.row<KenBurns>(Preset::KenBurnsSmooth, Preset::KenBurnsSmooth_Desc, FADE, [](KenBurns& t) {
        t.direction = 5;
        t.fade = 50;
        t.zoom = 5;
    });
    rows.row<Blur>(Preset::BlurIn, Preset::BlurIn_Desc, CROSSBLUR, [](Blur& t) { t.blurType = 0; });
    rows.row<Blur>(Preset::BlurInOut, Preset::BlurInOut_Desc, CROSSBLUR, [](Blur& t) { t.blurType = 2; });
    rows.row<Blur>(Preset::BlurOut, Preset::BlurOut_Desc, CROSSBLUR, [](Blur& t) { t.blurType = 1; });
    rows.row<OrigamiPleats>(
        Preset::Origami4PleatsRight, Preset::Origami4PleatsRight_Desc, GEOMETRIC, [](OrigamiPleats& t) {
            t.direction = 1;
            t.num = 4;
        });
    rows.row<OrigamiValley>(Preset::OrigamiValley, Preset::OrigamiValley_Desc, GEOMETRIC);
    rows.row<OrigamiFlips>(
        Preset::Origami2Flaps, Preset::Origami2Flaps_Desc, GEOMETRIC, [](OrigamiFlips& t) { t.num = 2; });
    rows.row<Smear>(Preset::SmearDown, Preset::SmearDown_Desc, FADE, [](Smear& t) { t.direction = 0; });
    rows.row<Smear>(Preset::SmearLeft, Preset::SmearLeft_Desc, FADE, [](Smear& t) { t.direction = 1; });
    rows.row<Smear>(Preset::SmearLeftDown, Preset::SmearLeftDown_Desc, FADE, [](Smear& t) { t.direction = 2; });
    rows.row<Smear>(Preset::SmearRight, Preset::SmearRight_Desc, FADE, [](Smear& t) { t.direction = 3; });
    rows.row<Smear>(Preset::SmearRightDown, Preset::SmearRightDown_Desc, FADE, [](Smear& t) { t.direction = 6; });
    rows.row<Smear>(Preset::SmearUp, Preset::SmearUp_Desc, FADE, [](Smear& t) { t.direction = 5; });
    rows.row<BarnDoor>(
        Preset::BarnDoorCorners, Preset::BarnDoorCorners_Desc, GEOMETRIC, [](BarnDoor& t) { t.direction = 5; });
    rows.row<BarnDoor>(
        Preset::BarnDoorHorisontal, Preset::BarnDoorHorisontal_Desc, GEOMETRIC, [](BarnDoor& t) { t.direction = 0; });
    rows.row<BarnDoor>(
        Preset::BarnDoorVertical, Preset::BarnDoorVertical_Desc, GEOMETRIC, [](BarnDoor& t) { t.direction = 3; });
    rows.row<Circle>(Preset::CircleOut, Preset::CircleOut_Desc, CIRCLE, [](Circle& t) { t.direction = 1; });
    rows.row<Circle>(Preset::CircleIn, Preset::CircleIn_Desc, CIRCLE, [](Circle& t) { t.direction = 0; });
    rows.row<SlidingDoor>(Preset::SlidingDoorVertical, Preset::SlidingDoorVertical_Desc, GEOMETRIC,
        [](SlidingDoor& t) { t.direction = 0; });
    rows.row<SlidingDoor>(Preset::SlidingDoorHorisontal, Preset::SlidingDoorHorisontal_Desc, GEOMETRIC,
        [](SlidingDoor& t) { t.direction = 1; });
    rows.row<Slide>(Preset::SlideRight, Preset::SlideRight_Desc, GEOMETRIC, [](Slide& t) { t.direction = 0; });
    rows.row<Slide>(Preset::SlideDown, Preset::SlideDown_Desc, GEOMETRIC, [](Slide& t) { t.direction = 3; });
    rows.row<Slide>(Preset::SlideRightDown, Preset::SlideRightDown_Desc, GEOMETRIC, [](Slide& t) { t.direction = 4; });
    rows.row<Radial>(
        Preset::RadialClockwise, Preset::RadialClockwise_Desc, GEOMETRIC, [](Radial& t) { t.direction = 0; });
    rows.row<Radial>(Preset::RadialCounterclockwise, Preset::RadialCounterclockwise_Desc, GEOMETRIC,
        [](Radial& t) { t.direction = 1; });
    rows.row<DirectCrossFade>(Preset::DirectCrossFadeUp, Preset::DirectCrossFadeUp_Desc, FADE, [](DirectCrossFade& t) {
        t.direction = 0;
        t.smoothPart = 4;
    });
    rows.row<DirectCrossFade>(
        Preset::DirectCrossFadeDown, Preset::DirectCrossFadeDown_Desc, FADE, [](DirectCrossFade& t) {
            t.direction = 1;
            t.smoothPart = 4;
        });
    rows.row<DirectCrossFade>(
        Preset::DirectCrossFadeLeftUp, Preset::DirectCrossFadeLeftUp_Desc, FADE, [](DirectCrossFade& t) {
            t.direction = 4;
            t.smoothPart = 4;
        });
    rows.row<DirectCrossFade>(
        Preset::DirectCrossFadeRightUp, Preset::DirectCrossFadeRightUp_Desc, FADE, [](DirectCrossFade& t) {
            t.direction = 6;
            t.smoothPart = 4;
        });
    rows.row<DirectCrossFade>(
        Preset::DirectCrossFadeLeft, Preset::DirectCrossFadeLeft_Desc, FADE, [](DirectCrossFade& t) {
            t.direction = 2;
            t.smoothPart = 4;
        });
    rows.row<DirectCrossFade>(
        Preset::DirectCrossFadeRight, Preset::DirectCrossFadeRight_Desc, FADE, [](DirectCrossFade& t) {
            t.direction = 3;
            t.smoothPart = 4;
        });
    rows.row<Wipe>(Preset::WipeCornerRightSmooth, Preset::WipeCornerRightSmooth_Desc, WIPE, [](Wipe& t) {
        t.direction = 8;
        t.smoothWidth = 0;
    });
    rows.row<Wipe>(Preset::WipeDownSmooth, Preset::WipeDownSmooth_Desc, WIPE, [](Wipe& t) {
        t.direction = 1;
        t.smoothWidth = 0;
    });
    rows.row<Wipe>(Preset::WipeRightSmooth, Preset::WipeRightSmooth_Desc, WIPE, [](Wipe& t) {
        t.direction = 3;
        t.smoothWidth = 0;
    });
    rows.row<Wipe>(Preset::WipeRightDownSmooth, Preset::WipeRightDownSmooth_Desc, WIPE, [](Wipe& t) {
        t.direction = 7;
        t.smoothWidth = 0;
    });
    rows.row<Matrix>(Preset::MatrixMediumBlocksSmooth, Preset::MatrixMediumBlocksSmooth_Desc, BLOCKS, [](Matrix& t) {
        t.blockCount = 3;
        t.smoothness = 0;
    });
    rows.row<Matrix>(Preset::MatrixSmallBlocksSmooth, Preset::MatrixSmallBlocksSmooth_Desc, BLOCKS, [](Matrix& t) {
        t.blockCount = 15;
        t.smoothness = 0;
    });
    rows.row<Ripple>(Preset::Ripple2WavesFromCenter, Preset::Ripple2WavesFromCenter_Desc, RIPPLE, [](Ripple& t) {
        t.ampMode = 64;
        t.amplitude = 32;
        t.period = 7;
        t.waveCount = 2;
        t.center = 4;
        t.mode = 0;
    });
    rows.row<Ripple>(Preset::Ripple2WavesRightUp, Preset::Ripple2WavesRightUp_Desc, RIPPLE, [](Ripple& t) {
        t.ampMode = 64;
        t.amplitude = 32;
        t.period = 24;
        t.waveCount = 2;
        t.center = 2;
        t.mode = 0;
    });
    rows.row<Ripple>(Preset::Ripple3WavesLeftDown, Preset::Ripple3WavesLeftDown_Desc, RIPPLE, [](Ripple& t) {
        t.ampMode = 64;
        t.amplitude = 24;
        t.period = 35;
        t.waveCount = 3;
        t.center = 1;
        t.mode = 0;
    });
    rows.row<Ripple>(Preset::Ripple4WavesRightDown, Preset::Ripple4WavesRightDown_Desc, RIPPLE, [](Ripple& t) {
        t.ampMode = 64;
        t.amplitude = 24;
        t.period = 10;
        t.waveCount = 4;
        t.center = 0;
        t.mode = 0;
    });
    rows.row<Ripple>(Preset::Warp1WaveFromCenter, Preset::Warp1WaveFromCenter_Desc, WARP, [](Ripple& t) {
        t.ampMode = 48;
        t.amplitude = 64;
        t.period = 16;
        t.waveCount = 1;
        t.center = 4;
        t.mode = 1;
    });
    rows.row<Ripple>(Preset::Warp2WavesLeftDown, Preset::Warp2WavesLeftDown_Desc, WARP, [](Ripple& t) {
        t.ampMode = 48;
        t.amplitude = 48;
        t.period = 24;
        t.waveCount = 2;
        t.center = 1;
        t.mode = 1;
    });
    rows.row<Ripple>(Preset::Warp3WavesRightUp, Preset::Warp3WavesRightUp_Desc, WARP, [](Ripple& t) {
        t.ampMode = 48;
        t.amplitude = 48;
        t.period = 32;
        t.waveCount = 3;
        t.center = 2;
        t.mode = 1;
    });
    rows.row<Snake>(Preset::SnakeThinSharp, Preset::SnakeThinSharp_Desc, WIPE, [](Snake& t) {
        t.thickness = 4;
        t.smoothness = 2;
    });
    rows.row<Snake>(Preset::SnakeMidThickSmooth, Preset::SnakeMidThickSmooth_Desc, WIPE, [](Snake& t) {
        t.thickness = 2;
        t.smoothness = 6;
    });
    rows.row<Snake>(Preset::SnakeTickSmooth, Preset::SnakeTickSmooth_Desc, WIPE, [](Snake& t) {
        t.thickness = 1;
        t.smoothness = 3;
    });
    rows.row<Zoom>(Preset::ZoomIn, Preset::ZoomIn_Desc, ZOOM, [](Zoom& t) { t.mode = 0; });
    rows.row<Zoom>(Preset::ZoomOut, Preset::ZoomOut_Desc, ZOOM, [](Zoom& t) { t.mode = 1; });
    rows.row<Zoom>(Preset::ZoomInOut, Preset::ZoomInOut_Desc, ZOOM, [](Zoom& t) { t.mode = 2; });
    rows.row<Scale>(Preset::ScaleIn, Preset::ScaleIn_Desc, ZOOM, [](Scale& t) { t.mode = 0; });
    rows.row<Scale>(Preset::ScaleOut, Preset::ScaleOut_Desc, ZOOM, [](Scale& t) { t.mode = 1; });
    rows.row<Blinds>(Preset::BlindsDown, Preset::BlindsDown_Desc, GEOMETRIC, [](Blinds& t) { t.mode = 0; });
    rows.row<Push>(Preset::PushRight, Preset::PushRight_Desc, GEOMETRIC, [](Push& t) { t.mode = 1; });
    rows.row<Push>(Preset::PushLeft, Preset::PushLeft_Desc, GEOMETRIC, [](Push& t) { t.mode = 0; });
    rows.row<Push>(Preset::PushDown, Preset::PushDown_Desc, GEOMETRIC, [](Push& t) { t.mode = 2; });
    rows.row<Push>(Preset::PushUp, Preset::PushUp_Desc, GEOMETRIC, [](Push& t) { t.mode = 3; });
    rows.row<Lens>(Preset::LensRightDown, Preset::LensRightDown_Desc, ZOOM, [](Lens& t) { t.mode = 0; });
    rows.row<Lens>(Preset::LensRightUp, Preset::LensRightUp_Desc, ZOOM, [](Lens& t) { t.mode = 1; });
    rows.row<Lens>(Preset::LensFromCenter, Preset::LensFromCenter_Desc, ZOOM, [](Lens& t) { t.mode = 2; });
    rows.row<Spiral>(Preset::SpiralLeftUp, Preset::SpiralLeftUp_Desc, WARP, [](Spiral& t) { t.mode = 1; });
    rows.row<Spiral>(Preset::SpiralRightDown, Preset::SpiralRightDown_Desc, WARP, [](Spiral& t) { t.mode = 0; });
    rows.row<Spiral>(Preset::SpiralFromCenter, Preset::SpiralFromCenter_Desc, WARP, [](Spiral& t) { t.mode = 2; });
    rows.row<Disintegrate>(
        Preset::Disintegrate, Preset::Disintegrate_Desc, ARTISTIC, [](Disintegrate& t) { t.size = 2; });
    rows.row<Shatter>(Preset::ShatterLargeCenter, Preset::ShatterLargeCenter_Desc, ARTISTIC, [](Shatter& t) {
        t.size = 2;
        t.dir = 0;
    });
    rows.row<Shatter>(Preset::ShatterLargeDown, Preset::ShatterLargeDown_Desc, ARTISTIC, [](Shatter& t) {
        t.size = 2;
        t.dir = 2;
    });
    rows.row<Shatter>(Preset::ShatterMediumCenter, Preset::ShatterMediumCenter_Desc, ARTISTIC, [](Shatter& t) {
        t.size = 4;
        t.dir = 0;
    });
    rows.row<Shatter>(Preset::ShatterSmallUp, Preset::ShatterSmallUp_Desc, ARTISTIC, [](Shatter& t) {
        t.size = 8;
        t.dir = 1;
    });
    rows.row<RippleSmooth>(Preset::RippleSmoothSmooth, Preset::RippleSmoothSmooth_Desc, RIPPLE, [](RippleSmooth& t) {
        t.freq = 30;
        t.ampl = 60;
    });
    rows.row<Pinwheel>(Preset::Pinwheel13, Preset::Pinwheel13_Desc, WARP, [](Pinwheel& t) {
        t.num = 13;
        t.freq = 50;
        t.ampl = 50;
        t.smooth = 100;
    });
    rows.row<Pinwheel>(Preset::Pinwheel5, Preset::Pinwheel5_Desc, WARP, [](Pinwheel& t) {
        t.num = 5;
        t.freq = 50;
        t.ampl = 50;
        t.smooth = 100;
    });
    rows.row<Roll>(Preset::RollLeft, Preset::RollLeft_Desc, ARTISTIC, [](Roll& t) {
        t.size = 10;
        t.dir = 0;
        t.type = 0;
    });
    rows.row<Roll>(Preset::RollThickUnrollDown, Preset::RollThickUnrollDown_Desc, ARTISTIC, [](Roll& t) {
        t.size = 18;
        t.dir = 3;
        t.type = 1;
    });
    rows.row<Twist>(Preset::TwistDown, Preset::TwistDown_Desc, WARP, [](Twist& t) { t.type = 0; });
    rows.row<Twist>(Preset::TwistLeft, Preset::TwistLeft_Desc, WARP, [](Twist& t) { t.type = 1; });
    rows.row<Twist>(Preset::TwistLeftDown, Preset::TwistLeftDown_Desc, WARP, [](Twist& t) { t.type = 2; });
    rows.row<Twist>(Preset::TwistLeftUp, Preset::TwistLeftUp_Desc, WARP, [](Twist& t) { t.type = 3; });
    rows.row<Twist>(Preset::TwistRight, Preset::TwistRight_Desc, WARP, [](Twist& t) { t.type = 4; });
    rows.row<Twist>(Preset::TwistRightDown, Preset::TwistRightDown_Desc, WARP, [](Twist& t) { t.type = 5; });
    rows.row<Twist>(Preset::TwistRightUp, Preset::TwistRightUp_Desc, WARP, [](Twist& t) { t.type = 6; });
    rows.row<Twist>(Preset::TwistUp, Preset::TwistUp_Desc, WARP, [](Twist& t) { t.type = 7; });
    rows.row<Waterbrush>(Preset::WaterbrushSmooth, Preset::WaterbrushSmooth_Desc, ARTISTIC, [](Waterbrush& t) {
        t.angle = -45;
        t.size = 45;
        t.rough = 0;
        t.type = 0;
    });
    rows.row<Waterbrush>(Preset::WaterbrushRough, Preset::WaterbrushRough_Desc, ARTISTIC, [](Waterbrush& t) {
        t.angle = 45;
        t.size = 45;
        t.rough = 30;
        t.type = 1;
    });
    rows.row<Pageturn>(Preset::PageturnLeftUp, Preset::PageturnLeftUp_Desc, ARTISTIC, [](Pageturn& t) {
        t.dir = 0;
        t.type = 0;
    });
    rows.row<Pageturn>(Preset::PageturnRightUp, Preset::PageturnRightUp_Desc, ARTISTIC, [](Pageturn& t) {
        t.dir = 1;
        t.type = 0;
    });
    rows.row<Pageturn>(Preset::Pageturn2LeftUp, Preset::Pageturn2LeftUp_Desc, ARTISTIC, [](Pageturn& t) {
        t.dir = 0;
        t.type = 1;
    });
    rows.row<Pageturn>(Preset::Pageturn2RightUp, Preset::Pageturn2RightUp_Desc, ARTISTIC, [](Pageturn& t) {
        t.dir = 1;
        t.type = 1;
    });
    rows.row<Pixels>(Preset::Pixels1, Preset::Pixels1_Desc, ARTISTIC, [](Pixels& t) { t.type = 0; });
    rows.row<Pixels>(Preset::Pixels2, Preset::Pixels2_Desc, ARTISTIC, [](Pixels& t) { t.type = 1; });
    rows.row<Flash>(Preset::Flash, Preset::Flash_Desc, ARTISTIC);
    rows.row<Cube>(Preset::Cube, Preset::Cube_Desc, GEOMETRIC);
    rows.row<Cross>(Preset::Cross1, Preset::Cross1_Desc, GEOMETRIC, [](Cross& t) { t.cross2 = false; });
    rows.row<Cross>(Preset::Cross2, Preset::Cross2_Desc, GEOMETRIC, [](Cross& t) { t.cross2 = true; });
    rows.row<Spin>(Preset::SpinIn, Preset::SpinIn_Desc, ZOOM, [](Spin& t) { t.mode = 0; });
    rows.row<Spin>(Preset::SpinOut, Preset::SpinOut_Desc, ZOOM, [](Spin& t) { t.mode = 1; });
    rows.row<Pieces>(Preset::Pieces, Preset::Pieces_Desc, BLOCKS);
    rows.row<Puzzle>(Preset::PuzzleLeft, Preset::PuzzleLeft_Desc, BLOCKS, [](Puzzle& t) { t.mode = 0; });
    rows.row<Puzzle>(Preset::PuzzleRight, Preset::PuzzleRight_Desc, BLOCKS, [](Puzzle& t) { t.mode = 1; });
    rows.row<Puzzle>(Preset::PuzzleMiddle, Preset::PuzzleMiddle_Desc, BLOCKS, [](Puzzle& t) { t.mode = 2; });
    rows.row<Puzzle>(Preset::PuzzleCircle, Preset::PuzzleCircle_Desc, BLOCKS, [](Puzzle& t) { t.mode = 3; });
    rows.row<Mosaic>(Preset::Mosaic, Preset::Mosaic_Desc, BLOCKS);
}

} // namespace

Registrator& Registrator::instance()
{
    static Registrator registrator;
    return registrator;
}

Registrator::Registrator()
    : PubSub::Agent("TransitionRegistrator")
{
    // The pack query names the type and no object.
    subscribeAll(typeid(Transition::Object).name());
}

Registrator::~Registrator() = default;

void Registrator::registerTransitions()
{
    registerTransitions(Configuration::disabledPresets, Configuration::featuredPresets);
}

void Registrator::registerTransitions(std::set<std::string> const& disabled, std::set<std::string> const& featured)
{
    publish(EditorCollection::RegisterCategoriesRequest<Transition::Object>(
        CollectionID::TRANSITIONS, Configuration::transitionCategories, FEATURED));

    if (CollectionProbe(kProbeAgent, CollectionID::TRANSITIONS).found) {
        Rows rows(
            CollectionID::TRANSITIONS, kStatus,
            [](std::string const& name) { return pictures().take(QString::fromStdString(name)); },
            [this](auto const& request) { publish(request); }, disabled, featured, FEATURED);
        publishTable(rows);
    } else {
        LOG(WARNING) << "No \"" << CollectionID::TRANSITIONS
                     << "\" collection: the transition presets are not registered";
    }

    // After the last row, each list replacing what its pack held.
    m_packs[Crossfades] = {Preset::Crossfade};
    m_packs[SimpleTransitions] = {Preset::Crossfade, Preset::PushRight, Preset::PushLeft, Preset::PushDown,
        Preset::PushUp, Preset::DirectCrossFadeUp, Preset::DirectCrossFadeRightUp, Preset::DirectCrossFadeRight,
        Preset::DirectCrossFadeDown, Preset::DirectCrossFadeLeft, Preset::DirectCrossFadeLeftUp};
    m_packs[GeometricTransitions] = {Preset::CircleOut, Preset::CircleIn, Preset::BarnDoorCorners,
        Preset::BarnDoorHorisontal, Preset::BarnDoorVertical, Preset::BlindsDown, Preset::SlideRight, Preset::SlideDown,
        Preset::SlideRightDown, Preset::Cross1, Preset::Cross2, Preset::Cube};
    m_packs[ArtisticTransitions]
        = {Preset::WaterbrushRough, Preset::WaterbrushSmooth, Preset::PageturnRightUp, Preset::PageturnLeftUp,
            Preset::Pageturn2RightUp, Preset::Pageturn2LeftUp, Preset::RollLeft, Preset::RollThickUnrollDown,
            Preset::Origami4PleatsRight, Preset::OrigamiValley, Preset::Origami2Flaps, Preset::SnakeThinSharp,
            Preset::SnakeMidThickSmooth, Preset::SnakeTickSmooth, Preset::Flash, Preset::Pixels1, Preset::Pixels2};
}

void Registrator::notify(Details::TransitionsPackRequest const& request)
{
    auto it = m_packs.find(request.pack);
    request.presetNames = it == m_packs.end() ? std::vector<std::string>() : it->second;
}

} // namespace Transition
