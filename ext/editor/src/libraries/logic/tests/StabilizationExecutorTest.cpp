// The file stabilizer over the real media layer, with sources made by ffmpeg: a textured still seen through
// a shaking crop window, with tones. Where a case is about the encoding pass's end, a stand-in processor
// takes the media layer's place; the analysis pass always runs for real.
#include "Stabilization/FileStabilizerEncoding.h"
#include "Stabilization/FileStabilizerImpl.h"
#include "Stabilization/Object.h"
#include "Task/Object.h"

#include <Settings.h>
#include <formatconf/IFormatCodecAudio.h>
#include <libApplication/Application.h>
#include <libApplication/SettingsManager.h>
#include <mediahub/CoreManager.h>
#include <mediahub/IClipStreams.h>
#include <mediahub/IFilterEffectsVideo.h>
#include <testsupport/TempDir.h>
#include <testsupport/TestMedia.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

namespace Proc = Vorlix::Proc;
using Klipwerk::Test::TestMedia;
using Stabilization::FileStabilizer;
using Stabilization::FileStabilizerImpl;

// 2 s of 641 x 361 at 25 fps, lossless, with a 44.1 kHz mono and a 48 kHz stereo tone.
QString shakyOddClip()
{
    return TestMedia::generate("stabilize-shaky-641x361.mkv",
        {"-f", "lavfi", "-i",
            "testsrc2=size=720x420:rate=25,trim=end_frame=1,loop=loop=49:size=1,setpts=N/25/TB,format=rgb24,"
            "crop=641:361:x='40+12*sin(n*1.3)':y='30+9*sin(n*0.9+1)',format=yuv420p",
            "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=2", "-f", "lavfi", "-i",
            "sine=frequency=880:sample_rate=48000:duration=2", "-map", "0", "-map", "1", "-map", "2", "-frames:v", "50",
            "-c:v", "ffv1", "-c:a", "aac", "-ac:a:0", "1", "-ac:a:1", "2"});
}

// Ten small frames in a pixel format, with the same two tones.
QString smallClip(QString const& pixelFormat)
{
    return TestMedia::generate(QString("stabilize-small-%1.mkv").arg(pixelFormat),
        {"-f", "lavfi", "-i",
            "testsrc2=size=200x150:rate=25,trim=end_frame=1,loop=loop=9:size=1,setpts=N/25/TB,"
            "crop=160:120:x='20+8*sin(n*1.3)':y='15+6*sin(n*0.9+1)',format="
                + pixelFormat,
            "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=0.4", "-f", "lavfi", "-i",
            "sine=frequency=880:sample_rate=48000:duration=0.4", "-map", "0", "-map", "1", "-map", "2", "-frames:v",
            "10", "-c:v", "ffv1", "-c:a", "aac", "-ac:a:0", "1", "-ac:a:1", "2"});
}

QString toneOnly()
{
    return TestMedia::generate(
        "stabilize-tone.m4a", {"-f", "lavfi", "-i", "sine=frequency=440:duration=0.5", "-c:a", "aac"});
}

// A small playable MP4, what a stand-in processor "encodes".
QByteArray playableMp4()
{
    Klipwerk::Test::VideoSpec spec;
    spec.size = QSize(64, 48);
    spec.durationSec = 0.4;
    QFile file(TestMedia::video(spec));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QJsonObject probe(QString const& path)
{
    QProcess tool;
    tool.start("ffprobe", {"-v", "error", "-show_streams", "-show_format", "-of", "json", path});
    if (!tool.waitForFinished(30000) || tool.exitCode() != 0)
        return {};
    return QJsonDocument::fromJson(tool.readAllStandardOutput()).object();
}

// Mean absolute difference of neighbouring frames over the middle half of the picture (grey levels).
double centreJitter(QString const& path, double startSec, double lengthSec)
{
    QJsonObject const video = probe(path)["streams"].toArray()[0].toObject();
    int const width = video["width"].toInt() / 2;
    int const height = video["height"].toInt() / 2;
    QProcess tool;
    tool.start("ffmpeg",
        {"-v", "error", "-ss", QString::number(startSec), "-t", QString::number(lengthSec), "-i", path, "-map", "0:v:0",
            "-vf", QString("crop=%1:%2,format=gray").arg(width).arg(height), "-f", "rawvideo", "-"});
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0 || width <= 0 || height <= 0)
        return -1;
    QByteArray const frames = tool.readAllStandardOutput();
    int const size = width * height;
    int const count = frames.size() / size;
    double sum = 0;
    for (int f = 1; f < count; ++f) {
        long long total = 0;
        for (int i = 0; i < size; ++i)
            total += std::abs(static_cast<unsigned char>(frames[f * size + i])
                - static_cast<unsigned char>(frames[(f - 1) * size + i]));
        sum += static_cast<double>(total) / size;
    }
    return count > 1 ? sum / (count - 1) : -1;
}

// Records what the stabilizer reports; throws the task's cancel once `cancelWhen` says so.
class Reporter : public Task::Object::Reporter
{
public:
    // As the task runtime's: asked from the GUI thread and the worker; values outside 0..1 only ask
    // whether the task was cancelled, and once it was every call throws.
    void report(double progress) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!cancelled && progress >= 0.0 && progress <= 1.0) {
            seen.push_back(progress);
            cancelled = cancelWhen && cancelWhen(progress);
        }
        if (cancelled)
            throw Task::Object::Cancel();
    }

    std::vector<double> seen;
    std::function<bool(double)> cancelWhen;
    bool cancelled = false;

private:
    std::mutex m_mutex;
};

// Stands in for the media layer's processor. Reports its percentages and, at the end, puts `content` where
// the muxer would have written; or, when `untilStopped`, reports from a thread of its own until stopped.
class FakeProcessor : public Vorlix::RefCountImpl<Proc::IStreamProcessor>
{
public:
    FakeProcessor(std::vector<int> percents, std::string outputPath, QByteArray content, bool untilStopped,
        std::function<void()> beforeEnd)
        : m_percents(std::move(percents))
        , m_outputPath(std::move(outputPath))
        , m_content(std::move(content))
        , m_untilStopped(untilStopped)
        , m_beforeEnd(std::move(beforeEnd))
    { }
    ~FakeProcessor() override { WaitUntilStopped(); }

    void Start() override
    {
        if (m_untilStopped) {
            m_thread = std::thread([this] {
                while (!stopped) {
                    handler()->OnProgress(10, 0, 0, 0, 0);
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
                handler()->OnStop();
            });
            return;
        }
        if (m_beforeEnd)
            m_beforeEnd();
        for (int const percent : m_percents)
            handler()->OnProgress(percent, 0, 0, 0, 0);
        QFile file(QString::fromStdString(m_outputPath));
        if (file.open(QIODevice::WriteOnly))
            file.write(m_content);
        file.close();
        handler()->OnStop();
    }
    void Pause() override { }
    void Resume() override { }
    // Like the real one, it may deliver an event while it is being stopped.
    void Stop() override
    {
        if (Proc::IProcessingEvents* events = handler())
            events->OnProgress(20, 0, 0, 0, 0);
        stopped = true;
    }
    void WaitUntilStopped() override
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    bool IsRunning() const override { return false; }
    int GetProgress() const override { return -1; }
    long long GetPosition() const override { return 0; }
    void SetEventsHandler(Proc::IProcessingEvents* events) override { m_handler = events; }

    std::atomic<bool> stopped {false};

private:
    Proc::IProcessingEvents* handler() const { return m_handler.load(); }

    std::vector<int> const m_percents;
    std::string const m_outputPath;
    QByteArray const m_content;
    bool const m_untilStopped;
    std::function<void()> const m_beforeEnd;
    std::atomic<Proc::IProcessingEvents*> m_handler {nullptr};
    std::thread m_thread;
};

// What a stand-in processor is to do; without one, the media layer's runs.
struct Stand
{
    bool active = false;
    std::vector<int> percents {100};
    QByteArray content;
    bool untilStopped = false;
    std::function<void()> beforeEnd;
};

// The stabilizer with the encoding pass watched: what it encodes, and optionally a stand-in that runs it.
class WatchedStabilizer : public FileStabilizerImpl
{
public:
    WatchedStabilizer(Types::String const& path, int video, int audio, Stabilization::Object const* parameters,
        long long durationMs, Stand stand = {})
        : FileStabilizerImpl(Vorlix::Core::CoreManager::Instance(), path, video, audio, parameters, durationMs)
        , m_stand(std::move(stand))
    { }

    int encodings = 0;
    int effects = -1; // of the effects filter of the video chain
    std::vector<int> audioRates;
    Vorlix::RefPtr<FakeProcessor> fake;

protected:
    void createProcessor(Encoding& encoding) override
    {
        ++encodings;
        watch(encoding);
        if (!m_stand.active) {
            FileStabilizerImpl::createProcessor(encoding);
            return;
        }
        fake = new FakeProcessor(
            m_stand.percents, encoding.outputPath, m_stand.content, m_stand.untilStopped, m_stand.beforeEnd);
        encoding.processor = fake;
    }

private:
    void watch(Encoding const& encoding)
    {
        Vorlix::RefPtr<Proc::IStream> stream = encoding.video;
        while (stream) {
            if (auto const* chain = dynamic_cast<Proc::IFilterEffectsVideo const*>(stream.get())) {
                effects = chain->GetEffectCount();
                break;
            }
            auto const* link = dynamic_cast<Proc::IFilterLink const*>(stream.get());
            stream = link ? link->GetInputStream() : nullptr;
        }
        for (auto const& audio : encoding.audios)
            audioRates.push_back(audio->GetFormatCodec() ? audio->GetFormatCodec()->GetSampleInfo().GetFrequency() : 0);
    }

    Stand const m_stand;
};

struct Outcome
{
    int result;
    int errorCode;
    QString output;
};

// Executes on a worker thread, as the task controller does, while this thread runs the reports.
Outcome execute(FileStabilizerImpl& stabilizer, Reporter& reporter)
{
    std::atomic<bool> done {false};
    std::thread worker([&] {
        stabilizer.execute(&reporter);
        done = true;
    });
    QDeadlineTimer deadline(120000);
    while (!done && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    worker.join();
    return {stabilizer.result(), stabilizer.errorCode(), stabilizer.filePathOutput()};
}

class StabilizationExecutorTest : public Klipwerk::Test::TempDir
{
protected:
    StabilizationExecutorTest()
        : store(Vorlix::App::SettingsManager::AtPath(filePath("settings.ini")))
    {
        Vorlix::App::Application::SetSettingsManager(store);
        useFolder("stabilized");
    }
    ~StabilizationExecutorTest() override { Vorlix::App::Application::SetSettingsManager(nullptr); }

    void useFolder(QString const& name)
    {
        folder = filePath(name);
        QDir().mkpath(folder);
        Settings::setStabilizedFilePath(folder);
    }

    QStringList folderEntries() const { return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    std::shared_ptr<Vorlix::App::SettingsManager> store;
    QString folder;
    Stabilization::Object parameters;
};

} // namespace

// The folder's name holds characters that separate and quote filter options: the motion file must reach
// the filters whole, and nothing may be written anywhere else.
TEST_F(StabilizationExecutorTest, AFullRunWritesASteadierEvenSizedH264AacFileOfTheRange)
{
    QString const source = shakyOddClip();
    ASSERT_FALSE(source.isEmpty());
    useFolder("a:b,c'd[e");
    parameters.sourcePositionOriginal = 200;
    Types::String const sourcePath(source);
    WatchedStabilizer stabilizer(sourcePath, -1, -1, &parameters, 1600);
    Reporter reporter;
    Outcome const outcome = execute(stabilizer, reporter);

    ASSERT_EQ(outcome.result, FileStabilizer::Succeeded);
    EXPECT_EQ(outcome.errorCode, 0);
    EXPECT_TRUE(QRegularExpression(QString("^%1/[0-9A-F]{32}-1\\.mp4$").arg(QRegularExpression::escape(folder)))
                    .match(outcome.output)
                    .hasMatch())
        << outcome.output.toStdString();
    EXPECT_EQ(folderEntries(), QStringList {QFileInfo(outcome.output).fileName()});
    EXPECT_EQ(QDir(path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
        (QStringList {"a:b,c'd[e", "settings.ini", "stabilized"}));
    EXPECT_TRUE(QDir(filePath("stabilized")).isEmpty());

    QJsonObject const info = probe(outcome.output);
    QJsonArray const streams = info["streams"].toArray();
    ASSERT_EQ(streams.size(), 3);
    QJsonObject const video = streams[0].toObject();
    EXPECT_EQ(video["codec_name"].toString(), "h264");
    EXPECT_EQ(video["profile"].toString(), "Main");
    EXPECT_EQ(video["width"].toInt(), 640);
    EXPECT_EQ(video["height"].toInt(), 360);
    EXPECT_NEAR(video["duration"].toString().toDouble(), 1.6, 0.04);
    // Every audio stream, in source order.
    EXPECT_EQ(streams[1].toObject()["codec_name"].toString(), "aac");
    EXPECT_EQ(streams[1].toObject()["sample_rate"].toString(), "44100");
    EXPECT_EQ(streams[2].toObject()["codec_name"].toString(), "aac");
    EXPECT_EQ(streams[2].toObject()["sample_rate"].toString(), "48000");

    double const shaky = centreJitter(source, 0.2, 1.6);
    double const steady = centreJitter(outcome.output, 0, 1.6);
    EXPECT_GT(shaky, 0);
    EXPECT_GE(steady, 0);
    EXPECT_LE(steady, shaky / 2) << "source " << shaky << ", stabilized " << steady;

    // The analysis covers the first half, the encoding the second.
    ASSERT_FALSE(reporter.seen.empty());
    EXPECT_LE(reporter.seen.front(), 0.5);
    EXPECT_GT(reporter.seen.back(), 0.5);
    for (std::size_t i = 1; i < reporter.seen.size(); ++i)
        EXPECT_LE(reporter.seen[i - 1], reporter.seen[i]);
    EXPECT_LE(reporter.seen.back(), 1.0);
}

// The encoding's last report decides: 99 % rounds up to the whole, 98 % does not, and a run that did not
// reach the end keeps neither file nor path. The parameters are the stabilizer's own copy: the requester
// may change and drop its record meanwhile.
TEST_F(StabilizationExecutorTest, TheLastReportOfTheEncodingDecidesWhetherTheOutputIsKept)
{
    struct Case
    {
        std::vector<int> percents;
        int result;
    };
    Case const cases[] = {
        {{50, 98}, FileStabilizer::Running},
        {{50, 99}, FileStabilizer::Succeeded},
        {{100}, FileStabilizer::Succeeded},
    };
    QString const source = smallClip("yuv420p");
    ASSERT_FALSE(source.isEmpty());
    Types::String const path(source);
    for (Case const& c : cases) {
        SCOPED_TRACE(c.percents.back());
        for (QString const& name : folderEntries())
            QFile::remove(QDir(folder).filePath(name));
        auto record = std::make_unique<Stabilization::Object>();
        WatchedStabilizer stabilizer(path, -1, -1, record.get(), 400, Stand {true, c.percents, "encoded", false, {}});
        record->shakiness = 0;
        record.reset();
        Reporter reporter;
        Outcome const outcome = execute(stabilizer, reporter);
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(outcome.errorCode, 0);
        if (c.result == FileStabilizer::Succeeded) {
            ASSERT_FALSE(outcome.output.isEmpty());
            EXPECT_EQ(folderEntries(), QStringList {QFileInfo(outcome.output).fileName()});
            QFile file(outcome.output);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), "encoded");
        } else {
            EXPECT_TRUE(outcome.output.isEmpty()) << outcome.output.toStdString();
            EXPECT_TRUE(folderEntries().isEmpty()) << folderEntries().join(' ').toStdString();
        }
    }
}

// The source is a copy of the test's own: the shared one may be made anew by a test running beside, which
// would change its time and so the work.
TEST_F(StabilizationExecutorTest, ASecondRunOfTheSameWorkTakesTheEarlierOutputAndRemakesADamagedOne)
{
    QString const source = filePath("source.mkv");
    ASSERT_TRUE(QFile::copy(smallClip("yuv420p"), source));
    QByteArray const playable = playableMp4();
    ASSERT_FALSE(playable.isEmpty());
    Types::String const path(source);
    auto run = [&](Stabilization::Object const& settings, int* encodings) {
        WatchedStabilizer stabilizer(path, -1, -1, &settings, 400, Stand {true, {100}, playable, false, {}});
        Reporter reporter;
        Outcome const outcome = execute(stabilizer, reporter);
        *encodings = stabilizer.encodings;
        return outcome;
    };
    int encodings = 0;
    Outcome const first = run(parameters, &encodings);
    ASSERT_EQ(first.result, FileStabilizer::Succeeded);
    ASSERT_TRUE(first.output.endsWith("-1.mp4")) << first.output.toStdString();

    Outcome const again = run(parameters, &encodings);
    EXPECT_EQ(again.result, FileStabilizer::Reused);
    EXPECT_EQ(again.output, first.output);
    EXPECT_EQ(encodings, 0);
    EXPECT_EQ(folderEntries(), QStringList {QFileInfo(first.output).fileName()});

    // Other settings are other work.
    Stabilization::Object smoother = parameters;
    smoother.smoothing = 30;
    Outcome const other = run(smoother, &encodings);
    EXPECT_EQ(other.result, FileStabilizer::Succeeded);
    EXPECT_NE(QFileInfo(other.output).fileName().left(32), QFileInfo(first.output).fileName().left(32));
    QFile::remove(other.output);

    {
        QFile damaged(first.output);
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write("not a movie");
    }
    Outcome const remade = run(parameters, &encodings);
    EXPECT_EQ(remade.result, FileStabilizer::Succeeded);
    EXPECT_EQ(encodings, 1);
    EXPECT_EQ(remade.output, first.output);
    QFile file(remade.output);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), playable);
    EXPECT_EQ(folderEntries(), QStringList {QFileInfo(first.output).fileName()});
}

// Two clips of one file stabilized alike at the same time: each run gets files of its own.
TEST_F(StabilizationExecutorTest, TwoRunsOfTheSameWorkAtOnceWriteFilesOfTheirOwn)
{
    QString const source = filePath("source.mkv");
    ASSERT_TRUE(QFile::copy(smallClip("yuv420p"), source));
    QByteArray const playable = playableMp4();
    ASSERT_FALSE(playable.isEmpty());
    Types::String const path(source);
    // Both encodings end only once both have begun, so both runs named their files before either finished.
    std::atomic<int> begun {0};
    auto together = [&begun] {
        ++begun;
        QDeadlineTimer deadline(30000);
        while (begun < 2 && !deadline.hasExpired())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    };
    WatchedStabilizer one(path, -1, -1, &parameters, 400, Stand {true, {100}, playable, false, together});
    WatchedStabilizer two(path, -1, -1, &parameters, 400, Stand {true, {100}, playable, false, together});
    Reporter reporterOne;
    Reporter reporterTwo;
    std::atomic<int> done {0};
    std::thread first([&] {
        one.execute(&reporterOne);
        ++done;
    });
    std::thread second([&] {
        two.execute(&reporterTwo);
        ++done;
    });
    QDeadlineTimer deadline(120000);
    while (done < 2 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    first.join();
    second.join();

    ASSERT_EQ(begun.load(), 2);
    EXPECT_EQ(one.result(), FileStabilizer::Succeeded);
    EXPECT_EQ(two.result(), FileStabilizer::Succeeded);
    EXPECT_NE(one.filePathOutput(), two.filePathOutput());
    QStringList outputs {QFileInfo(one.filePathOutput()).fileName(), QFileInfo(two.filePathOutput()).fileName()};
    outputs.sort();
    EXPECT_EQ(folderEntries(), outputs);
    for (QString const& output : {QString(one.filePathOutput()), QString(two.filePathOutput())}) {
        QFile file(output);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << output.toStdString();
        EXPECT_EQ(file.readAll(), playable);
    }
}

TEST_F(StabilizationExecutorTest, OnlyPixelFormatsTheStabilizerCannotTakeGetAConverter)
{
    struct Case
    {
        char const* format;
        int effects;
    };
    Case const cases[] = {{"yuv420p", 1}, {"yuv422p", 2}, {"yuv444p", 2}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.format);
        QString const source = smallClip(c.format);
        ASSERT_FALSE(source.isEmpty());
        Types::String const path(source);
        WatchedStabilizer stabilizer(path, -1, -1, &parameters, 400, Stand {true, {98}, {}, false, {}});
        Reporter reporter;
        Outcome const outcome = execute(stabilizer, reporter);
        EXPECT_EQ(outcome.result, FileStabilizer::Running);
        EXPECT_EQ(stabilizer.encodings, 1);
        EXPECT_EQ(stabilizer.effects, c.effects);
    }
}

TEST_F(StabilizationExecutorTest, AudioIndexMinusOneEncodesEveryAudioStreamAnIndexOnlyThatOne)
{
    struct Case
    {
        int audio;
        std::vector<int> rates;
    };
    Case const cases[] = {{-1, {44100, 48000}}, {1, {44100}}, {2, {48000}}, {7, {}}};
    QString const source = smallClip("yuv420p");
    ASSERT_FALSE(source.isEmpty());
    Types::String const path(source);
    for (Case const& c : cases) {
        SCOPED_TRACE(c.audio);
        WatchedStabilizer stabilizer(path, 0, c.audio, &parameters, 400, Stand {true, {98}, {}, false, {}});
        Reporter reporter;
        execute(stabilizer, reporter);
        EXPECT_EQ(stabilizer.audioRates, c.rates);
    }
}

// The path of the folder runs through a plain file: nothing can be written there.
TEST_F(StabilizationExecutorTest, AnUnusableStabilizedFolderFailsWithItsCode)
{
    QString const source = smallClip("yuv420p");
    ASSERT_FALSE(source.isEmpty());
    QFile blocker(filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Settings::setStabilizedFilePath(filePath("blocker/stabilized"));
    Types::String const path(source);
    WatchedStabilizer stabilizer(path, -1, -1, &parameters, 400);
    Reporter reporter;
    Outcome const outcome = execute(stabilizer, reporter);
    EXPECT_EQ(outcome.result, FileStabilizer::Failed);
    EXPECT_EQ(outcome.errorCode, 43);
    EXPECT_TRUE(outcome.output.isEmpty());
    EXPECT_EQ(stabilizer.encodings, 0);
    EXPECT_EQ(QFileInfo(filePath("blocker")).size(), 0);
}

// Failures known before the analysis reads a frame end there, with nothing left behind.
TEST_F(StabilizationExecutorTest, SourcesWithoutUsableVideoAndRefusedSettingsFailBeforeTheAnalysis)
{
    struct Case
    {
        char const* what;
        QString source;
        int video;
        std::function<void(Stabilization::Object&)> change;
        int errorCode; // -1: any
    };
    auto same = [](Stabilization::Object&) {};
    Case const cases[] = {
        {"no video at all", toneOnly(), -1, same, 36},
        {"the index is a sound", smallClip("yuv420p"), 1, same, 36},
        {"the index is past the end", smallClip("yuv420p"), 9, same, 36},
        {"shakiness 0", smallClip("yuv420p"), -1, [](Stabilization::Object& o) { o.shakiness = 0; }, -1},
        {"accuracy 16", smallClip("yuv420p"), -1, [](Stabilization::Object& o) { o.accuracy = 16; }, -1},
        {"smoothing -1", smallClip("yuv420p"), -1, [](Stabilization::Object& o) { o.smoothing = -1; }, -1},
        {"optzoom 3", smallClip("yuv420p"), -1,
            [](Stabilization::Object& o) { o.optzoom = static_cast<Stabilization::Object::OptZoom>(3); }, -1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.source.isEmpty());
        Stabilization::Object settings;
        c.change(settings);
        Types::String const path(c.source);
        WatchedStabilizer stabilizer(path, c.video, -1, &settings, 400);
        Reporter reporter;
        Outcome const outcome = execute(stabilizer, reporter);
        EXPECT_EQ(outcome.result, FileStabilizer::Failed);
        if (c.errorCode >= 0) {
            EXPECT_EQ(outcome.errorCode, c.errorCode);
        }
        EXPECT_TRUE(outcome.output.isEmpty());
        EXPECT_EQ(stabilizer.encodings, 0);
        for (double const progress : reporter.seen)
            EXPECT_EQ(progress, 0.0);
        EXPECT_TRUE(folderEntries().isEmpty()) << folderEntries().join(' ').toStdString();
    }
}

// A cancel in the analysis stops before the encoding; one in the encoding stops the processor, which may
// deliver a progress event while it stops.
TEST_F(StabilizationExecutorTest, ACancelInEitherPassEndsCancelledWithoutFiles)
{
    QString const source = shakyOddClip();
    ASSERT_FALSE(source.isEmpty());
    Types::String const path(source);
    struct Case
    {
        char const* what;
        std::function<bool(double)> cancelWhen;
        int encodings;
    };
    Case const cases[] = {
        {"analysis", [](double) { return true; }, 0},
        {"encoding", [](double progress) { return progress > 0.5; }, 1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        WatchedStabilizer stabilizer(path, -1, -1, &parameters, 2000, Stand {true, {}, {}, true, {}});
        Reporter reporter;
        reporter.cancelWhen = c.cancelWhen;
        Outcome const outcome = execute(stabilizer, reporter);
        EXPECT_TRUE(reporter.cancelled);
        EXPECT_EQ(outcome.result, FileStabilizer::Cancelled);
        EXPECT_TRUE(outcome.output.isEmpty());
        EXPECT_EQ(stabilizer.encodings, c.encodings);
        if (c.encodings > 0) {
            ASSERT_TRUE(stabilizer.fake);
            EXPECT_TRUE(stabilizer.fake->stopped);
        }
        EXPECT_TRUE(folderEntries().isEmpty()) << folderEntries().join(' ').toStdString();
    }
}

// The name's digest is over the source stream's container, duration, bit rate and codec, the stream indexes,
// the file's name, size and time, then the settings; trimmed, and lower case the way the C locale makes it
// (the UTF-8 bytes of "Ä" stay as they are).
TEST(StabilizationOutputName, TheDigestKeyTakesItsPartsInOrderTrimmedAndInAsciiLowerCase)
{
    FileStabilizerImpl::OutputKey full;
    full.container = " MOV,MP4";
    full.streamDuration = 2000000;
    full.bitrate = 128000;
    full.codecId = "H264";
    full.videoStream = 0;
    full.audioStream = -1;
    full.fileName = QString::fromUtf8("\xc3\x84rger Clip.MOV");
    full.fileSize = 12345;
    full.modifiedMs = 1700000000123;
    full.hasParameters = true;
    full.shakiness = 5;
    full.accuracy = 15;
    full.stepsize = 6;
    full.smoothing = 15;
    full.optzoom = 1;
    full.sourcePositionMs = 4294967296LL + 250; // beyond 32 bits: only the low ones count
    full.durationMs = 4000;

    FileStabilizerImpl::OutputKey bare = full;
    bare.hasParameters = false;
    bare.fileName = "Clip \t";
    bare.modifiedMs = 0;
    bare.container.clear();

    struct Case
    {
        FileStabilizerImpl::OutputKey key;
        QByteArray text;
    };
    Case const cases[] = {
        {full,
            "mov,mp42000000128000h2640-1\xc3\x84rger clip.mov1234517000000001235156151250"
            "4000"},
        {bare, "2000000128000h2640-1clip \t123450"},
    };
    for (Case const& c : cases) {
        QByteArray const text = FileStabilizerImpl::outputKeyText(c.key);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(FileStabilizerImpl::outputDigest(text),
            QString::fromLatin1(QCryptographicHash::hash(c.text, QCryptographicHash::Md5).toHex().toUpper()));
    }
    // Trimmed at both ends only.
    FileStabilizerImpl::OutputKey spaced = bare;
    spaced.container = " \n";
    EXPECT_EQ(FileStabilizerImpl::outputKeyText(spaced), "2000000128000h2640-1clip \t123450");
}
