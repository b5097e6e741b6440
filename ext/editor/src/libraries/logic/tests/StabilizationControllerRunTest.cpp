// Whole runs through the bus, the stabilization controller with its real executor factory, the task
// controller and the media layer, over small shaky sources made by ffmpeg.
#include "TaskTestSupport.h"

#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"
#include "Stabilization/Controller.h"
#include "Stabilization/ExecutorFactory.h"
#include "Stabilization/FileStabilizeRequest.h"
#include "Stabilization/Object.h"
#include "Task/Controller.h"
#include "Types/String.h"

#include <Settings.h>
#include <libApplication/Application.h>
#include <libApplication/SettingsManager.h>
#include <testsupport/TempDir.h>
#include <testsupport/TestMedia.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace TaskTest;
using Notification = Stabilization::FileStabilizeNotification;

namespace {

// Small shaky frames with a tone; two seconds are long enough for progress reports, which come every 100 ms.
QString shakySmallClip(int seconds = 2)
{
    return Klipwerk::Test::TestMedia::generate(QString("stabilize-run-320x240-%1s.mp4").arg(seconds),
        {"-f", "lavfi", "-i",
            QString("testsrc2=size=400x300:rate=25,trim=end_frame=1,loop=loop=%1:size=1,setpts=N/25/TB,"
                    "crop=320:240:x='40+12*sin(n*1.3)':y='30+9*sin(n*0.9+1)',format=yuv420p")
                .arg(seconds * 25 - 1),
            "-f", "lavfi", "-i", QString("sine=frequency=440:sample_rate=44100:duration=%1").arg(seconds), "-frames:v",
            QString::number(seconds * 25), "-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac"});
}

struct Heard
{
    QString source;
    double progress;
    QString output;
    bool hasOutput;
    int status;
    int errorCode;
};

class Client : public PubSub::Subscriber<Notification>,
               public PubSub::Publisher<Stabilization::FileStabilizeRequest, Stabilization::FileStabilizeCancelRequest>
{
public:
    Client()
        : PubSub::Agent("StabilizationControllerRunTest::Client")
    {
        subscribeAll(typeid(Types::String).name());
    }

    void notify(Notification const& n) override
    {
        heard.push_back({*n.object, n.progress, n.outputPath ? QString(*n.outputPath) : QString(),
            n.outputPath != nullptr, n.status, n.errorCode});
    }

    std::vector<Heard> of(QString const& source) const
    {
        std::vector<Heard> out;
        for (Heard const& h : heard) {
            if (h.source == source)
                out.push_back(h);
        }
        return out;
    }

    bool ended(QString const& source) const
    {
        for (Heard const& h : of(source)) {
            if (h.status != Notification::Progress)
                return true;
        }
        return false;
    }

    std::vector<Heard> heard;
};

class StabilizationControllerRunTest : public Klipwerk::Test::TempDir
{
protected:
    StabilizationControllerRunTest()
        : store(Vorlix::App::SettingsManager::AtPath(filePath("settings.ini")))
    {
        Vorlix::App::Application::SetSettingsManager(store);
        QDir(path()).mkdir("stabilized");
        Settings::setStabilizedFilePath(filePath("stabilized"));
        controller = std::make_unique<Stabilization::Controller>(&factory);
    }
    ~StabilizationControllerRunTest() override
    {
        controller.reset();
        Vorlix::App::Application::SetSettingsManager(nullptr);
    }

    // A source of the test's own, so that its name and time are the test's alone.
    std::unique_ptr<Types::String> source(QString const& name, int seconds = 2)
    {
        QString const copy = filePath(name);
        QFile::copy(shakySmallClip(seconds), copy);
        return std::make_unique<Types::String>(copy);
    }

    void request(Types::String const* path, long long durationMs = 2000)
    {
        client.publish(Stabilization::FileStabilizeRequest(path, &parameters, -1, -1, durationMs));
    }

    std::shared_ptr<Vorlix::App::SettingsManager> store;
    Stabilization::Object parameters;
    Stabilization::ExecutorFactory factory;
    std::unique_ptr<Task::Controller> tasks = std::make_unique<Task::Controller>();
    std::unique_ptr<Stabilization::Controller> controller;
    Client client;
};

} // namespace

// Progress reports, then one end with the new file, for each source on its own.
TEST_F(StabilizationControllerRunTest, TwoSourcesRunIndependentlyToOneProducedFileEach)
{
    ASSERT_FALSE(shakySmallClip().isEmpty());
    auto const first = source("first.mp4");
    auto const second = source("second.mp4");
    request(first.get());
    request(second.get());
    ASSERT_TRUE(waitUntil([&] { return client.ended(*first) && client.ended(*second); }, 120000));
    settle();

    QRegularExpression const name(
        QString("^%1/[0-9A-F]{32}-1\\.mp4$").arg(QRegularExpression::escape(filePath("stabilized"))));
    QStringList outputs;
    for (Types::String const* s : {first.get(), second.get()}) {
        SCOPED_TRACE(s->toStdString());
        std::vector<Heard> const heard = client.of(*s);
        ASSERT_GE(heard.size(), 2u);
        double last = 0;
        for (std::size_t i = 0; i + 1 < heard.size(); ++i) {
            EXPECT_EQ(heard[i].status, Notification::Progress);
            EXPECT_FALSE(heard[i].hasOutput);
            EXPECT_GE(heard[i].progress, last);
            last = heard[i].progress;
        }
        Heard const& end = heard.back();
        EXPECT_EQ(end.status, Notification::Produced);
        EXPECT_EQ(end.errorCode, 0);
        EXPECT_DOUBLE_EQ(end.progress, 1.0);
        EXPECT_TRUE(name.match(end.output).hasMatch()) << end.output.toStdString();
        EXPECT_TRUE(QFileInfo(end.output).size() > 0);
        outputs << QFileInfo(end.output).fileName();
    }
    // Different files are different work: two names, and nothing else left in the folder.
    outputs.sort();
    EXPECT_NE(outputs[0], outputs[1]);
    EXPECT_EQ(QDir(filePath("stabilized")).entryList(QDir::Files, QDir::Name), outputs);
}

TEST_F(StabilizationControllerRunTest, AnUnusableFolderEndsOnceAsFailedWithItsCode)
{
    ASSERT_FALSE(shakySmallClip().isEmpty());
    QFile blocker(filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Settings::setStabilizedFilePath(filePath("blocker/stabilized"));
    auto const clip = source("clip.mp4");
    request(clip.get());
    ASSERT_TRUE(waitUntil([&] { return client.ended(*clip); }, 60000));
    settle();
    std::vector<Heard> ends;
    for (Heard const& h : client.of(*clip)) {
        if (h.status != Notification::Progress)
            ends.push_back(h);
    }
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].status, Notification::Failed);
    EXPECT_EQ(ends[0].errorCode, 43);
    EXPECT_TRUE(ends[0].hasOutput);
    EXPECT_TRUE(ends[0].output.isEmpty());
}

// The cancel reaches the running stabilizer through its progress report, on this thread. The source is long
// enough for the cancel to come while the analysis still runs.
TEST_F(StabilizationControllerRunTest, ACancelWhileRunningEndsOnceAsCancelledAndLeavesNoFiles)
{
    ASSERT_FALSE(shakySmallClip(20).isEmpty());
    auto const clip = source("clip.mp4", 20);
    request(clip.get(), 20000);
    ASSERT_TRUE(waitUntil([&] { return !client.of(*clip).empty(); }, 60000));
    client.publish(Stabilization::FileStabilizeCancelRequest(clip.get()));
    ASSERT_TRUE(waitUntil([&] { return client.ended(*clip); }, 60000));
    // The end is told at once; the run stops at its next report and takes its files with it.
    QDir const folder(filePath("stabilized"));
    EXPECT_TRUE(waitUntil([&] { return folder.isEmpty(); }, 60000))
        << folder.entryList(QDir::Files).join(' ').toStdString();
    settle();
    std::vector<Heard> ends;
    for (Heard const& h : client.of(*clip)) {
        if (h.status != Notification::Progress)
            ends.push_back(h);
    }
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].status, Notification::Cancelled);
    EXPECT_FALSE(ends[0].hasOutput);
}

// Quitting the program while a stabilization runs: the task controller cancels its tasks and waits for their
// workers, which must notice without the GUI thread's reports, in either pass.
TEST_F(StabilizationControllerRunTest, TheTaskControllerGoingAwayStopsARunningStabilizationInEitherPass)
{
    ASSERT_FALSE(shakySmallClip(20).isEmpty());
    for (double reached : {0.05, 0.55}) {
        SCOPED_TRACE(reached);
        if (!tasks)
            tasks = std::make_unique<Task::Controller>();
        auto const clip = source(QString("clip-%1.mp4").arg(reached), 20);
        request(clip.get(), 20000);
        ASSERT_TRUE(waitUntil(
            [&] {
                std::vector<Heard> const heard = client.of(*clip);
                return !heard.empty() && heard.back().progress >= reached;
            },
            // Only catches a hang: the first pass over the whole clip runs on threads that a loaded machine
            // starves (over 120 s seen beside a stress load and the heaviest tests).
            240000));
        QElapsedTimer clock;
        clock.start();
        tasks.reset();
        EXPECT_LT(clock.elapsed(), 10000);
        // The controller's records of the gone task are dropped with it.
        controller = std::make_unique<Stabilization::Controller>(&factory);
        EXPECT_TRUE(QDir(filePath("stabilized")).isEmpty())
            << QDir(filePath("stabilized")).entryList(QDir::Files).join(' ').toStdString();
    }
}
