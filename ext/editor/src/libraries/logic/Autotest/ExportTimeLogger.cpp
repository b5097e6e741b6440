#include "Autotest/ExportTimeLogger.h"

#include "Media/File.h"
#include "Timeline/Clip.h"
#include "Timeline/Object.h"
#include "Types/String.h"

#include <QFile>

#include <cstdio>
#include <typeinfo>

namespace Autotest {

namespace {

QString const kRule(69, QLatin1Char('/'));

QString nameOf(int value, char const* const (&names)[3])
{
    return value >= 0 && value < 3 ? QString::fromLatin1(names[value]) : QString::number(value);
}

} // namespace

ExportTimeLogger::ExportTimeLogger()
    : PubSub::Agent("Autotest::ExportTimeLogger")
{
    // An export that never starts reports zeros, not the record's defaults.
    m_state.outputVideo.width = m_state.outputVideo.height = 0;
    m_state.outputVideo.frameRateN = m_state.outputVideo.frameRateD = 0;
    m_state.outputAudio.sampleRate = 0;
    observerAdder().subscribeAll(objectTypeName());
    PubSub::Subscriber<State::SaveLoad<Timeline::Object>>::subscribeAll(typeid(Timeline::Object).name());
}

ExportTimeLogger::~ExportTimeLogger()
{
    PubSub::Subscriber<State::SaveLoad<Timeline::Object>>::unsubscribeAll(typeid(Timeline::Object).name());
    observerAdder().unsubscribeAll(objectTypeName());
    if (m_logPath.isEmpty())
        return;
    QByteArray const text = report().toUtf8();
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    std::fflush(stdout);
    QFile file(m_logPath);
    QIODevice::OpenMode const mode = QIODevice::Text
        | (m_clear ? QIODevice::WriteOnly | QIODevice::Truncate : QIODevice::WriteOnly | QIODevice::Append);
    if (file.open(mode))
        file.write(text);
}

void ExportTimeLogger::setOutput(Types::String const* path, LogSettings const& settings)
{
    if (path)
        m_logPath = *path;
    m_clear = settings.testFlag(LogSetting::LogClear);
    m_fileInfo = settings.testFlag(LogSetting::LogFileInfo);
}

bool ExportTimeLogger::succeeded() const
{
    return m_state.isFinished && !m_state.isFailed && !m_state.isAborted;
}

void ExportTimeLogger::notify(State::SaveLoad<Timeline::Object> const& message)
{
    if (message.operation == State::SaveLoad<Timeline::Object>::Load)
        m_projectPath = message.path ? QString(*message.path) : QString();
}

void ExportTimeLogger::exportStateChanged(State::ExportState<Timeline::Object> const* state)
{
    if (!state)
        return;
    if (!m_state.isStarted && state->isStarted && state->target) {
        Timeline::Object const* timeline = state->target;
        m_width = timeline->width;
        m_height = timeline->height;
        m_frameRateN = timeline->frameRateN;
        m_frameRateD = timeline->frameRateD;
        m_resizeMode = timeline->resizeMode;
        m_sampleRate = timeline->sampleRate;
        if (m_fileInfo)
            collectFileInfo(timeline);
    }
    m_state = *state;
}

void ExportTimeLogger::collectFileInfo(Timeline::Object const* timeline)
{
    for (auto const& entry : timeline->clips) {
        Media::File const* file = entry.first ? entry.first->file : nullptr;
        if (!file || !file->path || (file->videoTracks.empty() && file->audioTracks.empty()))
            continue;
        QString const path = *file->path;
        if (path.isEmpty() || m_files.count(path))
            continue;
        FileInfo info;
        info.format = file->format;
        if (Media::File::Track::Video const* video = file->videoTracks.empty() ? nullptr : file->videoTracks.front()) {
            info.width = video->width;
            info.height = video->height;
            info.frameRateN = video->frameRateN;
            info.frameRateD = video->frameRateD;
            info.hasVideo = true;
        }
        if (Media::File::Track::Audio const* audio = file->audioTracks.empty() ? nullptr : file->audioTracks.front()) {
            info.sampleRate = audio->sampleRate;
            info.hasAudio = true;
        }
        m_files[path] = info;
    }
}

QString ExportTimeLogger::report() const
{
    static char const* const resizeModes[3] = {"letterbox", "stretch", "crop"};
    static char const* const qualities[3] = {"good", "better", "best"};
    QString text;
    auto line = [&text](QString const& value = QString()) { text += value + QLatin1Char('\n'); };
    auto field = [&line](char const* label, QString const& value) {
        line(QString::fromLatin1(label) + QLatin1Char('\t') + value);
    };
    auto pair = [](int a, char const* separator, int b) {
        return QString::number(a) + QLatin1String(separator) + QString::number(b);
    };

    line(kRule);
    field("Test type    :", QStringLiteral("Export time measure"));
    line();
    field("Input project:", m_projectPath);
    field("Output file  :", QString::fromStdString(m_state.outputFile));
    line();
    if (m_fileInfo) {
        line(QStringLiteral("--Project files--"));
        for (auto const& [path, info] : m_files) {
            field("File name  :", path);
            field("Format     :", QString::fromStdString(info.format));
            if (info.hasVideo) {
                field("Resolution :", pair(info.width, " x ", info.height));
                field("Frame rate :", pair(info.frameRateN, " / ", info.frameRateD));
            } else {
                line(QStringLiteral("--No video--"));
            }
            if (info.hasAudio)
                field("Sample rate:", QString::number(info.sampleRate));
            else
                line(QStringLiteral("--No audio--"));
            line();
        }
    }
    line(QStringLiteral("--Project--"));
    field("Resolution :", pair(m_width, " x ", m_height));
    field("Frame rate :", pair(m_frameRateN, " / ", m_frameRateD));
    field("Sample rate:", QString::number(m_sampleRate));
    field("Resize mode:", nameOf(m_resizeMode, resizeModes));
    line();
    line(QStringLiteral("--Export--"));
    field("Quality    :", nameOf(m_state.quality, qualities));
    field("Preset     :", QString::fromStdString(m_state.presetId));
    line();
    line(QStringLiteral("--Output--"));
    field("Resolution :", pair(m_state.outputVideo.width, " x ", m_state.outputVideo.height));
    field("Frame rate :", pair(m_state.outputVideo.frameRateN, " / ", m_state.outputVideo.frameRateD));
    field("Sample rate:", QString::number(m_state.outputAudio.sampleRate));
    line();
    field("Export duration (s):", QString::number(m_state.elapsedTime));
    field("Export Status      :",
        succeeded() ? QStringLiteral("OK")
                    : QStringLiteral("FAIL (") + QString::fromStdString(m_state.errorMessage) + QLatin1Char(')'));
    line(kRule);
    line();
    return text;
}

} // namespace Autotest
