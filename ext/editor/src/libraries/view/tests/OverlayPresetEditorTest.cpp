#include "SceneToolTestSupport.h"

#include "Player/Overlay/AbstractItemEditor.h"
#include "Player/Overlay/SvgEditor.h"
#include "Player/Overlay/TimerEditor.h"
#include "Player/Overlay/TitleEditor.h"
#include "Player/Overlay/VideoItemEditor.h"
#include "Player/OverlayPresetEditor.h"
#include "Player/OverlayState.h"
#include "Player/PlayerEditWidget.h"

#include "Message/Types.h"
#include "Overlay/Item.h"
#include "Overlay/Preset.h"
#include "PersistentCollection/PersistentItemController.h"
#include "PlayerEditor.h"
#include "PubSub/Subscriber.h"
#include "Settings.h"

#include <gfxdecor/GroupDecoration.h>
#include <gfxdecor/RotationTool.h>
#include <gfxdecor/ScaleTool.h>
#include <libVQtUtil/ExclusiveService.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGraphicsRectItem>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>

#include <QTest>
#include <functional>
#include <mutex>
#include <typeinfo>

namespace Ui {
class BuiltInColorPanel;
class SeparateOutlineColorPanel;
} // namespace Ui

namespace {

using namespace SceneToolTest;
using Features = std::vector<QByteArray>;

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

Overlay::Item item(int type, double x = 0, double y = 0, std::string text = {})
{
    Overlay::Item made;
    made.type = static_cast<Overlay::Item::Type>(type);
    made.transform = Types::Transform::fromQTransform(QTransform::fromTranslate(x, y));
    made.text = std::move(text);
    return made;
}

Overlay::Preset preset(int type, std::vector<Overlay::Item> const& items, std::string scriptId = "Basic")
{
    Overlay::Preset made;
    made.type = type;
    made.scriptId = std::move(scriptId);
    made.tag = "my title";
    for (Overlay::Item const& each : items)
        made.items.push_back(each);
    return made;
}

// An item editor with a selectable rectangle for its item, one page per given feature, and a record
// of what the panel asked of it.
class FakeEditor : public AbstractItemEditor
{
public:
    explicit FakeEditor(Features const& features, int tools = 0)
        : m_tools(tools)
    {
        QList<QWidget*> pages;
        for (QByteArray const& feature : features) {
            m_pages.push_back(std::make_unique<QWidget>());
            m_pages.back()->setProperty(OverlayPresetEditor::FEATURE_TYPE_PROPERTY, QString::fromLatin1(feature));
            pages << m_pages.back().get();
        }
        setSettingsPages(pages);
    }
    ~FakeEditor() override { edit(nullptr); }

    QGraphicsItem* editorItem() const override { return m_item; }
    void retranslate() override { }
    void load(Overlay::Item const& source) override
    {
        std::lock_guard<Vorlix::RecursiveBoolLock> const lock(*this);
        ++loads;
        last = source;
        if (!m_item) {
            m_item = new QGraphicsRectItem(0, 0, 100, 50);
            m_item->setFlags(QGraphicsItem::ItemIsSelectable | QGraphicsItem::ItemIsMovable);
            sceneHelper()->addItem(m_item);
        }
        m_item->setPos(source.transform.toQTransform().dx(), source.transform.toQTransform().dy());
        sendChanged();
    }
    Overlay::Item store() override
    {
        Overlay::Item stored = last;
        stored.transform = Types::Transform::fromQTransform(QTransform::fromTranslate(m_item->x(), m_item->y()));
        return stored;
    }
    void setPresetDuration(int ms) override { durations.push_back(ms); }
    QList<AbstractTool*> createTools(GroupDecoration* decoration) override
    {
        QList<AbstractTool*> tools;
        for (int i = 0; i < m_tools; ++i)
            tools << new RotationTool(decoration);
        return tools;
    }
    void reset() override
    {
        if (m_item && sceneHelper())
            sceneHelper()->removeItem(m_item);
        delete m_item;
        m_item = nullptr;
    }

    using AbstractItemEditor::sendChanged;

    int loads = 0;
    Overlay::Item last;
    std::vector<int> durations;

private:
    int m_tools;
    QGraphicsRectItem* m_item = nullptr;
    std::vector<std::unique_ptr<QWidget>> m_pages;
};

// Change requests of clips and timelines in the order they went out.
class ChangeRecorder
    : public PubSub::Subscriber<Message::Types::Change<Timeline::Clip>, Message::Types::Change<Timeline::Object>>
{
public:
    ChangeRecorder()
        : PubSub::Agent("OverlayPresetEditorTest::ChangeRecorder")
    {
        subscribeAll(typeid(Timeline::Clip).name());
        subscribeAll(typeid(Timeline::Object).name());
    }
    ~ChangeRecorder() override
    {
        unsubscribeAll(typeid(Timeline::Clip).name());
        unsubscribeAll(typeid(Timeline::Object).name());
    }
    void notify(Message::Types::Change<Timeline::Clip> const&) override { got.push_back("clip"); }
    void notify(Message::Types::Change<Timeline::Object> const&) override { got.push_back("timeline"); }

    std::vector<std::string> got;
};

// The edit frame over the engine's controllers with title clips on the titles track; the panel makes
// fake editors: text items get "text" and "color" pages, SVG items "color", timers "timer" and
// "color", video items "video"; other kinds none.
class OverlayPanel : public SceneToolFixture
{
protected:
    OverlayPanel()
    {
        frame.setTimeline(timeline);
        frame.setSceneHelper(&sceneHelper);
        panel = frame.findChild<OverlayPresetEditor*>("overlayPresetEditor");
        panel->setEditorFactory([this](Overlay::Item const& source) -> AbstractItemEditor* {
            Features features;
            switch (source.type) {
            case 1:
                features = {"text", "color"};
                break;
            case 2:
                features = {"color"};
                break;
            case 4:
                features = {"timer", "color"};
                break;
            case 8:
                features = {"video"};
                break;
            default:
                return nullptr;
            }
            auto* made = new FakeEditor(features, source.type == 2 ? 2 : 0);
            made->setObjectName(QString::fromStdString(source.text));
            made->setProperty("kind", int(source.type));
            ++editorsMade;
            return made;
        });
    }
    ~OverlayPanel() override
    {
        frame.setSceneHelper(nullptr);
        settle();
    }

    Timeline::Clip* addTitle(Overlay::Preset const& content, long long at = 0, long long duration = 4000)
    {
        Timeline::Clip* clip = addClip(Titles, at, duration, Timeline::Clip::OverlayClip, nullptr);
        setPreset(clip, content);
        return clip;
    }
    void setPreset(Timeline::Clip const* clip, Overlay::Preset const& content, bool wait = true)
    {
        {
            auto chain = static_cast<Message::View<Timeline::Clip>*>(&client)->change(clip);
            chain->overlay = new Overlay::Preset(content);
        }
        if (wait)
            settle();
    }
    void open(Timeline::Clip const* clip)
    {
        frame.edit(clip);
        settle();
        ASSERT_TRUE(waitFor([&] { return !editors.isLoadScheduled(panel->editor()); }));
        settle();
    }
    // The test editor at the index; null when there is none or the panel made another kind.
    FakeEditor* editorAt(int index) const
    {
        auto const found = panel->itemEditors().find(index);
        return found != panel->itemEditors().end() ? dynamic_cast<FakeEditor*>(found->second) : nullptr;
    }
    std::vector<int> indicesOfSelected() const
    {
        std::vector<int> selected;
        for (auto const& [index, editor] : panel->itemEditors()) {
            if (editor->editorItem() && editor->editorItem()->isSelected())
                selected.push_back(index);
        }
        return selected;
    }
    void selectOnly(std::vector<int> const& indices)
    {
        scene->clearSelection();
        for (int index : indices)
            panel->itemEditors().at(index)->editorItem()->setSelected(true);
    }
    template <class T> T* child(char const* name) const { return panel->findChild<T*>(name); }
    QToolButton* tab(char const* feature) const { return panel->features().at(feature).button; }
    QByteArray checkedTab() const
    {
        for (auto const& [key, feature] : panel->features()) {
            if (feature.button->isChecked())
                return key;
        }
        return {};
    }
    bool applyScheduled() { return editors.isApplyScheduled(panel->editor()); }

    PlayerEditWidget frame;
    OverlayPresetEditor* panel = nullptr;
    int editorsMade = 0;
};

TEST(OverlayItemEditors, EachKindOfItemGetsItsOwnEditor)
{
    struct Row
    {
        int type;
        int features;
        char const* editor; // type name, empty: none
    };
    Row const rows[] = {
        {1, 0, typeid(TitleEditor).name()},
        {2, 1, typeid(SvgEditorT<Ui::SeparateOutlineColorPanel>).name()},
        {2, 3, typeid(SvgEditorT<Ui::SeparateOutlineColorPanel>).name()},
        {2, 0, typeid(SvgEditorT<Ui::BuiltInColorPanel>).name()},
        {2, 2, typeid(SvgEditorT<Ui::BuiltInColorPanel>).name()},
        {4, 0, typeid(TimerEditor).name()},
        {8, 0, typeid(VideoItemEditor).name()},
        {0, 0, ""},
        {3, 0, ""},
        {5, 1, ""},
        {16, 0, ""},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(testing::Message() << "type " << row.type << ", features " << row.features);
        Overlay::Item source = item(row.type);
        source.features = row.features;
        std::unique_ptr<AbstractItemEditor> const editor(OverlayPresetEditor::createEditor(source));
        EXPECT_EQ(editor ? typeid(*editor).name() : "", std::string(row.editor));
    }
}

class ItemEditorBase : public ::testing::Test
{
protected:
    QGraphicsScene* scene = new QGraphicsScene;
    SceneHelper helper {scene, nullptr};
};

TEST_F(ItemEditorBase, EditingNothingTakesTheItemOffTheSceneAndDisablesThePages)
{
    FakeEditor editor({"text", "color"});
    editor.setSceneHelper(&helper);
    Overlay::Item const source = item(1, 20, 30, "<p>hello</p>");
    editor.edit(&source);
    ASSERT_TRUE(editor.editorItem());
    EXPECT_EQ(editor.editorItem()->scene(), scene);
    EXPECT_EQ(editor.item(), source);
    ASSERT_EQ(editor.settingsPages().size(), 2);
    for (QWidget* page : editor.settingsPages())
        EXPECT_TRUE(page->isEnabled());

    editor.edit(nullptr);
    EXPECT_EQ(editor.editorItem(), nullptr);
    EXPECT_TRUE(scene->items().isEmpty());
    EXPECT_EQ(editor.item(), Overlay::Item());
    for (QWidget* page : editor.settingsPages())
        EXPECT_FALSE(page->isEnabled());

    // The defaults of the base: no duration handling, no tools.
    struct Bare : FakeEditor
    {
        Bare()
            : FakeEditor({})
        { }
        void setPresetDuration(int ms) override { AbstractItemEditor::setPresetDuration(ms); }
        QList<AbstractTool*> createTools(GroupDecoration* d) override { return AbstractItemEditor::createTools(d); }
    } bare;
    GroupDecoration decoration;
    EXPECT_TRUE(bare.createTools(&decoration).isEmpty());
    EXPECT_TRUE(decoration.children().isEmpty());
}

TEST_F(ItemEditorBase, ChangesAreSilentWhileTheLockIsHeldAtAnyDepth)
{
    for (int depth : {1, 2, 3}) {
        SCOPED_TRACE(depth);
        FakeEditor editor({});
        QSignalSpy changed(&editor, &AbstractItemEditor::changed);
        for (int i = 0; i < depth; ++i)
            editor.lock();
        editor.sendChanged();
        for (int i = 0; i < depth - 1; ++i) {
            editor.unlock();
            editor.sendChanged();
        }
        EXPECT_EQ(changed.count(), 0);
        editor.unlock();
        editor.sendChanged();
        ASSERT_EQ(changed.count(), 1);
        EXPECT_EQ(changed.at(0).at(0).value<AbstractItemEditor*>(), &editor);
    }
}

TEST_F(ItemEditorBase, AnItemTheUserMayNotEditHasNoPagesButStillShows)
{
    FakeEditor editor({"text", "color"});
    editor.setSceneHelper(&helper);
    editor.setEditable(false);
    EXPECT_TRUE(editor.settingsPages().isEmpty());
    Overlay::Item const source = item(1);
    editor.edit(&source);
    ASSERT_TRUE(editor.editorItem());
    EXPECT_EQ(editor.editorItem()->scene(), scene);
    EXPECT_TRUE(editor.settingsPages().isEmpty());
}

TEST_F(OverlayPanel, LoadingMakesAnEditorPerKnownItemAndSelectsTheFirstTextOrElseAll)
{
    struct Row
    {
        char const* name;
        int presetType;
        std::vector<int> types;
        std::vector<int> editors;
        std::vector<int> selected;
    };
    Row const rows[] = {
        {"a title", 1, {2, 3, 1, 1}, {1, 3, 4}, {3}},
        {"a sticker", 3, {2, 8, 2}, {1, 2, 3}, {1, 2, 3}},
        {"a callout of unknown kinds", 2, {0, 3}, {}, {}},
    };
    long long at = 4000;
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<Overlay::Item> items;
        for (int type : row.types)
            items.push_back(item(type, 10.0 * items.size()));
        Timeline::Clip* clip = addTitle(preset(row.presetType, items), at);
        at += 4000;
        open(clip);
        ASSERT_EQ(panel->currentClip(), clip);

        std::vector<int> made;
        for (auto const& [index, editor] : panel->itemEditors()) {
            made.push_back(index);
            QGraphicsItem* shown = editor->editorItem();
            ASSERT_TRUE(shown);
            EXPECT_TRUE(shown->isVisible());
            EXPECT_EQ(shown->zValue(), index);
            EXPECT_EQ(editor->property("kind").toInt(), row.types.at(index - 1));
        }
        EXPECT_EQ(made, row.editors);
        EXPECT_EQ(indicesOfSelected(), row.selected);
        EXPECT_EQ(child<QLineEdit>("presetName")->text(), "my title");
        // Opening writes nothing back.
        EXPECT_FALSE(applyScheduled());
    }
}

TEST_F(OverlayPanel, AReloadOfTheSameItemsOnlyShowsTheNewLengthAndQuickReloadsBuildOnceFromTheLast)
{
    Timeline::Clip* clip = addTitle(preset(1, {item(1), item(2)}));
    open(clip);
    ASSERT_TRUE(editorAt(1) && editorAt(2));
    EXPECT_EQ(editorAt(1)->loads, 1);

    // Only the length changes: nothing to rebuild.
    client.propose(timeline, [&](Timeline::Object& edited) { edited.clips[clip].duration = 6000; });
    settle();
    panel->load();
    settle();
    EXPECT_EQ(editorAt(1)->loads, 1);
    EXPECT_EQ(editorAt(2)->loads, 1);
    EXPECT_FALSE(applyScheduled());
    // The new length is shown and reaches the editors, so that the next apply keeps it.
    EXPECT_EQ(child<QTimeEdit>("timeEdit")->time(), QTime(0, 0, 6));
    EXPECT_EQ(editorAt(1)->durations.back(), 6000);

    // Three changes told before the event loop runs give one build, from the last state.
    for (double x : {5.0, 6.0, 7.0}) {
        setPreset(clip, preset(1, {item(1, x), item(2)}), false);
        panel->load();
    }
    settle();
    EXPECT_EQ(editorAt(1)->loads, 2);
    EXPECT_EQ(editorAt(1)->last.transform.toQTransform().dx(), 7.0);
    EXPECT_EQ(editorsMade, 2);
}

TEST_F(OverlayPanel, AReloadDropsEditorsOfVanishedItemsAndReplacesThoseOfAnotherKind)
{
    Timeline::Clip* clip = addTitle(preset(1, {item(1, 0, 0, "first"), item(2, 0, 0, "second"), item(4)}));
    open(clip);
    ASSERT_EQ(panel->itemEditors().size(), 3u);
    QPointer<FakeEditor> const first = editorAt(1);
    QPointer<FakeEditor> const second = editorAt(2);
    QPointer<FakeEditor> const timer = editorAt(3);
    QWidget* timerPage = timer->settingsPages().at(0);
    auto* timerStack = child<QStackedWidget>("timerStackedWidget");
    ASSERT_GE(timerStack->indexOf(timerPage), 0);

    // The timer is gone and a text took the SVG's place.
    setPreset(clip, preset(1, {item(1, 0, 0, "first"), item(1, 0, 0, "replacement")}));
    ASSERT_TRUE(waitFor([&] { return !editors.isLoadScheduled(panel->editor()); }));
    settle();
    EXPECT_EQ(panel->itemEditors().size(), 2u);
    EXPECT_EQ(editorAt(1), first.data());
    EXPECT_TRUE(second.isNull());
    EXPECT_TRUE(timer.isNull());
    EXPECT_EQ(timerStack->count(), 0);
    ASSERT_TRUE(editorAt(2));
    EXPECT_EQ(editorAt(2)->objectName(), "replacement");
    EXPECT_EQ(editorAt(2)->property("kind").toInt(), 1);
    // Only the two editors' items are on the scene (and no decoration is left over a deleted one).
    int rectangles = 0;
    for (QGraphicsItem* each : scene->items())
        rectangles += dynamic_cast<QGraphicsRectItem*>(each) != nullptr;
    EXPECT_EQ(rectangles, 2);
    EXPECT_FALSE(child<QToolButton>("timerSettingsButton")->isVisibleTo(panel));
}

TEST_F(OverlayPanel, ALoadShowsDurationAndSpeedAndPassesTheDurationToEveryEditorWithoutAskingForAnApply)
{
    Overlay::Preset content = preset(1, {item(1), item(4)});
    content.scriptSpeed = 1.15; // 114.999... hundredths
    Timeline::Clip* clip = addTitle(content, 0, 5250);
    open(clip);
    EXPECT_EQ(child<QTimeEdit>("timeEdit")->time(), QTime(0, 0, 5, 250));
    EXPECT_EQ(child<QSlider>("animationSpeed")->value(), 115);
    for (int index : {1, 2}) {
        ASSERT_TRUE(editorAt(index));
        ASSERT_FALSE(editorAt(index)->durations.empty());
        EXPECT_EQ(editorAt(index)->durations.back(), 5250);
    }
    EXPECT_FALSE(applyScheduled());

    // The user's changes do ask for one.
    child<QSlider>("animationSpeed")->setValue(200);
    EXPECT_TRUE(applyScheduled());
}

TEST_F(OverlayPanel, TheControlsCoverTheirRangesAndTheSaveTabShowsTheSaveButton)
{
    auto* time = child<QTimeEdit>("timeEdit");
    EXPECT_EQ(time->minimumTime(), QTime(0, 0, 0, 10));
    EXPECT_EQ(time->maximumTime(), QTime(23, 59, 59, 999));
    EXPECT_EQ(time->displayFormat(), "H:mm:ss:zzz");
    auto* speed = child<QSlider>("animationSpeed");
    EXPECT_EQ(speed->minimum(), 10);
    EXPECT_EQ(speed->maximum(), 500);
    struct Row
    {
        int value;
        char const* tip;
    };
    for (Row const& row : {Row {125, "1.25x"}, Row {10, "0.10x"}, Row {500, "5.00x"}}) {
        speed->setValue(row.value);
        EXPECT_EQ(speed->toolTip(), row.tip);
    }

    auto* buttons = child<QStackedWidget>("buttonStackedWidget");
    auto* panels = child<QStackedWidget>("stackedPanels");
    EXPECT_EQ(checkedTab(), "common");
    EXPECT_EQ(panels->currentWidget(), child<QWidget>("commonSettingsPage"));
    tab("save")->click();
    EXPECT_EQ(panels->currentWidget(), child<QWidget>("saveSettingsPage"));
    EXPECT_EQ(buttons->currentWidget(), child<QWidget>("saveButtonPage"));
    tab("text")->setEnabled(true);
    tab("text")->click();
    EXPECT_EQ(panels->currentWidget(), child<QWidget>("textSettingsPage"));
    EXPECT_EQ(buttons->currentWidget(), child<QWidget>("applyButtonPage"));
}

TEST_F(OverlayPanel, OnlyTheTabsOfOfferedFeaturesShowAndSavingOnlyForTitles)
{
    struct Row
    {
        char const* name;
        int presetType;
        std::vector<Overlay::Item> items;
        Features shown;
    };
    Overlay::Item locked = item(8);
    locked.editable = false;
    Row const rows[] = {
        {"a title of text", 1, {item(1)}, {"color", "common", "save", "text"}},
        {"a callout with a timer", 2, {item(2), item(4)}, {"color", "common", "timer"}},
        {"a sticker with a video", 3, {item(8)}, {"common", "video"}},
        {"a sticker whose video may not be edited", 3, {locked}, {"common"}},
    };
    long long at = 4000;
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        Timeline::Clip* clip = addTitle(preset(row.presetType, row.items), at);
        at += 4000;
        open(clip);
        Features shown;
        for (auto const& [key, feature] : panel->features()) {
            bool const visible = feature.button->isVisibleTo(panel);
            if (visible)
                shown.push_back(key);
            if (feature.separator) {
                EXPECT_EQ(feature.separator->isVisibleTo(panel), visible) << key.constData();
            }
        }
        EXPECT_EQ(shown, row.shown);
    }
}

TEST_F(OverlayPanel, TheSelectionChoosesTheToolsAndTheTabs)
{
    Overlay::Item locked = item(1);
    locked.editable = false;
    Timeline::Clip* clip = addTitle(preset(1, {item(1), item(2), locked, item(8)}));
    open(clip);
    ASSERT_EQ(panel->itemEditors().size(), 4u);
    auto* colorStack = child<QStackedWidget>("colorStackedWidget");
    struct Row
    {
        char const* name;
        std::vector<int> selected;
        char const* checkedBefore;
        int tools; // rotation tools from the editor; -1: the default tools
        Features enabled;
        char const* checkedAfter;
    };
    Row const rows[] = {
        {"two items", {1, 2}, "text", -1, {}, "text"},
        {"a text", {1}, "text", -1, {"color", "text"}, "text"},
        {"an SVG picture with the text tab open", {2}, "text", 2, {"color"}, "common"},
        {"an SVG picture with its colour tab open", {2}, "color", 2, {"color"}, "color"},
        {"a text the user may not edit", {3}, "color", -1, {}, "common"},
        {"a video on the save tab", {4}, "save", -1, {"video"}, "save"},
        {"nothing", {}, "color", 0, {}, "color"},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        tab(row.checkedBefore)->setEnabled(true);
        tab(row.checkedBefore)->setChecked(true);
        selectOnly(row.selected);

        GroupDecoration* decoration = panel->selectionDecoration();
        if (row.selected.empty()) {
            EXPECT_EQ(decoration, nullptr);
        } else {
            ASSERT_TRUE(decoration);
            EXPECT_EQ(decoration->items().size(), int(row.selected.size()));
            QList<AbstractTool*> const tools = decoration->tools();
            if (row.tools < 0) {
                ASSERT_EQ(tools.size(), 2);
                EXPECT_TRUE(qobject_cast<RotationTool*>(tools.at(0)));
                auto* scale = qobject_cast<ScaleTool*>(tools.at(1));
                ASSERT_TRUE(scale);
                EXPECT_EQ(scale->aspectMode(), ScaleTool::KeepAspect);
                EXPECT_EQ(scale->sections(),
                    (QList<Qt::WindowFrameSection> {
                        Qt::TopLeftSection, Qt::TopRightSection, Qt::BottomRightSection, Qt::BottomLeftSection}));
            } else {
                EXPECT_EQ(tools.size(), row.tools);
            }
            for (AbstractTool* tool : tools)
                EXPECT_EQ(tool->parent(), decoration);
        }
        Features enabled;
        for (auto const& [key, feature] : panel->features()) {
            if (key != "common" && key != "save" && feature.button->isEnabled()) {
                enabled.push_back(key);
                EXPECT_TRUE(feature.page->isEnabled());
            }
        }
        EXPECT_EQ(enabled, row.enabled);
        EXPECT_EQ(checkedTab(), row.checkedAfter);
        if (row.selected == std::vector<int> {2}) {
            EXPECT_EQ(colorStack->currentWidget(), editorAt(2)->settingsPages().at(0));
        }
    }

    // A handle drag on the decoration asks for an apply.
    selectOnly({1});
    ASSERT_TRUE(panel->selectionDecoration());
    emit panel->selectionDecoration()->contentEdited();
    EXPECT_TRUE(applyScheduled());
}

TEST_F(OverlayPanel, CalloutAndTimerScriptsShowNoSpeed)
{
    struct Row
    {
        std::string scriptId;
        char const* page;
    };
    Row const rows[] = {
        {"CalloutStandard", "emptyCommonPage"},
        {"Timer", "emptyCommonPage"},
        {"Basic", "speedCommonPage"},
    };
    long long at = 4000;
    for (Row const& row : rows) {
        SCOPED_TRACE(row.scriptId);
        Timeline::Clip* clip = addTitle(preset(2, {item(2)}, row.scriptId), at);
        at += 4000;
        open(clip);
        EXPECT_EQ(indicesOfSelected(), std::vector<int> {1});
        EXPECT_EQ(child<QStackedWidget>("customCommonStackedWidget")->currentWidget(), child<QWidget>(row.page));
    }
}

TEST_F(OverlayPanel, ApplyWritesTheItemsInOrderKeepsItemsWithoutEditorAndSetsLengthAndSpeed)
{
    Overlay::Item strange = item(3, 0, 0, "kept as it is");
    strange.features = 9;
    Timeline::Clip* clip = addTitle(preset(1, {item(1, 5, 5, "text"), strange, item(2, 1, 1, "picture")}));
    open(clip);
    ASSERT_EQ(panel->itemEditors().size(), 2u);

    ChangeRecorder recorder;
    editorAt(3)->editorItem()->setPos(40, 60);
    child<QTimeEdit>("timeEdit")->setTime(QTime(0, 0, 5, 250));
    child<QSlider>("animationSpeed")->setValue(150);
    ASSERT_TRUE(applyScheduled());
    ASSERT_TRUE(waitFor([&] { return !applyScheduled(); }));
    settle();

    EXPECT_EQ(recorder.got, (std::vector<std::string> {"clip", "timeline"}));
    ASSERT_TRUE(clip->overlay);
    ASSERT_EQ(clip->overlay->items.size(), 3u);
    EXPECT_EQ(clip->overlay->items[0].text, "text");
    EXPECT_EQ(clip->overlay->items[1], strange);
    EXPECT_EQ(clip->overlay->items[1].features, 9);
    EXPECT_EQ(clip->overlay->items[2].text, "picture");
    EXPECT_EQ(clip->overlay->items[2].transform.toQTransform(), QTransform::fromTranslate(40, 60));
    EXPECT_DOUBLE_EQ(clip->overlay->scriptSpeed, 1.5);
    EXPECT_EQ(clip->overlay->tag, "my title");
    EXPECT_EQ(timeline->clips.at(clip).duration, 5250);

    // The model's echo of the write rebuilds nothing.
    EXPECT_EQ(editorAt(1)->loads, 1);
    EXPECT_EQ(editorAt(3)->loads, 1);
    ASSERT_TRUE(panel->cachedState());
    EXPECT_EQ(panel->cachedState()->duration, 5250);
}

// A panel given no timeline: the engine hands its record any clip it accepts, so that load and apply
// meet clips that no timeline lists.
TEST_F(OverlayPanel, AClipOutsideItsTimelineIsNeitherLoadedNorWritten)
{
    Overlay::Preset const content = preset(1, {item(1)});
    struct Row
    {
        char const* name;
        Timeline::Object const* timeline;
    };
    Row const rows[] = {
        {"a clip of no timeline", nullptr},
        {"a clip its timeline does not list", timeline},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        OverlayPresetEditor panel;
        Timeline::Clip loose;
        loose.type = Timeline::Clip::OverlayClip;
        loose.overlay = &content;
        loose.timeline = row.timeline;
        panel.edit(&loose);
        ASSERT_EQ(panel.currentClip(), &loose);
        ChangeRecorder recorder;
        panel.load();
        settle();
        EXPECT_EQ(panel.cachedState(), nullptr);
        EXPECT_TRUE(panel.itemEditors().empty());
        panel.apply();
        EXPECT_TRUE(recorder.got.empty());
    }
}

// Answers the modal message boxes that open while it lives and keeps their title and text.
class BoxRecorder
{
public:
    BoxRecorder()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || box->property("answered").toBool())
                return;
            box->setProperty("answered", true);
            boxes.emplace_back(box->windowTitle(), box->text());
            box->accept();
        });
        m_timer.start();
    }
    std::vector<std::pair<QString, QString>> boxes;

private:
    QTimer m_timer;
};

TEST_F(OverlayPanel, AFailedSaveWarnsAndKeepsTheNameAndASavedOneEndsTheEdit)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    QByteArray const previous = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    std::shared_ptr<void> const restore(nullptr, [&](void*) { qputenv("XDG_DATA_HOME", previous); });
    // What stores title bundles in the program.
    EditorCollection::PersistentItemController<Overlay::Preset> bundles;

    Timeline::Clip* clip = addTitle(preset(1, {item(1)}));
    open(clip);
    tab("save")->click();
    auto* name = child<QLineEdit>("presetName");
    name->setText("Greeting");

    // A file where the folder of user titles should be: nothing can be stored.
    QString const folder = QDir::cleanPath(Settings::userOverlaysPath());
    ASSERT_TRUE(QDir().mkpath(QFileInfo(folder).path()));
    {
        QFile blocker(folder);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    {
        BoxRecorder recorder;
        QTest::keyClick(name, Qt::Key_Return);
        ASSERT_EQ(recorder.boxes.size(), 1u);
        EXPECT_EQ(recorder.boxes[0].first, "Save error");
        EXPECT_EQ(recorder.boxes[0].second, "Can't store the item");
    }
    EXPECT_EQ(name->text(), "Greeting");
    EXPECT_EQ(checkedTab(), "save");
    EXPECT_TRUE(panel->editor()->enabled);

    ASSERT_TRUE(QFile::remove(folder));
    {
        BoxRecorder recorder;
        child<QPushButton>("pushButtonSave")->click();
        settle();
        EXPECT_TRUE(recorder.boxes.empty());
    }
    EXPECT_EQ(QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
    EXPECT_EQ(checkedTab(), "common");
    EXPECT_FALSE(panel->editor()->enabled);
    EXPECT_TRUE(frame.isHidden());
}

TEST_F(OverlayPanel, TheBackgroundIsTheTimelinesCompositionOfOverlaysWithTheClipsRange)
{
    Timeline::Clip* clip = addTitle(preset(1, {item(1)}));
    int const before = snapshots.compositionRequests;
    open(clip);
    ASSERT_TRUE(waitFor([&] { return snapshots.compositionRequests > before; }));
    EXPECT_EQ(snapshots.compositionLevel, Composition::CompositionSnapshotRequest::Overlays);
    EXPECT_EQ(snapshots.video, static_cast<Media::Video const*>(timeline));
    EXPECT_EQ(snapshots.ranges, (std::set<Composition::Range const*> {clip->range}));
}

} // namespace

namespace {

std::string const pictureSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"50\">"
                               "<rect width=\"100\" height=\"50\" fill=\"#ff0000\" stroke=\"#0000ff\"/>"
                               "<circle id=\"adjust-1\" cx=\"10\" cy=\"10\" r=\"2\"/>"
                               "<circle id=\"adjust-2\" cx=\"90\" cy=\"40\" r=\"2\"/></svg>";

std::string textHtml(char const* words)
{
    return std::string("<p style=\"font-family:'DejaVu Sans'; font-size:30pt; color:#ffffff\">") + words + "</p>";
}

// The panel with the item editors of the program.
class OverlayPanelWithItemEditors : public OverlayPanel
{
protected:
    OverlayPanelWithItemEditors() { panel->setEditorFactory({}); }

    template <class T> T* editorOfType(int index) const
    {
        auto const found = panel->itemEditors().find(index);
        return found != panel->itemEditors().end() ? dynamic_cast<T*>(found->second) : nullptr;
    }
};

using BuiltInSvgEditor = SvgEditorT<Ui::BuiltInColorPanel>;

TEST_F(OverlayPanelWithItemEditors, ATitleGetsAnEditorPerKnownItemAndTheFirstTextIsSelected)
{
    Overlay::Item picture = item(2, 0, 0, pictureSvg);
    Overlay::Item strange = item(3, 0, 0, "kept");
    Timeline::Clip* clip = addTitle(
        preset(1, {picture, item(1, 50, 50, textHtml("Hello")), item(1, 50, 200, textHtml("World")), strange}));
    open(clip);

    ASSERT_EQ(panel->itemEditors().size(), 3u);
    ASSERT_TRUE(editorOfType<BuiltInSvgEditor>(1));
    ASSERT_TRUE(editorOfType<TitleEditor>(2));
    ASSERT_TRUE(editorOfType<TitleEditor>(3));
    for (auto const& [index, editor] : panel->itemEditors()) {
        ASSERT_TRUE(editor->editorItem());
        EXPECT_EQ(editor->editorItem()->scene(), scene);
        EXPECT_EQ(editor->editorItem()->zValue(), index);
    }
    EXPECT_EQ(indicesOfSelected(), std::vector<int> {2});
    for (char const* shown : {"text", "color", "save"})
        EXPECT_TRUE(tab(shown)->isVisibleTo(panel)) << shown;
    EXPECT_TRUE(tab("text")->isEnabled());
    // The selected text's pages are the ones shown.
    QList<QWidget*> const pages = panel->itemEditors().at(2)->settingsPages();
    EXPECT_TRUE(pages.contains(child<QStackedWidget>("textStackedWidget")->currentWidget()));
    EXPECT_TRUE(pages.contains(child<QStackedWidget>("colorStackedWidget")->currentWidget()));
    EXPECT_FALSE(applyScheduled());

    // Ending the edit takes the editors and their pages away.
    QPointer<QWidget> const page = pages.at(0);
    child<QPushButton>("pushButtonApply")->click();
    settle();
    EXPECT_TRUE(panel->itemEditors().empty());
    EXPECT_TRUE(page.isNull());
    for (char const* name : {"textStackedWidget", "colorStackedWidget", "timerStackedWidget"})
        EXPECT_EQ(child<QStackedWidget>(name)->count(), 0) << name;
}

TEST_F(OverlayPanelWithItemEditors, SelectingAPictureOpensItsColourPageAndItsOwnTools)
{
    Timeline::Clip* clip = addTitle(preset(1, {item(1, 50, 50, textHtml("Hello")), item(2, 0, 0, pictureSvg)}));
    open(clip);
    auto* svg = editorOfType<BuiltInSvgEditor>(2);
    ASSERT_TRUE(svg && svg->editorItem());
    tab("text")->click();
    ASSERT_EQ(checkedTab(), "text");

    selectOnly({2});
    EXPECT_TRUE(tab("color")->isEnabled());
    EXPECT_FALSE(tab("text")->isEnabled());
    EXPECT_EQ(checkedTab(), "common");
    EXPECT_EQ(child<QStackedWidget>("colorStackedWidget")->currentWidget(), svg->page());
    ASSERT_TRUE(panel->selectionDecoration());
    // Its two adjustable points, then rotation and the two kinds of scaling.
    EXPECT_EQ(panel->selectionDecoration()->tools().size(), 5);

    tab("color")->click();
    selectOnly({1});
    EXPECT_EQ(checkedTab(), "color");
    EXPECT_TRUE(tab("text")->isEnabled());
}

} // namespace
