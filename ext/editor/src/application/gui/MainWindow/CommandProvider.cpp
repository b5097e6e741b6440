#include "gui/MainWindow/CommandProvider.h"

#include "gui/Waiter.h"
#include "ui_MainWindow.h"

#include "Command/Messages.h"
#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"
#include "Types/String.h"
#include "Workspace/WorkspaceWidget.h"

class MainWindow::CommandProvider::Impl : public QObject,
                                         public PubSub::Subscriber<Command::AddFile, Command::ShowToolsPage,
                                             Command::Minimize, Command::RestoreGeometry, Command::OpenProject,
                                             Command::StartSlideshow>,
                                         public PubSub::Publisher<Command::ReadyNotification>
{
public:
    Impl(CommandProvider* provider, MainWindow* window)
        : PubSub::Agent("CommandProvider")
        , QObject(provider)
        , m_window(window)
    {
        subscribe(Command::globalCommandObject());
    }
    ~Impl() override { unsubscribe(Command::globalCommandObject()); }

    void announce() { publish(Command::ReadyNotification()); }

    void notify(Command::AddFile const& message) override
    {
        if (Waiter* waiter = m_window->waiter())
            waiter->cancel();
        if (message.path)
            m_window->addFile(*message.path);
        filesAdded = true;
    }
    void notify(Command::ShowToolsPage const&) override { m_window->form()->workspaceWidget->gotoToolsPage(); }
    void notify(Command::Minimize const&) override
    {
        m_window->saveSettings();
        m_window->setWindowState(m_window->windowState() ^ Qt::WindowMinimized);
    }
    void notify(Command::RestoreGeometry const&) override
    {
        if (!(m_window->windowState() & Qt::WindowMinimized))
            return;
        if (m_window->windowState() & Qt::WindowMaximized)
            m_window->showMaximized();
        else
            m_window->showNormal();
    }
    void notify(Command::OpenProject const& message) override
    {
        if (message.path)
            m_window->openProject(*message.path);
    }
    void notify(Command::StartSlideshow const&) override { m_window->startSlideshow(); }

    bool filesAdded = false;

private:
    MainWindow* m_window;
};

MainWindow::CommandProvider::CommandProvider(MainWindow* window)
    : QObject(window)
    , m_impl(new Impl(this, window))
{
    // Held-back commands arrive during this call.
    m_impl->announce();
}

MainWindow::CommandProvider::~CommandProvider()
{
    delete m_impl;
}

bool MainWindow::CommandProvider::filesAdded() const
{
    return m_impl->filesAdded;
}
