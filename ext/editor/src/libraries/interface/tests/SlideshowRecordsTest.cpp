#include "ArchiveTestRecords.h"

#include "Media/File.h"
#include "Slideshow/Audio.h"
#include "Slideshow/Object.h"
#include "Slideshow/Slide.h"
#include "Types/String.h"

#include <gtest/gtest.h>

#include <typeinfo>

using namespace ArchiveTest;

TEST(SlideshowRecords, Defaults)
{
    Slideshow::Object const show;
    EXPECT_TRUE(show.slides.empty());
    EXPECT_TRUE(show.audios.empty());
    EXPECT_EQ(show.slideDefaultDuration, 4000);
    EXPECT_EQ(show.slideMinDuration, 2000);
    EXPECT_EQ(show.transitionMaxDuration, 2000);
    EXPECT_EQ(show.slideshowDuration, 0);
    EXPECT_EQ(show.transitionPack, 0);
    EXPECT_TRUE(show.adjustSlidesToBeats);

    Slideshow::Audio const audio;
    EXPECT_EQ(audio.length, 0);
    EXPECT_EQ(audio.volume, 100);
    EXPECT_EQ(audio.name, nullptr);
}

TEST(SlideshowRecords, RemoveSlideRemovesEveryOccurrenceOnly)
{
    Slideshow::Slide a, b, c;
    Slideshow::Object show;
    show.slides = {&a, &b, &a, &c};
    show.removeSlide(&a);
    EXPECT_EQ(show.slides, (std::deque<Slideshow::Slide const*> {&b, &c}));
    show.removeSlide(&a);
    EXPECT_EQ(show.slides, (std::deque<Slideshow::Slide const*> {&b, &c}));

    Slideshow::Audio x, y;
    show.audios = {&x, &y, &x};
    show.removeAudio(&x);
    EXPECT_EQ(show.audios, (std::deque<Slideshow::Audio const*> {&y}));
}

TEST(SlideshowRecords, CopyAndMoveAssignment)
{
    Slideshow::Slide slide;
    Slideshow::Audio audio;
    Slideshow::Object source;
    source.slides = {&slide};
    source.audios = {&audio};
    source.slideDefaultDuration = 5000;
    source.slideshowDuration = 12000;

    Slideshow::Object const copy(source);
    EXPECT_NE(copy.id, source.id);
    EXPECT_EQ(copy.slides, source.slides);
    EXPECT_EQ(copy.slideshowDuration, 12000);

    Slideshow::Object target;
    Serialize::ObjectId const targetId = target.id;
    target = std::move(source);
    EXPECT_EQ(target.id, targetId);
    EXPECT_EQ(target.slides.size(), 1u);
    EXPECT_EQ(target.audios.size(), 1u);
    EXPECT_EQ(target.slideDefaultDuration, 5000);
    EXPECT_EQ(target.slideshowDuration, 12000);
    EXPECT_TRUE(source.slides.empty());
    EXPECT_TRUE(source.audios.empty());
}

TEST(SlideshowRecords, RoundTripKeepsArchivedFieldsOnly)
{
    Types::String const title(QStringLiteral("song"));
    Media::File file;
    Slideshow::Slide slide; // no name
    slide.file = &file;
    slide.angle = 270;
    slide.duration = 3500;
    slide.isBroken = true;
    Slideshow::Audio audio;
    audio.name = &title;
    audio.file = &file;
    audio.startPosition = 100;
    audio.endPosition = 9000;
    audio.length = 60000;
    audio.volume = 40;
    Slideshow::Object show;
    show.slides = {&slide};
    show.audios = {&audio};
    show.transitionPack = Transition::GeometricTransitions;
    show.adjustSlidesToBeats = false;
    show.slideshowDuration = 777;

    Serialize::ObjectStorage storage;
    auto* copy = dynamic_cast<Slideshow::Object*>(read(write(&show), storage));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transitionPack, Transition::GeometricTransitions);
    EXPECT_FALSE(copy->adjustSlidesToBeats);
    EXPECT_EQ(copy->slideshowDuration, 0);
    ASSERT_EQ(copy->slides.size(), 1u);
    ASSERT_EQ(copy->audios.size(), 1u);
    Slideshow::Slide const* s = copy->slides[0];
    Slideshow::Audio const* a = copy->audios[0];
    EXPECT_EQ(s->name, nullptr);
    EXPECT_EQ(s->angle, 270);
    EXPECT_EQ(s->duration, 3500);
    EXPECT_TRUE(s->isBroken);
    ASSERT_NE(s->file, nullptr);
    EXPECT_EQ(s->file, a->file);
    ASSERT_NE(a->name, nullptr);
    EXPECT_EQ(*a->name, QStringLiteral("song"));
    EXPECT_EQ(a->startPosition, 100);
    EXPECT_EQ(a->endPosition, 9000);
    EXPECT_EQ(a->length, 0);
    EXPECT_EQ(a->volume, 100);
    deleteGraph(copy);
}

TEST(SlideshowRecords, FileOfAnotherTypeIsABadCast)
{
    Slideshow::Slide slide;
    Slideshow::Audio notAFile;
    Node holder;
    holder.next = nullptr;
    holder.any = &slide;
    holder.children = {};
    Slideshow::Object show;
    show.slides = {&slide};
    show.audios = {&notAFile};
    QByteArray bytes = write(&show);
    bytes.replace(QStringLiteral("<file type=\"ObjectRef\" value=\"0\"/>").toUtf8(),
        QStringLiteral("<file type=\"ObjectRef\" value=\"%1\"/>").arg(notAFile.id).toUtf8());
    Serialize::ObjectStorage storage;
    EXPECT_THROW(read(bytes, storage), std::bad_cast);
}
