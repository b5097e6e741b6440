#pragma once

#include <string>
#include <vector>

namespace Vorlix::Core::StackDebugInfo {

// A named scope on the calling thread's list of open scopes, kept for crash and error reports. Open
// it as a local object: it leaves the list when the scope ends.
class Descr
{
public:
    Descr(const char* source, const char* function);
    ~Descr();
    Descr(const Descr&) = delete;
    Descr& operator=(const Descr&) = delete;

    const char* source() const { return m_source; }
    const char* function() const { return m_function; }

private:
    const char* m_source;
    const char* m_function;
};

// The open scopes of the calling thread, outermost first, each as "source:function".
std::vector<std::string> Current();

} // namespace Vorlix::Core::StackDebugInfo
