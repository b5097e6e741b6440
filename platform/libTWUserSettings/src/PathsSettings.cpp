#include "libTWUserSettings/PathsSettings.h"

#include <libApplication/ISettingsManager.h>

#include <QStandardPaths>

namespace Vorlix::Tarnwell {

PathsSettings::PathsSettings(std::shared_ptr<App::ISettingsManager> manager)
    : m_manager(std::move(manager))
{
    Detail::LoadAll(m_manager.get(), m_resultsFolderPath, m_screenshotsFolderPath, m_screenshotsFileExt,
        m_userSelectedSavePath, m_userSelectedScreenshotPath);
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

} // namespace Vorlix::Tarnwell
