#pragma once

#include <corebase/RefCountable.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace Vorlix::Proc {
class IStreamReader;
}

namespace Core {

// The opened descriptions of media files, shared by the decoders of one factory: a file listed
// many times is probed once. A file whose size or modification time changed is probed again.
// Safe to use from several worker threads at once.
class SourceCache
{
public:
    SourceCache();
    ~SourceCache();

    // The file's description, probed now unless a current one is held; throws as opening does.
    Vorlix::RefPtr<Vorlix::Proc::IStreamReader> open(std::string const& path);

    // Test support: how many times a file was really probed.
    int probes() const;

private:
    struct Entry;

    mutable std::mutex m_mutex;
    std::map<std::string, std::shared_ptr<Entry>> m_entries;
    int m_probes = 0;
};

} // namespace Core
