#include "ArchiveTestRecords.h"

#include "Animation/Item.h"
#include "Animation/KeyValue.h"
#include "Autotest/Object.h"
#include "BeatDetection/Object.h"
#include "Capture/Audio.h"
#include "Composition/Marker.h"
#include "Composition/Object.h"
#include "Composition/Range.h"
#include "Connection/RawObject.h"
#include "Device/Output.h"
#include "Effect/AudioEqualizer.h"
#include "Effect/AudioNoiseSuppress.h"
#include "Effect/AutoEnhance.h"
#include "Effect/ChromaKey.h"
#include "Effect/Crop.h"
#include "Effect/Cutaway.h"
#include "Effect/ManualEnhance.h"
#include "Effect/MaskConceal.h"
#include "Effect/MaskHighlight.h"
#include "Effect/Object.h"
#include "Effect/Opacity.h"
#include "Effect/PictureInPicture.h"
#include "Effect/SideBySide.h"
#include "Effect/Transpose.h"
#include "Envelope/TransformationInterpolator.h"
#include "Film/Object.h"
#include "FilmStrip/Object.h"
#include "Import/Object.h"
#include "Media/Audio.h"
#include "Media/File.h"
#include "Media/OverlaySource.h"
#include "Media/Video.h"
#include "Overlay/Item.h"
#include "Overlay/Preset.h"
#include "Package/Object.h"
#include "Playback/Object.h"
#include "Preview/Object.h"
#include "Report/Progress.h"
#include "Selection/Set.h"
#include "Serialize/ObjectFactory.h"
#include "Slideshow/Audio.h"
#include "Slideshow/Object.h"
#include "Slideshow/Slide.h"
#include "Stabilization/Object.h"
#include "State/ExportState.h"
#include "State/LoadState.h"
#include "State/Object.h"
#include "StaticPreview/ImageObject.h"
#include "StaticPreview/Object.h"
#include "StaticPreview/WaveformObject.h"
#include "Stream/Object.h"
#include "Task/Object.h"
#include "Timeline/Clip.h"
#include "Timeline/ClipTiming.h"
#include "Timeline/Link.h"
#include "Timeline/Object.h"
#include "Transformation/Object.h"
#include "Transition/Object.h"
#include "Types/ClipInfo.h"
#include "Types/Pen.h"
#include "Types/Rect.h"
#include "Types/Transform.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <typeinfo>

namespace {

struct RegistryRow
{
    char const* name;
    std::type_info const& type;
    // Checks the defaults that matter for the record; may be empty.
    std::function<void(Serialize::ISerializable const&)> defaults;
};

template <class R> RegistryRow row(char const* name, std::function<void(R const&)> defaults = {})
{
    std::function<void(Serialize::ISerializable const&)> check;
    if (defaults)
        check = [defaults](Serialize::ISerializable const& record) { defaults(dynamic_cast<R const&>(record)); };
    return RegistryRow {name, typeid(R), check};
}

} // namespace

// Every model record of the registry (the catalogue containers, persistent items and the editor
// record register with their own code) is created from its archive type name with its defaults.
TEST(RegistryRecords, EveryArchiveTypeNameCreatesItsRecordWithItsDefaults)
{
    RegistryRow const rows[] = {
        row<Composition::Object>("Composition::Object"),
        row<Transition::Object>("Transition::Object",
            [](Transition::Object const& t) {
                EXPECT_EQ(t.id, 0u);
                EXPECT_EQ(t.strategy, Transition::Smart);
            }),
        row<Effect::Object>("Effect::Object", [](Effect::Object const& e) { EXPECT_EQ(e.uniqueId, 0u); }),
        row<Effect::Transpose>("Effect::Transpose",
            [](Effect::Transpose const& e) {
                EXPECT_EQ(e.id, 35u);
                EXPECT_EQ(e.uniqueId, 35u);
                EXPECT_EQ(e.tag, "effect_transpose");
            }),
        // The effects of the clip tool panels and the scene tools, and the areas of the masks.
        row<Effect::AutoEnhance>("Effect::AutoEnhance"),
        row<Effect::PictureInPicture>("Effect::PictureInPicture"),
        row<Effect::SideBySide>("Effect::SideBySide"),
        row<Effect::Cutaway>("Effect::Cutaway"),
        row<Effect::ChromaKey>("Effect::ChromaKey"),
        row<Effect::ManualEnhance>("Effect::ManualEnhance"),
        row<Effect::Opacity>("Effect::Opacity"),
        row<Effect::Crop>("Effect::Crop"),
        row<Effect::AudioEqualizer>("Effect::AudioEqualizer",
            [](Effect::AudioEqualizer const& e) {
                EXPECT_EQ(e.type(), Effect::Audio);
                EXPECT_EQ(e.impl(), 1);
            }),
        row<Effect::MaskConceal>("Effect::MaskConceal"),
        row<Effect::FrameConceal>("Effect::FrameConceal"),
        row<Effect::MaskHighlight>("Effect::MaskHighlight"),
        row<Effect::FrameHighlight>("Effect::FrameHighlight"),
        row<Effect::AudioNoiseSuppress>("Effect::AudioNoiseSuppress",
            [](Effect::AudioNoiseSuppress const& e) { EXPECT_EQ(e.type(), Effect::Audio); }),
        row<StaticPreview::Object>(
            "StaticPreview::Object", [](StaticPreview::Object const& p) { EXPECT_EQ(p.type, 0); }),
        row<StaticPreview::ImageObject>("StaticPreview::ImageObject",
            [](StaticPreview::ImageObject const& p) {
                EXPECT_EQ(p.type, 1);
                EXPECT_EQ(p.image, nullptr);
            }),
        row<StaticPreview::WaveformObject>("StaticPreview::WaveformObject",
            [](StaticPreview::WaveformObject const& p) {
                EXPECT_EQ(p.type, 2);
                EXPECT_EQ(p.waveform, nullptr);
            }),
        row<Timeline::Link>("Timeline::Link"),
        row<Timeline::ClipTiming>("Timeline::ClipTiming"),
        row<Timeline::Clip>("Timeline::Clip"),
        row<Timeline::Object>("Timeline::Object"),
        row<Slideshow::Slide>("Slideshow::Slide"),
        row<Slideshow::Audio>("Slideshow::Audio", [](Slideshow::Audio const& a) { EXPECT_EQ(a.volume, 100); }),
        row<Slideshow::Object>("Slideshow::Object",
            [](Slideshow::Object const& s) {
                EXPECT_EQ(s.slideDefaultDuration, 4000);
                EXPECT_TRUE(s.adjustSlidesToBeats);
            }),
        row<Types::Transform>("Types::Transform"),
        row<Types::Rect>("Types::Rect"),
        row<Types::Pen>("Types::Pen"),
        row<Types::ClipInfo>("Types::ClipInfo"),
        row<Overlay::Item>("Overlay::Item",
            [](Overlay::Item const& i) {
                EXPECT_TRUE(i.editable);
                EXPECT_EQ(i.outline.color, 0xff000000u);
            }),
        row<Overlay::Preset>("Overlay::Preset", [](Overlay::Preset const& p) { EXPECT_EQ(p.scriptSpeed, 1.0); }),
        row<Capture::Audio>("Capture::Audio",
            [](Capture::Audio const& c) {
                EXPECT_EQ(c.quality, 5);
                EXPECT_EQ(c.volume, 100);
            }),
        row<Import::Object>(
            "Import::Object", [](Import::Object const& i) { EXPECT_EQ(i.kind, Import::Object::Sound); }),
        row<BeatDetection::Object>("BeatDetection::Object"),
        row<Transformation::Object>("Transformation::Object"),
        row<Autotest::Object>("Autotest::Object",
            [](Autotest::Object const& a) {
                EXPECT_EQ(a.currentAction, Autotest::ActionType::ExitEditor);
                EXPECT_EQ(a.frameCount, 3);
            }),
        row<Report::Progress>("Report::Progress"),
        row<Stabilization::Object>("Stabilization::Object"),
        row<Film::Object>("Film::Object", [](Film::Object const& f) { EXPECT_EQ(f.expectedDuration, 5000); }),
        row<FilmStrip::Object>("FilmStrip::Object",
            [](FilmStrip::Object const& s) {
                EXPECT_EQ(s.width, 100);
                EXPECT_EQ(s.height, 100);
            }),
        row<Package::Object>("Package::Object", [](Package::Object const& p) { EXPECT_TRUE(p.overlays.empty()); }),
        row<Composition::Marker>("Marker"),
        row<Composition::Range>("Range"),
        row<Connection::RawObject>("Connection"),
        row<Device::Output<Media::Video>>("VideoOutput"),
        row<Device::Output<Media::Audio>>("AudioOutput"),
        row<Media::Audio>("Audio"),
        row<Media::Video>("Video"),
        row<Media::File>("File"),
        row<Media::File::Track>("Track"),
        row<Media::File::Track::Video>("VideoTrack"),
        row<Media::File::Track::Audio>("AudioTrack"),
        row<Media::OverlaySource>("OverlaySource"),
        row<Playback::Object>("Playback", [](Playback::Object const& p) { EXPECT_EQ(p.state, 0); }),
        row<Task::Object>("Task"),
        row<Animation::KeyValue<double>>("AnimationDoubleKeyValue"),
        row<Animation::KeyValue<Transformation::Object>>("AnimationTransformationKeyValue"),
        row<Animation::VolumeEnvelope>("VolumeEnvelope"),
        row<Animation::TransformationEnvelope>("TransformationEnvelope"),
        row<Selection::Set<Timeline::Clip>>("ClipSelectionSet"),
        row<State::Object<Timeline::Object>>("State"),
        row<State::LoadState<Timeline::Object>>("LoadState"),
        row<State::ExportState<Timeline::Object>>("ExportState",
            [](State::ExportState<Timeline::Object> const& e) { EXPECT_EQ(e.outputAudio.sampleFormat, -1); }),
        row<Stream::AudioObject>("StreamObjectAudio"),
        row<Stream::VideoObject>("StreamObjectVideo"),
        row<Preview::TransitionPreview>("TransitionPreview"),
        row<Preview::OverlayPreview>("OverlayPreview"),
        row<Preview::EffectPreview>("EffectPreview"),
        row<Preview::ImportPreview>("ImportPreview"),
        row<Preview::FilePreview>("FilePreview",
            [](Preview::FilePreview const& p) {
                EXPECT_EQ(p.duration, 0);
                EXPECT_EQ(p.target, nullptr);
            }),
    };

    Serialize::ObjectFactory factory;
    for (auto const& r : rows) {
        SCOPED_TRACE(r.name);
        std::unique_ptr<Serialize::ISerializable> first(factory.CreateObject(r.name));
        std::unique_ptr<Serialize::ISerializable> second(factory.CreateObject(r.name));
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(typeid(*first), r.type);
        EXPECT_EQ(first->GetNameInArchive(), r.name);
        EXPECT_NE(first->id, second->id);
        if (r.defaults)
            r.defaults(*first);
    }
}
