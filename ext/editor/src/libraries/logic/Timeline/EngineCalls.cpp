#include "Timeline/EngineCalls.h"

#include "Timeline/CpstEngine.h"
#include "Timeline/FileEngine.h"
#include "Timeline/ProgressEngine.h"
#include "Timeline/SourceProvider.h"
#include "Timeline/TransitionEngine.h"

namespace Timeline {

// --- deleting the engines ---

void Controller::EngineDeleter::operator()(FileEngine* engine) const
{
    delete engine;
}

void Controller::EngineDeleter::operator()(ProgressEngine* engine) const
{
    delete engine;
}

void Controller::EngineDeleter::operator()(CpstEngine* engine) const
{
    delete engine;
}

void Controller::EngineDeleter::operator()(TransitionEngine* engine) const
{
    delete engine;
}

void Controller::EngineDeleter::operator()(SourceProvider* provider) const
{
    delete provider;
}

// --- making them ---

Controller::FileEngine* EngineCalls::makeFileEngine(Controller& controller)
{
    return new Controller::FileEngine(controller);
}

SourceProvider* EngineCalls::makeSourceProvider(Controller& controller)
{
    return new SourceProvider(controller);
}

Controller::TransitionEngine* EngineCalls::makeTransitionEngine(Controller& controller, SourceProvider* provider)
{
    return provider ? new Controller::TransitionEngine(controller, *provider) : nullptr;
}

Controller::ProgressEngine* EngineCalls::makeProgressEngine(Controller& controller)
{
    return new Controller::ProgressEngine(controller);
}

Controller::CpstEngine* EngineCalls::makeCpstEngine(Controller& controller, Timeline::Object* timeline)
{
    return new Controller::CpstEngine(controller, timeline);
}

// --- composition engine ---

void EngineCalls::update(Controller::CpstEngine* engine, Timeline::Object const* timeline, Changes const* changes)
{
    if (engine)
        engine->update(timeline, changes);
}

void EngineCalls::scheduleUpdate(Controller::CpstEngine* engine)
{
    if (engine)
        engine->scheduleUpdate();
}

Composition::Object const* EngineCalls::activeComposition(Controller::CpstEngine* engine)
{
    return engine ? engine->activeComposition() : nullptr;
}

// --- file engine ---

bool EngineCalls::recordsFile(Controller::FileEngine* engine, Media::File const* file, Timeline::Object const* timeline)
{
    return engine && engine->recordsFile(file, timeline);
}

void EngineCalls::addFile(Controller::FileEngine* engine, Media::File const* file, Timeline::Object const* timeline)
{
    if (engine)
        engine->addFile(file, timeline);
}

void EngineCalls::removeFile(Controller::FileEngine* engine, Media::File const* file)
{
    if (engine)
        engine->removeFile(file);
}

void EngineCalls::removeFiles(Controller::FileEngine* engine, Timeline::Object const* timeline)
{
    if (engine)
        engine->removeFiles(timeline);
}

Timeline::Object const* EngineCalls::fileTimeline(Controller::FileEngine* engine, Media::File const* file)
{
    return engine ? engine->fileTimeline(file) : nullptr;
}

// --- source provider ---

void EngineCalls::provideSource(Controller& controller, Timeline::Clip const* clip, ClipTiming const& timing)
{
    if (SourceProvider* provider = controller.sourceProvider())
        provider->provideSource(clip, timing);
}

void EngineCalls::updateSourceContent(Controller& controller, Timeline::Clip const* clip)
{
    if (SourceProvider* provider = controller.sourceProvider())
        provider->updateSourceContent(clip);
}

void EngineCalls::cleanupSource(Controller& controller, Timeline::Clip const* clip)
{
    if (SourceProvider* provider = controller.sourceProvider())
        provider->cleanupSource(clip);
}

void EngineCalls::reconnectPendingClips(Controller& controller)
{
    if (SourceProvider* provider = controller.sourceProvider())
        provider->reconnectPendingClips();
}

void EngineCalls::link(Controller& controller, Timeline::Object const* timeline, Composition::Object const* composition)
{
    if (SourceProvider* provider = controller.sourceProvider())
        provider->link(timeline, composition);
}

} // namespace Timeline
