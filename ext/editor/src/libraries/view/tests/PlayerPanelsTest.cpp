#include "SceneToolTestSupport.h"

#include "Player/PiPEditor.h"
#include "Player/PlayerEditWidget.h"
#include "Player/TwoTrack/PictureInPictureEditor.h"
#include "Player/TwoTrack/SideBySideEditor.h"

#include "Effect/Cutaway.h"
#include "Effect/Opacity.h"
#include "Effect/PictureInPicture.h"
#include "Effect/SideBySide.h"
#include "Effect/Transpose.h"
#include "PipSceneTool.h"
#include "PixmapItem.h"
#include "PlayerEditor.h"

#include <libVQtUtil/ExclusiveService.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <functional>

namespace {

using namespace SceneToolTest;

bool near(QRectF const& a, QRectF const& b)
{
    return std::abs(a.x() - b.x()) < 1e-6 && std::abs(a.y() - b.y()) < 1e-6 && std::abs(a.width() - b.width()) < 1e-6
        && std::abs(a.height() - b.height()) < 1e-6;
}

bool waitFor(std::function<bool()> const& condition, int ms = 5000)
{
    QDeadlineTimer const deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

Effect::SideBySide* sideBySide(int mode)
{
    auto* effect = new Effect::SideBySide;
    effect->mode = mode;
    return effect;
}

Effect::PictureInPicture* pictureInPicture(QTransform const& transform)
{
    auto* effect = new Effect::PictureInPicture;
    effect->transform = Types::Transform::fromQTransform(transform);
    return effect;
}

// The edit frame over the engine's controllers: overlay clips on track 32 of a file with a 640 x 360
// video track, the frame given the timeline and the editing scene as the main window gives them.
class PlayerPanels : public SceneToolFixture
{
protected:
    PlayerPanels()
    {
        track.width = 640;
        track.height = 360;
        media.file.videoTracks.push_back(&track);
        frame.setTimeline(timeline);
        frame.setSceneHelper(&sceneHelper);
        pip = frame.findChild<PiPEditor*>("pipEditor");
        spies.emplace_back(&frame, &PlayerEditWidget::editStarted);
        spies.emplace_back(&frame, &PlayerEditWidget::editRestarted);
        spies.emplace_back(&frame, &PlayerEditWidget::editFinished);
    }
    ~PlayerPanels() override
    {
        frame.setSceneHelper(nullptr);
        settle();
        media.file.videoTracks.clear();
    }

    // An overlay clip carrying these effects (owned by the timeline from then on).
    Timeline::Clip* addOverlay(std::vector<Effect::Object*> const& added, long long at = 0)
    {
        Timeline::Clip* clip = addClip(OverlayVideo, at, 2000);
        setEffects(clip, added);
        return clip;
    }
    void setEffects(Timeline::Clip const* clip, std::vector<Effect::Object*> const& added)
    {
        auto chain = static_cast<Message::View<Timeline::Clip>*>(&client)->change(clip);
        for (Effect::Object* effect : added)
            chain->effects.push_back(effect);
        settle();
    }
    // The clip's effects of the two-track unique id.
    static std::vector<Effect::Object const*> twoTrackEffects(Timeline::Clip const* clip)
    {
        std::vector<Effect::Object const*> found;
        for (Effect::Object const* effect : clip->effects) {
            if (effect && effect->uniqueId == Effect::PictureInPicture::UNIQUE_ID)
                found.push_back(effect);
        }
        return found;
    }
    // editStarted, editRestarted, editFinished so far.
    std::vector<int> signalCounts() const
    {
        std::vector<int> counts;
        for (QSignalSpy const& spy : spies)
            counts.push_back(spy.count());
        return counts;
    }
    void waitForApply()
    {
        ASSERT_TRUE(waitFor([&] { return !editors.isApplyScheduled(pip->editor()); }));
        settle();
    }
    template <class T> T* child(char const* name) const { return pip->findChild<T*>(name); }
    QComboBox* modeBox() const { return child<QComboBox>("modeComboBox"); }
    QStackedWidget* stack() const { return child<QStackedWidget>("stack"); }
    PictureInPictureEditor* pipEditor() const
    {
        return static_cast<PictureInPictureEditor*>(pip->effectEditor(Effect::PictureInPicture::TYPE_ID));
    }

    Media::File::Track::Video track;
    PlayerEditWidget frame;
    PiPEditor* pip = nullptr;
    std::deque<QSignalSpy> spies;
};

using Counts = std::vector<int>;

TEST_F(PlayerPanels, AClipNoPanelTakesLeavesTheFrameHiddenAndSendsNothing)
{
    Timeline::Clip* onMain = video;
    Timeline::Clip* soundOnly = addClip(OverlayVideo, 0, 2000, Timeline::Clip::VideoClip, &this->soundOnly.file);
    Timeline::Clip loose;
    loose.type = Timeline::Clip::VideoClip;
    loose.file = &media.file;
    struct Row
    {
        char const* name;
        Timeline::Clip const* clip;
    };
    Row const rows[] = {
        {"a clip of the main track", onMain},
        {"an overlay-track clip without video", soundOnly},
        {"a clip of no timeline", &loose},
        {"no clip", nullptr},
    };
    ASSERT_TRUE(pip);
    int const changes = client.timelineChanges;
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(pip->canAccept(row.clip));
        frame.edit(row.clip);
        settle();
        EXPECT_TRUE(frame.isHidden());
        EXPECT_EQ(frame.playerService()->currentClient(), nullptr);
        EXPECT_EQ(signalCounts(), (Counts {0, 0, 0}));
        EXPECT_FALSE(pip->editor()->enabled);
    }
    EXPECT_EQ(client.timelineChanges, changes);
}

TEST_F(PlayerPanels, ASecondClipRestartsTheEditAndGivingThePlayerBackFinishesItOnce)
{
    Timeline::Clip* first = addOverlay({sideBySide(Effect::SideBySide::Left)});
    Timeline::Clip* second = addOverlay({sideBySide(Effect::SideBySide::Left)}, 2000);
    ASSERT_TRUE(pip->canAccept(first));

    frame.edit(first);
    settle();
    EXPECT_EQ(signalCounts(), (Counts {1, 0, 0}));
    EXPECT_FALSE(frame.isHidden());
    EXPECT_EQ(frame.playerService()->currentClient(), pip->playerEditor().playerClient());
    EXPECT_EQ(
        frame.findChild<QStackedWidget*>("panelStackedWidget")->currentWidget(), frame.findChild<QWidget*>("pipPage"));
    EXPECT_EQ(pip->currentClip(), first);

    frame.edit(second);
    settle();
    EXPECT_EQ(signalCounts(), (Counts {1, 1, 0}));
    EXPECT_EQ(pip->currentClip(), second);

    // The same clip again changes nothing.
    frame.edit(second);
    settle();
    EXPECT_EQ(signalCounts(), (Counts {1, 1, 0}));

    QTest::mouseClick(child<QToolButton>("pushButtonApply"), Qt::LeftButton);
    settle();
    EXPECT_EQ(signalCounts(), (Counts {1, 1, 1}));
    EXPECT_TRUE(frame.isHidden());
    EXPECT_FALSE(pip->editor()->enabled);
    EXPECT_EQ(frame.playerService()->currentClient(), nullptr);
}

TEST_F(PlayerPanels, ARegisteredClientShowsItsWidgetAndTakingThePlayerEndsThePanelsEdit)
{
    Timeline::Clip* clip = addOverlay({sideBySide(Effect::SideBySide::Top)});
    ExclusiveClient masks;
    auto* maskWidget = new QLabel("masks");
    frame.registerClient(&masks, maskWidget);
    auto* pages = frame.findChild<QStackedWidget*>("panelStackedWidget");
    ASSERT_GE(pages->indexOf(maskWidget), 0);

    frame.edit(clip);
    settle();
    ASSERT_EQ(signalCounts(), (Counts {1, 0, 0}));

    masks.use();
    settle();
    EXPECT_EQ(signalCounts(), (Counts {1, 0, 1}));
    EXPECT_FALSE(pip->editor()->enabled);
    EXPECT_FALSE(frame.isHidden());
    EXPECT_EQ(pages->currentWidget(), maskWidget);

    masks.finalize();
    EXPECT_TRUE(frame.isHidden());

    // Another tool taking the editing scene ends the edit as well.
    frame.edit(clip);
    settle();
    ASSERT_EQ(signalCounts(), (Counts {2, 0, 1}));
    ExclusiveClient otherTool(&sceneHelper);
    otherTool.use();
    settle();
    EXPECT_EQ(signalCounts(), (Counts {2, 0, 2}));
    EXPECT_TRUE(frame.isHidden());
}

TEST_F(PlayerPanels, OpeningASideBySideClipShowsItsSideAndWritesItOnceOnlyWhenTheModeChanged)
{
    Timeline::Clip* first = addOverlay({sideBySide(Effect::SideBySide::Bottom)});
    Timeline::Clip* second = addOverlay({sideBySide(Effect::SideBySide::Bottom)}, 2000);
    Effect::Object const* before = twoTrackEffects(first).at(0);

    frame.edit(first);
    settle();
    EXPECT_EQ(modeBox()->currentText(), "Side by side");
    auto* bottom = child<QToolButton>("bottom");
    ASSERT_TRUE(bottom);
    EXPECT_EQ(stack()->currentWidget(), bottom->parentWidget());
    EXPECT_TRUE(bottom->isChecked());
    waitForApply();
    // The same side, written once as a new effect in place of the old one.
    auto const afterOpen = twoTrackEffects(first);
    ASSERT_EQ(afterOpen.size(), 1u);
    EXPECT_NE(afterOpen[0], before);
    EXPECT_EQ(dynamic_cast<Effect::SideBySide const*>(afterOpen[0])->mode, Effect::SideBySide::Bottom);

    // Already the mode shown: the second clip is opened without a write.
    Effect::Object const* secondBefore = twoTrackEffects(second).at(0);
    frame.edit(second);
    settle();
    runFor(50);
    EXPECT_EQ(twoTrackEffects(second), std::vector<Effect::Object const*> {secondBefore});
}

TEST_F(PlayerPanels, EachSideButtonWritesItsMode)
{
    Timeline::Clip* clip = addOverlay({sideBySide(Effect::SideBySide::Right)});
    frame.edit(clip);
    settle();
    waitForApply();
    struct Row
    {
        char const* button;
        int mode;
        char const* styleTag; // what the style sheet draws the button by
    };
    // Clicking the checked button again would change nothing: each row picks another side.
    Row const rows[]
        = {{"left", 0, "LeftSide"}, {"top", 1, "TopSide"}, {"bottom", 3, "BottomSide"}, {"right", 2, "RightSide"}};
    for (Row const& row : rows) {
        SCOPED_TRACE(row.button);
        auto* button = child<QToolButton>(row.button);
        ASSERT_TRUE(button);
        EXPECT_EQ(button->property("styleTag").toString(), row.styleTag);
        QTest::mouseClick(button, Qt::LeftButton);
        waitForApply();
        auto const effects = twoTrackEffects(clip);
        ASSERT_EQ(effects.size(), 1u);
        auto const* written = dynamic_cast<Effect::SideBySide const*>(effects[0]);
        ASSERT_TRUE(written);
        EXPECT_EQ(written->mode, row.mode);
    }
}

TEST_F(PlayerPanels, CutawayEmptiesTheSettingsAndReplacesTheOldEffect)
{
    Timeline::Clip* clip = addOverlay({sideBySide(Effect::SideBySide::Left)});
    frame.edit(clip);
    settle();
    waitForApply();

    modeBox()->setCurrentIndex(modeBox()->findText("Cutaway"));
    EXPECT_EQ(stack()->currentWidget(), nullptr);
    waitForApply();
    auto const effects = twoTrackEffects(clip);
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0]->id, int(Effect::Cutaway::TYPE_ID));
    EXPECT_EQ(effects[0]->tag, "effet_cutaway");

    // A mode chosen while the panel does not hold the player is ignored.
    QTest::mouseClick(child<QToolButton>("pushButtonApply"), Qt::LeftButton);
    settle();
    modeBox()->setCurrentIndex(modeBox()->findText("Side by side"));
    EXPECT_EQ(stack()->currentWidget(), nullptr);
}

TEST_F(PlayerPanels, TheUndoButtonAsksForAnUndoAndKeepsEditing)
{
    Timeline::Clip* clip = addOverlay({sideBySide(Effect::SideBySide::Left)});
    QSignalSpy undo(&frame, &PlayerEditWidget::undoRequested);
    frame.edit(clip);
    settle();
    QTest::mouseClick(child<QToolButton>("pushButtonUndo"), Qt::LeftButton);
    EXPECT_EQ(undo.count(), 1);
    EXPECT_EQ(child<QToolButton>("pushButtonUndo")->property("condition").toString(), "undo");
    EXPECT_TRUE(pip->editor()->enabled);
}

// The picture-in-picture mode: the clip's own picture under the placement tool.
class PictureInPictureMode : public PlayerPanels
{
protected:
    Timeline::Clip* open(QTransform const& transform, std::vector<Effect::Object*> more = {})
    {
        more.insert(more.begin(), pictureInPicture(transform));
        Timeline::Clip* clip = addOverlay(more);
        int const before = snapshots.rangeRequests;
        frame.edit(clip);
        settle();
        EXPECT_TRUE(waitFor([&] { return snapshots.rangeRequests > before; })) << "no picture was asked for";
        settle();
        return clip;
    }
};

TEST_F(PictureInPictureMode, TheOverlaysPictureIsAskedForWithoutTwoTrackAndOpacityEffects)
{
    Timeline::Clip* clip = open(QTransform::fromScale(0.5, 0.5).translate(0.5, 0.5));
    EXPECT_EQ(modeBox()->currentText(), "Picture in picture");
    EXPECT_EQ(snapshots.range, clip->range);
    EXPECT_EQ(snapshots.excluded, (std::set<unsigned int> {32769, 16}));
    EXPECT_TRUE(snapshots.projectFrame);
    EXPECT_EQ(snapshots.transformationLevel, Composition::RangeSnapshotRequest::All);
    EXPECT_TRUE(snapshots.extraEffects.empty());

    // The background: the timeline's composition read below the overlays, with the clip's range.
    ASSERT_TRUE(waitFor([&] { return snapshots.compositionRequests > 0; }));
    EXPECT_EQ(snapshots.compositionLevel, Composition::CompositionSnapshotRequest::TopMap);
    EXPECT_EQ(snapshots.ranges, (std::set<Composition::Range const*> {clip->range}));
    EXPECT_EQ(snapshots.video, static_cast<Media::Video const*>(timeline));

    // The item shows the picture, scaled into the 800 x 450 scene, where the effect put it.
    PixmapItem* item = pipEditor()->pictureItem();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->pixmap().size(), QSize(800, 450));
    EXPECT_EQ(item->pixmap().toImage().pixelColor(400, 225), snapshots.colour);
    EXPECT_TRUE(near(item->mapRectToScene(item->contentRect()), QRectF(200, 112.5, 400, 225)));
}

TEST_F(PictureInPictureMode, RequestsWithinTheIntervalGiveOneSnapshotAndAFailedOneIsRetriedAtTheNextLoad)
{
    Timeline::Clip* clip = open(QTransform::fromScale(0.5, 0.5));
    PictureInPictureEditor* editor = pipEditor();
    std::unique_ptr<Effect::PictureInPicture> const effects[] = {
        std::unique_ptr<Effect::PictureInPicture>(pictureInPicture(QTransform::fromScale(0.4, 0.4))),
        std::unique_ptr<Effect::PictureInPicture>(pictureInPicture(QTransform::fromScale(0.3, 0.3))),
        std::unique_ptr<Effect::PictureInPicture>(pictureInPicture(QTransform::fromScale(0.2, 0.2))),
    };
    int const before = snapshots.rangeRequests;
    for (auto const& effect : effects)
        editor->load(clip, effect.get());
    runFor(400);
    EXPECT_EQ(snapshots.rangeRequests, before + 1);

    // The same effect again rebuilds nothing.
    PixmapItem* item = editor->pictureItem();
    editor->load(clip, effects[2].get());
    EXPECT_EQ(editor->pictureItem(), item);

    snapshots.answering = false;
    editor->load(clip, effects[0].get());
    runFor(300);
    EXPECT_TRUE(editor->retryPending());
    EXPECT_EQ(editor->pictureItem()->pixmap().toImage().pixelColor(10, 10).alpha(), 0);

    snapshots.answering = true;
    int const failed = snapshots.rangeRequests;
    item = editor->pictureItem();
    editor->load(clip, effects[0].get());
    EXPECT_NE(editor->pictureItem(), item);
    ASSERT_TRUE(waitFor([&] { return snapshots.rangeRequests > failed; }));
    EXPECT_FALSE(editor->retryPending());
    EXPECT_EQ(editor->pictureItem()->pixmap().toImage().pixelColor(400, 225), snapshots.colour);
}

TEST_F(PictureInPictureMode, TheAngleShowsBetweenMinus180And180AndATypedAngleIsWritten)
{
    Timeline::Clip* clip = open(QTransform().rotate(270).scale(0.5, 0.5));
    auto* angle = child<QDoubleSpinBox>("angleSpinBox");
    ASSERT_TRUE(angle);
    EXPECT_NEAR(angle->value(), -90.0, 1e-9);
    EXPECT_EQ(angle->text(), "-90.0 deg");
    EXPECT_EQ(angle->minimum(), -179);
    EXPECT_EQ(angle->maximum(), 180);
    EXPECT_EQ(angle->singleStep(), 0.5);
    waitForApply();

    angle->setValue(30);
    EXPECT_NEAR(pipEditor()->sceneTool()->angle(), 30, 1e-6);
    waitForApply();
    auto const effects = twoTrackEffects(clip);
    ASSERT_EQ(effects.size(), 1u);
    auto const* written = dynamic_cast<Effect::PictureInPicture const*>(effects[0]);
    ASSERT_TRUE(written);
    // Frame-relative: on the 800 x 450 scene the picture is turned by 30 degrees.
    QTransform const unitToScene = QTransform::fromScale(800, 450);
    QTransform const onScene = unitToScene.inverted() * written->transform.toQTransform() * unitToScene;
    EXPECT_NEAR(std::atan2(onScene.m12(), onScene.m11()) * 180 / M_PI, 30, 1e-6);
    // The model's echo of the write rebuilds nothing.
    EXPECT_TRUE(pipEditor()->pictureItem());
    PixmapItem* item = pipEditor()->pictureItem();
    settle();
    EXPECT_EQ(pipEditor()->pictureItem(), item);
}

TEST_F(PictureInPictureMode, TheClipsOpacityShowsOnItsPicture)
{
    struct Row
    {
        double opacity;
        int percent;
    };
    Row const rows[] = {{0.5, 50}, {0.336, 34}, {0.333, 33}};
    for (Row const& row : rows) {
        SCOPED_TRACE(row.opacity);
        auto* opacity = new Effect::Opacity;
        opacity->opacity = row.opacity;
        open(QTransform::fromScale(0.5, 0.5), {opacity});
        ASSERT_TRUE(pipEditor()->pictureItem());
        EXPECT_EQ(pipEditor()->pictureItem()->pixmapOpacity(), row.percent);
        QTest::mouseClick(child<QToolButton>("pushButtonApply"), Qt::LeftButton);
        settle();
    }
}

TEST_F(PictureInPictureMode, APictureOfAnotherSizeIsFetchedAgainAtTheNextLoad)
{
    Timeline::Clip* clip = open(QTransform::fromScale(0.5, 0.5));
    runFor(200);
    int const before = snapshots.rangeRequests;
    // Another effect of the same size: the load finds nothing to refresh.
    auto* opacity = new Effect::Opacity;
    opacity->opacity = 0.9;
    setEffects(clip, {opacity});
    runFor(200);
    EXPECT_EQ(snapshots.rangeRequests, before);
    // Turned upright, the picture is 360 x 640.
    auto* turn = new Effect::Transpose;
    turn->angle = 90;
    setEffects(clip, {turn});
    ASSERT_TRUE(waitFor([&] { return snapshots.rangeRequests > before; }));
    runFor(200);
    EXPECT_EQ(snapshots.rangeRequests, before + 1);
}

TEST_F(PictureInPictureMode, ANewEffectSitsAtHalfSizeInTheMiddleAndReplacesASideBySideOne)
{
    Timeline::Clip* clip = addOverlay({sideBySide(Effect::SideBySide::Left)});
    frame.edit(clip);
    settle();
    waitForApply();
    modeBox()->setCurrentIndex(modeBox()->findText("Picture in picture"));
    settle();
    ASSERT_TRUE(pipEditor()->pictureItem());
    PixmapItem* item = pipEditor()->pictureItem();
    EXPECT_TRUE(near(item->mapRectToScene(item->contentRect()), QRectF(200, 112.5, 400, 225)));
    waitForApply();
    auto const effects = twoTrackEffects(clip);
    ASSERT_EQ(effects.size(), 1u);
    auto const* written = dynamic_cast<Effect::PictureInPicture const*>(effects[0]);
    ASSERT_TRUE(written);
    EXPECT_TRUE(qFuzzyCompare(written->transform.toQTransform(), QTransform(0.5, 0, 0, 0.5, 0.25, 0.25)));
}

} // namespace
