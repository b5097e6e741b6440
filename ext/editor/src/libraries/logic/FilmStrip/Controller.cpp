#include "FilmStrip/Controller.h"

#include "FilmStrip/FramesExtractor.h"
#include "FrameToImage/FrameToImage.h"
#include "Media/Source.h"
#include "Media/Video.h"
#include "MediaSource/StreamBuilder.h"
#include "Stream/StreamRequester.h"
#include "Types/Image.h"

#include <Util/Scheduler.h>
#include <libSettings/SettingsEffects.h>
#include <procbase/IDataVideo.h>
#include <procbase/IStreamVideo.h>

#include <boost/exception/diagnostic_information.hpp>
#include <glog/logging.h>

#include <QTimer>

#include <exception>
#include <vector>

namespace FilmStrip {

namespace Proc = Vorlix::Proc;
using Vorlix::RefPtr;
using StripView = Message::View<FilmStrip::Object>;
using TaskView = Message::View<Task::Object>;

Controller::Controller()
    : PubSub::Agent("FilmStrip::Controller")
{
    ownerAdder().subscribeAll(objectTypeName());
}

Controller::~Controller()
{
    if (ownerAdder().isSubscribed(objectTypeName()))
        ownerAdder().unsubscribeAll(objectTypeName());
    qDeleteAll(m_retiring);
    m_retiring.clear();
    auto const engines = m_engines;
    m_engines.clear();
    qDeleteAll(engines);
}

void Controller::addRequested(FilmStrip::Object* object)
{
    if (!object)
        return;
    // The engine takes the object as its owner; this view never stores it.
    m_engines.insert(new Engine(*this, object));
}

void Controller::retire(Engine* engine)
{
    if (!m_engines.remove(engine))
        return;
    m_retiring.insert(engine);
    QTimer::singleShot(0, this, [this, engine] {
        if (m_retiring.remove(engine))
            delete engine;
    });
}

// ---------------------------------------------------------------------------------------------

Controller::Engine::Engine(Controller& controller, FilmStrip::Object* object)
    : PubSub::Agent("FilmStrip::Engine")
    , controller(controller)
    , m_object(object)
    , reapScheduler(std::make_unique<Vorlix::Util::Scheduler<Engine>>(this, &Engine::reapFinished, 0))
{
    StripView::doAdd(object, true);
    requestStream();
}

Controller::Engine::~Engine()
{
    delete pendingRequester;
    pendingRequester = nullptr;
    // Tasks still here are withdrawn; a running extraction holds its own stream and ends on its own.
    auto const remaining = tasks;
    tasks.clear();
    for (auto it = remaining.begin(); it != remaining.end(); ++it) {
        TaskView::doRemove(it.key());
        delete requesters.take(it.value());
    }
    qDeleteAll(requesters);
    requesters.clear();
}

void Controller::Engine::requestStream()
{
    if (pendingRequester || !m_object || !m_object->source || !m_object->source->source)
        return;
    pendingRequester
        = new Requester(m_object->source->source, [this](Requester const* requester) { onStreamReady(requester); });
}

void Controller::Engine::onStreamReady(Requester const* requester)
{
    if (requester == pendingRequester)
        pendingRequester = nullptr;
    std::deque<long long> times;
    if (m_object) {
        for (auto const& [time, image] : m_object->frames) {
            if (!image)
                times.push_back(time);
        }
    }
    RefPtr<Proc::IStreamVideo> const stream = prepareStream(requester->stream());
    if (!stream) {
        delete requester;
        return;
    }
    FramesExtractor* extractor = requestFrames(times, stream);
    requesters.insert(extractor, requester);
}

RefPtr<Proc::IStreamVideo> Controller::Engine::prepareStream(RefPtr<Proc::IStreamVideo> const& decoded)
{
    if (!decoded || !m_object || !m_object->source)
        return {};
    // A still decodes with no duration: it is held over the span the strip reads.
    long long duration = decoded->GetDuration();
    if (duration <= 0)
        duration = m_object->source->sourceDuration * 1000;
    try {
        Media::StreamBuilder<Media::Video, Proc::IStreamVideo, Proc::SettingsResizer> builder(
            m_object->source, decoded, resizeSettings(), duration, m_object->source->source);
        return builder.result;
    } catch (std::exception const& error) {
        LOG(ERROR) << "Error while stream preparing. Details:" << boost::diagnostic_information(error);
        return {};
    }
}

FramesExtractor* Controller::Engine::requestFrames(
    std::deque<long long> const& times, RefPtr<Proc::IStreamVideo> const& stream)
{
    auto* extractor = new FramesExtractor(stream, times);
    auto* task = new Task::Object;
    task->type = Task::Object::Computing;
    task->priority = 2;
    task->state = Task::Object::Waiting;
    task->progress = 0.0;
    task->executor = extractor;
    tasks.insert(task, extractor);
    TaskView::doAdd(task, false);
    return extractor;
}

Proc::SettingsResizer Controller::Engine::resizeSettings() const
{
    int const width = m_object ? m_object->width : 0;
    int const height = m_object ? m_object->height : 0;
    // Letterboxed on the strip's dark pad colour.
    return Proc::SettingsResizer(static_cast<unsigned>(std::max(width, 0)), static_cast<unsigned>(std::max(height, 0)),
        1, 1, Proc::SettingsResizer::Letterbox, 4, 0, 0x15191F);
}

void Controller::Engine::handleFrames(Images const& frames)
{
    if (!m_object)
        return;
    // Replaced images live until the change is published, so the previous state stays readable.
    std::vector<QSharedPointer<Types::Image const>> replaced;
    {
        auto chain = StripView::change(m_object);
        for (auto it = frames.begin(); it != frames.end(); ++it) {
            if (images.contains(it.key()))
                replaced.push_back(images.value(it.key()));
            images.insert(it.key(), it.value());
            chain->frames[it.key()] = it.value().data();
        }
    }
}

void Controller::Engine::taskFinished(Task::Object const* task)
{
    auto const found = tasks.constFind(task);
    if (found == tasks.constEnd())
        return;
    FramesExtractor const* extractor = found.value();
    Images converted;
    for (auto it = extractor->frames.begin(); it != extractor->frames.end(); ++it) {
        QSharedPointer<Types::Image const> image;
        if (it.value()) {
            Types::Image* made = frameToImage(it.value(), Qt::black);
            if (made && made->isNull()) {
                delete made;
                made = nullptr;
            }
            image.reset(made);
        }
        converted.insert(it.key(), image);
    }
    handleFrames(converted);
    reapScheduler->schedule();
}

void Controller::Engine::taskCancelled(Task::Object const* task)
{
    if (tasks.contains(task))
        reapScheduler->schedule();
}

void Controller::Engine::reapFinished()
{
    auto const current = tasks;
    for (auto it = current.begin(); it != current.end(); ++it) {
        Task::Object const* task = it.key();
        if (task->state != Task::Object::Cancelled && task->state != Task::Object::Finished)
            continue;
        tasks.remove(task);
        TaskView::doRemove(task);
        delete requesters.take(it.value());
    }
}

void Controller::Engine::changeRequested(FilmStrip::Object* stored, FilmStrip::Object* requested)
{
    std::map<long long, Types::Image const*> const before = stored->frames;
    StripView::changeRequested(stored, requested);
    bool added = false;
    for (auto const& entry : before) {
        if (!stored->frames.count(entry.first))
            images.remove(entry.first);
    }
    for (auto const& entry : stored->frames) {
        if (!before.count(entry.first))
            added = true;
    }
    if (added)
        requestStream();
}

void Controller::Engine::removeRequested(FilmStrip::Object* object)
{
    auto const current = tasks;
    for (auto it = current.begin(); it != current.end(); ++it) {
        if (it.key()->state == Task::Object::Finished)
            continue;
        auto chain = TaskView::change(it.key());
        chain->state = Task::Object::Cancelled;
    }
    delete pendingRequester;
    pendingRequester = nullptr;
    reapFinished();
    StripView::removeRequested(object);
    m_object = nullptr;
    controller.retire(this);
}

} // namespace FilmStrip
