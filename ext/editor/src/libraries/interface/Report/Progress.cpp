#include "Report/Progress.h"

#include "Serialize/Archive.h"
#include "Serialize/ObjectFactory.h"
#include "Types/String.h"

namespace Report {

namespace {

class Creator : public Serialize::BaseCreator
{
public:
    Serialize::ISerializable* CreateObject() const override { return new Progress; }
};

Serialize::Registrator const s_registrator("Report::Progress", new Creator);

} // namespace

Progress::Progress() = default;
Progress::~Progress() = default;

std::string Progress::GetNameInArchive() const
{
    return "Report::Progress";
}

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

void Progress::Serialize(Serialize::ISerializer& serializer) const
{
    Serialize::SerializeRecord(*this, serializer);
}

void Progress::Deserialize(Serialize::IDeserializer& deserializer)
{
    Serialize::DeserializeRecord(*this, deserializer);
}

void Progress::Logging(Serialize::ILogger& logger) const
{
    Serialize::LogRecord(*this, logger);
}

} // namespace Report
