#include "Filesystem.h"

#include "Dialog.h"

#include <Settings.h>
#include <formatconf/FileFormats.h>
#include <formatconf/PropertySerializer.h>
#include <libApplication/Application.h>
#include <libVQtUi/StandardDialogs.h>
#include <libVQtUtil/FileExplorer.h>
#include <libVQtUtil/PathOperations.h>
#include <libVQtUtil/StandardPaths.h>
#include <libVQtUtil/StringConversion.h>
#include <localekit/LocalizationManager.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QObject>
#include <QRegularExpression>

#include <utility>

using Vorlix::App::Application;
using Vorlix::Conf::FileFormats;
using Vorlix::Gui::StandardDialogs;

namespace Filesystem {

namespace {

const QString kCaptureProjectSuffix = QStringLiteral("vtwproj");

QSet<QString> lowerDvdExtensions()
{
    QSet<QString> result;
    for (const std::string& extension : Vorlix::Conf::GetSupportedFormatExtensions(FileFormats::GROUP_DVD))
        result.insert(Vorlix::Util::Utf8ToQString(extension).toLower());
    return result;
}

QString startFolder(const QString& remembered, const QString& fallback)
{
    return remembered.isEmpty() ? fallback : remembered;
}

// Moves the capture projects to the end by swapping each one, from the front, with the nearest
// other entry from the back; returns where they begin.
int partitionCaptureProjects(QStringList& files)
{
    auto isProject = [](const QString& file) { return QFileInfo(file).suffix() == kCaptureProjectSuffix; };
    int first = 0;
    int last = files.size();
    while (true) {
        while (first != last && !isProject(files[first]))
            ++first;
        if (first == last)
            break;
        --last;
        while (first != last && isProject(files[last]))
            --last;
        if (first == last)
            break;
        files.swapItemsAt(first, last);
        ++first;
    }
    return first;
}

} // namespace

namespace Details {

QStringList getGroupExtList(std::string const& group)
{
    const QSet<QString> dvd = lowerDvdExtensions();
    QStringList patterns;
    for (const std::string& extension : Vorlix::Conf::GetSupportedFormatExtensions(group)) {
        const QString text = Vorlix::Util::Utf8ToQString(extension);
        if (!dvd.contains(text.toLower()))
            patterns << QStringLiteral("*.%1").arg(text);
    }
    return patterns;
}

QString getGroupExtFilter(std::string const& group)
{
    const QString name = Vorlix::Util::Utf8ToQString(
        Vorlix::Core::GetLocalizationManager()->Translate(Vorlix::Conf::GetFormatGroupName(group)));
    const QString hint = Vorlix::Util::Utf8ToQString(Vorlix::Conf::GetFormatExtentionTip(group));
    QString filter = name + QStringLiteral(" (");
    if (!hint.isEmpty())
        filter += hint + QStringLiteral(") (");
    return filter + getGroupExtList(group).join(QLatin1Char(' ')) + QLatin1Char(')');
}

QString getExtFilterForDialog(std::vector<std::string> const& groups)
{
    QString filter;
    for (const std::string& group : groups)
        filter += getGroupExtFilter(group) + QStringLiteral(";;");
    return filter + QObject::tr("All Files") + QStringLiteral(" (*.*)");
}

QStringList filterFilesFromDVD(QStringList& files)
{
    const QSet<QString> dvd = lowerDvdExtensions();
    QStringList taken;
    QStringList kept;
    for (const QString& file : std::as_const(files)) {
        if (dvd.contains(QFileInfo(file).suffix().toLower()))
            taken << file;
        else
            kept << file;
    }
    files = kept;
    return taken;
}

std::string serialize(QStringList list, std::string const& name)
{
    Vorlix::Core::Property root(name);
    int index = 0;
    for (const QString& item : std::as_const(list)) {
        // Children are unnamed; a passing unique name keeps SetChild from replacing the previous one.
        root.SetChild("\x1f" + std::to_string(index++), Vorlix::Util::QStringToUtf8(item)).SetName(std::string());
    }
    return Vorlix::Core::PropertySerializer::Serialize(root);
}

QStringList deserialize(std::string const& text)
{
    QStringList list;
    if (text.empty())
        return list;
    Vorlix::Core::Property root;
    // A reading error keeps the entries read before it.
    Vorlix::Core::PropertySerializer::Deserialize(text, root);
    for (const Vorlix::Core::Property& child : root.GetChildren()) {
        if (const auto value = child.GetString(); value && std::holds_alternative<std::string>(child.GetValue()))
            list << Vorlix::Util::Utf8ToQString(*value);
    }
    return list;
}

} // namespace Details

using namespace Details;

QString moviesLocation()
{
    return Vorlix::Util::GetStandardPath(QStandardPaths::MoviesLocation);
}

QString musicLocation()
{
    return Vorlix::Util::GetStandardPath(QStandardPaths::MusicLocation);
}

QString picturesLocation()
{
    return Vorlix::Util::GetStandardPath(QStandardPaths::PicturesLocation);
}

QStringList videoExtensions()
{
    static const QStringList patterns = getGroupExtList(FileFormats::GROUP_ALL_VIDEO);
    return patterns;
}

QStringList pictureExtensions()
{
    static const QStringList patterns = getGroupExtList(FileFormats::GROUP_ALL_IMAGES);
    return patterns;
}

QStringList musicExtensions()
{
    static const QStringList patterns = getGroupExtList(FileFormats::GROUP_ALL_AUDIO);
    return patterns;
}

QStringList supportedClipFileExtensions()
{
    static const QStringList patterns = videoExtensions() + pictureExtensions() + musicExtensions();
    return patterns;
}

QStringList openFiles(int kinds)
{
    std::vector<std::string> groups;
    if (kinds & 1)
        groups.push_back(FileFormats::GROUP_ALL_VIDEO);
    if (kinds & 4)
        groups.push_back(FileFormats::GROUP_ALL_IMAGES);
    if (kinds & 2)
        groups.push_back(FileFormats::GROUP_ALL_AUDIO);

    QString folder;
    QString caption;
    void (*remember)(QString const&) = nullptr;
    switch (kinds) {
    case 4:
        folder = startFolder(Settings::lastAddImagePath(), picturesLocation());
        remember = &Settings::setLastAddImagePath;
        caption = QObject::tr("Open Image Files");
        break;
    case 2:
        folder = startFolder(Settings::lastAddAudioPath(), musicLocation());
        remember = &Settings::setLastAddAudioPath;
        caption = QObject::tr("Open Audio Files");
        break;
    case 1:
        folder = startFolder(Settings::lastAddVideoPath(), moviesLocation());
        remember = &Settings::setLastAddVideoPath;
        caption = QObject::tr("Open Video Files");
        break;
    default:
        folder = startFolder(Settings::lastAddMediaPath(), moviesLocation());
        remember = &Settings::setLastAddMediaPath;
        caption = QObject::tr("Open Media Files");
        break;
    }

    QString prefix;
    if (kinds == 3 || kinds == 5 || kinds == 6 || kinds == 7) {
        QString hint;
        switch (kinds) {
        case 3:
            hint = QStringLiteral(" (*.mp4;*.avi;*.mp3;...)");
            break;
        case 5:
            hint = QStringLiteral(" (*.mp4;*.avi;*.jpeg;...)");
            break;
        case 6:
            hint = QStringLiteral(" (*.jpeg;*.png;*.mp3;...)");
            break;
        default:
            hint = QStringLiteral(" (*.mp4;*.jpeg;*.mp3;...)");
            break;
        }
        QStringList patterns;
        for (const std::string& group : groups)
            patterns << getGroupExtList(group).join(QLatin1Char(' '));
        prefix = QObject::tr("Media Files") + hint + QLatin1Char('(') + patterns.join(QLatin1Char(' '));
        if (kinds == 7)
            prefix += QStringLiteral(" *.") + kCaptureProjectSuffix;
        prefix += QStringLiteral(");;");
    }

    const QStringList files = openFilesForGroups(groups, caption, folder, prefix);
    if (!files.isEmpty())
        remember(QFileInfo(files.first()).absolutePath());
    return files;
}

QStringList openFilesForGroups(
    std::vector<std::string> const& groups, QString caption, QString folder, QString filterPrefix)
{
    QStringList files = StandardDialogs::getOpenFileNames(Application::GetMainWindow(), caption, folder,
        filterPrefix + getExtFilterForDialog(groups), nullptr, QFileDialog::HideNameFilterDetails);
    const QStringList dvd = filterFilesFromDVD(files);
    if (!dvd.isEmpty()) {
        QStringList shown;
        for (const QString& file : dvd)
            shown << file.toHtmlEscaped();
        Dialog::showWarning(
            QObject::tr("Failed to open files"), QObject::tr("Cannot open files: ") + shown.join(QStringLiteral(", ")));
    }

    const int projectsBegin = partitionCaptureProjects(files);
    const QStringList projects = files.mid(projectsBegin);
    files.erase(files.begin() + projectsBegin, files.end());
    for (const QString& project : projects) {
        for (const QFileInfo& recording : QDir(project).entryInfoList(QStringList {QStringLiteral("*.vrec")}))
            files << recording.filePath();
    }
    return files;
}

QStringList openStockedAudioFiles(QString folder)
{
    QString selected = getGroupExtFilter(FileFormats::GROUP_ALL_AUDIO) + QLatin1Char(';');
    return StandardDialogs::getOpenFileNames(Application::GetMainWindow(), QObject::tr("Open Audio Files"), folder,
        getExtFilterForDialog({FileFormats::GROUP_ALL_AUDIO}), &selected, QFileDialog::HideNameFilterDetails);
}

QStringList parseDirectory(QString folder)
{
    // A long scan keeps the window drawn between folders.
    QCoreApplication::processEvents();
    const QDir dir(folder);
    QStringList files;
    for (const QFileInfo& file : dir.entryInfoList(supportedClipFileExtensions(), QDir::Files | QDir::NoSymLinks))
        files << file.filePath();
    for (const QFileInfo& sub : dir.entryInfoList(QDir::Dirs | QDir::NoSymLinks | QDir::NoDotAndDotDot))
        files << parseDirectory(sub.filePath());
    return files;
}

QStringList openDirectory()
{
    const QString start = startFolder(Settings::lastAddDirectoryPath(), moviesLocation());
    const QString folder = StandardDialogs::getExistingDirectory(
        Application::GetMainWindow(), QObject::tr("Open Folder"), start, QFileDialog::ShowDirsOnly);
    if (folder.isEmpty())
        return {};
    Settings::setLastAddDirectoryPath(QFileInfo(folder).absolutePath());
    return parseDirectory(folder);
}

QStringList openDirectoryAllImages()
{
    const QString start = startFolder(Settings::lastAddImageDirectoryPath(), picturesLocation());
    const QString folder = StandardDialogs::getExistingDirectory(
        Application::GetMainWindow(), QObject::tr("Open Folder"), start, QFileDialog::ShowDirsOnly);
    if (folder.isEmpty())
        return {};
    Settings::setLastAddImageDirectoryPath(QFileInfo(folder).absolutePath());
    QSet<QString> images;
    for (const std::string& extension : Vorlix::Conf::GetSupportedFormatExtensions(FileFormats::GROUP_ALL_IMAGES))
        images.insert(Vorlix::Util::Utf8ToQString(extension).toLower());
    QStringList files;
    for (const QString& file : parseDirectory(folder)) {
        if (images.contains(QFileInfo(file).suffix().toLower()))
            files << cleanPath(file);
    }
    return files;
}

QString openProject(QString folder)
{
    if (folder.isEmpty())
        folder = Settings::projectPath();
    QDir().mkpath(folder);
    QString filter = QObject::tr("Project files (%1)").arg(Settings::projectFileOpenFilter());
    QString selected = filter;
    return cleanPath(StandardDialogs::getOpenFileName(Application::GetMainWindow(), QObject::tr("Open Project"), folder,
        filter, &selected, QFileDialog::HideNameFilterDetails));
}

QString saveProject(QString path)
{
    const QString filter = QObject::tr("Project files (%1)").arg(Settings::projectFileSaveFilter());
    const QString folder = Settings::projectPath();
    QDir().mkpath(folder);
    QString proposed = path;
    if (proposed.isEmpty()) {
        proposed = QStringLiteral("%1%2%3.%4")
                       .arg(folder, QString(QDir::separator()), Settings::projectNameDefault(),
                           Settings::projectFileExtension());
    }
    proposed = cleanPath(proposed);
    QString selected = filter;
    return StandardDialogs::getSaveFileName(Application::GetMainWindow(), QObject::tr("Save Project"), proposed, filter,
        &selected, QFileDialog::HideNameFilterDetails);
}

QString browseDirectory(QString path)
{
    return cleanPath(StandardDialogs::getExistingDirectory(
        Application::GetMainWindow(), QObject::tr("Select Folder"), closestPath(path), QFileDialog::ShowDirsOnly));
}

void showFile(QString path)
{
    Vorlix::Util::ExploreSingleFile(path);
}

QString cleanPath(QString path)
{
    return QDir::toNativeSeparators(QDir::cleanPath(path)).trimmed();
}

QStringList cleanPath(QStringList paths)
{
    QStringList cleaned;
    for (const QString& path : std::as_const(paths))
        cleaned << cleanPath(path);
    return cleaned;
}

QString closestPath(QString path)
{
    const QString cleaned = cleanPath(path);
    if (cleaned.isEmpty())
        return QString();
    const QStringList parts = cleaned.split(QDir::separator(), Qt::KeepEmptyParts);
    // The first part of an absolute path is empty: the walk starts at the root.
    QDir current(parts.first().isEmpty() ? QDir::rootPath() : parts.first());
    for (int i = 1; i < parts.size() && current.exists(); ++i) {
        if (!current.cd(parts[i]))
            break;
    }
    return cleanPath(current.absolutePath());
}

bool isPathValid(QString path, QString* error)
{
    return Vorlix::Util::IsThisPathValid(path, error);
}

QStringList extractFiles(QStringList const& paths, QSet<QString> const& suffixes)
{
    QStringList files;
    for (const QString& path : paths) {
        if (suffixes.contains(QFileInfo(path).suffix()))
            files << path;
    }
    return files;
}

QStringList extractProjectFiles(QStringList paths)
{
    const QStringList extensions = Settings::supportedProjectFileExtensions();
    return extractFiles(paths, QSet<QString>(extensions.begin(), extensions.end()));
}

QStringList recentProjects()
{
    QStringList projects;
    for (const QString& path : extractProjectFiles(deserialize(Settings::recentProjects()))) {
        if (QFileInfo::exists(path))
            projects << cleanPath(path);
    }
    return projects;
}

void saveRecentProjects(QStringList paths)
{
    Settings::setRecentProjects(serialize(cleanPath(paths), "recent"));
}

QStringList lastUsedOutputDirectories()
{
    return cleanPath(deserialize(Settings::targetHistory()));
}

void saveLastUsedOutputDirectories(QStringList paths)
{
    Settings::setTargetHistory(serialize(cleanPath(paths), "targets"));
}

} // namespace Filesystem
