#pragma once

#include "Task/Object.h"
#include "Types/String.h"

#include <corebase/RefCountable.h>
#include <procbase/IProcessingEvents.h>
#include <procbase/IStreamAnalyzer.h>
#include <procbase/IStreamVideo.h>

#include <QMutex>

#include <map>

class DHSVFrameAnalyzer;

namespace VideoAnalysis {

// The work of one scene analysis: decodes the first video stream of the file and shows every frame to the
// frame-difference analyzer. Runs on a task worker thread; the controller reads the statistics once the
// task has finished.
class VideoAnalysisImpl : public Task::Object::Executor, public Vorlix::Proc::IProcessingEvents
{
public:
    explicit VideoAnalysisImpl(Types::String const& path);
    ~VideoAnalysisImpl() override;

    using Task::Object::Executor::execute;
    void execute(Task::Object::Reporter* reporter) override;

    void OnException(std::exception_ptr error) override;
    void OnProgress(int percent, long long position, long long duration, int value, int remaining) override;
    void OnStart() override { }
    void OnPause() override { }
    void OnResume() override { }
    void OnStop() override { }

    // Frame time (microseconds) to difference (percent); what was gathered when the run ended.
    std::map<long long, double> statistics() const;

private:
    Task::Object::Reporter* m_reporter = nullptr;
    Vorlix::RefPtr<Vorlix::Proc::IStreamAnalyzer<Vorlix::Proc::IStreamVideo>> m_analyzer;
    QMutex m_mutex; // guards m_reporter against its clearing at the end of execute
    Vorlix::RefPtr<DHSVFrameAnalyzer> m_frameAnalyzer;
    Types::String m_path;
};

} // namespace VideoAnalysis
