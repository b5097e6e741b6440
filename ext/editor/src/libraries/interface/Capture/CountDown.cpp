#include "Capture/CountDown.h"

#include "Serialize/Archive.h"

namespace Capture {

CountDown::CountDown() = default;

CountDown::CountDown(CountDown const& other) = default;

CountDown& CountDown::operator=(CountDown const& other) = default;

CountDown::~CountDown() = default;

template <class Archive> void CountDown::InteractionWithArchive(Archive& archive)
{
    if constexpr (Serialize::IsLogging<Archive>)
        Serialize::field(archive, "value", value);
    else
        (void)archive;
}

SERIALIZE_RECORD_DEFINITIONS(CountDown, "Capture::CountDown")

} // namespace Capture
