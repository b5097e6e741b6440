#include "State/Engine.h"

#include "VUndoStack.h"

#include <glog/logging.h>

#include <exception>

namespace State {

Controller::Engine::Engine(Timeline::Object const* timeline)
    : timeline(timeline)
    , undoStack(new VUndoStack(nullptr))
{
    state.target = timeline;
    state.isSaved = true;
    state.isAutoSaved = true;
}

Controller::Engine::~Engine()
{
    // Deleting commands gives their clip references back; nothing of that may leave a destructor.
    try {
        delete pendingCommand;
        delete undoStack;
    } catch (std::exception const& error) {
        LOG(ERROR) << "Error while dropping the history of a timeline: " << error.what();
    } catch (...) {
        LOG(ERROR) << "Error while dropping the history of a timeline";
    }
}

} // namespace State
