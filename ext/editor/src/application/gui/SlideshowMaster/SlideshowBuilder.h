#pragma once

#include <QObject>

namespace Timeline {
class Object;
}

// Builds a slideshow on the timeline from the wizard's photos and music. Not built yet: it stays idle.
class SlideshowBuilder : public QObject
{
    Q_OBJECT
public:
    enum State : int { Idle = 0, Building = 1, Aborted = 3, Finished = 4 };

    SlideshowBuilder(Timeline::Object const* timeline, QObject* parent);
    ~SlideshowBuilder() override;

    State state() const { return m_state; }
    // How many builders exist.
    static int liveCount();

signals:
    void done();

private:
    Timeline::Object const* m_timeline;
    State m_state = Idle;
};
