#include "ApplicationCommandProvider.h"

#include "Filesystem.h"
#include "Settings.h"

#include <QDir>
#include <QFileInfo>

Application::CommandProvider::CommandProvider(Application& application)
    : CommandProvider(QStringList())
{
    m_arguments = [&application] { return application.argumentList(); };
}

Application::CommandProvider::CommandProvider(QStringList arguments)
    : PubSub::Agent("Application::CommandProvider")
    , m_arguments([arguments] { return arguments; })
    , m_mode({QStringLiteral("m"), QStringLiteral("mode")},
          QCoreApplication::translate("Application", "Editor mode. Can be \"normal\" (default) and \"slideshow\"."),
          QStringLiteral("mode"), QStringLiteral("normal"))
{
    m_parser.addOption(m_mode);
    m_parser.addHelpOption();
    subscribe(Command::globalCommandObject());
}

Application::CommandProvider::~CommandProvider()
{
    unsubscribe(Command::globalCommandObject());
}

QString Application::CommandProvider::absolutePath(QString const& path, QString const& folder)
{
    if (path.isEmpty())
        return path;
    return QDir::cleanPath(QDir(folder).absoluteFilePath(path));
}

std::deque<Types::String> Application::CommandProvider::packageFiles(QStringList const& paths, QString const& folder)
{
    QString suffix = Settings::contentPackageExtension();
    if (suffix.startsWith(QLatin1String("*.")))
        suffix = suffix.mid(2);
    std::deque<Types::String> files;
    for (QString const& path : Filesystem::extractFiles(paths, {suffix}))
        files.emplace_back(absolutePath(path, folder));
    return files;
}

void Application::CommandProvider::notify(Command::ReadyNotification const&)
{
    parseCommandLine();
}

void Application::CommandProvider::parseCommandLine()
{
    m_parser.parse(m_arguments());
    QStringList const projects = Filesystem::extractProjectFiles(m_parser.positionalArguments());
    if (!projects.isEmpty())
        m_pendingProject = absolutePath(projects.first(), QDir::currentPath());
    // On this platform the files the desktop asks the editor to open come on its command line.
    for (Types::String& package : packageFiles(m_parser.positionalArguments(), QDir::currentPath()))
        m_pendingPackages.push_back(std::move(package));
    m_ready = true;
    publishPending();
    if (m_parser.isSet(m_mode) && m_parser.value(m_mode) == QLatin1String("slideshow"))
        publish(Command::StartSlideshow());
}

void Application::CommandProvider::publishPending()
{
    if (!m_pendingProject.isEmpty()) {
        // The receiver may replace the pending project while it opens this one.
        Types::String const project = m_pendingProject;
        m_pendingProject = Types::String();
        publish(Command::OpenProject(&project));
    }
    if (!m_pendingPackages.empty()) {
        std::deque<Types::String> packages;
        packages.swap(m_pendingPackages);
        publish(Package::DeployRequest(std::move(packages)));
    }
}

void Application::CommandProvider::setPendingProject(QString const& path)
{
    m_pendingProject = Types::String(path);
    if (m_ready)
        publishPending();
}

void Application::CommandProvider::setPendingPackages(std::deque<Types::String> packages)
{
    m_pendingPackages = std::move(packages);
    if (m_ready)
        publishPending();
}
