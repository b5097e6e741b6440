#pragma once

#include "Autotest/ResultLogger.h"
#include "PubSub/Subscriber.h"
#include "State/ExportState.h"
#include "State/Requests.h"
#include "State/StateViews.h"

#include <QString>

#include <map>
#include <string>

namespace Timeline {
class Object;
}

namespace Autotest {

// The export-time report: what was exported, with which settings, how long it took and whether
// it succeeded. Written to standard output and to the log file when the logger is destroyed, and
// only when a log path was given.
class ExportTimeLogger : public ResultLogger,
                         public State::ExportStateView<Timeline::Object>,
                         public PubSub::Subscriber<State::SaveLoad<Timeline::Object>>
{
public:
    struct FileInfo
    {
        int width = 0;
        int height = 0;
        int frameRateN = 0;
        int frameRateD = 0;
        int sampleRate = 0;
        std::string format;
        bool hasVideo = false;
        bool hasAudio = false;
    };

    ExportTimeLogger();
    ~ExportTimeLogger() override;

    void setOutput(Types::String const* path, LogSettings const& settings) override;
    bool succeeded() const override;
    void notify(State::SaveLoad<Timeline::Object> const& message) override;

    QString report() const;

protected:
    using State::ExportStateView<Timeline::Object>::exportStateChanged;
    void exportStateChanged(State::ExportState<Timeline::Object> const* state) override;

private:
    void collectFileInfo(Timeline::Object const* timeline);

    QString m_projectPath;
    QString m_logPath;
    bool m_clear = false;
    bool m_fileInfo = false;
    State::ExportState<Timeline::Object> m_state;
    int m_width = 0;
    int m_height = 0;
    int m_frameRateN = 0;
    int m_frameRateD = 0;
    int m_sampleRate = 0;
    int m_resizeMode = 0;
    std::map<QString, FileInfo> m_files;
};

} // namespace Autotest
