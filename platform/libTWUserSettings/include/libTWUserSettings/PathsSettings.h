#pragma once

#include <libTWCaptureSettings/SettingsTypes.h>
#include <libTWCaptureSettings/SettingsValue.h>

#include <corebase/EventHandlerList.h>

#include <memory>
#include <string>

namespace Vorlix::App {
class ISettingsManager;
}

namespace Vorlix::Tarnwell {

class IPathsSettingsObserver
{
public:
    virtual ~IPathsSettingsObserver() = default;
    virtual void ResultFolderPathChanged(const QString& value) = 0;
    virtual void ScreenshotFolderPathChanged(const QString& value) = 0;
    virtual void OnScreenshotFileExtChanged(const QString& value) = 0;
    virtual void UserSelectedSavePathChanged(const QString& value) = 0;
    virtual void UserSelectedScreenshotPathChanged(const QString& value) = 0;
};

// Output folders of recordings and screenshots. Kept in the settings manager when one is given (in memory only
// otherwise); observers hear of real changes only, on the thread that made them.
class PathsSettings : public Core::EventPublisher<IPathsSettingsObserver>
{
public:
    explicit PathsSettings(std::shared_ptr<App::ISettingsManager> manager = nullptr);
    ~PathsSettings() override;

    // The folders offered first, whatever was chosen: the user's videos and pictures folders.
    QString GetDefaultResultsFolderPath() const;
    QString GetDefaultScreenshotsFolderPath() const;

    QString GetResultsFolderPath() const { return m_resultsFolderPath.Get(); }
    void SetResultsFolderPath(const QString& value)
    {
        m_resultsFolderPath.Set(
            m_manager.get(), value, m_eventHandlers, &IPathsSettingsObserver::ResultFolderPathChanged);
    }
    QString GetScreenshotsFolderPath() const { return m_screenshotsFolderPath.Get(); }
    void SetScreenshotsFolderPath(const QString& value)
    {
        m_screenshotsFolderPath.Set(
            m_manager.get(), value, m_eventHandlers, &IPathsSettingsObserver::ScreenshotFolderPathChanged);
    }
    QString GetScreenshotsFileExt() const { return m_screenshotsFileExt.Get(); }
    void SetScreenshotsFileExt(const QString& value)
    {
        m_screenshotsFileExt.Set(
            m_manager.get(), value, m_eventHandlers, &IPathsSettingsObserver::OnScreenshotFileExtChanged);
    }
    QString GetUserSelectedSavePath() const { return m_userSelectedSavePath.Get(); }
    void SetUserSelectedSavePath(const QString& value)
    {
        m_userSelectedSavePath.Set(
            m_manager.get(), value, m_eventHandlers, &IPathsSettingsObserver::UserSelectedSavePathChanged);
    }
    QString GetUserSelectedScreenshotPath() const { return m_userSelectedScreenshotPath.Get(); }
    void SetUserSelectedScreenshotPath(const QString& value)
    {
        m_userSelectedScreenshotPath.Set(
            m_manager.get(), value, m_eventHandlers, &IPathsSettingsObserver::UserSelectedScreenshotPathChanged);
    }

private:
    std::shared_ptr<App::ISettingsManager> m_manager;
    Detail::Persisted<QString> m_resultsFolderPath {Keys::Paths::ResultsFolder, QString()};
    Detail::Persisted<QString> m_screenshotsFolderPath {Keys::Paths::ScreenshotsFolder, QString()};
    Detail::Persisted<QString> m_screenshotsFileExt {Keys::Paths::ScreenshotsFileExt, QStringLiteral("png")};
    Detail::Persisted<QString> m_userSelectedSavePath {Keys::Paths::UserSelectedSavePath, QString()};
    Detail::Persisted<QString> m_userSelectedScreenshotPath {Keys::Paths::UserSelectedScreenshotPath, QString()};
};

} // namespace Vorlix::Tarnwell
