#pragma once

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

// File dialogs of the editor and the path helpers around them. GUI thread only; every dialog is modal.
namespace Filesystem {

QString moviesLocation();
QString musicLocation();
QString picturesLocation();

// Name patterns ("*.mp4") of the media the editor opens; DVD files are never among them.
QStringList videoExtensions();
QStringList pictureExtensions();
QStringList musicExtensions();
// Video, then picture, then music patterns.
QStringList supportedClipFileExtensions();

// The add-media dialog; kinds is a sum of 1 (video), 2 (audio) and 4 (images).
QStringList openFiles(int kinds);
QStringList openFilesForGroups(
    std::vector<std::string> const& groups, QString caption, QString folder, QString filterPrefix);
QStringList openStockedAudioFiles(QString folder);
// Every media file below folder; symbolic links are not followed.
QStringList parseDirectory(QString folder);
QStringList openDirectory();
QStringList openDirectoryAllImages();
QString openProject(QString folder);
QString saveProject(QString path);
QString browseDirectory(QString path);
// Shows the file in the desktop's file manager.
void showFile(QString path);

QString cleanPath(QString path);
QStringList cleanPath(QStringList paths);
// The deepest existing folder along path.
QString closestPath(QString path);
// False when a folder or file name holds one of : * ? " < > | (a drive prefix at the start aside).
bool isPathValid(QString path, QString* error);
QStringList extractFiles(QStringList const& paths, QSet<QString> const& suffixes);
QStringList extractProjectFiles(QStringList paths);

// Recently used projects that still exist, and the recently used output folders.
QStringList recentProjects();
void saveRecentProjects(QStringList paths);
QStringList lastUsedOutputDirectories();
void saveLastUsedOutputDirectories(QStringList paths);

// Asks the user about each missing file in turn; a file located in a new folder carries the other
// missing files that kept their place relative to it. False when the user aborts.
bool findMissingFiles(QStringList paths, QMap<QString, QString>& replacements);
// The file the user chose as the new place of path; empty when cancelled or of no known media kind.
QString findMissingFile(QString path);

namespace Details {

QStringList getGroupExtList(std::string const& group);
QString getGroupExtFilter(std::string const& group);
QString getExtFilterForDialog(std::vector<std::string> const& groups);
// Takes the DVD files out of files and returns them.
QStringList filterFilesFromDVD(QStringList& files);
std::string serialize(QStringList list, std::string const& name);
QStringList deserialize(std::string const& text);

} // namespace Details

} // namespace Filesystem
