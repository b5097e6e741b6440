#pragma once

#include "Task/Object.h"
#include "Types/String.h"

#include <corebase/RefCountable.h>
#include <procbase/IProcessingEvents.h>

#include <QMutex>

#include <map>

namespace Vorlix::Proc {
class IFilterFactory;
class IStreamAudio;
namespace BeatDetection {
class Analyzer;
}
} // namespace Vorlix::Proc

namespace BeatDetection {

// The work of one detection task. The controller reads the beats once the task has finished; it
// pauses and resumes the analysis from the GUI thread.
class BeatDetector : public Task::Object::Executor
{
public:
    enum Result : int { None = 0, Cancelled = 1, Failed = 2, Completed = 3 };

    using Task::Object::Executor::execute;
    virtual int result() const = 0;
    virtual std::map<long long, double> beats() const = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
};

// Runs the onset analyzer on a decoded audio stream and waits for it on the task's thread. The
// analyzer reports on a thread of its own; the mutex keeps those reports from outliving the run.
class BeatDetectorImpl : public BeatDetector, public Vorlix::Proc::IProcessingEvents
{
public:
    // A stream the analyzer cannot use leaves the detector without one: its run then fails.
    BeatDetectorImpl(Vorlix::RefPtr<Vorlix::Proc::IStreamAudio> const& stream,
        Vorlix::RefPtr<Vorlix::Proc::IFilterFactory const> const& factory);
    ~BeatDetectorImpl() override;

    void execute(Task::Object::Reporter* reporter) override;
    int result() const override;
    std::map<long long, double> beats() const override;
    void pause() override;
    void resume() override;

    void OnException(std::exception_ptr error) override;
    void OnProgress(int percent, long long position, long long duration, int value, int remaining) override;
    void OnStart() override { }
    void OnPause() override { }
    void OnResume() override { }
    void OnStop() override { }

protected:
    BeatDetectorImpl();

    void begin(Task::Object::Reporter* reporter);
    void setAnalyzer(Vorlix::RefPtr<Vorlix::Proc::BeatDetection::Analyzer> const& analyzer);
    // Starts the analyzer, waits for its end and takes its beats; always ends the run.
    void analyse();

private:
    Vorlix::RefPtr<Vorlix::Proc::BeatDetection::Analyzer> analyzer() const;

    Task::Object::Reporter* m_reporter = nullptr;
    std::map<long long, double> m_beats;
    int m_result = None;
    Vorlix::RefPtr<Vorlix::Proc::BeatDetection::Analyzer> m_analyzer;
    mutable QMutex m_mutex;
};

// Opens a local file on the task's thread and analyses its first audio stream.
class BeatDetectorForFileImpl : public BeatDetectorImpl
{
public:
    explicit BeatDetectorForFileImpl(Types::String const* path);
    ~BeatDetectorForFileImpl() override;

    void execute(Task::Object::Reporter* reporter) override;

private:
    Types::String const m_path;
};

} // namespace BeatDetection
