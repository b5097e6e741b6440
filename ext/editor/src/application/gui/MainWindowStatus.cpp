// The rest of the main window: deferred initialisation, title, project information, save state,
// export and wizard entry points, adding media, small dialogs and the window's own reactions.
#include "gui/MainWindow.h"

#include "gui/ExportDialog.h"
#include "gui/FilmMaker/FilmMaker.h"
#include "gui/HotkeyDialog.h"
#include "gui/MainWindow/TimelineProvider.h"
#include "gui/PreferencesDialog.h"
#include "gui/ProjectSettingsDialog.h"
#include "gui/SlideshowDialog.h"
#include "gui/SlideshowMaster/SlideshowBuilder.h"
#include "gui/SlideshowMaster/SlideshowMaster.h"
#include "gui/TransitionSettingsDialog.h"
#include "gui/Waiter.h"
#include "handler/FileStabilizeHandler.h"
#include "ui_MainWindow.h"
#include "util/Actions/ControlAvailabilityController.h"
#include "util/Statistics/StatisticsWidgetsParser.h"
#include "util/Update/Update.h"

#include "AppEvents/Messages.h"
#include "Composition/Object.h"
#include "Composition/Range.h"
#include "CompositionProvider.h"
#include "Customization.h"
#include "Dialog.h"
#include "DragAndDropHandler.h"
#include "Filesystem.h"
#include "Format.h"
#include "Media/File.h"
#include "PreviewProviders.h"
#include "PubSub/Publisher.h"
#include "Settings.h"
#include "Statistics/Notifications.h"
#include "Timeline/Object.h"
#include "Types/String.h"

#include <QEvent>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

#include <memory>

// Publishes the one statistics message of the export entry.
class MainWindow::StatisticsHelper : public PubSub::Publisher<Statistics::ExportClickedNotification>
{
public:
    StatisticsHelper()
        : PubSub::Agent("StatisticsHelper")
    { }
};

namespace {

// Shows the empty composition while an export dialog is open, and the project's again afterwards.
class EmptyCompositionScope
{
public:
    explicit EmptyCompositionScope(MainWindow* window)
        : m_window(window)
    {
        m_window->showEmptyComposition();
    }
    ~EmptyCompositionScope()
    {
        if (m_window)
            m_window->showProjectComposition();
    }

private:
    QPointer<MainWindow> m_window;
};

} // namespace

void MainWindow::deferredInit()
{
    m_ui->workspaceWidget->init();
    // Nothing can open the dialogs before the start sequence, which waits for the first paint.
    if (isVisible() && m_firstPaint) {
        m_dialogsAfterPaint = true;
    } else {
        makeDialogs();
        openPreviewSamples();
    }
    connect(m_projectInfoTimer, &QTimer::timeout, this, &MainWindow::updateProjectInfo, Qt::UniqueConnection);
    retranslate();
}

void MainWindow::makeDialogs()
{
    m_dialogsAfterPaint = false;
    if (m_exportDialog)
        return;
    Timeline::Object const* timeline = m_timelineProvider->timeline();
    m_transitionSettings = new TransitionSettingsDialog(this);
    m_transitionSettings->setTimeline(timeline);
    m_exportDialog = new ExportDialog(this);
    StatisticsWidgetsParser::parseWidgets(m_exportDialog);
    m_exportDialog->timelineObserve(timeline);
    m_exportDialog->videoObserve(timeline);
    m_exportDialog->audioObserve(timeline);
    QString const name = m_timelineProvider->projectName();
    m_exportDialog->setProjectName(name.isEmpty() ? Settings::projectNameDefault() : name);
}

void MainWindow::openPreviewSamples()
{
    // Parsed when a preview first plays: most sessions browse few catalogues, if any.
    m_transitionPreview->openSamplesWhenPlayed();
    m_titlePreview->openSamplesWhenPlayed();
    m_calloutPreview->openSamplesWhenPlayed();
    m_stickerPreview->openSamplesWhenPlayed();
    m_effectPreview->openSamplesWhenPlayed();
    m_importPreview->openSamplesWhenPlayed();
}

void MainWindow::updateWindowTitle()
{
    QString name = m_timelineProvider ? m_timelineProvider->projectName() : QString();
    if (name.isEmpty())
        name = Settings::projectNameDefault();
    setWindowTitle(tr("%1 - %2 [*]").arg(Customization::applicationName(), name));
    setWindowModified(m_timelineProvider && m_timelineProvider->isModified());
}

void MainWindow::scheduleProjectInfoUpdate()
{
    if (m_projectInfoTimer && !m_projectInfoTimer->isActive())
        m_projectInfoTimer->start();
}

void MainWindow::updateProjectInfo()
{
    if (!m_ui || !m_timelineProvider)
        return;
    QString const name = m_timelineProvider->projectName();
    if (m_exportDialog)
        m_exportDialog->setProjectName(name.isEmpty() ? Settings::projectNameDefault() : name);
    Timeline::Object const* timeline = m_timelineProvider->timeline();
    QString total;
    QString settings;
    if (timeline) {
        long long length = 0;
        if (timeline->composition && timeline->composition->range)
            length = timeline->composition->range->to - timeline->composition->range->from;
        total = Format::time(int(length / 1000));
        settings = Format::projectSettings(timeline, timeline);
    }
    m_ui->totalTime->setText(total);
    m_ui->projectSettings->setText(settings);
    updateWindowTitle();
}

void MainWindow::updateSaveState(bool saved, bool autoSaved)
{
    if (autoSaved && m_ui->stackedSaveState->currentWidget() == m_ui->pageSaveStateEmpty) {
        m_ui->stackedSaveState->setCurrentWidget(m_ui->pageSaveStateAutoSaving);
        m_saveStateTimer->start();
    }
    if (saved) {
        m_ui->stackedSaveState->setCurrentWidget(m_ui->pageSaveStateSaving);
        m_saveStateTimer->start();
    }
    setWindowModified(m_timelineProvider->isModified());
}

void MainWindow::updateSaveStateDelayed()
{
    if (m_ui->stackedSaveState->currentWidget() == m_ui->pageSaveStateSaving) {
        m_ui->stackedSaveState->setCurrentWidget(m_ui->pageSaveStateSaved);
        m_saveStateTimer->start();
    } else {
        m_ui->stackedSaveState->setCurrentWidget(m_ui->pageSaveStateEmpty);
    }
}

void MainWindow::showExportDialog(Export::ExportTab tab)
{
    Timeline::Object const* timeline = m_timelineProvider->timeline();
    if (m_dialogsAfterPaint)
        makeDialogs();
    if (!timeline || !timeline->composition || !m_exportDialog)
        return;
    EmptyCompositionScope scope(this);
    StatisticsHelper().publish(Statistics::ExportClickedNotification(timeline));
    m_exportDialog->openTab(tab);
    m_exportDialog->exec();
}

void MainWindow::showExportDialogVideo()
{
    showExportDialog(Export::VideoTab);
}

void MainWindow::showExportDialogAudio()
{
    showExportDialog(Export::AudioTab);
}

void MainWindow::showExportDialogOnline()
{
    showExportDialog(Export::OnlineTab);
}

void MainWindow::exportToMediaFile()
{
    showExportDialog(Export::NoTab);
}

void MainWindow::startFilmMaker()
{
    if (!newProject(true))
        return;
    int result = 0;
    {
        FilmMaker::FilmMaker wizard(this);
        wizard.setTimeline(m_timelineProvider->timeline());
        wizard.setVideoDevice(m_ui->playerView->videoOutput());
        wizard.setPlayback(m_ui->playerControlPanel->playback());
        publishAppEvent(AppEvents::FilmMakerOpening);
        StatisticsWidgetsParser::parseWidgets(&wizard);
        result = wizard.exec();
    }
    publishAppEvent(result != 0 ? AppEvents::FilmMakerClosed : AppEvents::FilmMakerAccepted);
    Export::ExportTab tab;
    if (result == 3)
        tab = Export::VideoTab;
    else if (result == 4)
        tab = Export::OnlineTab;
    else
        return;
    if (m_projectCompositionProvider->composition()) {
        showExportDialog(tab);
        return;
    }
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(m_projectCompositionProvider, &CompositionProvider::activated, this, [this, connection, tab] {
        disconnect(*connection);
        if (!m_waiter)
            showExportDialog(tab);
    });
}

void MainWindow::startSlideshow()
{
    if (newProject(true))
        showSlideshowMaster();
}

void MainWindow::showSlideshowMaster()
{
    SlideshowMaster wizard(this);
    // The wizard owns the builder; its state tells the outcome, whatever the dialog's result.
    auto* builder = new SlideshowBuilder(m_timelineProvider->timeline(), nullptr);
    connect(builder, &SlideshowBuilder::done, m_ui->navigationFrame, &NavigationPanel::clickButtonTitles);
    wizard.setBuilder(builder);
    QStringList const pictures = Filesystem::pictureExtensions();
    wizard.setSupportedFileExtensions(QSet<QString>(pictures.begin(), pictures.end()));
    publishAppEvent(AppEvents::SlideshowWizardOpening);
    wizard.exec();
    publishAppEvent(builder->state() == SlideshowBuilder::Done ? AppEvents::SlideshowWizardBuilt
                                                               : AppEvents::SlideshowWizardClosed);
}

void MainWindow::showSlideshowDialog()
{
    SlideshowDialog dialog(this);
    dialog.setTimeline(m_timelineProvider->timeline());
    StatisticsWidgetsParser::parseWidgets(&dialog);
    dialog.exec();
}

void MainWindow::openAddFilesDialog()
{
    acceptExternalDragAndDrop(false);
    QStringList const files = Filesystem::openFiles(7);
    acceptExternalDragAndDrop(true);
    m_ui->timeline->addFiles(files);
}

void MainWindow::openAddDirectoryDialog()
{
    acceptExternalDragAndDrop(false);
    QStringList const files = Filesystem::openDirectory();
    acceptExternalDragAndDrop(true);
    m_ui->timeline->addFiles(files);
}

void MainWindow::addFile(QString path)
{
    m_ui->timeline->addFiles({path});
}

void MainWindow::showProjectSettings()
{
    Timeline::Object const* timeline = m_timelineProvider->timeline();
    ProjectSettingsDialog dialog(this);
    dialog.setSources(timeline, timeline);
    dialog.exec();
}

void MainWindow::showPreferences()
{
    PreferencesDialog dialog(m_ui->menuLanguage->actions(), this);
    Customization::apply(&dialog);
    dialog.exec();
}

void MainWindow::showHotkeyDialog()
{
    HotkeyDialog dialog(this);
    dialog.exec();
}

void MainWindow::checkForUpdates()
{
    Update::verboseCheck(this);
}

void MainWindow::showFile(Media::File const* file)
{
    if (file && file->path)
        Filesystem::showFile(*file->path);
}

void MainWindow::showFileInfo(Media::File const* file)
{
    Dialog::showFileInfo(file);
}

void MainWindow::showEmptyComposition()
{
    m_emptyCompositionProvider->activate();
}

void MainWindow::showProjectComposition()
{
    if (m_ui->playerControlPanel->composition() != m_projectCompositionProvider->composition())
        m_projectCompositionProvider->activate();
}

void MainWindow::showTimelineScale(QString text)
{
    m_ui->scaleSlider->setToolTip(text);
}

void MainWindow::updateFocus()
{
    if (auto* widget = qobject_cast<QWidget*>(sender()))
        widget->setFocus(Qt::MouseFocusReason);
}

void MainWindow::acceptExternalDragAndDrop(bool on)
{
    if (!m_ui)
        return;
    m_ui->timeline->setEnabled(on);
    m_dragAndDrop->setEnabled(on);
}

bool MainWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowBlocked)
        acceptExternalDragAndDrop(false);
    else if (event->type() == QEvent::WindowUnblocked)
        acceptExternalDragAndDrop(true);
    return QMainWindow::event(event);
}

void MainWindow::retranslate()
{
    m_ui->retranslateUi(this);
    updateProjectInfo();
    setWindowModified(m_timelineProvider->isModified());
    m_fileStabilizeHandler->retranslate();
    Customization::apply(this);
}

void MainWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange && m_ui) {
        Customization::apply(this);
        retranslate();
    }
    QMainWindow::changeEvent(event);
}

void MainWindow::playerFullscreenChanged(bool fullScreen)
{
    m_controlAvailability->setEditingEnabled(!fullScreen);
    m_controlAvailability->setProjectActionsEnabled(!fullScreen);
}

void MainWindow::activate()
{
    show();
    raise();
    activateWindow();
}

void MainWindow::executeUndo()
{
    m_timelineProvider->executeUndo();
}

void MainWindow::executeRedo()
{
    m_timelineProvider->executeRedo();
}
