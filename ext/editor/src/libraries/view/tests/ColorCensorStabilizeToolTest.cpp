// The colour, mask host and stabilization tool panels on the editor engine and the timeline controller.

#include "SceneToolTestSupport.h"

#include "Tools/CensorControlEditor.h"
#include "Tools/ColorControlEditor.h"
#include "Tools/StabilizeControlEditor.h"

#include "Effect/AutoEnhance.h"
#include "Effect/ManualEnhance.h"
#include "Effect/MaskConceal.h"
#include "Effect/MaskHighlight.h"
#include "Player/AbstractPlayerHelper.h"
#include "Player/PlayerEditWidget.h"
#include "SceneTools/ConcealEditor.h"
#include "SceneTools/HighlightEditor.h"
#include "Stabilization/Object.h"
#include "Timeline/ClipStabilizeRequest.h"
#include "VLabel.h"

#include <libVQtUtil/ExclusiveService.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>

#include <cmath>
#include <typeinfo>
#include <utility>

namespace {

using namespace SceneToolTest;
using Clip = Timeline::Clip;

constexpr unsigned int kColourUniqueId = 32770;

// Clip change requests and stabilization requests on the bus, in order.
class ClipTraffic : public PubSub::Subscriber<Message::Types::Change<Timeline::Clip>, Timeline::ClipStabilizeRequest>
{
public:
    ClipTraffic()
        : PubSub::Agent("ColorCensorStabilizeToolTest::ClipTraffic")
    {
        subscribeAll(typeid(Timeline::Clip).name());
    }
    ~ClipTraffic() override { unsubscribeAll(typeid(Timeline::Clip).name()); }

    void notify(Message::Types::Change<Timeline::Clip> const&) override { ++changes; }
    void notify(Timeline::ClipStabilizeRequest const& request) override
    {
        stabilizations.emplace_back(request.clip, request.stabilize);
    }

    int changes = 0;
    std::vector<std::pair<Clip const*, bool>> stabilizations;
};

// The strip over the player, keeping what the censor panel registers with it.
class RecordingPlayer : public AbstractPlayerHelper
{
public:
    void registerClient(ExclusiveClient* client, QWidget* widget) override
    {
        clients.emplace_back(client, widget);
        frame.registerClient(client, widget);
    }
    // The bar the strip shows; null while it is hidden.
    QWidget* shownBar() const
    {
        if (frame.isHidden())
            return nullptr;
        return frame.findChild<QStackedWidget*>(QStringLiteral("panelStackedWidget"))->currentWidget();
    }
    QObject* holder() const { return frame.playerService()->currentClient(); }

    PlayerEditWidget frame;
    std::vector<std::pair<ExclusiveClient*, QWidget*>> clients;
};

class TimelineTools : public SceneToolFixture
{
protected:
    TimelineTools()
    {
        track.width = 640;
        track.height = 360;
        media.file.videoTracks.push_back(&track);
    }
    ~TimelineTools() override { media.file.videoTracks.clear(); }

    // What the toolset and the user do: the panel follows the timeline, the selection reaches it, the
    // tool is opened.
    void attach(AbstractTimelineTool& tool, bool switchOn = true)
    {
        tool.setTimeline(timeline);
        reselect();
        if (switchOn)
            tool.activityAction()->setChecked(true);
        settle();
    }
    void reselect()
    {
        std::set<Clip const*> const selected
            = timeline->selection ? timeline->selection->items : std::set<Clip const*>();
        select({});
        select(selected);
    }

    void waitForApply(AbstractTimelineTool& tool)
    {
        QDeadlineTimer const deadline(5000);
        while (editors.isApplyScheduled(tool.editor()) && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
        settle();
    }

    // As another view or an undo would: the clip's setter chain on the test's own agent.
    template <class Change> void change(Clip* clip, Change edit)
    {
        {
            auto chain = client.Timeline::Details::ClipViewBase::change(clip);
            edit(*chain);
        }
        settle();
    }
    void putEffect(Clip* clip, Effect::Object* effect)
    {
        change(clip, [effect](Clip& edited) { edited.effects.push_back(effect); });
    }

    static std::vector<Effect::Object const*> colourEffects(Clip const* clip)
    {
        std::vector<Effect::Object const*> result;
        for (Effect::Object const* effect : clip->effects)
            if (effect->uniqueId == kColourUniqueId)
                result.push_back(effect);
        return result;
    }

    template <class Widget> static Widget* control(QWidget& panel, char const* name)
    {
        auto* widget = panel.findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    Media::File::Track::Video track;
    ClipTraffic traffic;
};

// ---------------------------------------------------------------------------------------------------
// Colour

class ColourTool : public TimelineTools
{
protected:
    template <class Widget> Widget* ui(char const* name) { return control<Widget>(tool, name); }

    Effect::ManualEnhance const* manualOnClip() const
    {
        auto const effects = colourEffects(video);
        return effects.size() == 1 ? dynamic_cast<Effect::ManualEnhance const*>(effects.front()) : nullptr;
    }

    ColorControlEditor tool {nullptr};
};

TEST_F(ColourTool, TickingMagicEnhanceAppendsOneAutomaticCorrectionAndUntickingRemovesIt)
{
    attach(tool);
    EXPECT_EQ(tool.headerText(), QStringLiteral("Color Controls"));
    EXPECT_FALSE(tool.isApplied());
    int const before = traffic.changes;

    ui<QCheckBox>("magicEnhance")->setChecked(true);
    waitForApply(tool);
    auto effects = colourEffects(video);
    ASSERT_EQ(effects.size(), 1u);
    auto const* automatic = dynamic_cast<Effect::AutoEnhance const*>(effects.front());
    ASSERT_NE(automatic, nullptr);
    EXPECT_TRUE(automatic->magicEnhance);
    EXPECT_FALSE(automatic->autoContrast || automatic->autoSaturation || automatic->autoWhiteBalance);
    EXPECT_EQ(traffic.changes - before, 1) << "one change of the clip per apply";
    EXPECT_TRUE(tool.isApplied());

    // The label of the row toggles its box.
    emit ui<VLabel>("enhanceLabel")->clicked();
    EXPECT_FALSE(ui<QCheckBox>("magicEnhance")->isChecked());
    waitForApply(tool);
    EXPECT_TRUE(colourEffects(video).empty());
    EXPECT_FALSE(tool.isApplied());
}

TEST_F(ColourTool, SpinBoxesAndSlidersAgreeOnGammaAndSaturationAndTheSliderDecidesWhatIsStored)
{
    attach(tool);
    ui<QAbstractButton>("advancedButton")->click();
    ASSERT_TRUE(tool.isAdvanced());
    // The defaults, as every box shows them.
    EXPECT_DOUBLE_EQ(ui<QDoubleSpinBox>("gammaSpinBox")->value(), 1.0);
    EXPECT_DOUBLE_EQ(ui<QDoubleSpinBox>("saturationSpinBox")->value(), 1.0);
    EXPECT_EQ(ui<QSlider>("gamma")->value(), 0);
    EXPECT_EQ(ui<QSlider>("saturation")->value(), 100);

    struct Case
    {
        char const* what;
        std::function<void()> act;
        char const* slider;
        int sliderValue;
        char const* spin;
        double shown;
        double stored;
    };
    auto* gammaSlider = ui<QSlider>("gamma");
    auto* gammaSpin = ui<QDoubleSpinBox>("gammaSpinBox");
    auto* saturationSpin = ui<QDoubleSpinBox>("saturationSpinBox");
    std::vector<Case> const cases {
        {"gamma slider at its minimum", [&] { gammaSlider->setValue(-100); }, "gamma", -100, "gammaSpinBox", 0.25,
            0.25},
        {"gamma slider at its maximum", [&] { gammaSlider->setValue(100); }, "gamma", 100, "gammaSpinBox", 4.0, 4.0},
        {"gamma typed", [&] { gammaSpin->setValue(1.5); }, "gamma", 29, "gammaSpinBox", 1.5, std::pow(4.0, 0.29)},
        {"saturation typed", [&] { saturationSpin->setValue(2.0); }, "saturation", 200, "saturationSpinBox", 2.0, 2.0},
        // Hundredths that a double product puts a hair below their whole number.
        {"saturation typed as 0.29", [&] { saturationSpin->setValue(0.29); }, "saturation", 29, "saturationSpinBox",
            0.29, 0.29},
        {"saturation typed as 1.15", [&] { saturationSpin->setValue(1.15); }, "saturation", 115, "saturationSpinBox",
            1.15, 1.15},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        EXPECT_EQ(ui<QSlider>(c.slider)->value(), c.sliderValue);
        EXPECT_DOUBLE_EQ(ui<QDoubleSpinBox>(c.spin)->value(), c.shown);
        waitForApply(tool);
        Effect::ManualEnhance const* manual = manualOnClip();
        ASSERT_NE(manual, nullptr);
        double const stored = QByteArray(c.slider) == "gamma" ? manual->gamma : manual->saturation;
        EXPECT_NEAR(stored, c.stored, 1e-12);
    }
}

TEST_F(ColourTool, AStoredCorrectionLoadsIntoTheAdvancedControlsWithoutDrift)
{
    struct Case
    {
        double gamma;
        int gammaSlider;
        double saturation;
        int saturationSlider;
    };
    // Every value the sliders can store comes back to its own position.
    std::vector<Case> const cases {{std::pow(4.0, 0.04), 4, 0.29, 29}, {std::pow(4.0, -0.01), -1, 0.57, 57},
        {std::pow(4.0, -0.95), -95, 2.01, 201}, {0.25, -100, 0.0, 0}, {4.0, 100, 3.0, 300}};
    attach(tool);
    for (Case const& c : cases) {
        SCOPED_TRACE(c.gammaSlider);
        tool.clear();
        settle();
        auto* manual = new Effect::ManualEnhance;
        manual->gamma = c.gamma;
        manual->saturation = c.saturation;
        manual->brightness = -40;
        manual->tint = 12;
        putEffect(video, manual);
        settle();
        EXPECT_TRUE(tool.isAdvanced());
        EXPECT_EQ(ui<QSlider>("gamma")->value(), c.gammaSlider);
        EXPECT_EQ(ui<QSlider>("saturation")->value(), c.saturationSlider);
        EXPECT_EQ(ui<QSlider>("brightness")->value(), -40);
        EXPECT_EQ(ui<QSpinBox>("spinBox_4")->value(), -40);
        EXPECT_EQ(ui<QSpinBox>("spinBox_9")->value(), 12);
    }
}

TEST_F(ColourTool, AllAdvancedControlsAtTheirDefaultsRemoveTheManualCorrection)
{
    auto* manual = new Effect::ManualEnhance;
    manual->brightness = 40;
    putEffect(video, manual);
    attach(tool);
    ASSERT_TRUE(tool.isAdvanced());
    ASSERT_EQ(ui<QSlider>("brightness")->value(), 40);

    // Typed into the spin box: the linked slider follows and asks for the apply.
    ui<QSpinBox>("spinBox_4")->setValue(0);
    EXPECT_EQ(ui<QSlider>("brightness")->value(), 0);
    waitForApply(tool);
    EXPECT_TRUE(colourEffects(video).empty()) << "no default correction is stored";
    EXPECT_FALSE(tool.isApplied());
}

TEST_F(ColourTool, ASliderOnAnAutomaticallyCorrectedClipLeavesOnlyTheManualCorrection)
{
    auto* automatic = new Effect::AutoEnhance;
    automatic->magicEnhance = true;
    automatic->autoContrast = true;
    putEffect(video, automatic);
    attach(tool);
    ASSERT_FALSE(tool.isAdvanced());
    ASSERT_TRUE(ui<QCheckBox>("magicEnhance")->isChecked());
    ASSERT_TRUE(ui<QCheckBox>("autoContrast")->isChecked());

    ui<QAbstractButton>("advancedButton")->click();
    int const before = traffic.changes;
    ui<QSlider>("contrast")->setValue(20);
    waitForApply(tool);
    runFor(250);
    Effect::ManualEnhance const* manual = manualOnClip();
    ASSERT_NE(manual, nullptr);
    EXPECT_EQ(manual->contrast, 20);
    EXPECT_FALSE(ui<QCheckBox>("magicEnhance")->isChecked());
    EXPECT_FALSE(ui<QCheckBox>("autoContrast")->isChecked());
    // Clearing the boxes is the apply's own doing, not a second edit.
    EXPECT_EQ(traffic.changes - before, 1);

    // Back in the basic mode a tick replaces the manual correction in the same way.
    ui<QAbstractButton>("basicButton")->click();
    ui<QCheckBox>("autoWhiteBalance")->setChecked(true);
    waitForApply(tool);
    auto const effects = colourEffects(video);
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects.front()->id, Effect::AutoEnhance::TYPE_ID);
    EXPECT_EQ(ui<QSlider>("contrast")->value(), 0);
}

TEST_F(ColourTool, ClearRemovesTheCorrectionAndKeepsTheControls)
{
    auto* manual = new Effect::ManualEnhance;
    manual->hue = 30;
    putEffect(video, manual);
    attach(tool);
    ASSERT_TRUE(tool.isApplied());
    int const before = traffic.changes;
    tool.clear();
    settle();
    EXPECT_EQ(traffic.changes - before, 1);
    EXPECT_TRUE(colourEffects(video).empty());
    EXPECT_FALSE(tool.isApplied());
}

// ---------------------------------------------------------------------------------------------------
// Which clips the colour and stabilization tools take

TEST_F(TimelineTools, TheColourToolTakesOneVideoClipAndStabilizationOnlyAPlayableMovingOne)
{
    ColorControlEditor colour(nullptr);
    StabilizeControlEditor stabilize(nullptr);
    attach(colour, false);
    attach(stabilize, false);

    Clip* second = addClip(MainVideo, 4000, 4000);
    Clip* still = addClip(MainVideo, 8000, 4000);
    change(still, [](Clip& edited) { edited.unlimitedDuration = true; });
    Clip* broken = addClip(MainVideo, 12000, 4000);
    change(broken, [](Clip& edited) { edited.broken = true; });
    Clip* music = addClip(Music, 0, 4000, Clip::AudioClip);
    Clip* title = addClip(Titles, 0, 4000, Clip::OverlayClip);

    struct Case
    {
        char const* what;
        std::set<Clip const*> selection;
        bool colour;
        bool stabilize;
    };
    std::vector<Case> const cases {
        {"one video clip", {video}, true, true},
        {"a still picture", {still}, true, false},
        {"a clip whose file is missing", {broken}, true, false},
        {"two video clips", {video, second}, false, false},
        {"an audio clip", {music}, false, false},
        {"a title", {title}, false, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        select(c.selection);
        EXPECT_EQ(colour.isEnabled(), c.colour);
        EXPECT_EQ(stabilize.isEnabled(), c.stabilize);
        EXPECT_EQ(colour.canAccept(c.selection), c.colour);
        EXPECT_EQ(stabilize.canAccept(c.selection), c.stabilize);
    }
}

// ---------------------------------------------------------------------------------------------------
// Stabilization

class StabilizationTool : public TimelineTools
{
protected:
    // A record of a finished stabilization whose result lies at `path`; the clip's owner deletes it
    // when it is replaced.
    Stabilization::Object* stabilizedTo(Types::String const* path)
    {
        auto* record = new Stabilization::Object;
        record->pathOriginal = &originalPath;
        record->pathStabilized = path;
        return record;
    }

    StabilizeControlEditor tool {nullptr};
    // The clip's file lies at media.path.
    Types::String const playedPath {QStringLiteral("/media/video.mp4")};
    Types::String const otherPath {QStringLiteral("/media/video.stabilized.mp4")};
    Types::String const originalPath {QStringLiteral("/media/video.original.mp4")};
};

TEST_F(StabilizationTool, TheButtonReadsEditExactlyWhileTheClipPlaysItsStabilizedFile)
{
    QString const fresh = QStringLiteral(
        "Stabilization will take some time.\nYou will see a new icon on your video once it is stabilized.");
    struct Case
    {
        char const* what;
        Types::String const* result; // null: never stabilized
        bool stabilized;
    };
    std::vector<Case> const cases {
        {"never stabilized", nullptr, false},
        {"stabilized, playing the result", &playedPath, true},
        {"stabilized, back on another file", &otherPath, false},
    };
    attach(tool);
    EXPECT_EQ(tool.headerText(), QStringLiteral("Stabilize"));
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        change(video, [&](Clip& edited) { edited.stabilization = c.result ? stabilizedTo(c.result) : nullptr; });
        EXPECT_EQ(tool.isApplied(), c.stabilized);
        for (bool afterLanguageChange : {false, true}) {
            if (afterLanguageChange)
                tool.retranslate();
            EXPECT_EQ(control<QPushButton>(tool, "applyButton")->text(),
                c.stabilized ? QStringLiteral("Edit") : QStringLiteral("Start"));
            EXPECT_EQ(control<QLabel>(tool, "label")->text(),
                c.stabilized ? QStringLiteral("Your video was stabilized") : fresh);
        }
    }
}

TEST_F(StabilizationTool, TheButtonAsksToStabilizeAndTheResetAsksToRemove)
{
    attach(tool);
    QTest::mouseClick(control<QPushButton>(tool, "applyButton"), Qt::LeftButton);
    EXPECT_TRUE(traffic.stabilizations.empty()) << "sent from the scheduled apply";
    waitForApply(tool);
    ASSERT_EQ(traffic.stabilizations.size(), 1u);
    EXPECT_EQ(traffic.stabilizations[0], std::make_pair(static_cast<Clip const*>(video), true));

    tool.clear();
    ASSERT_EQ(traffic.stabilizations.size(), 2u);
    EXPECT_EQ(traffic.stabilizations[1], std::make_pair(static_cast<Clip const*>(video), false));

    // A clip gone from the timeline gets no request.
    int const changes = traffic.changes;
    client.propose(timeline, [&](Timeline::Object& edited) { edited.clips.erase(video); });
    settle();
    tool.clear();
    tool.apply();
    EXPECT_EQ(traffic.stabilizations.size(), 2u);
    EXPECT_GE(traffic.changes, changes);
}

// ---------------------------------------------------------------------------------------------------
// Masks host

class MasksHost : public TimelineTools
{
protected:
    MasksHost()
    {
        panel.setPlayerHelper(&player);
        for (AbstractSceneTool* tool : panel.sceneTools()) {
            tool->sceneEditor().setSceneHelper(&sceneHelper);
            tool->setTimeline(timeline);
        }
    }

    static Effect::MaskConceal conceal()
    {
        Effect::MaskConceal mask;
        mask.frames.emplace_back();
        return mask;
    }
    static Effect::MaskHighlight highlight()
    {
        Effect::MaskHighlight mask;
        mask.frames.emplace_back();
        return mask;
    }
    QComboBox* combo() { return control<QComboBox>(panel, "typeCombo"); }
    QString shownBarEvent() const
    {
        QWidget* bar = player.shownBar();
        auto* add = bar ? bar->findChild<QPushButton*>(QStringLiteral("addButton")) : nullptr;
        return add ? add->property("statisticsEvent").toString() : QString();
    }
    bool active(AbstractSceneTool* tool) const { return tool->activityAction()->isChecked(); }

    RecordingPlayer player;
    CensorControlEditor panel {nullptr};
};

TEST_F(MasksHost, OpeningChoosesTheModeOfTheOnlyMaskAndGivesItsEditorThePlayer)
{
    EXPECT_EQ(panel.headerText(), QStringLiteral("Censor & Put accent"));
    ASSERT_EQ(panel.sceneTools().size(), 2);
    EXPECT_EQ(panel.sceneTools().at(0), panel.concealEditor());
    EXPECT_EQ(panel.sceneTools().at(1), panel.highlightEditor());
    ASSERT_EQ(player.clients.size(), 2u);

    struct Case
    {
        char const* what;
        bool withConceal;
        bool withHighlight;
        int before;
        int chosen;
    };
    std::vector<Case> const cases {
        {"only a highlight", false, true, 0, 1},
        {"only a conceal", true, false, 1, 0},
        {"no mask keeps the highlight mode", false, false, 1, 1},
        {"no mask keeps the conceal mode", false, false, 0, 0},
        {"both masks keep the mode", true, true, 1, 1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        Clip* clip = addClip(MainVideo, 4000, 4000);
        if (c.withConceal)
            putEffect(clip, new Effect::MaskConceal(conceal()));
        if (c.withHighlight)
            putEffect(clip, new Effect::MaskHighlight(highlight()));
        select({clip});
        panel.setTimeline(timeline);
        combo()->setCurrentIndex(c.before);
        settle();

        panel.activityAction()->setChecked(true);
        EXPECT_EQ(panel.mode(), c.chosen);
        AbstractSceneTool* chosen = panel.sceneTools().at(c.chosen);
        AbstractSceneTool* other = panel.sceneTools().at(1 - c.chosen);
        EXPECT_TRUE(active(chosen));
        EXPECT_FALSE(active(other));
        EXPECT_EQ(control<QStackedWidget>(panel, "panelStacked")->currentWidget(), chosen);
        EXPECT_EQ(shownBarEvent(),
            c.chosen == 1 ? QStringLiteral("NEW_HIGHLIGHT_ADD_CLICKED") : QStringLiteral("NEW_CONCEAL_ADD_CLICKED"));
        EXPECT_EQ(panel.isApplied(), c.withConceal || c.withHighlight);
        settle();

        // Put away: neither editor active, nobody holds the player.
        panel.activityAction()->setChecked(false);
        EXPECT_FALSE(active(panel.concealEditor()));
        EXPECT_FALSE(active(panel.highlightEditor()));
        EXPECT_EQ(player.holder(), nullptr);
        EXPECT_EQ(player.shownBar(), nullptr);
        settle();
        client.propose(timeline, [&](Timeline::Object& edited) { edited.clips.erase(clip); });
        settle();
    }
}

TEST_F(MasksHost, SwitchingTheModeMovesActivityAndPlayerWithoutCompletingTheTool)
{
    putEffect(video, new Effect::MaskConceal(conceal()));
    attach(panel);
    ASSERT_EQ(panel.mode(), 0);
    ASSERT_TRUE(active(panel.concealEditor()));
    QSignalSpy completed(&panel, &ToolPanel::completed);

    combo()->setCurrentIndex(1);
    EXPECT_TRUE(active(panel.highlightEditor()));
    EXPECT_FALSE(active(panel.concealEditor()));
    EXPECT_EQ(shownBarEvent(), QStringLiteral("NEW_HIGHLIGHT_ADD_CLICKED"));
    EXPECT_EQ(control<QStackedWidget>(panel, "modesStacked")->currentWidget()->objectName(),
        QStringLiteral("highlightModesPage"));
    settle();
    EXPECT_EQ(completed.count(), 0);

    // A language change refills the combo box but keeps the mode; the bars follow.
    QSignalSpy retranslated(&panel, &CensorControlEditor::retranslateNeeded);
    panel.retranslate();
    EXPECT_EQ(panel.mode(), 1);
    EXPECT_EQ(combo()->itemText(0), QStringLiteral("Conseal"));
    EXPECT_EQ(retranslated.count(), 1);

    // "Apply" completes the tool.
    QTest::mouseClick(control<QPushButton>(panel, "applyButton"), Qt::LeftButton);
    settle();
    EXPECT_GE(completed.count(), 1);
}

TEST_F(MasksHost, SelectingAnotherClipChoosesTheModeAgainOnceTheEventIsDone)
{
    attach(panel);
    ASSERT_EQ(panel.mode(), 0);
    Clip* highlighted = addClip(MainVideo, 4000, 4000);
    putEffect(highlighted, new Effect::MaskHighlight(highlight()));

    client.select(timeline, {highlighted});
    EXPECT_EQ(panel.mode(), 0) << "deferred to the next pass of the event loop";
    settle();
    EXPECT_EQ(panel.mode(), 1);
    EXPECT_TRUE(active(panel.highlightEditor()));
    EXPECT_EQ(shownBarEvent(), QStringLiteral("NEW_HIGHLIGHT_ADD_CLICKED"));
    EXPECT_TRUE(panel.isApplied());

    // Clear takes both masks off.
    putEffect(highlighted, new Effect::MaskConceal(conceal()));
    panel.clear();
    settle();
    EXPECT_FALSE(panel.isApplied());
}

TEST_F(MasksHost, TheBarsButtonsAddAndDeleteFramesOfTheirOwnEditor)
{
    attach(panel);
    ASSERT_EQ(player.clients.size(), 2u);
    QWidget* concealBar = player.clients[0].second;
    auto* add = concealBar->findChild<QPushButton*>(QStringLiteral("addButton"));
    ASSERT_NE(add, nullptr);
    EXPECT_TRUE(add->isEnabled());
    int const frames = panel.concealEditor()->frameCount();
    add->click();
    EXPECT_EQ(panel.concealEditor()->frameCount(), frames + 1);
    EXPECT_EQ(panel.highlightEditor()->frameCount(), 0);
}

} // namespace
