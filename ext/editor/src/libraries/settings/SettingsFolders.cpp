// Default folders, resource paths, project file names and generated names of Settings.
#include "Settings.h"

#include <libApplication/Application.h>
#include <libApplication/ICustomizationManager.h>
#include <libApplication/Platform.h>
#include <libVQtUtil/StandardPaths.h>
#include <libVQtUtil/StringConversion.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>

namespace {

// Builds distributed through the platform's application store name their library folder after the product.
constexpr bool kAppStoreBuild = false;

QString customizationText(std::string (Vorlix::App::ICustomizationManager::*getter)() const)
{
    const auto customization = Vorlix::App::Application::GetCustomizationManager();
    return customization ? Vorlix::Util::Utf8ToQString(((*customization).*getter)()) : QString();
}

QString productFolder(QStandardPaths::StandardLocation location, const QString& subFolder)
{
    const QString path = Vorlix::Util::GetStandardPath(location) + QDir::separator()
        + QString::fromUtf8(Configuration::productDataFolder) + QDir::separator() + subFolder;
    return QDir::toNativeSeparators(QDir::cleanPath(path));
}

QString resourcesFolder()
{
    return Vorlix::Util::Utf8ToQString(Vorlix::App::GetPathToResources().string());
}

std::string resourceFile(const char* relativeName)
{
    const QString path = QDir(resourcesFolder()).absoluteFilePath(QString::fromUtf8(relativeName));
    return Vorlix::Util::QStringToUtf8(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
}

QString sharedDataFolder(const QString& leaf)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QDir::separator()
        + customizationText(&Vorlix::App::ICustomizationManager::GetOrganizationName) + QStringLiteral("/SharedData/")
        + customizationText(&Vorlix::App::ICustomizationManager::GetApplicationName) + leaf;
}

QString joined(const QString& folder, const QString& name)
{
    return folder + QDir::separator() + name;
}

// Folder entries whose names match a wildcard pattern, letter case ignored, sorted by name.
QStringList filesMatching(const QString& folder, const QString& wildcard)
{
    return QDir(folder).entryList(QStringList {wildcard}, QDir::Files, QDir::Name);
}

} // namespace

const std::string Settings::vorlixLibrary = "Vorlix Library";
const QString Settings::projectDirectory = QStringLiteral("Projects");
const QString Settings::audioRecordDirectory = QStringLiteral("Recorded Audio");
const QString Settings::resourcesDirectory = QStringLiteral("Media Content");
const QString Settings::stabilizedFileDirectory = QStringLiteral("Stabilized");
const QString Settings::countDownPadImage = QStringLiteral(":/icons/Player/countdownPad.png");
const QString Settings::packageExtenstion = QStringLiteral("*.vpack");

const QFont& Settings::countDownFont()
{
    static const QFont font(QStringLiteral("Verdana"), 60, -1, false);
    return font;
}

QString Settings::defaultVorlixLibraryPath()
{
    const std::string name = kAppStoreBuild ? std::string(Configuration::productDataFolder) : vorlixLibrary;
    return QDir::toNativeSeparators(QDir::cleanPath(Vorlix::Util::GetVorlixLibraryPath(name)));
}

QString Settings::defaultProjectPath()
{
    return productFolder(QStandardPaths::MoviesLocation, projectDirectory);
}

QString Settings::defaultAudioRecordPath()
{
    return productFolder(QStandardPaths::MusicLocation, audioRecordDirectory);
}

QString Settings::defaultStabilizedFilePath()
{
    return productFolder(QStandardPaths::MoviesLocation, stabilizedFileDirectory);
}

QString Settings::defaultDownloadableResourcesPath()
{
    return productFolder(QStandardPaths::MoviesLocation, resourcesDirectory);
}

QString Settings::userOverlaysPath()
{
    return sharedDataFolder(QStringLiteral("/UserOverlays/"));
}

QString Settings::packageDeploymentPath()
{
    return sharedDataFolder(QStringLiteral("/Packages/"));
}

// clang-format off
std::string Settings::presetFilePath() { return resourceFile("Presets-utf8-klipwerk.json"); }
std::string Settings::presetOrderFilePath() { return resourceFile("PresetsOrder-utf8-klipwerk.json"); }
std::string Settings::transitionPreviewImageAPath() { return resourceFile("resources/samples/transitionPreview1.png"); }
std::string Settings::transitionPreviewImageBPath() { return resourceFile("resources/samples/transitionPreview2.png"); }
std::string Settings::titlePreviewImagePath() { return resourceFile("resources/samples/titlePreview.png"); }
std::string Settings::calloutPreviewImagePath() { return resourceFile("resources/samples/calloutPreview.png"); }
std::string Settings::effectPreviewImagePath() { return resourceFile("resources/samples/effectPreview.png"); }
std::string Settings::audioPreviewImagePath() { return resourceFile("resources/samples/audioPlayerPreview.png"); }
std::string Settings::panZoomPreviewImagePath() { return resourceFile("resources/samples/panZoomPreview.png"); }
QString Settings::stockTitlesSvgPath() { return resourcesFolder() + QStringLiteral("/resources/samples/stock/titles/"); }
QString Settings::stockCalloutsSvgPath() { return resourcesFolder() + QStringLiteral("/resources/samples/stock/callouts/"); }
QString Settings::stockStickersSvgPath() { return resourcesFolder() + QStringLiteral("/resources/samples/stock/stickers/"); }
QString Settings::stockImportsPath() { return resourcesFolder() + QStringLiteral("/resources/samples/stock/imports/"); }
QString Settings::blurMasksPath() { return resourcesFolder() + QStringLiteral("/resources/samples/stock/blurMasks/"); }
QString Settings::flyingObjectsPath() { return resourcesFolder() + QStringLiteral("/resources/samples/stock/flyingObjects/"); }
QString Settings::stockMusicPath() { return QStringLiteral("/Music Library/"); }
QString Settings::stockAudioPath() { return QStringLiteral("/Audio/"); }
QString Settings::stockVideoPath() { return QStringLiteral("/Video/"); }
QString Settings::stockBackgroundsPath() { return QStringLiteral("/Backgrounds/"); }
QString Settings::countDownImagePath() { return countDownPadImage; }
QFont Settings::countFiguresDownFont() { return countDownFont(); }
QString Settings::contentPackageExtension() { return packageExtenstion; }
// clang-format on

QString Settings::notificationFile(Notifications which)
{
    const QString folder = resourcesFolder() + QStringLiteral("/resources/samples/notifications/");
    switch (which) {
    case NotificationFinish:
        return folder + QStringLiteral("finish.wav");
    case NotificationError:
        return folder + QStringLiteral("error.wav");
    }
    return folder;
}

QString Settings::projectNameDefault()
{
    return QCoreApplication::translate("QObject", "New Project");
}

QStringList Settings::supportedProjectFileExtensions()
{
    return customizationText(&Vorlix::App::ICustomizationManager::GetProjectFileExtension)
        .split(QLatin1Char(','), Qt::SkipEmptyParts);
}

QString Settings::projectFileExtension()
{
    const QStringList extensions = supportedProjectFileExtensions();
    return extensions.isEmpty() ? QString() : extensions.first();
}

QString Settings::projectFileSaveFilter()
{
    return QStringLiteral("*.%1").arg(projectFileExtension());
}

QString Settings::projectFileOpenFilter()
{
    return QStringLiteral("*.") + supportedProjectFileExtensions().join(QStringLiteral(" *."));
}

int Settings::extractVaryingNumber(const QStringList& names, const QString& pattern)
{
    const QRegularExpression expression(pattern);
    int result = 0;
    for (const QString& name : names) {
        const QRegularExpressionMatch match = expression.match(name);
        if (!match.hasMatch())
            continue;
        bool ok = false;
        const int number = match.captured(1).toInt(&ok);
        result = std::max(result, ok ? number : 0);
    }
    return result;
}

QString Settings::generateAudioRecordFilePath()
{
    const QString folder = audioRecordPath();
    const QStringList names = filesMatching(folder, QStringLiteral("Rec-*-*-*.*"));
    const int number = extractVaryingNumber(names, QStringLiteral("Rec-(\\d+)-.*"));
    const QString name = QStringLiteral("Rec-%1-%2.%3")
                             .arg(QString::number(number + 1),
                                 QDateTime::currentDateTime().toString(QStringLiteral("yyyy.MM.dd-HH.mm.ss")),
                                 Vorlix::Util::Utf8ToQString(audioRecordFormat()).toLower());
    return joined(folder, name);
}

QString Settings::generateFreezedFilePath(QString source)
{
    const QString base = QFileInfo(source).completeBaseName();
    const QString extension = Vorlix::Util::Utf8ToQString(freezedFileFormat());
    const QString folder = exportPath();
    QStringList names = filesMatching(folder, QStringLiteral("*.%1").arg(extension));
    names.erase(std::remove_if(names.begin(), names.end(),
                    [&](const QString& name) { return !QFileInfo(name).completeBaseName().startsWith(base); }),
        names.end());
    const int number = extractVaryingNumber(
        names, QStringLiteral("%1 \\((\\d+)\\)\\.%2").arg(QRegularExpression::escape(base), extension));
    return joined(folder, QStringLiteral("%1 (%2).%3").arg(base, QString::number(number + 1), extension));
}

QString Settings::generateStabilizedFilePath(QString source, QString extension)
{
    const QString base = QFileInfo(source).baseName();
    const QString folder = stabilizedFilePath();
    // The base name is taken literally; only "-*.*" after it is a wildcard.
    const QRegularExpression wildcard(QStringLiteral("^%1-.*\\..*$").arg(QRegularExpression::escape(base)),
        QRegularExpression::CaseInsensitiveOption);
    QStringList names;
    for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name)) {
        if (wildcard.match(name).hasMatch())
            names << name;
    }
    const int number = extractVaryingNumber(names, QRegularExpression::escape(base) + QStringLiteral("-(\\d+).*"));
    return joined(folder, QStringLiteral("%1-%2.%3").arg(base, QString::number(number + 1), extension));
}
