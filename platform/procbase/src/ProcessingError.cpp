#include "procbase/ProcessingError.h"

#include <corebase/ErrorCodecId.h>

namespace Vorlix::Proc {

namespace {

template <class Tag> void copyTag(const boost::exception& from, ProcessingError& to)
{
    if (const auto* value = boost::get_error_info<Tag>(from))
        to << Tag(*value);
}

void copyTags(const boost::exception& from, ProcessingError& to)
{
    copyTag<ErrorDescription>(from, to);
    copyTag<ErrorCallStack>(from, to);
    copyTag<ErrorMethodName>(from, to);
    copyTag<ErrorFileName>(from, to);
    copyTag<ErrorTranscodingCode>(from, to);
    copyTag<ErrorCodecId>(from, to);
}

} // namespace

ProcessingError::ProcessingError(std::string description, int code)
{
    *this << ErrorDescription(std::move(description)) << ErrorTranscodingCode(code);
}

ProcessingError::~ProcessingError() = default;

ProcessingError ProcessingError::MakeProcessingErrorFromException(std::exception_ptr error)
{
    ProcessingError result;
    if (!error)
        return result;
    try {
        std::rethrow_exception(error);
    } catch (const Exception& failure) {
        // Keep every tag the failure carried.
        copyTags(failure, result);
        if (!boost::get_error_info<ErrorDescription>(result))
            result << ErrorDescription(failure.what());
    } catch (const boost::exception& failure) {
        copyTags(failure, result);
        if (!boost::get_error_info<ErrorDescription>(result)) {
            const auto* standard = dynamic_cast<const std::exception*>(&failure);
            result << ErrorDescription(standard ? standard->what() : "Unknown processing error");
        }
    } catch (const std::exception& failure) {
        result << ErrorDescription(failure.what());
    } catch (...) {
        result << ErrorDescription("Unknown processing error");
    }
    return result;
}

} // namespace Vorlix::Proc
