#include "Report/Progress.h"

#include "Serialize/Archive.h"
#include "Serialize/ObjectFactory.h"
#include "Types/String.h"

namespace Report {

namespace {

Serialize::Registrator const s_registrator("Report::Progress", new Serialize::Creator<Progress>);

} // namespace

Progress::Progress() = default;
Progress::~Progress() = default;

// Progress lives only at run time: the archive holds the record's header, the text log its fields.
template <class Archive> void Progress::InteractionWithArchive(Archive& archive)
{
    if constexpr (Serialize::IsLogging<Archive>) {
        Serialize::field(archive, "total", total);
        Serialize::field(archive, "passed", passed);
        Serialize::field(archive, "label", label);
        Serialize::field(archive, "title", title);
        Serialize::field(archive, "cancelButtonText", cancelButtonText);
        Serialize::field(archive, "isCanceled", isCanceled);
        Serialize::field(archive, "uniqueModal", uniqueModal);
    } else {
        (void)archive;
    }
}

SERIALIZE_RECORD_DEFINITIONS(Progress, "Report::Progress")

} // namespace Report
