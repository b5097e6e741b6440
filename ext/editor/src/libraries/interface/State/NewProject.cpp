#include "State/NewProject.h"

#include "Serialize/Archive.h"

namespace State {

NewProject::NewProject() = default;

NewProject::NewProject(NewProject const& other) = default;

NewProject& NewProject::operator=(NewProject const& other) = default;

NewProject::~NewProject() = default;

template <class Archive> void NewProject::InteractionWithArchive(Archive& archive)
{
    if constexpr (Serialize::IsLogging<Archive>) {
        Serialize::field(archive, "isEasyMode", isEasyMode);
        Serialize::field(archive, "isDialogShown", isDialogShown);
    } else {
        (void)archive;
    }
}

SERIALIZE_RECORD_DEFINITIONS(NewProject, "State::NewProject")

} // namespace State
