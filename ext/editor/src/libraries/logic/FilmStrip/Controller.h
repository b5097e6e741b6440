#pragma once

#include "FilmStrip/Details/ObjectViewBase.h"
#include "Task/View.h"

#include <corebase/RefCountable.h>

#include <QMap>
#include <QObject>
#include <QSet>
#include <QSharedPointer>

#include <deque>
#include <memory>

namespace Media {
class Video;
}
namespace Types {
class Image;
}
namespace Vorlix::Proc {
class IStreamVideo;
class SettingsResizer;
} // namespace Vorlix::Proc
namespace Vorlix::Util {
template <class T> class Scheduler;
}
template <class M, class I> class StreamRequester;

namespace FilmStrip {

class FramesExtractor;

// Answers every film-strip add request with an engine that owns the strip and fills its frames.
class Controller : public QObject, public FilmStrip::Details::ObjectViewBase
{
    Q_OBJECT

public:
    class Engine;

    Controller();
    ~Controller() override;

    QSet<Engine*> const& engines() const { return m_engines; }

protected:
    void addRequested(FilmStrip::Object* object) override;

private:
    friend class Engine;
    // Leaves the set at once; freed on the next pass, since the engine is still inside its own hook.
    void retire(Engine* engine);

    QSet<Engine*> m_engines;
    QSet<Engine*> m_retiring;
};

class Controller::Engine : public FilmStrip::Details::ObjectViewBase, public Task::View
{
public:
    using Requester = StreamRequester<Media::Video, Vorlix::Proc::IStreamVideo>;
    using Images = QMap<long long, QSharedPointer<Types::Image const>>;

    Engine(Controller& controller, FilmStrip::Object* object);
    ~Engine() override;

    FilmStrip::Object const* object() const { return m_object; }
    QMap<Task::Object const*, FramesExtractor*> const& pendingTasks() const { return tasks; }

protected:
    void changeRequested(FilmStrip::Object* stored, FilmStrip::Object* requested) override;
    void removeRequested(FilmStrip::Object* object) override;
    void taskFinished(Task::Object const* task) override;
    void taskCancelled(Task::Object const* task) override;

private:
    using Task::View::taskCancelled;
    using Task::View::taskFinished;

    void requestStream();
    void onStreamReady(Requester const* requester);
    Vorlix::RefPtr<Vorlix::Proc::IStreamVideo> prepareStream(Vorlix::RefPtr<Vorlix::Proc::IStreamVideo> const& decoded);
    FramesExtractor* requestFrames(
        std::deque<long long> const& times, Vorlix::RefPtr<Vorlix::Proc::IStreamVideo> const& stream);
    Vorlix::Proc::SettingsResizer resizeSettings() const;
    void handleFrames(Images const& frames);
    void reapFinished();

    Controller& controller;
    FilmStrip::Object* m_object = nullptr;
    Images images;
    QMap<Task::Object const*, FramesExtractor*> tasks;
    QMap<FramesExtractor const*, Requester const*> requesters;
    Requester* pendingRequester = nullptr;
    std::unique_ptr<Vorlix::Util::Scheduler<Engine>> reapScheduler;
};

} // namespace FilmStrip
