#include "MainGuard.h"

#include <boost/exception/diagnostic_information.hpp>

#include <glog/logging.h>

#include <exception>
#include <string>

namespace MainGuard {

namespace {
char const* const kSource = "../ext/editor/src/application/main";

void logError(std::string const& text)
{
    google::LogMessage(kSource, __LINE__, google::GLOG_ERROR).stream() << text;
}
} // namespace

int run(std::function<int()> const& body)
{
    try {
        return body();
    } catch (std::exception const& error) {
        logError("std::exception has been caught in main(). Exception details: "
            + boost::diagnostic_information(error, true));
        throw;
    } catch (...) {
        std::string details = boost::current_exception_diagnostic_information(true);
        if (details.empty())
            details = "<empty>";
        logError("Unknown exception has been caught in main(). Exception details: " + details);
        throw;
    }
}

} // namespace MainGuard
