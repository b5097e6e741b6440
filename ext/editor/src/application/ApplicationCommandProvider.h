#pragma once

#include "Application.h"

#include "Command/Messages.h"
#include "Package/DeployRequest.h"
#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"
#include "Types/String.h"

#include <QCommandLineParser>

#include <deque>
#include <functional>

// Turns the command line and the files handed over by the system (or by a later launch) into
// command messages, held back until the main window announces that it is ready.
class Application::CommandProvider : public PubSub::Subscriber<Command::ReadyNotification>,
                                     public PubSub::Publisher<Command::OpenProject, Command::StartSlideshow,
                                         Package::DeployRequest>
{
public:
    explicit CommandProvider(Application& application);
    // Over a fixed command line, for reading one without an application object.
    explicit CommandProvider(QStringList arguments);
    ~CommandProvider() override;

    void notify(Command::ReadyNotification const& message) override;
    void parseCommandLine();

    // A project or packages from outside the command line; published at once when the window is
    // ready, else with the command line. A project replaces the pending one, packages the pending list.
    void setPendingProject(QString const& path);
    void setPendingPackages(std::deque<Types::String> packages);
    bool isReady() const { return m_ready; }

    Types::String const& pendingProject() const { return m_pendingProject; }
    std::deque<Types::String> const& pendingPackages() const { return m_pendingPackages; }

    // Paths made absolute against a folder, cleaned.
    static QString absolutePath(QString const& path, QString const& folder);
    // The content package files among the paths, in order, made absolute against a folder.
    static std::deque<Types::String> packageFiles(QStringList const& paths, QString const& folder);

private:
    void publishPending();

    Types::String m_pendingProject;
    std::deque<Types::String> m_pendingPackages;
    std::function<QStringList()> m_arguments;
    QCommandLineParser m_parser;
    QCommandLineOption m_mode;
    bool m_ready = false;
};
