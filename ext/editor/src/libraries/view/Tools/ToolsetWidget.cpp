#include "Tools/ToolsetWidget.h"

#include "ui_ToolsetWidget.h"

#include "EditPlaybackTracker.h"
#include "Editor/Object.h"
#include "Player/AbstractPlayerHelper.h"
#include "SceneEditor.h"
#include "SceneTools/AbstractSceneTool.h"
#include "SceneTools/AnimationControlEditor.h"
#include "SceneTools/ChromaKeyControlEditor.h"
#include "SceneTools/CropControlEditor.h"
#include "SceneTools/ZoomControlEditor.h"
#include "Selection/Set.h"
#include "Timeline/Clip.h"
#include "Timeline/Object.h"
#include "Tools/AudioEffectsControlEditor.h"
#include "Tools/BeatDetectionControlEditor.h"
#include "Tools/CensorControlEditor.h"
#include "Tools/ColorControlEditor.h"
#include "Tools/ControlPanelHeader.h"
#include "Tools/EqualizerControlEditor.h"
#include "Tools/GeneralSettingsEditor.h"
#include "Tools/NoiseRemovalControlEditor.h"
#include "Tools/SlowMotionControlEditor.h"
#include "Tools/StabilizeControlEditor.h"
#include "Util/Scheduler.h"

#include <QAction>
#include <QActionGroup>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Configuration {

// Which tools exist, in their order in the tabs and the menu.
std::vector<std::string> const videoTools {"generalV", "color", "cropNrotate", "animation", "panNzoom", "stabilization",
    "highlightconceal", "chromaKey", "slowmotion"};
std::vector<std::string> const audioTools {"generalA", "equalizer", "noiseRemoval", "audioEffects", "beatDetection"};

} // namespace Configuration

namespace {

// The set of clips an editor record works on, or none without a record.
std::set<Timeline::Clip const*> clipsOf(Editor::Object const* editor)
{
    return editor ? editor->clips : std::set<Timeline::Clip const*> {};
}

// The area's external scroll bar follows the area's own hidden one, and the other way round.
void tieScrollBar(QScrollArea* area, QScrollBar* bar)
{
    QScrollBar* inner = area->verticalScrollBar();
    QObject::connect(inner, &QScrollBar::rangeChanged, bar, [bar](int min, int max) { bar->setRange(min, max); });
    QObject::connect(inner, &QScrollBar::valueChanged, bar, &QScrollBar::setValue);
    QObject::connect(bar, &QScrollBar::valueChanged, inner, &QScrollBar::setValue);
    bar->setRange(inner->minimum(), inner->maximum());
    bar->setPageStep(inner->pageStep());
}

} // namespace

void scrollTo(QScrollArea* area, QWidget* widget)
{
    if (!area)
        return;
    QPointer<QScrollArea> const target(area);
    QPointer<QWidget> const item(widget);
    bool const hasWidget = widget != nullptr;
    QTimer::singleShot(0, area, [target, item, hasWidget] {
        if (!target || (hasWidget && !item))
            return;
        QPoint point(0, 0);
        if (item)
            point = item->mapToParent(item->rect().center());
        target->ensureVisible(point.x(), point.y(), 50, 50);
    });
}

ToolsetWidget::ConnectionSynchronizer::ConnectionSynchronizer(QCheckBox* checkBox)
    : QObject(checkBox)
    , m_checkBox(checkBox)
{ }

void ToolsetWidget::ConnectionSynchronizer::reconnect(ToolPanel* panel)
{
    m_panel = panel;
    m_checkBox->disconnect();
    if (m_stateConnection)
        disconnect(m_stateConnection);
    updateState();
    if (!panel)
        return;
    m_stateConnection = connect(panel, &ToolPanel::stateChanged, this, &ConnectionSynchronizer::updateState);
    connect(m_checkBox, &QCheckBox::stateChanged, panel, [this, panel](int) {
        if (!m_checkBox->isChecked())
            panel->clear();
    });
}

void ToolsetWidget::ConnectionSynchronizer::updateState()
{
    bool const applied = m_panel && m_panel->isApplied();
    QSignalBlocker const blocker(m_checkBox);
    m_checkBox->setChecked(applied);
    m_checkBox->setVisible(applied);
}

ToolsetWidget::ToolsetWidget(QWidget* parent)
    : PubSub::Agent("ToolsetWidget")
    , QWidget(parent)
    , m_ui(std::make_unique<Ui_ToolsetWidget>())
    , m_shelf(std::make_unique<QWidget>())
    , m_toolGroup(new QActionGroup(this))
    , m_idleAction(new QAction(this))
    , m_loadScheduler(std::make_unique<Vorlix::Util::Scheduler<ToolsetWidget>>(this, &ToolsetWidget::scheduledLoad, 0))
    , m_syncScheduler(std::make_unique<Vorlix::Util::Scheduler<ToolsetWidget>>(this, &ToolsetWidget::scheduledSync, 0))
{
    m_ui->setupUi(this);
    for (VPageStack* stack : {m_ui->headersStack, m_ui->editorsStack, m_ui->pageStack})
        stack->takePages();
    m_synchronizer = new ConnectionSynchronizer(m_ui->appliedCheckBox);
    m_synchronizer->updateState();

    auto* tabs = new QButtonGroup(this);
    tabs->setExclusive(true);
    tabs->addButton(m_ui->videoTab);
    tabs->addButton(m_ui->audioTab);
    connect(m_ui->videoTab, &QAbstractButton::toggled, this, [this](bool on) {
        if (on)
            m_ui->headersStack->setCurrentWidget(m_ui->video);
    });
    connect(m_ui->audioTab, &QAbstractButton::toggled, this, [this](bool on) {
        if (on)
            m_ui->headersStack->setCurrentWidget(m_ui->audio);
    });
    connect(m_ui->backButton, &QAbstractButton::clicked, this, &ToolsetWidget::backToHeaders);

    // The panels, with their headers and pages, wait outside the window until the toolset first shows: the
    // window polishes and lays out every widget it holds when it first shows, and these are not seen before.
    QWidget* const shelf = m_shelf.get();
    auto* censor = new CensorControlEditor(shelf);
    connect(this, &ToolsetWidget::playerHelperAppeared, censor, &CensorControlEditor::setPlayerHelper);

    m_idleAction->setCheckable(true);
    m_idleAction->setChecked(true);
    m_toolGroup->setExclusive(true);
    m_toolGroup->addAction(m_idleAction);

    using Factory = std::function<std::pair<Tool, ToolPanel*>()>;
    auto const timelineTool = [this](Tool tool, char const* id, AbstractTimelineTool* panel) {
        panel->setProperty("id", QString::fromLatin1(id));
        m_timelineTools.append(panel);
        return std::pair<Tool, ToolPanel*>(tool, panel);
    };
    auto const sceneTool = [this](Tool tool, char const* id, AbstractSceneTool* panel) {
        panel->setProperty("id", QString::fromLatin1(id));
        m_sceneTools.append(panel);
        return std::pair<Tool, ToolPanel*>(tool, panel);
    };
    std::map<std::string, Factory> const factories {
        {"generalV",
            [&] {
                return timelineTool(
                    GeneralVideoTool, "generalV", new GeneralSettingsEditor(GeneralSettingsEditor::Video, shelf));
            }},
        {"generalA",
            [&] {
                return timelineTool(
                    GeneralAudioTool, "generalA", new GeneralSettingsEditor(GeneralSettingsEditor::Audio, shelf));
            }},
        {"color", [&] { return timelineTool(ColorTool, "color", new ColorControlEditor(shelf)); }},
        {"cropNrotate", [&] { return sceneTool(CropRotateTool, "cropNrotate", new CropControlEditor(shelf)); }},
        {"panNzoom", [&] { return sceneTool(PanZoomTool, "panNzoom", new ZoomControlEditor(shelf)); }},
        {"chromaKey", [&] { return sceneTool(ChromaKeyTool, "chromaKey", new ChromaKeyControlEditor(shelf)); }},
        {"animation", [&] { return sceneTool(AnimationTool, "animation", new AnimationControlEditor(shelf)); }},
        {"highlightconceal", [&] { return timelineTool(HighlightConcealTool, "highlightconceal", censor); }},
        {"slowmotion", [&] { return timelineTool(SlowMotionTool, "slowmotion", new SlowMotionControlEditor(shelf)); }},
        {"stabilization",
            [&] { return timelineTool(StabilizationTool, "stabilization", new StabilizeControlEditor(shelf)); }},
        {"equalizer", [&] { return timelineTool(EqualizerTool, "equalizer", new EqualizerControlEditor(shelf)); }},
        {"audioEffects",
            [&] { return timelineTool(AudioEffectsTool, "audioEffects", new AudioEffectsControlEditor(shelf)); }},
        {"noiseRemoval",
            [&] { return timelineTool(NoiseRemovalTool, "noiseRemoval", new NoiseRemovalControlEditor(shelf)); }},
        {"beatDetection",
            [&] { return timelineTool(BeatDetectionTool, "beatDetection", new BeatDetectionControlEditor(shelf)); }},
    };
    std::vector<std::pair<Tool, ToolPanel*>> videoPanels;
    std::vector<std::pair<Tool, ToolPanel*>> audioPanels;
    for (std::string const& id : Configuration::videoTools)
        videoPanels.push_back(factories.at(id)());
    for (std::string const& id : Configuration::audioTools)
        audioPanels.push_back(factories.at(id)());
    m_sceneTools.append(censor->sceneTools());

    for (auto const& [tool, panel] : videoPanels)
        registerTool(tool, panel, m_videoTools, m_ui->verticalLayout, m_videoActions);
    for (auto const& [tool, panel] : audioPanels)
        registerTool(tool, panel, m_audioTools, m_ui->verticalLayout_2, m_audioActions);

    for (AbstractTimelineTool* tool : m_timelineTools)
        connect(tool, &AbstractTimelineTool::editorChanged, this, &ToolsetWidget::checkAccessibility);
    for (AbstractSceneTool* tool : m_sceneTools)
        connect(tool, &AbstractSceneTool::editorChanged, this, &ToolsetWidget::checkAccessibility);

    tieScrollBar(m_ui->videoArea, m_ui->videoScrollBar);
    tieScrollBar(m_ui->audioArea, m_ui->audioScrollBar);
}

ToolsetWidget::~ToolsetWidget()
{
    // No deferred load or sync may reach a half-destroyed toolset.
    m_loadScheduler.reset();
    m_syncScheduler.reset();
    if (m_timeline)
        timelineForget(m_timeline);
}

void ToolsetWidget::registerTool(
    Tool tool, ToolPanel* panel, QMap<Tool, ToolPanel*>& tools, QLayout* headers, QList<QAction*>& actions)
{
    tools.insert(tool, panel);
    connect(panel->menuAction(), &QAction::triggered, this, [this, tool] { showTool(tool); });
    actions.append(panel->menuAction());
    m_toolGroup->addAction(panel->activityAction());
    connect(panel, &ToolPanel::completed, this, &ToolsetWidget::backToHeaders);
    m_unplaced.append({tool, panel, headers});
}

void ToolsetWidget::placeTool(Tool tool, ToolPanel* panel, QLayout* headers)
{
    if (tool == GeneralVideoTool || tool == GeneralAudioTool) {
        headers->addWidget(panel);
        return;
    }
    auto* header = new ControlPanelHeader(this);
    headers->addWidget(header);
    // Made in the stack it goes to: moving a page with its panel to another parent restyles all of it.
    auto* page = new QScrollArea(m_ui->toolStack);
    page->setFrameStyle(0);
    page->setLineWidth(0);
    page->setWidgetResizable(true);
    page->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    page->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    page->setWidget(panel);
    m_pages.insert(panel, page);
    m_ui->toolStack->addWidget(page);
    m_headers.insert(panel, header);
    connect(panel, &ToolPanel::headerTextChanged, header, &ControlPanelHeader::setText);
    header->setText(panel->headerText());
    header->setApplied(panel->isApplied());
    QAction* const menuAction = panel->menuAction();
    connect(header, &ControlPanelHeader::activated, menuAction, &QAction::trigger);
    connect(header, &ControlPanelHeader::resetRequested, panel, &ToolPanel::clear);
}

ToolPanel* ToolsetWidget::findPanel(Tool tool) const
{
    if (ToolPanel* panel = m_videoTools.value(tool))
        return panel;
    return m_audioTools.value(tool);
}

ToolPanel* ToolsetWidget::panel(Tool tool) const
{
    return findPanel(tool);
}

ControlPanelHeader* ToolsetWidget::header(Tool tool) const
{
    return m_headers.value(findPanel(tool));
}

void ToolsetWidget::setTimeline(Timeline::Object const* timeline)
{
    if (m_timeline != timeline) {
        if (m_timeline)
            timelineForget(m_timeline);
        m_timeline = timeline;
        if (timeline)
            timelineObserve(timeline);
    }
    for (AbstractTimelineTool* tool : m_timelineTools)
        tool->setTimeline(timeline);
    // The scene tool's record follows the timeline and its scene editor the timeline's video settings.
    for (AbstractSceneTool* tool : m_sceneTools)
        tool->setTimeline(timeline);
}

void ToolsetWidget::setPlayback(Playback::Object const* playback)
{
    for (AbstractSceneTool* tool : m_sceneTools)
        tool->playbackTracker().setPlayback(playback);
}

void ToolsetWidget::setSceneHelper(SceneHelper* helper)
{
    for (AbstractSceneTool* tool : m_sceneTools)
        tool->sceneEditor().setSceneHelper(helper);
}

void ToolsetWidget::setPlayerHelper(AbstractPlayerHelper* helper)
{
    emit playerHelperAppeared(helper);
}

void ToolsetWidget::registerToolMenu(QMenu* menu)
{
    if (!menu)
        return;
    auto const evaluate = [menu] { menu->setEnabled(!menu->isEmpty()); };
    auto const add = [&](QAction* action) {
        action->setIcon(QIcon());
        menu->addAction(action);
        connect(action, &QAction::changed, menu, evaluate);
    };
    for (QAction* action : qAsConst(m_videoActions))
        add(action);
    menu->addSeparator();
    for (QAction* action : qAsConst(m_audioActions))
        add(action);
    evaluate();
}

QMap<ToolsetWidget::Tool, QAction*> ToolsetWidget::toolActions() const
{
    QMap<Tool, QAction*> actions;
    for (auto it = m_videoTools.cbegin(); it != m_videoTools.cend(); ++it)
        actions.insert(it.key(), it.value()->menuAction());
    for (auto it = m_audioTools.cbegin(); it != m_audioTools.cend(); ++it)
        actions.insert(it.key(), it.value()->menuAction());
    actions.insert(NoTool, m_idleAction);
    return actions;
}

void ToolsetWidget::gotoTool(Tool tool)
{
    // Also for a disabled panel: its page opens and the panel stays disabled.
    if (ToolPanel* panel = findPanel(tool))
        panel->menuAction()->trigger();
}

void ToolsetWidget::reset()
{
    scheduledLoad();
    gotoTool(m_ui->audioTab->isChecked() ? GeneralAudioTool : GeneralVideoTool);
}

void ToolsetWidget::showTool(Tool tool)
{
    placePanels();
    QScrollArea* area = nullptr;
    ToolPanel* panel = m_videoTools.value(tool);
    if (panel) {
        m_ui->videoTab->setChecked(true);
        area = m_ui->videoArea;
    } else {
        panel = m_audioTools.value(tool);
        if (!panel)
            return;
        m_ui->audioTab->setChecked(true);
        area = m_ui->audioArea;
    }
    scrollTo(area, m_headers.value(panel));

    bool const wasSwitching = m_switching;
    m_switching = true;
    if (QWidget* page = m_pages.value(panel)) {
        m_synchronizer->reconnect(panel);
        m_ui->toolStack->setCurrentWidget(page);
        retranslateToolPage();
        m_ui->editorsStack->setCurrentWidget(m_ui->editorPage);
        panel->activityAction()->setChecked(true);
    } else {
        m_ui->editorsStack->setCurrentWidget(m_ui->headersPage);
        m_idleAction->setChecked(true);
    }
    m_switching = wasSwitching;
}

void ToolsetWidget::backToHeaders()
{
    if (m_switching)
        return;
    m_ui->editorsStack->setCurrentWidget(m_ui->headersPage);
    m_idleAction->trigger();
}

void ToolsetWidget::checkAccessibility(Editor::Object const* to, Editor::Object const* from)
{
    m_syncScheduler->schedule();
    // Sets compare by size first, then element by element in address order.
    if (clipsOf(to) != clipsOf(from))
        m_loadScheduler->schedule();
}

void ToolsetWidget::scheduledLoad()
{
    if (!isVisible())
        return;
    bool hasClips = false;
    for (AbstractTimelineTool* tool : qAsConst(m_timelineTools))
        hasClips = hasClips || !clipsOf(tool->editor()).empty();
    for (AbstractSceneTool* tool : qAsConst(m_sceneTools))
        hasClips = hasClips || !clipsOf(tool->editorObject()).empty();
    m_ui->pageStack->setCurrentWidget(hasClips ? m_ui->toolsPage : m_ui->emptyPage);

    if (!m_timeline || !m_timeline->selection || m_timeline->selection->items.empty())
        return;
    int audio = 0;
    int video = 0;
    for (Timeline::Clip const* clip : m_timeline->selection->items) {
        if (clip->type == Timeline::Clip::AudioClip)
            ++audio;
        else if (clip->type == Timeline::Clip::VideoClip)
            ++video;
    }
    if (audio > 0 && video > 0)
        return;
    int const selected = int(m_timeline->selection->items.size());
    if (audio == selected)
        m_ui->audioTab->setChecked(true);
    else if (video == selected)
        m_ui->videoTab->setChecked(true);
}

void ToolsetWidget::scheduledSync()
{
    for (auto it = m_headers.cbegin(); it != m_headers.cend(); ++it)
        it.value()->setApplied(it.key()->isApplied());
}

void ToolsetWidget::placePanels()
{
    if (!m_shelf)
        return;
    for (Unplaced const& entry : qAsConst(m_unplaced))
        placeTool(entry.tool, entry.panel, entry.headers);
    m_unplaced.clear();
    m_ui->verticalLayout->addStretch(1);
    m_ui->verticalLayout_2->addStretch(1);
    m_shelf.reset();
}

void ToolsetWidget::showEvent(QShowEvent* event)
{
    placePanels();
    scheduledLoad();
    QWidget::showEvent(event);
}

void ToolsetWidget::hideEvent(QHideEvent* event)
{
    m_idleAction->setChecked(true);
    QWidget::hideEvent(event);
}

void ToolsetWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange)
        return;
    m_ui->retranslateUi(this);
    for (AbstractTimelineTool* tool : qAsConst(m_timelineTools))
        tool->retranslate();
    for (AbstractSceneTool* tool : qAsConst(m_sceneTools))
        tool->retranslate();
    retranslateToolPage();
}

void ToolsetWidget::retranslateToolPage()
{
    QWidget* const page = m_ui->toolStack->currentWidget();
    if (!page)
        return;
    if (ToolPanel* panel = m_pages.key(page))
        m_ui->editorHeader->setText(panel->headerText());
}
