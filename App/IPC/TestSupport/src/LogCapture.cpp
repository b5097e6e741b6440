#include "ipctest/LogCapture.h"

namespace Klipwerk::Test {

LogCapture::LogCapture(google::LogSeverity minimum)
    : m_minimum(minimum)
{
    google::AddLogSink(this);
}

LogCapture::~LogCapture()
{
    google::RemoveLogSink(this);
}

void LogCapture::send(google::LogSeverity severity, const char*, const char*, int, const google::LogMessageTime&,
    const char* message, size_t length)
{
    if (severity < m_minimum)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_messages.emplace_back(message, length);
}

std::vector<std::string> LogCapture::Messages() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_messages;
}

int LogCapture::Count(const std::string& text) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    int count = 0;
    for (const std::string& message : m_messages)
        count += message.find(text) != std::string::npos ? 1 : 0;
    return count;
}

std::string LogCapture::Joined() const
{
    std::string text;
    for (const std::string& message : Messages())
        text += message + "\n";
    return text;
}

void LogCapture::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_messages.clear();
}

} // namespace Klipwerk::Test
