#include "ImportResourceMonitor.h"

#include <libVQtDownloadManager/DownloadManagerCURL.h>

namespace Import {

class ResourceMonitor::Impl : public QObject
{
public:
    explicit Impl(ResourceMonitor* monitor)
        : QObject(monitor)
    { }
};

ResourceMonitor::ResourceMonitor(Vorlix::Util::DownloadManagerCURL* manager)
    : QObject(nullptr)
    , m_impl(new Impl(this))
    , m_manager(manager ? manager : new Vorlix::Util::DownloadManagerCURL)
{
    m_manager->setParent(this);
    connect(m_manager, &Vorlix::Util::DownloadManagerCURL::downloadComplete, this, &ResourceMonitor::downloadCompleted);
}

ResourceMonitor::~ResourceMonitor()
{
    if (m_manager->isBusy())
        m_manager->cancel();
}

void ResourceMonitor::download(QString const&, QString const&) { }

void ResourceMonitor::startDownloading() { }

void ResourceMonitor::cancel(QString const&) { }

void ResourceMonitor::finalize()
{
    delete this;
}

void ResourceMonitor::downloadCompleted(int, QUrl, QString) { }

} // namespace Import
