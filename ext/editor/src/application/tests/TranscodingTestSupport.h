#pragma once
// The export progress dialog as the export dialog runs it: a record owner standing in for the export dialog's view,
// a video stream that can be slowed down or made to fail, and a dialog that counts its attention requests.

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <memory>
#include <vector>

#include <corebase/Exception.h>
#include <libApplication/Application.h>
#include <libApplication/CustomizationManager.h>

#include "ExportJobFixture.h"
#include "State/StateViews.h"
#include "TranscodingDialog.h"

namespace TranscodingTest {

using namespace Vorlix;
using ExportState = State::ExportState<Timeline::Object>;

// What one change of the record left in it, and when.
struct RecordChange
{
    qint64 atMs;
    bool isStarted;
    bool isFinished;
    bool isAborted;
    bool isFailed;
    double progress;
    long long elapsedTime;
    std::string errorMessage;
};

// Owns the export record, as the export dialog's view does, and keeps every change made to it.
class RecordOwner : public State::ExportStateView<Timeline::Object>
{
public:
    RecordOwner()
        : PubSub::Agent("Test::ExportDialog")
    {
        m_clock.start();
        doAdd(&record, true);
    }
    ~RecordOwner() override { doRemove(&record); }

    ExportState record;
    std::vector<RecordChange> changes;

protected:
    void exportStateChanged(ExportState const* object, ExportState const*) override
    {
        changes.push_back({m_clock.elapsed(), object->isStarted, object->isFinished, object->isAborted,
            object->isFailed, object->progress, object->elapsedTime, object->errorMessage});
    }

private:
    QElapsedTimer m_clock;
};

// Plays its input, each read taking at least `readDelayMs`, and fails at read `failAt` (0: never) with `code`.
class ScriptedVideo final : public ExportTest::ForwardingVideo
{
public:
    ScriptedVideo(RefPtr<Proc::IStreamVideo> input, int failAt, int code, int readDelayMs)
        : ForwardingVideo(std::move(input))
        , m_failAt(failAt)
        , m_code(code)
        , m_delayMs(readDelayMs)
    { }
    RefPtr<Proc::IDataVideo> Read() override
    {
        if (m_failAt > 0 && ++m_reads >= m_failAt)
            VORLIX_THROW_CODE(Vorlix::RuntimeException, "source went away", m_code);
        // Stands for a slower machine: the run then spans several refreshes of the dialog.
        if (m_delayMs > 0)
            QThread::msleep(static_cast<unsigned long>(m_delayMs));
        return ForwardingVideo::Read();
    }

private:
    int m_failAt;
    int m_code;
    int m_delayMs;
    int m_reads = 0;
};

class CountingDialog : public TranscodingDialog
{
public:
    using TranscodingDialog::TranscodingDialog;
    int attentionRequests = 0;

protected:
    void requestAttention(QWidget*) override { ++attentionRequests; }
};

inline const char* const kSupportLink = "mailto:help@klipwerk.example";

class Transcoding : public ExportTest::ExportJob
{
protected:
    void SetUp() override
    {
        ExportJob::SetUp();
        App::Application::SetCustomizationManager(std::make_shared<App::CustomizationManager>(
            std::map<std::string, std::string> {{"SupportEmailAddress", kSupportLink}}));
        // The presets are read where SetUp put them.
        provider = std::make_unique<Export::PresetProvider>();
        ASSERT_TRUE(choose(*provider, "MP4 H.264 / AAC"));
        describe(owner, 320, 240, 25);
    }
    void TearDown() override
    {
        provider.reset();
        App::Application::SetCustomizationManager(nullptr);
        App::Application::SetSettingsManager(nullptr);
    }

    // ffmpeg reads every frame of the file without a complaint.
    Export::Transcoder::Data job(const QString& output) { return {&owner.composition, output, provider.get()}; }

    static bool decodesCleanly(const QString& path)
    {
        QProcess process;
        process.start("ffmpeg", {"-v", "error", "-i", path, "-f", "null", "-"});
        return process.waitForFinished(120000) && process.exitCode() == 0
            && process.readAllStandardError().trimmed().isEmpty();
    }

    std::unique_ptr<Export::PresetProvider> provider;
    ExportTest::CompositionOwner owner;
};

} // namespace TranscodingTest
