#include "libTWUserSettings/PathsSettings.h"

#include <libApplication/ISettingsManager.h>

#include <QStandardPaths>

namespace Vorlix::Tarnwell {

PathsSettings::PathsSettings(std::shared_ptr<App::ISettingsManager> manager)
    : m_manager(std::move(manager))
{
    m_resultsFolderPath.Load(m_manager.get());
    m_screenshotsFolderPath.Load(m_manager.get());
    m_screenshotsFileExt.Load(m_manager.get());
    m_userSelectedSavePath.Load(m_manager.get());
    m_userSelectedScreenshotPath.Load(m_manager.get());
}

PathsSettings::~PathsSettings() = default;

QString PathsSettings::GetDefaultResultsFolderPath() const
{
    return QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
}

QString PathsSettings::GetDefaultScreenshotsFolderPath() const
{
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
}

QString PathsSettings::GetResultsFolderPath() const
{
    return m_resultsFolderPath.Get();
}

void PathsSettings::SetResultsFolderPath(const QString& value)
{
    if (m_resultsFolderPath.Set(m_manager.get(), value))
        m_eventHandlers.PerformForEachEventHandler(&IPathsSettingsObserver::ResultFolderPathChanged, value);
}

QString PathsSettings::GetScreenshotsFolderPath() const
{
    return m_screenshotsFolderPath.Get();
}

void PathsSettings::SetScreenshotsFolderPath(const QString& value)
{
    if (m_screenshotsFolderPath.Set(m_manager.get(), value))
        m_eventHandlers.PerformForEachEventHandler(&IPathsSettingsObserver::ScreenshotFolderPathChanged, value);
}

QString PathsSettings::GetScreenshotsFileExt() const
{
    return m_screenshotsFileExt.Get();
}

void PathsSettings::SetScreenshotsFileExt(const QString& value)
{
    if (m_screenshotsFileExt.Set(m_manager.get(), value))
        m_eventHandlers.PerformForEachEventHandler(&IPathsSettingsObserver::OnScreenshotFileExtChanged, value);
}

QString PathsSettings::GetUserSelectedSavePath() const
{
    return m_userSelectedSavePath.Get();
}

void PathsSettings::SetUserSelectedSavePath(const QString& value)
{
    if (m_userSelectedSavePath.Set(m_manager.get(), value))
        m_eventHandlers.PerformForEachEventHandler(&IPathsSettingsObserver::UserSelectedSavePathChanged, value);
}

QString PathsSettings::GetUserSelectedScreenshotPath() const
{
    return m_userSelectedScreenshotPath.Get();
}

void PathsSettings::SetUserSelectedScreenshotPath(const QString& value)
{
    if (m_userSelectedScreenshotPath.Set(m_manager.get(), value))
        m_eventHandlers.PerformForEachEventHandler(&IPathsSettingsObserver::UserSelectedScreenshotPathChanged, value);
}

} // namespace Vorlix::Tarnwell
