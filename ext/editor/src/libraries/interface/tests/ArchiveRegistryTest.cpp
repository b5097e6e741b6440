#include "ArchiveTestRecords.h"

#include "Media/File.h"
#include "Serialize/ObjectFactory.h"
#include "Serialize/StaticData.h"
#include "Slideshow/Audio.h"
#include "Slideshow/Object.h"
#include "Slideshow/Slide.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

using Serialize::ObjectFactory;

namespace {
std::string domainErrorOf(std::function<void()> const& action)
{
    try {
        action();
    } catch (std::domain_error const& error) {
        return error.what();
    }
    return "no error";
}
} // namespace

TEST(ArchiveRegistry, CreatesRegisteredRecordsWithDefaultsAndNewIds)
{
    ObjectFactory const factory;
    std::unique_ptr<Serialize::ISerializable> first(factory.CreateObject("File"));
    std::unique_ptr<Serialize::ISerializable> second(factory.CreateObject("File"));
    ASSERT_NE(dynamic_cast<Media::File*>(first.get()), nullptr);
    EXPECT_NE(first.get(), second.get());
    EXPECT_NE(first->id, second->id);

    struct
    {
        char const* name;
        bool (*isRightClass)(Serialize::ISerializable*);
    } const cases[] = {
        {"Slideshow::Object",
            [](Serialize::ISerializable* o) { return dynamic_cast<Slideshow::Object*>(o) != nullptr; }},
        {"Slideshow::Slide", [](Serialize::ISerializable* o) { return dynamic_cast<Slideshow::Slide*>(o) != nullptr; }},
        {"Slideshow::Audio", [](Serialize::ISerializable* o) { return dynamic_cast<Slideshow::Audio*>(o) != nullptr; }},
        {"Predeclare", [](Serialize::ISerializable* o) { return o->GetNameInArchive() == "Predeclare"; }},
        {"Predeclarator", [](Serialize::ISerializable* o) { return o->GetNameInArchive() == "Predeclarator"; }},
    };
    for (auto const& c : cases) {
        std::unique_ptr<Serialize::ISerializable> object(factory.CreateObject(c.name));
        EXPECT_TRUE(c.isRightClass(object.get())) << c.name;
        EXPECT_EQ(object->GetNameInArchive(), c.name);
    }
}

// What a project file names is what it gets: every type name of the archive makes a record that gives the
// same name back.
TEST(ArchiveRegistry, EveryTypeNameCreatesARecordOfThatName)
{
    ObjectFactory const factory;
    for (char const* name :
        {"AnimationDoubleKeyValue", "AnimationTransformationKeyValue", "Audio", "AudioOutput", "AudioTrack",
            "Autotest::Object", "BeatDetection::Object", "Capture::Audio", "ClipSelectionSet", "Composition::Object",
            "Connection", "Editor::Object", "Effect::ChromaKey", "Effect::Crop", "Effect::Cutaway",
            "Effect::FrameConceal", "Effect::FrameHighlight", "Effect::MaskConceal", "Effect::MaskHighlight",
            "Effect::Object", "Effect::Opacity", "Effect::PictureInPicture", "Effect::SideBySide", "Effect::Transpose",
            "EffectPreview", "ExportState", "File", "FilePreview", "Film::Object", "FilmStrip::Object",
            "Import::Object", "ImportPreview", "LoadState", "Marker", "Overlay::Item", "Overlay::Preset",
            "OverlayPreview", "OverlaySource", "Package::Object", "Playback", "Predeclare", "Predeclarator", "Range",
            "Report::Progress", "Slideshow::Audio", "Slideshow::Object", "Slideshow::Slide", "Stabilization::Object",
            "State", "StaticPreview::ImageObject", "StaticPreview::Object", "StaticPreview::WaveformObject",
            "StreamObjectAudio", "StreamObjectVideo", "Task", "Timeline::Clip", "Timeline::ClipTiming",
            "Timeline::Link", "Timeline::Object", "Track", "TransformationEnvelope", "Transformation::Object",
            "Transition::Object", "TransitionPreview", "Types::ClipInfo", "Types::Pen", "Types::Rect",
            "Types::Transform", "Video", "VideoOutput", "VideoTrack", "VolumeEnvelope"}) {
        std::unique_ptr<Serialize::ISerializable> const object(factory.CreateObject(name));
        ASSERT_NE(object, nullptr) << name;
        EXPECT_EQ(object->GetNameInArchive(), name);
    }
}

TEST(ArchiveRegistry, UnknownNamesAreDomainErrorsAndCompareWithCase)
{
    ObjectFactory const factory;
    EXPECT_EQ(domainErrorOf([&] { delete factory.CreateObject("Media::File"); }),
        "Unregistred object type detected: Media::File");
    EXPECT_EQ(domainErrorOf([&] { delete factory.CreateObject("file"); }), "Unregistred object type detected: file");
    ObjectFactory handle;
    EXPECT_EQ(
        domainErrorOf([&] { handle.UnregisterType("NoSuchType"); }), "Unregistred object type detected: NoSuchType");
}

TEST(ArchiveRegistry, DuplicateRegistrationKeepsTheFirstCreator)
{
    ObjectFactory factory;
    auto* duplicate = new ArchiveTest::Part::Creator;
    EXPECT_EQ(domainErrorOf([&] { factory.RegisterType("Slideshow::Slide", duplicate); }),
        "Some class already registered with name Slideshow::Slide");
    delete duplicate; // not taken
    std::unique_ptr<Serialize::ISerializable> object(factory.CreateObject("Slideshow::Slide"));
    EXPECT_NE(dynamic_cast<Slideshow::Slide*>(object.get()), nullptr);
}

TEST(ArchiveRegistry, UnregisterThenRegisterAgain)
{
    ObjectFactory factory;
    std::unique_ptr<Serialize::BaseCreator> const creator(new ArchiveTest::Part::Creator);
    factory.RegisterType("ArchiveTest::Temporary", creator.get());
    std::unique_ptr<Serialize::ISerializable> const first(factory.CreateObject("ArchiveTest::Temporary"));
    EXPECT_NE(first, nullptr);

    // Unregistering hands the creator back to its owner here.
    factory.UnregisterType("ArchiveTest::Temporary");
    EXPECT_EQ(domainErrorOf([&] { delete factory.CreateObject("ArchiveTest::Temporary"); }),
        "Unregistred object type detected: ArchiveTest::Temporary");
    factory.RegisterType("ArchiveTest::Temporary", new ArchiveTest::Part::Creator);
    std::unique_ptr<Serialize::ISerializable> object(factory.CreateObject("ArchiveTest::Temporary"));
    EXPECT_NE(dynamic_cast<ArchiveTest::Part*>(object.get()), nullptr);
}

TEST(ArchiveRegistry, ClipboardTypes)
{
    EXPECT_EQ(StaticData::transitionMimeType, QStringLiteral("x-application/TransitionObject-serialized"));
    EXPECT_EQ(StaticData::overlayMimeType, QStringLiteral("x-application/OverlayPreset-serialized"));
    EXPECT_EQ(StaticData::audioEffectMimeType, QStringLiteral("x-application/AudioEffectObject-serialized"));
    EXPECT_EQ(StaticData::videoEffectMimeType, QStringLiteral("x-application/VideoEffectObject-serialized"));
    EXPECT_EQ(StaticData::importMimeType, QStringLiteral("x-application/ImportObject-serialized"));
}
