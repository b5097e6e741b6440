#pragma once

#include "PubSub/Object.h"
#include "Serialize/ISerializable.h"

namespace Task {

// One background task of the task controller. A plain value record shared by the client that added
// it (observer) and the queue that runs it (owner).
class Object : public Serialize::ISerializable, public virtual PubSub::Object
{
public:
    // Which queue runs the task.
    enum Type : int { Computing = 0, Blocking = 1, Analyzing = 2, Invalid = 3 };

    // Larger values start sooner.
    using Priority = int;

    enum State : int { Waiting = 0, Started = 1, Cancelled = 2, Finished = 3 };

    class Base
    {
    public:
        virtual ~Base();
    };

    class Reporter : public Base
    {
    public:
        ~Reporter() override;
        // Progress from 0 to 1; values outside are ignored, so report(-1.0) only asks whether the
        // task was cancelled. Throws Cancel once it was.
        virtual void report(double progress) = 0;
    };

    // The work. Overrides one of the two; carries its own inputs and results, which the client reads
    // after the task has finished. Failures go into result fields, not exceptions.
    class Executor : public Base
    {
    public:
        ~Executor() override;
        virtual void execute();
        virtual void execute(Reporter* reporter);
    };

    // Thrown by Reporter::report to end a cancelled run; deliberately not a std::exception, so that
    // handlers of std::exception inside executors let it through.
    class Cancel
    {
    };

    Object();
    Object(Object const&) = default;
    Object& operator=(Object const&) = default;
    ~Object() override;

    SERIALIZE_RECORD_OPERATIONS;

    template <class Archive> void InteractionWithArchive(Archive& archive);

    Type type = Invalid;
    Priority priority = 1;
    State state = Waiting;
    Executor* executor = nullptr;
    double progress = 0.0;
};

// "Computing", "Blocking", "Analyzing", "Invalid"; "Unknown task type" for anything else.
char const* TaskTypeStr(Object::Type type);

} // namespace Task
