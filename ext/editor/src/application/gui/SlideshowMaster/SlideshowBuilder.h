#pragma once

#include <QObject>

#include <functional>
#include <memory>

namespace Timeline {
class Object;
}
namespace Slideshow {
class Object;
}
namespace Vorlix::Util {
template <class T> class Scheduler;
}

// Writes the wizard's slideshow to a timeline: a picture clip per usable slide on the main video track
// and the music, repeated as needed, on the music track. It waits for the slideshow's files to open and,
// when asked, cuts the slides on the beats of the music. GUI thread only.
class SlideshowBuilder : public QObject
{
    Q_OBJECT
public:
    enum State : int { Idle = 0, Running = 1, Paused = 2, Aborted = 3, Done = 4 };

    SlideshowBuilder(Timeline::Object const* timeline, QObject* parent);
    ~SlideshowBuilder() override;

    void setAutoPanAndZoom(bool enabled) { m_autoPanAndZoom = enabled; }
    bool autoPanAndZoom() const { return m_autoPanAndZoom; }

    // Blocks, running the event loop, until the timeline is written or the build is cancelled. The
    // slideshow stays the caller's and must outlive the builder.
    void build(Slideshow::Object const* slideshow);
    // Meant for the user's answer while build waits.
    void pause();
    void resume();

    State state() const { return m_state; }
    // Where the main video track of the timeline ends, ms.
    long long totalDuration() const;

    // How many builders exist.
    static int liveCount();
    // Replaces the seed of the transition draws, the milliseconds since midnight; an empty function
    // restores it. For tests.
    static void setTransitionSeedSource(std::function<unsigned long long()> source);

signals:
    void progress(int minimum, int maximum, int value);
    void done();
    void beatsReady();
    void canceled();

public slots:
    void abort();
    void controlBeatHelpersState();
    void handleProgress();

private:
    class Impl;
    friend class Impl;

    bool helpersFinal() const;
    bool helperCancelled() const;

    std::unique_ptr<Impl> m_impl;
    std::unique_ptr<Vorlix::Util::Scheduler<SlideshowBuilder>> m_progressScheduler;
    State m_state = Idle;
    bool m_autoPanAndZoom = true;
    // Helpers that end while the others are still being started must not end the wait early.
    bool m_startingHelpers = false;
};
