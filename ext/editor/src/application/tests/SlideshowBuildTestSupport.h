#pragma once
// The slideshow builder over the editor's own controllers: the task runtime and the media controller open
// media generated at test time, the slideshow controller holds the wizard's model and the timeline controller
// lays out what the builder writes. Beats come from a stand-in of the beat-detection controller that answers
// with the beats a test scripts.

#include "ModalDriver.h"
#include "ShellTestSupport.h"
#include "SlideshowTestSupport.h"
#include "TimelineControllerTestSupport.h"

#include "gui/SlideshowMaster/SlideshowBuilder.h"

#include "BeatDetection/ControlRequests.h"
#include "BeatDetection/DetectBeatsFromFileRequest.h"
#include "BeatDetection/DetectRequest.h"
#include "BeatDetection/DetectionNotification.h"
#include "BeatDetection/Object.h"
#include "BeatDetection/SubscriptionObject.h"
#include "Composition/Controller.h"
#include "Connection/Synchronizer.h"
#include "Core/ExecutorFactory.h"
#include "Dialog.h"
#include "EditorCollection/CollectionID.h"
#include "EditorCollection/Controller.h"
#include "Effect/Helper.h"
#include "Media/Controller.h"
#include "MediaSource/SourceController.h"
#include "Resource/Controller.h"
#include "Slideshow/DoneNotification.h"
#include "Task/Controller.h"
#include "Timeline/Controller.h"
#include "transitions/Registrator.h"

#include <mediahub/CoreManager.h>

#include <QColor>
#include <QMessageBox>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace SlideshowBuildTest {

using SlideshowTest::waitUntil;
using Timeline::Clip;

// Plays the beat-detection controller: every detection asked for finishes with the scripted beats on the
// next turn of the event loop, unless it is held; a cancel is answered the same way.
class ScriptedBeats : public PubSub::Subscriber<BeatDetection::DetectRequest, BeatDetection::DetectBeatsFromFileRequest,
                          BeatDetection::CancelRequest, BeatDetection::PauseRequest, BeatDetection::ResumeRequest>,
                      public PubSub::Publisher<BeatDetection::DetectionNotification>
{
public:
    using Detection = BeatDetection::DetectionNotification;

    ScriptedBeats()
        : PubSub::Agent("SlideshowBuildTest::ScriptedBeats")
    {
        subscribeAll(typeid(BeatDetection::SubscriptionObject).name());
    }
    ~ScriptedBeats() override { unsubscribeAll(typeid(BeatDetection::SubscriptionObject).name()); }

    void notify(BeatDetection::DetectRequest const& request) override
    {
        requests.push_back("detect");
        if (hold)
            return;
        BeatDetection::SubscriptionObject const* subscription = request.object;
        QTimer::singleShot(0, [this, subscription] {
            publish(Detection(subscription, Detection::Running, 0.5));
            auto* result = new BeatDetection::Object;
            result->beats = beats;
            publish(Detection(subscription, Detection::Finished, 1.0, result));
        });
    }
    void notify(BeatDetection::DetectBeatsFromFileRequest const&) override { requests.push_back("file"); }
    void notify(BeatDetection::CancelRequest const& request) override
    {
        requests.push_back("cancel");
        BeatDetection::SubscriptionObject const* subscription = request.object;
        QTimer::singleShot(0, [this, subscription] { publish(Detection(subscription, Detection::Cancelled, 0.0)); });
    }
    void notify(BeatDetection::PauseRequest const&) override { requests.push_back("pause"); }
    void notify(BeatDetection::ResumeRequest const&) override { requests.push_back("resume"); }

    long long count(std::string const& kind) const { return std::count(requests.begin(), requests.end(), kind); }

    std::map<long long, double> beats; // µs to strength
    bool hold = false;
    std::vector<std::string> requests;
};

// The done notifications routed to any slideshow.
class DoneListener : public PubSub::Subscriber<Slideshow::DoneNotification>
{
public:
    DoneListener()
        : PubSub::Agent("SlideshowBuildTest::DoneListener")
    {
        subscribeAll(typeid(Slideshow::Object).name());
    }
    ~DoneListener() override { unsubscribeAll(typeid(Slideshow::Object).name()); }

    void notify(Slideshow::DoneNotification const& notification) override
    {
        slideshows.push_back(static_cast<Slideshow::Object const*>(notification.object));
    }

    std::vector<Slideshow::Object const*> slideshows;
};

// What the collection browser does before the catalogue registers: creates the "Transitions" collection.
class TransitionCatalogue : public EditorCollection::View<Transition::Object>
{
public:
    TransitionCatalogue()
    {
        container->collectionId = EditorCollection::CollectionID::TRANSITIONS;
        doAdd(container, false);
        registrator.registerTransitions();
    }
    ~TransitionCatalogue() override { doRemove(container); }

    bool has(std::string const& tag) const
    {
        return std::any_of(container->items.begin(), container->items.end(),
            [&](Transition::Object const* item) { return item->tag == tag; });
    }

    EditorCollection::Controller<Transition::Object> controller;
    EditorCollection::Container<Transition::Object>* container = new EditorCollection::Container<Transition::Object>;
    Transition::Registrator registrator;
};

using SlideshowTest::QueueBlocker;

// One clip as a test compares it.
struct Placed
{
    Clip const* clip;
    Timeline::ClipTiming timing;
};

// A step of a modal driver that records a message box's title and text and closes it.
inline ModalDriver::Step recordBox(std::vector<std::pair<QString, QString>>& shown)
{
    return [&shown](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box)
            return false;
        shown.emplace_back(box->windowTitle(), box->text());
        box->accept();
        return true;
    };
}

// The colour in the middle of the frame of a film shown at `seconds`; invalid when ffmpeg cannot read it.
inline QColor colourAt(QString const& path, double seconds)
{
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg",
        {"-v", "error", "-ss", QString::number(seconds), "-i", path, "-frames:v", "1", "-vf", "crop=16:16,scale=1:1",
            "-f", "rawvideo", "-pix_fmt", "rgb24", "-"});
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0)
        return {};
    QByteArray const pixel = ffmpeg.readAllStandardOutput();
    if (pixel.size() != 3)
        return {};
    return QColor(static_cast<unsigned char>(pixel[0]), static_cast<unsigned char>(pixel[1]),
        static_cast<unsigned char>(pixel[2]));
}

// Colours that a lossy film keeps apart.
inline bool near(QColor const& a, QColor const& b)
{
    int const tolerance = 40;
    return a.isValid() && std::abs(a.red() - b.red()) < tolerance && std::abs(a.green() - b.green()) < tolerance
        && std::abs(a.blue() - b.blue()) < tolerance;
}

// Runs each step's action once its condition holds, in order, from whatever event loop runs then: a wizard's
// build and its question boxes block the test's own code while they run.
class StepScript
{
public:
    using Step = std::pair<std::function<bool()>, std::function<void()>>;

    explicit StepScript(std::deque<Step> steps)
        : m_steps(std::move(steps))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (m_starting || m_steps.empty() || !m_steps.front().first())
                return;
            // Run from a call of its own: an action that blocks in a loop must not block the polling too.
            m_starting = true;
            QTimer::singleShot(0, &m_timer, [this, action = std::move(m_steps.front().second)] {
                m_starting = false;
                action();
            });
            m_steps.pop_front();
        });
        m_timer.start();
    }
    bool done() const { return m_steps.empty(); }

private:
    std::deque<Step> m_steps;
    QTimer m_timer;
    bool m_starting = false;
};

// The controllers, the wizard's model and one timeline, 320 x 240 at 25 fps with 44.1 kHz stereo sound.
class BuilderRig
{
public:
    BuilderRig()
    {
        Dialog::initialize(false);
        timeline = client.addTimeline([](Timeline::Object& t) {
            t.width = 320;
            t.height = 240;
            t.frameRateN = 25;
            t.frameRateD = 1;
            t.sampleRate = 44100;
            t.channelLayout = Vorlix::Conf::ChannelLayoutStereo;
            t.sampleFormat = Vorlix::Conf::SampleFormatS16;
        });
        show = wizard.create();
    }
    ~BuilderRig()
    {
        SlideshowBuilder::setTransitionSeedSource({});
        wizard.remove(show);
        SlideshowTest::settle();
    }

    struct CoreStart
    {
        CoreStart() { Vorlix::Core::CoreManager::Instance().Initialize({}, Vorlix::Core::PluginManager()); }
    };

    static bool settled(Slideshow::Object const* object)
    {
        for (Slideshow::Slide const* slide : object->slides) {
            if (!slide->file || slide->file->isOpening)
                return false;
        }
        for (Slideshow::Audio const* audio : object->audios) {
            if (!audio->file || audio->file->isOpening)
                return false;
        }
        return true;
    }

    // Slides of the given stills and music of the given files, their files opened or failed.
    void fill(std::vector<QString> const& stills, std::vector<QString> const& music = {})
    {
        for (QString const& path : stills)
            wizard.addSlide(show, path);
        for (QString const& path : music)
            wizard.addAudio(show, path);
        ASSERT_TRUE(waitUntil([&] {
            return show->slides.size() == stills.size() && show->audios.size() == music.size() && settled(show);
        }));
    }

    void slides(int count, std::vector<QString> const& music = {})
    {
        std::vector<QString> stills;
        for (int i = 0; i < count; ++i)
            stills.push_back(SlideshowTest::numberedStill(i));
        fill(stills, music);
    }

    void configure(std::function<void(Slideshow::Object&)> const& edit) { wizard.change(show, edit); }

    // The clips of a track in time order.
    std::vector<Placed> track(TrackTypes::TrackType type) const
    {
        std::vector<Placed> placed;
        for (auto const& [start, clip] : timeline->trackTiming(type))
            placed.push_back({clip, timeline->clips.at(clip)});
        return placed;
    }

    static std::vector<long long> durations(std::vector<Placed> const& placed)
    {
        std::vector<long long> result;
        for (Placed const& p : placed)
            result.push_back(p.timing.duration);
        return result;
    }
    static std::vector<long long> starts(std::vector<Placed> const& placed)
    {
        std::vector<long long> result;
        for (Placed const& p : placed)
            result.push_back(p.timing.timestamp);
        return result;
    }

    CoreStart coreStart;
    Connection::Synchronizer links;
    Core::ExecutorFactory factory;
    Task::Controller tasks;
    Media::Controller media {&factory, &factory, &factory};
    Resource::Controller resources;
    Composition::Controller compositions;
    Effect::Helper effects;
    Timeline::Controller timelines;
    Media::SourceController sources;
    SlideshowTest::Presenter presenter;
    Slideshow::Controller slideshows;
    TransitionCatalogue catalogue;
    TimelineTest::Client client;
    SlideshowTest::Wizard wizard;
    DoneListener doneNews;
    Timeline::Object const* timeline = nullptr;
    Slideshow::Object const* show = nullptr;
};

// A test with the settings store over a temporary folder and the rig.
class BuilderFixture : public ShellTest::Fixture, public BuilderRig
{
};

} // namespace SlideshowBuildTest
