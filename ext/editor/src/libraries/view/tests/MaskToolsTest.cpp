#include "SceneToolTestSupport.h"

#include "SceneTools/ConcealEditor.h"
#include "SceneTools/HighlightEditor.h"
#include "Tools/ToolPanel.h"

#include "Effect/MaskConceal.h"
#include "Effect/MaskHighlight.h"
#include "FrameItem.h"
#include "PipSceneTool.h"
#include "State/Controller.h"
#include "Statistics/Notifications.h"
#include "Statistics/Object.h"
#include "VUndoStack.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

using namespace SceneToolTest;

// A placement of frame `index` that differs with `seed`: a fifth of the frame, spread along it.
Types::Transform placement(int index, int seed)
{
    return Types::Transform::fromQTransform(QTransform(0.2, 0, 0, 0.2, 0.04 * index + 0.01 * seed, 0.1));
}

struct Conceal
{
    using Tool = ConcealEditor;
    using Mask = Effect::MaskConceal;
    using Frame = Effect::FrameConceal;

    static Frame frame(int index, int seed)
    {
        Frame frame;
        frame.method = (index + seed) % 3;
        frame.shape = index % 2;
        frame.opacity = 0.25 + 0.05 * seed;
        frame.smoothness = 0.1;
        frame.outline = index % 2 == 0;
        frame.transform = placement(index, seed);
        return frame;
    }
    // Values no hundredths slider shows exactly.
    static Mask awkward()
    {
        Mask mask;
        mask.pixelSize = 0.125;
        Frame frame = Conceal::frame(0, 0);
        frame.method = Frame::Matte;
        frame.opacity = 0.333;
        frame.smoothness = 0.127;
        mask.frames = {frame};
        return mask;
    }
    static char const* maskWideSlider() { return "concealPixelSizeSlider"; }
    // What a user's change of the mask-wide slider to 40 stores into the awkward mask.
    static void expectStoredInHundredths(Mask const& mask)
    {
        EXPECT_DOUBLE_EQ(mask.pixelSize, 0.4);
        ASSERT_EQ(mask.frames.size(), 1u);
        EXPECT_DOUBLE_EQ(mask.frames[0].opacity, 0.33);
        EXPECT_DOUBLE_EQ(mask.frames[0].smoothness, 0.13);
    }
};

struct Highlight
{
    using Tool = HighlightEditor;
    using Mask = Effect::MaskHighlight;
    using Frame = Effect::FrameHighlight;

    static Frame frame(int index, int seed)
    {
        Frame frame;
        frame.shape = (index + seed) % 2;
        frame.outline = index % 2 == 0;
        frame.transform = placement(index, seed);
        return frame;
    }
    static Mask awkward()
    {
        Mask mask;
        mask.method = 1;
        mask.opacity = 0.333;
        mask.smoothness = 0.125;
        mask.frames = {frame(0, 0)};
        return mask;
    }
    static char const* maskWideSlider() { return "highlightOpacitySlider"; }
    static void expectStoredInHundredths(Mask const& mask)
    {
        EXPECT_DOUBLE_EQ(mask.opacity, 0.4);
        EXPECT_DOUBLE_EQ(mask.smoothness, 0.13);
        EXPECT_EQ(mask.method, 1);
    }
};

// Counts the usage reports of one mask type.
template <class Mask> class Reports : public PubSub::Subscriber<Statistics::AppliedNotification<Mask>>
{
public:
    Reports()
        : PubSub::Agent("MaskToolsTest::Reports")
    {
        this->subscribe(Statistics::globalObject());
    }
    void notify(Statistics::AppliedNotification<Mask> const& notification) override
    {
        received.push_back(notification.effect);
    }
    std::vector<Mask> received;
};

// Counts the changes of the clips it follows.
class ClipWatcher : public Timeline::Details::ClipViewBase
{
public:
    explicit ClipWatcher(std::initializer_list<Timeline::Clip const*> clips)
        : PubSub::Agent("MaskToolsTest::ClipWatcher")
    {
        for (Timeline::Clip const* clip : clips)
            clipObserve(clip);
    }

    int changes = 0;

protected:
    using Timeline::Details::ClipViewBase::clipChanged;
    void clipChanged(Timeline::Clip const*, Timeline::Clip const*) override { ++changes; }
};

bool waitUntil(std::function<bool()> const& condition)
{
    QDeadlineTimer const deadline(5000);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

void expectSamePlacement(Types::Transform const& actual, Types::Transform const& expected)
{
    QTransform const a = actual.toQTransform();
    QTransform const e = expected.toQTransform();
    EXPECT_NEAR(a.m11(), e.m11(), 1e-9);
    EXPECT_NEAR(a.m22(), e.m22(), 1e-9);
    EXPECT_NEAR(a.dx(), e.dx(), 1e-9);
    EXPECT_NEAR(a.dy(), e.dy(), 1e-9);
}

// A mask tool on the engine, hosted as the censor panel hosts it: the mode buttons in a widget of the
// host, the host's add and delete buttons wired to the tool and following its canAdd and canRemove.
template <class Kind> class MaskTool : public SceneToolFixture
{
protected:
    using Tool = typename Kind::Tool;
    using Mask = typename Kind::Mask;
    using Frame = typename Kind::Frame;

    MaskTool()
    {
        track.width = 640;
        track.height = 360;
        media.file.videoTracks.push_back(&track);
        auto* layout = new QHBoxLayout(&host);
        layout->addWidget(modes);
        layout->addWidget(&addButton);
        layout->addWidget(&removeButton);
        tool.setupModesUi(modes);
        QObject::connect(&addButton, &QPushButton::clicked, &tool, &AbstractMaskEditor::addNewFrame);
        QObject::connect(&removeButton, &QPushButton::clicked, &tool, &AbstractMaskEditor::removeSelected);
        QObject::connect(&tool, &AbstractMaskEditor::canAdd, &addButton, &QWidget::setEnabled);
        QObject::connect(&tool, &AbstractMaskEditor::canRemove, &removeButton, &QWidget::setEnabled);
        host.show();
        tool.show();
    }
    ~MaskTool() override { media.file.videoTracks.clear(); }

    static Mask maskOf(int frames, int seed = 0)
    {
        Mask mask;
        for (int i = 0; i < frames; ++i)
            mask.frames.push_back(Kind::frame(i, seed));
        return mask;
    }

    // Puts the mask on the clip in place of its own, as an undo or another view would.
    void putMask(Mask const& mask)
    {
        std::vector<Effect::Object const*> replaced;
        {
            auto chain = client.Timeline::Details::ClipViewBase::change(video);
            for (Effect::Object const* effect :
                std::vector<Effect::Object const*>(chain->effects.begin(), chain->effects.end())) {
                if (effect->id == Mask::TYPE_ID) {
                    chain->removeEffect(effect);
                    replaced.push_back(effect);
                }
            }
            chain->effects.push_back(new Mask(mask));
        }
        // Taken out by this edit, so ours to delete.
        for (Effect::Object const* effect : replaced)
            delete effect;
        settle();
    }

    Mask const* clipMask() const
    {
        for (Effect::Object const* effect : video->effects) {
            if (effect->id == Mask::TYPE_ID)
                return dynamic_cast<Mask const*>(effect);
        }
        return nullptr;
    }
    int masksOnClip() const
    {
        return int(std::count_if(video->effects.begin(), video->effects.end(),
            [](Effect::Object const* effect) { return effect->id == Mask::TYPE_ID; }));
    }

    // Lets a scheduled apply run, and the load its change brings.
    void waitForApply()
    {
        QDeadlineTimer const deadline(5000);
        while (editors.isApplyScheduled(tool.editorObject()) && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
        settle();
    }

    void selectFrames(std::set<int> const& frames)
    {
        scene->clearSelection();
        for (int index : frames)
            tool.frameItem(index)->setSelected(true);
    }

    template <class Widget> Widget* control(char const* name)
    {
        Widget* widget = tool.template findChild<Widget*>(QString::fromLatin1(name));
        if (!widget)
            widget = modes->findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    void click(char const* button) { QTest::mouseClick(control<QAbstractButton>(button), Qt::LeftButton); }

    Media::File::Track::Video track;
    Tool tool;
    QWidget host;
    QWidget* modes = new QWidget(&host);
    QPushButton addButton {QStringLiteral("Add new mask"), &host};
    QPushButton removeButton {QStringLiteral("Delete selected mask"), &host};
};

template <class Kind> using MaskTools = MaskTool<Kind>;
using Kinds = ::testing::Types<Conceal, Highlight>;
TYPED_TEST_SUITE(MaskTools, Kinds);

TYPED_TEST(MaskTools, AClipWithoutAMaskShowsOneDefaultFrameAndStaysUnchanged)
{
    this->attach(this->tool);
    ASSERT_EQ(this->tool.frameCount(), 1);
    EXPECT_EQ(this->tool.currentFrameIndex(), 0);
    EXPECT_TRUE(this->tool.frameItem(0)->highlight()) << "the current frame is drawn highlighted";
    expectSamePlacement(
        this->tool.frame(0).transform, Types::Transform::fromQTransform(QTransform::fromScale(0.5, 0.5)));
    EXPECT_EQ(this->tool.frame(0), typename TestFixture::Frame());
    runFor(300);
    EXPECT_EQ(this->clipMask(), nullptr) << "nothing reaches the clip until an apply";
    EXPECT_TRUE(this->addButton.isEnabled());
    EXPECT_TRUE(this->removeButton.isEnabled());
}

TYPED_TEST(MaskTools, ALoadOfAnotherMaskSelectsTheFrameAtTheSelectedPosition)
{
    struct Case
    {
        char const* name;
        int frames;
        std::set<int> selected;
        int nextFrames;
        int expected;
    };
    Case const cases[] = {
        {"frame 3 of 5, then 5 frames", 5, {2}, 5, 2},
        {"frame 3 of 5, then 2 frames: the last", 5, {2}, 2, 1},
        {"nothing selected: the last", 5, {}, 4, 3},
        {"the first of several selected counts", 3, {0, 2}, 6, 0},
    };
    this->attach(this->tool);
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        this->putMask(this->maskOf(c.frames, 0));
        ASSERT_EQ(this->tool.frameCount(), c.frames);
        this->selectFrames(c.selected);
        this->putMask(this->maskOf(c.nextFrames, 1));
        ASSERT_EQ(this->tool.frameCount(), c.nextFrames);
        EXPECT_EQ(this->tool.currentFrameIndex(), c.expected);
        for (int i = 0; i < c.nextFrames; ++i)
            expectSamePlacement(Types::Transform::fromQTransform(this->tool.frameTool(i)->transform()),
                TypeParam::frame(i, 1).transform);
    }
}

TYPED_TEST(MaskTools, FramesAreAddedWhileFewerThanTenAndALoadedMaskIsShownWhole)
{
    this->attach(this->tool);
    QSignalSpy canAdd(&this->tool, &AbstractMaskEditor::canAdd);
    while (this->tool.frameCount() < 9)
        this->tool.addNewFrame();
    ASSERT_FALSE(canAdd.isEmpty());
    EXPECT_TRUE(canAdd.last().at(0).toBool());
    EXPECT_EQ(this->tool.currentFrameIndex(), 8) << "a new frame is the only selected one";
    EXPECT_EQ(this->scene->selectedItems().size(), 1);

    QTest::mouseClick(&this->addButton, Qt::LeftButton);
    EXPECT_EQ(this->tool.frameCount(), 10);
    EXPECT_FALSE(canAdd.last().at(0).toBool());
    EXPECT_FALSE(this->addButton.isEnabled());
    this->waitForApply();
    ASSERT_NE(this->clipMask(), nullptr);
    EXPECT_EQ(this->clipMask()->frames.size(), 10u);
    EXPECT_EQ(this->masksOnClip(), 1);

    this->putMask(this->maskOf(12));
    EXPECT_EQ(this->tool.frameCount(), 12);
    EXPECT_FALSE(canAdd.last().at(0).toBool());
    EXPECT_FALSE(this->addButton.isEnabled());
}

TYPED_TEST(MaskTools, RemovingTakesTheSelectedFramesAndTheLastOneTakesTheMaskAndEndsTheEdit)
{
    auto const original = this->maskOf(3);
    this->putMask(original);
    this->attach(this->tool);
    ASSERT_EQ(this->tool.frameCount(), 3);
    QSignalSpy canRemove(&this->tool, &AbstractMaskEditor::canRemove);

    this->selectFrames({0, 2});
    EXPECT_EQ(this->tool.currentFrameIndex(), -1) << "two selected frames: none is current";
    ASSERT_FALSE(canRemove.isEmpty());
    EXPECT_FALSE(canRemove.last().at(0).toBool());
    EXPECT_FALSE(this->removeButton.isEnabled());
    this->tool.removeSelected();
    ASSERT_EQ(this->tool.frameCount(), 1);
    EXPECT_EQ(this->tool.currentFrameIndex(), 0);
    EXPECT_TRUE(this->removeButton.isEnabled());
    this->waitForApply();
    ASSERT_NE(this->clipMask(), nullptr);
    ASSERT_EQ(this->clipMask()->frames.size(), 1u);
    EXPECT_EQ(this->clipMask()->frames[0].outline, original.frames[1].outline);
    expectSamePlacement(this->clipMask()->frames[0].transform, original.frames[1].transform);

    QSignalSpy completed(&this->tool, &ToolPanel::completed);
    QTest::mouseClick(&this->removeButton, Qt::LeftButton);
    settle();
    EXPECT_EQ(this->tool.frameCount(), 0);
    EXPECT_EQ(this->clipMask(), nullptr);
    EXPECT_FALSE(this->tool.editorObject()->enabled);
    EXPECT_FALSE(this->tool.activityAction()->isChecked());
    EXPECT_EQ(completed.count(), 1);
    EXPECT_FALSE(this->addButton.isEnabled());
    EXPECT_FALSE(this->removeButton.isEnabled());
}

TYPED_TEST(MaskTools, AnApplyAppendsOneMaskAndAReloadOfItRebuildsNothing)
{
    this->attach(this->tool);
    FrameItem* first = this->tool.frameItem(0);
    this->tool.addNewFrame();
    this->waitForApply();
    ASSERT_EQ(this->masksOnClip(), 1);
    EXPECT_EQ(this->clipMask()->frames.size(), 2u);
    ASSERT_EQ(this->tool.frameItem(0), first) << "the clip's new mask is the one shown";
    EXPECT_EQ(this->tool.currentFrameIndex(), 1);
    // Another change of the clip reloads it: the mask is the one shown, nothing is rebuilt.
    {
        auto chain = this->client.Timeline::Details::ClipViewBase::change(this->video);
        chain->volume = 50;
    }
    settle();
    ASSERT_EQ(this->tool.frameItem(0), first);
    EXPECT_EQ(this->tool.currentFrameIndex(), 1);

    // A move on the player is read from the scene tool at the apply.
    QRectF const frame = this->scene->sceneRect();
    first->moveBy(frame.width() / 10, 0);
    emit first->itemMoved();
    this->waitForApply();
    ASSERT_EQ(this->masksOnClip(), 1) << "the appended mask replaces the earlier one";
    EXPECT_NEAR(this->clipMask()->frames[0].transform.toQTransform().dx(), 0.1, 1e-9);
    EXPECT_EQ(this->tool.frameItem(0), first);
}

TYPED_TEST(MaskTools, ANewSceneSizeRebuildsTheFramesAtTheirPlaces)
{
    auto const mask = this->maskOf(2);
    this->putMask(mask);
    this->attach(this->tool);
    ASSERT_EQ(this->tool.frameCount(), 2);
    EXPECT_EQ(this->scene->sceneRect(), QRectF(0, 0, 800, 450));
    FrameItem* before = this->tool.frameItem(0);

    // The picture turns upright; the clip's next load sizes the scene anew.
    std::swap(this->track.width, this->track.height);
    {
        auto chain = this->client.Timeline::Details::ClipViewBase::change(this->video);
        chain->volume = 50;
    }
    settle();
    EXPECT_EQ(this->scene->sceneRect(), QRectF(0, 0, 450, 800));
    ASSERT_EQ(this->tool.frameCount(), 2);
    EXPECT_NE(this->tool.frameItem(0), before) << "the same mask, rebuilt for the new size";
    for (int i = 0; i < 2; ++i) {
        expectSamePlacement(Types::Transform::fromQTransform(this->tool.frameTool(i)->transform()),
            mask.frames[std::size_t(i)].transform);
        EXPECT_EQ(this->tool.frameItem(i)->rect().size(), QSizeF(450, 800));
    }
}

TYPED_TEST(MaskTools, SwitchingOffReportsTheLastAppliedMaskOnce)
{
    Reports<typename TestFixture::Mask> reports;
    this->attach(this->tool);
    this->tool.addNewFrame();
    this->waitForApply();
    this->tool.addNewFrame();
    this->waitForApply();
    EXPECT_TRUE(reports.received.empty()) << "nothing while the tool is in use";

    this->tool.activityAction()->setChecked(false);
    settle();
    ASSERT_EQ(reports.received.size(), 1u);
    EXPECT_EQ(reports.received[0].frames.size(), 3u);
    ASSERT_NE(this->clipMask(), nullptr);
    EXPECT_TRUE(reports.received[0] == *this->clipMask());

    // Opened again and put away without an apply.
    this->tool.activityAction()->setChecked(true);
    settle();
    runFor(200);
    this->tool.activityAction()->setChecked(false);
    settle();
    EXPECT_EQ(reports.received.size(), 1u);
}

TYPED_TEST(MaskTools, TheBackgroundPreviewsTheCachedMaskWhileTheClipHasNone)
{
    using Mask = typename TestFixture::Mask;
    this->attach(this->tool);
    ASSERT_TRUE(waitUntil([&] { return this->snapshots.rangeRequests > 0; }));
    EXPECT_EQ(this->snapshots.range, this->video->range);
    EXPECT_EQ(this->snapshots.time, SceneEditor::clipEditTime(this->video));
    EXPECT_FALSE(this->snapshots.projectFrame);
    EXPECT_EQ(this->snapshots.transformationLevel, Composition::RangeSnapshotRequest::None);
    EXPECT_EQ(this->snapshots.excluded, (std::set<unsigned int> {32769, 16, 60, Mask::TYPE_ID}));
    ASSERT_EQ(this->snapshots.extraEffects.size(), 1u);
    auto const* preview = dynamic_cast<Mask const*>(this->snapshots.extraEffects.front().get());
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->frames.size(), 1u);
    QImage const background = this->sceneHelper.sceneBackground().toImage();
    ASSERT_FALSE(background.isNull());
    EXPECT_EQ(background.pixelColor(background.width() / 2, background.height() / 2), this->snapshots.colour);

    this->tool.addNewFrame();
    this->waitForApply();
    ASSERT_NE(this->clipMask(), nullptr);
    // As a move of the play marker does.
    int const before = this->snapshots.rangeRequests;
    this->tool.sceneEditor().scheduleBackground();
    ASSERT_TRUE(waitUntil([&] { return this->snapshots.rangeRequests > before; }));
    EXPECT_EQ(this->snapshots.excluded, (std::set<unsigned int> {32769, 16, 60})) << "the clip shows its own mask";
    EXPECT_TRUE(this->snapshots.extraEffects.empty());
}

TYPED_TEST(MaskTools, OpeningAClipWritesNothingButAUserChangeStoresHundredths)
{
    Timeline::Clip* bare = this->addClip(MainVideo, 4000, 2000);
    this->putMask(TypeParam::awkward());
    State::Controller state(false);
    state.timelineObserve(this->timeline);
    settle();
    VUndoStack const& undo = *state.undoStack(this->timeline);
    ClipWatcher clips {this->video, bare};
    int const steps = undo.count();
    auto const* original = this->clipMask();

    this->attach(this->tool);
    runFor(300);
    EXPECT_EQ(this->tool.frameCount(), 1);
    EXPECT_EQ(this->clipMask(), original) << "the masked clip was rewritten";
    EXPECT_EQ(clips.changes, 0);
    EXPECT_EQ(undo.count(), steps);

    // Another clip, without a mask: it gets none.
    this->select({bare});
    runFor(300);
    EXPECT_EQ(this->tool.currentClip(), bare);
    EXPECT_TRUE(std::none_of(bare->effects.begin(), bare->effects.end(),
        [](Effect::Object const* effect) { return effect->id == TestFixture::Mask::TYPE_ID; }));
    EXPECT_EQ(this->clipMask(), original);
    EXPECT_EQ(clips.changes, 0);
    EXPECT_EQ(undo.count(), steps);

    // Back on the masked clip.
    this->select({this->video});
    runFor(300);
    ASSERT_EQ(clips.changes, 0);
    // The editor stack reloads on its own, outside the engine's load: still nothing is written back.
    this->tool.sceneEditor().onReset();
    this->tool.sceneEditor().onLoad();
    runFor(300);
    ASSERT_EQ(this->tool.frameCount(), 1);
    EXPECT_EQ(this->clipMask(), original);
    EXPECT_EQ(clips.changes, 0);
    EXPECT_EQ(undo.count(), steps);

    // The user moves a mask-wide control: one step, in hundredths.
    this->template control<QSlider>(TypeParam::maskWideSlider())->setValue(40);
    this->waitForApply();
    EXPECT_EQ(clips.changes, 1);
    EXPECT_EQ(undo.count(), steps + 1);
    ASSERT_NE(this->clipMask(), nullptr);
    TypeParam::expectStoredInHundredths(*this->clipMask());
}

TYPED_TEST(MaskTools, DestroyingTheToolMidEditLeavesNothingOnTheScene)
{
    auto tool = std::make_unique<typename TestFixture::Tool>();
    QWidget modes;
    tool->setupModesUi(&modes);
    this->putMask(this->maskOf(3));
    this->attach(*tool);
    ASSERT_EQ(tool->frameCount(), 3);
    tool->frameItem(1)->setSelected(true);
    tool.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    settle();
    EXPECT_TRUE(this->scene->items().isEmpty());
    EXPECT_EQ(this->sceneHelper.currentClient(), nullptr);
    EXPECT_EQ(this->masksOnClip(), 1);
}

// What the host and the style sheet find by name: (object, property, value); "" for an object only.
struct Named
{
    char const* object;
    char const* property;
    char const* value;
};

void expectNamed(QWidget& panel, QWidget& modes, std::vector<Named> const& rows)
{
    for (Named const& row : rows) {
        SCOPED_TRACE(std::string(row.object) + " " + row.property);
        QObject* object = panel.objectName() == QLatin1String(row.object) ? &panel
            : modes.objectName() == QLatin1String(row.object)             ? &modes
                                                                          : nullptr;
        if (!object)
            object = panel.findChild<QObject*>(QString::fromLatin1(row.object));
        if (!object)
            object = modes.findChild<QObject*>(QString::fromLatin1(row.object));
        ASSERT_NE(object, nullptr);
        if (*row.property) {
            EXPECT_EQ(object->property(row.property).toString(), QString::fromUtf8(row.value));
        }
    }
}

std::vector<Named> const commonNames {{"square", "toolTip", "Rectangular mask"},
    {"round", "toolTip", "Elliptical mask"}, {"blur", "toolTip", "Blur"}, {"matte", "toolTip", "Matte"},
    {"outline", "text", ""}, {"label", "text", "Outline:"}};

TEST(MaskToolForms, CarryTheNamesAndTextsTheHostAndTheStyleSheetUse)
{
    ConcealEditor conceal;
    QWidget concealModes;
    conceal.setupModesUi(&concealModes);
    std::vector<Named> rows = commonNames;
    rows.insert(rows.end(),
        {{"ConcealPanel", "styleHint", "panel"}, {"ConcealPanel", "panel", "censor"},
            {"ConcealPanel", "headerText", "Censor & Put accent"}, {"ConcealModes", "panel", "censor"},
            {"ConcealModes", "styleHint", "panel"}, {"ConcealModes", "headerText", "Censor & Put accent"},
            {"label_5", "text", "Opacity:"}, {"label_6", "text", "Smooth Border:"}, {"label_2", "text", "Pixel size:"},
            {"pixelate", "toolTip", "Pixels"}, {"concealOpacitySpin", "suffix", "%"},
            {"concealBorderSpin", "suffix", "%"}, {"concealPixelSizeSpin", "suffix", "%"},
            {"concealOpacitySlider", "editableInFocus", "true"}, {"concealPixelSizeSpin", "editableInFocus", "true"},
            {"concealBorderSlider", "maximum", "100"}, {"concealStackedWidget", "", ""}, {"matteBlurPage", "", ""},
            {"pixelatePage", "", ""}});
    expectNamed(conceal, concealModes, rows);

    HighlightEditor highlight;
    QWidget highlightModes;
    highlight.setupModesUi(&highlightModes);
    rows = commonNames;
    rows.insert(rows.end(),
        {{"HighlightPanel", "styleHint", "panel"}, {"HighlightPanel", "panel", "censor"},
            {"HighlightPanel", "headerText", "Censor & Put accent"}, {"HighlightModes", "panel", "censor"},
            {"HighlightModes", "headerText", "Censor & Put accent"}, {"label_3", "text", "Opacity:"},
            {"label_4", "text", "Smooth Border:"}, {"highlightOpacitySpin", "suffix", "%"},
            {"highlightBorderSpin", "suffix", "%"}, {"highlightOpacitySlider", "editableInFocus", "true"},
            {"highlightBorderSlider", "maximum", "100"}});
    expectNamed(highlight, highlightModes, rows);
    EXPECT_EQ(highlightModes.findChild<QObject*>(QStringLiteral("pixelate")), nullptr);
    EXPECT_EQ(highlight.findChild<QWidget*>(QStringLiteral("highlightOpacitySlider"))->width(), 200);

    // A host whose mode container is gone: retranslating skips the modes.
    auto* gone = new QWidget;
    HighlightEditor orphan;
    orphan.setupModesUi(gone);
    delete gone;
    orphan.retranslate();
}

TEST(MaskToolSliders, ShowFractionsInHundredthsRoundedHalfUpAndHeldToTheirRange)
{
    struct Case
    {
        double fraction;
        int shown;
    };
    Case const cases[] = {{0.125, 13}, {0.333, 33}, {0.336, 34}, {0.005, 1}, {0.0, 0}, {1.0, 100}, {-0.2, 0},
        {1.7, 100}, {1e300, 100}, {-1e300, 0}, {std::nan(""), 0}};
    for (Case const& c : cases)
        EXPECT_EQ(AbstractMaskEditor::toPercent(c.fraction), c.shown) << c.fraction;
}

TEST(MaskToolScenes, SelectionTrackingMovesToANewSceneHelper)
{
    HighlightEditor tool;
    // Both helpers go before the tool does.
    SceneHelper first(new QGraphicsScene, nullptr);
    SceneHelper second(new QGraphicsScene, nullptr);
    tool.sceneEditor().setSceneHelper(&first);
    tool.sceneEditor().setSceneHelper(&second);
    QSignalSpy canRemove(&tool, &AbstractMaskEditor::canRemove);
    auto const selectOn = [](SceneHelper& helper) {
        auto* item = new QGraphicsRectItem(0, 0, 10, 10);
        item->setFlag(QGraphicsItem::ItemIsSelectable);
        helper.scene()->addItem(item);
        item->setSelected(true);
    };
    selectOn(first);
    EXPECT_EQ(canRemove.count(), 0) << "the old scene is no longer followed";
    selectOn(second);
    EXPECT_EQ(canRemove.count(), 1);
}

using ConcealTool = MaskTool<Conceal>;

TEST_F(ConcealTool, ThePagesFollowTheFrameMethodAndThePixelSizeBelongsToTheMask)
{
    attach(tool);
    auto* pages = control<QStackedWidget>("concealStackedWidget");
    QWidget* pixelatePage = control<QWidget>("pixelatePage");
    QWidget* matteBlurPage = control<QWidget>("matteBlurPage");
    ASSERT_EQ(tool.currentFrameIndex(), 0);
    EXPECT_EQ(pages->currentWidget(), pixelatePage) << "a new frame pixelates";
    EXPECT_TRUE(control<QAbstractButton>("pixelate")->isChecked());

    click("matte");
    EXPECT_EQ(pages->currentWidget(), matteBlurPage);
    EXPECT_EQ(tool.frame(0).method, Effect::FrameConceal::Matte);
    control<QSlider>("concealOpacitySlider")->setValue(60);
    EXPECT_EQ(control<QSpinBox>("concealOpacitySpin")->value(), 60);
    EXPECT_DOUBLE_EQ(tool.frame(0).opacity, 0.6);

    QTest::mouseClick(&addButton, Qt::LeftButton);
    ASSERT_EQ(tool.currentFrameIndex(), 1);
    EXPECT_EQ(pages->currentWidget(), pixelatePage);
    EXPECT_EQ(control<QSlider>("concealOpacitySlider")->value(), 100) << "the new frame's own opacity";
    click("blur");
    EXPECT_EQ(pages->currentWidget(), matteBlurPage);
    EXPECT_EQ(tool.frame(1).method, Effect::FrameConceal::Blur);
    EXPECT_EQ(tool.frame(0).method, Effect::FrameConceal::Matte);

    // Without a current frame only the mask's pixel size can be changed.
    scene->clearSelection();
    for (char const* name : {"concealOpacitySlider", "concealOpacitySpin", "concealBorderSlider", "concealBorderSpin"})
        EXPECT_FALSE(control<QWidget>(name)->isEnabled()) << name;
    EXPECT_FALSE(control<QWidget>("outline")->isEnabled());
    EXPECT_FALSE(control<QWidget>("matte")->isEnabled());
    EXPECT_FALSE(control<QWidget>("square")->isEnabled());
    auto* pixelSize = control<QSlider>("concealPixelSizeSlider");
    EXPECT_TRUE(pixelSize->isEnabled());
    EXPECT_TRUE(control<QWidget>("concealPixelSizeSpin")->isEnabled());
    control<QSpinBox>("concealPixelSizeSpin")->setValue(40);
    EXPECT_EQ(pixelSize->value(), 40);
    EXPECT_EQ(pixelSize->toolTip(), QStringLiteral("40%"));
    waitForApply();
    ASSERT_NE(clipMask(), nullptr);
    EXPECT_DOUBLE_EQ(clipMask()->pixelSize, 0.4);
    ASSERT_EQ(clipMask()->frames.size(), 2u);
    EXPECT_EQ(clipMask()->frames[0].method, Effect::FrameConceal::Matte);
    EXPECT_DOUBLE_EQ(clipMask()->frames[0].opacity, 0.6);
    EXPECT_EQ(clipMask()->frames[1].method, Effect::FrameConceal::Blur);
    EXPECT_DOUBLE_EQ(clipMask()->frames[1].opacity, 1.0);
}

TEST_F(ConcealTool, ALoadedMaskShowsItsValuesInHundredths)
{
    putMask(Conceal::awkward());
    attach(tool);
    EXPECT_EQ(control<QSlider>("concealPixelSizeSlider")->value(), 13);
    EXPECT_EQ(control<QSlider>("concealOpacitySlider")->value(), 33);
    EXPECT_EQ(control<QSlider>("concealBorderSlider")->value(), 13);
    EXPECT_EQ(control<QStackedWidget>("concealStackedWidget")->currentWidget(), control<QWidget>("matteBlurPage"));
    EXPECT_TRUE(control<QAbstractButton>("matte")->isChecked());
    // Another frame's outline, on the current frame only.
    tool.addNewFrame();
    click("outline");
    EXPECT_TRUE(tool.frame(1).outline);
    EXPECT_TRUE(tool.frame(0).outline == Conceal::awkward().frames[0].outline);
}

using HighlightTool = MaskTool<Highlight>;

TEST_F(HighlightTool, TheMaskControlsStayOnWithoutASelectionAndFramesKeepTheirShapes)
{
    attach(tool);
    EXPECT_TRUE(control<QAbstractButton>("matte")->isChecked());
    EXPECT_TRUE(control<QAbstractButton>("square")->isChecked());
    EXPECT_EQ(control<QSlider>("highlightOpacitySlider")->value(), 50);
    EXPECT_EQ(control<QSlider>("highlightBorderSlider")->value(), 0);

    click("round");
    EXPECT_EQ(tool.frame(0).shape, Effect::FrameHighlight::Ellipse);
    QTest::mouseClick(&addButton, Qt::LeftButton);
    EXPECT_TRUE(control<QAbstractButton>("square")->isChecked()) << "the new frame's own shape";

    scene->clearSelection();
    for (char const* name : {"outline", "square", "round"})
        EXPECT_FALSE(control<QWidget>(name)->isEnabled()) << name;
    for (char const* name : {"highlightOpacitySlider", "highlightOpacitySpin", "highlightBorderSlider",
             "highlightBorderSpin", "matte", "blur"})
        EXPECT_TRUE(control<QWidget>(name)->isEnabled()) << name;
    click("blur");
    control<QSpinBox>("highlightOpacitySpin")->setValue(70);
    EXPECT_EQ(control<QSlider>("highlightOpacitySlider")->toolTip(), QStringLiteral("70%"));
    control<QSlider>("highlightBorderSlider")->setValue(25);
    waitForApply();
    ASSERT_NE(clipMask(), nullptr);
    EXPECT_EQ(clipMask()->method, 1);
    EXPECT_DOUBLE_EQ(clipMask()->opacity, 0.7);
    EXPECT_DOUBLE_EQ(clipMask()->smoothness, 0.25);
    ASSERT_EQ(clipMask()->frames.size(), 2u);
    EXPECT_EQ(clipMask()->frames[0].shape, Effect::FrameHighlight::Ellipse);
    EXPECT_EQ(clipMask()->frames[1].shape, Effect::FrameHighlight::Rectangle);
}

} // namespace
