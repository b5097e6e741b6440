#pragma once

#include "State/Controller.h"
#include "Types/String.h"

#include <QObject>

#include <optional>
#include <set>

class QUndoCommand;
class VUndoStack;

namespace State {

// The project state of one timeline.
class Controller::Engine : public QObject
{
public:
    explicit Engine(Timeline::Object const* timeline);
    ~Engine() override;

    Timeline::Object const* timeline;
    VUndoStack* undoStack; // owned
    QUndoCommand* pendingCommand = nullptr; // owned; the undo step being gathered
    Clipboard clipboard;
    Types::String savePath; // empty while never saved
    Types::String autoSavePath;
    // Monotonic time of the last autosave attempt; none before the first.
    std::optional<qint64> lastAutoSave;
    StateRecord state; // the master copy
    std::set<StateRecord*> slaveStates;

    // Set between prepare and ready: the half-built project is not autosaved.
    bool autosaveSuspended = false;
    // Counts the changes that make an autosave due, so that a write that finishes after a later
    // change does not mark that change autosaved.
    quint64 generation = 0;
    // Set by a load: the first autosave pass sets aside a newer autosave left by a crash.
    bool checkStaleAutosave = false;
    // The numbered autosave name of an untitled project; -1 until one is taken.
    int untitledNumber = -1;
    // The user was told that autosaving fails; told again only after an autosave succeeded.
    bool autosaveFailureReported = false;
};

} // namespace State
