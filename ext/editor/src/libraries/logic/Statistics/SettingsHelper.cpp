#include "Statistics/Helpers.h"

#include <libApplication/Application.h>
#include <libApplication/ILookAndFeelManager.h>
#include <libApplication/ISettingsManager.h>

namespace Statistics {

namespace {

const char* const kDontShowStartDialog = "dontShowStartDialog";

} // namespace

Controller::SettingsHelper::SettingsHelper(Controller* controller)
    : m_controller(controller)
    , m_scheduler(this, &SettingsHelper::maybeTrackSettings, 0)
    , m_appSettings(Vorlix::App::Application::GetSettingsManager())
    , m_productSettings(Vorlix::App::Application::GetProductSettingsManager())
{
    read(m_language, m_updateChecking, m_showNewProject);
    if (m_productSettings)
        m_sendStatistics = m_productSettings->GetBool(
            Vorlix::App::ISettingsManager::KEY_STATISTICS, Vorlix::App::ISettingsManager::DEFAULT_STATISTICS);
    if (m_appSettings)
        m_appSettings->RegisterObserver(this);
    if (m_productSettings && m_productSettings != m_appSettings)
        m_productSettings->RegisterObserver(this);
}

Controller::SettingsHelper::~SettingsHelper()
{
    if (m_appSettings)
        m_appSettings->UnregisterObserver(this);
    if (m_productSettings && m_productSettings != m_appSettings)
        m_productSettings->UnregisterObserver(this);
}

QString Controller::SettingsHelper::currentLanguage()
{
    const auto lookAndFeel = Vorlix::App::Application::GetLookAndFeel();
    return lookAndFeel ? QString::fromStdString(lookAndFeel->GetLocale()) : QString();
}

void Controller::SettingsHelper::read(QString& language, bool& updateChecking, bool& showNewProject) const
{
    language = currentLanguage();
    updateChecking = m_productSettings ? m_productSettings->GetBool(Vorlix::App::ISettingsManager::KEY_AUTOUPDATE,
                         Vorlix::App::ISettingsManager::DEFAULT_AUTOUPDATE)
                                       : Vorlix::App::ISettingsManager::DEFAULT_AUTOUPDATE;
    showNewProject = !(m_appSettings && m_appSettings->GetBool(kDontShowStartDialog, false));
}

void Controller::SettingsHelper::SettingChangedBool(const std::string& key, bool, std::optional<bool>)
{
    if (key == Vorlix::App::ISettingsManager::KEY_AUTOUPDATE || key == kDontShowStartDialog)
        m_scheduler.schedule();
}

void Controller::SettingsHelper::SettingChangedString(
    const std::string& key, const std::string&, std::optional<std::string>)
{
    if (key == Vorlix::App::ILookAndFeelManager::locale)
        m_scheduler.schedule();
}

void Controller::SettingsHelper::maybeTrackSettings()
{
    QString language;
    bool updateChecking = true;
    bool showNewProject = true;
    read(language, updateChecking, showNewProject);
    if (language == m_language && updateChecking == m_updateChecking && showNewProject == m_showNewProject)
        return;
    m_language = language;
    m_updateChecking = updateChecking;
    m_showNewProject = showNewProject;
    if (m_controller->trackingHelper())
        m_controller->trackingHelper()->settings();
}

} // namespace Statistics
