#include "Export/DestinationProvider.h"

#include <Filesystem.h>
#include <Settings.h>
#include <libVQtUtil/FileSystemQueries.h>
#include <libVQtUtil/PathOperations.h>
#include <updatecheck/UpdateManager.h>

#include <QComboBox>
#include <QDir>
#include <QFileInfo>

namespace Export {

namespace {

// The deepest folder along path that exists now.
QString existingAncestor(QString path)
{
    while (!path.isEmpty() && !QFileInfo(path).isDir()) {
        const QString parent = QFileInfo(path).path();
        if (parent == path)
            break;
        path = parent;
    }
    return path;
}

// Removes the folders from path up to, not including, stop while they are empty: the ones an attempt
// made and left empty. A folder that existed before the attempt is never touched.
void removeMadeFolders(QString path, QString const& stop)
{
    while (!path.isEmpty() && path != stop && path.startsWith(stop)) {
        if (QFileInfo(path).isDir() && !QDir().rmdir(path))
            return;
        const QString parent = QFileInfo(path).path();
        if (parent == path)
            return;
        path = parent;
    }
}

} // namespace

DestinationProvider::DestinationProvider(QObject* parent)
    : QObject(parent)
{ }

void DestinationProvider::setComboBox(QComboBox* comboBox)
{
    if (comboBox)
        m_comboBox = comboBox;
}

QString DestinationProvider::path() const
{
    // Trimmed first as well, so that blanks after a final separator do not keep the separator.
    return m_comboBox ? Filesystem::cleanPath(m_comboBox->currentText().trimmed()) : QString();
}

QString DestinationProvider::createPath()
{
    const QString p = path();
    QString error;
    if (!Vorlix::Util::IsThisPathValid(p, &error))
        return error;
    const QString absolute = QDir::cleanPath(QDir(p).absolutePath());
    const QString before = existingAncestor(absolute);
    if (!QDir().mkpath(p)) {
        error = tr("Can not create directory %1").arg(p);
        removeMadeFolders(absolute, before);
    } else if (!Vorlix::Util::CanCreateFileIn(Vorlix::ioPath(absolute.toStdString()))) {
        error = tr("Can not create file in directory %1").arg(p);
        removeMadeFolders(absolute, before);
    }
    return error;
}

void DestinationProvider::commit()
{
    const QString p = path();
    m_directories.prepend(p);
    m_directories.removeAll(Settings::exportPath());
    m_directories.removeDuplicates();
    while (m_directories.size() > historyLength)
        m_directories.removeLast();
    Filesystem::saveLastUsedOutputDirectories(m_directories);
    Settings::setLastTarget(p);
    load();
}

void DestinationProvider::load()
{
    m_directories.clear();
    // A store copy does not offer the folders used before (they may lie outside what it may open).
    if (!Vorlix::App::UpdateManager::IsDistributedThroughStore())
        m_directories = Filesystem::lastUsedOutputDirectories();
    m_directories.prepend(Settings::exportPath());
    const int last = m_directories.indexOf(Settings::lastTarget());
    if (!m_comboBox)
        return;
    m_comboBox->clear();
    m_comboBox->addItems(m_directories);
    m_comboBox->setCurrentIndex(last < 0 ? 0 : last);
}

void DestinationProvider::browse()
{
    const QString chosen = Filesystem::browseDirectory(path());
    if (m_comboBox && !chosen.isEmpty())
        m_comboBox->setEditText(chosen);
}

} // namespace Export
