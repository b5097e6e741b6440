#include "State/MessageHelper.h"

#include "State/Engine.h"
#include "Timeline/Object.h"
#include "Types/String.h"
#include "VUndoStack.h"

namespace State {

namespace {
char const* timelineTypeName()
{
    return typeid(Timeline::Object).name();
}

Timeline::Object const* targetOf(PubSub::Message<Timeline::Object> const& message)
{
    return message.object;
}
} // namespace

Controller::MessageHelper::MessageHelper(Controller& controller)
    : PubSub::Agent(static_cast<PubSub::Agent const&>(controller), PubSub::Agent::serving)
    , m_controller(controller)
{
    subscribeAll(timelineTypeName());
}

Controller::MessageHelper::~MessageHelper()
{
    if (isSubscribed(std::string_view(timelineTypeName())))
        unsubscribeAll(timelineTypeName());
}

void Controller::MessageHelper::notify(SaveLoad<Timeline::Object> const& message)
{
    Timeline::Object const* target = targetOf(message);
    switch (message.operation) {
    case SaveLoad<Timeline::Object>::Save:
        if (message.path)
            m_controller.save(target, *message.path);
        break;
    case SaveLoad<Timeline::Object>::Load:
        if (message.path)
            m_controller.load(target, *message.path);
        break;
    case SaveLoad<Timeline::Object>::Prepare:
        m_controller.prepare(target);
        break;
    case SaveLoad<Timeline::Object>::Ready:
        m_controller.ready(target);
        break;
    case SaveLoad<Timeline::Object>::Restore:
        m_controller.restore(target);
        break;
    case SaveLoad<Timeline::Object>::Flush:
        m_controller.flush(target);
        break;
    default:
        break;
    }
}

void Controller::MessageHelper::notify(UndoRedo<Timeline::Object> const& message)
{
    Timeline::Object const* target = targetOf(message);
    switch (message.operation) {
    case UndoRedo<Timeline::Object>::Undo:
        m_controller.undo(target);
        break;
    case UndoRedo<Timeline::Object>::Redo:
        m_controller.redo(target);
        break;
    default:
        break;
    }
}

void Controller::MessageHelper::notify(CopyPaste<Timeline::Object> const& message)
{
    Timeline::Object const* target = targetOf(message);
    switch (message.operation) {
    case CopyPaste<Timeline::Object>::Copy:
        m_controller.copy(target);
        break;
    case CopyPaste<Timeline::Object>::Cut:
        m_controller.cut(target);
        break;
    case CopyPaste<Timeline::Object>::Paste:
        m_controller.paste(target, message.position);
        break;
    default:
        break;
    }
}

void Controller::MessageHelper::notify(Transaction<Timeline::Object> const& message)
{
    Timeline::Object const* target = targetOf(message);
    Engine* engine = m_controller.engine(target);
    if (!engine)
        return;
    int const operation = message.operation;
    if (operation != Transaction<Timeline::Object>::Start && operation != Transaction<Timeline::Object>::Commit
        && operation != Transaction<Timeline::Object>::Rollback)
        return;
    m_controller.commitScheduledCommands();
    if (operation == Transaction<Timeline::Object>::Start) {
        engine->undoStack->startTransaction();
    } else if (operation == Transaction<Timeline::Object>::Commit) {
        engine->undoStack->commitTransaction();
        m_controller.markAsDirty(target);
    } else {
        engine->undoStack->rollbackTransaction();
    }
    m_controller.updateState(target);
}

} // namespace State
