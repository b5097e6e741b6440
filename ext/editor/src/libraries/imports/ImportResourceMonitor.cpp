#include "ImportResourceMonitor.h"

#include "EditorCollection/CollectionID.h"
#include "EditorCollection/GlobalItem.h"
#include "EditorCollection/Messages.h"
#include "EditorCollection/View.h"
#include "Import/Object.h"
#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"
#include "Settings.h"

#include <Util/Scheduler.h>
#include <libVQtDownloadManager/DownloadManagerCURL.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QStringList>

#include <deque>
#include <map>
#include <typeinfo>

namespace Import {

namespace {

using Collection = EditorCollection::Container<Import::Object>;

int const downloadingBits
    = EditorCollection::Downloading | EditorCollection::ClickPreviews | EditorCollection::Draggable;
int const errorBits = EditorCollection::ClickPreviews | EditorCollection::Draggable | EditorCollection::DownloadFailed;

int downloadingStatus(int status)
{
    return (status & ~downloadingBits) | EditorCollection::Downloading;
}

int doneStatus(int status)
{
    return (status & ~downloadingBits) | EditorCollection::ClickPreviews | EditorCollection::Draggable;
}

// The downloading bit keeps its value, so that a failure after the downloading status was shown
// still reads as "was being fetched".
int errorStatus(int status)
{
    return (status & ~errorBits) | EditorCollection::DownloadFailed;
}

// The cleaned location when it lies inside the downloadable-resources folder and no symbolic link
// below that folder leads to it; empty otherwise. Bundle data choose the location, so nothing else
// may be created or replaced.
QString placeInsideDownloads(QString const& location)
{
    QString const setting = Settings::downloadableResourcesPath();
    if (setting.isEmpty() || location.isEmpty())
        return {};
    QString const root = QDir::cleanPath(QDir::fromNativeSeparators(setting));
    QString const given = QDir::fromNativeSeparators(location);
    if (!QDir::isAbsolutePath(root) || !QDir::isAbsolutePath(given))
        return {};
    if (given.split(QLatin1Char('/')).contains(QStringLiteral("..")))
        return {};
    QString const cleaned = QDir::cleanPath(given);
    QString const prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    if (!cleaned.startsWith(prefix) || cleaned.size() == prefix.size())
        return {};
    QString walked = root;
    for (QString const& part : cleaned.mid(prefix.size()).split(QLatin1Char('/'))) {
        walked += QLatin1Char('/') + part;
        QFileInfo const step(walked);
        if (step.isSymLink())
            return {};
        if (!step.exists())
            break;
    }
    return cleaned;
}

bool sameFile(QString const& a, QString const& b)
{
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

} // namespace

class ResourceMonitor::Impl : public QObject,
                              public EditorCollection::View<Import::Object>,
                              public PubSub::Publisher<EditorCollection::GetCollectionRequest<Import::Object>>,
                              public PubSub::Subscriber<EditorCollection::GetCollectionNotification<Import::Object>>
{
public:
    // An item whose file is being fetched: where the file goes and where it comes from.
    struct Waiting
    {
        QString location;
        QString address;
    };

    explicit Impl(ResourceMonitor* monitor)
        : PubSub::Agent("Import::ResourceMonitor")
        , QObject(monitor)
        , monitor(monitor)
        , statusScheduler(this, &Impl::updateItemsStatuses, 0)
        , collectionScheduler(this, &Impl::requestCollection, 0)
    {
        collectionScheduler.schedule();
    }

    ~Impl() override = default;

    void requestCollection()
    {
        char const* const type = typeid(Import::Object).name();
        subscribeAll(type);
        publish(EditorCollection::GetCollectionRequest<Import::Object>(
            EditorCollection::globalItem<Import::Object>(), EditorCollection::CollectionID::IMPORTS));
        unsubscribeAll(type);
    }

    void notify(EditorCollection::GetCollectionNotification<Import::Object> const& message) override
    {
        Collection const* answered = message.container;
        if (container || !answered || answered->collectionId != EditorCollection::CollectionID::IMPORTS)
            return;
        container = answered;
        // Reports the items already listed through itemsAdded.
        collectionObserve(container);
    }

    int statusOf(Import::Object const* item) const
    {
        if (!container)
            return 0;
        auto it = container->item2status.find(item);
        return it == container->item2status.end() ? 0 : it->second;
    }

    void setPending(Import::Object const* item, int status)
    {
        pendingStatuses[item] = status;
        statusScheduler.schedule();
    }

    void itemsAdded(std::deque<Import::Object const*> const& items) override
    {
        for (Import::Object const* item : items) {
            QString const location = QString::fromStdString(item->location);
            QString const address = QString::fromStdString(item->remoteUrl);
            if (!location.isEmpty() && QFileInfo::exists(location))
                continue;
            QString const target = placeInsideDownloads(location);
            if (target.isEmpty() || address.isEmpty()) {
                setPending(item, errorStatus(statusOf(item)));
                continue;
            }
            waiting[item] = Waiting {target, address};
            setPending(item, downloadingStatus(statusOf(item)));
            monitor->download(target, address);
        }
    }

    void itemsRemoved(std::deque<Import::Object const*> const& items) override
    {
        for (Import::Object const* item : items) {
            pendingStatuses.erase(item);
            auto it = waiting.find(item);
            if (it == waiting.end())
                continue;
            QString const location = it->second.location;
            waiting.erase(it);
            if (!isAwaited(location))
                withdraw(location);
        }
    }

    bool isAwaited(QString const& location) const
    {
        for (auto const& entry : waiting) {
            if (entry.second.location == location)
                return true;
        }
        return false;
    }

    // Takes the location out of the queue and aborts its running transfer, whose report then starts the next.
    void withdraw(QString const& location)
    {
        queue.removeAll(location);
        if (busy && currentLocation == location && !currentWithdrawn) {
            currentWithdrawn = true;
            monitor->m_manager->cancel();
        }
    }

    // Every item waiting on the location gets the outcome of its transfer.
    void finish(QString const& location, bool fetched)
    {
        for (auto it = waiting.begin(); it != waiting.end();) {
            if (it->second.location != location) {
                ++it;
                continue;
            }
            int const status = statusOf(it->first);
            setPending(it->first, fetched ? doneStatus(status) : errorStatus(status));
            it = waiting.erase(it);
        }
    }

    void updateItemsStatuses()
    {
        if (!container || !collectionIsObserved(container) || pendingStatuses.empty())
            return;
        auto chain = change(container);
        for (auto const& [item, status] : pendingStatuses) {
            if (chain->item2status.count(item))
                chain->item2status[item] = status;
        }
    }

    ResourceMonitor* monitor;
    Collection const* container = nullptr;
    std::map<Import::Object const*, Waiting> waiting;
    // Written again at every update, so the monitor's latest value wins over changes by others.
    std::map<Import::Object const*, int> pendingStatuses;
    QStringList queue;
    QMap<QString, QString> addressByLocation;
    QString currentLocation;
    // The address as it was asked for: reports are matched by the running transfer, not by URL text.
    QString currentAddress;
    bool busy = false;
    // Nothing waits for the running transfer any more: whatever it brings is dropped.
    bool currentWithdrawn = false;
    Vorlix::Util::Scheduler<Impl> statusScheduler;
    Vorlix::Util::Scheduler<Impl> collectionScheduler;
};

ResourceMonitor::ResourceMonitor(Vorlix::Util::DownloadManagerCURL* manager)
    : QObject(nullptr)
    , m_impl(new Impl(this))
    , m_manager(manager ? manager : new Vorlix::Util::DownloadManagerCURL)
{
    // After the private part, so that it is destroyed last: its destructor joins the transfer thread.
    m_manager->setParent(this);
    connect(m_manager, &Vorlix::Util::DownloadManagerCURL::downloadComplete, this, &ResourceMonitor::downloadCompleted);
}

ResourceMonitor::~ResourceMonitor()
{
    if (m_manager->isBusy())
        m_manager->cancel();
}

void ResourceMonitor::download(QString const& location, QString const& address)
{
    m_impl->addressByLocation[location] = address;
    m_impl->queue.append(location);
    startDownloading();
}

void ResourceMonitor::startDownloading()
{
    Impl& d = *m_impl;
    if (d.busy || d.queue.isEmpty())
        return;
    d.currentLocation = d.queue.takeFirst();
    d.currentAddress = d.addressByLocation.value(d.currentLocation);
    d.busy = true;
    d.currentWithdrawn = false;
    // The manager may report from inside this call.
    m_manager->download(QUrl(d.currentAddress, QUrl::TolerantMode), QString());
}

void ResourceMonitor::cancel(QString const& address)
{
    Impl& d = *m_impl;
    QStringList locations;
    for (auto it = d.addressByLocation.cbegin(); it != d.addressByLocation.cend(); ++it) {
        if (it.value() == address)
            locations << it.key();
    }
    if (d.busy && d.currentAddress == address && !locations.contains(d.currentLocation))
        locations << d.currentLocation;
    for (QString const& location : locations) {
        d.withdraw(location);
        // Nothing will fetch their file now.
        if (!(d.busy && d.currentLocation == location))
            d.finish(location, false);
    }
}

void ResourceMonitor::finalize()
{
    delete this;
}

void ResourceMonitor::downloadCompleted(int code, QUrl url, QString path)
{
    Q_UNUSED(url);
    Impl& d = *m_impl;
    if (!d.busy) {
        // Not a transfer of ours: its file is nobody's.
        if (!path.isEmpty())
            QFile::remove(path);
        return;
    }
    QString const location = d.currentLocation;
    bool const withdrawn = d.currentWithdrawn;
    d.busy = false;
    d.currentWithdrawn = false;
    d.currentLocation.clear();
    d.currentAddress.clear();

    bool fetched = false;
    if (code == 0 && !withdrawn) {
        QString const target = placeInsideDownloads(location);
        if (!target.isEmpty() && !path.isEmpty()) {
            QDir().mkpath(QFileInfo(target).absolutePath());
            QFile::rename(path, target);
            // A file that was already there counts; a move that failed otherwise does not.
            fetched = QFileInfo::exists(target);
        }
    }
    if (!path.isEmpty() && QFileInfo::exists(path) && !sameFile(path, location))
        QFile::remove(path);
    d.finish(location, fetched);
    startDownloading();
}

} // namespace Import
