#include "EditorTestModel.h"

#include "EditPlaybackTracker.h"
#include "PlayerEditor.h"
#include "SceneEditor.h"
#include "SceneHelper.h"

#include <libVQtUtil/ExclusiveService.h>

#include <QGraphicsScene>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using namespace Klipwerk::Test;

class EditorStack : public ::testing::Test
{
protected:
    Editor::Controller engine;
    EditorModel model;
};

TEST_F(EditorStack, EngineLoadsAppliesAndResetsThePanelAsTheSelectionAndClipsChange)
{
    struct Row
    {
        char const* name;
        bool queueApply;
        std::function<void(EditorModel&, PanelEditor&)> act;
        QStringList expected; // after the first selection's load
        bool lowClipKept;
    };
    auto const sameAgain = [](EditorModel& m, PanelEditor&) { m.select({m.lowClip()}); };
    auto const other = [](EditorModel& m, PanelEditor&) { m.select({m.highClip()}); };
    auto const disable = [](EditorModel&, PanelEditor& p) { p.setEnabled(false); };
    auto const touch = [](EditorModel& m, PanelEditor&) { m.touchClip(m.lowClip()); };
    auto const refuse = [](EditorModel& m, PanelEditor& p) {
        p.accepting = false;
        m.select({m.highClip()});
    };
    Row const rows[] = {
        {"the same selection again", true, sameAgain, {"load"}, true},
        {"another selection writes the pending edit first", true, other, {"apply", "reset", "load"}, false},
        {"another selection without a pending edit", false, other, {"reset", "load"}, false},
        {"disabled", false, disable, {"reset"}, true},
        {"disabled with a pending edit", true, disable, {"apply", "reset"}, true},
        {"a clip changed by someone else drops the pending edit", true, touch, {"load"}, true},
        {"a refused selection", false, refuse, {"reset"}, false},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        model.select({});
        PanelEditor panel(model);
        Calls calls;
        calls.follow(panel.editor);
        model.select({model.lowClip()});
        ASSERT_EQ(calls.log, QStringList {"load"});
        calls.log.clear();
        if (row.queueApply) {
            engine.scheduleApply(panel.object());
            ASSERT_TRUE(engine.isApplyScheduled(panel.object()));
        }
        row.act(model, panel);
        // Loads after clip changes wait for the next turn; the dropped apply would come after 100 ms.
        runFor(150);
        EXPECT_EQ(calls.log, row.expected);
        EXPECT_FALSE(engine.isApplyScheduled(panel.object()));
        EXPECT_EQ(panel.object()->clips.count(model.lowClip()) == 1, row.lowClipKept);
    }
}

TEST_F(EditorStack, ALowerEditorPreparesBeforeThePanelHearsOfIt)
{
    SceneHelper scene(new QGraphicsScene, nullptr);
    ExclusiveService player;
    PanelEditor panel(model);
    SceneEditor sceneEditor(panel.editor, panel.object());
    sceneEditor.setSceneHelper(&scene);
    PlayerEditor playerEditor(sceneEditor, panel.object(), sceneEditor.sceneClient());
    playerEditor.setPlayerService(&player);

    QStringList trace;
    QObject::connect(&sceneEditor, &SceneEditor::sceneRectChanged, [&](QRectF const& rect) {
        trace << QStringLiteral("scene %1x%2").arg(rect.width()).arg(rect.height());
    });
    QObject::connect(&playerEditor, &AbstractEditor::load, [&] {
        trace << "panel load";
        sceneEditor.sceneClient()->use();
        playerEditor.playerClient()->use();
    });
    QObject::connect(&playerEditor, &AbstractEditor::reset, [&] {
        trace << QStringLiteral("panel reset, scene held: %1").arg(sceneEditor.sceneClient()->isInUse());
    });
    model.select({model.lowClip()});
    EXPECT_EQ(trace, (QStringList {"scene 800x450", "panel load"}));
    EXPECT_EQ(scene.currentClient(), sceneEditor.sceneClient());
    EXPECT_EQ(player.currentClient(), playerEditor.playerClient());

    // The scene goes after the panel has reset.
    trace.clear();
    model.select({model.highClip()});
    EXPECT_EQ(trace, (QStringList {"panel reset, scene held: 1", "panel load"}));

    // Another scene tool taking the scene ends the player claim as well.
    ExclusiveClient other(&scene);
    other.use();
    EXPECT_FALSE(sceneEditor.sceneClient()->isInUse());
    EXPECT_FALSE(playerEditor.playerClient()->isInUse());
    // And losing the player ends the scene claim.
    sceneEditor.sceneClient()->use();
    playerEditor.playerClient()->use();
    ExclusiveClient otherPlayer(&player);
    otherPlayer.use();
    EXPECT_FALSE(sceneEditor.sceneClient()->isInUse());
}

class EditTracking : public EditorStack
{
protected:
    EditTracking()
        : tracker(&client, &panel.editor, panel.object())
        , positions(&tracker, &EditPlaybackTracker::playbackPositionChanged)
        , edits(&tracker, &EditPlaybackTracker::editPositionChanged)
        , states(&tracker, &EditPlaybackTracker::playbackStateChanged)
    {
        model.select({model.lowClip()});
        tracker.setPlayback(&model.playback);
        client.use();
    }

    ExclusiveService scene;
    ExclusiveClient client {&scene};
    PanelEditor panel {model};
    EditPlaybackTracker tracker;
    QSignalSpy positions;
    QSignalSpy edits;
    QSignalSpy states;
};

TEST_F(EditTracking, AUserSeekOutsideTheEditedClipBreaksTheClaim)
{
    // Both ends of the edited clip's range count as inside.
    struct Row
    {
        long long offset; // from the range's start; the range is 3000 ms long
        bool user;
        bool held;
        int editSignals;
    };
    Row const rows[] = {{3000, true, true, 1}, {0, true, true, 1}, {3001, false, true, 0}, {3001, true, false, 0},
        {-1, true, false, 0}};
    long long const from = model.lowClip()->range->from;
    for (Row const& row : rows) {
        SCOPED_TRACE(row.offset);
        client.use();
        edits.clear();
        positions.clear();
        model.seek(from + row.offset, row.user);
        EXPECT_EQ(client.isInUse(), row.held);
        EXPECT_EQ(edits.count(), row.editSignals);
        EXPECT_EQ(positions.count(), row.user ? 1 : 0);
    }
    EXPECT_EQ(tracker.currentPosition(), model.marker.position);
    tracker.seekTo(2500);
    EXPECT_EQ(model.marker.position, 2500);
    EXPECT_TRUE(model.marker.user);

    tracker.setPlayback(nullptr);
    tracker.seekTo(100);
    EXPECT_EQ(model.marker.position, 2500);
    EXPECT_EQ(tracker.currentPosition(), 0);
    EXPECT_FALSE(tracker.playing());
}

TEST_F(EditTracking, PlaybackStartingBreaksOnlyAClaimThatIsHeld)
{
    model.setPlaying(true);
    EXPECT_TRUE(tracker.playing());
    EXPECT_FALSE(client.isInUse());
    EXPECT_EQ(states.count(), 1);
    model.setPlaying(false);
    EXPECT_EQ(states.count(), 2);

    ExclusiveClient other(&scene);
    other.use();
    model.setPlaying(true);
    EXPECT_EQ(states.count(), 3);
    EXPECT_TRUE(other.isInUse());
}

TEST_F(EditTracking, ASeekWhileALoadIsQueuedIsCheckedAfterTheLoad)
{
    Calls calls;
    calls.follow(panel.editor);
    model.touchClip(model.lowClip());
    ASSERT_TRUE(engine.isLoadScheduled(panel.object()));
    model.seek(model.lowClip()->range->from + 10);
    EXPECT_EQ(positions.count(), 1);
    EXPECT_EQ(edits.count(), 0);
    ASSERT_TRUE(spinUntil([&] { return calls.count("load") == 1; }));
    EXPECT_EQ(edits.count(), 1);
    EXPECT_TRUE(client.isInUse());

    // Checked after the load against the clips it loaded: a seek that left them breaks the claim.
    model.touchClip(model.lowClip());
    model.seek(model.lowClip()->range->to + 1000);
    EXPECT_TRUE(client.isInUse());
    ASSERT_TRUE(spinUntil([&] { return calls.count("load") == 2; }));
    EXPECT_FALSE(client.isInUse());
}

} // namespace
