#pragma once

#include "Module/Capturing/Executer/Checker/IPreparer.h"

#include <memory>
#include <vector>

namespace Vorlix::TW::Module::Capturing {

// Preparers run in insertion order. A refused activation undoes the whole chain, so nothing stays half set up.
class CompositionPreparer : public IPreparer
{
public:
    void Add(std::shared_ptr<IPreparer> preparer);
    // At the first refusal every member is deactivated (also those not yet activated) and the result is false.
    bool Activate() override;
    // Deactivates every member without stopping; true only when all of them succeed (and for an empty chain).
    bool Deactivate() override;

private:
    std::vector<std::shared_ptr<IPreparer>> m_preparers;
};

} // namespace Vorlix::TW::Module::Capturing
