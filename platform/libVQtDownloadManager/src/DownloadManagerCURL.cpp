#include "libVQtDownloadManager/DownloadManagerCURL.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

#include <curl/curl.h>

#include <Util/HandOver.h>
#include <corebase/LateLibrary.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <thread>

namespace Vorlix::Util {

namespace {

// Any protocol the server redirects to beyond these ends the transfer.
char const* const allowedProtocols = "http,https";
int const maximumRedirects = 5;

// The functions of libcurl the manager calls, under their own names. The library (and the many it pulls in)
// is opened at the first download, not with the program.
struct CurlLibrary
{
    decltype(&::curl_global_init) curl_global_init;
    decltype(&::curl_easy_init) curl_easy_init;
    decltype(&::curl_easy_setopt) curl_easy_setopt;
    decltype(&::curl_easy_cleanup) curl_easy_cleanup;
    decltype(&::curl_multi_init) curl_multi_init;
    decltype(&::curl_multi_add_handle) curl_multi_add_handle;
    decltype(&::curl_multi_remove_handle) curl_multi_remove_handle;
    decltype(&::curl_multi_perform) curl_multi_perform;
    decltype(&::curl_multi_poll) curl_multi_poll;
    decltype(&::curl_multi_wakeup) curl_multi_wakeup;
    decltype(&::curl_multi_info_read) curl_multi_info_read;
    decltype(&::curl_multi_cleanup) curl_multi_cleanup;
};

CurlLibrary openCurl()
{
    void* handle = Vorlix::Core::OpenLibraryOrExit(KW_CURL_SONAME);
    CurlLibrary library {};
#define KW_RESOLVE(name) Vorlix::Core::ResolveOrExit(handle, #name, library.name)
    KW_RESOLVE(curl_global_init);
    KW_RESOLVE(curl_easy_init);
    KW_RESOLVE(curl_easy_setopt);
    KW_RESOLVE(curl_easy_cleanup);
    KW_RESOLVE(curl_multi_init);
    KW_RESOLVE(curl_multi_add_handle);
    KW_RESOLVE(curl_multi_remove_handle);
    KW_RESOLVE(curl_multi_perform);
    KW_RESOLVE(curl_multi_poll);
    KW_RESOLVE(curl_multi_wakeup);
    KW_RESOLVE(curl_multi_info_read);
    KW_RESOLVE(curl_multi_cleanup);
#undef KW_RESOLVE
    library.curl_global_init(CURL_GLOBAL_DEFAULT);
    return library;
}

// Opened and initialised once, by the first caller.
CurlLibrary const& curl()
{
    static CurlLibrary const library = openCurl();
    return library;
}

bool isFetchable(QUrl const& url)
{
    QString const scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty();
}

} // namespace

class DownloadManagerCURL::Impl
{
public:
    struct Job
    {
        quint64 id;
        QUrl url;
        QString folder;
        Limits limits;
    };

    // What the write callback of one transfer sees.
    struct Sink
    {
        QFile* file;
        qint64 written = 0;
        qint64 limit;
        bool tooLarge = false;
        bool failed = false;
    };

    explicit Impl(DownloadManagerCURL* q)
        : q(q)
    { }

    ~Impl()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            quitting = true;
            jobs.clear();
        }
        wake.notify_all();
        if (multi)
            curl().curl_multi_wakeup(multi);
        if (worker.joinable())
            worker.join();
        if (multi)
            curl().curl_multi_cleanup(multi);
        // Reports still queued die with the manager; nobody will take their files.
        for (QString const& path : undelivered)
            QFile::remove(path);
    }

    void enqueue(QUrl const& url, QString const& folder)
    {
        ++unreported;
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (!worker.joinable()) {
                multi = curl().curl_multi_init();
                worker = std::thread([this] { run(); });
            }
            jobs.push_back(Job {nextId++, url, folder, limits});
        }
        wake.notify_all();
    }

    void cancelAll()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            // Waiting jobs stay queued: each is still reported, at once and without a connection.
            cancelBelow = nextId;
        }
        wake.notify_all();
        if (multi)
            curl().curl_multi_wakeup(multi);
    }

    bool isCancelled(quint64 id)
    {
        std::lock_guard<std::mutex> lock(mutex);
        return quitting || id < cancelBelow;
    }

    void run()
    {
        for (;;) {
            Job job;
            {
                std::unique_lock<std::mutex> lock(mutex);
                wake.wait(lock, [this] { return quitting || !jobs.empty(); });
                if (quitting)
                    return;
                job = jobs.front();
                jobs.pop_front();
            }
            QString path;
            int const code = transfer(job, path);
            if (code != CURLE_OK && !path.isEmpty()) {
                QFile::remove(path);
                path.clear();
            }
            report(job.url, code, path);
        }
    }

    // Fetches the job into a new file; `path` names it once it exists.
    int transfer(Job const& job, QString& path)
    {
        if (!isFetchable(job.url))
            return CURLE_UNSUPPORTED_PROTOCOL;
        if (isCancelled(job.id))
            return CURLE_ABORTED_BY_CALLBACK;

        QString const folder = job.folder.isEmpty() ? QDir::tempPath() : job.folder;
        QTemporaryFile file(QDir(folder).filePath(QStringLiteral("download-XXXXXX")));
        file.setAutoRemove(false);
        if (!file.open())
            return CURLE_WRITE_ERROR;
        path = file.fileName();

        Sink sink {&file, 0, job.limits.maximumSize};
        CurlLibrary const& library = curl();
        CURL* easy = library.curl_easy_init();
        if (!easy)
            return CURLE_OUT_OF_MEMORY;
        QByteArray const address = job.url.toEncoded();
        library.curl_easy_setopt(easy, CURLOPT_URL, address.constData());
        library.curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, allowedProtocols);
        library.curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, allowedProtocols);
        library.curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        library.curl_easy_setopt(easy, CURLOPT_MAXREDIRS, long(maximumRedirects));
        library.curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        library.curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        library.curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
        library.curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        library.curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, long(job.limits.connectSeconds));
        library.curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
        library.curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, long(job.limits.stallSeconds));
        library.curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(job.limits.maximumSize));
        library.curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Impl::write);
        library.curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink);

        int code = CURLE_OK;
        library.curl_multi_add_handle(multi, easy);
        for (;;) {
            int running = 0;
            CURLMcode const progress = library.curl_multi_perform(multi, &running);
            if (progress != CURLM_OK) {
                code = CURLE_RECV_ERROR;
                break;
            }
            if (running == 0) {
                int left = 0;
                code = CURLE_RECV_ERROR;
                while (CURLMsg* message = library.curl_multi_info_read(multi, &left)) {
                    if (message->msg == CURLMSG_DONE && message->easy_handle == easy)
                        code = message->data.result;
                }
                break;
            }
            if (isCancelled(job.id)) {
                code = CURLE_ABORTED_BY_CALLBACK;
                break;
            }
            library.curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
            if (isCancelled(job.id)) {
                code = CURLE_ABORTED_BY_CALLBACK;
                break;
            }
        }
        library.curl_multi_remove_handle(multi, easy);
        library.curl_easy_cleanup(easy);

        if (sink.tooLarge)
            code = CURLE_FILESIZE_EXCEEDED;
        else if (sink.failed)
            code = CURLE_WRITE_ERROR;
        if (code == CURLE_OK && !file.flush())
            code = CURLE_WRITE_ERROR;
        file.close();
        return code;
    }

    static size_t write(char* data, size_t size, size_t count, void* user)
    {
        auto* sink = static_cast<Sink*>(user);
        qint64 const length = qint64(size * count);
        if (sink->written + length > sink->limit) {
            sink->tooLarge = true;
            return 0;
        }
        if (sink->file->write(data, length) != length) {
            sink->failed = true;
            return 0;
        }
        sink->written += length;
        return size_t(length);
    }

    // Hands the end of a transfer to the manager's thread, where it is emitted unless the manager dies first.
    void report(QUrl const& url, int code, QString const& path)
    {
        if (!path.isEmpty()) {
            std::lock_guard<std::mutex> lock(mutex);
            undelivered.insert(path);
        }
        invokeHandedOver(
            q,
            [this, url, code, path] {
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    undelivered.erase(path);
                }
                --unreported;
                emit q->downloadComplete(code, url, path);
            },
            Qt::QueuedConnection);
    }

    DownloadManagerCURL* q;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> jobs;
    quint64 nextId = 1;
    // Transfers with a smaller id are cancelled.
    quint64 cancelBelow = 0;
    bool quitting = false;
    Limits limits;
    std::set<QString> undelivered;
    std::atomic<int> unreported {0};
    CURLM* multi = nullptr;
    std::thread worker;
};

DownloadManagerCURL::DownloadManagerCURL(QObject* parent)
    : QObject(parent)
    , m_impl(std::make_unique<Impl>(this))
{ }

// The worker is joined before the QObject part goes, which drops the reports it queued.
DownloadManagerCURL::~DownloadManagerCURL() = default;

void DownloadManagerCURL::download(QUrl const& url, QString const& destination)
{
    m_impl->enqueue(url, destination);
}

void DownloadManagerCURL::cancel()
{
    m_impl->cancelAll();
}

bool DownloadManagerCURL::isBusy() const
{
    return m_impl->unreported > 0;
}

void DownloadManagerCURL::setLimits(Limits const& limits)
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->limits = limits;
}

DownloadManagerCURL::Limits DownloadManagerCURL::limits() const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->limits;
}

} // namespace Vorlix::Util
