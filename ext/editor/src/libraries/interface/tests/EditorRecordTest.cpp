#include "ArchiveTestRecords.h"
#include "BodyOutline.h"

#include "Editor/Engine.h"
#include "Editor/Object.h"
#include "Editor/Worker.h"
#include "Serialize/ObjectStorage.h"
#include "Timeline/Clip.h"
#include "Timeline/Object.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct IdleWorker : Editor::Worker
{
    void filterClips(std::set<Timeline::Clip const*>&) const override { }
    bool canAccept(std::set<Timeline::Clip const*> const&) const override { return true; }
    void onLoad() override { }
    void onApply() override { }
    void onReset() override { }
};

struct IdleEngine : Editor::Engine
{
    bool isLoadScheduled(Editor::Object const*) const override { return false; }
    bool isApplyScheduled(Editor::Object const*) const override { return false; }
    void discardApply(Editor::Object const*) override { }
    void discardLoad(Editor::Object const*) override { }
    void scheduleApply(Editor::Object const*) override { }
    Timeline::View* agent(Editor::Object const*) override { return nullptr; }
};

} // namespace

TEST(EditorRecord, OnlyTheSwitchAndTheClipsAreArchivedAndReadBackWithoutRunTimeLinks)
{
    Timeline::Object timeline;
    IdleWorker worker;
    IdleEngine engine;
    Timeline::Clip first, second;
    first.volume = 30;
    second.volume = 70;
    Editor::Object object;
    object.timeline = &timeline;
    object.worker = &worker;
    object.engine = &engine;
    object.enabled = false;
    object.clips = {&first, &second};

    QByteArray const bytes = ArchiveTest::write(&object);
    // The clips in the set's order (by address), numbered from 1.
    Timeline::Clip const* low = *object.clips.begin();
    Timeline::Clip const* high = *object.clips.rbegin();
    QStringList const expected {"enabled type=bool value=0", "clips type=Array size=2", "  Item type=Item index=1",
        "    Data type=ObjectRef value=" + BodyOutline::objectId(*low), "  Item type=Item index=2",
        "    Data type=ObjectRef value=" + BodyOutline::objectId(*high)};
    EXPECT_EQ(BodyOutline::body(bytes, object), expected);

    Serialize::ObjectStorage storage;
    std::unique_ptr<Serialize::ISerializable> read(ArchiveTest::read(bytes, storage));
    auto* back = dynamic_cast<Editor::Object*>(read.get());
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(back->enabled);
    EXPECT_EQ(back->timeline, nullptr);
    EXPECT_EQ(back->worker, nullptr);
    EXPECT_EQ(back->engine, nullptr);
    ASSERT_EQ(back->clips.size(), 2u);
    std::multiset<int> volumes;
    for (Timeline::Clip const* clip : back->clips)
        volumes.insert(clip->volume);
    EXPECT_EQ(volumes, (std::multiset<int> {30, 70}));
    for (Timeline::Clip const* clip : back->clips)
        delete clip;
}

TEST(EditorRecord, ANewRecordIsSwitchedOnWithoutClipsAndCopiesKeepEveryField)
{
    Editor::Object const fresh;
    EXPECT_TRUE(fresh.enabled);
    EXPECT_TRUE(fresh.clips.empty());
    EXPECT_EQ(fresh.timeline, nullptr);
    EXPECT_EQ(fresh.engine, nullptr);
    EXPECT_EQ(fresh.GetNameInArchive(), "Editor::Object");

    Timeline::Object timeline;
    IdleEngine engine;
    Timeline::Clip clip;
    Editor::Object source;
    source.timeline = &timeline;
    source.engine = &engine;
    source.enabled = false;
    source.clips = {&clip};
    Editor::Object const copy(source);
    EXPECT_NE(
        static_cast<Serialize::ISerializable const&>(copy).id, static_cast<Serialize::ISerializable const&>(source).id);
    EXPECT_EQ(copy.timeline, &timeline);
    EXPECT_EQ(copy.engine, &engine);
    EXPECT_FALSE(copy.enabled);
    EXPECT_EQ(copy.clips, source.clips);
}
