#include "StateSaveTestSupport.h"

#include "TimelineControllerTestSupport.h"

#include "DamagedProjects.h"

#include "StaticPreview/ImageObject.h"

using namespace StateSaveTest;

namespace {

// The project state of a timeline that the editor's timeline controller owns.
class StateLoadWithTimelineController : public Klipwerk::Test::TempDir
{
protected:
    StateLoadWithTimelineController()
        : timeline(client.addTimeline())
    {
        state.setClock([this] { return clock; });
        record = watcher.ask(timeline);
    }

    // Clips with a preview each, as the editor's clips have once they show their pictures.
    void put(int count)
    {
        client.propose(timeline, [&](Timeline::Object& edited) {
            for (int i = 0; i < count; ++i) {
                auto* clip = new Timeline::Clip;
                clip->type = Timeline::Clip::VideoClip;
                clip->sourceDuration = 100000;
                clip->preview = new StaticPreview::ImageObject;
                Timeline::ClipTiming timing;
                timing.track = TrackTypes::TrackType(16);
                timing.timestamp = 3000 * i;
                timing.duration = 3000;
                timing.sourceDuration = 3000;
                edited.clips[clip] = timing;
            }
        });
        pump();
    }

    qint64 clock = 0;
    TestSettings settings {path()};
    Effect::Helper helper;
    Timeline::Controller timelines;
    TimelineTest::Client client;
    StateWatcher watcher;
    LoadObserver observer;
    State::Controller state {false};
    Timeline::Object const* timeline;
    StateRecord const* record = nullptr;
};

} // namespace

TEST_F(StateLoadWithTimelineController, SaveNewProjectLoadAndUndoTheLoad)
{
    put(3);
    ASSERT_EQ(timeline->clips.size(), 3u);
    Types::String const path(filePath(QStringLiteral("film.klwp")));
    watcher.save(timeline, path);
    ASSERT_TRUE(record->isSaved);

    watcher.prepare(timeline);
    watcher.ready(timeline);
    pump();
    EXPECT_TRUE(timeline->clips.empty());
    EXPECT_EQ(record->savePath, nullptr);

    watcher.load(timeline, path);
    ASSERT_NE(observer.current, nullptr);
    EXPECT_FALSE(observer.current->isFailed);
    observer.finish();
    pump();
    ASSERT_EQ(timeline->clips.size(), 3u);
    for (auto const& entry : timeline->clips)
        EXPECT_EQ(entry.first->timeline, timeline);
    EXPECT_EQ(pathOf(record->savePath), QString(path));
    EXPECT_TRUE(record->isSaved);
    ASSERT_TRUE(record->canUndo);

    watcher.undo(timeline);
    pump();
    EXPECT_TRUE(timeline->clips.empty()) << "one undo reverts the whole load";
    EXPECT_FALSE(record->isSaved);
    watcher.redo(timeline);
    pump();
    EXPECT_EQ(timeline->clips.size(), 3u);
}

// The editor's own rules meet only sound timelines: a damaged one fails before it reaches them.
TEST_F(StateLoadWithTimelineController, DamagedProjectsFailBeforeTheRulesMeetThem)
{
    put(2);
    auto clipsOf = [this] {
        std::set<Timeline::Clip const*> clips;
        for (auto const& entry : timeline->clips)
            clips.insert(entry.first);
        return clips;
    };
    for (DamagedProjects::Case const& c : DamagedProjects::cases()) {
        SCOPED_TRACE(c.damage);
        auto const before = clipsOf();
        Types::String const path(filePath(QStringLiteral("damaged.klwp")));
        ASSERT_TRUE(DamagedProjects::write(c, path));
        watcher.load(timeline, path);
        ASSERT_NE(observer.current, nullptr);
        EXPECT_EQ(observer.current->isFailed, !c.loads);
        observer.finish();
        EXPECT_NO_THROW(pump());
        EXPECT_EQ(observer.current, nullptr);
        if (c.loads) {
            EXPECT_EQ(timeline->clips.size(), 2u);
            continue;
        }
        EXPECT_EQ(clipsOf(), before);
    }
}
