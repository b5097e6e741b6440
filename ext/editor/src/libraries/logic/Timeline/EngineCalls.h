#pragma once

#include "Timeline/Controller.h"

namespace Composition {
class Object;
}

namespace Timeline {

// The controller's calls into the engines that build compositions and take in files, kept in one place.
// Each call does nothing on a null engine.
struct EngineCalls
{
    static Controller::FileEngine* makeFileEngine(Controller& controller);
    static SourceProvider* makeSourceProvider(Controller& controller);
    static Controller::TransitionEngine* makeTransitionEngine(Controller& controller, SourceProvider* provider);
    static Controller::ProgressEngine* makeProgressEngine(Controller& controller);
    static Controller::CpstEngine* makeCpstEngine(Controller& controller, Timeline::Object* timeline);

    // Composition engine.
    // With the change that calls for it, when there is one: some changes touch only their clips' ranges.
    static void update(
        Controller::CpstEngine* engine, Timeline::Object const* timeline, Changes const* changes = nullptr);
    static void scheduleUpdate(Controller::CpstEngine* engine);
    // The engine's composition while its main range is not empty, else null.
    static Composition::Object const* activeComposition(Controller::CpstEngine* engine);

    // File engine.
    static bool recordsFile(
        Controller::FileEngine* engine, Media::File const* file, Timeline::Object const* timeline);
    static void addFile(Controller::FileEngine* engine, Media::File const* file, Timeline::Object const* timeline);
    static void removeFile(Controller::FileEngine* engine, Media::File const* file);
    static void removeFiles(Controller::FileEngine* engine, Timeline::Object const* timeline);
    static Timeline::Object const* fileTimeline(Controller::FileEngine* engine, Media::File const* file);

    // Source provider.
    static void provideSource(Controller& controller, Timeline::Clip const* clip, ClipTiming const& timing);
    static void updateSourceContent(Controller& controller, Timeline::Clip const* clip);
    static void cleanupSource(Controller& controller, Timeline::Clip const* clip);
    // Links the ranges of the clips whose sources changed to those sources again.
    static void reconnectPendingClips(Controller& controller);
    // Re-parents every clip range the provider keeps to the composition.
    static void link(Controller& controller, Timeline::Object const* timeline, Composition::Object const* composition);
};

} // namespace Timeline
