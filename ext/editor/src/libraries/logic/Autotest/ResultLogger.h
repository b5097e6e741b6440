#pragma once

#include "Autotest/Object.h"

#include <memory>

namespace Autotest {

// The result log of one test run. Loggers listen on the bus by themselves; destroying one writes
// its closing text.
class ResultLogger
{
public:
    virtual ~ResultLogger();
    // `path` null: no log file.
    virtual void setOutput(Types::String const* path, LogSettings const& settings) = 0;
    // Whether the run, as logged so far, passed.
    virtual bool succeeded() const = 0;
};

// The logger of a test type; null for the types that keep no log.
std::unique_ptr<ResultLogger> createResultLogger(TestType const& type);

} // namespace Autotest
