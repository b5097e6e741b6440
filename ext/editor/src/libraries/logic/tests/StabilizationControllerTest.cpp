#include "TaskTestSupport.h"

#include "PubSub/Subscriber.h"
#include "Stabilization/Controller.h"
#include "Stabilization/FileStabilizeRequest.h"
#include "Stabilization/FileStabilizer.h"
#include "Stabilization/ICreatorFileStabilizer.h"
#include "Stabilization/Object.h"
#include "Task/Controller.h"
#include "Types/String.h"

#include <Settings.h>
#include <libApplication/Application.h>
#include <libApplication/SettingsManager.h>
#include <testsupport/TempDir.h>

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace TaskTest;

namespace {

// What a fake run ends with.
struct Outcome
{
    int result = Stabilization::FileStabilizer::Succeeded;
    QString output;
    int errorCode = 0;
};

class FakeStabilizer : public Stabilization::FileStabilizer
{
public:
    FakeStabilizer(Gate& gate, Outcome outcome, std::atomic<int>& destroyed)
        : m_gate(gate)
        , m_outcome(std::move(outcome))
        , m_destroyed(destroyed)
    { }
    ~FakeStabilizer() override { ++m_destroyed; }

    void execute(Task::Object::Reporter* reporter) override
    {
        reporter->report(0.25);
        m_gate.wait();
        try {
            reporter->report(-1.0);
        } catch (Task::Object::Cancel const&) {
            m_result = Cancelled;
            throw;
        }
        m_result = m_outcome.result;
        m_output = m_outcome.output;
        m_errorCode = m_outcome.errorCode;
    }

    int errorCode() const override { return m_errorCode; }
    Types::String const& filePathOutput() const override { return m_output; }
    int result() const override { return m_result; }

private:
    Gate& m_gate;
    Outcome const m_outcome;
    std::atomic<int>& m_destroyed;
    Types::String m_output;
    int m_result = Running;
    int m_errorCode = 0;
};

class FakeFactory : public Stabilization::ICreatorFileStabilizer
{
public:
    Stabilization::FileStabilizer* CreateFileStabilizer(Types::String const& path, int videoStream, int audioStream,
        Stabilization::Object const* parameters, long long durationMs) override
    {
        requests.push_back({path, videoStream, audioStream, parameters, durationMs});
        Gate& gate = *gates.emplace_back(std::make_unique<Gate>());
        return new FakeStabilizer(gate, outcome, destroyed);
    }

    struct Request
    {
        QString path;
        int video;
        int audio;
        Stabilization::Object const* parameters;
        long long duration;
    };
    std::vector<Request> requests;
    std::vector<std::unique_ptr<Gate>> gates;
    Outcome outcome;
    std::atomic<int> destroyed {0};
};

struct Heard
{
    QString source;
    double progress;
    bool hasOutput;
    QString output;
    int status;
    int errorCode;
};

class Listener : public PubSub::Subscriber<Stabilization::FileStabilizeNotification>,
                 public PubSub::Publisher<Stabilization::FileStabilizeRequest, Stabilization::FileStabilizeCancelRequest>
{
public:
    Listener()
        : PubSub::Agent("StabilizationControllerTest::Listener")
    {
        subscribeAll(typeid(Types::String).name());
    }

    void notify(Stabilization::FileStabilizeNotification const& n) override
    {
        heard.push_back({*n.object, n.progress, n.outputPath != nullptr, n.outputPath ? QString(*n.outputPath) : QString(),
            n.status, n.errorCode});
        if (onHeard)
            onHeard();
    }

    std::vector<Heard> finals(QString const& source) const
    {
        std::vector<Heard> out;
        for (Heard const& h : heard) {
            if (h.source == source && h.status != Stabilization::FileStabilizeNotification::Progress)
                out.push_back(h);
        }
        return out;
    }

    std::vector<Heard> heard;
    std::function<void()> onHeard;
};

class StabilizationControllerTest : public Klipwerk::Test::TempDir
{
protected:
    StabilizationControllerTest()
        : store(Vorlix::App::SettingsManager::AtPath(filePath("settings.ini")))
    {
        Vorlix::App::Application::SetSettingsManager(store);
        QDir(path()).mkdir("stabilized");
        Settings::setStabilizedFilePath(stabilized());
        controller = std::make_unique<Stabilization::Controller>(&factory);
    }
    ~StabilizationControllerTest() override
    {
        controller.reset();
        Vorlix::App::Application::SetSettingsManager(nullptr);
    }

    QString stabilized() const { return filePath("stabilized"); }

    void request(Types::String const* source, int audio = -1)
    {
        listener.publish(Stabilization::FileStabilizeRequest(source, &parameters, 1, audio, 4000));
    }

    std::shared_ptr<Vorlix::App::SettingsManager> store;
    Stabilization::Object parameters;
    FakeFactory factory;
    Listener listener;
    Task::Controller tasks;
    std::unique_ptr<Stabilization::Controller> controller;
};

} // namespace

TEST_F(StabilizationControllerTest, RequestsRunAsIndependentTasksWithTheirOwnNotifications)
{
    QString const produced = filePath("A-1.mp4");
    QFile(produced).open(QIODevice::WriteOnly);
    factory.outcome.output = produced;
    Types::String first(QStringLiteral("/media/first.mov"));
    Types::String second(QStringLiteral("/media/second.mov"));
    request(&first, 2);
    request(&second);

    ASSERT_EQ(factory.requests.size(), 2u);
    EXPECT_EQ(factory.requests[0].path, first);
    EXPECT_EQ(factory.requests[0].video, 1);
    EXPECT_EQ(factory.requests[0].audio, 2);
    EXPECT_EQ(factory.requests[0].parameters, &parameters);
    EXPECT_EQ(factory.requests[0].duration, 4000);
    EXPECT_EQ(factory.requests[1].audio, -1);

    // Both report a quarter; only the first is let through.
    ASSERT_TRUE(waitUntil([&] {
        int quarters = 0;
        for (Heard const& h : listener.heard)
            quarters += h.status == 0 && h.progress == 0.25 && !h.hasOutput ? 1 : 0;
        return quarters == 2;
    }));
    factory.gates[0]->open();
    ASSERT_TRUE(waitUntil([&] { return !listener.finals(first).empty(); }));
    settle();
    EXPECT_TRUE(listener.finals(second).empty());
    ASSERT_EQ(listener.finals(first).size(), 1u);
    Heard const end = listener.finals(first).front();
    EXPECT_EQ(end.status, Stabilization::FileStabilizeNotification::Produced);
    EXPECT_DOUBLE_EQ(end.progress, 1.0);
    EXPECT_EQ(end.output, produced);
    EXPECT_EQ(factory.destroyed.load(), 1);

    factory.gates[1]->open();
    ASSERT_TRUE(waitUntil([&] { return factory.destroyed.load() == 2; }));
    EXPECT_EQ(listener.finals(second).size(), 1u);
}

// How the end of a run is told: by the stabilizer's result and output path.
TEST_F(StabilizationControllerTest, EndStatusFollowsResultAndOutputPath)
{
    struct Case
    {
        char const* name;
        int result;
        bool output;
        int errorCode;
        int status;
    };
    Case const cases[] = {
        {"success", Stabilization::FileStabilizer::Succeeded, true, 0, 1},
        {"reused output", Stabilization::FileStabilizer::Reused, true, 0, 2},
        {"failure", Stabilization::FileStabilizer::Failed, false, 43, 3},
        {"no output", Stabilization::FileStabilizer::Running, false, 0, 3},
    };
    QString const produced = filePath("B-1.mp4");
    QFile(produced).open(QIODevice::WriteOnly);
    std::vector<std::unique_ptr<Types::String>> sources;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        factory.outcome = Outcome {c.result, c.output ? produced : QString(), c.errorCode};
        sources.push_back(std::make_unique<Types::String>(QString::fromLatin1(c.name)));
        request(sources.back().get());
        factory.gates.back()->open();
        ASSERT_TRUE(waitUntil([&] { return !listener.finals(*sources.back()).empty(); }));
        Heard const end = listener.finals(*sources.back()).front();
        EXPECT_EQ(end.status, c.status);
        EXPECT_EQ(end.errorCode, c.errorCode);
        EXPECT_TRUE(end.hasOutput);
        EXPECT_EQ(end.output, c.output ? produced : QString());
        EXPECT_DOUBLE_EQ(end.progress, 1.0);
    }
}

TEST_F(StabilizationControllerTest, CancellingAQueuedTaskEndsItOnceAsCancelled)
{
    // Fill every worker of the queue so the stabilization waits.
    Shared shared;
    Gate busyGate;
    Client busy;
    int const workers = std::max(2, QThread::idealThreadCount());
    for (int k = 0; k < workers; ++k)
        busy.add(Task::Object::Computing, 5, new GatedExecutor(shared, busyGate));
    ASSERT_TRUE(waitUntil([&] { return shared.entered.load() == workers; }));

    Types::String source(QStringLiteral("/media/queued.mov"));
    request(&source);
    settle();
    listener.publish(Stabilization::FileStabilizeCancelRequest(&source));
    ASSERT_TRUE(waitUntil([&] { return factory.destroyed.load() == 1; }));
    busyGate.open();
    ASSERT_TRUE(waitUntil([&] { return busy.finished.size() == static_cast<std::size_t>(workers); }));
    settle();

    std::vector<Heard> const ends = listener.finals(source);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends.front().status, Stabilization::FileStabilizeNotification::Cancelled);
    EXPECT_FALSE(ends.front().hasOutput);
    for (Task::Object const* task : busy.added)
        busy.remove(task);
}

TEST_F(StabilizationControllerTest, CancellingARunningTaskEndsItAsCancelledAndUnknownSourcesAreIgnored)
{
    Types::String source(QStringLiteral("/media/running.mov"));
    Types::String stranger(QStringLiteral("/media/running.mov"));
    request(&source);
    ASSERT_TRUE(waitUntil([&] { return !listener.heard.empty(); }));
    // Routed by the object, not its text.
    listener.publish(Stabilization::FileStabilizeCancelRequest(&stranger));
    settle();
    EXPECT_TRUE(listener.finals(source).empty());

    listener.publish(Stabilization::FileStabilizeCancelRequest(&source));
    factory.gates[0]->open();
    ASSERT_TRUE(waitUntil([&] { return factory.destroyed.load() == 1; }));
    settle();
    std::vector<Heard> const ends = listener.finals(source);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends.front().status, Stabilization::FileStabilizeNotification::Cancelled);
    EXPECT_DOUBLE_EQ(ends.front().progress, 0.25);
    // Reaped: a late cancel finds nothing.
    listener.publish(Stabilization::FileStabilizeCancelRequest(&source));
    settle();
    EXPECT_EQ(listener.finals(source).size(), 1u);
}

TEST_F(StabilizationControllerTest, TaskLeavesOnALaterTurnThanItsEndNotification)
{
    factory.outcome = Outcome {Stabilization::FileStabilizer::Failed, QString(), 43};
    Types::String source(QStringLiteral("/media/late.mov"));
    int destroyedWhenHeard = -1;
    listener.onHeard = [&] {
        if (!listener.finals(source).empty() && destroyedWhenHeard < 0)
            destroyedWhenHeard = factory.destroyed.load();
    };
    request(&source);
    factory.gates[0]->open();
    ASSERT_TRUE(waitUntil([&] { return factory.destroyed.load() == 1; }));
    EXPECT_EQ(destroyedWhenHeard, 0);
}

TEST_F(StabilizationControllerTest, StartUpDeletesOnlyTheStabilizersOwnTemporaryFiles)
{
    controller.reset();
    QStringList const own {"0123456789ABCDEF0123456789ABCDEF-1.mp4.temp", "FEDCBA9876543210FEDCBA9876543210-12.mp4.temp"};
    QStringList const others {"notes.temp", "0123456789abcdef0123456789abcdef-1.mp4.temp",
        "0123456789ABCDEF0123456789ABCDEF-1.mp4", "0123456789ABCDEF0123456789ABCDEF-1.txt", "holiday-1.mp4.temp"};
    for (QString const& name : own + others)
        ASSERT_TRUE(QFile(stabilized() + "/" + name).open(QIODevice::WriteOnly));
    controller = std::make_unique<Stabilization::Controller>(&factory);
    QStringList left = QDir(stabilized()).entryList(QDir::Files, QDir::Name);
    QStringList expected = others;
    expected.sort();
    EXPECT_EQ(left, expected);
}
