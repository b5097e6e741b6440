#include "corebase/StackDebugInfo.h"

#include <algorithm>

namespace Vorlix::Core::StackDebugInfo {

namespace {
thread_local std::vector<const Descr*> t_scopes;
}

Descr::Descr(const char* source, const char* function)
    : m_source(source ? source : "")
    , m_function(function ? function : "")
{
    t_scopes.push_back(this);
}

Descr::~Descr()
{
    // Scopes end in reverse order; a search keeps the list right even if one is destroyed out of turn.
    auto it = std::find(t_scopes.rbegin(), t_scopes.rend(), this);
    if (it != t_scopes.rend())
        t_scopes.erase(std::next(it).base());
}

std::vector<std::string> Current()
{
    std::vector<std::string> scopes;
    scopes.reserve(t_scopes.size());
    for (const Descr* scope : t_scopes)
        scopes.push_back(std::string(scope->source()) + ":" + scope->function());
    return scopes;
}

} // namespace Vorlix::Core::StackDebugInfo
