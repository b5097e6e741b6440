#include "glswitch/OpenglSwitchHelper.h"

#include <libApplication/Application.h>
#include <libApplication/ISettingsManager.h>

#include <QCoreApplication>
#include <QWidget>

#include <glog/logging.h>

#include <atomic>

namespace Vorlix::App {

const char* const OpenglSwitchHelper::settingKey = "openglImplementation";

namespace {

std::atomic<int> g_current {OpenglSwitchHelper::Unknown};
std::atomic<int> g_lastStatus {0};
std::atomic<int> g_pending {OpenglSwitchHelper::Unknown};

int normalized(int type)
{
    return type == OpenglSwitchHelper::Software ? OpenglSwitchHelper::Software : OpenglSwitchHelper::Hardware;
}

} // namespace

OpenglSwitchHelper::OpenglSwitchHelper(QWidget* mainWindow)
    : m_mainWindow(mainWindow)
    , m_required(g_pending.load())
{ }

void OpenglSwitchHelper::requirePendingSwitch(int type)
{
    g_pending = normalized(type);
}

int OpenglSwitchHelper::currentType()
{
    const int current = g_current.load();
    if (current != Unknown)
        return current;
    return QCoreApplication::testAttribute(Qt::AA_UseSoftwareOpenGL) ? Software : Hardware;
}

int OpenglSwitchHelper::storedType()
{
    const auto settings = Application::GetSettingsManager();
    if (!settings)
        return currentType();
    return normalized(settings->GetInt(settingKey, currentType()));
}

void OpenglSwitchHelper::applyAtStartup()
{
    const int type = storedType();
    QCoreApplication::setAttribute(Qt::AA_UseSoftwareOpenGL, type == Software);
    g_current = type;
}

void OpenglSwitchHelper::requireSwitch(int type)
{
    m_required = normalized(type);
}

bool OpenglSwitchHelper::applyRequiredSwitch(const std::function<bool()>& quit, int mode, int status)
{
    // Acted on once, whatever comes of it: a restart the user refused is not asked for again at every later
    // close of the settings dialog.
    const int required = m_required;
    m_required = Unknown;
    g_pending = Unknown;
    if (required == Unknown || required == currentType())
        return false;
    const auto settings = Application::GetSettingsManager();
    if (!settings) {
        LOG(ERROR) << "No settings store for the OpenGL choice";
        return false;
    }
    settings->SetInt(settingKey, required);
    g_lastStatus = status;
    if (m_mainWindow)
        m_mainWindow->setProperty("openglSwitchStatus", status);
    if (mode != 0 && quit)
        quit();
    return true;
}

int OpenglSwitchHelper::lastStatus()
{
    return g_lastStatus.load();
}

} // namespace Vorlix::App
