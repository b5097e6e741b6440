#include "Task/Object.h"

#include "Serialize/Archive.h"
#include "Serialize/ObjectFactory.h"

namespace Task {

namespace {

Serialize::Registrator const s_registrator("Task", new Serialize::Creator<Object>);

} // namespace

Object::Base::~Base() = default;
Object::Reporter::~Reporter() = default;
Object::Executor::~Executor() = default;

void Object::Executor::execute()
{ }

void Object::Executor::execute(Reporter*)
{
    execute();
}

Object::Object() = default;
Object::~Object() = default;

// Tasks live only at run time: the archive holds the record's header, the text log its fields.
template <class Archive> void Object::InteractionWithArchive(Archive& archive)
{
    if constexpr (Serialize::IsLogging<Archive>) {
        Serialize::field(archive, "type", type);
        Serialize::field(archive, "priority", priority);
        Serialize::field(archive, "state", state);
        Serialize::field(archive, "executor", static_cast<void const*>(executor));
        Serialize::field(archive, "progress", progress);
    } else {
        (void)archive;
    }
}

SERIALIZE_RECORD_DEFINITIONS(Object, "Task")

char const* TaskTypeStr(Object::Type type)
{
    switch (type) {
    case Object::Computing:
        return "Computing";
    case Object::Blocking:
        return "Blocking";
    case Object::Analyzing:
        return "Analyzing";
    case Object::Invalid:
        return "Invalid";
    }
    return "Unknown task type";
}

} // namespace Task
