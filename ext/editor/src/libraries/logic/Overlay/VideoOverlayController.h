#pragma once

#include <corebase/RefCountable.h>
#include <procbase/IStreamVideo.h>

#include <QMutex>

#include <map>
#include <set>
#include <string>

namespace Overlay {
class Preset;
}

// The video streams that overlays show, by resource name. This plain form takes the names from the
// `text` of a preset's video items.
class VideoOverlayController
{
public:
    std::set<std::string> availableResources(Overlay::Preset const* preset) const;
    void useStream(std::string const& name, Vorlix::RefPtr<Vorlix::Proc::IStreamVideo> const& stream);
    void releaseStream(std::string const& name);
    // Null when the name has no stream.
    Vorlix::RefPtr<Vorlix::Proc::IStreamVideo> stream(std::string const& name) const;
    bool knows(std::string const& name) const;

private:
    mutable QMutex m_mutex;
    std::map<std::string, Vorlix::RefPtr<Vorlix::Proc::IStreamVideo>> m_streams;
};
