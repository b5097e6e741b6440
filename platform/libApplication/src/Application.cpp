#include "libApplication/Application.h"

#include "libApplication/AlertBox.h"
#include "libApplication/ICustomizationManager.h"
#include "libApplication/ILinksManager.h"
#include "libApplication/ILookAndFeelManager.h"
#include "libApplication/ISettingsManager.h"

#include <QMainWindow>
#include <QPointer>
#include <QProcess>
#include <QTimer>

#include <mutex>

namespace Vorlix::App {

namespace {

struct Registry
{
    std::mutex mutex;
    std::shared_ptr<ISettingsManager> settings;
    std::shared_ptr<ISettingsManager> productSettings;
    std::shared_ptr<ICustomizationManager> customization;
    std::shared_ptr<ILinksManager> links;
    std::shared_ptr<ILookAndFeelManager> lookAndFeel;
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

bool g_relaunchPending = false;
QString g_relaunchArguments;

void relaunch()
{
    if (!g_relaunchPending)
        return;
    g_relaunchPending = false;
    QStringList arguments = QCoreApplication::arguments().mid(1);
    if (!g_relaunchArguments.isEmpty())
        arguments = QProcess::splitCommand(g_relaunchArguments);
    QProcess::startDetached(QCoreApplication::applicationFilePath(), arguments);
}

} // namespace

class Application::Impl
{
public:
    bool quitting = false;
    bool started = false;
};

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
    , m_impl(std::make_unique<Impl>())
{
    connect(this, &QCoreApplication::aboutToQuit, this, [] { relaunch(); });
}

Application::~Application() = default;

Application* Application::instance()
{
    return qobject_cast<Application*>(QCoreApplication::instance());
}

// clang-format off
void Application::SetSettingsManager(std::shared_ptr<ISettingsManager> m) { put(&Registry::settings, std::move(m)); }
std::shared_ptr<ISettingsManager> Application::GetSettingsManager() { return take(&Registry::settings); }
void Application::SetProductSettingsManager(std::shared_ptr<ISettingsManager> m) { put(&Registry::productSettings, std::move(m)); }
std::shared_ptr<ISettingsManager> Application::GetProductSettingsManager() { return take(&Registry::productSettings); }
void Application::SetCustomizationManager(std::shared_ptr<ICustomizationManager> m) { put(&Registry::customization, std::move(m)); }
std::shared_ptr<ICustomizationManager> Application::GetCustomizationManager() { return take(&Registry::customization); }
void Application::SetLinksManager(std::shared_ptr<ILinksManager> m) { put(&Registry::links, std::move(m)); }
std::shared_ptr<ILinksManager> Application::GetLinksManager() { return take(&Registry::links); }
void Application::SetLookAndFeel(std::shared_ptr<ILookAndFeelManager> m) { put(&Registry::lookAndFeel, std::move(m)); }
std::shared_ptr<ILookAndFeelManager> Application::GetLookAndFeel() { return take(&Registry::lookAndFeel); }
// clang-format on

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

void Application::Start()
{
    if (m_impl->started)
        return;
    m_impl->started = true;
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
        g_relaunchPending = false;
}

void RestartApplication(Enums::WorkingMode, const QPixmap&, const QString& arguments)
{
    g_relaunchPending = true;
    g_relaunchArguments = arguments;
}

} // namespace Vorlix::App
