#include "Overlay/VideoOverlayController.h"

#include "FrameToImage/FrameToImage.h"
#include "Overlay/Item.h"
#include "Overlay/Preset.h"
#include "Overlay/StreamSeekCache.h"
#include "Resource/Controller.h"
#include "Types/Image.h"

#include <RelativeTimeMediator.h>
#include <VideoItem/VideoItem.h>

#include <boost/exception/diagnostic_information.hpp>
#include <glog/logging.h>

#include <QPixmap>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>
#include <mutex>
#include <utility>
#include <vector>

namespace {

// x + 0.5 truncated toward zero.
long long roundHalfUp(double x)
{
    return static_cast<long long>(x + 0.5);
}

} // namespace

class VideoOverlayController::Streams
{
public:
    // The standard library's lock rather than Qt's, whose futexes race checkers cannot see.
    std::recursive_mutex mutex;
    std::map<std::string, Vorlix::RefPtr<Vorlix::Proc::IStreamVideo>> byName;
};

class VideoOverlayController::Engine
{
public:
    Engine(std::shared_ptr<Streams> streams, VideoItem* item, std::string resource, Timings const& natural)
        : m_streams(std::move(streams))
        , m_item(item)
        , m_resource(std::move(resource))
        , m_timings(natural)
    {
        m_timings.duration = 0;
        // Without a resource controller there is no still picture, and the item keeps what it shows.
        if (Resource::Image const* still = Resource::Controller::acquireImage(m_resource, nullptr)) {
            if (still->image)
                m_item->setPixmap(*still->image);
            delete still;
        }
    }

    ~Engine()
    {
        QObject::disconnect(m_destroyed);
        QObject::disconnect(m_timeChanged);
    }

    Engine(Engine const&) = delete;
    Engine& operator=(Engine const&) = delete;

    // The handler of the item's end; `self` is how the time connection reaches this engine.
    void connect(std::weak_ptr<Engine> const& self)
    {
        m_self = self;
        VideoItem* item = m_item;
        m_destroyed = QObject::connect(
            item, &QObject::destroyed, item, [item] { VideoOverlayController::forgetItem(item); },
            Qt::DirectConnection);
    }

    void setTimings(RelativeTimeMediator* mediator, int duration)
    {
        if (m_timings.loop <= 0) {
            // No loop: the whole video plays once over the item's life.
            m_timings.intro = 0;
            m_timings.outro = 0;
            m_timings.loop = duration;
            m_timings.count = 1;
        }
        m_timings.duration = duration;
        QObject::disconnect(m_timeChanged);
        if (!mediator)
            return;
        std::weak_ptr<Engine> self = m_self;
        m_timeChanged = QObject::connect(mediator, &RelativeTimeMediator::timeChanged, mediator, [self](int time) {
            // A frame being read keeps the engine alive even when its item is registered anew.
            if (std::shared_ptr<Engine> engine = self.lock())
                engine->updatePixmap(time);
        });
    }

    void updatePixmap(long long time)
    {
        std::lock_guard<std::recursive_mutex> locker(m_streams->mutex);
        try {
            auto found = m_streams->byName.find(m_resource);
            if (found == m_streams->byName.end()) {
                showNothing();
                return;
            }
            Vorlix::RefPtr<Vorlix::Proc::IStreamVideo> const stream = found->second;
            long long const position = mapCurrentTime(m_timings, time, stream->GetDuration());
            stream->RequestSeek(position, nullptr);
            stream->DoSeek();
            Vorlix::RefPtr<Vorlix::Proc::IDataVideo> const frame = stream->Read();
            if (!frame) {
                showNothing();
                return;
            }
            std::unique_ptr<Types::Image> const picture(frameToImage(frame, Qt::transparent));
            m_item->setPixmap(*picture);
        } catch (std::exception const& error) {
            LOG(ERROR) << "Exception has been caught while reading frame from stream. Details: "
                       << boost::diagnostic_information(error);
        }
    }

    Timings const& timings() const { return m_timings; }

private:
    void showNothing()
    {
        QSize const size(qRound(m_item->sceneSize().width()), qRound(m_item->sceneSize().height()));
        if (m_transparent.size() != size) {
            m_transparent = QPixmap(size);
            m_transparent.fill(Qt::transparent);
        }
        m_item->setPixmap(m_transparent);
    }

    std::shared_ptr<Streams> m_streams;
    VideoItem* m_item;
    std::string m_resource;
    Timings m_timings;
    std::weak_ptr<Engine> m_self;
    QMetaObject::Connection m_destroyed;
    QMetaObject::Connection m_timeChanged;
    QPixmap m_transparent;
};

VideoOverlayController* VideoOverlayController::s_instance = nullptr;
std::mutex VideoOverlayController::s_instanceMutex;

VideoOverlayController::VideoOverlayController(QObject* parent)
    : QObject(parent)
    , m_streams(std::make_shared<Streams>())
{
    std::lock_guard<std::mutex> locker(s_instanceMutex);
    s_instance = this;
}

VideoOverlayController::~VideoOverlayController()
{
    std::map<VideoItem*, std::shared_ptr<Engine>> engines;
    {
        std::lock_guard<std::mutex> locker(s_instanceMutex);
        if (s_instance == this)
            s_instance = nullptr;
        engines.swap(m_engines);
    }
    // Each engine disconnects from its item and mediator as it goes, so none reaches this controller later.
    engines.clear();
    std::lock_guard<std::recursive_mutex> locker(m_streams->mutex);
    m_streams->byName.clear();
}

void VideoOverlayController::registerItem(VideoItem* item, std::string const& itemData)
{
    if (!item)
        return;
    std::shared_ptr<Streams> streams;
    {
        std::lock_guard<std::mutex> locker(s_instanceMutex);
        if (!s_instance)
            return;
        streams = s_instance->m_streams;
    }
    ItemData const data = parseItemData(itemData);
    Timings natural;
    natural.intro = data.intro;
    natural.loop = data.loop;
    natural.outro = data.outro;
    natural.count = data.count;
    // Made outside the lock: the still picture is read from disk.
    auto engine = std::make_shared<Engine>(streams, item, data.resource, natural);
    engine->connect(engine);

    std::shared_ptr<Engine> replaced;
    std::lock_guard<std::mutex> locker(s_instanceMutex);
    if (!s_instance || s_instance->m_streams != streams)
        return;
    std::shared_ptr<Engine>& slot = s_instance->m_engines[item];
    replaced = std::move(slot);
    slot = std::move(engine);
}

void VideoOverlayController::setItemDuration(VideoItem* item, RelativeTimeMediator* mediator, int duration)
{
    std::lock_guard<std::mutex> locker(s_instanceMutex);
    if (!s_instance)
        return;
    auto found = s_instance->m_engines.find(item);
    if (found != s_instance->m_engines.end())
        found->second->setTimings(mediator, duration);
}

std::set<std::string> VideoOverlayController::availableResources(Overlay::Preset const* preset)
{
    std::set<std::string> names;
    if (!preset)
        return names;
    for (Overlay::Item const& item : preset->items) {
        if (item.type == Overlay::Item::Video)
            names.insert(parseItemData(item.text).resource);
    }
    return names;
}

VideoOverlayController::ItemData VideoOverlayController::parseItemData(std::string const& itemData)
{
    std::map<QString, QString> pairs;
    for (QString const& part : QString::fromStdString(itemData).split(QLatin1Char(';'))) {
        QStringList const pieces = part.split(QLatin1Char('='));
        if (pieces.size() == 2)
            pairs[pieces[0]] = pieces[1];
    }
    auto text = [&pairs](char const* key) {
        auto found = pairs.find(QString::fromLatin1(key));
        return found == pairs.end() ? QString() : found->second;
    };
    // Lengths and counts below 0 mean nothing sensible: they read as 0.
    auto number = [&text](char const* key) { return std::max(0LL, text(key).toLongLong()); };

    ItemData data;
    data.resource = text("resource").toStdString();
    data.intro = number("intro");
    data.loop = number("loop");
    data.outro = number("outro");
    data.count = static_cast<int>(std::min<long long>(number("count"), INT_MAX));
    return data;
}

long long VideoOverlayController::mapCurrentTime(Timings const& timings, long long time, long long streamDuration)
{
    long long const D = timings.duration;
    if (D <= 0)
        return streamDuration / 2;
    long long const I = std::max(0LL, timings.intro);
    long long const L = std::max(0LL, timings.loop);
    long long const O = std::max(0LL, timings.outro);
    long long const T = I + L + O;
    if (T <= 0)
        return streamDuration / 2;
    long long const t = std::clamp(time, 0LL, D);

    long long p = 0;
    long long const repeats = L > 0 ? std::max(0LL, (D - I - O) / L) : 0;
    long long const R = std::max<long long>(std::max(0, timings.count), std::min<long long>(repeats, INT_MAX));
    long long const natural = I + O + R * L;
    if (natural <= 0) {
        // Nothing to stretch: the stream is laid linearly over the item's life.
        p = roundHalfUp(static_cast<double>(t) * T / D);
    } else {
        double const k = static_cast<double>(D) / natural;
        long long const introEnd = roundHalfUp(I * k);
        if (t < introEnd) {
            p = roundHalfUp(t / k);
        } else if (t < D - roundHalfUp(O * k)) {
            long long const loopSpan = std::max(1LL, roundHalfUp(L * k));
            p = I + roundHalfUp(((t - introEnd) % loopSpan) / k);
        } else {
            p = T - roundHalfUp((D - t) / k);
        }
    }
    p = std::clamp(p, 0LL, T);
    return roundHalfUp(static_cast<double>(streamDuration) * p / T);
}

void VideoOverlayController::useStream(
    std::string const& name, Vorlix::RefPtr<Vorlix::Proc::IStreamVideo> const& stream)
{
    Vorlix::RefPtr<Vorlix::Proc::IStreamVideo> cache;
    if (stream)
        cache = new StreamSeekCache(stream);
    std::lock_guard<std::recursive_mutex> locker(m_streams->mutex);
    if (cache)
        m_streams->byName[name] = cache;
    else
        m_streams->byName.erase(name);
}

void VideoOverlayController::releaseStream(std::string const& name)
{
    std::lock_guard<std::recursive_mutex> locker(m_streams->mutex);
    m_streams->byName.erase(name);
}

Vorlix::RefPtr<Vorlix::Proc::IStreamVideo> VideoOverlayController::stream(std::string const& name) const
{
    std::lock_guard<std::recursive_mutex> locker(m_streams->mutex);
    auto found = m_streams->byName.find(name);
    return found == m_streams->byName.end() ? nullptr : found->second;
}

bool VideoOverlayController::knows(std::string const& name) const
{
    std::lock_guard<std::recursive_mutex> locker(m_streams->mutex);
    return m_streams->byName.count(name) > 0;
}

int VideoOverlayController::engineCount() const
{
    std::lock_guard<std::mutex> locker(s_instanceMutex);
    return static_cast<int>(m_engines.size());
}

void VideoOverlayController::forgetItem(VideoItem* item)
{
    std::shared_ptr<Engine> gone;
    std::lock_guard<std::mutex> locker(s_instanceMutex);
    if (!s_instance)
        return;
    auto found = s_instance->m_engines.find(item);
    if (found == s_instance->m_engines.end())
        return;
    gone = std::move(found->second);
    s_instance->m_engines.erase(found);
}
