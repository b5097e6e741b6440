#pragma once

#include <exception>
#include <string>

#include <boost/exception/exception.hpp>
#include <boost/exception/info.hpp>
#include <boost/exception/get_error_info.hpp>

namespace Vorlix {

// Tagged information carried by every exception of the family.
using ErrorDescription = boost::error_info<struct TagErrorDescription, std::string>;
using ErrorCallStack = boost::error_info<struct TagErrorCallStack, std::string>;
using ErrorMethodName = boost::error_info<struct TagErrorMethodName, std::string>;
using ErrorFileName = boost::error_info<struct TagErrorFileName, std::string>;
using ErrorTranscodingCode = boost::error_info<struct TagErrorTranscodingCode, int>;
// Why the system refused what was asked: the text of its error ("No space left on device").
using ErrorReason = boost::error_info<struct TagErrorReason, std::string>;

class Exception : public virtual std::exception, public virtual boost::exception
{
public:
    Exception() = default;
    explicit Exception(std::string description);

    // The description tag, or a generic text when none is attached.
    const char* what() const noexcept override;

    std::string description() const;
    std::string callStack() const;
    std::string methodName() const;
    std::string fileName() const;
    // The transcoding error code, 0 when none is attached.
    int transcodingCode() const;
    // The system's reason, empty when none is attached.
    std::string reason() const;

private:
    mutable std::string m_what;
};

class LogicException : public Exception
{
public:
    using Exception::Exception;
};

class RuntimeException : public Exception
{
public:
    using Exception::Exception;
};

class InvalidArgumentException : public LogicException
{
public:
    using LogicException::LogicException;
};

// The calling thread's stack as text, one frame a line (glibc backtrace).
std::string CaptureCallStack(int skipFrames = 1);

namespace Details {

template <class E>
E&& Decorate(E&& exception, const char* method, const char* file, int line)
{
    // Boost's own location too, so that its diagnostic text tells where the exception was thrown.
    exception << ErrorMethodName(method) << ErrorFileName(std::string(file) + ":" + std::to_string(line))
              << ErrorCallStack(CaptureCallStack(2)) << boost::throw_function(method) << boost::throw_file(file)
              << boost::throw_line(line);
    return std::forward<E>(exception);
}

} // namespace Details

} // namespace Vorlix

// Throws ExceptionType with the description, the current function, file and call stack attached.
#define VORLIX_THROW(ExceptionType, description)                                                          \
    throw ::Vorlix::Details::Decorate(ExceptionType() << ::Vorlix::ErrorDescription(description),       \
                                      __func__, __FILE__, __LINE__)

// Same, with a transcoding error code.
#define VORLIX_THROW_CODE(ExceptionType, description, code)                                               \
    throw ::Vorlix::Details::Decorate(ExceptionType() << ::Vorlix::ErrorDescription(description)        \
                                                      << ::Vorlix::ErrorTranscodingCode(code),          \
                                      __func__, __FILE__, __LINE__)
