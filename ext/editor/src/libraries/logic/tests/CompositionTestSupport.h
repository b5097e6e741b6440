#pragma once

#include "Composition/CompositionView.h"
#include "Composition/Object.h"
#include "Composition/Range.h"
#include "Composition/RangeView.h"
#include "Connection/View.h"
#include "Media/Source.h"
#include "Media/Video.h"
#include "Stream/View.h"
#include "Transition/Object.h"

#include "EventLoopWait.h"

#include <corebase/RefCountable.h>
#include <procbase/IStreamAudio.h>
#include <procbase/IStreamVideo.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace CompositionTest {

// The output a test composes for: width x height pictures at 25 frames a second.
inline Media::Video outputVideo(int width, int height)
{
    Media::Video video;
    video.width = width;
    video.height = height;
    video.frameRateN = 25;
    video.frameRateD = 1;
    return video;
}

inline bool waitFor(std::function<bool()> const& condition, int timeoutMs = 30000)
{
    return TestLoop::waitUntil(condition, timeoutMs, 5);
}

// An overlay picture item's SVG text: a filled square of `side` units of the 1280 x 720 reference frame
// that stored overlay placements refer to.
inline std::string squareSvg(unsigned int rgb, double side)
{
    QString const s = QString::number(side);
    QString const fill = QStringLiteral("#%1").arg(rgb & 0xffffffu, 6, 16, QLatin1Char('0'));
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\">"
                          "<rect width=\"%1\" height=\"%1\" fill=\"%2\"/></svg>")
        .arg(s, fill)
        .toStdString();
}

// Lets every deferred pass that is due run (several timer periods).
inline void idle(int ms = 80)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
}

// Builds a composition as the timeline does: asks for it, owns its clip ranges and links them.
class ClipTimeline : public Composition::CompositionView,
                     public Composition::RangeView,
                     public Connection::View<Composition::Range, Media::Source<Media::Video>>,
                     public Connection::View<Composition::Range, Media::Source<Media::Audio>>,
                     public Connection::View<Composition::Range, Transition::Object>
{
public:
    using VideoLinks = Connection::View<Composition::Range, Media::Source<Media::Video>>;
    using AudioLinks = Connection::View<Composition::Range, Media::Source<Media::Audio>>;
    using TransitionLinks = Connection::View<Composition::Range, Transition::Object>;

    ClipTimeline()
        : PubSub::Agent("ClipTimeline")
    { }
    ~ClipTimeline() override
    {
        for (Composition::Object* composition : m_compositions)
            CompositionView::doRemove(composition);
        for (auto& range : m_ranges)
            RangeView::doRemove(range.get());
    }

    Composition::Object* compose(Media::Video const* video = nullptr, Media::Audio const* audio = nullptr)
    {
        m_ownCompositions.push_back(std::make_unique<Composition::Object>());
        Composition::Object* composition = m_ownCompositions.back().get();
        composition->video = video;
        composition->audio = audio;
        if (video)
            composition->videos.insert(video);
        if (audio)
            composition->audios.insert(audio);
        CompositionView::doAdd(composition, false);
        m_compositions.push_back(composition);
        RangeView::observe(composition->range);
        return composition;
    }

    void setLength(Composition::Object const* composition, long long ms)
    {
        auto chain = RangeView::change(composition->range);
        chain->from = 0;
        chain->to = ms;
    }

    Composition::Range* range(
        Composition::Object const* composition, long long from, long long to, int level, int z = 0)
    {
        m_ranges.push_back(std::make_unique<Composition::Range>());
        Composition::Range* range = m_ranges.back().get();
        range->parent = composition;
        range->from = from;
        range->to = to;
        range->level = level;
        range->zValue = z;
        RangeView::doAdd(range, true);
        auto chain = CompositionView::change(composition);
        chain->ranges.insert(range);
        return range;
    }

    void setRange(Composition::Range const* range, long long from, long long to)
    {
        auto chain = RangeView::change(range);
        chain->from = from;
        chain->to = to;
    }

    void setEnabled(Composition::Range const* range, bool enabled)
    {
        auto chain = RangeView::change(range);
        chain->enabled = enabled;
    }

    void link(Composition::Range const* range, Media::Source<Media::Video> const* source)
    {
        VideoLinks::addConnection(range, source);
    }
    void link(Composition::Range const* range, Media::Source<Media::Audio> const* source)
    {
        AudioLinks::addConnection(range, source);
    }
    void link(Composition::Range const* range, Transition::Object const* transition)
    {
        TransitionLinks::addConnection(range, transition);
    }
    void unlink(Composition::Range const* range, Media::Source<Media::Video> const* source)
    {
        VideoLinks::removeConnection(range, source);
    }

private:
    std::vector<std::unique_ptr<Composition::Object>> m_ownCompositions;
    std::vector<Composition::Object*> m_compositions;
    std::vector<std::unique_ptr<Composition::Range>> m_ranges;
};

// A consumer of composition streams, as a player is.
template <class M, class I> class Player : public Stream::View<M, I>
{
public:
    using Request = Stream::Object<M, I>;

    Player()
        : PubSub::Agent("Player")
    { }
    ~Player() override
    {
        for (auto& request : m_requests)
            this->doRemove(request.get());
    }

    Request const* request(M const* source, long long from = 0, long long to = 0)
    {
        m_requests.push_back(std::make_unique<Request>());
        Request* request = m_requests.back().get();
        request->source = source;
        request->from = from;
        request->to = to;
        this->doAdd(request, false);
        return request;
    }
    void use(Request const* request, bool value)
    {
        auto chain = this->change(request);
        chain->isUsing = value;
    }
    void bound(Request const* request, long long from, long long to)
    {
        auto chain = this->change(request);
        chain->from = from;
        chain->to = to;
    }
    void drop(Request const* request)
    {
        this->doRemove(request);
        for (auto it = m_requests.begin(); it != m_requests.end(); ++it) {
            if (it->get() == request) {
                m_requests.erase(it);
                return;
            }
        }
    }
    bool waitAvailable(Request const* request, int timeoutMs = 30000)
    {
        return waitFor([&] { return request->isAvailable && request->impl; }, timeoutMs);
    }

    int versionChanges = 0;
    int sourceLosses = 0;

protected:
    void versionChanged(Request const*) override { ++versionChanges; }
    void sourceChanged(Request const* request) override
    {
        if (!request->source)
            ++sourceLosses;
    }

private:
    std::vector<std::unique_ptr<Request>> m_requests;
};

using VideoPlayer = Player<Media::Video, Vorlix::Proc::IStreamVideo>;
using AudioPlayer = Player<Media::Audio, Vorlix::Proc::IStreamAudio>;

} // namespace CompositionTest
