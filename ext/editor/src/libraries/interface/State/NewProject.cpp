#include "State/NewProject.h"

#include "Serialize/Archive.h"

namespace State {

NewProject::NewProject() = default;

NewProject::NewProject(NewProject const& other) = default;

NewProject& NewProject::operator=(NewProject const& other) = default;

NewProject::~NewProject() = default;

std::string NewProject::GetNameInArchive() const
{
    return "State::NewProject";
}

template <class Archive> void NewProject::InteractionWithArchive(Archive& archive)
{
    if constexpr (Serialize::IsLogging<Archive>) {
        Serialize::field(archive, "isEasyMode", isEasyMode);
        Serialize::field(archive, "isDialogShown", isDialogShown);
    } else {
        (void)archive;
    }
}

void NewProject::Serialize(Serialize::ISerializer& serializer) const
{
    Serialize::SerializeRecord(*this, serializer);
}

void NewProject::Deserialize(Serialize::IDeserializer& deserializer)
{
    Serialize::DeserializeRecord(*this, deserializer);
}

void NewProject::Logging(Serialize::ILogger& logger) const
{
    Serialize::LogRecord(*this, logger);
}

} // namespace State
