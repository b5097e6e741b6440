#include "Core/SourceCache.h"

#include <mediaclient/ClientAPI.h>
#include <procbase/IStreamReader.h>

#include <sys/stat.h>

namespace Core {

namespace {

// Enough for every file of a large project; past it the oldest descriptions are simply probed again.
constexpr std::size_t maximumEntries = 512;

struct Stamp
{
    long long size = -1;
    long long seconds = 0;
    long long nanoseconds = 0;
    bool operator==(Stamp const& other) const
    {
        return size == other.size && seconds == other.seconds && nanoseconds == other.nanoseconds;
    }
};

Stamp stampOf(std::string const& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return {};
    return {static_cast<long long>(info.st_size), static_cast<long long>(info.st_mtim.tv_sec),
        static_cast<long long>(info.st_mtim.tv_nsec)};
}

} // namespace

struct SourceCache::Entry
{
    std::mutex mutex;
    Stamp stamp;
    Vorlix::RefPtr<Vorlix::Proc::IStreamReader> reader;
};

SourceCache::SourceCache() = default;
SourceCache::~SourceCache() = default;

Vorlix::RefPtr<Vorlix::Proc::IStreamReader> SourceCache::open(std::string const& path)
{
    std::shared_ptr<Entry> entry;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto& slot = m_entries[path];
        if (!slot) {
            if (m_entries.size() > maximumEntries) {
                m_entries.clear();
                entry = m_entries[path] = std::make_shared<Entry>();
            } else {
                slot = std::make_shared<Entry>();
            }
        }
        if (!entry)
            entry = slot;
    }
    // Decoders of the same file wait for one probe; other files go on meanwhile.
    std::lock_guard<std::mutex> lock(entry->mutex);
    Stamp const stamp = stampOf(path);
    if (entry->reader && stamp.size >= 0 && entry->stamp == stamp)
        return entry->reader;
    entry->reader = nullptr;
    {
        std::lock_guard<std::mutex> count(m_mutex);
        ++m_probes;
    }
    Vorlix::RefPtr<Vorlix::Proc::IStreamReader> reader = Vorlix::ClientAPI::OpenSource(path);
    entry->stamp = stamp;
    entry->reader = reader;
    return reader;
}

int SourceCache::probes() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_probes;
}

} // namespace Core
