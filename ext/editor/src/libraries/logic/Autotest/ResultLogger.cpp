#include "Autotest/ResultLogger.h"

#include "Autotest/ExportTimeLogger.h"
#include "Autotest/FileOpenLogger.h"

namespace Autotest {

ResultLogger::~ResultLogger() = default;

std::unique_ptr<ResultLogger> createResultLogger(TestType const& type)
{
    switch (type) {
    case TestType::ExportTimeMeasure:
        return std::make_unique<ExportTimeLogger>();
    case TestType::OpenFiles:
        return std::make_unique<FileOpenLogger>();
    default:
        return nullptr;
    }
}

} // namespace Autotest
