#pragma once

#include "gui/ExportDialog.h"
#include "gui/Waiter.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <memory>

class BeatDetectionHandler;
class CompositionProvider;
class DragAndDropHandler;
class ExportDialog;
class FileStabilizeHandler;
class ReportHelper;
class SceneHelper;
class TransitionSettingsDialog;
class TutorialHandler;
class TransitionPreviewProvider;
class TitlePreviewProvider;
class CalloutPreviewProvider;
class EffectPreviewProvider;
class ImportPreviewProvider;
class QTimer;
class Ui_MainWindow;


namespace Action {
class ControlAvailabilityController;
}
namespace Media {
class File;
}

// The editor's main window: workspace, player, timeline and status area, the menus, and the project
// commands that run from them.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    class TimelineProvider;
    class CommandProvider;
    class Autotester;
    class AudioCaptureObserver;
    class TimelineEditHelper;
    class FreeStandingPlayerWorker;
    class EmbeddedPlayerWorker;
    class StatisticsHelper;

    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    Ui_MainWindow* form() const { return m_ui; }
    TimelineProvider* timelineProvider() const { return m_timelineProvider; }
    CommandProvider* commandProvider() const { return m_commandProvider; }
    Autotester* autotester() const { return m_autotester; }
    Action::ControlAvailabilityController* controlAvailability() const { return m_controlAvailability.get(); }
    FileStabilizeHandler* fileStabilizeHandler() const { return m_fileStabilizeHandler; }
    CompositionProvider* projectCompositionProvider() const { return m_projectCompositionProvider; }
    CompositionProvider* emptyCompositionProvider() const { return m_emptyCompositionProvider; }
    DragAndDropHandler* dragAndDropHandler() const { return m_dragAndDrop; }
    ExportDialog* exportDialog() const { return m_exportDialog; }
    ReportHelper* reportHelper() const { return m_reportHelper; }
    SceneHelper* sceneHelper() const { return m_sceneHelper; }
    // The guard of the modal step that runs now, if any.
    Waiter* waiter() const { return m_waiter; }
    bool isSettingsRestored() const { return m_settingsRestored; }

signals:
    // Once, from the event loop right after the window's first paint.
    void firstPaintDone();
    void windowReady();
    void windowClosed();
    void projectLoaded(QString path);

public slots:
    void start();
    bool restoreProject();
    bool newProject(bool skipStartDialog);
    void newProject();
    void openProject(QString path);
    void openProject();
    void loadProject(QString path);
    void saveProject();
    void saveProjectAs();
    void saveSettings();
    void restoreSettings();

    void showProjectLoadError(QString path);
    void showProjectLoadObsoleteError(QString path);
    void showMissingStabilizedFilesError();
    void showProjectAdaptedVersion();

    void deferredInit();
    void updateWindowTitle();
    void updateProjectInfo();
    void scheduleProjectInfoUpdate();
    void updateSaveState(bool saved, bool autoSaved);
    void updateSaveStateDelayed();
    void showExportDialog(Export::ExportTab tab);
    void showExportDialogVideo();
    void showExportDialogAudio();
    void showExportDialogOnline();
    void exportToMediaFile();
    void startFilmMaker();
    void startSlideshow();
    void showSlideshowMaster();
    void showSlideshowDialog();
    void openAddFilesDialog();
    void openAddDirectoryDialog();
    void addFile(QString path);
    void showProjectSettings();
    void showPreferences();
    void showHotkeyDialog();
    void checkForUpdates();
    void showFile(Media::File const* file);
    void showFileInfo(Media::File const* file);
    void showEmptyComposition();
    void showProjectComposition();
    void showTimelineScale(QString text);
    void updateFocus();
    void acceptExternalDragAndDrop(bool on);
    void playerFullscreenChanged(bool fullScreen);
    void activate();
    void executeUndo();
    void executeRedo();
    void retranslate();

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The start sequence runs once per process.
    static bool s_startScheduled;

    void publishAppEvent(int event);
    // The dialogs the window opens on request, which the first picture does not show.
    void makeDialogs();
    // Hands the catalogues' previews over, which the first picture does not show; their samples open when played.
    void openPreviewSamples();
    // Asks whether to save a modified project and saves it when told; false when the command must
    // stop (cancelled, or the save did not happen).
    bool settleModifiedProject(bool& save);
    // A close that arrives while a modal dialog runs its own event loop (menus stay reachable
    // through the accessibility bus) must not delete the window under that loop: the dialogs are
    // closed, and the window closes again once their loops have unwound. True when the close waits.
    bool closeAfterModalLoops();

    Ui_MainWindow* m_ui = nullptr;
    TransitionPreviewProvider* m_transitionPreview = nullptr;
    TitlePreviewProvider* m_titlePreview = nullptr;
    CalloutPreviewProvider* m_calloutPreview = nullptr;
    CalloutPreviewProvider* m_stickerPreview = nullptr;
    EffectPreviewProvider* m_effectPreview = nullptr;
    ImportPreviewProvider* m_importPreview = nullptr;
    CompositionProvider* m_projectCompositionProvider = nullptr;
    CompositionProvider* m_emptyCompositionProvider = nullptr;
    TimelineEditHelper* m_editHelper = nullptr;
    Autotester* m_autotester = nullptr;
    std::unique_ptr<Action::ControlAvailabilityController> m_controlAvailability;
    QTimer* m_saveStateTimer = nullptr;
    QTimer* m_projectInfoTimer = nullptr;
    TransitionSettingsDialog* m_transitionSettings = nullptr;
    FileStabilizeHandler* m_fileStabilizeHandler = nullptr;
    ReportHelper* m_reportHelper = nullptr;
    TutorialHandler* m_tutorialHandler = nullptr;
    DragAndDropHandler* m_dragAndDrop = nullptr;
    ExportDialog* m_exportDialog = nullptr;
    TimelineProvider* m_timelineProvider = nullptr;
    QPointer<Waiter> m_waiter;
    bool m_settingsRestored = false;
    bool m_firstPaint = true;
    // The window was shown before its dialogs were made: they are made once it painted, or at first use before.
    bool m_dialogsAfterPaint = false;
    // A close is settling the project (its questions run loops of their own).
    bool m_closing = false;
    bool m_closeRetryScheduled = false;

    BeatDetectionHandler* m_beatDetection = nullptr;
    SceneHelper* m_sceneHelper = nullptr;
    CommandProvider* m_commandProvider = nullptr;
    FreeStandingPlayerWorker* m_freeStanding = nullptr;
    EmbeddedPlayerWorker* m_embedded = nullptr;
};
