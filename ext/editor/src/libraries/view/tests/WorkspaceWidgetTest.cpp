// The workspace: its form, its page slots with the previews they end, its catalogue scenes' preview
// objects, its tool menus and the import page's buttons.

#include "Workspace/WorkspaceWidget.h"

#include "Collection/CataloguePages.h"
#include "Collection/CollectionScenes.h"
#include "Collection/CollectionView.h"
#include "PreviewProviders.h"
#include "Tools/ToolPanel.h"

#include "../../logic/tests/TimelineFileTestSupport.h"

#include "AppEvents/Messages.h"
#include "EditorCollection/CollectionID.h"
#include "EditorCollection/Controller.h"
#include "EditorCollection/ItemFetcher.h"
#include "EditorCollection/Messages.h"
#include "Effect/Object.h"
#include "Import/Object.h"
#include "Overlay/Preset.h"
#include "Preview/Controller.h"
#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"
#include "Transition/Object.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QStackedWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

template <class W> W* child(QObject const& parent, char const* name)
{
    return parent.findChild<W*>(QString::fromLatin1(name));
}

// Sets preview targets as a catalogue scene does, and logs every change that reaches the previews.
template <class T> class Watcher : public Preview::View<T>
{
public:
    using Record = Preview::Object<T>;

    Watcher(std::string kind, Log& log)
        : PubSub::Agent("WorkspaceWidgetTest::Watcher")
        , m_kind(std::move(kind))
        , m_log(log)
    { }

    void watch(Record const* record) { Preview::View<T>::observe(record); }
    void preview(Record const* record, T const* target)
    {
        auto chain = Preview::View<T>::change(record);
        chain->target = target;
    }

protected:
    using Preview::View<T>::previewChanged;
    void previewChanged(Record const* record, Record const*) override
    {
        m_log.push_back(m_kind + (record->target ? " set" : " ended"));
    }

private:
    std::string m_kind;
    Log& m_log;
};

class EventLog : public PubSub::Subscriber<AppEvents::AppEventNotification>
{
public:
    explicit EventLog(Log& log)
        : PubSub::Agent("WorkspaceWidgetTest::EventLog")
        , m_log(log)
    {
        subscribe(AppEvents::globalObject());
    }
    ~EventLog() override { unsubscribe(AppEvents::globalObject()); }
    void notify(AppEvents::AppEventNotification const& message) override
    {
        m_log.push_back("event " + std::to_string(int(message.event)));
    }

private:
    Log& m_log;
};

class ImportRegistrar : public PubSub::Publisher<EditorCollection::RegisterCategoriesRequest<Import::Object>>
{
public:
    ImportRegistrar()
        : PubSub::Agent("WorkspaceWidgetTest::ImportRegistrar")
    { }
};

// Registers one item in one category of a collection, as a catalogue's registrar does, and locates items.
template <class T>
class Registrar : public PubSub::Publisher<EditorCollection::RegisterCategoriesRequest<T>,
                      EditorCollection::RegisterItemRequest<T>, EditorCollection::LocateItemRequest<T>>
{
public:
    Registrar()
        : PubSub::Agent("WorkspaceWidgetTest::Registrar")
    { }
    // The item is the collection's controller's.
    T const* registerOne(std::string const& collection, std::string const& category)
    {
        this->publish(EditorCollection::RegisterCategoriesRequest<T>(collection, {"other", category}, category));
        auto* item = new T;
        item->tag = collection + " item";
        this->publish(EditorCollection::RegisterItemRequest<T>(collection, item, nullptr, {category}, 0x07));
        return item;
    }
    void locate(T const* item) { this->publish(EditorCollection::LocateItemRequest<T>(item)); }
};

// The workspace as the main window sets it up: the preview controllers own the providers' records,
// and the workspace gets one record per catalogue.
class Workspace : public ::testing::Test
{
protected:
    Workspace()
    {
        workspace.setTransitionPreview(transitionProvider.preview());
        workspace.setTitlePreview(titleProvider.preview());
        workspace.setCalloutPreview(calloutProvider.preview());
        workspace.setStickerPreview(stickerProvider.preview());
        workspace.setEffectPreview(effectProvider.preview());
        workspace.setImportPreview(importProvider.preview());
        transitions.watch(transitionProvider.preview());
        for (auto const* record : overlayRecords())
            overlays.watch(record);
        effects.watch(effectProvider.preview());
        imports.watch(importProvider.preview());

        QObject::connect(&workspace, &WorkspaceWidget::currentPageChanged, [this] { log.push_back("page changed"); });
        Signal const pageSignals[] = {{&WorkspaceWidget::addMediaPageOpened, "media opened"},
            {&WorkspaceWidget::transitionsPageOpened, "transitions opened"},
            {&WorkspaceWidget::titlesPageOpened, "titles opened"},
            {&WorkspaceWidget::calloutsPageOpened, "callouts opened"},
            {&WorkspaceWidget::stickersPageOpened, "stickers opened"},
            {&WorkspaceWidget::voiceOverPageOpened, "voice-over opened"},
            {&WorkspaceWidget::effectsPageOpened, "effects opened"},
            {&WorkspaceWidget::toolsPageOpened, "tools opened"}};
        for (Signal const& signal : pageSignals) {
            std::string const name = signal.name;
            QObject::connect(&workspace, signal.signal, [this, name] { log.push_back(name); });
        }
    }

    struct Signal
    {
        void (WorkspaceWidget::*signal)();
        char const* name;
    };

    std::vector<Preview::Object<Overlay::Preset> const*> overlayRecords() const
    {
        return {titleProvider.preview(), calloutProvider.preview(), stickerProvider.preview()};
    }

    // Every record previews an item; the log starts empty.
    void previewEverything()
    {
        if (!transitionProvider.preview()->target)
            transitions.preview(transitionProvider.preview(), &transition);
        for (auto const* record : overlayRecords()) {
            if (!record->target)
                overlays.preview(record, &preset);
        }
        if (!effectProvider.preview()->target)
            effects.preview(effectProvider.preview(), &effect);
        if (!importProvider.preview()->target)
            imports.preview(importProvider.preview(), &importItem);
        log.clear();
    }

    int overlaysPreviewing() const
    {
        int count = 0;
        for (auto const* record : overlayRecords())
            count += record->target != nullptr;
        return count;
    }

    template <class W> W* form(char const* name) const { return child<W>(workspace, name); }

    Log log;
    // The media controller's stand-in, made before the preview side and gone after it: it takes and frees
    // the files the providers' records and the previews hand over.
    TimelineTest::FakeMedia media;
    EditorCollection::Controller<Import::Object> importCollections;
    Preview::Controller<Transition::Object> transitionPreviews;
    Preview::Controller<Overlay::Preset> overlayPreviews;
    Preview::Controller<Effect::Object> effectPreviews;
    Preview::Controller<Import::Object> importPreviews;
    QObject owner;
    TransitionPreviewProvider transitionProvider {&owner};
    TitlePreviewProvider titleProvider {&owner};
    CalloutPreviewProvider calloutProvider {&owner};
    CalloutPreviewProvider stickerProvider {&owner};
    EffectPreviewProvider effectProvider {&owner};
    ImportPreviewProvider importProvider {&owner};
    Watcher<Transition::Object> transitions {"transition", log};
    Watcher<Overlay::Preset> overlays {"overlay", log};
    Watcher<Effect::Object> effects {"effect", log};
    Watcher<Import::Object> imports {"import", log};
    EventLog events {log};
    Transition::Object transition;
    Overlay::Preset preset;
    Effect::Object effect;
    Import::Object importItem;
    WorkspaceWidget workspace;
};

TEST_F(Workspace, FormStacksItsEightPagesWithTheirTitlesAndContent)
{
    auto* stack = form<QStackedWidget>("stack");
    ASSERT_TRUE(stack);
    EXPECT_EQ(stack->currentIndex(), 0);
    EXPECT_EQ(workspace.currentPage(), int(WorkspaceWidget::MediaPage));
    struct Page
    {
        char const* page;
        char const* layout;
        char const* label;
        char const* title;
        char const* content;
        char const* contentClass;
    };
    Page const pages[] = {
        {"addMediaPage", "gridLayout", "addMediaLabel", "Import media files", "addMediaCollection",
            "ImportCollectionWidget"},
        {"transitionCollectionPage", "gridLayout_3", "transitoinCollectionLabel", "Add transitions",
            "transitionCollection", "TransitionCollectionWidget"},
        {"titleCollectionPage", "gridLayout_4", "titleCollectionLabel", "Add titles", "tileCollection",
            "TitleCollectionWidget"},
        {"calloutCollectionPage", "gridLayout_8", "calloutCollectionLabel", "Callouts", "calloutCollection",
            "CalloutCollectionWidget"},
        {"stickerCollectionPage", "gridLayout_9", "stickerCollectionLabel", "Stickers", "stickerCollection",
            "StickerCollectionWidget"},
        {"voiceOverPage", "gridLayout_2", "voiceOverPageLabel", "Record audio", "voiceOverWidget", "VoiceOverWidget"},
        {"effectsCollectionPage", "gridLayout_5", "label", "Add effects", "effectsCollection",
            "EffectCollectionWidget"},
        {"redactingToolsPage", "gridLayout_6", "label_3", "Tools for selected clip", "toolsFrame", "ToolsetWidget"},
    };
    ASSERT_EQ(stack->count(), 8);
    for (int index = 0; index < 8; ++index) {
        Page const& page = pages[index];
        SCOPED_TRACE(page.page);
        QWidget* widget = stack->widget(index);
        EXPECT_EQ(widget->objectName(), page.page);
        auto* grid = qobject_cast<QGridLayout*>(widget->layout());
        ASSERT_TRUE(grid);
        EXPECT_EQ(grid->objectName(), page.layout);
        EXPECT_EQ(grid->horizontalSpacing(), 16);
        EXPECT_EQ(grid->verticalSpacing(), 13);
        EXPECT_EQ(grid->contentsMargins(), QMargins(16, 11, 9, 16));
        EXPECT_EQ(grid->rowStretch(1), 1);
        auto* label = child<QLabel>(*widget, page.label);
        ASSERT_TRUE(label);
        EXPECT_EQ(label->text(), page.title);
        EXPECT_EQ(int(label->alignment()), int(Qt::AlignCenter));
        EXPECT_EQ(label->property("styleHint").toString(), "title");
        int row = -1, column, rowSpan, columnSpan;
        grid->getItemPosition(grid->indexOf(label), &row, &column, &rowSpan, &columnSpan);
        EXPECT_EQ(row, 0);
        QWidget* content = child<QWidget>(*widget, page.content);
        ASSERT_TRUE(content);
        EXPECT_STREQ(content->metaObject()->className(), page.contentClass);
        grid->getItemPosition(grid->indexOf(content), &row, &column, &rowSpan, &columnSpan);
        EXPECT_EQ(row, 1);
        EXPECT_EQ(columnSpan, index == 0 ? 5 : 1);
    }
}

// Under a style sheet a page moved into its stack with its content is polished again, widget by widget: every
// stack in the workspace has its pages made in it.
TEST_F(Workspace, EveryStackHasItsPagesMadeInItNotMovedThereWithTheirContent)
{
    struct MoveLog : QObject
    {
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::ParentChange && watched->isWidgetType()) {
                auto* widget = static_cast<QWidget*>(watched);
                auto* stack = qobject_cast<QStackedWidget*>(widget->parentWidget());
                if (stack && widget->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
                    moved.push_back(stack->objectName().toStdString() + "/" + widget->objectName().toStdString());
            }
            return false;
        }
        std::vector<std::string> moved;
    } moves;
    qApp->installEventFilter(&moves);
    auto made = std::make_unique<WorkspaceWidget>();
    // The catalogue pages make their content when first opened.
    for (auto open : {&WorkspaceWidget::gotoTransitionsPage, &WorkspaceWidget::gotoTitlesPage,
             &WorkspaceWidget::gotoCalloutsPage, &WorkspaceWidget::gotoStickersPage, &WorkspaceWidget::gotoEffectsPage})
        (made.get()->*open)();
    qApp->removeEventFilter(&moves);
    // Only the import page's buttons move, into its catalogue, where they stand for the user's files' tiles.
    EXPECT_EQ(moves.moved, std::vector<std::string>({"widgetStack/addMediaWidget"}));
    // The workspace's own, the toolset's, and the catalogues' and panels' ones within.
    EXPECT_GE(made->findChildren<QStackedWidget*>().size(), 10);
}

TEST_F(Workspace, ImportButtonsCarryTheirTagsAndTellTheirClicks)
{
    struct Button
    {
        char const* name;
        char const* text;
        char const* toolTip;
        std::vector<std::pair<char const*, char const*>> properties;
        int row, column;
        Qt::ToolButtonStyle style;
        char const* signal; // what a click emits; null for nothing
    };
    std::vector<Button> const buttons = {
        {"addMediaButton", "Add files", "Add video, audio and image files.", {{"tutorialID", "addMediaButton"}}, 0, 0,
            Qt::ToolButtonTextUnderIcon, "add files"},
        {"recordVideoButton", "Record Video", "Record Video from external device.",
            {{"integrationTag", "brightloom"}, {"condition", "brightloom"}, {"tutorialID", "recordVideoButton"},
                {"statisticsEvent", "VIDEO_CAPTURE_CLICKED"}},
            0, 1, Qt::ToolButtonIconOnly, "bl"},
        {"addDirectoryButton", "Add folder", "Add all media files from a folder.",
            {{"statisticsEvent", "FOLDER_ADD_CLICKED"}}, 1, 0, Qt::ToolButtonTextUnderIcon, "add folder"},
        {"captureScreencastButton", "Capture Screencast", "Record media from screen.",
            {{"integrationTag", "tarnwell"}, {"condition", "tarnwell"}}, 1, 1, Qt::ToolButtonIconOnly, nullptr},
    };
    Log clicks;
    QObject::connect(&workspace, &WorkspaceWidget::addFilesRequested, [&] { clicks.push_back("add files"); });
    QObject::connect(&workspace, &WorkspaceWidget::addDirectoryRequested, [&] { clicks.push_back("add folder"); });
    QObject::connect(&workspace, &WorkspaceWidget::blRequested, [&] { clicks.push_back("bl"); });

    auto* panel = form<QWidget>("addMediaWidget");
    ASSERT_TRUE(panel);
    auto* grid = qobject_cast<QGridLayout*>(panel->layout());
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->objectName(), "gridLayout_7");
    EXPECT_EQ(grid->spacing(), 16);
    EXPECT_EQ(grid->contentsMargins(), QMargins());
    for (Button const& button : buttons) {
        SCOPED_TRACE(button.name);
        auto* tool = child<QToolButton>(*panel, button.name);
        ASSERT_TRUE(tool);
        EXPECT_EQ(tool->text(), button.text);
        EXPECT_EQ(tool->toolTip(), button.toolTip);
        EXPECT_EQ(tool->toolButtonStyle(), button.style);
        EXPECT_EQ(tool->sizePolicy().horizontalPolicy(), QSizePolicy::MinimumExpanding);
        EXPECT_EQ(tool->sizePolicy().verticalPolicy(), QSizePolicy::MinimumExpanding);
        for (auto const& [key, value] : button.properties)
            EXPECT_EQ(tool->property(key).toString(), value) << key;
        int row, column, rowSpan, columnSpan;
        grid->getItemPosition(grid->indexOf(tool), &row, &column, &rowSpan, &columnSpan);
        EXPECT_EQ(row, button.row);
        EXPECT_EQ(column, button.column);
        clicks.clear();
        tool->click();
        EXPECT_EQ(clicks, button.signal ? Log {button.signal} : Log {});
    }
    QList<QAbstractButton*> const capture = workspace.actionButtons();
    ASSERT_EQ(capture.size(), 2);
    EXPECT_EQ(capture[0]->objectName(), "recordVideoButton");
    EXPECT_EQ(capture[1]->objectName(), "captureScreencastButton");

    // A language change renews every text of the form; the tags stay.
    auto* title = form<QLabel>("transitoinCollectionLabel");
    auto* add = form<QToolButton>("addMediaButton");
    title->setText("stale");
    add->setText("stale");
    add->setToolTip("stale");
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&workspace, &change);
    EXPECT_EQ(title->text(), "Add transitions");
    EXPECT_EQ(add->text(), "Add files");
    EXPECT_EQ(add->toolTip(), "Add video, audio and image files.");
    EXPECT_EQ(add->property("tutorialID").toString(), "addMediaButton");
}

TEST_F(Workspace, EachPageSlotChangesThePageEndsThePreviewsOfOtherKindsThenSignalsThenTellsTheBus)
{
    Log const ended
        = {"transition ended", "overlay ended", "overlay ended", "overlay ended", "effect ended", "import ended"};
    auto const without = [&](char const* kind) {
        Log kept;
        for (std::string const& entry : ended) {
            if (entry.rfind(kind, 0) != 0)
                kept.push_back(entry);
        }
        return kept;
    };
    struct Slot
    {
        char const* name;
        std::function<void()> open;
        WorkspaceWidget::Page page;
        Log previewsEnded;
        Log after; // the page signal and the event
    };
    std::vector<Slot> const pageSlots = {
        {"media", [&] { workspace.gotoAddMediaPage(); }, WorkspaceWidget::MediaPage, ended, {"media opened"}},
        {"transitions", [&] { workspace.gotoTransitionsPage(); }, WorkspaceWidget::TransitionsPage,
            without("transition"), {"transitions opened", "event 11"}},
        {"titles", [&] { workspace.gotoTitlesPage(); }, WorkspaceWidget::TitlesPage, without("overlay"),
            {"titles opened", "event 12"}},
        {"callouts", [&] { workspace.gotoCalloutsPage(); }, WorkspaceWidget::CalloutsPage, without("overlay"),
            {"callouts opened", "event 13"}},
        {"stickers", [&] { workspace.gotoStickersPage(); }, WorkspaceWidget::StickersPage, without("overlay"),
            {"stickers opened", "event 14"}},
        {"voice-over", [&] { workspace.gotoVoiceOverPage(); }, WorkspaceWidget::VoiceOverPage, {},
            {"voice-over opened"}},
        {"effects", [&] { workspace.gotoEffectsPage(); }, WorkspaceWidget::EffectsPage, without("effect"),
            {"effects opened", "event 10"}},
        {"tools", [&] { workspace.gotoToolsPage(); }, WorkspaceWidget::ToolsPage, ended, {"tools opened"}},
        {"a tool", [&] { workspace.gotoTool(ToolsetWidget::ColorTool); }, WorkspaceWidget::ToolsPage, ended,
            {"tools opened"}},
    };
    for (Slot const& slot : pageSlots) {
        SCOPED_TRACE(slot.name);
        // From another page; the voice-over page ends nothing on the way.
        if (slot.page == WorkspaceWidget::VoiceOverPage)
            workspace.gotoTitlesPage();
        else
            workspace.gotoVoiceOverPage();
        previewEverything();
        slot.open();
        Log expected = {"page changed"};
        expected.insert(expected.end(), slot.previewsEnded.begin(), slot.previewsEnded.end());
        expected.insert(expected.end(), slot.after.begin(), slot.after.end());
        EXPECT_EQ(log, expected);
        EXPECT_EQ(workspace.currentPage(), int(slot.page));

        // Again on the same page: no page change, and only the previews started since are ended.
        previewEverything();
        slot.open();
        expected.erase(expected.begin());
        EXPECT_EQ(log, expected) << "again";

        log.clear();
        slot.open();
        EXPECT_EQ(log, slot.after) << "nothing left to end";
    }
}

TEST_F(Workspace, OverlayPreviewsLastWhileMovingAmongTitlesCalloutsStickersAndVoiceOver)
{
    previewEverything();
    workspace.gotoTitlesPage();
    EXPECT_EQ(transitionProvider.preview()->target, nullptr);
    for (auto const& open : {&WorkspaceWidget::gotoCalloutsPage, &WorkspaceWidget::gotoStickersPage,
             &WorkspaceWidget::gotoTitlesPage, &WorkspaceWidget::gotoVoiceOverPage}) {
        (workspace.*open)();
        EXPECT_EQ(overlaysPreviewing(), 3) << workspace.currentPage();
    }
    // The scene behind each page sees what its record shows.
    auto* titles = form<TitleCollectionWidget>("tileCollection");
    ASSERT_TRUE(titles->titleScene()->previewObject());
    EXPECT_EQ(titles->titleScene()->previewObject()->target, &preset);

    workspace.gotoEffectsPage();
    EXPECT_EQ(overlaysPreviewing(), 0);
    EXPECT_EQ(titles->titleScene()->previewObject()->target, nullptr);
}

TEST_F(Workspace, EachSceneFollowsTheLastPreviewHandedInWhileTheWorkspaceEndsThemAll)
{
    struct Scene
    {
        char const* name;
        Preview::Object<Overlay::Preset> const* record;
        EditorCollection::TitleScene* scene;
    };
    Scene const scenes[] = {
        {"titles", titleProvider.preview(), form<TitleCollectionWidget>("tileCollection")->titleScene()},
        {"callouts", calloutProvider.preview(), form<CalloutCollectionWidget>("calloutCollection")->titleScene()},
        {"stickers", stickerProvider.preview(), form<StickerCollectionWidget>("stickerCollection")->titleScene()},
    };
    for (Scene const& scene : scenes)
        EXPECT_EQ(scene.scene->previewObject(), scene.record) << scene.name;
    auto* transitionScene = form<TransitionCollectionWidget>("transitionCollection")->transitionScene();
    EXPECT_EQ(transitionScene->previewObject(), transitionProvider.preview());
    EXPECT_EQ(
        form<EffectCollectionWidget>("effectsCollection")->effectScene()->previewObject(), effectProvider.preview());
    EXPECT_EQ(
        form<ImportCollectionWidget>("addMediaCollection")->importScene()->previewObject(), importProvider.preview());

    // A second record takes the scene over; the first stays the workspace's to end.
    TransitionPreviewProvider second(&owner);
    workspace.setTransitionPreview(second.preview());
    EXPECT_EQ(transitionScene->previewObject(), second.preview());
    EXPECT_EQ(transitionScene->Preview::View<Transition::Object>::knownObjects().size(), 1u);
    transitions.watch(second.preview());
    transitions.preview(second.preview(), &transition);
    previewEverything();
    workspace.gotoToolsPage();
    EXPECT_EQ(transitionProvider.preview()->target, nullptr);
    EXPECT_EQ(second.preview()->target, nullptr);

    // None leaves the scene without a record and the workspace as it was.
    workspace.setTransitionPreview(nullptr);
    EXPECT_EQ(transitionScene->previewObject(), nullptr);
    EXPECT_EQ(workspace.Preview::View<Transition::Object>::knownObjects().size(), 2u);
}

TEST_F(Workspace, OnlyTheEntriesOfAMenuWhenItIsRegisteredOpenTheToolsPage)
{
    QMenu menu;
    QAction* earlier = menu.addAction("earlier");
    workspace.registerToolMenu(&menu);
    QAction* later = menu.addAction("later");
    QMap<ToolsetWidget::Tool, QAction*> const actions = workspace.toolActions();
    QAction* color = actions.value(ToolsetWidget::ColorTool);
    ASSERT_TRUE(color);
    EXPECT_TRUE(menu.actions().contains(color));
    auto* toolset = form<ToolsetWidget>("toolsFrame");
    EXPECT_EQ(actions, toolset->toolActions());

    struct Case
    {
        char const* name;
        QAction* action;
        int page;
    };
    Case const cases[] = {
        {"an entry that was there before", earlier, WorkspaceWidget::ToolsPage},
        {"a tool's entry", color, WorkspaceWidget::ToolsPage},
        {"an entry added later", later, WorkspaceWidget::MediaPage},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        workspace.gotoAddMediaPage();
        log.clear();
        c.action->trigger();
        EXPECT_EQ(workspace.currentPage(), c.page);
        EXPECT_EQ(log, c.page == WorkspaceWidget::ToolsPage ? (Log {"page changed", "tools opened"}) : Log {});
    }
    EXPECT_EQ(workspace.currentTool(), ToolsetWidget::ColorTool);

    // The same action in a second menu still opens the page once.
    QMenu second;
    workspace.registerToolMenu(&second);
    workspace.gotoAddMediaPage();
    log.clear();
    color->trigger();
    EXPECT_EQ(log, (Log {"page changed", "tools opened"}));
}

TEST_F(Workspace, GotoToolDrivesTheToolsetAndAToolWithoutPanelOnlyOpensThePage)
{
    auto* toolset = form<ToolsetWidget>("toolsFrame");
    workspace.gotoTool(ToolsetWidget::ColorTool);
    EXPECT_EQ(workspace.currentPage(), int(WorkspaceWidget::ToolsPage));
    EXPECT_EQ(workspace.currentTool(), ToolsetWidget::ColorTool);
    ASSERT_TRUE(toolset->panel(ToolsetWidget::ColorTool));
    EXPECT_TRUE(toolset->panel(ToolsetWidget::ColorTool)->activityAction()->isChecked());

    workspace.gotoAddMediaPage();
    workspace.gotoTool(ToolsetWidget::NoTool);
    EXPECT_EQ(workspace.currentPage(), int(WorkspaceWidget::ToolsPage));
    EXPECT_EQ(workspace.currentTool(), ToolsetWidget::ColorTool);
    EXPECT_TRUE(toolset->panel(ToolsetWidget::ColorTool)->activityAction()->isChecked()) << "left as it was";

    // The tools page itself starts over from the toolset's overview.
    workspace.gotoToolsPage();
    EXPECT_EQ(workspace.currentTool(), ToolsetWidget::GeneralVideoTool);
    EXPECT_FALSE(toolset->panel(ToolsetWidget::ColorTool)->activityAction()->isChecked());
}

TEST_F(Workspace, UserFilesShowTheFourButtonsInPlaceOfTiles)
{
    auto* page = form<QWidget>("addMediaPage");
    auto* panel = form<QWidget>("addMediaWidget");
    auto* collection = form<ImportCollectionWidget>("addMediaCollection");
    auto* pages = child<QStackedWidget>(*collection, "widgetStack");
    ASSERT_TRUE(pages);
    EXPECT_EQ(page->layout()->indexOf(panel), -1) << "the panel left the page's grid";
    EXPECT_EQ(panel->parentWidget(), pages);

    ImportRegistrar registrar;
    registrar.publish(EditorCollection::RegisterCategoriesRequest<Import::Object>(
        EditorCollection::CollectionID::IMPORTS, {"user_files", "sample_audio"}, "user_files"));
    EXPECT_EQ(collection->selectedCategory(), "user_files");
    EXPECT_EQ(pages->currentWidget(), panel);
    EXPECT_EQ(panel->findChildren<QToolButton*>().size(), 4);

    collection->selectCategory("sample_audio");
    EXPECT_EQ(pages->currentWidget(), child<QWidget>(*collection, "collectionPage"));
    collection->selectCategory("user_files");
    EXPECT_EQ(pages->currentWidget(), panel);
}

// The catalogue pages but the import page make their widgets and scene when first opened. Their collections are
// there from the start: what is registered before a page shows is filed in its collection alone, also among the
// three catalogues of one item type, and shows when the page opens.
TEST(CataloguePages, AreMadeWhenFirstOpenedAndShowWhatWasRegisteredForThemBefore)
{
    EditorCollection::Controller<Transition::Object> transitionCollections;
    EditorCollection::Controller<Overlay::Preset> overlayCollections;
    EditorCollection::Controller<Effect::Object> effectCollections;
    Registrar<Transition::Object> transitions;
    Registrar<Overlay::Preset> overlays;
    Registrar<Effect::Object> effects;
    WorkspaceWidget workspace;
    struct Page
    {
        char const* content;
        std::string collection;
        void (WorkspaceWidget::*open)();
        std::function<void(std::string const&, std::string const&)> registerOne;
        std::function<std::size_t(std::string const&)> filed; // the collection's items, fetched as a check does
    };
    auto const registrar = [](auto& registrar) {
        return [&registrar](std::string const& collection, std::string const& category) {
            registrar.registerOne(collection, category);
        };
    };
    auto const fetch = [](auto type) {
        return [](std::string const& collection) {
            return EditorCollection::ItemFetcher<typename decltype(type)::type>().fetchItems(collection, {}).size();
        };
    };
    using namespace EditorCollection;
    std::vector<Page> const pages = {
        {"transitionCollection", CollectionID::TRANSITIONS, &WorkspaceWidget::gotoTransitionsPage,
            registrar(transitions), fetch(std::common_type<Transition::Object> {})},
        {"tileCollection", CollectionID::TITLES, &WorkspaceWidget::gotoTitlesPage, registrar(overlays),
            fetch(std::common_type<Overlay::Preset> {})},
        {"calloutCollection", CollectionID::CALLOUTS, &WorkspaceWidget::gotoCalloutsPage, registrar(overlays),
            fetch(std::common_type<Overlay::Preset> {})},
        {"stickerCollection", CollectionID::STICKERS, &WorkspaceWidget::gotoStickersPage, registrar(overlays),
            fetch(std::common_type<Overlay::Preset> {})},
        {"effectsCollection", CollectionID::EFFECTS_VIDEO, &WorkspaceWidget::gotoEffectsPage, registrar(effects),
            fetch(std::common_type<Effect::Object> {})},
    };
    for (Page const& page : pages)
        page.registerOne(page.collection, page.collection + " featured");
    for (Page const& page : pages) {
        SCOPED_TRACE(page.content);
        auto* catalogue = child<CollectionWidget>(workspace, page.content);
        ASSERT_TRUE(catalogue);
        EXPECT_FALSE(catalogue->isMade());
        EXPECT_FALSE(catalogue->findChild<QWidget*>()) << "no widgets before it opens";
        EXPECT_EQ(page.filed(page.collection), 1u);

        (workspace.*page.open)();
        ASSERT_TRUE(catalogue->isMade());
        ASSERT_TRUE(catalogue->scene());
        EXPECT_EQ(catalogue->collectionView()->scene(), catalogue->scene());
        EXPECT_EQ(catalogue->selectedCategory(), page.collection + " featured");
        auto* list = child<QListWidget>(*catalogue, "categories");
        ASSERT_TRUE(list);
        EXPECT_EQ(list->count(), 4) << "All, Favorites and the two registered";
        QList<EditorCollection::CollectionItemBase*> const tiles = catalogue->scene()->currentItems();
        ASSERT_EQ(tiles.size(), 1);
        EXPECT_EQ(tiles.first()->tag(), page.collection + " item");
    }
}

// A title located on a page not opened yet is shown in the same delivery: the page is made, its category
// chosen and its tile selected.
TEST(CataloguePages, ALocatedItemMakesItsPageAndIsSelectedInTheSameDelivery)
{
    EditorCollection::Controller<Overlay::Preset> overlayCollections;
    Registrar<Overlay::Preset> overlays;
    WorkspaceWidget workspace;
    overlays.registerOne(EditorCollection::CollectionID::TITLES, "basic");
    Overlay::Preset const* callout = overlays.registerOne(EditorCollection::CollectionID::CALLOUTS, "shapes");
    auto* callouts = child<CalloutCollectionWidget>(workspace, "calloutCollection");
    auto* titles = child<TitleCollectionWidget>(workspace, "tileCollection");
    ASSERT_TRUE(callouts && titles);

    overlays.locate(callout);
    EXPECT_TRUE(callouts->isMade());
    EXPECT_FALSE(titles->isMade()) << "a page without the item stays as it was";
    EXPECT_EQ(callouts->selectedCategory(), "shapes");
    ASSERT_TRUE(callouts->titleScene());
    EditorCollection::CollectionItemBase* tile = callouts->titleScene()->currentItem();
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->tag(), EditorCollection::CollectionID::CALLOUTS + " item");

    // Once made, the page answers through its scene alone: one selection, the same tile.
    callouts->titleScene()->clearSelection();
    overlays.locate(callout);
    EXPECT_EQ(callouts->titleScene()->currentItem(), tile);
    EXPECT_EQ(callouts->titleScene()->selectedItems().size(), 1);
}

// Shown on its own, not through the workspace, a page makes its content as it shows and shows it laid out in the
// same pass, before the event loop runs: its first picture is whole.
TEST(CataloguePages, APageShownOnItsOwnShowsItsContentLaidOutAtOnce)
{
    StickerCollectionWidget page;
    page.resize(640, 400);
    page.show();
    ASSERT_TRUE(page.isMade());
    auto* view = child<CollectionView>(page, "collectionView");
    auto* list = child<QListWidget>(page, "categories");
    ASSERT_TRUE(view && list);
    for (QWidget* part : {static_cast<QWidget*>(view), static_cast<QWidget*>(list)}) {
        SCOPED_TRACE(part->objectName().toStdString());
        EXPECT_TRUE(part->isVisible());
        QRect const placed(part->mapTo(&page, QPoint(0, 0)), part->size());
        EXPECT_FALSE(placed.isEmpty());
        EXPECT_TRUE(page.rect().contains(placed));
    }
    EXPECT_GT(view->width(), page.width() / 2) << "the tiles take the room left by the filters";
}

} // namespace
