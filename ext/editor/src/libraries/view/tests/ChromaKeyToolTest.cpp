#include "SceneToolTestSupport.h"

#include "Player/PlayerSceneView.h"
#include "SceneTools/ChromaKeyControlEditor.h"

#include "Effect/ChromaKey.h"
#include "Effect/Opacity.h"
#include "Media/File.h"
#include "Statistics/Notifications.h"
#include "Statistics/Object.h"

#include <libVQtUi/WidgetColorPickerButton.h>
#include <libVQtUtil/ExclusiveService.h>

#include <QAction>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

#include <functional>
#include <vector>

namespace {

using namespace SceneToolTest;
using Picker = Vorlix::Gui::WidgetColorPickerButton;

// Stands in for the usage statistics: keeps every chroma-key report.
class KeyReports : public PubSub::Subscriber<Statistics::AppliedNotification<Effect::ChromaKey>>
{
public:
    KeyReports()
        : PubSub::Agent("ChromaKeyToolTest::KeyReports")
    {
        subscribe(Statistics::globalObject());
    }
    ~KeyReports() override { unsubscribe(Statistics::globalObject()); }

    void notify(Statistics::AppliedNotification<Effect::ChromaKey> const& notification) override
    {
        received.push_back(notification.effect);
    }

    std::vector<Effect::ChromaKey> received;
};

bool waitFor(std::function<bool()> const& condition, int timeoutMs = 5000)
{
    QDeadlineTimer const deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

// The chroma-key tool on the player's scene view: the video file has a picture track, so the scene
// takes the clip's size and the view paints the snapshot behind it.
class ChromaKeyTool : public SceneToolFixture
{
protected:
    ChromaKeyTool()
    {
        track.width = 640;
        track.height = 360;
        track.aspectX = 1;
        track.aspectY = 1;
        media.file.videoTracks.push_back(&track);
        view.setSceneHelper(&sceneHelper);
        view.resize(480, 270);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    ~ChromaKeyTool() override { media.file.videoTracks.clear(); }

    Picker* picker() const { return tool.findChild<Picker*>("colorPicker"); }
    QSlider* slider(char const* name) const { return tool.findChild<QSlider*>(name); }
    QSpinBox* spinBox(char const* name) const { return tool.findChild<QSpinBox*>(name); }

    // Tolerance, noise, harshness and transparency as the sliders show them.
    std::vector<int> sliders() const
    {
        return {slider("toleranceSlider")->value(), slider("noiseSlider")->value(), slider("harshnessSlider")->value(),
            slider("transparencySlider")->value()};
    }

    std::vector<Effect::ChromaKey const*> keysOnClip() const
    {
        std::vector<Effect::ChromaKey const*> keys;
        for (Effect::Object const* effect : video->effects) {
            if (auto const* key = dynamic_cast<Effect::ChromaKey const*>(effect))
                keys.push_back(key);
        }
        return keys;
    }

    void putKeyOnClip(Effect::ChromaKey const& key)
    {
        auto chain = client.Timeline::Details::ClipViewBase::change(video);
        chain->effects.push_back(new Effect::ChromaKey(key));
    }

    // A clip change that makes the engine load the tool again.
    void touchClip()
    {
        auto chain = client.Timeline::Details::ClipViewBase::change(video);
        chain->volume = chain->volume == 100 ? 50 : 100;
    }

    // Waits until the tool's apply has reached the clip with this tolerance.
    bool appliedTolerance(int tolerance)
    {
        return waitFor([&] { return !keysOnClip().empty() && keysOnClip().back()->hueTolerance == tolerance; });
    }

    void clickOnScene() { QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.viewport()->rect().center()); }

    Media::File::Track::Video track;
    PlayerSceneView view;
    ChromaKeyControlEditor tool;
};

TEST_F(ChromaKeyTool, EachSliderAndItsSpinBoxShareOneRangeAndFollowEachOther)
{
    struct Control
    {
        char const* slider;
        char const* spinBox;
        int maximum;
    };
    Control const controls[] = {{"toleranceSlider", "toleranceSpinBox", 90}, {"noiseSlider", "noizeSpinBox", 256},
        {"harshnessSlider", "harshnessSpinBox", 99}, {"transparencySlider", "transparencySpinBox", 99}};
    for (Control const& control : controls) {
        SCOPED_TRACE(control.slider);
        QSlider* s = slider(control.slider);
        QSpinBox* box = spinBox(control.spinBox);
        ASSERT_TRUE(s && box);
        EXPECT_EQ(s->orientation(), Qt::Horizontal);
        EXPECT_EQ(s->minimum(), 0);
        EXPECT_EQ(s->maximum(), control.maximum);
        EXPECT_EQ(box->minimum(), 0);
        EXPECT_EQ(box->maximum(), control.maximum);
        EXPECT_EQ(box->buttonSymbols(), QAbstractSpinBox::NoButtons);
        EXPECT_EQ(box->alignment(), Qt::AlignCenter);

        s->setValue(7);
        EXPECT_EQ(box->value(), 7);
        EXPECT_EQ(s->toolTip(), "7");
        box->setValue(control.maximum + 1);
        EXPECT_EQ(s->value(), control.maximum) << "held in the range";
        EXPECT_EQ(s->toolTip(), QString::number(control.maximum));
    }
    EXPECT_EQ(tool.objectName(), "ChromaKeyControlPanel");
    EXPECT_EQ(tool.property("styleHint").toString(), "panel");
    EXPECT_EQ(tool.property("panel").toString(), "chromaKey");
    EXPECT_EQ(tool.property("headerText").toString(), "Chroma Key");
    EXPECT_NE(picker(), nullptr);
    EXPECT_NE(tool.findChild<QPushButton*>("applyButton"), nullptr);
}

TEST_F(ChromaKeyTool, AClipWithoutAKeyShowsTheDefaultsAndPickingStartsOnTheSceneView)
{
    // Every control the load sets changes under the apply lock, so that its signal applies nothing.
    std::vector<bool> locked;
    auto const record = [&] { locked.push_back(tool.isApplyLocked()); };
    QObject::connect(picker(), &Picker::colorChanged, record);
    for (char const* name : {"toleranceSlider", "noiseSlider", "harshnessSlider", "transparencySlider"})
        QObject::connect(slider(name), &QSlider::valueChanged, record);
    attach(tool);
    EXPECT_EQ(locked, std::vector<bool>(4, true)) << "the colour and three sliders move; noise stays 0";
    EXPECT_EQ(sliders(), (std::vector<int> {80, 0, 1, 10}));
    EXPECT_EQ(spinBox("noizeSpinBox")->value(), 0);
    EXPECT_EQ(spinBox("toleranceSpinBox")->value(), 80);
    EXPECT_EQ(picker()->color(), QColor(0, 200, 0));
    EXPECT_EQ(picker()->targetWidget(), &view);
    ASSERT_TRUE(waitFor([&] { return picker()->isPicking(); }));
    EXPECT_EQ(sceneHelper.currentClient(), tool.sceneClient()) << "the scene is held while picking";

    // Loading the defaults is no edit: nothing reaches the clip.
    runFor(250);
    EXPECT_TRUE(keysOnClip().empty());
    EXPECT_EQ(video->volume, 100);

    picker()->stopPicking();
    EXPECT_EQ(sceneHelper.currentClient(), nullptr) << "the scene is given back when picking ends";
    EXPECT_TRUE(tool.editorObject()->enabled) << "the tool does not need the scene to stay on";
}

TEST_F(ChromaKeyTool, AClickOnTheSceneViewTakesTheSnapshotColourAndAppliesItOpaque)
{
    attach(tool);
    ASSERT_TRUE(waitFor([&] { return picker()->isPicking() && !view.background().isNull(); }));

    clickOnScene();
    EXPECT_FALSE(picker()->isPicking());
    EXPECT_EQ(picker()->color(), snapshots.colour);
    EXPECT_EQ(sceneHelper.currentClient(), nullptr);
    ASSERT_TRUE(waitFor([&] { return keysOnClip().size() == 1; }));
    Effect::ChromaKey const* key = keysOnClip().front();
    EXPECT_EQ(key->color, snapshots.colour.rgba());
    EXPECT_EQ(key->id, 15u);
    EXPECT_EQ(key->uniqueId, 15u);
    EXPECT_EQ(key->hueTolerance, 80);
    EXPECT_EQ(key->noiseLevel, 0);
    EXPECT_EQ(key->harshness, 1);
    EXPECT_EQ(key->transparency, 10);

    // A translucent colour in the picker is stored opaque; the second apply replaces the first key.
    uint32_t const picked = key->color;
    picker()->setColor(QColor(10, 20, 30, 100));
    ASSERT_TRUE(waitFor([&] { return keysOnClip().size() == 1 && keysOnClip().front()->color != picked; }));
    EXPECT_EQ(keysOnClip().front()->color, 0xff0a141eu);
    EXPECT_EQ(video->effects.size(), 1u);
}

TEST_F(ChromaKeyTool, AClipWithAKeyShowsItAndAnUnchangedKeyIsNotLoadedAgain)
{
    Effect::ChromaKey stored;
    stored.color = 0xff112233;
    stored.hueTolerance = 45;
    stored.noiseLevel = 7;
    stored.harshness = 20;
    stored.transparency = 30;
    putKeyOnClip(stored);

    attach(tool);
    EXPECT_EQ(sliders(), (std::vector<int> {45, 7, 20, 30}));
    EXPECT_EQ(picker()->color().rgba(), 0xff112233u);
    runFor(50);
    EXPECT_FALSE(picker()->isPicking()) << "the clip has its key already";
    EXPECT_EQ(sceneHelper.currentClient(), nullptr) << "the scene is taken only to pick";
    ASSERT_NE(tool.cachedKey(), nullptr);
    EXPECT_TRUE(isEqual(*tool.cachedKey(), stored));

    // A mark on the panel that a reload would overwrite; the lock keeps it from being applied.
    {
        auto const lock = tool.lockApply();
        slider("toleranceSlider")->setValue(5);
    }
    touchClip();
    settle();
    runFor(250);
    EXPECT_EQ(sliders(), (std::vector<int> {5, 7, 20, 30})) << "the same key: the panel is left as it is";
    ASSERT_EQ(keysOnClip().size(), 1u);
    EXPECT_EQ(keysOnClip().front()->hueTolerance, 45) << "and nothing is applied";

    // Another key on the clip is loaded.
    Effect::ChromaKey changed = stored;
    changed.transparency = 60;
    putKeyOnClip(changed);
    settle();
    ASSERT_TRUE(waitFor([&] { return sliders() == std::vector<int> {45, 7, 20, 60}; }));
}

TEST_F(ChromaKeyTool, PickingStartsByItselfOnlyOnTheFirstLoadOfAClipSetWithoutAKey)
{
    Timeline::Clip* other = addClip(MainVideo, 4000, 2000);
    Timeline::Clip* keyed = addClip(MainVideo, 6000, 2000);
    {
        auto chain = client.Timeline::Details::ClipViewBase::change(keyed);
        chain->effects.push_back(new Effect::ChromaKey);
    }
    select({video});
    attach(tool);
    ASSERT_TRUE(waitFor([&] { return picker()->isPicking(); }));
    EXPECT_FALSE(tool.autoPickPending());
    picker()->stopPicking();

    struct Step
    {
        char const* name;
        std::function<void()> act;
        bool picks;
    };
    Step const steps[] = {
        {"the same clip loaded again", [&] { touchClip(); }, false},
        {"another clip without a key", [&] { select({other}); }, true},
        {"a clip with a key", [&] { select({keyed}); }, false},
        {"back to a clip without a key", [&] { select({video}); }, true},
        {"the panel shown again",
            [&] {
                tool.hide();
                tool.show();
                touchClip();
            },
            true},
        {"the panel enabled again",
            [&] {
                tool.setEnabled(false);
                tool.setEnabled(true);
                touchClip();
            },
            true},
    };
    for (Step const& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        settle();
        runFor(50);
        EXPECT_EQ(picker()->isPicking(), step.picks);
        EXPECT_FALSE(tool.autoPickPending()) << "a load that refreshes the panel lowers the flag";
        picker()->stopPicking();
    }
}

TEST_F(ChromaKeyTool, TheBackgroundLeavesOutTheKeyOpacityUprightFixAndTwoTrackEffects)
{
    attach(tool);
    ASSERT_TRUE(waitFor([&] { return snapshots.rangeRequests > 0; }));
    EXPECT_EQ(snapshots.range, video->range);
    EXPECT_EQ(snapshots.time, SceneEditor::clipEditTime(video));
    EXPECT_EQ(snapshots.excluded, (std::set<unsigned int> {15, 16, 60, 32769}));
    EXPECT_FALSE(snapshots.projectFrame);
    EXPECT_EQ(snapshots.transformationLevel, Composition::RangeSnapshotRequest::None);
    EXPECT_TRUE(snapshots.extraEffects.empty());
    EXPECT_EQ(scene->sceneRect().size(), QSizeF(800, 450)) << "the scene takes the clip's picture size";
    ASSERT_FALSE(view.background().isNull());
    EXPECT_EQ(view.background().toImage().pixelColor(10, 10), snapshots.colour);
}

TEST_F(ChromaKeyTool, SwitchingOffReportsTheLastAppliedKeyOncePerUse)
{
    KeyReports reports;
    attach(tool);
    picker()->stopPicking();
    tool.activityAction()->setChecked(false);
    settle();
    EXPECT_TRUE(reports.received.empty()) << "no apply, no report";

    tool.activityAction()->setChecked(true);
    settle();
    for (int tolerance : {30, 40, 50}) {
        slider("toleranceSlider")->setValue(tolerance);
        ASSERT_TRUE(appliedTolerance(tolerance));
    }
    EXPECT_TRUE(reports.received.empty()) << "nothing is reported while the tool is on";
    tool.activityAction()->setChecked(false);
    settle();
    ASSERT_EQ(reports.received.size(), 1u);
    EXPECT_EQ(reports.received.front().hueTolerance, 50);
    EXPECT_EQ(reports.received.front().color, 0xff00c800u);
    EXPECT_EQ(reports.received.front().id, 15u);

    tool.activityAction()->setChecked(true);
    settle();
    tool.activityAction()->setChecked(false);
    settle();
    EXPECT_EQ(reports.received.size(), 1u) << "a use without an apply reports nothing";

    // Apply sends the last change before the tool goes off, and the report carries it.
    tool.activityAction()->setChecked(true);
    settle();
    picker()->stopPicking();
    slider("harshnessSlider")->setValue(33);
    QTest::mouseClick(tool.findChild<QPushButton*>("applyButton"), Qt::LeftButton);
    settle();
    EXPECT_FALSE(tool.activityAction()->isChecked());
    ASSERT_EQ(reports.received.size(), 2u);
    EXPECT_EQ(reports.received.back().harshness, 33);
    ASSERT_EQ(keysOnClip().size(), 1u);
    EXPECT_EQ(keysOnClip().front()->harshness, 33);
}

TEST_F(ChromaKeyTool, AnotherClientTakingTheSceneEndsPickingAndSwitchesTheToolOff)
{
    attach(tool);
    ASSERT_TRUE(waitFor([&] { return picker()->isPicking(); }));
    ExclusiveClient other(&sceneHelper);
    other.use();
    settle();
    EXPECT_FALSE(picker()->isPicking());
    EXPECT_EQ(sceneHelper.currentClient(), &other);
    EXPECT_FALSE(tool.editorObject()->enabled);
    EXPECT_FALSE(tool.activityAction()->isChecked());
}

TEST_F(ChromaKeyTool, PickingDoesNotStartWhenTheToolIsSwitchedOffBeforeItsTurn)
{
    attach(tool, false);
    tool.activityAction()->setChecked(true);
    tool.activityAction()->setChecked(false);
    settle();
    EXPECT_FALSE(picker()->isPicking());
    EXPECT_EQ(sceneHelper.currentClient(), nullptr);
}

TEST_F(ChromaKeyTool, SwitchingOffWhilePickingStopsPickingAndGivesTheSceneBack)
{
    attach(tool);
    ASSERT_TRUE(waitFor([&] { return picker()->isPicking(); }));
    tool.activityAction()->setChecked(false);
    settle();
    EXPECT_FALSE(picker()->isPicking());
    EXPECT_EQ(sceneHelper.currentClient(), nullptr);
    EXPECT_EQ(tool.cachedKey(), nullptr);
    EXPECT_TRUE(keysOnClip().empty());
}

} // namespace
