#include "libVQtDownloadManager/DownloadManagerCURL.h"

#include <QMetaObject>

#include <atomic>

namespace Vorlix::Util {

class DownloadManagerCURL::Impl
{
public:
    std::atomic<int> pending {0};
};

DownloadManagerCURL::DownloadManagerCURL(QObject* parent)
    : QObject(parent)
    , m_impl(std::make_unique<Impl>())
{ }

DownloadManagerCURL::~DownloadManagerCURL() = default;

void DownloadManagerCURL::download(QUrl const& url, QString const&)
{
    ++m_impl->pending;
    QMetaObject::invokeMethod(
        this,
        [this, url] {
            --m_impl->pending;
            emit downloadComplete(1, url, QString());
        },
        Qt::QueuedConnection);
}

void DownloadManagerCURL::cancel() { }

bool DownloadManagerCURL::isBusy() const
{
    return m_impl->pending > 0;
}

qint64 DownloadManagerCURL::maximumSize()
{
    return qint64(2) << 30;
}

} // namespace Vorlix::Util
