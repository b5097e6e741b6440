#include "Overlay/VideoOverlayController.h"

#include "Overlay/Item.h"
#include "Overlay/Preset.h"

#include <QMutexLocker>

class VideoOverlayController::Engine
{
};

class VideoOverlayController::Streams
{
public:
    QMutex mutex {QMutex::Recursive};
    std::map<std::string, Vorlix::RefPtr<Vorlix::Proc::IStreamVideo>> byName;
};

VideoOverlayController* VideoOverlayController::s_instance = nullptr;
QMutex VideoOverlayController::s_instanceMutex;

VideoOverlayController::VideoOverlayController(QObject* parent)
    : QObject(parent)
    , m_streams(std::make_shared<Streams>())
{
    QMutexLocker locker(&s_instanceMutex);
    s_instance = this;
}

VideoOverlayController::~VideoOverlayController()
{
    QMutexLocker locker(&s_instanceMutex);
    if (s_instance == this)
        s_instance = nullptr;
}

void VideoOverlayController::registerItem(VideoItem*, std::string const&)
{ }

void VideoOverlayController::setItemDuration(VideoItem*, RelativeTimeMediator*, int)
{ }

VideoOverlayController::ItemData VideoOverlayController::parseItemData(std::string const&)
{
    return {};
}

long long VideoOverlayController::mapCurrentTime(Timings const&, long long, long long streamDuration)
{
    return streamDuration / 2;
}

std::set<std::string> VideoOverlayController::availableResources(Overlay::Preset const* preset)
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

void VideoOverlayController::useStream(
    std::string const& name, Vorlix::RefPtr<Vorlix::Proc::IStreamVideo> const& stream)
{
    QMutexLocker locker(&m_streams->mutex);
    m_streams->byName[name] = stream;
}

void VideoOverlayController::releaseStream(std::string const& name)
{
    QMutexLocker locker(&m_streams->mutex);
    m_streams->byName.erase(name);
}

Vorlix::RefPtr<Vorlix::Proc::IStreamVideo> VideoOverlayController::stream(std::string const& name) const
{
    QMutexLocker locker(&m_streams->mutex);
    auto found = m_streams->byName.find(name);
    return found == m_streams->byName.end() ? nullptr : found->second;
}

bool VideoOverlayController::knows(std::string const& name) const
{
    QMutexLocker locker(&m_streams->mutex);
    return m_streams->byName.count(name) > 0;
}

int VideoOverlayController::engineCount() const
{
    QMutexLocker locker(&s_instanceMutex);
    return static_cast<int>(m_engines.size());
}

void VideoOverlayController::removeItem(VideoItem*)
{ }
