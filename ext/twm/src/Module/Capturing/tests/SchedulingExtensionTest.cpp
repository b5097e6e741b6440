#include "Module/Capturing/Extension/SchedulingExtension.h"

#include "HostFakes.h"
#include "Module/Capturing/IModule.h"

#include <PresetAction/IPreset.h>
#include <PresetAction/Storage.h>
#include <UI/ParentProvider/ParentProvider.h>
#include <libApplication/AlertResponder.h>
#include <libTWUserSettings/ConvertationSettings.h>

#include <QDateTime>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>
#include <testsupport/PrivateSystemBus.h>

#include <mutex>
#include <stdexcept>

namespace {

using namespace Vorlix;
using Tarnwell::ConvertationFinishAction;
using Tarnwell::RecordTime;
using TW::Module::Capturing::SchedulingExtension;

class FakeScheduler : public Tarnwell::IScheduler
{
public:
    bool IsSchedulerEnabled() const override { return enabled; }
    void SetSchedulerEnabled(bool value) override
    {
        enabled = value;
        calls.push_back(value ? "on" : "off");
    }
    std::vector<RecordTime> GetScheduleTime() const override { return times; }
    void SetScheduleTime(std::vector<RecordTime> const& value) override
    {
        times = value;
        calls.push_back("times " + std::to_string(value.size()));
    }
    bool HasObserver(Tarnwell::ISchedulerObserver* observer) const
    {
        bool found = false;
        m_eventHandlers.ForEach([&](Tarnwell::ISchedulerObserver* each) { found = found || each == observer; });
        return found;
    }

    bool enabled = false;
    std::vector<RecordTime> times;
    std::vector<std::string> calls;
};

class FakeSchedulerSettings : public Tarnwell::ICaptureSchedulerSettings
{
public:
    bool IsSchedulerEnabled() const override { return enabled; }
    std::vector<RecordTime> GetSchedule() const override { return schedule; }
    bool HasObserver(Tarnwell::ICaptureSchedulerSettingsObserver* observer) const
    {
        bool found = false;
        m_eventHandlers.ForEach(
            [&](Tarnwell::ICaptureSchedulerSettingsObserver* each) { found = found || each == observer; });
        return found;
    }

    bool enabled = false;
    std::vector<RecordTime> schedule;
};

class FakeDurationLimiter : public Tarnwell::IDurationLimiter
{
public:
    void Start() override { }
    void Stop() override { }
    bool IsRunning() const override { return false; }
    bool HasObserver(Tarnwell::IDurationLimiterObserver* observer) const
    {
        bool found = false;
        m_eventHandlers.ForEach([&](Tarnwell::IDurationLimiterObserver* each) { found = found || each == observer; });
        return found;
    }
};

class FakePreset : public TW::PresetAction::IPreset
{
public:
    FakePreset(std::string id, std::shared_ptr<int> activations)
        : m_id(std::move(id))
        , m_activations(activations)
    { }
    void RegisterEventHandler(TW::PresetAction::IPresetObserver*) override { }
    void UnregisterEventHandler(TW::PresetAction::IPresetObserver*) override { }
    std::string GetType() const override { return "Capture"; }
    std::string GetId() const override { return m_id; }
    std::string GetName() const override { return m_id; }
    bool IsAvailable() const override { return true; }
    bool Activate() const override
    {
        ++*m_activations;
        return true;
    }

private:
    std::string m_id;
    std::shared_ptr<int> m_activations;
};

// The capturing module as the extension sees it: its presets, its stop.
class FakeCapturingModule : public TW::Module::Capturing::IModule, public TW::Test::FakeModule
{
public:
    void RegisterPresetActions(TW::PresetAction::IStorage& storage) override
    {
        storage.Add(std::make_shared<FakePreset>("Capture-RegionCapture", otherActivations));
        if (offersSilent)
            storage.Add(std::make_shared<FakePreset>("Capture-SilentCapture", silentActivations));
    }
    void StopCapture() override
    {
        ++stops;
        if (onStop)
            onStop();
    }
    void SetSpecificHandler(TW::Module::Capturing::IHandler*) override { }

    bool offersSilent = true;
    std::shared_ptr<int> silentActivations = std::make_shared<int>(0);
    std::shared_ptr<int> otherActivations = std::make_shared<int>(0);
    int stops = 0;
    std::function<void()> onStop;
};

RecordTime At(QDateTime const& local)
{
    RecordTime record;
    record.start = local.toMSecsSinceEpoch() * 1000;
    record.length = 60'000'000;
    return record;
}

class SchedulingExtensionTest : public ::testing::Test
{
protected:
    std::unique_ptr<SchedulingExtension> Make()
    {
        return std::make_unique<SchedulingExtension>(limiter, scheduler, settings, convertation, parent);
    }

    std::shared_ptr<FakeDurationLimiter> limiter = std::make_shared<FakeDurationLimiter>();
    std::shared_ptr<FakeScheduler> scheduler = std::make_shared<FakeScheduler>();
    std::shared_ptr<FakeSchedulerSettings> settings = std::make_shared<FakeSchedulerSettings>();
    std::shared_ptr<Tarnwell::ConvertationSettings> convertation = std::make_shared<Tarnwell::ConvertationSettings>();
    std::shared_ptr<Tarnwell::UI::ParentProvider> parent = std::make_shared<Tarnwell::UI::ParentProvider>();
    std::shared_ptr<FakeCapturingModule> module = std::make_shared<FakeCapturingModule>();
};

TEST_F(SchedulingExtensionTest, EachMissingCollaboratorIsRefused)
{
    for (int missing = 0; missing < 5; ++missing) {
        SCOPED_TRACE(missing);
        EXPECT_THROW(SchedulingExtension(missing == 0 ? nullptr : limiter, missing == 1 ? nullptr : scheduler,
                         missing == 2 ? nullptr : settings, missing == 3 ? nullptr : convertation,
                         missing == 4 ? nullptr : parent),
            std::logic_error);
    }
}

TEST_F(SchedulingExtensionTest, HandsTheSettingsToTheSchedulerAndObservesUntilDestroyed)
{
    settings->enabled = true;
    settings->schedule = {At(QDateTime::currentDateTime().addDays(1))};
    auto extension = Make();
    EXPECT_EQ(scheduler->calls, (std::vector<std::string> {"times 1", "on"}));
    EXPECT_TRUE(scheduler->HasObserver(extension.get()));
    EXPECT_TRUE(settings->HasObserver(extension.get()));
    EXPECT_TRUE(limiter->HasObserver(extension.get()));

    Tarnwell::ISchedulerObserver* const asScheduler = extension.get();
    Tarnwell::ICaptureSchedulerSettingsObserver* const asSettings = extension.get();
    Tarnwell::IDurationLimiterObserver* const asLimiter = extension.get();
    extension.reset();
    EXPECT_FALSE(scheduler->HasObserver(asScheduler));
    EXPECT_FALSE(settings->HasObserver(asSettings));
    EXPECT_FALSE(limiter->HasObserver(asLimiter));
}

TEST_F(SchedulingExtensionTest, TakesOnlyALiveCapturingModuleAndNoHandler)
{
    auto extension = Make();
    auto common = std::make_shared<TW::Test::FakeModule>();
    EXPECT_FALSE(extension->AttchToModule(common));
    EXPECT_FALSE(extension->AttchToModule(std::weak_ptr<TW::Module::IModule>()));
    EXPECT_FALSE(extension->AttchToHandler(std::make_shared<TW::Test::FakeCapturingHandler>()));
    EXPECT_TRUE(extension->AttchToModule(module));
}

TEST_F(SchedulingExtensionTest, RunsTheSilentPresetOnlyWhileTheModuleIsAttachedAndAlive)
{
    auto extension = Make();
    extension->OnCaptureStartByScheduler();
    extension->OnCaptureStopByScheduler();
    EXPECT_EQ(module->stops, 0);

    ASSERT_TRUE(extension->AttchToModule(module));
    extension->OnCaptureStartByScheduler();
    EXPECT_EQ(*module->silentActivations, 1);
    EXPECT_EQ(*module->otherActivations, 0);

    // The extension keeps the preset but not the module: once the module is gone a due recording starts nothing.
    auto const activations = module->silentActivations;
    module.reset();
    extension->OnCaptureStartByScheduler();
    extension->OnCaptureStopByUserLimit();
    EXPECT_EQ(*activations, 1);
}

TEST_F(SchedulingExtensionTest, WithoutASilentPresetNothingStarts)
{
    module->offersSilent = false;
    auto extension = Make();
    ASSERT_TRUE(extension->AttchToModule(module));
    extension->OnCaptureStartByScheduler();
    EXPECT_EQ(*module->otherActivations, 0);
}

TEST_F(SchedulingExtensionTest, SettingsChangesReachTheSchedulerOnlyWhenAttached)
{
    auto extension = Make();
    scheduler->calls.clear();
    extension->OnSchedulerEnabledChanged(true);
    extension->OnScheduleTimeChanged({At(QDateTime::currentDateTime())});
    EXPECT_TRUE(scheduler->calls.empty());

    ASSERT_TRUE(extension->AttchToModule(module));
    extension->OnSchedulerEnabledChanged(true);
    EXPECT_EQ(scheduler->calls, (std::vector<std::string> {"on"}));

    // A new schedule re-applies the settings' own on/off state, whatever the scheduler had.
    scheduler->calls.clear();
    settings->enabled = false;
    RecordTime const first = At(QDateTime::currentDateTime().addSecs(600));
    extension->OnScheduleTimeChanged({first, At(QDateTime::currentDateTime().addSecs(1200))});
    EXPECT_EQ(scheduler->calls, (std::vector<std::string> {"times 2", "off"}));
    EXPECT_EQ(scheduler->times.front(), first);
    EXPECT_FALSE(scheduler->enabled);
}

TEST_F(SchedulingExtensionTest, QuittingWhileARecordingIsScheduledAsksWithCancelAsDefault)
{
    auto extension = Make();
    QDateTime const start(QDate(2031, 3, 3), QTime(14, 5, 30), Qt::LocalTime);
    scheduler->enabled = true;
    scheduler->times = {At(start), At(start.addDays(2))};

    struct Case
    {
        QMessageBox::StandardButton answer;
        bool canQuit;
    };
    for (Case const& row :
        {Case {QMessageBox::Cancel, false}, Case {QMessageBox::Close, true}, Case {QMessageBox::NoButton, false}}) {
        SCOPED_TRACE(row.answer);
        App::AlertResponder responder;
        bool cancelIsDefault = false;
        responder.OnBox([&](App::AlertBox& box) {
            cancelIsDefault = static_cast<QAbstractButton*>(box.defaultButton()) == box.button(QMessageBox::Cancel);
        });
        responder.Answer(row.answer);
        EXPECT_EQ(extension->CanQuit(), row.canQuit);
        ASSERT_EQ(responder.Records().size(), 1u);
        App::AlertRecord const& box = responder.Records().front();
        EXPECT_EQ(box.text, QStringLiteral("A recording is scheduled for 14:05 on 03/03/2031"));
        EXPECT_EQ(box.level, 2);
        EXPECT_TRUE(box.title.isEmpty());
        EXPECT_EQ(box.buttons, QMessageBox::Close | QMessageBox::Cancel);
        EXPECT_TRUE(box.flags.testFlag(Qt::MSWindowsFixedSizeDialogHint));
        EXPECT_TRUE(cancelIsDefault);
    }
}

TEST_F(SchedulingExtensionTest, NothingScheduledQuitsWithoutAsking)
{
    auto extension = Make();
    struct Case
    {
        bool enabled;
        bool planned;
    };
    for (Case const& row : {Case {false, true}, Case {true, false}, Case {false, false}}) {
        scheduler->enabled = row.enabled;
        scheduler->times.clear();
        if (row.planned)
            scheduler->times.push_back(At(QDateTime::currentDateTime().addSecs(3600)));
        App::AlertResponder responder;
        EXPECT_TRUE(extension->CanQuit());
        EXPECT_TRUE(responder.Records().empty());
    }
}

// The login manager's power calls, served on a private bus that stands in for the system bus.
class FakeLoginManager : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    QStringList calls() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_calls;
    }
    void clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.clear();
    }

public slots:
    void Suspend(bool) { record(QStringLiteral("Suspend")); }
    void PowerOff(bool) { record(QStringLiteral("PowerOff")); }
    void Hibernate(bool) { record(QStringLiteral("Hibernate")); }
    void Reboot(bool) { record(QStringLiteral("Reboot")); }

private:
    void record(QString const& call)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.append(call);
    }

    mutable std::mutex m_mutex; // seen by ThreadSanitizer, unlike QMutex
    QStringList m_calls;
};

class SchedulingExtensionPowerTest : public SchedulingExtensionTest
{
protected:
    void SetUp() override
    {
        KW_START_SYSTEM_BUS(m_bus);
        ASSERT_TRUE(m_bus.serve(&m_login, QStringLiteral("/org/freedesktop/login1"),
            QStringLiteral("org.freedesktop.login1")))
            << m_bus.error().toStdString();
    }

    // Before the bus, so that it goes after the serving thread has ended.
    FakeLoginManager m_login;
    Klipwerk::Test::PrivateSystemBus m_bus;
};

TEST_F(SchedulingExtensionPowerTest, FinishActionFollowsTheStopOfAScheduledOrLimitedRecording)
{
    auto extension = Make();
    ASSERT_TRUE(extension->AttchToModule(module));
    QStringList callsAtStop;
    module->onStop = [&] { callsAtStop = m_login.calls(); };

    struct Case
    {
        ConvertationFinishAction action;
        bool byScheduler;
        QStringList expected;
    };
    Case const cases[] = {
        {ConvertationFinishAction::Sleep, true, {QStringLiteral("Suspend")}},
        {ConvertationFinishAction::Sleep, false, {QStringLiteral("Suspend")}},
        {ConvertationFinishAction::TurnOff, true, {QStringLiteral("PowerOff")}},
        {ConvertationFinishAction::TurnOff, false, {QStringLiteral("PowerOff")}},
        {ConvertationFinishAction::Nothing, true, {}},
        {ConvertationFinishAction::Nothing, false, {}},
    };
    for (Case const& row : cases) {
        SCOPED_TRACE(static_cast<int>(row.action) * 10 + row.byScheduler);
        m_login.clear();
        callsAtStop = QStringList {QStringLiteral("unset")};
        int const stopsBefore = module->stops;
        convertation->SetConvertationFinishAction(row.action);
        if (row.byScheduler)
            extension->OnCaptureStopByScheduler();
        else
            extension->OnCaptureStopByUserLimit();
        EXPECT_EQ(module->stops, stopsBefore + 1);
        // The capture stops before the computer is put away.
        EXPECT_TRUE(callsAtStop.isEmpty());
        EXPECT_EQ(m_login.calls(), row.expected);
    }
}

} // namespace

#include "SchedulingExtensionTest.moc"
