#pragma once

#include "Stabilization/FileStabilizer.h"
#include "Types/String.h"

#include <Util/Scheduler.h>
#include <procbase/IProcessingEvents.h>

#include <QByteArray>
#include <QString>

#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace Vorlix::Core {
class CoreManager;
}

namespace Vorlix::Proc {
class SettingsEffectStabilizer;
}

namespace Stabilization {

class Object;

// Stabilizes one range of a media file into a new MP4 in two passes over the same chain: the first
// measures the motion into a data file, the second corrects it from that file and encodes. Outputs are
// named after a digest of the source and the settings, so an earlier output of the same work is reused.
// Made on the GUI thread, which gets its progress reports; executed once on a worker thread.
class FileStabilizerImpl : public FileStabilizer, public Vorlix::Proc::IProcessingEvents
{
public:
    // What the encoding pass runs: FileStabilizerEncoding.h.
    struct Encoding;

    // What names an output: the source's first stream, the file, and the settings when given.
    struct OutputKey
    {
        std::string container;
        long long streamDuration = 0;
        long long bitrate = 0;
        std::string codecId;
        int videoStream = -1;
        int audioStream = -1;
        QString fileName;
        long long fileSize = 0;
        long long modifiedMs = 0;
        bool hasParameters = false;
        int shakiness = 0;
        int accuracy = 0;
        int stepsize = 0;
        int smoothing = 0;
        int optzoom = 0;
        long long sourcePositionMs = 0;
        long long durationMs = 0;
    };

    // The parameters are copied: the requester may change or drop its record while a run goes on.
    FileStabilizerImpl(Vorlix::Core::CoreManager& core, Types::String const& path, int videoStream, int audioStream,
        Stabilization::Object const* parameters, long long durationMs);
    ~FileStabilizerImpl() override;
    FileStabilizerImpl(FileStabilizerImpl const&) = delete;
    FileStabilizerImpl& operator=(FileStabilizerImpl const&) = delete;

    using FileStabilizer::execute;
    void execute(Task::Object::Reporter* reporter) override;

    int errorCode() const override;
    Types::String const& filePathOutput() const override;
    int result() const override;

    void OnException(std::exception_ptr error) override;
    void OnProgress(int percent, long long position, long long duration, int value, int remaining) override;
    void OnStart() override { }
    void OnPause() override { }
    void OnResume() override { }
    void OnStop() override;

    // The bytes digested for an output name: the key's parts in order, trimmed, ASCII lower case.
    static QByteArray outputKeyText(OutputKey const& key);
    // 32 upper-case hexadecimal digits of the MD5 digest of the text.
    static QString outputDigest(QByteArray const& keyText);

protected:
    // Makes the processor of the encoding pass into encoding.processor; a stand-in may take its place.
    virtual void createProcessor(Encoding& encoding);

private:
    struct Chain;
    struct Parameters
    {
        int shakiness;
        int accuracy;
        int stepsize;
        int smoothing;
        int optzoom;
        long long sourcePositionOriginal;
    };

    void createSourceStreams(Chain& chain, bool firstPass);
    // The ten stabilizer integers in the filter record's order, from the copied parameters.
    Vorlix::Proc::SettingsEffectStabilizer stabilizerSettings(bool firstPass, std::string const& motionPath) const;
    void analyse(Chain& chain);
    void startStabilizing(Chain& chain);
    // Names the output and makes the motion file; true when an earlier output of the same work was taken.
    bool generateOutputPath(OutputKey key);
    void cleanup();
    void reportProgress();
    void scheduleReport();
    void setProgress(int percent);
    bool isCancelled();

    Types::String const m_source;
    int const m_videoStream;
    int const m_audioStream;
    Types::String m_output;
    QString m_outputTemp;
    QString m_motionPath;
    Vorlix::Core::CoreManager& m_core;
    std::unique_ptr<Encoding> m_encoding;
    Task::Object::Reporter* m_reporter = nullptr;
    int m_progress = 0;
    int m_pass = 0;
    mutable std::mutex m_mutex;
    int m_result = Running;
    Vorlix::Util::Scheduler<FileStabilizerImpl> m_reportScheduler;
    int m_errorCode = 0;
    std::optional<Parameters> const m_parameters;
    long long const m_durationMs;
};

} // namespace Stabilization
