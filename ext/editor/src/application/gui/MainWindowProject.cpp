// The project side of the main window: the start sequence, new, open, load, save, close and the
// recovery of a crashed session, guarded against requests that arrive during their modal steps.
#include "gui/MainWindow.h"

#include "gui/MainWindow/Autotester.h"
#include "gui/MainWindow/CommandProvider.h"
#include "gui/MainWindow/TimelineProvider.h"
#include "gui/ReportHelper.h"
#include "gui/StartDialog/StartDialog.h"
#include "gui/Waiter.h"
#include "ui_MainWindow.h"
#include "util/Actions/Action.h"
#include "util/Project/RecentProjects.h"
#include "util/Statistics/StatisticsWidgetsParser.h"
#include "util/Tutorials/TutorialHandler.h"
#include "util/Update/Update.h"

#include "AppEvents/Messages.h"
#include "Customization.h"
#include "Dialog.h"
#include "DragAndDropHandler.h"
#include "Filesystem.h"
#include "Settings.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <set>

#include <glog/logging.h>

namespace {

// Switches the timeline and external drops off for as long as it lives.
class InputPause
{
public:
    explicit InputPause(MainWindow* window)
        : m_window(window)
    {
        m_window->acceptExternalDragAndDrop(false);
    }
    ~InputPause()
    {
        if (m_window)
            m_window->acceptExternalDragAndDrop(true);
    }

private:
    QPointer<MainWindow> m_window;
};

} // namespace

bool MainWindow::settleModifiedProject(bool& save)
{
    save = false;
    if (!m_timelineProvider->isModified())
        return true;
    if (!Dialog::alertModifiedProject(save))
        return false;
    if (!save)
        return true;
    saveProject();
    // A cancelled or failed save ends the command: the project stays as it is, autosave included.
    return !m_timelineProvider->isModified();
}

void MainWindow::publishAppEvent(int event)
{
    AppEvents::Sender().publish(AppEvents::AppEventNotification(AppEvents::Event(event)));
}

void MainWindow::paintEvent(QPaintEvent* event)
{
    QMainWindow::paintEvent(event);
    if (m_firstPaint) {
        m_firstPaint = false;
        // Start-up time is measured up to here.
        LOG(INFO) << "Main window painted";
        if (m_dialogsAfterPaint)
            QTimer::singleShot(0, this, &MainWindow::makeDialogs);
        QTimer::singleShot(0, this, &MainWindow::openPreviewSamples);
    }
    if (s_startScheduled || !m_settingsRestored)
        return;
    s_startScheduled = true;
    acceptExternalDragAndDrop(false);
    QTimer::singleShot(500, this, &MainWindow::start);
}

void MainWindow::start()
{
    emit windowReady();
    if (m_autotester->isTestMode()) {
        m_reportHelper->setAutotestMode(true);
        delete m_tutorialHandler;
        m_tutorialHandler = nullptr;
    } else {
        Update::autoCheck(this);
    }
    bool restored = false;
    if (m_timelineProvider->hasAutoSave())
        restored = restoreProject();
    m_commandProvider = new CommandProvider(this);
    if (!restored && m_timelineProvider->projectPath().isEmpty() && !m_timelineProvider->isBusy()
        && !m_timelineProvider->isModified() && !m_commandProvider->filesAdded())
        newProject(false);
    Waiter waiter;
    m_waiter = &waiter;
    if (!m_autotester->isTestMode())
        m_autotester->setTimeline(nullptr);
    acceptExternalDragAndDrop(true);
    publishAppEvent(AppEvents::MainWindowStarted);
}

bool MainWindow::restoreProject()
{
    Waiter waiter;
    m_waiter = &waiter;
    bool const restore = Dialog::alertRestoreSession();
    publishAppEvent(AppEvents::AutosaveQuestionAnswered);
    if (restore)
        m_timelineProvider->loadAutoSave();
    return restore;
}

void MainWindow::newProject()
{
    newProject(false);
}

bool MainWindow::newProject(bool skipStartDialog)
{
    Waiter waiter;
    m_waiter = &waiter;
    // The question comes first: a request that arrived meanwhile cancels the step.
    bool save = false;
    if (m_timelineProvider->isModified() && !Dialog::alertModifiedProject(save))
        return false;
    if (waiter.isCancelled())
        return false;
    if (save) {
        saveProject();
        if (m_timelineProvider->isModified())
            return false;
    } else {
        m_timelineProvider->flush();
    }
    m_timelineProvider->prepare();
    if (m_autotester->isTestMode()) {
        m_timelineProvider->ready();
        return true;
    }
    StartDialog dialog(this);
    connect(&waiter, &Waiter::cancelled, &dialog, &QWidget::close);
    Customization::apply(&dialog);
    StatisticsWidgetsParser::parseWidgets(&dialog);
    QString chosen;
    if (!skipStartDialog && !Settings::dontShowStartDialog()) {
        dialog.exec();
        chosen = dialog.selectedProjectPath();
    }
    m_timelineProvider->ready();
    if (!chosen.isEmpty())
        loadProject(chosen);
    else if (dialog.chosenMode() == 1)
        startFilmMaker();
    return true;
}

void MainWindow::openProject()
{
    openProject(QString());
}

void MainWindow::openProject(QString path)
{
    bool save = false;
    if (!settleModifiedProject(save))
        return;
    if (path.isEmpty()) {
        path = Filesystem::openProject(QString());
        if (path.isEmpty())
            return;
    }
    Settings::setProjectPath(Filesystem::cleanPath(QFileInfo(path).absolutePath()));
    loadProject(path);
}

void MainWindow::loadProject(QString path)
{
    if (m_waiter && m_waiter->isActive()) {
        QPointer<MainWindow> self(this);
        m_waiter->defer([self, path] {
            if (self)
                self->openProject(path);
        });
        m_waiter->cancel();
        return;
    }
    m_timelineProvider->flush();
    publishAppEvent(AppEvents::ProjectLoadStarting);
    m_timelineProvider->load(path);
    Project::addToRecent(path);
    Action::update();
    m_ui->timeline->scrollToBegin();
    emit projectLoaded(m_timelineProvider->projectPath());
}

void MainWindow::saveProject()
{
    QString const path = m_timelineProvider->projectPath();
    if (!path.isEmpty() && m_timelineProvider->save(path))
        return;
    // A cancelled or failed save ends the command: the project stays modified, its autosave is kept.
    saveProjectAs();
}

void MainWindow::saveProjectAs()
{
    InputPause pause(this);
    QString const path = Filesystem::saveProject(m_timelineProvider->projectPath());
    if (path.isEmpty())
        return;
    if (m_timelineProvider->save(path)) {
        Project::addToRecent(m_timelineProvider->projectPath());
        Action::update();
    } else {
        LOG(ERROR) << "Could not save the project to " << path.toStdString();
    }
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    event->ignore();
    if (m_waiter) {
        if (!m_waiter->isActive()) {
            // The guarded step is unwinding (its deferred work may ask the user): close after it.
            QPointer<MainWindow> self(this);
            connect(m_waiter, &QObject::destroyed, this, [self] {
                if (self)
                    QTimer::singleShot(0, self, &QWidget::close);
            }, Qt::UniqueConnection);
            return;
        }
        if (m_waiter->isCancelled())
            return;
        QPointer<MainWindow> self(this);
        m_waiter->defer([self] {
            if (self)
                QTimer::singleShot(0, self, &QWidget::close);
        });
        m_waiter->cancel();
        return;
    }
    // This close's own questions are open: it decides.
    if (m_closing)
        return;
    if (closeAfterModalLoops())
        return;
    if (m_autotester->isTestMode()) {
        QMainWindow::closeEvent(event);
        return;
    }
    bool save = false;
    {
        m_closing = true;
        struct Done
        {
            bool& closing;
            ~Done() { closing = false; }
        } done {m_closing};
        if (!settleModifiedProject(save))
            return;
    }
    saveSettings();
    if (!save)
        m_timelineProvider->flush();
    emit windowClosed();
    QMainWindow::closeEvent(event);
}

bool MainWindow::closeAfterModalLoops()
{
    // The application's own loop is the first; any deeper one belongs to a dialog or a wait that
    // holds objects of this window on its stack.
    bool const nested = QThread::currentThread()->loopLevel() > 1;
    if (!nested && !QApplication::activeModalWidget())
        return false;
    // Innermost first; each closed dialog leaves the modal stack at once.
    std::set<QWidget*> asked;
    while (QWidget* modal = QApplication::activeModalWidget()) {
        if (!asked.insert(modal).second)
            break;
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    }
    if (!m_closeRetryScheduled) {
        m_closeRetryScheduled = true;
        // The loops end once control is back in them; this one only learns of it by looking again.
        QTimer::singleShot(50, this, [this] {
            m_closeRetryScheduled = false;
            close();
        });
    }
    return true;
}

void MainWindow::saveSettings()
{
    Settings::setMainWindowGeometry(saveGeometry());
    Settings::setMainWindowState(saveState(0));
    Settings::setSplitterMainGeometry(m_ui->splitterMain->saveGeometry());
    Settings::setSplitterMainState(m_ui->splitterMain->saveState());
    Settings::setSplitterTopPanelGeometry(m_ui->splitterTopPanel->saveGeometry());
    Settings::setSplitterTopPanelState(m_ui->splitterTopPanel->saveState());
}

void MainWindow::restoreSettings()
{
    QByteArray value = Settings::mainWindowGeometry();
    if (!value.isEmpty())
        restoreGeometry(value);
    value = Settings::mainWindowState();
    if (!value.isEmpty())
        restoreState(value, 0);
    value = Settings::splitterMainGeometry();
    if (!value.isEmpty())
        m_ui->splitterMain->restoreGeometry(value);
    value = Settings::splitterMainState();
    if (!value.isEmpty())
        m_ui->splitterMain->restoreState(value);
    value = Settings::splitterTopPanelGeometry();
    if (!value.isEmpty())
        m_ui->splitterTopPanel->restoreGeometry(value);
    value = Settings::splitterTopPanelState();
    if (!value.isEmpty())
        m_ui->splitterTopPanel->restoreState(value);
    m_settingsRestored = true;
}

void MainWindow::showProjectLoadError(QString path)
{
    LOG(WARNING) << "Cannot open the project file " << path.toStdString();
    Dialog::showWarning(tr("Can't load project file"),
        tr("Cannot open the project file '%1'. Wrong format or corrupted file.").arg(path.toHtmlEscaped()));
}

void MainWindow::showProjectLoadObsoleteError(QString path)
{
    LOG(WARNING) << "The project file " << path.toStdString() << " is too old to be opened";
    Dialog::showWarning(tr("Can't load project file"),
        tr("This project was created using an older version of %1 %2 and cannot be opened in the current version.")
            .arg(Customization::organizationName().toHtmlEscaped(), Customization::applicationName().toHtmlEscaped()));
}

void MainWindow::showMissingStabilizedFilesError()
{
    Dialog::showWarning(tr("Stabilized files missing"), tr("One or several stabilized files have not been found"));
}

void MainWindow::showProjectAdaptedVersion()
{
    Dialog::showWarning(tr("Basic Version Project"),
        tr("<b>This project was created in the basic version of the Editor</b><br><br>You will be asked to save a copy "
           "of the project file. If you continue work on this project, you will only be able to open the project "
           "with this edition of the Klipwerk."));
}
