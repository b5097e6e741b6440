#pragma once

#include "BeatDetection/BeatDetector.h"
#include "BeatDetection/ControlRequests.h"
#include "BeatDetection/DetectBeatsFromFileRequest.h"
#include "BeatDetection/DetectRequest.h"
#include "BeatDetection/DetectionNotification.h"
#include "BeatDetection/Object.h"
#include "BeatDetection/SubscriptionObject.h"
#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"
#include "Task/View.h"

#include <testsupport/LogLines.h>

#include <glog/logging.h>
#include <testsupport/TestMedia.h>

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace BeatTest {

using Detection = BeatDetection::DetectionNotification;

// Clicks of 5 ms of a 1 kHz tone at 0.25 s and every 500 ms after it.
inline std::vector<long long> clickTimesUs()
{
    std::vector<long long> times;
    for (int k = 0; k < 20; ++k)
        times.push_back(250000 + 500000LL * k);
    return times;
}

// 10 s of clicks as the sound of a small lossless video: the audio is the file's second stream.
inline QString clickTrack()
{
    return Klipwerk::Test::TestMedia::generate("beat-clicks-10s.mkv",
        {"-f", "lavfi", "-i", "color=c=black:s=64x48:r=10:d=10", "-f", "lavfi", "-i",
            "aevalsrc='if(gte(t\\,0.25)*lt(mod(t-0.25\\,0.5)\\,0.005)\\,0.8*sin(2*PI*1000*t)\\,0)':s=44100:d=10",
            "-map", "0:v", "-map", "1:a", "-c:v", "ffv1", "-c:a", "pcm_s16le", "-shortest"});
}

inline QString silence()
{
    return Klipwerk::Test::TestMedia::generate(
        "beat-silence-3s.wav", {"-f", "lavfi", "-i", "anullsrc=r=44100:cl=stereo", "-t", "3", "-c:a", "pcm_s16le"});
}

// A picture without sound.
inline QString silentFilm()
{
    return Klipwerk::Test::TestMedia::generate(
        "beat-picture-only-2s.mkv", {"-f", "lavfi", "-i", "color=c=gray:s=64x48:r=10:d=2", "-c:v", "ffv1"});
}

// The earliest click without a beat within 70 ms; -1 when every click has one.
inline long long missedClick(std::map<long long, double> const& beats)
{
    for (long long click : clickTimesUs()) {
        auto const near = beats.lower_bound(click - 70000);
        if (near == beats.end() || near->first > click + 70000)
            return click;
    }
    return -1;
}

// One requester of detections: it publishes the requests for its subscription object and records the
// notifications routed to it, keeping the results.
class Requester : public PubSub::Publisher<BeatDetection::DetectRequest, BeatDetection::DetectBeatsFromFileRequest,
                      BeatDetection::CancelRequest, BeatDetection::PauseRequest, BeatDetection::ResumeRequest>,
                  public PubSub::Subscriber<Detection>
{
public:
    struct Heard
    {
        Detection::State state;
        double progress;
        BeatDetection::Object const* result;
    };

    Requester()
        : PubSub::Agent("BeatTest::Requester")
    {
        subscribe(&subscription);
    }
    ~Requester() override { unsubscribe(&subscription); }

    void notify(Detection const& notification) override
    {
        heard.push_back({notification.state, notification.progress, notification.result});
        if (notification.result)
            results.emplace_back(notification.result);
        if (onHeard)
            onHeard(notification);
    }

    bool ended() const
    {
        for (Heard const& h : heard) {
            if (h.state != Detection::Running)
                return true;
        }
        return false;
    }
    std::vector<Detection::State> states() const
    {
        std::vector<Detection::State> seen;
        for (Heard const& h : heard)
            seen.push_back(h.state);
        return seen;
    }
    int count(Detection::State state) const
    {
        int n = 0;
        for (Heard const& h : heard)
            n += h.state == state ? 1 : 0;
        return n;
    }

    BeatDetection::SubscriptionObject subscription;
    std::vector<Heard> heard;
    std::vector<std::unique_ptr<BeatDetection::Object const>> results;
    std::function<void(Detection const&)> onHeard;
};

// Sees the beat-detection tasks among all tasks of the program: what was added, and how many went again.
class TaskWatcher : public Task::View
{
public:
    struct Added
    {
        Task::Object::Type type;
        Task::Object::Priority priority;
    };

    TaskWatcher()
        : PubSub::Agent("BeatTest::TaskWatcher")
    {
        observerAdder().subscribeAll(objectTypeName());
    }
    ~TaskWatcher() override { observerAdder().unsubscribeAll(objectTypeName()); }

    std::vector<Added> added;
    int removed = 0;
    std::function<void()> onAdded;

protected:
    void taskAdded(Task::Object const* task) override
    {
        if (!dynamic_cast<BeatDetection::BeatDetector const*>(task->executor))
            return;
        m_watched.insert(task);
        added.push_back({task->type, task->priority});
        if (onAdded)
            onAdded();
    }
    void taskRemoved(Task::Object const* task) override { removed += static_cast<int>(m_watched.erase(task)); }

private:
    std::set<Task::Object const*> m_watched;
};

// The lines logged at error severity while it lives.
class ErrorLines : public Klipwerk::Test::LogLines
{
public:
    bool contains(std::string const& text) const
    {
        for (std::string const& line : linesFrom(google::GLOG_ERROR)) {
            if (line.find(text) != std::string::npos)
                return true;
        }
        return false;
    }
};

} // namespace BeatTest
