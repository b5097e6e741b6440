#pragma once

#include "Module/Capturing/Executer/Checker/IChecker.h"

#include <memory>
#include <vector>

namespace Vorlix::TW::Module::Capturing {

// Checkers asked in insertion order; the first refusal ends the walk.
class CompositionChecker : public IChecker
{
public:
    void Add(std::shared_ptr<IChecker> checker);
    // True also for an empty chain.
    bool Check() override;

private:
    std::vector<std::shared_ptr<IChecker>> m_checkers;
};

} // namespace Vorlix::TW::Module::Capturing
