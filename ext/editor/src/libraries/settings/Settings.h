#pragma once

#include <QByteArray>
#include <QFont>
#include <QString>
#include <QStringList>

#include <string>

namespace Configuration {

// Name of the product's folder inside the user's videos and music folders.
extern const char* const productDataFolder;

} // namespace Configuration

// The editor's persisted preferences, default folders, resource paths and generated file names.
// Every operation reads or writes the stores at the moment it is called; nothing is cached.
class Settings
{
public:
    Settings() = delete;

    enum Notifications { NotificationFinish = 0, NotificationError = 1 };

    // --- keys ---
    static const std::string exportPathKey;
    static const std::string projectPathKey;
    static const std::string audioRecordPathKey;
    static const std::string stabilizedFilePathKey;
    static const std::string downloadableResourcesPathKey;
    static const std::string lastAddMediaPathKey;
    static const std::string lastAddVideoPathKey;
    static const std::string lastAddImagePathKey;
    static const std::string lastAddAudioPathKey;
    static const std::string lastAddDirectoryPathKey;
    static const std::string lastAddImageDirectoryPathKey;
    static const std::string targetHistoryKey;
    static const std::string lastTargetKey;
    static const std::string recentProjectsKey;
    static const std::string lastUsedPresetGroupKey;
    static const std::string lastUsedPresetIdKey;
    static const std::string openOutputAfterExportKey;
    static const std::string dontShowStartDialogKey;
    static const std::string keepVideoAspectKey;
    static const std::string notificationsEnabledKey;
    static const std::string autoUpdateKey;
    static const std::string sendStatisticsKey;
    static const std::string mainWindowGeometryKey;
    static const std::string mainWindowStateKey;
    static const std::string splitterMainGeometryKey;
    static const std::string splitterMainStateKey;
    static const std::string splitterTopPanelGeometryKey;
    static const std::string splitterTopPanelStateKey;
    static const std::string audioRecordFormatKey;
    static const std::string audioRecordCodecKey;
    static const std::string freezedFileFormatKey;
    static const std::string achievedTutorialsKey;
    // "%1" is the collection identifier.
    static const std::string favoritesKey;

    // --- fixed defaults ---
    static const QString lastAddMediaPathDefault;
    static const QString lastAddVideoPathDefault;
    static const QString lastAddImagePathDefault;
    static const QString lastAddAudioPathDefault;
    static const QString lastAddDirectoryPathDefault;
    static const QString lastAddImageDirectoryPathDefault;
    static const std::string targetHistoryDefault;
    static const QString lastTargetDefault;
    static const std::string recentProjectsDefault;
    static const std::string lastUsedPresetGroupDefault;
    static const std::string lastUsedPresetIdDefault;
    static const bool openOutputAfterExportDefault;
    static const bool dontShowStartDialogDefault;
    static const bool keepVideoAspectDefault;
    static const bool notificationsEnabledDefault;
    static const bool autoUpdateDefault;
    static const bool sendStatisticsDefault;
    static const QByteArray byteArrayDefault;
    static const std::string audioRecordFormatDefault;
    static const std::string audioRecordCodecDefault;
    static const std::string freezedFileFormatDefault;
    static const QStringList achievedTutorialsDefault;

    // Number of output destinations kept in "targetHistory".
    static const int targetHistoryLength;

    // --- accessors ---
    static QString exportPath();
    static void setExportPath(QString const& value);
    static QString projectPath();
    static void setProjectPath(QString const& value);
    static QString audioRecordPath();
    static void setAudioRecordPath(QString const& value);
    static QString stabilizedFilePath();
    static void setStabilizedFilePath(QString const& value);
    static QString downloadableResourcesPath();
    static void setDownloadableResourcesPath(QString const& value);
    static QString lastAddMediaPath();
    static void setLastAddMediaPath(QString const& value);
    static QString lastAddVideoPath();
    static void setLastAddVideoPath(QString const& value);
    static QString lastAddImagePath();
    static void setLastAddImagePath(QString const& value);
    static QString lastAddAudioPath();
    static void setLastAddAudioPath(QString const& value);
    static QString lastAddDirectoryPath();
    static void setLastAddDirectoryPath(QString const& value);
    static QString lastAddImageDirectoryPath();
    static void setLastAddImageDirectoryPath(QString const& value);
    static std::string targetHistory();
    static void setTargetHistory(std::string const& value);
    static QString lastTarget();
    static void setLastTarget(QString const& value);
    static std::string recentProjects();
    static void setRecentProjects(std::string const& value);
    static std::string lastUsedPresetGroup();
    static void setLastUsedPresetGroup(std::string const& value);
    static std::string lastUsedPresetId();
    static void setLastUsedPresetId(std::string const& value);
    static bool openOutputAfterExport();
    static void setOpenOutputAfterExport(bool const& value);
    static bool dontShowStartDialog();
    static void setDontShowStartDialog(bool const& value);
    static bool keepVideoAspect();
    static void setKeepVideoAspect(bool const& value);
    static bool notificationsEnabled();
    static void setNotificationsEnabled(bool const& value);
    static bool autoUpdate();
    static void setCheckForUpdates(bool const& value);
    static bool sendStatistics();
    static void setSendStatistics(bool const& value);
    static QByteArray mainWindowGeometry();
    static void setMainWindowGeometry(QByteArray const& value);
    static QByteArray mainWindowState();
    static void setMainWindowState(QByteArray const& value);
    static QByteArray splitterMainGeometry();
    static void setSplitterMainGeometry(QByteArray const& value);
    static QByteArray splitterMainState();
    static void setSplitterMainState(QByteArray const& value);
    static QByteArray splitterTopPanelGeometry();
    static void setSplitterTopPanelGeometry(QByteArray const& value);
    static QByteArray splitterTopPanelState();
    static void setSplitterTopPanelState(QByteArray const& value);
    static std::string audioRecordFormat();
    static void setAudioRecordFormat(std::string const& value);
    static std::string audioRecordCodec();
    static void setAudioRecordCodec(std::string const& value);
    static std::string freezedFileFormat();
    static void setfreezedFileFormat(std::string const& value);
    static QStringList achievedTutorials();
    static void setAchievedTutorials(QStringList const& value);
    static QStringList favoriteItems(QString collection);
    static void setFavoriteItems(QString collection, QStringList items);

    // The OpenGL implementation is kept by the OpenGL switch, not in the stores.
    static bool softwareOpengl();
    // Switches on the next pass of the event loop and restarts the editor when the switch needs it.
    static void setSoftwareOpengl(bool software);

    static QString productName();

    // --- fixed names ---
    static const std::string vorlixLibrary;
    static const QString projectDirectory;
    static const QString audioRecordDirectory;
    static const QString resourcesDirectory;
    static const QString stabilizedFileDirectory;
    static const QString countDownPadImage;
    static const QString packageExtenstion;
    // Font of the countdown digits (Verdana, 60 pt); made on first use, after the application exists.
    static const QFont& countDownFont();

    // --- default folders (native separators) ---
    static QString defaultVorlixLibraryPath();
    static QString defaultProjectPath();
    static QString defaultAudioRecordPath();
    static QString defaultStabilizedFilePath();
    static QString defaultDownloadableResourcesPath();

    // --- shared data folders ---
    static QString userOverlaysPath();
    static QString packageDeploymentPath();

    // --- resource paths ---
    static std::string presetFilePath();
    static std::string presetOrderFilePath();
    static std::string transitionPreviewImageAPath();
    static std::string transitionPreviewImageBPath();
    static std::string titlePreviewImagePath();
    static std::string calloutPreviewImagePath();
    static std::string effectPreviewImagePath();
    static std::string audioPreviewImagePath();
    static std::string panZoomPreviewImagePath();
    static QString stockTitlesSvgPath();
    static QString stockCalloutsSvgPath();
    static QString stockStickersSvgPath();
    static QString stockImportsPath();
    static QString blurMasksPath();
    static QString flyingObjectsPath();
    static QString stockMusicPath();
    static QString stockAudioPath();
    static QString stockVideoPath();
    static QString stockBackgroundsPath();
    static QString notificationFile(Notifications which);
    static QString countDownImagePath();
    static QFont countFiguresDownFont();
    static QString contentPackageExtension();

    // --- project files ---
    static QString projectNameDefault();
    static QStringList supportedProjectFileExtensions();
    static QString projectFileExtension();
    static QString projectFileSaveFilter();
    static QString projectFileOpenFilter();

    // --- generated names: the full path of a file that does not exist yet; nothing is created or
    // reserved, so two calls with no new file between them give the same name ---
    static QString generateAudioRecordFilePath();
    static QString generateFreezedFilePath(QString source);
    static QString generateStabilizedFilePath(QString source, QString extension);

    // The largest number captured by the first group of pattern in any of names; 0 when none matches.
    static int extractVaryingNumber(const QStringList& names, const QString& pattern);
};
