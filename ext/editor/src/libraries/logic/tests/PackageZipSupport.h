#pragma once

// Content package files (".vpack" zips) for the deployment tests: descriptor variants, unsafe and
// damaged entries, files that are no zip at all, and what a test watches of their deployment.

#include "BundleTestSupport.h"

#include "Package/DeployTask.h"
#include "Package/Object.h"
#include "Package/StorageUpdateRequest.h"
#include "PubSub/Subscriber.h"
#include "Task/Object.h"
#include "Task/View.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QList>
#include <QString>

#include <algorithm>
#include <functional>
#include <optional>
#include <typeinfo>
#include <utility>
#include <vector>

namespace PackageZipTest {

using BundleTest::Entry;

// A package descriptor. A missing version or uuid leaves its attribute or element out; `additionals` false
// leaves out the whole "additionals" element.
inline QByteArray descriptor(
    std::optional<QString> const& version, std::optional<QString> const& uuid, bool additionals = true)
{
    QString text
        = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<versions>\n    <project file=\"config.xml\"");
    if (version)
        text += QStringLiteral(" version=\"%1\"").arg(version->toHtmlEscaped());
    text += QStringLiteral("/>\n");
    if (additionals) {
        text += QStringLiteral("    <additionals>\n");
        if (uuid)
            text += QStringLiteral("        <uuid>%1</uuid>\n").arg(uuid->toHtmlEscaped());
        text += QStringLiteral("    </additionals>\n");
    }
    text += QStringLiteral("</versions>\n");
    return text.toUtf8();
}

inline QByteArray descriptor(QString const& uuid)
{
    return descriptor(QStringLiteral("1"), uuid);
}

// A small package tree: the descriptor, a content archive and a preset folder, then `extra` in order.
inline QList<Entry> packageEntries(QByteArray const& descriptorText, QList<Entry> const& extra = {})
{
    QList<Entry> entries {{QStringLiteral("version.xml"), descriptorText},
        {QStringLiteral("config.xml"), QByteArrayLiteral("<archive/>")},
        {QStringLiteral("presets/one/version.xml"), QByteArrayLiteral("preset")}};
    return entries + extra;
}

// Changes the checksum that both headers of the entry record, so that its data no longer matches it: the
// entry opens, and reads as damaged only at its end.
inline bool damageChecksum(QString const& zipPath, QString const& entryName)
{
    QByteArray bytes = BundleTest::readFile(zipPath);
    QByteArray const name = entryName.toUtf8();
    auto const u16 = [&bytes](int at) { return int(quint8(bytes.at(at))) | (int(quint8(bytes.at(at + 1))) << 8); };
    // Local header: name length at 26, name at 30, checksum at 14. Central header: 28, 46 and 16.
    struct Header
    {
        QByteArray signature;
        int nameLength;
        int nameAt;
        int checksumAt;
    };
    int patched = 0;
    for (Header const& header :
        {Header {QByteArrayLiteral("PK\x03\x04"), 26, 30, 14}, Header {QByteArrayLiteral("PK\x01\x02"), 28, 46, 16}}) {
        for (int at = bytes.indexOf(header.signature); at >= 0; at = bytes.indexOf(header.signature, at + 1)) {
            if (at + header.nameAt + name.size() > bytes.size() || u16(at + header.nameLength) != name.size()
                || bytes.mid(at + header.nameAt, name.size()) != name)
                continue;
            bytes[at + header.checksumAt] = char(bytes.at(at + header.checksumAt) ^ 0x5a);
            ++patched;
        }
    }
    return patched == 2 && BundleTest::writeFile(zipPath, bytes);
}

// Zips the files below `folder` under their names relative to it, in name order: a package tree
// becomes a package file.
inline bool zipFolder(QString const& folder, QString const& zipPath)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    files.sort();
    QList<Entry> entries;
    for (QString const& name : files)
        entries.append({name, BundleTest::readFile(QDir(folder).filePath(name))});
    return !entries.isEmpty() && BundleTest::writeZip(zipPath, entries);
}

// Sees every task and every storage update; can cancel tasks.
class Watcher : public Task::View, public PubSub::Subscriber<Package::StorageUpdateRequest>
{
public:
    Watcher()
        : PubSub::Agent("PackageDeployTest::Watcher")
    {
        observerAdder().subscribeAll(objectTypeName());
        subscribeAll(typeid(Package::Object).name());
    }
    ~Watcher() override
    {
        unsubscribeAll(typeid(Package::Object).name());
        observerAdder().unsubscribeAll(objectTypeName());
    }

    void notify(Package::StorageUpdateRequest const&) override
    {
        ++updates;
        unfinishedAtUpdates += int(std::count_if(added.begin(), added.end(), [this](Task::Object const* task) {
            return std::find(removed.begin(), removed.end(), task) == removed.end()
                && task->state != Task::Object::Finished;
        }));
    }

    void cancel(Task::Object const* task)
    {
        Task::Object edited(*task);
        edited.state = Task::Object::Cancelled;
        doChange(task, &edited);
    }

    // Every task added so far has been removed again.
    bool allRemoved() const { return removed.size() == added.size(); }

    std::vector<Task::Object const*> added;
    std::vector<Task::Object const*> removed;
    std::vector<QString> packagePaths;
    std::vector<std::pair<Task::Object::Type, Task::Object::Priority>> kinds;
    std::function<void(Task::Object const*)> onAdded;
    std::function<void(Task::Object const*)> onStarted;
    int updates = 0;
    int unfinishedAtUpdates = 0;

protected:
    void taskAdded(Task::Object const* task) override
    {
        added.push_back(task);
        kinds.emplace_back(task->type, task->priority);
        if (auto const* deploy = dynamic_cast<Package::DeployTask const*>(task->executor))
            packagePaths.push_back(deploy->packagePath());
        if (onAdded)
            onAdded(task);
    }
    void taskRemoved(Task::Object const* task) override { removed.push_back(task); }
    void taskStarted(Task::Object const* task) override
    {
        if (onStarted)
            onStarted(task);
    }
};

} // namespace PackageZipTest
