#include "corebase/Exception.h"

#include <cstdlib>
#include <memory>
#include <sstream>

#include <execinfo.h>

namespace Vorlix {

namespace {

template <class Tag>
std::string textOf(const boost::exception& exception)
{
    if (const auto* value = boost::get_error_info<Tag>(exception))
        return *value;
    return {};
}

} // namespace

Exception::Exception(std::string description)
{
    *this << ErrorDescription(std::move(description));
}

const char* Exception::what() const noexcept
{
    try {
        m_what = description();
        if (m_what.empty())
            m_what = "Vorlix::Exception";
        return m_what.c_str();
    } catch (...) {
        return "Vorlix::Exception";
    }
}

std::string Exception::description() const
{
    return textOf<ErrorDescription>(*this);
}

std::string Exception::callStack() const
{
    return textOf<ErrorCallStack>(*this);
}

std::string Exception::methodName() const
{
    return textOf<ErrorMethodName>(*this);
}

std::string Exception::fileName() const
{
    return textOf<ErrorFileName>(*this);
}

std::string Exception::reason() const
{
    return textOf<ErrorReason>(*this);
}

int Exception::transcodingCode() const
{
    if (const int* code = boost::get_error_info<ErrorTranscodingCode>(*this))
        return *code;
    return 0;
}

std::string CaptureCallStack(int skipFrames)
{
    constexpr int maxFrames = 64;
    void* frames[maxFrames];
    const int count = backtrace(frames, maxFrames);
    std::unique_ptr<char*, void (*)(void*)> symbols(backtrace_symbols(frames, count), std::free);
    std::ostringstream out;
    for (int i = skipFrames; i < count; ++i)
        out << (symbols ? symbols.get()[i] : "?") << '\n';
    return out.str();
}

} // namespace Vorlix
