#pragma once

#include <map>
#include <string>

#include "Capture/CaptureSource/ICaptureSource.h"

namespace Vorlix::Tarnwell {

// Sources of a capture graph published by name ("WEBCAMERA"), for the user interface. Filled while
// the graph is built and read afterwards, on the thread that owns the controller; not locked.
class CaptureSourceRegistry
{
public:
    // Replaces an entry of the same name.
    void AddSource(const std::string& name, const SP<ICaptureSource>& source);

    // Null when no entry has the name or the entry is not a T.
    template <class T> SP<T> GetSource(const std::string& name) const
    {
        const auto found = m_sources.find(name);
        if (found == m_sources.end())
            return nullptr;
        return SP<T>(dynamic_cast<T*>(found->second.get()));
    }

    void Clear();

private:
    std::map<std::string, SP<ICaptureSource>> m_sources;
};

} // namespace Vorlix::Tarnwell
