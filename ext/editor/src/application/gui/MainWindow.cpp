#include "gui/MainWindow.h"

#include "gui/MainWindow/AudioCaptureObserver.h"
#include "gui/MainWindow/Autotester.h"
#include "gui/MainWindow/CommandProvider.h"
#include "gui/MainWindow/PlayerWorkers.h"
#include "gui/MainWindow/TimelineEditHelper.h"
#include "gui/MainWindow/TimelineProvider.h"
#include "gui/ReportHelper.h"
#include "gui/TransitionSettingsDialog.h"
#include "gui/Waiter.h"
#include "handler/BeatDetectionHandler.h"
#include "handler/FileStabilizeHandler.h"
#include "ui_MainWindow.h"
#include "util/Actions/Action.h"
#include "util/Actions/ControlAvailabilityController.h"
#include "util/IPC/Controller.h"
#include "util/Statistics/StatisticsWidgetsParser.h"
#include "util/Tutorials/TutorialHandler.h"

#include "Collection/ContextMenuController.h"
#include "CompositionProvider.h"
#include "Customization.h"
#include "DragAndDropHandler.h"
#include "Filesystem.h"
#include "Player/CompositionProviderRegistrator.h"
#include "Player/PlayerSceneView.h"
#include "PreviewProviders.h"
#include "SceneHelper.h"
#include "Settings.h"
#include "Timeline/Clip.h"
#include "Workaround.h"

#include <overlaybridge/ListedGraphicsScene.h>

#include <QGraphicsScene>
#include <QTimer>

#include <set>

bool MainWindow::s_startScheduled = false;

namespace {
QSet<QString> toSet(QStringList const& list)
{
    return QSet<QString>(list.begin(), list.end());
}
} // namespace

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
    , m_ui(new Ui_MainWindow)
{
    m_autotester = new Autotester(this);
    m_controlAvailability = std::make_unique<Action::ControlAvailabilityController>();
    m_saveStateTimer = new QTimer(this);
    m_projectInfoTimer = new QTimer(this);
    m_reportHelper = new ReportHelper(this);
    m_dragAndDrop = new DragAndDropHandler(this);
    m_settingsRestored = false;
    m_firstPaint = true;

    m_ui->setupUi(this);
    Workaround::Ui::apply(this);
    qRegisterMetaType<std::set<Timeline::Clip const*>>("Timeline::ClipSet");

    m_tutorialHandler = new TutorialHandler(this);
    m_beatDetection = new BeatDetectionHandler(this);

    WorkspaceWidget* workspace = m_ui->workspaceWidget;
    connect(m_ui->timeline, &TimelineWidget::beatDetectionRequested, workspace,
        [workspace] { workspace->gotoTool(ToolsetWidget::BeatDetectionTool); });
    connect(m_ui->timeline, &TimelineWidget::panAndZoomRequested, workspace,
        [workspace] { workspace->gotoTool(ToolsetWidget::PanZoomTool); });
    connect(m_ui->timeline, &TimelineWidget::animationRequested, workspace,
        [workspace] { workspace->gotoTool(ToolsetWidget::AnimationTool); });

    m_freeStanding = new FreeStandingPlayerWorker(this, m_ui->playerFrame);
    m_embedded = new EmbeddedPlayerWorker(this, m_ui->playerFrame);

    m_dragAndDrop->registerSource(this, DragAndDropHandler::ProjectDrops | DragAndDropHandler::OverlayDrops);
    m_dragAndDrop->registerSource(m_ui->playerView, DragAndDropHandler::ProjectDrops | DragAndDropHandler::OverlayDrops);
    m_dragAndDrop->installEventFilterTo(this);
    m_ui->playerView->setDragAndDropHandler(m_dragAndDrop);

    m_fileStabilizeHandler = new FileStabilizeHandler(this);

    Playback::Object const* playback = m_ui->playerControlPanel->playback();
    m_ui->playerView->setPlayback(playback);
    workspace->setPlayback(playback);
    m_ui->playerEditWidget->setPlayback(playback);
    m_beatDetection->setPlayback(playback);
    m_fileStabilizeHandler->setPlayback(playback);
    m_fileStabilizeHandler->setPlayerControlPanel(m_ui->playerControlPanel);

    Device::Output<Media::Video> const* output = m_ui->playerView->videoOutput();
    m_ui->playerControlPanel->setVideoDevice(output);
    m_freeStanding->setVideoDevice(output);
    m_embedded->setVideoDevice(output);
    m_fileStabilizeHandler->setVideoDevice(output);
    connect(m_freeStanding, &FreeStandingPlayerWorker::freestandingPlayerChanged, m_embedded,
        &EmbeddedPlayerWorker::freestandingPlayerChanged);

    // The catalogues' sample files open once the window is drawn (see openPreviewSamples).
    m_transitionPreview = new TransitionPreviewProvider(this, SampleOpening::Later);
    m_titlePreview = new TitlePreviewProvider(this, SampleOpening::Later);
    m_calloutPreview = new CalloutPreviewProvider(this, SampleOpening::Later);
    m_stickerPreview = new CalloutPreviewProvider(this, SampleOpening::Later);
    m_effectPreview = new EffectPreviewProvider(this, SampleOpening::Later);
    m_importPreview = new ImportPreviewProvider(this, SampleOpening::Later);
    new AudioCaptureObserver(this);
    m_emptyCompositionProvider = new CompositionProvider(this);
    m_projectCompositionProvider = new CompositionProvider(this);
    CompositionProviderRegistrator(m_emptyCompositionProvider, false);
    CompositionProviderRegistrator(m_projectCompositionProvider, true);

    m_timelineProvider = new TimelineProvider(this);
    Timeline::Object const* timeline = m_timelineProvider->timeline();
    m_ui->timeline->setTimeline(timeline);

    m_ui->timeline->setSupportedFileExtensions(
        toSet(Filesystem::videoExtensions() + Filesystem::pictureExtensions()), toSet(Filesystem::musicExtensions()));

    workspace->setTransitionPreview(m_transitionPreview->preview());
    workspace->setTitlePreview(m_titlePreview->preview());
    workspace->setCalloutPreview(m_calloutPreview->preview());
    workspace->setStickerPreview(m_stickerPreview->preview());
    workspace->setEffectPreview(m_effectPreview->preview());
    workspace->setImportPreview(m_importPreview->preview());

    connect(m_ui->playerControlPanel, &PlayerControlPanel::newCompositionSet, m_controlAvailability.get(),
        &Action::ControlAvailabilityController::setComposition);
    connect(m_ui->playerControlPanel, &PlayerControlPanel::newCompositionSet, this,
        [this](Composition::Object const* composition) {
            // Also called while the panel goes, after the controller went.
            if (m_controlAvailability)
                m_controlAvailability->setEditingEnabled(composition == m_projectCompositionProvider->composition());
        });

    setAcceptDrops(true);

    m_ui->editPanel->setTimeline(timeline);
    m_controlAvailability->setTimeline(timeline);
    workspace->setTimeline(timeline);
    m_ui->playerEditWidget->setTimeline(timeline);
    m_beatDetection->setTimeline(timeline);
    m_autotester->setTimeline(timeline);
    m_dragAndDrop->setTimeline(timeline);

    auto* contextMenu = new EditorCollection::ContextMenuController(this);
    contextMenu->setTimeline(timeline);

    m_sceneHelper = new SceneHelper(new Vorlix::Proc::ListedGraphicsScene, this);
    m_ui->playerEditWidget->setSceneHelper(m_sceneHelper);
    m_ui->playerView->sceneView()->setSceneHelper(m_sceneHelper);
    workspace->setSceneHelper(m_sceneHelper);
    m_fileStabilizeHandler->setSceneHelper(m_sceneHelper);
    workspace->setPlayerHelper(m_ui->playerEditWidget);
    connect(m_sceneHelper, &SceneHelper::clientChanged, this,
        [this](QObject* client) {
            if (m_controlAvailability)
                m_controlAvailability->setPlayerSceneUsed(client != nullptr);
        });

    m_editHelper = new TimelineEditHelper(this, m_timelineProvider, m_ui->timeline, m_ui->editPanel,
        m_ui->playerEditWidget, workspace, m_ui->playerControlPanel, m_controlAvailability.get(), m_sceneHelper,
        m_dragAndDrop, contextMenu, m_ui->playerView);

    connect(IPC::Controller::instance(), &IPC::Controller::childProcessTerminated, this, &MainWindow::activate);
    connect(this, &MainWindow::windowClosed, m_ui->playerControlPanel, &PlayerControlPanel::exitFullScreen);
    connect(this, &MainWindow::windowClosed, m_freeStanding, &FreeStandingPlayerWorker::close);

    m_ui->scaleSlider->setRange(0, m_ui->timeline->scalesCount() - 1);
    m_ui->scaleSlider->setValue(m_ui->timeline->defaultScale());

    Action::parse(m_ui->menubar);
    Action::parse(m_ui->timeline->menuActions());
    Action::parse(workspace->actionButtons());
    Action::parse(m_ui->editPanel->actionButtons());
    m_controlAvailability->parse(static_cast<QWidget*>(this));
    m_controlAvailability->parse(m_ui->menubar);
    m_controlAvailability->parse(m_ui->timeline->menuActions());
    m_controlAvailability->parse(workspace->toolActions().values());
    m_controlAvailability->setEditingEnabled(true);

    StatisticsWidgetsParser::parseWidgets(this);

    QTimer::singleShot(0, this, &MainWindow::deferredInit);

    m_saveStateTimer->setInterval(500);
    m_saveStateTimer->setSingleShot(true);
    connect(m_saveStateTimer, &QTimer::timeout, this, &MainWindow::updateSaveStateDelayed);
    m_projectInfoTimer->setInterval(100);
    m_projectInfoTimer->setSingleShot(true);

    updateWindowTitle();

    for (QAbstractButton* button : m_ui->editPanel->navigationButtons())
        m_ui->navigationFrame->addExclusiveButton(button);
    m_ui->navigationFrame->setToolActions(workspace->toolActions());

    workspace->registerToolMenu(m_ui->menuEditItem);
    workspace->registerToolMenu(m_ui->timeline->toolMenu());

    Customization::apply(this);
}

MainWindow::~MainWindow()
{
    // The inspector forgets the timeline it observes before the timeline's owner goes.
    delete m_transitionSettings;
    m_transitionSettings = nullptr;
    // This platform has no application store, so the saved folders stay as the user set them.
    m_timelineProvider->disableMainWindowUpdates();
    delete m_ui;
    m_ui = nullptr;
    m_waiter.clear();
    m_controlAvailability.reset();
}
