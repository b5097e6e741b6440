#include "Workspace/WorkspaceWidget.h"

#include "ui_WorkspaceWidget.h"

#include "AppEvents/Messages.h"
#include "Collection/CataloguePages.h"
#include "Collection/CollectionScenes.h"

#include <QAction>
#include <QEvent>
#include <QMenu>

#include <optional>

namespace {

// The kinds of previews a page leaves running or ends.
enum PreviewKinds : int {
    Transitions = 0x1,
    Overlays = 0x2,
    Effects = 0x4,
    Imports = 0x8,
    AllKinds = Transitions | Overlays | Effects | Imports,
};

// The import category whose tiles the add and capture buttons replace.
char const* const UserFilesCategory = "user_files";

} // namespace

struct WorkspaceWidget::PageEntry
{
    Page page;
    int endedPreviews;
    void (WorkspaceWidget::*opened)();
    std::optional<AppEvents::Event> event;
};

WorkspaceWidget::WorkspaceWidget(QWidget* parent)
    : PubSub::Agent("WorkspaceWidget")
    , QWidget(parent)
    , m_ui(std::make_unique<Ui_WorkspaceWidget>())
{
    m_ui->setupUi(this);
    m_ui->stack->takePages();

    connect(m_ui->addMediaButton, &QAbstractButton::clicked, this, &WorkspaceWidget::addFilesRequested);
    connect(m_ui->addDirectoryButton, &QAbstractButton::clicked, this, &WorkspaceWidget::addDirectoryRequested);
    connect(m_ui->stack, &QStackedWidget::currentChanged, this, &WorkspaceWidget::currentPageChanged);
    connect(m_ui->recordVideoButton, &QAbstractButton::clicked, this, &WorkspaceWidget::blRequested);

    m_ui->gridLayout->removeWidget(m_ui->addMediaWidget);
    m_ui->addMediaCollection->registerWidget(UserFilesCategory, m_ui->addMediaWidget);

    QMap<ToolsetWidget::Tool, QAction*> const actions = m_ui->toolsFrame->toolActions();
    for (auto it = actions.cbegin(); it != actions.cend(); ++it) {
        ToolsetWidget::Tool const tool = it.key();
        connect(it.value(), &QAction::triggered, this, [this, tool] { m_tool = tool; });
    }
}

WorkspaceWidget::~WorkspaceWidget()
{
    // The pages go after this part of the object: nothing they do on the way may reach its signals.
    disconnect(m_ui->stack, nullptr, this, nullptr);
}

void WorkspaceWidget::init()
{
    m_ui->voiceOverWidget->init();
}

// The page's scene, made now or when the page is first shown, follows the last preview handed in.
template <class T, class Catalogue>
void WorkspaceWidget::bindPreview(Preview::Object<T> const* preview, Catalogue* page)
{
    if (preview)
        Preview::View<T>::observe(preview);
    page->followPreview(preview);
}

void WorkspaceWidget::setTransitionPreview(Preview::Object<Transition::Object> const* preview)
{
    bindPreview(preview, m_ui->transitionCollection);
}

void WorkspaceWidget::setTitlePreview(Preview::Object<Overlay::Preset> const* preview)
{
    bindPreview(preview, m_ui->tileCollection);
}

void WorkspaceWidget::setCalloutPreview(Preview::Object<Overlay::Preset> const* preview)
{
    bindPreview(preview, m_ui->calloutCollection);
}

void WorkspaceWidget::setStickerPreview(Preview::Object<Overlay::Preset> const* preview)
{
    bindPreview(preview, m_ui->stickerCollection);
}

void WorkspaceWidget::setEffectPreview(Preview::Object<Effect::Object> const* preview)
{
    bindPreview(preview, m_ui->effectsCollection);
}

void WorkspaceWidget::setImportPreview(Preview::Object<Import::Object> const* preview)
{
    bindPreview(preview, m_ui->addMediaCollection);
}

void WorkspaceWidget::setPlayback(Playback::Object const* playback)
{
    m_ui->voiceOverWidget->setPlayback(playback);
    m_ui->toolsFrame->setPlayback(playback);
}

void WorkspaceWidget::setTimeline(Timeline::Object const* timeline)
{
    m_ui->toolsFrame->setTimeline(timeline);
    m_ui->voiceOverWidget->setTimeline(timeline);
}

void WorkspaceWidget::setSceneHelper(SceneHelper* helper)
{
    m_ui->toolsFrame->setSceneHelper(helper);
}

void WorkspaceWidget::setPlayerHelper(AbstractPlayerHelper* helper)
{
    m_ui->toolsFrame->setPlayerHelper(helper);
}

QList<QAbstractButton*> WorkspaceWidget::actionButtons() const
{
    return {m_ui->recordVideoButton, m_ui->captureScreencastButton};
}

QMap<ToolsetWidget::Tool, QAction*> WorkspaceWidget::toolActions() const
{
    return m_ui->toolsFrame->toolActions();
}

void WorkspaceWidget::registerToolMenu(QMenu* menu)
{
    if (!menu)
        return;
    m_ui->toolsFrame->registerToolMenu(menu);
    // Entries added later are not bound. One action may sit in several menus: it opens the page once.
    for (QAction* action : menu->actions())
        connect(action, &QAction::triggered, this, &WorkspaceWidget::openToolsPage, Qt::UniqueConnection);
}

int WorkspaceWidget::currentPage() const
{
    return m_ui->stack->currentIndex();
}

void WorkspaceWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        m_ui->retranslateUi(this);
    QWidget::changeEvent(event);
}

template <class T> void WorkspaceWidget::endPreviews()
{
    using View = Preview::View<T>;
    // Each commit goes through the view's own records, so walk a copy.
    typename View::Table const known = View::knownObjects();
    for (auto const& entry : known) {
        Preview::Object<T> const* preview = entry.first;
        if (!View::knows(preview) || !preview->target)
            continue;
        auto chain = View::change(preview);
        chain->target = nullptr;
    }
}

void WorkspaceWidget::openPage(PageEntry const& entry)
{
    // A catalogue page made on its first show is made before it shows, so that it shows whole.
    QWidget* page = m_ui->stack->widget(entry.page);
    if (auto* catalogue = page ? page->findChild<CollectionWidget*>(QString(), Qt::FindDirectChildrenOnly) : nullptr)
        catalogue->make();
    // A real change of the page is told by the stack, before anything else.
    m_ui->stack->setCurrentIndex(entry.page);
    if (entry.endedPreviews & Transitions)
        endPreviews<Transition::Object>();
    if (entry.endedPreviews & Overlays)
        endPreviews<Overlay::Preset>();
    if (entry.endedPreviews & Effects)
        endPreviews<Effect::Object>();
    if (entry.endedPreviews & Imports)
        endPreviews<Import::Object>();
    emit(this->*entry.opened)();
    if (entry.event)
        AppEvents::Sender().publish(AppEvents::AppEventNotification(*entry.event));
}

void WorkspaceWidget::gotoAddMediaPage()
{
    openPage({MediaPage, AllKinds, &WorkspaceWidget::addMediaPageOpened, std::nullopt});
}

void WorkspaceWidget::gotoTransitionsPage()
{
    openPage({TransitionsPage, AllKinds & ~Transitions, &WorkspaceWidget::transitionsPageOpened,
        AppEvents::TransitionsPageShown});
}

// Titles, callouts and stickers share the overlay previews.
void WorkspaceWidget::gotoTitlesPage()
{
    openPage({TitlesPage, AllKinds & ~Overlays, &WorkspaceWidget::titlesPageOpened, AppEvents::TitlesPageShown});
}

void WorkspaceWidget::gotoCalloutsPage()
{
    openPage({CalloutsPage, AllKinds & ~Overlays, &WorkspaceWidget::calloutsPageOpened, AppEvents::CalloutsPageShown});
}

void WorkspaceWidget::gotoStickersPage()
{
    openPage({StickersPage, AllKinds & ~Overlays, &WorkspaceWidget::stickersPageOpened, AppEvents::StickersPageShown});
}

// Recording over the project keeps whatever the player shows.
void WorkspaceWidget::gotoVoiceOverPage()
{
    openPage({VoiceOverPage, 0, &WorkspaceWidget::voiceOverPageOpened, std::nullopt});
}

void WorkspaceWidget::gotoEffectsPage()
{
    openPage({EffectsPage, AllKinds & ~Effects, &WorkspaceWidget::effectsPageOpened, AppEvents::EffectsPageShown});
}

void WorkspaceWidget::openToolsPage()
{
    openPage({ToolsPage, AllKinds, &WorkspaceWidget::toolsPageOpened, std::nullopt});
}

void WorkspaceWidget::gotoToolsPage()
{
    openToolsPage();
    m_ui->toolsFrame->reset();
}

void WorkspaceWidget::gotoTool(ToolsetWidget::Tool tool)
{
    openToolsPage();
    m_ui->toolsFrame->gotoTool(tool);
}
