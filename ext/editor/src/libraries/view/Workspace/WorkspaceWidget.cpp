#include "Workspace/WorkspaceWidget.h"

#include "AppEvents/Messages.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

WorkspaceWidget::WorkspaceWidget(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("workspacePages"));
    layout->addWidget(m_pages);
    for (int page = MediaPage; page <= ToolsPage; ++page) {
        auto* widget = new QWidget(m_pages);
        auto* pageLayout = new QVBoxLayout(widget);
        auto* title = new QLabel(widget);
        title->setObjectName(QStringLiteral("workspacePageTitle"));
        m_titles.append(title);
        pageLayout->addWidget(title);
        if (page == MediaPage) {
            m_addFiles = new QPushButton(widget);
            m_addFiles->setObjectName(QStringLiteral("addMediaFilesButton"));
            m_addFiles->setProperty("condition", QStringLiteral("projectActions"));
            m_addFolder = new QPushButton(widget);
            m_addFolder->setObjectName(QStringLiteral("addMediaFolderButton"));
            m_addFolder->setProperty("condition", QStringLiteral("projectActions"));
            pageLayout->addWidget(m_addFiles);
            pageLayout->addWidget(m_addFolder);
            connect(m_addFiles, &QAbstractButton::clicked, this, &WorkspaceWidget::addFilesRequested);
            connect(m_addFolder, &QAbstractButton::clicked, this, &WorkspaceWidget::addDirectoryRequested);
        }
        pageLayout->addStretch(1);
        m_pages->addWidget(widget);
    }
    // A tool is offered while the selection gives it something to work on: the window's control
    // availability shows and hides its entry by the condition.
    struct ToolEntry
    {
        ToolsetWidget::Tool tool;
        char const* name;
        char const* condition;
    };
    const ToolEntry tools[] = {{ToolsetWidget::GeneralVideoTool, "videoClipTool", "videoselected"},
        {ToolsetWidget::GeneralAudioTool, "audioTool", "audioselected"},
        {ToolsetWidget::ColorTool, "colorTool", "videoselected"},
        {ToolsetWidget::CropRotateTool, "cropTool", "videoselected"},
        {ToolsetWidget::PanZoomTool, "panAndZoomTool", "videoselected"},
        {ToolsetWidget::AnimationTool, "animationTool", "videoselected"},
        {ToolsetWidget::BeatDetectionTool, "beatDetectionTool", "beatdetection"}};
    for (auto const& [tool, name, condition] : tools) {
        auto* action = new QAction(this);
        action->setObjectName(QString::fromLatin1(name));
        action->setProperty("condition", QString::fromLatin1(condition));
        action->setProperty("conditionAction", QStringLiteral("hide"));
        const ToolsetWidget::Tool chosen = tool;
        connect(action, &QAction::triggered, this, [this, chosen] { gotoTool(chosen); });
        m_toolActions.insert(tool, action);
    }
    retranslate();
}

WorkspaceWidget::~WorkspaceWidget() = default;

void WorkspaceWidget::retranslate()
{
    const char* const titles[]
        = {"Media", "Transitions", "Titles", "Callouts", "Stickers", "Effects", "Voice over", "Tools"};
    for (int i = 0; i < m_titles.size(); ++i)
        m_titles[i]->setText(tr(titles[i]));
    m_addFiles->setText(tr("Add Media Files..."));
    m_addFolder->setText(tr("Add Folder..."));
    const std::pair<ToolsetWidget::Tool, char const*> texts[] = {{ToolsetWidget::GeneralVideoTool, "Clip properties"},
        {ToolsetWidget::GeneralAudioTool, "Audio"}, {ToolsetWidget::ColorTool, "Color adjustments"},
        {ToolsetWidget::CropRotateTool, "Crop and rotate"}, {ToolsetWidget::PanZoomTool, "Pan and zoom"},
        {ToolsetWidget::AnimationTool, "Animation"}, {ToolsetWidget::BeatDetectionTool, "Beat detection"}};
    for (auto const& [tool, text] : texts)
        m_toolActions.value(tool)->setText(QLatin1Char(' ') + tr(text));
}

void WorkspaceWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void WorkspaceWidget::init()
{ }

int WorkspaceWidget::currentPage() const
{
    return m_pages->currentIndex();
}

void WorkspaceWidget::openPage(Page page)
{
    if (m_pages->currentIndex() == page)
        return;
    m_pages->setCurrentIndex(page);
    emit currentPageChanged();
}

void WorkspaceWidget::gotoTool(ToolsetWidget::Tool tool)
{
    m_tool = tool;
    openPage(ToolsPage);
}

QList<QAbstractButton*> WorkspaceWidget::actionButtons() const
{
    return {m_addFiles, m_addFolder};
}

void WorkspaceWidget::registerToolMenu(QMenu* menu)
{
    if (!menu)
        return;
    // The menu is usable while it offers a tool.
    auto const evaluate = [menu] { menu->setEnabled(!menu->isEmpty()); };
    for (QAction* action : m_toolActions) {
        menu->addAction(action);
        connect(action, &QAction::changed, menu, evaluate);
    }
    evaluate();
}

void WorkspaceWidget::gotoAddMediaPage()
{
    openPage(MediaPage);
}

void WorkspaceWidget::gotoTransitionsPage()
{
    openPage(TransitionsPage);
    AppEvents::Sender().publish(AppEvents::AppEventNotification(AppEvents::TransitionsPageShown));
    emit transitionsPageOpened();
}

void WorkspaceWidget::gotoTitlesPage()
{
    openPage(TitlesPage);
    AppEvents::Sender().publish(AppEvents::AppEventNotification(AppEvents::TitlesPageShown));
}

void WorkspaceWidget::gotoCalloutsPage()
{
    openPage(CalloutsPage);
    AppEvents::Sender().publish(AppEvents::AppEventNotification(AppEvents::CalloutsPageShown));
}

void WorkspaceWidget::gotoStickersPage()
{
    openPage(StickersPage);
    AppEvents::Sender().publish(AppEvents::AppEventNotification(AppEvents::StickersPageShown));
}

void WorkspaceWidget::gotoEffectsPage()
{
    openPage(EffectsPage);
    AppEvents::Sender().publish(AppEvents::AppEventNotification(AppEvents::EffectsPageShown));
}

void WorkspaceWidget::gotoVoiceOverPage()
{
    openPage(VoiceOverPage);
}

void WorkspaceWidget::gotoToolsPage()
{
    openPage(ToolsPage);
}
