#include "Module/Capturing/Executer/Checker/CompositionChecker.h"

namespace Vorlix::TW::Module::Capturing {

void CompositionChecker::Add(std::shared_ptr<IChecker> checker)
{
    if (checker)
        m_checkers.push_back(std::move(checker));
}

bool CompositionChecker::Check()
{
    for (const auto& checker : m_checkers) {
        if (!checker->Check())
            return false;
    }
    return true;
}

} // namespace Vorlix::TW::Module::Capturing
