#include "ArchiveTestRecords.h"
#include "RecordBodies.h"

#include "Composition/Marker.h"
#include "Composition/Object.h"
#include "Composition/Range.h"
#include "Media/Audio.h"
#include "Media/Video.h"

#include <gtest/gtest.h>

#include <typeinfo>

using RecordBodies::create;
using RecordBodies::maskedBodyOf;

TEST(CompositionRecords, RegisteredRecordsWriteTheirDefaultsInArchiveOrder)
{
    RecordBodies::DefaultBody const cases[] = {
        {"Composition::Object",
            {"marker type=ObjectRef value=0", "markers type=Array size=0", "range type=ObjectRef value=0",
                "ranges type=Array size=0", "video type=ObjectRef value=0", "videos type=Array size=0",
                "audio type=ObjectRef value=0", "audios type=Array size=0"}},
        {"Range",
            {"parent type=ObjectRef value=0", "from type=int64_t value=0", "to type=int64_t value=0",
                "level type=int32_t value=0", "zValue type=int32_t value=0", "enabled type=bool value=1"}},
        {"Marker", {"position type=int64_t value=0", "user type=bool value=0"}},
    };
    for (auto const& c : cases) {
        auto const record = create(c.name);
        ASSERT_NE(record, nullptr) << c.name;
        EXPECT_EQ(record->GetNameInArchive(), c.name);
        EXPECT_EQ(maskedBodyOf(*record), c.body) << c.name;
    }
    EXPECT_THROW(create("Composition::Marker"), std::domain_error);
    EXPECT_THROW(create("Composition::Range"), std::domain_error);
}

TEST(CompositionRecords, ChildrenReadBackWithTheirParentsAsArchived)
{
    Composition::Object composition;
    Composition::Range range;
    range.parent = &composition;
    range.from = 1000;
    range.to = 9000;
    range.level = 48;
    range.zValue = 3;
    range.enabled = false;
    Composition::Marker marker;
    marker.parent = &composition;
    marker.position = 4200;
    marker.user = true;
    Media::Video video;
    video.width = 640;
    Media::Audio audio;
    audio.sampleRate = 48000;
    composition.ranges = {&range};
    composition.range = &range;
    composition.markers = {&marker};
    composition.marker = &marker;
    composition.videos = {&video};
    composition.video = &video;
    composition.audios = {&audio};
    composition.audio = &audio;

    Serialize::ObjectStorage storage;
    Serialize::ISerializable* root = ArchiveTest::read(ArchiveTest::write(&composition), storage);
    auto* back = dynamic_cast<Composition::Object*>(root);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->ranges.size(), 1u);
    ASSERT_EQ(back->markers.size(), 1u);
    ASSERT_EQ(back->videos.size(), 1u);
    ASSERT_EQ(back->audios.size(), 1u);
    Composition::Range const* rangeBack = *back->ranges.begin();
    EXPECT_EQ(back->range, rangeBack);
    EXPECT_EQ(rangeBack->parent, back);
    EXPECT_EQ(rangeBack->from, 1000);
    EXPECT_EQ(rangeBack->to, 9000);
    EXPECT_EQ(rangeBack->level, 48);
    EXPECT_EQ(rangeBack->zValue, 3);
    EXPECT_FALSE(rangeBack->enabled);
    Composition::Marker const* markerBack = *back->markers.begin();
    EXPECT_EQ(back->marker, markerBack);
    EXPECT_EQ(markerBack->parent, nullptr); // not archived
    EXPECT_EQ(markerBack->position, 4200);
    EXPECT_TRUE(markerBack->user);
    EXPECT_EQ(back->video, *back->videos.begin());
    EXPECT_EQ(back->video->width, 640);
    EXPECT_EQ(back->audio, *back->audios.begin());
    EXPECT_EQ(back->audio->sampleRate, 48000);
    ArchiveTest::deleteGraph(back);
}

TEST(CompositionRecords, CurrentPointerOfAnotherTypeIsABadCast)
{
    Composition::Marker marker;
    Composition::Object composition;
    composition.marker = &marker;
    composition.markers = {&marker};
    QByteArray bytes = ArchiveTest::write(&composition);
    QByteArray const nullRange = "<range type=\"ObjectRef\" value=\"0\"/>";
    ASSERT_TRUE(bytes.contains(nullRange));
    bytes.replace(nullRange, QStringLiteral("<range type=\"ObjectRef\" value=\"%1\"/>").arg(marker.id).toUtf8());
    Serialize::ObjectStorage storage;
    EXPECT_THROW(ArchiveTest::read(bytes, storage), std::bad_cast);
}

TEST(CompositionRecords, CopyKeepsTheChildrenAndMoveKeepsTheTargetId)
{
    Composition::Range range;
    Composition::Marker marker;
    Composition::Object source;
    source.ranges = {&range};
    source.range = &range;
    source.markers = {&marker};
    source.marker = &marker;

    Composition::Object const copy(source);
    EXPECT_NE(copy.id, source.id);
    EXPECT_EQ(copy.ranges, source.ranges);
    EXPECT_EQ(copy.markers, source.markers);
    EXPECT_EQ(copy.range, &range);
    EXPECT_EQ(copy.marker, &marker);

    Composition::Object target;
    Serialize::ObjectId const targetId = target.id;
    target = std::move(source);
    EXPECT_EQ(target.id, targetId);
    EXPECT_EQ(target.ranges.size(), 1u);
    EXPECT_EQ(target.range, &range);
    EXPECT_TRUE(source.ranges.empty());

    Composition::Range const rangeCopy(range);
    EXPECT_NE(rangeCopy.id, range.id);
    EXPECT_TRUE(rangeCopy.enabled);
}
