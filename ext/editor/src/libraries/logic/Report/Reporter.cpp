#include "Report/Reporter.h"

namespace Report {

Reporter::Reporter() = default;
Reporter::~Reporter() = default;

Report::Object* Reporter::globalReport()
{
    static Report::Object report;
    return &report;
}

void Reporter::inform(Types::String const* title, Types::String const* text)
{
    publish(Info(globalReport(), title, text));
}

void Reporter::fault(Types::String const* title, Types::String const* text)
{
    publish(Error(globalReport(), title, text));
}

void Reporter::progressChanged(
    Report::Progress const* progress, Report::Progress const* before, Report::Progress const* after)
{
    // Only the user's cancel itself; later changes of a cancelled record say nothing new.
    if (!before->isCanceled && after->isCanceled)
        canceled(progress);
}

void Reporter::canceled(Report::Progress const*)
{ }

} // namespace Report
