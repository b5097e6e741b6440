#include "StateSaveTestSupport.h"

#include "State/StateViews.h"

#include <pubsubcore/Dispatcher.h>

using namespace StateSaveTest;

namespace {

// Counts the load states published for any timeline and aborts each at once.
class LoadCounter : public State::LoadStateView<Timeline::Object>
{
public:
    LoadCounter()
        : PubSub::Agent("LoadCounter")
    {
        observerAdder().subscribeAll(objectTypeName());
    }

    std::vector<QString> paths;

protected:
    void loadStateAdded(State::LoadState<Timeline::Object> const* record) override
    {
        paths.push_back(pathOf(record->path));
        State::LoadState<Timeline::Object> edited(*record);
        edited.isAborted = true;
        doChange(record, &edited);
    }
};

class StateRequests : public StateFixture
{
protected:
    StateRequests()
    {
        timeline = owner.create();
        record = watcher.ask(timeline);
    }

    template <class M> void send(M const& message) { PubSub::Dispatcher::instance().dispatch(message); }

    Timeline::Object* timeline = nullptr;
    StateRecord const* record = nullptr;
};

} // namespace

TEST_F(StateRequests, CodesOutsideTheTablesChangeNothing)
{
    owner.addClips(timeline, 1);
    pump();
    int const changes = watcher.changes;
    Types::String const path(filePath(QStringLiteral("x.") + Settings::projectFileExtension()));
    send(State::SaveLoad<Timeline::Object>(timeline, 6, &path));
    send(State::SaveLoad<Timeline::Object>(timeline, -1, &path));
    send(State::Transaction<Timeline::Object>(timeline, 3));
    send(State::UndoRedo<Timeline::Object>(timeline, 2));
    send(State::CopyPaste<Timeline::Object>(timeline, 3, 1000));
    pump();
    EXPECT_EQ(watcher.changes, changes);
    EXPECT_TRUE(alerts.errors.empty());
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(record->canUndo);
}

TEST_F(StateRequests, SaveRequestsCompleteInsideTheCall)
{
    Types::String const good(filePath(QStringLiteral("ok.") + Settings::projectFileExtension()));
    owner.addClips(timeline, 2);
    watcher.save(timeline, good);
    EXPECT_TRUE(record->isSaved);
    EXPECT_EQ(pathOf(record->savePath), QString(good));

    owner.addClips(timeline, 1);
    int const changes = watcher.changes;
    watcher.save(timeline, Types::String(QStringLiteral("/proc/no such place/x.") + Settings::projectFileExtension()));
    EXPECT_EQ(alerts.errors.size(), 1u);
    EXPECT_EQ(watcher.changes, changes);
    EXPECT_FALSE(record->isSaved);
    EXPECT_EQ(pathOf(record->savePath), QString(good));
}

TEST_F(StateRequests, TransactionCommitMarksModifiedEvenWhenEmpty)
{
    struct Case
    {
        void (StateWatcher::*request)(Timeline::Object const*);
        bool modified;
    };
    Case const cases[] = {
        {&StateWatcher::startTransaction, false},
        {&StateWatcher::commitTransaction, true},
        {&StateWatcher::startTransaction, false},
        {&StateWatcher::rollbackTransaction, false},
    };
    for (Case const& c : cases) {
        watcher.save(timeline, Types::String(filePath(QStringLiteral("t.") + Settings::projectFileExtension())));
        ASSERT_TRUE(record->isSaved);
        (watcher.*c.request)(timeline);
        EXPECT_EQ(!record->isSaved, c.modified);
        EXPECT_FALSE(record->canUndo);
    }
}

TEST_F(StateRequests, HistoryAndProjectRequestsReachTheController)
{
    owner.addClips(timeline, 1);
    pump();
    ASSERT_TRUE(record->canUndo);
    watcher.undo(timeline);
    EXPECT_FALSE(record->canUndo);
    EXPECT_TRUE(record->canRedo);
    watcher.redo(timeline);
    EXPECT_TRUE(record->canUndo);
    EXPECT_EQ(timeline->clips.size(), 1u);

    // Copying without a selection set leaves the clipboard as it was.
    watcher.copy(timeline);
    EXPECT_FALSE(record->canPaste);

    tick();
    QString const autosave = pathOf(record->autoSavePath);
    ASSERT_TRUE(QFile::exists(autosave));
    LoadCounter loads;
    Types::String const other(filePath(QStringLiteral("other.") + Settings::projectFileExtension()));
    watcher.load(timeline, other);
    send(State::SaveLoad<Timeline::Object>(timeline, State::SaveLoad<Timeline::Object>::Restore));
    pump();
    EXPECT_EQ(loads.paths, (std::vector<QString> {QString(other), autosave}));

    watcher.flush(timeline);
    EXPECT_FALSE(QFile::exists(autosave));

    watcher.prepare(timeline);
    owner.addClips(timeline, 2);
    watcher.ready(timeline);
    EXPECT_EQ(timeline->clips.size(), 2u);
    EXPECT_TRUE(record->isSaved);
    EXPECT_FALSE(record->canUndo);
    EXPECT_EQ(record->savePath, nullptr);
}
