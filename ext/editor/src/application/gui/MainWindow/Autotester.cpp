#include "gui/MainWindow/Autotester.h"

#include "ui_MainWindow.h"
#include "util/Autotest/Checker.h"

#include "Autotest/ExitRequest.h"
#include "Autotest/View.h"
#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"
#include "Timeline/FileEngine.h"
#include "Timeline/Object.h"
#include "Timeline/TimelineWidget.h"
#include "Timeline/View.h"
#include "Types/String.h"

#include <QEventLoop>

class MainWindow::Autotester::Impl
    : public Autotest::View,
      public Timeline::View,
      public PubSub::Publisher<Autotest::ExitRequest>,
      public PubSub::Subscriber<Timeline::FileAddingNotification, Timeline::UserFileAnalyzedNotification>
{
public:
    explicit Impl(MainWindow* window)
        : PubSub::Agent("MainWindow::Autotester")
        , m_window(window)
    { }
    ~Impl() override { setTimeline(nullptr); }

    void setTimeline(Timeline::Object const* timeline)
    {
        if (m_timeline) {
            unsubscribe(m_timeline);
            Message::View<Timeline::Object>::forget(m_timeline);
        }
        m_timeline = timeline;
        if (timeline) {
            Message::View<Timeline::Object>::observe(timeline);
            subscribe(timeline);
        }
    }

    void projectLoadFailed()
    {
        if (!testObject())
            return;
        m_loadFailed = true;
        exit();
    }

    void openProject(Autotest::Object const* test) override
    {
        QString const path = test ? text(test->inputProject) : QString();
        // Without a path the window would ask for a project, and nobody answers in a test run.
        if (path.isEmpty()) {
            exit();
            return;
        }
        m_window->openProject(path);
        if (!m_loadFailed && !hasComposition())
            m_projectLoop.exec();
    }

    void openFiles(Autotest::Object const* test) override
    {
        if (!test || test->inputFiles.empty())
            return;
        QStringList files;
        for (Types::String const* file : test->inputFiles) {
            if (file && !files.contains(*file))
                files << *file;
        }
        m_pendingFiles = files.size();
        m_window->form()->timeline->addFiles(files);
        if (m_pendingFiles > 0)
            m_filesLoop.exec();
    }

    void checkVideoEffects(Autotest::Object const*) override
    {
        if (Autotest::Object const* test = testObject())
            Checker::checkVideoEffects(test->frameCount, text(test->saveCheckPath), m_window->m_effectPreview);
    }

    void checkTransitions(Autotest::Object const*) override
    {
        if (Autotest::Object const* test = testObject())
            Checker::checkTransitions(test->frameCount, text(test->saveCheckPath), m_window->m_transitionPreview);
    }

    void exitEditor(Autotest::Object const*) override { m_window->close(); }

    void notify(Timeline::FileAddingNotification const& message) override
    {
        Autotest::Object const* test = testObject();
        if (test && test->testType == Autotest::TestType::OpenFiles && message.file)
            subscribe(message.file);
    }

    void notify(Timeline::UserFileAnalyzedNotification const& message) override
    {
        unsubscribe(message.object);
        if (--m_pendingFiles <= 0 && m_filesLoop.isRunning())
            m_filesLoop.quit();
    }

protected:
    using Timeline::View::timelineChanged;
    void timelineChanged(
        Timeline::Object const* timeline, Timeline::Object const* before, Timeline::Object const* after) override
    {
        Timeline::View::timelineChanged(timeline, before, after);
        if (m_projectLoop.isRunning() && hasComposition())
            m_projectLoop.quit();
    }

private:
    static QString text(Types::String const* value) { return value ? QString(*value) : QString(); }
    bool hasComposition() const { return m_timeline && m_timeline->composition; }

    void exit()
    {
        if (Autotest::Object const* test = testObject())
            PubSub::Publisher<Autotest::ExitRequest>::publish(Autotest::ExitRequest(test));
        if (m_projectLoop.isRunning())
            m_projectLoop.quit();
    }

    MainWindow* m_window;
    Timeline::Object const* m_timeline = nullptr;
    QEventLoop m_projectLoop;
    QEventLoop m_filesLoop;
    bool m_loadFailed = false;
    int m_pendingFiles = 0;
};

MainWindow::Autotester::Autotester(MainWindow* window)
    : QObject(window)
    , d(std::make_unique<Impl>(window))
{ }

MainWindow::Autotester::~Autotester() = default;

bool MainWindow::Autotester::isTestMode() const
{
    return d->testObject() != nullptr;
}

void MainWindow::Autotester::setTimeline(Timeline::Object const* timeline)
{
    d->setTimeline(timeline);
}

void MainWindow::Autotester::projectLoadFailed()
{
    d->projectLoadFailed();
}

void MainWindow::Autotester::openProject(Autotest::Object const* test)
{
    d->openProject(test);
}

void MainWindow::Autotester::exitEditor(Autotest::Object const* test)
{
    d->exitEditor(test);
}

void MainWindow::Autotester::checkVideoEffects(Autotest::Object const* test)
{
    d->checkVideoEffects(test);
}

void MainWindow::Autotester::checkTransitions(Autotest::Object const* test)
{
    d->checkTransitions(test);
}

void MainWindow::Autotester::openFiles(Autotest::Object const* test)
{
    d->openFiles(test);
}
