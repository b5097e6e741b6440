#include "Package/Deployer.h"

#include "Bundle/ZipReader.h"
#include "Package/DeployTask.h"
#include "Package/DeployerImpl.h"
#include "Package/PackageDescription.h"
#include "Settings.h"

#include <corebase/Exception.h>

#include <boost/exception/diagnostic_information.hpp>
#include <glog/logging.h>

#include <QByteArray>

#include <typeinfo>
#include <vector>

namespace Package {

namespace {

// Read on the GUI thread before anything is checked: a descriptor is a few lines, so a larger entry is
// refused before it inflates.
qint64 const kMaxDescriptorBytes = 64 * 1024;
// The longest name a folder can have.
int const kMaxFolderNameBytes = 255;

// The uuid names the package's folder, directly inside the deployment folder.
bool isFolderName(QString const& uuid)
{
    return !uuid.contains(QLatin1Char('/')) && uuid != QLatin1String(".") && uuid != QLatin1String("..")
        && uuid.toUtf8().size() <= kMaxFolderNameBytes;
}

} // namespace

Deployer::Deployer(Bundle::DescriptionParseRules const& rules)
    : PubSub::Agent("Store::VPack::Deployer")
    , m_rules(rules)
    , m_impl(std::make_unique<Impl>(rules.descriptorName))
{
    // One deployer a run, in one program at a time: nothing can be unpacking yet.
    removeDeploymentLeftovers(Settings::packageDeploymentPath());
    subscribeAll(typeid(Object).name());
}

Deployer::~Deployer()
{
    unsubscribeAll(typeid(Object).name());
}

void Deployer::notify(DeployRequest const& request)
{
    std::unordered_set<std::string> seen;
    for (Types::String const& path : request.files) {
        try {
            auto const reader = std::make_shared<Bundle::ZipReader>(path, kMaxDescriptorBytes);
            QByteArray descriptor;
            if (!reader->GetContent(m_rules.descriptorName, descriptor)) {
                VORLIX_THROW(Vorlix::Exception,
                    QStringLiteral("Can not open the descriptor %1 of package %2")
                        .arg(m_rules.descriptorName, path)
                        .toStdString());
            }
            PackageDescription const description(reader, m_rules);
            int const version = description.bundleVersion();
            QString const uuid = description.packageId();
            std::string const id = uuid.toStdString();
            if (version < PackageDescription::supportedVersion() || version > PackageDescription::actualVersion()) {
                LOG(WARNING) << "Unsupported package version of package: " << id;
                continue;
            }
            if (uuid.isEmpty()) {
                LOG(WARNING) << "Empty package uuid!";
                continue;
            }
            if (!isFolderName(uuid)) {
                LOG(WARNING) << "Package uuid is not a folder name: " << id;
                continue;
            }
            // A package still being unpacked is skipped too: two extractions into one folder would interleave.
            if (m_deployed.count(id) || seen.count(id) || m_impl->isPending(uuid))
                continue;
            seen.insert(id);
            m_impl->unpack(path, uuid);
        } catch (Vorlix::Exception const& error) {
            LOG(ERROR) << "Error while unpack archive: " << boost::diagnostic_information(error);
        }
    }
}

void Deployer::setDeployedPackagesUuids(std::unordered_set<std::string> const& uuids)
{
    m_deployed = uuids;
}

// ---------------------------------------------------------------------------------------------

Deployer::Impl::Impl(QString descriptorName)
    : PubSub::Agent("Store::VPack::Deployer::Impl")
    , m_descriptorName(std::move(descriptorName))
    , m_reaper(std::make_unique<Vorlix::Util::Scheduler<Impl>>(this, &Impl::reapFinished, 0))
{ }

Deployer::Impl::~Impl()
{
    // Withdrawn from the task controller, which frees a waiting task at once and a running one at its end.
    auto pending = std::move(m_pending);
    m_pending.clear();
    for (auto& [task, entry] : pending) {
        if (knows(task)) {
            entry.executor.release();
            doRemove(task);
        } else {
            // No task controller ever took it.
            delete task;
        }
    }
}

void Deployer::Impl::unpack(QString const& path, QString const& uuid)
{
    auto executor = std::make_unique<DeployTask>(path, deployedDirPath(uuid), m_descriptorName);
    auto* task = new Task::Object;
    task->type = Task::Object::Computing;
    task->priority = 0;
    task->state = Task::Object::Waiting;
    task->progress = 0.0;
    task->executor = executor.get();
    m_pending[task] = Pending {std::move(executor), uuid};
    doAdd(task, false);
}

bool Deployer::Impl::isPending(QString const& uuid) const
{
    for (auto const& [task, entry] : m_pending) {
        if (entry.uuid == uuid && (task->state == Task::Object::Waiting || task->state == Task::Object::Started))
            return true;
    }
    return false;
}

void Deployer::Impl::reapFinished()
{
    std::vector<Task::Object const*> done;
    for (auto& [task, entry] : m_pending) {
        if (task->state == Task::Object::Cancelled || task->state == Task::Object::Finished)
            done.push_back(task);
    }
    for (Task::Object const* task : done) {
        // The task controller deletes the executor with the task.
        m_pending[task].executor.release();
        m_pending.erase(task);
        doRemove(task);
    }
}

void Deployer::Impl::taskFinished(Task::Object const* task)
{
    if (!m_pending.count(task))
        return;
    for (auto const& entry : m_pending) {
        if (entry.first->state != Task::Object::Finished)
            return;
    }
    m_reaper->schedule();
    publish(StorageUpdateRequest());
}

void Deployer::Impl::taskCancelled(Task::Object const* task)
{
    if (m_pending.count(task))
        m_reaper->schedule();
}

void Deployer::Impl::progressChanged(Task::Object const*)
{ }

} // namespace Package
