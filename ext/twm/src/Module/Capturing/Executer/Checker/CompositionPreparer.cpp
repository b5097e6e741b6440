#include "Module/Capturing/Executer/Checker/CompositionPreparer.h"

namespace Vorlix::TW::Module::Capturing {

void CompositionPreparer::Add(std::shared_ptr<IPreparer> preparer)
{
    if (preparer)
        m_preparers.push_back(std::move(preparer));
}

bool CompositionPreparer::Activate()
{
    for (const auto& preparer : m_preparers) {
        if (!preparer->Activate()) {
            Deactivate();
            return false;
        }
    }
    return true;
}

bool CompositionPreparer::Deactivate()
{
    bool all = true;
    for (const auto& preparer : m_preparers)
        all = preparer->Deactivate() && all;
    return all;
}

} // namespace Vorlix::TW::Module::Capturing
