#include "Capture/CountDown.h"

#include "Serialize/Archive.h"

namespace Capture {

CountDown::CountDown() = default;

CountDown::CountDown(CountDown const& other) = default;

CountDown& CountDown::operator=(CountDown const& other) = default;

CountDown::~CountDown() = default;

std::string CountDown::GetNameInArchive() const
{
    return "Capture::CountDown";
}

template <class Archive> void CountDown::InteractionWithArchive(Archive& archive)
{
    if constexpr (Serialize::IsLogging<Archive>)
        Serialize::field(archive, "value", value);
    else
        (void)archive;
}

void CountDown::Serialize(Serialize::ISerializer& serializer) const
{
    Serialize::SerializeRecord(*this, serializer);
}

void CountDown::Deserialize(Serialize::IDeserializer& deserializer)
{
    Serialize::DeserializeRecord(*this, deserializer);
}

void CountDown::Logging(Serialize::ILogger& logger) const
{
    Serialize::LogRecord(*this, logger);
}

} // namespace Capture
