#include "ShellTestSupport.h"
#include "WindowRig.h"

#include "Application.h"
#include "gui/MainWindow.h"
#include "gui/MainWindow/AudioCaptureObserver.h"
#include "gui/MainWindow/CommandProvider.h"
#include "gui/MainWindow/TimelineProvider.h"
#include "gui/ProjectSettingsWidget.h"
#include "Player/PlayerControlPanel.h"
#include "Player/PlayerControlPanelParts.h"
#include "Media/Video.h"
#include "gui/SlideshowMaster/SlideshowBuilder.h"
#include "gui/StartDialog/StartDialog.h"
#include "ModalDriver.h"
#include "ui_MainWindow.h"
#include "Workspace/WorkspaceWidget.h"
#include "util/Actions/ControlAvailabilityController.h"
#include "util/IPC/Controller.h"

#include "AppEvents/Messages.h"
#include "Capture/CountDown.h"
#include "Capture/Details/CountDownViewBase.h"
#include "Command/Messages.h"
#include "Composition/Controller.h"
#include "Connection/Synchronizer.h"
#include "Core/ExecutorFactory.h"
#include "Effect/Helper.h"
#include "Media/Controller.h"
#include "MediaSource/SourceController.h"
#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"
#include "Resource/Controller.h"
#include "State/Controller.h"
#include "State/LoadState.h"
#include "State/Object.h"
#include "State/StateViews.h"
#include "State/View.h"
#include "Timeline/View.h"
#include "Settings.h"
#include "Task/Controller.h"
#include "Timeline/AddRequests.h"
#include "Timeline/Clip.h"
#include "Timeline/Controller.h"
#include "Timeline/Object.h"
#include "Types/String.h"

#include <appactions/ActionParser.h>
#include <libApplication/LookAndFeelManager.h>
#include <libVQtUi/StandardDialogs.h>
#include <mediahub/CoreManager.h>
#include <testsupport/TestMedia.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTextDocument>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <deque>
#include <vector>

using namespace ShellTest;

namespace {

// Answers the modal windows that come up, one step of the script per window, from the event loop.
class Answers : public QObject
{
public:
    using Step = std::function<void(QWidget*)>;

    // After the script, later windows go to the fallback, when there is one.
    explicit Answers(std::deque<Step> steps, Step fallback = {})
        : m_steps(std::move(steps))
        , m_fallback(std::move(fallback))
    {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start();
    }
    bool done() const { return m_steps.empty(); }
    QStringList seen;

    static Step click(QString text)
    {
        return [text](QWidget* modal) {
            for (QAbstractButton* button : modal->findChildren<QAbstractButton*>()) {
                if (button->text().remove('&') == text) {
                    button->click();
                    return;
                }
            }
            ADD_FAILURE() << "no button " << text.toStdString();
        };
    }

private:
    void poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == m_last || (m_steps.empty() && !m_fallback))
            return;
        m_last = modal;
        if (m_steps.empty()) {
            m_fallback(modal);
            return;
        }
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            seen << box->windowTitle() + "|" + box->text();
        Step step = std::move(m_steps.front());
        m_steps.pop_front();
        step(modal);
    }

    std::deque<Step> m_steps;
    Step m_fallback;
    QTimer m_timer;
    QPointer<QWidget> m_last;
};

// File dialogs that answer from a list (an empty answer is a cancel) and count how often they ran.
class FileDialogs : public Vorlix::Gui::IStandardDialogsBackend
{
public:
    QStringList getOpenFileNames(QWidget*, QString const&, QString const&, QString const&, QString*,
        QFileDialog::Options) override
    {
        ++opens;
        return {};
    }
    QString getOpenFileName(QWidget*, QString const&, QString const&, QString const&, QString*,
        QFileDialog::Options) override
    {
        ++opens;
        return next();
    }
    QString getSaveFileName(QWidget*, QString const&, QString const&, QString const&, QString*,
        QFileDialog::Options) override
    {
        ++saves;
        return next();
    }
    QString getExistingDirectory(QWidget*, QString const&, QString const&, QFileDialog::Options) override
    {
        return {};
    }
    QString next()
    {
        if (answers.empty())
            return {};
        QString const answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::deque<QString> answers;
    int opens = 0;
    int saves = 0;
};

// Records application events and file-add requests.
class BusLog : public PubSub::Subscriber<AppEvents::AppEventNotification, Timeline::FileAddRequest>,
              public PubSub::Publisher<Command::OpenProject, Command::AddFile>
{
public:
    BusLog()
        : PubSub::Agent("MainWindowTest::BusLog")
    {
        subscribe(AppEvents::globalObject());
        subscribeAll(typeid(Timeline::Object).name());
    }
    ~BusLog() override
    {
        unsubscribe(AppEvents::globalObject());
        unsubscribeAll(typeid(Timeline::Object).name());
    }
    void notify(AppEvents::AppEventNotification const& message) override { events.push_back(int(message.event)); }
    void notify(Timeline::FileAddRequest const& message) override { added << *message.path; }
    std::vector<int> events;
    QStringList added;
};

using Rig = WindowRig;

class MainWindowTest : public Fixture
{
protected:
    MainWindowTest()
    {
        dialogs = std::make_shared<FileDialogs>();
        Vorlix::Gui::StandardDialogs::setBackend(dialogs);
        Settings::setProjectPath(path());
    }
    ~MainWindowTest() override
    {
        window.reset();
        settle();
        Vorlix::Gui::StandardDialogs::setBackend(nullptr);
    }

    void makeWindow()
    {
        window = std::make_unique<MainWindow>();
        Vorlix::App::Application::SetMainWindow(window.get());
        window->restoreSettings();
        settle();
    }
    MainWindow::TimelineProvider* provider() const { return window->timelineProvider(); }
    Ui_MainWindow* form() const { return window->form(); }

    // A saved project of one generated clip, made through the window's own timeline.
    QString saveProjectOf(QString const& media, QString const& name)
    {
        addAndWait(media);
        QString const project = filePath(name);
        EXPECT_TRUE(provider()->save(project));
        return project;
    }
    void addAndWait(QString const& media)
    {
        Timeline::Object const* timeline = provider()->timeline();
        window->addFile(media);
        EXPECT_TRUE(spinUntil([&] {
            for (auto const& entry : timeline->clips) {
                if (entry.first->file && entry.first->file->isOpened && timeline->composition)
                    return true;
            }
            return false;
        }));
    }

    Rig rig;
    BusLog bus;
    std::shared_ptr<FileDialogs> dialogs;
    std::unique_ptr<MainWindow> window;
};

QString colourClip()
{
    return Klipwerk::Test::TestMedia::generate("shell-colours-4s.mp4",
        {"-f", "lavfi", "-i", "color=c=0xff0000:s=160x90:r=25:d=4", "-f", "lavfi", "-i", "anullsrc=r=44100:cl=stereo",
            "-t", "4", "-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest"});
}

TEST_F(MainWindowTest, TheFormCarriesItsActionsWithTheirKeysConditionsAndRoles)
{
    makeWindow();
    QObject owner;
    Vorlix::App::ActionParser* parser = Application::createActionParser(&owner, nullptr);
    parser->parseMenuBar(form()->menubar);
    settle();
    struct Row
    {
        QAction* action;
        const char* text;
        QList<QKeySequence> keys;
        bool enabled;
        bool visible;
        QAction::MenuRole role;
    };
    Row const rows[] = {
        {form()->actionOpenProject, " &OpenProject", {QKeySequence("Ctrl+F")}, true, true, QAction::NoRole},
        {form()->actionAddMediaFile, " &Add Media File\u2026", QKeySequence::keyBindings(QKeySequence::Open), true, true,
            QAction::NoRole},
        {form()->actionSaveProjectAs, " Save Project As\u2026", {QKeySequence("Ctrl+Shift+S")}, true, true,
            QAction::NoRole},
        {form()->actionFreeze_frame, " Freeze frame", {QKeySequence("Ctrl+E")}, false, true,
            QAction::TextHeuristicRole},
        {form()->actionExportVideo, " Export video", {}, false, true, QAction::TextHeuristicRole},
        {form()->actionUndo, " &Undo", QKeySequence::keyBindings(QKeySequence::Undo), false, true, QAction::NoRole},
        {form()->actionToggleFullScreen, " Toggle &fullscreen", {QKeySequence("Ctrl+Shift+F")}, false, true,
            QAction::NoRole},
        {form()->actionExit, " E&xit", {}, true, true, QAction::NoRole},
        {form()->action_Hide, " &Hide", {QKeySequence("Ctrl+H")}, false, false, QAction::NoRole},
    };
    for (Row const& row : rows) {
        EXPECT_EQ(row.action->text(), QString::fromUtf8(row.text)) << row.text;
        EXPECT_EQ(row.action->shortcuts(), row.keys) << row.text;
        EXPECT_EQ(row.action->isEnabled(), row.enabled) << row.text;
        EXPECT_EQ(row.action->isVisible(), row.visible) << row.text;
        EXPECT_EQ(row.action->menuRole(), row.role) << row.text;
        EXPECT_EQ(window->findChild<QAction*>(row.action->objectName()), row.action);
    }
    EXPECT_EQ(form()->actionNextFrame->shortcutContext(), Qt::ApplicationShortcut);
    EXPECT_FALSE(form()->menuMacOSMenu->menuAction()->isVisible());
    EXPECT_TRUE(form()->menuSettings->menuAction()->isVisible());
    EXPECT_EQ(form()->menuExport->title(), "Export");

    EXPECT_EQ(form()->scaleSlider->minimum(), 0);
    EXPECT_EQ(form()->scaleSlider->maximum(), 27);
    EXPECT_EQ(form()->scaleSlider->value(), 17);
    EXPECT_EQ(form()->stackedSaveState->currentWidget(), form()->pageSaveStateEmpty);
    EXPECT_EQ(window->windowTitle(), "Klipwerk - New Project [*]");
    EXPECT_EQ(form()->totalTime->text(), "00:00");
}

TEST_F(MainWindowTest, StartOffersTheCrashedSessionThenStartsEmpty)
{
    QString const last = filePath("last.klwp");
    QFile(State::Controller::savePath2autoSavePath(Types::String(last))).open(QIODevice::WriteOnly);
    rig.states.lastProject = Types::String(last);
    makeWindow();
    ASSERT_TRUE(provider()->hasAutoSave());
    // Declining the recovery starts a new project, which begins with the start dialog.
    bool startDialog = false;
    Answers answers({Answers::click("No"), [&](QWidget* modal) {
                         auto* dialog = qobject_cast<StartDialog*>(modal);
                         startDialog = dialog != nullptr;
                         if (auto* close = modal->findChild<QAbstractButton*>(QStringLiteral("close")))
                             close->click();
                     }});
    window->start();
    EXPECT_TRUE(answers.done());
    EXPECT_TRUE(startDialog);
    ASSERT_EQ(answers.seen.size(), 1);
    EXPECT_TRUE(answers.seen[0].startsWith("Recover editing session|"));
    EXPECT_EQ(bus.events, (std::vector<int> {AppEvents::AutosaveQuestionAnswered, AppEvents::MainWindowStarted}));
    EXPECT_TRUE(provider()->projectPath().isEmpty());
    EXPECT_NE(window->commandProvider(), nullptr);
}

TEST_F(MainWindowTest, RequestsDuringTheRecoveryQuestionWaitForItsAnswer)
{
    QString const last = filePath("last.klwp");
    QFile(State::Controller::savePath2autoSavePath(Types::String(last))).open(QIODevice::WriteOnly);
    rig.states.lastProject = Types::String(last);
    makeWindow();
    window->show();
    int closed = 0;
    QObject::connect(window.get(), &MainWindow::windowClosed, [&] { ++closed; });
    bool openDeferred = false;
    Answers answers({[&](QWidget* question) {
        // A close and an open arrive while the question is open: both wait.
        EXPECT_FALSE(window->close());
        EXPECT_FALSE(window->close()) << "a second close is ignored";
        window->loadProject(filePath("other.klwp"));
        openDeferred = bus.events.empty() || bus.events.back() != AppEvents::ProjectLoadStarting;
        EXPECT_EQ(closed, 0);
        Answers::click("No")(question);
    },
        // The deferred open reports the missing project.
        Answers::click("OK")},
        // Whether the fresh project counts as modified when the close comes is the project state's.
        [](QWidget* modal) {
            for (QAbstractButton* button : modal->findChildren<QAbstractButton*>()) {
                QString const text = button->text().remove('&');
                if (text == "Don't save" || text == "OK") {
                    button->click();
                    return;
                }
            }
        });
    window->start();
    EXPECT_TRUE(openDeferred);
    EXPECT_EQ(closed, 0);
    // The open ran when the question had unwound (the file is not there, so it is reported), then
    // the close.
    ASSERT_TRUE(spinUntil([&] { return closed == 1; }));
    EXPECT_TRUE(answers.done());
    EXPECT_NE(std::find(bus.events.begin(), bus.events.end(), AppEvents::ProjectLoadStarting), bus.events.end());
}

TEST_F(MainWindowTest, AFileHandedOverDuringAQuestionIsAddedAtOnce)
{
    QString const last = filePath("last.klwp");
    QFile(State::Controller::savePath2autoSavePath(Types::String(last))).open(QIODevice::WriteOnly);
    rig.states.lastProject = Types::String(last);
    makeWindow();
    window->show();
    bool cancelled = false;
    Answers answers({[&](QWidget* question) {
        Waiter* waiter = window->waiter();
        ASSERT_NE(waiter, nullptr);
        // The receiver does not exist yet: a file is added directly by the window's command.
        new MainWindow::CommandProvider(window.get());
        Types::String const file(filePath("clip.mp4"));
        bus.Publisher<Command::AddFile>::publish(Command::AddFile(&file));
        cancelled = waiter->isCancelled();
        EXPECT_EQ(bus.added, QStringList {filePath("clip.mp4")});
        Answers::click("No")(question);
    }});
    window->restoreProject();
    EXPECT_TRUE(cancelled);
}

TEST_F(MainWindowTest, TheFirstPaintIsAnnouncedOnceRightAfterIt)
{
    makeWindow();
    struct PaintCount : QObject
    {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                ++paints;
            return false;
        }
    } watch;
    window->installEventFilter(&watch);
    std::vector<int> paintsAtAnnouncement;
    QObject::connect(
        window.get(), &MainWindow::firstPaintDone, &watch, [&] { paintsAtAnnouncement.push_back(watch.paints); });
    settle();
    EXPECT_TRUE(paintsAtAnnouncement.empty()) << "not before the window shows";
    window->show();
    ASSERT_TRUE(spinUntil([&] { return !paintsAtAnnouncement.empty(); }));
    EXPECT_GE(paintsAtAnnouncement.front(), 1);
    int const before = watch.paints;
    window->update();
    ASSERT_TRUE(spinUntil([&] { return watch.paints > before; }));
    settle();
    EXPECT_EQ(paintsAtAnnouncement.size(), 1u);
    window->removeEventFilter(&watch);
}

TEST_F(MainWindowTest, AToolTheEditorStartedLeavingCallsTheWindowBack)
{
    makeWindow();
    ASSERT_FALSE(window->isVisible());
    emit IPC::Controller::instance()->childProcessTerminated();
    EXPECT_TRUE(window->isVisible());
}

TEST_F(MainWindowTest, ProjectNamesDropTheLastSuffixOnly)
{
    struct Row
    {
        const char* path;
        const char* name;
    };
    for (Row const& row : {Row {"/a/trip.final.klwp", "trip.final"}, Row {"/a/plain", "plain"}, Row {"", ""},
             Row {"/a/.klwp", ""}})
        EXPECT_EQ(MainWindow::TimelineProvider::projectNameOf(row.path), QString::fromLatin1(row.name)) << row.path;
}

TEST_F(MainWindowTest, ASavedProjectLoadsBackWithItsTimeAndTitle)
{
    QString const media = colourClip();
    ASSERT_FALSE(media.isEmpty());
    makeWindow();
    addAndWait(media);
    EXPECT_FALSE(provider()->save(QString()));
    EXPECT_TRUE(provider()->isModified());
    QString const project = filePath("trip.final.klwp");
    EXPECT_TRUE(provider()->save(project));
    EXPECT_FALSE(provider()->isModified());
    EXPECT_EQ(form()->stackedSaveState->currentWidget(), form()->pageSaveStateSaving);
    ASSERT_TRUE(spinUntil([&] { return form()->stackedSaveState->currentWidget() == form()->pageSaveStateSaved; }));
    ASSERT_TRUE(spinUntil([&] { return form()->stackedSaveState->currentWidget() == form()->pageSaveStateEmpty; }));
    // An autosave shows its page only from the empty page.
    window->updateSaveState(false, true);
    EXPECT_EQ(form()->stackedSaveState->currentWidget(), form()->pageSaveStateAutoSaving);
    window->updateSaveState(true, false);
    window->updateSaveState(false, true);
    EXPECT_EQ(form()->stackedSaveState->currentWidget(), form()->pageSaveStateSaving);

    provider()->prepare();
    provider()->ready();
    ASSERT_TRUE(provider()->timeline()->clips.empty());
    QString loaded;
    QObject::connect(window.get(), &MainWindow::projectLoaded, [&](QString path) { loaded = path; });
    Answers answers({});
    window->loadProject(project);
    EXPECT_EQ(loaded, project);
    EXPECT_FALSE(provider()->isBusy());
    EXPECT_TRUE(answers.seen.isEmpty()) << "a project without missing files asks nothing";
    EXPECT_EQ(provider()->timeline()->clips.size(), 2u);
    ASSERT_TRUE(spinUntil([&] { return form()->totalTime->text() == "00:04"; }));
    EXPECT_EQ(window->windowTitle(), "Klipwerk - trip.final [*]");
}

TEST_F(MainWindowTest, MissingMediaIsAskedForAndAnAbortEndsTheLoad)
{
    QString const generated = colourClip();
    ASSERT_FALSE(generated.isEmpty());
    QString const media = filePath("moving.mp4");
    ASSERT_TRUE(QFile::copy(generated, media));
    makeWindow();
    QString const project = saveProjectOf(media, "p.klwp");
    provider()->prepare();
    provider()->ready();
    ASSERT_TRUE(QFile::rename(media, filePath("moved.mp4")));

    {
        Answers abort({Answers::click("Abort")});
        window->loadProject(project);
        EXPECT_TRUE(abort.done());
        EXPECT_FALSE(provider()->isBusy());
        EXPECT_TRUE(provider()->timeline()->clips.empty()) << "an aborted load changes nothing";
    }
    {
        Answers skip({Answers::click("Skip")});
        window->loadProject(project);
        EXPECT_TRUE(skip.done());
        EXPECT_FALSE(provider()->isBusy());
        ASSERT_FALSE(provider()->timeline()->clips.empty()) << "a skipped file keeps its own path";
        for (auto const& entry : provider()->timeline()->clips)
            EXPECT_EQ(QString(*entry.first->file->path), media);
    }
}

TEST_F(MainWindowTest, UnreadableProjectsAreReportedWithTheirPathShownLiterally)
{
    QString const folder = filePath("folder.klwp");
    QDir().mkpath(folder);
    QString const fifo = filePath("x.klwp");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The name holds a "/": its first part is a folder.
    QString const marked = filePath("<b>a</b>.klwp");
    QDir().mkpath(QFileInfo(marked).absolutePath());
    {
        QFile junk(marked);
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
        junk.write("not a project");
    }
    makeWindow();
    for (QString const& path : {filePath("missing.klwp"), folder, fifo, marked}) {
        Answers answers({Answers::click("OK")});
        window->loadProject(path);
        EXPECT_TRUE(answers.done()) << path.toStdString();
        ASSERT_EQ(answers.seen.size(), 1) << path.toStdString();
        QString const title = answers.seen[0].section('|', 0, 0);
        QString const text = answers.seen[0].section('|', 1);
        EXPECT_EQ(title, "Can't load project file");
        QTextDocument shown;
        shown.setHtml(text);
        EXPECT_TRUE(shown.toPlainText().contains(path)) << shown.toPlainText().toStdString();
        EXPECT_TRUE(spinUntil([&] { return !provider()->isBusy(); }));
    }
}

TEST_F(MainWindowTest, ACancelledSaveEndsTheCommandAndTheCloseKeepsTheProject)
{
    QString const media = colourClip();
    ASSERT_FALSE(media.isEmpty());
    // The start step (the start dialog, the autosave's question) is over before the case begins.
    Settings::setDontShowStartDialog(true);
    makeWindow();
    window->show();
    ASSERT_TRUE(ShellTest::waitForStart(*window));
    window->addFile(media);
    ASSERT_TRUE(spinUntil([&] { return !provider()->timeline()->clips.empty(); }));
    ASSERT_TRUE(provider()->isModified());
    QString const autosave = State::Controller::savePath2autoSavePath(Types::String());
    QFile(autosave).open(QIODevice::WriteOnly);

    window->saveProject();
    EXPECT_EQ(dialogs->saves, 1) << "one save dialog, not a loop";
    EXPECT_TRUE(provider()->isModified());

    int closed = 0;
    QObject::connect(window.get(), &MainWindow::windowClosed, [&] { ++closed; });
    Answers answers({Answers::click("Save")});
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(answers.done());
    EXPECT_EQ(dialogs->saves, 2);
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(provider()->isModified());
    EXPECT_TRUE(QFile::exists(autosave)) << "the autosave is kept for a project that was not saved";

    dialogs->answers.push_back(filePath("kept.klwp"));
    Answers save({Answers::click("Save")});
    EXPECT_TRUE(window->close());
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(QFile::exists(filePath("kept.klwp")));
}

TEST_F(MainWindowTest, ACloseWhileADialogOfTheWindowWarnsClosesTheDialogsFirst)
{
    makeWindow();
    window->show();
    int closed = 0;
    QObject::connect(window.get(), &MainWindow::windowClosed, [&] { ++closed; });
    int closedWhileOpen = -1;
    int dialogResult = -1;
    int warningResult = -1;
    // As the file dialogs run: a dialog of the window on the stack, warning over itself, and the
    // window's Exit chosen past both (a screen reader reaches the menus of a blocked window).
    QTimer::singleShot(0, [&] {
        QDialog dialog(window.get());
        QTimer::singleShot(0, &dialog, [&] {
            QMessageBox warning(QMessageBox::Warning, "Open Media Files", "File not found.", QMessageBox::Ok, &dialog);
            QTimer::singleShot(0, &warning, [&] {
                EXPECT_FALSE(window->close());
                closedWhileOpen = closed;
            });
            // Should the close leave them open, the test still ends.
            QTimer::singleShot(10000, &warning, [&] {
                warning.reject();
                dialog.reject();
            });
            warningResult = warning.exec();
        });
        dialogResult = dialog.exec();
    });
    ASSERT_TRUE(spinUntil([&] { return closed == 1; }));
    EXPECT_EQ(closedWhileOpen, 0) << "the window waits for the dialogs' loops";
    EXPECT_NE(warningResult, -1);
    EXPECT_EQ(dialogResult, QDialog::Rejected);
    EXPECT_FALSE(window->isVisible());
}

// Another view of the bus with a timeline and a project state of its own, loading into it.
class OtherProject : public Timeline::View,
                     public State::View<Timeline::Object>,
                     public State::LoadStateView<Timeline::Object>
{
public:
    OtherProject()
        : PubSub::Agent("MainWindowTest::OtherProject")
    {
        State::LoadStateView<Timeline::Object>::observerAdder().subscribeAll(
            State::LoadStateView<Timeline::Object>::objectTypeName());
        Message::View<Timeline::Object>::SetterChain chain(static_cast<Message::View<Timeline::Object>*>(this), nullptr);
        timeline = chain.edited();
    }
    ~OtherProject() override
    {
        State::LoadStateView<Timeline::Object>::observerAdder().unsubscribeAll(
            State::LoadStateView<Timeline::Object>::objectTypeName());
        if (State::View<Timeline::Object>::knows(&record))
            State::View<Timeline::Object>::doRemove(&record);
        Timeline::Details::ObjectViewBase::doRemove(timeline);
    }
    void start(QString const& project)
    {
        record.target = timeline;
        State::View<Timeline::Object>::doAdd(&record, false);
        State::View<Timeline::Object>::load(timeline, Types::String(project));
    }
    void abort()
    {
        for (auto const& entry : State::LoadStateView<Timeline::Object>::knownObjects()) {
            if (entry.first->target != timeline)
                continue;
            auto chain = State::LoadStateView<Timeline::Object>::change(entry.first);
            chain->isAborted = true;
            return;
        }
    }
    Timeline::Object const* timeline = nullptr;
    State::Object<Timeline::Object> record;
};

TEST_F(MainWindowTest, TheWindowSettlesOnlyTheLoadsOfItsOwnTimeline)
{
    QString const generated = colourClip();
    ASSERT_FALSE(generated.isEmpty());
    QString const media = filePath("gone.mp4");
    ASSERT_TRUE(QFile::copy(generated, media));
    makeWindow();
    QString const project = saveProjectOf(media, "p.klwp");
    ASSERT_TRUE(QFile::remove(media));
    Answers answers({});
    {
        OtherProject other;
        other.start(project);
        settle(20);
        EXPECT_TRUE(answers.seen.isEmpty()) << "no question about another timeline's missing file";
        EXPECT_FALSE(provider()->isBusy());
        other.abort();
        settle(20);
    }
    EXPECT_TRUE(answers.seen.isEmpty());
}

TEST_F(MainWindowTest, TheSlideshowBuilderGoesWithItsWizard)
{
    makeWindow();
    int const before = SlideshowBuilder::liveCount();
    QString title;
    ModalDriver driver({[&](QWidget* modal) {
        title = modal->windowTitle();
        static_cast<QDialog*>(modal)->reject();
        return true;
    }});
    window->showSlideshowMaster();
    EXPECT_TRUE(driver.done());
    EXPECT_EQ(title, "Slideshow master");
    EXPECT_EQ(SlideshowBuilder::liveCount(), before);
    EXPECT_EQ(bus.events, (std::vector<int> {AppEvents::SlideshowWizardOpening, AppEvents::SlideshowWizardClosed}));
}

// Sends the window's commands as the other programs' link does.
class Commands : public PubSub::Publisher<Command::ShowToolsPage, Command::Minimize, Command::RestoreGeometry>
{
public:
    Commands()
        : PubSub::Agent("MainWindowTest::Commands")
    { }
};

TEST_F(MainWindowTest, CommandsOfOtherProgramsReachTheWindow)
{
    makeWindow();
    window->show();
    new MainWindow::CommandProvider(window.get());
    Commands commands;
    commands.publish(Command::ShowToolsPage());
    EXPECT_EQ(form()->workspaceWidget->currentPage(), int(WorkspaceWidget::ToolsPage));

    Qt::WindowStates const before = window->windowState();
    commands.publish(Command::RestoreGeometry());
    EXPECT_EQ(window->windowState(), before) << "a window that is not minimized is left alone";
    commands.publish(Command::Minimize());
    EXPECT_TRUE(window->windowState() & Qt::WindowMinimized);
    EXPECT_FALSE(Settings::mainWindowGeometry().isEmpty()) << "the layout is stored first";
    commands.publish(Command::RestoreGeometry());
    EXPECT_FALSE(window->windowState() & Qt::WindowMinimized);
}

// Owns countdown records, as the countdown controller does.
class CountDowns : public Capture::Details::CountDownViewBase
{
public:
    CountDowns()
        : PubSub::Agent("MainWindowTest::CountDowns")
    { }
    void start() { doAdd(&countDown, true); }
    void stop() { doRemove(&countDown); }
    Capture::CountDown countDown;
};

TEST_F(MainWindowTest, ACountdownSwitchesEditingOffUntilItGoes)
{
    makeWindow();
    Action::ControlAvailabilityController* availability = window->controlAvailability();
    QObject probe;
    probe.setProperty("condition", QStringLiteral("projectActions"));
    availability->parseControl(&probe);
    settle();
    EXPECT_TRUE(probe.property("enabled").toBool());
    CountDowns countDowns;
    countDowns.start();
    settle();
    EXPECT_FALSE(probe.property("enabled").toBool());
    countDowns.stop();
    settle();
    EXPECT_TRUE(probe.property("enabled").toBool());
}

// OK in the project settings: the status line and the player's picture size follow at once.
TEST_F(MainWindowTest, ProjectSettingsReachTheStatusLineAndThePlayer)
{
    QString const media = colourClip();
    ASSERT_FALSE(media.isEmpty());
    makeWindow();
    addAndWait(media);
    ASSERT_TRUE(spinUntil([&] { return form()->projectSettings->text().startsWith("1920x1080"); }));
    Media::Video const* preview = form()->playerControlPanel->downScaler()->video();
    EXPECT_EQ(preview->width * 9, preview->height * 16);
    Answers answers({[](QWidget* modal) {
        auto* widget = modal->findChild<ProjectSettingsWidget*>();
        ASSERT_NE(widget, nullptr);
        widget->findChild<QComboBox*>("geometry")->setCurrentIndex(3);
        widget->findChild<QComboBox*>("fps")->setCurrentIndex(7);
        static_cast<QDialog*>(modal)->accept();
    }});
    window->showProjectSettings();
    EXPECT_TRUE(answers.done());
    Timeline::Object const* timeline = provider()->timeline();
    EXPECT_EQ(timeline->width, 1280);
    EXPECT_EQ(timeline->height, 960);
    EXPECT_TRUE(spinUntil([&] { return form()->projectSettings->text().startsWith("1280x960 4:3 25 FPS"); }))
        << form()->projectSettings->text().toStdString();
    EXPECT_EQ(preview->width * 3, preview->height * 4) << preview->width << "x" << preview->height;
}

} // namespace
