#include "ArchiveTestRecords.h"
#include "BodyOutline.h"

#include "Film/AudioAddRequest.h"
#include "Film/Object.h"
#include "FilmStrip/Object.h"
#include "Serialize/ObjectFactory.h"
#include "Timeline/Clip.h"
#include "Timeline/Object.h"
#include "Types/Image.h"
#include "Types/String.h"

#include <QColor>

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

using BodyOutline::bodyOf;

TEST(FilmRecords, NewRecordsWriteTheirDefaultsInArchiveOrder)
{
    struct
    {
        char const* name;
        QStringList body;
    } const cases[] = {
        {"Film::Object",
            {"timelineBindings type=Array size=0", "clipBindings type=Array size=0", "clip2strip type=Array size=0",
                "expectedDuration type=int64_t value=5000", "audioBalance type=int32_t value=0",
                "fitDurationToAudio type=bool value=0"}},
        {"FilmStrip::Object",
            {"source type=ObjectRef value=0", "width type=int32_t value=100", "height type=int32_t value=100",
                "frames type=Array size=0"}},
    };
    Serialize::ObjectFactory factory;
    for (auto const& c : cases) {
        std::unique_ptr<Serialize::ISerializable> record(factory.CreateObject(c.name));
        ASSERT_NE(record, nullptr) << c.name;
        EXPECT_EQ(record->GetNameInArchive(), c.name);
        EXPECT_EQ(bodyOf(*record), c.body) << c.name;
    }
    EXPECT_EQ(Film::Object::MIN_DURATION, 5000);
}

TEST(FilmRecords, BindingsAndStripsRoundTripAsReferences)
{
    Timeline::Object project;
    Timeline::Object wizard;
    Timeline::Clip clip;
    Timeline::Clip bound;
    FilmStrip::Object strip;
    QPixmap pixmap(2, 2);
    pixmap.fill(QColor(Qt::blue));
    Types::Image const frame(pixmap);
    strip.width = 64;
    strip.frames = {{0, &frame}, {500, nullptr}};

    Film::Object film;
    film.timelineBindings = {{&wizard, &project}};
    film.clipBindings = {{&clip, &bound}};
    film.clip2strip = {{&clip, &strip}};
    film.expectedDuration = 30000;
    film.audioBalance = -40;
    film.fitDurationToAudio = true;

    QMap<QString, QByteArray> contents;
    QByteArray const bytes = ArchiveTest::write(&film, contents);
    QStringList const stripBody = BodyOutline::body(bytes, strip);
    ASSERT_EQ(stripBody.size(), 10) << stripBody.join('|').toStdString();
    EXPECT_EQ(stripBody[9], "    Value type=ImageRef ref=Empty") << "a null frame keeps its place";

    Serialize::ObjectStorage storage;
    auto* back = dynamic_cast<Film::Object*>(ArchiveTest::read(bytes, contents, storage));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->expectedDuration, 30000);
    EXPECT_EQ(back->audioBalance, -40);
    EXPECT_TRUE(back->fitDurationToAudio);
    ASSERT_EQ(back->timelineBindings.size(), 1u);
    ASSERT_EQ(back->clipBindings.size(), 1u);
    ASSERT_EQ(back->clip2strip.size(), 1u);
    Timeline::Clip const* readClip = back->clipBindings.begin()->first;
    EXPECT_EQ(back->clip2strip.begin()->first, readClip) << "one clip read once, referred to twice";
    FilmStrip::Object const* readStrip = back->clip2strip.begin()->second;
    ASSERT_NE(readStrip, nullptr);
    EXPECT_EQ(readStrip->width, 64);
    ASSERT_EQ(readStrip->frames.size(), 2u);
    ASSERT_NE(readStrip->frames.at(0), nullptr);
    EXPECT_EQ(readStrip->frames.at(0)->size(), QSize(2, 2));
    EXPECT_EQ(readStrip->frames.at(500), nullptr);
    ArchiveTest::deleteGraph(back);
}

TEST(FilmRecords, CopyTakesANewIdAndPointsToTheSameRecords)
{
    Timeline::Clip clip;
    FilmStrip::Object strip;
    Film::Object film;
    film.clip2strip = {{&clip, &strip}};
    film.expectedDuration = 8000;
    Film::Object const copy(film);
    EXPECT_NE(copy.id, film.id);
    EXPECT_EQ(copy.clip2strip, film.clip2strip);
    EXPECT_EQ(copy.expectedDuration, 8000);

    strip.frames = {{10, nullptr}};
    FilmStrip::Object const stripCopy(strip);
    EXPECT_NE(stripCopy.id, strip.id);
    EXPECT_EQ(stripCopy.frames, strip.frames);
}

TEST(FilmRecords, StripSourceOfAnotherTypeIsABadCast)
{
    Timeline::Clip clip;
    FilmStrip::Object strip;
    Film::Object film;
    film.clip2strip = {{&clip, &strip}};
    QByteArray bytes = ArchiveTest::write(&film);
    bytes.replace(QByteArray("<source type=\"ObjectRef\" value=\"0\"/>"),
        QStringLiteral("<source type=\"ObjectRef\" value=\"%1\"/>").arg(clip.id).toUtf8());
    Serialize::ObjectStorage storage;
    EXPECT_THROW(ArchiveTest::read(bytes, storage), std::bad_cast);
}

TEST(FilmRecords, AudioAddRequestIsRoutedToItsTimeline)
{
    Timeline::Object timeline;
    Types::String const path(QStringLiteral("/music/a.mp3"));
    Film::AudioAddRequest const request(&timeline, &path);
    EXPECT_EQ(request.routingObject(), static_cast<PubSub::Object const*>(&timeline));
    EXPECT_EQ(request.path, &path);
    EXPECT_EQ(request.index, -1);
}
