#pragma once

#include <glog/logging.h>

#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace Klipwerk::Test {

// The lines logged, from any thread, while it lives, with their severity. Information lines are let
// through for its life, since tests read them too.
class LogLines : public google::LogSink
{
public:
    LogLines()
        : m_minLevel(FLAGS_minloglevel)
    {
        FLAGS_minloglevel = google::GLOG_INFO;
        google::AddLogSink(this);
    }
    ~LogLines() override
    {
        google::RemoveLogSink(this);
        FLAGS_minloglevel = m_minLevel;
    }
    LogLines(LogLines const&) = delete;
    LogLines& operator=(LogLines const&) = delete;

    void send(google::LogSeverity severity, char const*, char const*, int, google::LogMessageTime const&,
        char const* message, size_t length) override
    {
        std::lock_guard<std::mutex> const lock(m_mutex);
        m_lines.push_back({severity, std::string(message, length)});
    }

    // The lines of a severity that start with `prefix`.
    std::vector<std::string> lines(google::LogSeverity severity, std::string const& prefix = {}) const
    {
        return select(prefix, [severity](google::LogSeverity level) { return level == severity; });
    }
    int count(google::LogSeverity severity, std::string const& prefix) const
    {
        return static_cast<int>(lines(severity, prefix).size());
    }
    // The lines of a severity or a worse one that start with `prefix`.
    std::vector<std::string> linesFrom(google::LogSeverity severity, std::string const& prefix = {}) const
    {
        return select(prefix, [severity](google::LogSeverity level) { return level >= severity; });
    }

private:
    template <class Accept> std::vector<std::string> select(std::string const& prefix, Accept accept) const
    {
        std::lock_guard<std::mutex> const lock(m_mutex);
        std::vector<std::string> result;
        for (auto const& [level, text] : m_lines) {
            if (accept(level) && text.compare(0, prefix.size(), prefix) == 0)
                result.push_back(text);
        }
        return result;
    }

    int m_minLevel;
    mutable std::mutex m_mutex;
    std::vector<std::pair<google::LogSeverity, std::string>> m_lines;
};

} // namespace Klipwerk::Test
