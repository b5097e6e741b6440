#pragma once

#include <glog/logging.h>

#include <mutex>
#include <string>
#include <vector>

namespace Klipwerk::Test {

// Collects glog messages of at least a severity while it exists (from every thread).
class LogCapture : public google::LogSink
{
public:
    explicit LogCapture(google::LogSeverity minimum = google::GLOG_WARNING);
    ~LogCapture() override;

    void send(google::LogSeverity severity, const char* fullFilename, const char* baseFilename, int line,
        const google::LogMessageTime& time, const char* message, size_t length) override;

    std::vector<std::string> Messages() const;
    // How many messages contain the text.
    int Count(const std::string& text) const;
    bool Contains(const std::string& text) const { return Count(text) > 0; }
    // Every message, one a line, for a failure's explanation.
    std::string Joined() const;
    void Clear();

private:
    const google::LogSeverity m_minimum;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_messages;
};

} // namespace Klipwerk::Test
