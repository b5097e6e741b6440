#include "Package/DeployTask.h"

#include "Bundle/ExtractAll.h"
#include "Bundle/PresetBundle.h"
#include "Bundle/ReplaceFolder.h"

#include <boost/exception/diagnostic_information.hpp>
#include <glog/logging.h>

#include <quazip/quazip.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <exception>

namespace Package {

namespace {

// The file entries of the archive, as the extraction names them; -1 when it cannot be read.
int fileEntryCount(QString const& zipPath)
{
    QuaZip zip(zipPath);
    if (!zip.open(QuaZip::mdUnzip))
        return -1;
    QSet<QString> names;
    for (QString name : zip.getFileNameList()) {
        name.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (!name.endsWith(QLatin1Char('/')))
            names.insert(name);
    }
    return names.size();
}

QLatin1String const kStaging(".deploy-");

} // namespace

void removeDeploymentLeftovers(QString const& deploymentFolder)
{
    QDir const folder(deploymentFolder);
    for (QFileInfo const& entry :
        folder.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort)) {
        QString const name = entry.fileName();
        if (!name.startsWith(kStaging) && !Bundle::isSetAsideName(name))
            continue;
        // A link goes alone, never what it points to.
        bool const removed = entry.isDir() && !entry.isSymLink() ? Bundle::remove(entry.filePath())
                                                                  : QFile::remove(entry.filePath());
        if (removed)
            LOG(INFO) << "Removed " << entry.filePath().toStdString() << ", left by a deployment cut short";
        else
            LOG(WARNING) << "Can not remove " << entry.filePath().toStdString() << ", left by a deployment cut short";
    }
}

DeployTask::DeployTask(QString packagePath, QString targetFolder, QString descriptorName)
    : m_packagePath(std::move(packagePath))
    , m_targetFolder(std::move(targetFolder))
    , m_descriptorName(std::move(descriptorName))
{ }

DeployTask::~DeployTask() = default;

void DeployTask::execute(Task::Object::Reporter*)
{
    m_succeeded = false;
    std::string const package = m_packagePath.toStdString();
    QString const parent = QFileInfo(m_targetFolder).absolutePath();
    if (!QDir().mkpath(parent)) {
        LOG(ERROR) << "Can not create the package folder " << parent.toStdString() << " for " << package;
        return;
    }
    // Unpacked beside the target under a hidden name, so that the package folder never shows half a package;
    // the staging folder goes with every early return.
    QTemporaryDir staging(parent + QLatin1Char('/') + kStaging + QStringLiteral("XXXXXX"));
    if (!staging.isValid()) {
        LOG(ERROR) << "Can not create a folder to unpack " << package << ": " << staging.errorString().toStdString();
        return;
    }
    QStringList extracted;
    try {
        extracted = Bundle::ExtractAll(m_packagePath, staging.path());
    } catch (std::exception const& error) {
        LOG(ERROR) << "Can not extract vpacket with error:" << boost::diagnostic_information(error);
        return;
    }
    // Entries left out (names leading outside, links) make it another package than the one described.
    bool const whole = !extracted.isEmpty() && extracted.size() == fileEntryCount(m_packagePath)
        && QFileInfo(staging.path() + QLatin1Char('/') + m_descriptorName).isFile();
    if (!whole) {
        LOG(ERROR) << "Package " << package << " was not deployed: it could not be unpacked whole";
        return;
    }
    QFile::setPermissions(staging.path(),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
            | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
    if (Bundle::ReplaceFolder(staging.path(), m_targetFolder) != Bundle::ReplaceResult::Replaced) {
        LOG(ERROR) << "Package " << package << " was not deployed: can not move it to " << m_targetFolder.toStdString();
        return;
    }
    staging.setAutoRemove(false);
    m_succeeded = true;
}

QString const& DeployTask::packagePath() const
{
    return m_packagePath;
}

QString const& DeployTask::targetFolder() const
{
    return m_targetFolder;
}

bool DeployTask::succeeded() const
{
    return m_succeeded;
}

} // namespace Package
