#pragma once

#include "MediaTestSupport.h"
#include "TaskTestSupport.h"

#include "gui/FilmMaker/FilmAnalyze.h"
#include "gui/FilmMaker/FilmController.h"
#include "gui/FilmMaker/FilmImport.h"

#include "BeatDetection/Controller.h"
#include "BeatDetection/DetectBeatsFromFileRequest.h"
#include "BeatDetection/DetectionNotification.h"
#include "BeatDetection/Object.h"
#include "BeatDetection/SubscriptionObject.h"
#include "Effect/Helper.h"
#include "Film/AudioAddRequest.h"
#include "Film/VideoAddRequest.h"
#include "FilmStrip/Controller.h"
#include "MediaSource/SourceController.h"
#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"
#include "Timeline/Clip.h"
#include "Timeline/Controller.h"
#include "Timeline/Object.h"
#include "Timeline/View.h"
#include "Types/String.h"
#include "VideoAnalysis/Controller.h"
#include "VideoAnalysis/FileSceneDetectRequest.h"
#include "VideoAnalysis/SceneDetectionNotification.h"
#include "VideoAnalysis/SubscriptionObject.h"

#include <testsupport/TestMedia.h>

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace FilmTest {

using MediaTest::settle;
using MediaTest::TestMedia;
using MediaTest::waitUntil;
using Timeline::Clip;
using Timeline::ClipTiming;

// --- media made at test time -------------------------------------------------------------------

// 6 s: 3 s of a test pattern, then 3 s of a plain colour with noise, cut hard at 3 s; 320x180, 25 fps, no sound.
inline QString twoSceneClip()
{
    return TestMedia::generate("film-two-scenes-6s.mp4",
        {"-f", "lavfi", "-i",
            "testsrc2=s=320x180:r=25:d=3[a];color=c=0x2050C0:s=320x180:r=25:d=3,noise=alls=20:allf=t[b];"
            "[a][b]concat=n=2:v=1:a=0[out0]",
            "-c:v", "libx264", "-pix_fmt", "yuv420p", "-g", "25"});
}

// Six seconds of one colour with a tone, as a camera might give a single shot; 320x180, 25 fps.
inline QString oneShotClip(QString const& colour)
{
    return TestMedia::generate(QString("film-shot-%1-6s.mp4").arg(colour),
        {"-f", "lavfi", "-i", QString("color=c=%1:s=320x180:r=25:d=6").arg(colour), "-f", "lavfi", "-i",
            "sine=f=440:d=6", "-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac", "-t", "6"});
}

// A small silent video of `seconds` (may be fractional), lossless so its length is exact.
inline QString plainVideo(double seconds)
{
    QString const length = QString::number(seconds, 'f', 1);
    return TestMedia::generate(QString("film-plain-%1s.mkv").arg(length),
        {"-f", "lavfi", "-i", QString("testsrc2=s=64x48:r=10:d=%1").arg(length), "-c:v", "ffv1"});
}

// Pulses of 5 ms of a 1 kHz tone every 500 ms from 0.25 s, mono 44.1 kHz.
inline QString clickTrack(int seconds = 10)
{
    return TestMedia::generate(QString("film-clicks-%1s.wav").arg(seconds),
        {"-f", "lavfi", "-i",
            QString(
                "aevalsrc='if(gte(t\\,0.25)*lt(mod(t-0.25\\,0.5)\\,0.005)\\,0.8*sin(2*PI*1000*t)\\,0)':s=44100:d=%1")
                .arg(seconds),
            "-c:a", "pcm_s16le"});
}

// A solid-colour PNG still.
inline QString still(QColor const& colour, int width = 64, int height = 48)
{
    return TestMedia::derive(QString("film-still-%1-%2x%3.png").arg(colour.name().mid(1)).arg(width).arg(height),
        [&]() -> std::optional<QByteArray> {
            QImage image(width, height, QImage::Format_RGB32);
            image.fill(colour);
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            if (!image.save(&buffer, "PNG"))
                return std::nullopt;
            return bytes;
        });
}

// --- the runtime the stages work on ------------------------------------------------------------

// The real task runtime, media, film-strip and timeline controllers, in start-up order.
struct Runtime
{
    MediaTest::Rig rig;
    Effect::Helper effectHelper;
    Media::SourceController sources;
    FilmStrip::Controller strips;
    Timeline::Controller timelines;
};

// The real scene and beat detection.
struct Detection
{
    VideoAnalysis::Controller scenes;
    BeatDetection::Controller beats;
};

// Answers scene-detection requests in place of the analysis: records each request and answers when told, with a
// scripted map of frame differences.
class SceneScript : public PubSub::Subscriber<VideoAnalysis::FileSceneDetectRequest, VideoAnalysis::CancelRequest>,
                    public PubSub::Publisher<VideoAnalysis::SceneDetectionNotification>
{
public:
    struct Request
    {
        VideoAnalysis::SubscriptionObject const* subscription;
        QString path;
        bool cancelled = false;
    };

    SceneScript()
        : PubSub::Agent("SceneScript")
    {
        subscribeAll(typeid(VideoAnalysis::SubscriptionObject).name());
    }
    ~SceneScript() override { unsubscribeAll(typeid(VideoAnalysis::SubscriptionObject).name()); }

    void notify(VideoAnalysis::FileSceneDetectRequest const& request) override
    {
        requests.push_back({static_cast<VideoAnalysis::SubscriptionObject const*>(request.object),
            request.path ? QString(*request.path) : QString()});
        if (onRequest)
            onRequest(requests.back());
    }
    void notify(VideoAnalysis::CancelRequest const& request) override
    {
        for (Request& r : requests) {
            if (r.subscription == request.object)
                r.cancelled = true;
        }
    }

    Request const* find(QString const& path) const
    {
        for (Request const& r : requests) {
            if (r.path == path)
                return &r;
        }
        return nullptr;
    }
    void progress(QString const& path, double fraction)
    {
        if (Request const* r = find(path))
            publish(VideoAnalysis::SceneDetectionNotification(r->subscription, {}, fraction, Progress::Running));
    }
    void finish(QString const& path, VideoAnalysis::SceneMap const& scenes)
    {
        if (Request const* r = find(path))
            publish(VideoAnalysis::SceneDetectionNotification(r->subscription, scenes, 1.0, Progress::Finished));
    }

    std::vector<Request> requests;
    std::function<void(Request const&)> onRequest;
};

// The same for beat detection; a finished answer carries the scripted beats (µs to strength).
class BeatScript : public PubSub::Subscriber<BeatDetection::DetectBeatsFromFileRequest>,
                   public PubSub::Publisher<BeatDetection::DetectionNotification>
{
public:
    struct Request
    {
        BeatDetection::SubscriptionObject const* subscription;
        QString path;
    };

    BeatScript()
        : PubSub::Agent("BeatScript")
    {
        subscribeAll(typeid(BeatDetection::SubscriptionObject).name());
    }
    ~BeatScript() override { unsubscribeAll(typeid(BeatDetection::SubscriptionObject).name()); }

    void notify(BeatDetection::DetectBeatsFromFileRequest const& request) override
    {
        requests.push_back({static_cast<BeatDetection::SubscriptionObject const*>(request.object),
            request.path ? QString(*request.path) : QString()});
        if (onRequest)
            onRequest(requests.back());
    }

    void finish(QString const& path, std::map<long long, double> const& beats)
    {
        for (Request const& r : requests) {
            if (r.path != path)
                continue;
            auto* result = new BeatDetection::Object();
            result->beats = beats;
            // The helper takes the result.
            publish(BeatDetection::DetectionNotification(
                r.subscription, BeatDetection::DetectionNotification::Finished, 1.0, result));
            return;
        }
    }

    std::vector<Request> requests;
    std::function<void(Request const&)> onRequest;
};

// --- the wizard's side -------------------------------------------------------------------------

// Publishes add requests for a timeline, as the import and music pages do.
class Pages : public PubSub::Publisher<Film::VideoAddRequest, Film::AudioAddRequest>
{
public:
    Pages()
        : PubSub::Agent("FilmTest::Pages")
    { }
    void addVideo(Timeline::Object const* timeline, QString const& path, int index = -1)
    {
        Types::String const text(path);
        publish(Film::VideoAddRequest(timeline, &text, index));
    }
    void addAudio(Timeline::Object const* timeline, QString const& path)
    {
        Types::String const text(path);
        publish(Film::AudioAddRequest(timeline, &text));
    }
};

// Observes a timeline it does not own and asks its owner for changes, as the import page does; records every
// state the timeline passed through.
class TimelineClient : public Timeline::View
{
public:
    explicit TimelineClient(Timeline::Object const* timeline)
        : PubSub::Agent("FilmTest::TimelineClient")
        , m_timeline(timeline)
    {
        Timeline::Details::ObjectViewBase::observe(timeline);
    }
    ~TimelineClient() override
    {
        if (m_timeline)
            Timeline::Details::ObjectViewBase::forget(m_timeline);
    }

    // Asks for the timeline as `edit` leaves a copy of it.
    void propose(std::function<void(Timeline::Object&)> const& edit)
    {
        auto chain = timelineChange(m_timeline);
        edit(*chain);
    }
    void remove(Clip const* clip)
    {
        propose([clip](Timeline::Object& t) {
            t.clips.erase(clip);
            t.links.erase(clip);
        });
    }

    // What a clip of a recorded state was at that moment: its record may be gone by the time a test looks.
    struct ClipFacts
    {
        QString name;
        Clip::ClipType type;
        bool unlimitedDuration;
        QString path;
    };

    std::vector<Timeline::Object> states;
    std::vector<std::map<Clip const*, ClipFacts>> facts;

protected:
    void timelineChanged(
        Timeline::Object const* timeline, Timeline::Object const* before, Timeline::Object const* after) override
    {
        Timeline::View::timelineChanged(timeline, before, after);
        states.push_back(*after);
        std::map<Clip const*, ClipFacts> now;
        for (auto const& [clip, timing] : after->clips) {
            now[clip] = {clip->name ? QString(*clip->name) : QString(), clip->type, clip->unlimitedDuration,
                clip->file && clip->file->path ? QString(*clip->file->path) : QString()};
        }
        facts.push_back(std::move(now));
    }
    void timelineRemoved(Timeline::Object const* timeline) override
    {
        if (timeline == m_timeline)
            m_timeline = nullptr;
    }

private:
    Timeline::Object const* m_timeline;
};

// Clips of one track of a timeline by start.
inline std::vector<Clip const*> trackClips(Timeline::Object const* timeline, TrackTypes::TrackType track)
{
    std::vector<Clip const*> clips;
    for (auto const& [start, clip] : timeline->trackTiming(track))
        clips.push_back(clip);
    return clips;
}

inline QString nameOf(Clip const* clip)
{
    return clip && clip->name ? QString(*clip->name) : QString();
}

// Every import clip's file has opened or failed.
inline bool allSettled(Timeline::Object const* timeline)
{
    for (auto const& [clip, timing] : timeline->clips) {
        if (!clip->file || clip->file->isOpening || (!clip->file->isOpened && !clip->broken))
            return false;
    }
    return true;
}

// The controller and the first two stages, made and torn down in the wizard's order.
struct Pipeline
{
    Pipeline()
        : import(controller.film())
        , analyze(import.imported(), controller.film())
    {
        controller.setRoot(analyze.analyzed());
    }

    Film::Controller controller;
    FilmImport import;
    FilmAnalyze analyze;
};

} // namespace FilmTest
