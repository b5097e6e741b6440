#include "Settings.h"

#include "SettingsStore.h"

#include <formatconf/FileFormats.h>
#include <glswitch/OpenglSwitchHelper.h>
#include <libApplication/Application.h>
#include <libApplication/ICustomizationManager.h>
#include <libVQtUtil/StringConversion.h>

#include <QTimer>

using SettingsStore::read;
using SettingsStore::write;

namespace Configuration {

const char* const productDataFolder = "Vorlix Klipwerk";

} // namespace Configuration

const std::string Settings::exportPathKey = "exportPath";
const std::string Settings::projectPathKey = "projectPath";
const std::string Settings::audioRecordPathKey = "audioRecordPath";
const std::string Settings::stabilizedFilePathKey = "stabilizedFilePath";
const std::string Settings::downloadableResourcesPathKey = "downloadableResourcesPath";
const std::string Settings::lastAddMediaPathKey = "lastAddMediaPath";
const std::string Settings::lastAddVideoPathKey = "lastAddVideoPath";
const std::string Settings::lastAddImagePathKey = "lastAddImagePath";
const std::string Settings::lastAddAudioPathKey = "lastAddAudioPath";
const std::string Settings::lastAddDirectoryPathKey = "lastAddDirectoryPath";
const std::string Settings::lastAddImageDirectoryPathKey = "lastAddImageDirectoryPath";
const std::string Settings::targetHistoryKey = "targetHistory";
const std::string Settings::lastTargetKey = "lastTarget";
const std::string Settings::recentProjectsKey = "recentProjects";
const std::string Settings::lastUsedPresetGroupKey = "lastUsedPresetGroup";
const std::string Settings::lastUsedPresetIdKey = "lastUsedPresetId";
const std::string Settings::openOutputAfterExportKey = "openOutputAfterExport";
const std::string Settings::dontShowStartDialogKey = "dontShowStartDialog";
const std::string Settings::keepVideoAspectKey = "keepVideoAspect";
const std::string Settings::notificationsEnabledKey = "notificationsEnabled";
const std::string Settings::autoUpdateKey = "autoUpdate";
const std::string Settings::sendStatisticsKey = "sendStatistics";
const std::string Settings::mainWindowGeometryKey = "mainWindowGeometry";
const std::string Settings::mainWindowStateKey = "mainWindowState";
const std::string Settings::splitterMainGeometryKey = "splitterMainGeometry";
const std::string Settings::splitterMainStateKey = "splitterMainState";
const std::string Settings::splitterTopPanelGeometryKey = "splitterTopPanelGeometry";
const std::string Settings::splitterTopPanelStateKey = "splitterTopPanelState";
const std::string Settings::audioRecordFormatKey = "audioRecordFormat";
const std::string Settings::audioRecordCodecKey = "audioRecordCodec";
const std::string Settings::freezedFileFormatKey = "freezedFileFormat";
const std::string Settings::achievedTutorialsKey = "achievedTutorials";
const std::string Settings::favoritesKey = "favorites_%1";

const QString Settings::lastAddMediaPathDefault;
const QString Settings::lastAddVideoPathDefault;
const QString Settings::lastAddImagePathDefault;
const QString Settings::lastAddAudioPathDefault;
const QString Settings::lastAddDirectoryPathDefault;
const QString Settings::lastAddImageDirectoryPathDefault;
const std::string Settings::targetHistoryDefault;
const QString Settings::lastTargetDefault;
const std::string Settings::recentProjectsDefault;
const std::string Settings::lastUsedPresetGroupDefault;
const std::string Settings::lastUsedPresetIdDefault;
const bool Settings::openOutputAfterExportDefault = true;
const bool Settings::dontShowStartDialogDefault = false;
const bool Settings::keepVideoAspectDefault = true;
const bool Settings::notificationsEnabledDefault = true;
const bool Settings::autoUpdateDefault = true;
const bool Settings::sendStatisticsDefault = true;
const QByteArray Settings::byteArrayDefault;
const std::string Settings::audioRecordFormatDefault = Vorlix::Conf::FileFormats::FORMAT_WAV;
const std::string Settings::audioRecordCodecDefault = Vorlix::Conf::FileFormats::CODEC_ID_PCM_S16LE;
const std::string Settings::freezedFileFormatDefault = Vorlix::Conf::FileFormats::FORMAT_PNG;
const QStringList Settings::achievedTutorialsDefault;

const int Settings::targetHistoryLength = 10;

namespace {
constexpr bool app = false;
constexpr bool product = true;
} // namespace

// clang-format off
QString Settings::exportPath() { return read(exportPathKey, defaultVorlixLibraryPath(), app); }
void Settings::setExportPath(QString const& v) { write(exportPathKey, v, app); }
QString Settings::projectPath() { return read(projectPathKey, defaultProjectPath(), app); }
void Settings::setProjectPath(QString const& v) { write(projectPathKey, v, app); }
QString Settings::audioRecordPath() { return read(audioRecordPathKey, defaultAudioRecordPath(), app); }
void Settings::setAudioRecordPath(QString const& v) { write(audioRecordPathKey, v, app); }
QString Settings::stabilizedFilePath() { return read(stabilizedFilePathKey, defaultStabilizedFilePath(), app); }
void Settings::setStabilizedFilePath(QString const& v) { write(stabilizedFilePathKey, v, app); }
QString Settings::downloadableResourcesPath() { return read(downloadableResourcesPathKey, defaultDownloadableResourcesPath(), app); }
void Settings::setDownloadableResourcesPath(QString const& v) { write(downloadableResourcesPathKey, v, app); }
QString Settings::lastAddMediaPath() { return read(lastAddMediaPathKey, lastAddMediaPathDefault, app); }
void Settings::setLastAddMediaPath(QString const& v) { write(lastAddMediaPathKey, v, app); }
QString Settings::lastAddVideoPath() { return read(lastAddVideoPathKey, lastAddVideoPathDefault, app); }
void Settings::setLastAddVideoPath(QString const& v) { write(lastAddVideoPathKey, v, app); }
QString Settings::lastAddImagePath() { return read(lastAddImagePathKey, lastAddImagePathDefault, app); }
void Settings::setLastAddImagePath(QString const& v) { write(lastAddImagePathKey, v, app); }
QString Settings::lastAddAudioPath() { return read(lastAddAudioPathKey, lastAddAudioPathDefault, app); }
void Settings::setLastAddAudioPath(QString const& v) { write(lastAddAudioPathKey, v, app); }
QString Settings::lastAddDirectoryPath() { return read(lastAddDirectoryPathKey, lastAddDirectoryPathDefault, app); }
void Settings::setLastAddDirectoryPath(QString const& v) { write(lastAddDirectoryPathKey, v, app); }
QString Settings::lastAddImageDirectoryPath() { return read(lastAddImageDirectoryPathKey, lastAddImageDirectoryPathDefault, app); }
void Settings::setLastAddImageDirectoryPath(QString const& v) { write(lastAddImageDirectoryPathKey, v, app); }
std::string Settings::targetHistory() { return read(targetHistoryKey, targetHistoryDefault, app); }
void Settings::setTargetHistory(std::string const& v) { write(targetHistoryKey, v, app); }
QString Settings::lastTarget() { return read(lastTargetKey, lastTargetDefault, app); }
void Settings::setLastTarget(QString const& v) { write(lastTargetKey, v, app); }
std::string Settings::recentProjects() { return read(recentProjectsKey, recentProjectsDefault, app); }
void Settings::setRecentProjects(std::string const& v) { write(recentProjectsKey, v, app); }
std::string Settings::lastUsedPresetGroup() { return read(lastUsedPresetGroupKey, lastUsedPresetGroupDefault, app); }
void Settings::setLastUsedPresetGroup(std::string const& v) { write(lastUsedPresetGroupKey, v, app); }
std::string Settings::lastUsedPresetId() { return read(lastUsedPresetIdKey, lastUsedPresetIdDefault, app); }
void Settings::setLastUsedPresetId(std::string const& v) { write(lastUsedPresetIdKey, v, app); }
bool Settings::openOutputAfterExport() { return read(openOutputAfterExportKey, openOutputAfterExportDefault, app); }
void Settings::setOpenOutputAfterExport(bool const& v) { write(openOutputAfterExportKey, v, app); }
bool Settings::dontShowStartDialog() { return read(dontShowStartDialogKey, dontShowStartDialogDefault, app); }
void Settings::setDontShowStartDialog(bool const& v) { write(dontShowStartDialogKey, v, app); }
bool Settings::keepVideoAspect() { return read(keepVideoAspectKey, keepVideoAspectDefault, app); }
void Settings::setKeepVideoAspect(bool const& v) { write(keepVideoAspectKey, v, app); }
bool Settings::notificationsEnabled() { return read(notificationsEnabledKey, notificationsEnabledDefault, app); }
void Settings::setNotificationsEnabled(bool const& v) { write(notificationsEnabledKey, v, app); }
bool Settings::autoUpdate() { return read(autoUpdateKey, autoUpdateDefault, product); }
void Settings::setCheckForUpdates(bool const& v) { write(autoUpdateKey, v, product); }
bool Settings::sendStatistics() { return read(sendStatisticsKey, sendStatisticsDefault, product); }
void Settings::setSendStatistics(bool const& v) { write(sendStatisticsKey, v, product); }
QByteArray Settings::mainWindowGeometry() { return read(mainWindowGeometryKey, byteArrayDefault, app); }
void Settings::setMainWindowGeometry(QByteArray const& v) { write(mainWindowGeometryKey, v, app); }
QByteArray Settings::mainWindowState() { return read(mainWindowStateKey, byteArrayDefault, app); }
void Settings::setMainWindowState(QByteArray const& v) { write(mainWindowStateKey, v, app); }
QByteArray Settings::splitterMainGeometry() { return read(splitterMainGeometryKey, byteArrayDefault, app); }
void Settings::setSplitterMainGeometry(QByteArray const& v) { write(splitterMainGeometryKey, v, app); }
QByteArray Settings::splitterMainState() { return read(splitterMainStateKey, byteArrayDefault, app); }
void Settings::setSplitterMainState(QByteArray const& v) { write(splitterMainStateKey, v, app); }
QByteArray Settings::splitterTopPanelGeometry() { return read(splitterTopPanelGeometryKey, byteArrayDefault, app); }
void Settings::setSplitterTopPanelGeometry(QByteArray const& v) { write(splitterTopPanelGeometryKey, v, app); }
QByteArray Settings::splitterTopPanelState() { return read(splitterTopPanelStateKey, byteArrayDefault, app); }
void Settings::setSplitterTopPanelState(QByteArray const& v) { write(splitterTopPanelStateKey, v, app); }
std::string Settings::audioRecordFormat() { return read(audioRecordFormatKey, audioRecordFormatDefault, app); }
void Settings::setAudioRecordFormat(std::string const& v) { write(audioRecordFormatKey, v, app); }
std::string Settings::audioRecordCodec() { return read(audioRecordCodecKey, audioRecordCodecDefault, app); }
void Settings::setAudioRecordCodec(std::string const& v) { write(audioRecordCodecKey, v, app); }
std::string Settings::freezedFileFormat() { return read(freezedFileFormatKey, freezedFileFormatDefault, app); }
void Settings::setfreezedFileFormat(std::string const& v) { write(freezedFileFormatKey, v, app); }
QStringList Settings::achievedTutorials() { return read(achievedTutorialsKey, achievedTutorialsDefault, app); }
void Settings::setAchievedTutorials(QStringList const& v) { write(achievedTutorialsKey, v, app); }
// clang-format on

namespace {

std::string favoritesKeyOf(const QString& collection)
{
    // The identifier is put in unchanged, so "%1" inside it stays as it is.
    QString key = QString::fromUtf8(Settings::favoritesKey.c_str());
    key.replace(QStringLiteral("%1"), collection);
    return Vorlix::Util::QStringToUtf8(key);
}

} // namespace

QStringList Settings::favoriteItems(QString collection)
{
    return read(favoritesKeyOf(collection), QStringList(), app);
}

void Settings::setFavoriteItems(QString collection, QStringList items)
{
    write(favoritesKeyOf(collection), items, app);
}

bool Settings::softwareOpengl()
{
    return Vorlix::App::OpenglSwitchHelper::currentType() == Vorlix::App::OpenglSwitchHelper::Software;
}

void Settings::setSoftwareOpengl(bool software)
{
    if (softwareOpengl() == software)
        return;
    QTimer::singleShot(0, [software] {
        Vorlix::App::OpenglSwitchHelper helper(Vorlix::App::Application::GetMainWindow());
        helper.requireSwitch(
            software ? Vorlix::App::OpenglSwitchHelper::Software : Vorlix::App::OpenglSwitchHelper::Hardware);
        auto quit = [] {
            auto* application = Vorlix::App::Application::instance();
            return application ? application->TryToQuit() : false;
        };
        if (helper.applyRequiredSwitch(quit, 0, 2)) {
            if (auto* application = Vorlix::App::Application::instance())
                application->TryToRestart(Vorlix::Enums::Silent, QString());
        }
    });
}

QString Settings::productName()
{
    const auto customization = Vorlix::App::Application::GetCustomizationManager();
    return customization ? Vorlix::Util::Utf8ToQString(customization->GetProductNameWithOrganization()) : QString();
}
