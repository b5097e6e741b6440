#include "libApplication/Application.h"

#include "libApplication/AlertBox.h"
#include "libApplication/ICustomizationManager.h"
#include "libApplication/ILinksManager.h"
#include "libApplication/ILookAndFeelManager.h"
#include "libApplication/ISettingsManager.h"
#include "libApplication/LinksManager.h"
#include "libApplication/SessionRegistry.h"

#include <QMainWindow>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>

#include <glog/logging.h>

#include <clocale>
#include <mutex>

namespace Vorlix::App {

namespace {

struct Registry
{
    std::mutex mutex;
    std::shared_ptr<ISettingsManager> settings;
    std::shared_ptr<ISettingsManager> productSettings;
    std::shared_ptr<ISettingsManager> mailSettings;
    std::shared_ptr<ICustomizationManager> customization;
    std::shared_ptr<ILinksManager> links;
    std::shared_ptr<ILookAndFeelManager> lookAndFeel;
    std::shared_ptr<ExternalStimulus::IGateway> gateway;
    std::shared_ptr<SessionRegistry> sessions;
    QPointer<QWidget> mainWindow;
};

Registry& registry()
{
    static Registry r;
    return r;
}

template <typename T> void put(std::shared_ptr<T> Registry::*slot, std::shared_ptr<T> value)
{
    std::lock_guard<std::mutex> lock(registry().mutex);
    registry().*slot = std::move(value);
}

template <typename T> std::shared_ptr<T> take(std::shared_ptr<T> Registry::*slot)
{
    std::lock_guard<std::mutex> lock(registry().mutex);
    return registry().*slot;
}

std::shared_ptr<SessionRegistry> sessions()
{
    return Application::GetSessionRegistry();
}

const char* const kLaunchedKey = "productLaunched";
constexpr int kAutoUpdateDelayMs = 10000;

struct Relaunch
{
    bool pending = false;
    Enums::WorkingMode mode = Enums::Normal;
    QString arguments;
};

Relaunch& relaunchState()
{
    static Relaunch state;
    return state;
}

void relaunch()
{
    Relaunch& state = relaunchState();
    if (!state.pending)
        return;
    state.pending = false;
    QStringList arguments = QCoreApplication::arguments().mid(1);
    if (!state.arguments.isEmpty())
        arguments = QProcess::splitCommand(state.arguments);
    QProcess process;
    process.setProgram(QCoreApplication::applicationFilePath());
    process.setArguments(arguments);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KLIPWERK_WORKING_MODE"), QString::number(int(state.mode)));
    process.setProcessEnvironment(environment);
    if (!process.startDetached())
        LOG(ERROR) << "Relaunch failed: " << process.errorString().toStdString();
}

} // namespace

class Application::Impl
{
public:
    bool quitting = false;
    bool started = false;
    mutable int launchType = -1;
};

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
    , m_impl(std::make_unique<Impl>())
{
    // Qt takes the user's locale for the C library too; where it writes "0,5", the media library reads no
    // number of a filter chain or an option and printf writes none it could read. Numbers stay in C; texts,
    // dates and messages follow the user through QLocale.
    std::setlocale(LC_NUMERIC, "C");
    // A marker from now on, so that a crash of this run is seen by the next one.
    sessions()->Begin();
}

Application::~Application()
{
    sessions()->End();
    relaunch();
}

void Application::SetSessionRegistry(std::shared_ptr<SessionRegistry> sessions)
{
    std::lock_guard<std::mutex> lock(registry().mutex);
    registry().sessions = std::move(sessions);
}

std::shared_ptr<SessionRegistry> Application::GetSessionRegistry()
{
    std::lock_guard<std::mutex> lock(registry().mutex);
    if (!registry().sessions)
        registry().sessions = std::make_shared<SessionRegistry>(SessionRegistry::DefaultFolder());
    return registry().sessions;
}

std::string Application::SessionId()
{
    return sessions()->SessionId().toStdString();
}

std::vector<std::string> Application::GetCrashedSessions()
{
    std::vector<std::string> ids;
    for (const QString& id : sessions()->CrashedSessions())
        ids.push_back(id.toStdString());
    return ids;
}

Application* Application::instance()
{
    return qobject_cast<Application*>(QCoreApplication::instance());
}

bool Application::CheckRunnedInstaller()
{
    // No installer of its own runs beside the program on this platform.
    return false;
}

// clang-format off
void Application::SetSettingsManager(std::shared_ptr<ISettingsManager> m) { put(&Registry::settings, std::move(m)); }
std::shared_ptr<ISettingsManager> Application::GetSettingsManager() { return take(&Registry::settings); }
void Application::SetProductSettingsManager(std::shared_ptr<ISettingsManager> m) { put(&Registry::productSettings, std::move(m)); }
std::shared_ptr<ISettingsManager> Application::GetProductSettingsManager() { return take(&Registry::productSettings); }
void Application::SetMailSettingsManager(std::shared_ptr<ISettingsManager> m) { put(&Registry::mailSettings, std::move(m)); }
std::shared_ptr<ISettingsManager> Application::GetMailSettingsManager() { return take(&Registry::mailSettings); }
void Application::SetCustomizationManager(std::shared_ptr<ICustomizationManager> m) { put(&Registry::customization, std::move(m)); }
std::shared_ptr<ICustomizationManager> Application::GetCustomizationManager() { return take(&Registry::customization); }
void Application::SetLinksManager(std::shared_ptr<ILinksManager> m) { put(&Registry::links, std::move(m)); }
void Application::SetLookAndFeel(std::shared_ptr<ILookAndFeelManager> m) { put(&Registry::lookAndFeel, std::move(m)); }
std::shared_ptr<ILookAndFeelManager> Application::GetLookAndFeel() { return take(&Registry::lookAndFeel); }
void Application::SetExternalStimulusGateway(std::shared_ptr<ExternalStimulus::IGateway> g) { put(&Registry::gateway, std::move(g)); }
std::shared_ptr<ExternalStimulus::IGateway> Application::GetExternalStimulusGateway() { return take(&Registry::gateway); }
// clang-format on

std::shared_ptr<ILinksManager> Application::GetLinksManager()
{
    std::lock_guard<std::mutex> lock(registry().mutex);
    if (!registry().links)
        registry().links = std::make_shared<LinksManager>();
    return registry().links;
}

void Application::SetMainWindow(QWidget* window)
{
    std::lock_guard<std::mutex> lock(registry().mutex);
    registry().mainWindow = window;
}

QWidget* Application::GetMainWindow()
{
    {
        std::lock_guard<std::mutex> lock(registry().mutex);
        if (registry().mainWindow)
            return registry().mainWindow;
    }
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(widget))
            return widget;
    }
    return nullptr;
}

bool Application::TryToQuit()
{
    if (m_impl->quitting)
        return true;
    if (!TryToQuitImpl())
        return false;
    m_impl->quitting = true;
    // Also ends a loop that starts later (a quit asked for during start-up).
    QTimer::singleShot(0, this, &QCoreApplication::quit);
    return true;
}

bool Application::IsQuitting() const
{
    return m_impl->quitting;
}

bool Application::IsStarted() const
{
    return m_impl->started;
}

bool Application::CheckFirstLaunch() const
{
    const auto settings = GetSettingsManager();
    return !settings || !settings->GetBool(kLaunchedKey, false);
}

int Application::GetLaunchType() const
{
    if (m_impl->launchType < 0)
        m_impl->launchType = CheckFirstLaunch() ? 1 : 0;
    return m_impl->launchType;
}

void Application::Start()
{
    if (m_impl->started)
        return;
    GetLaunchType();
    m_impl->started = true;
    if (const auto settings = GetSettingsManager())
        settings->SetBool(kLaunchedKey, true);
    QTimer::singleShot(kAutoUpdateDelayMs, this, &Application::AutoUpdateCheckRequested);
    OnStart();
}

void Application::OnStart()
{ }

bool Application::TryToQuitImpl()
{
    return true;
}

void Application::TryToRestart(Enums::WorkingMode mode, QString arguments)
{
    if (mode == Enums::Normal) {
        AlertBox box(0, QCoreApplication::translate("ApplicationRestarter", "Attention"),
            QCoreApplication::translate(
                "ApplicationRestarter", "<b>This will restart the application.</b><br>Do you want to continue?"),
            QMessageBox::Ok | QMessageBox::Cancel, GetMainWindow());
        if (box.Exec() != QMessageBox::Ok)
            return;
    }
    RestartApplication(mode, QPixmap(), arguments);
    if (!TryToQuit())
        relaunchState().pending = false;
}

QString Application::GetUrl(const URLKeys& key) const
{
    return GetLinksManager()->GetUrl(key);
}

void RestartApplication(Enums::WorkingMode mode, const QPixmap&, const QString& arguments)
{
    Relaunch& state = relaunchState();
    state.pending = true;
    state.mode = mode;
    state.arguments = arguments;
}

bool IsRestartPending()
{
    return relaunchState().pending;
}

} // namespace Vorlix::App
