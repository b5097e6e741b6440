#include "Overlay/VideoOverlayController.h"

#include "Overlay/Item.h"
#include "Overlay/Preset.h"

#include <QMutexLocker>

std::set<std::string> VideoOverlayController::availableResources(Overlay::Preset const* preset) const
{
    std::set<std::string> names;
    if (!preset)
        return names;
    for (Overlay::Item const& item : preset->items) {
        if (item.type == Overlay::Item::Video && !item.text.empty())
            names.insert(item.text);
    }
    return names;
}

void VideoOverlayController::useStream(std::string const& name, Vorlix::RefPtr<Vorlix::Proc::IStreamVideo> const& stream)
{
    QMutexLocker locker(&m_mutex);
    m_streams[name] = stream;
}

void VideoOverlayController::releaseStream(std::string const& name)
{
    QMutexLocker locker(&m_mutex);
    m_streams.erase(name);
}

Vorlix::RefPtr<Vorlix::Proc::IStreamVideo> VideoOverlayController::stream(std::string const& name) const
{
    QMutexLocker locker(&m_mutex);
    auto found = m_streams.find(name);
    return found == m_streams.end() ? nullptr : found->second;
}

bool VideoOverlayController::knows(std::string const& name) const
{
    QMutexLocker locker(&m_mutex);
    return m_streams.count(name) > 0;
}
