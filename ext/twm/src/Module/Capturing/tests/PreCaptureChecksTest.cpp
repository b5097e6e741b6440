#include "Module/Capturing/Executer/Checker/AutoSwitchACMMessage.h"
#include "Module/Capturing/Executer/Checker/CompositionChecker.h"
#include "Module/Capturing/Executer/Checker/CompositionPreparer.h"
#include "Module/Capturing/Executer/Checker/DesktopCompositon.h"
#include "Module/Capturing/Executer/Checker/DiskSpace.h"
#include "Module/Capturing/Executer/Checker/HotkeyCollisions.h"
#include "Module/Capturing/Executer/Checker/ScheduledCapture.h"

#include <Capture/Messages/Messages.h>
#include <CaptureSettingsController/CaptureSettingsController.h>
#include <UI/ParentProvider/ParentProvider.h>
#include <libApplication/AlertResponder.h>
#include <libApplication/ILinksManager.h>
#include <libApplication/SettingsManager.h>
#include <libTWHotkey/GlobalHotkeyManager.h>
#include <libTWScheduler/IScheduler.h>
#include <libTWUserSettings/HotkeySettings.h>
#include <libTWUserSettings/PathsSettings.h>
#include <timekit/SystemClock.h>

#include <QAbstractButton>
#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace Vorlix::TW::Module::Capturing;
using Vorlix::App::AlertBox;
using Vorlix::App::AlertRecord;
using Vorlix::App::AlertResponder;

// Link addresses are made up from the key name; every opening goes to the shared event list.
class RecordingLinks : public Vorlix::App::ILinksManager
{
public:
    explicit RecordingLinks(QStringList* events)
        : m_events(events)
    { }
    using Vorlix::App::ILinksManager::OpenUrl;

    std::string GetLink(const std::string& keyName) const override { return "https://help.example/" + keyName; }
    bool OpenLink(const std::string& url) const override { return OpenUrl(QString::fromStdString(url)); }
    bool OpenUrl(const QString& url) const override
    {
        *m_events << QStringLiteral("open:") + url;
        return true;
    }

private:
    QStringList* m_events;
};

class FakeHotkeys : public Vorlix::Tarnwell::GlobalHotkeyManager
{
public:
    FakeHotkeys()
        : GlobalHotkeyManager(std::make_shared<Vorlix::Tarnwell::HotkeySettings>())
    { }
    QList<QKeySequence> CheckCollision() const override { return collisions; }
    QList<QKeySequence> collisions;
};

class FakeScheduler : public Vorlix::Tarnwell::IScheduler
{
public:
    bool IsSchedulerEnabled() const override { return true; }
    void SetSchedulerEnabled(bool) override { }
    std::vector<Vorlix::Tarnwell::RecordTime> GetScheduleTime() const override { return planned; }
    void SetScheduleTime(const std::vector<Vorlix::Tarnwell::RecordTime>& value) override { planned = value; }
    std::vector<Vorlix::Tarnwell::RecordTime> planned;
};

constexpr std::int64_t HourUs = 3600LL * 1000 * 1000;
// 12:00:00 UTC on 1 June 2030.
constexpr std::int64_t NowUs = 1906459200LL * 1000 * 1000;

QString LocalTimeOf(std::int64_t us)
{
    return QDateTime::fromSecsSinceEpoch(us / 1000000).time().toString(QStringLiteral("hh:mm:ss"));
}

QAbstractButton* ButtonWithText(AlertBox& box, const QString& text)
{
    for (QAbstractButton* button : box.buttons())
        if (button->text() == text)
            return button;
    return nullptr;
}

// Answers a box of custom buttons by clicking the one with that text (empty: closes it without a click).
void ClickOnBox(AlertResponder& responder, QString text)
{
    responder.OnBox([text](AlertBox& box) {
        if (QAbstractButton* button = ButtonWithText(box, text))
            button->click();
    });
}

const QString ShortcutsLink = QStringLiteral("open:twm://ShowSettingsDialog/Shortcuts");
const QString FilesLink = QStringLiteral("twm://ShowSettingsDialog/Files");

class PreCaptureChecksTest : public ::testing::Test
{
protected:
    PreCaptureChecksTest()
    {
        parentProvider->PushParent(&window);
        paths->SetResultsFolderPath(root.path() + QStringLiteral("/Videos"));
        QDir(root.path()).mkdir(QStringLiteral("Videos"));
        clock->Set(NowUs);
    }

    std::shared_ptr<DiskSpace> MakeDiskSpace()
    {
        return std::make_shared<DiskSpace>(paths, links, parentProvider, [this](Vorlix::ioPath const& path) {
            measured << QString::fromStdString(path.string());
            return freeBytes;
        });
    }
    std::shared_ptr<HotkeyCollisions> MakeHotkeyCheck()
    {
        return std::make_shared<HotkeyCollisions>(hotkeys, links, parentProvider);
    }
    std::shared_ptr<ScheduledCapture> MakeScheduleCheck()
    {
        return std::make_shared<ScheduledCapture>(scheduler, clock, parentProvider);
    }
    void ExpectBoxBasics(AlertRecord const& record)
    {
        EXPECT_EQ(record.level, 0);
        EXPECT_TRUE(record.title.isEmpty());
        EXPECT_EQ(record.parent, &window);
        EXPECT_EQ(record.flags, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    }

    QTemporaryDir root;
    QWidget window;
    QStringList events;
    QStringList measured;
    long long freeBytes = 10LL * 1000 * 1000 * 1000;
    std::shared_ptr<RecordingLinks> links = std::make_shared<RecordingLinks>(&events);
    std::shared_ptr<Vorlix::Tarnwell::UI::ParentProvider> parentProvider
        = std::make_shared<Vorlix::Tarnwell::UI::ParentProvider>();
    std::shared_ptr<Vorlix::Tarnwell::PathsSettings> paths = std::make_shared<Vorlix::Tarnwell::PathsSettings>();
    std::shared_ptr<FakeHotkeys> hotkeys = std::make_shared<FakeHotkeys>();
    std::shared_ptr<FakeScheduler> scheduler = std::make_shared<FakeScheduler>();
    std::shared_ptr<Vorlix::Time::ManualSystemClock> clock = std::make_shared<Vorlix::Time::ManualSystemClock>();
    std::shared_ptr<Vorlix::App::SettingsManager> settings
        = Vorlix::App::SettingsManager::AtPath(root.filePath(QStringLiteral("settings.ini")));
    AlertResponder responder;
};

TEST_F(PreCaptureChecksTest, NullServicesAreRefusedAtConstruction)
{
    auto captureSettings = std::make_shared<Vorlix::Tarnwell::CaptureSettingsController>(settings);
    const std::vector<std::pair<const char*, std::function<void()>>> builds = {
        {"hotkeys", [&] { HotkeyCollisions(nullptr, links, parentProvider); }},
        {"hotkey links", [&] { HotkeyCollisions(hotkeys, nullptr, parentProvider); }},
        {"hotkey parent", [&] { HotkeyCollisions(hotkeys, links, nullptr); }},
        {"paths", [&] { DiskSpace(nullptr, links, parentProvider); }},
        {"disk links", [&] { DiskSpace(paths, nullptr, parentProvider); }},
        {"disk parent", [&] { DiskSpace(paths, links, nullptr); }},
        {"scheduler", [&] { ScheduledCapture(nullptr, clock, parentProvider); }},
        {"clock", [&] { ScheduledCapture(scheduler, nullptr, parentProvider); }},
        {"schedule parent", [&] { ScheduledCapture(scheduler, clock, nullptr); }},
        {"capture settings", [&] { DesktopCompositon(nullptr, links, settings); }},
        {"composition links", [&] { DesktopCompositon(captureSettings, nullptr, settings); }},
        {"composition settings", [&] { DesktopCompositon(captureSettings, links, nullptr); }},
        {"notice settings", [&] { AutoSwitchACMMessage(nullptr, links, parentProvider); }},
        {"notice links", [&] { AutoSwitchACMMessage(settings, nullptr, parentProvider); }},
        {"notice parent", [&] { AutoSwitchACMMessage(settings, links, nullptr); }},
    };
    for (auto const& [name, build] : builds) {
        try {
            build();
            ADD_FAILURE() << name << ": built with a null service";
        } catch (std::logic_error const& error) {
            EXPECT_EQ(std::string(error.what()).rfind("NotNull can not initialized by null", 0), 0u)
                << name << ": " << error.what();
        }
    }
    // All services present: nothing to say, nothing shown.
    DesktopCompositon composition(captureSettings, links, settings);
    EXPECT_TRUE(composition.Check());
    EXPECT_TRUE(composition.Activate());
    EXPECT_TRUE(composition.Deactivate());
    EXPECT_TRUE(responder.Records().empty());
}

TEST_F(PreCaptureChecksTest, FreeSpaceThresholdAndTheChainStoppingAtTheRefusal)
{
    // A recording planned within the hour: its warning shows only when the chain gets that far.
    scheduler->planned = {{NowUs + HourUs, 0, HourUs}};
    const QString diskText = QStringLiteral("Could not start recording because there is not enough disk space.");
    struct Row
    {
        long long freeBytes;
        bool passes;
    };
    for (Row const row : {Row {200000000, false}, Row {200000001, true}, Row {0, false}, Row {-1, false}}) {
        SCOPED_TRACE(row.freeBytes);
        responder.Clear();
        events.clear();
        freeBytes = row.freeBytes;
        CompositionChecker chain;
        chain.Add(MakeHotkeyCheck());
        chain.Add(MakeDiskSpace());
        chain.Add(MakeScheduleCheck());
        ClickOnBox(responder, QStringLiteral("Start Capture"));

        EXPECT_EQ(chain.Check(), row.passes);
        ASSERT_EQ(responder.Records().size(), 1u);
        AlertRecord const& box = responder.Records().front();
        ExpectBoxBasics(box);
        if (row.passes) {
            EXPECT_TRUE(box.text.startsWith(QStringLiteral("Comrade through "))) << box.text.toStdString();
        } else {
            EXPECT_TRUE(box.text.startsWith(diskText)) << box.text.toStdString();
            EXPECT_TRUE(
                box.text.contains(QStringLiteral("<a href='twm://ShowSettingsDialog/Files'>File Preferences</a>")))
                << box.text.toStdString();
            EXPECT_EQ(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        }
        EXPECT_TRUE(events.isEmpty());
    }
}

TEST_F(PreCaptureChecksTest, FreeSpaceIsMeasuredAtTheNearestExistingFolder)
{
    const QString existing = root.path() + QStringLiteral("/Videos");
    struct Row
    {
        QString results;
        QString measured; // empty: nothing can be measured
    };
    const Row rows[] = {
        {existing, existing},
        {existing + QStringLiteral("/not/made/yet"), existing},
        {existing + QStringLiteral("/"), existing + QStringLiteral("/")},
        {QString(), QString()},
        {QStringLiteral("no-such-relative-folder/below"), QString()},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.results.toStdString());
        responder.Clear();
        measured.clear();
        paths->SetResultsFolderPath(row.results);
        auto disk = MakeDiskSpace();
        if (row.measured.isEmpty()) {
            EXPECT_FALSE(disk->Check());
            EXPECT_TRUE(measured.isEmpty());
            ASSERT_EQ(responder.Records().size(), 1u);
            EXPECT_EQ(responder.Records().front().text, Vorlix::Tarnwell::Messages::GetInvalidDestinationPathMessage());
        } else {
            EXPECT_TRUE(disk->Check());
            EXPECT_EQ(measured, QStringList {row.measured});
            EXPECT_TRUE(responder.Records().empty());
        }
    }
}

TEST_F(PreCaptureChecksTest, DiskFullLinkClosesTheBoxThenOpensTheFilesSettings)
{
    freeBytes = 1000;
    std::vector<bool> labelsReady;
    responder.OnBox([&](AlertBox& box) {
        QObject::connect(&box, &QDialog::rejected, [&] { events << QStringLiteral("rejected"); });
        for (QLabel* label : box.findChildren<QLabel*>())
            labelsReady.push_back(
                label->textInteractionFlags().testFlag(Qt::LinksAccessibleByMouse) && !label->openExternalLinks());
        QLabel* text = nullptr;
        for (QLabel* label : box.findChildren<QLabel*>())
            if (label->text() == box.text())
                text = label;
        ASSERT_NE(text, nullptr);
        // Only the exact link is followed.
        emit text->linkActivated(QStringLiteral("twm://showsettingsdialog/files"));
        emit text->linkActivated(QStringLiteral("https://help.example/"));
        emit text->linkActivated(FilesLink);
    });
    auto disk = MakeDiskSpace();
    EXPECT_FALSE(disk->Activate());
    EXPECT_EQ(events, (QStringList {QStringLiteral("rejected"), QStringLiteral("open:") + FilesLink}));
    ASSERT_FALSE(labelsReady.empty());
    EXPECT_EQ(std::count(labelsReady.begin(), labelsReady.end(), false), 0);
}

TEST_F(PreCaptureChecksTest, HotkeyCollisionAnswers)
{
    struct Row
    {
        bool collision;
        QString click; // empty: the box is closed without a click
        bool passes;
        QStringList events;
    };
    const Row rows[] = {
        {false, QString(), true, {}},
        {true, QStringLiteral("Continue"), true, {}},
        {true, QStringLiteral("Change Shortcuts"), false, {ShortcutsLink}},
        {true, QString(), true, {}},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.click.toStdString());
        responder.Clear();
        events.clear();
        hotkeys->collisions
            = row.collision ? QList<QKeySequence> {QKeySequence(QStringLiteral("Ctrl+Alt+T"))} : QList<QKeySequence> {};
        QList<QPair<QString, QMessageBox::ButtonRole>> buttons;
        responder.OnBox([&](AlertBox& box) {
            for (QAbstractButton* button : box.buttons())
                buttons.append({button->text(), box.buttonRole(button)});
            if (QAbstractButton* button = ButtonWithText(box, row.click))
                button->click();
        });
        EXPECT_EQ(MakeHotkeyCheck()->Check(), row.passes);
        EXPECT_EQ(events, row.events);
        if (!row.collision) {
            EXPECT_TRUE(responder.Records().empty());
            continue;
        }
        ASSERT_EQ(responder.Records().size(), 1u);
        ExpectBoxBasics(responder.Records().front());
        EXPECT_TRUE(responder.Records().front().text.startsWith(
            QStringLiteral("You have set a custom keyboard shortcut that is already registered as a system shortcut")));
        EXPECT_EQ(responder.Records().front().buttons, QMessageBox::StandardButtons(QMessageBox::NoButton));
        const QList<QPair<QString, QMessageBox::ButtonRole>> expected
            = {{QStringLiteral("Continue"), QMessageBox::AcceptRole},
                {QStringLiteral("Change Shortcuts"), QMessageBox::ActionRole}};
        EXPECT_EQ(buttons, expected);
    }
}

TEST_F(PreCaptureChecksTest, PlannedRecordingWithinThreeHoursWarns)
{
    using Vorlix::Tarnwell::RecordTime;
    struct Row
    {
        const char* name;
        std::vector<RecordTime> planned;
        QString click;
        bool passes;
        std::int64_t shownStartUs; // 0: no warning
    };
    const Row rows[] = {
        {"nothing planned", {}, QString(), true, 0},
        {"in 4 h", {{NowUs + 4 * HourUs, 0, HourUs}}, QString(), true, 0},
        {"in exactly 3 h", {{NowUs + 3 * HourUs, 0, HourUs}}, QString(), true, 0},
        {"in 2 h, start anyway", {{NowUs + 2 * HourUs, 0, HourUs}}, QStringLiteral("Start Capture"), true,
            NowUs + 2 * HourUs},
        {"in 2 h, cancelled", {{NowUs + 2 * HourUs, 0, HourUs}}, QStringLiteral("Cancel"), false, NowUs + 2 * HourUs},
        {"in 2 h, box closed", {{NowUs + 2 * HourUs, 0, HourUs}}, QString(), true, NowUs + 2 * HourUs},
        {"an hour ago", {{NowUs - HourUs, 0, HourUs}}, QStringLiteral("Cancel"), false, NowUs - HourUs},
        {"first in the scheduler's order",
            {{NowUs + 5 * HourUs, 0, HourUs}, {NowUs + 2 * HourUs + 61000000, 0, HourUs}, {NowUs + HourUs, 0, HourUs}},
            QStringLiteral("Start Capture"), true, NowUs + 2 * HourUs + 61000000},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        responder.Clear();
        scheduler->planned = row.planned;
        ClickOnBox(responder, row.click);
        EXPECT_EQ(MakeScheduleCheck()->Check(), row.passes);
        if (row.shownStartUs == 0) {
            EXPECT_TRUE(responder.Records().empty());
            continue;
        }
        ASSERT_EQ(responder.Records().size(), 1u);
        ExpectBoxBasics(responder.Records().front());
        EXPECT_EQ(responder.Records().front().text,
            QStringLiteral("Comrade through %1 you schedule recording if you will be in this moment, something to "
                           "write, it will not start.")
                .arg(LocalTimeOf(row.shownStartUs)));
    }
}

// Records every call; each member answers as told.
class SpyPreparer : public IPreparer, public IChecker
{
public:
    SpyPreparer(QString name, bool answer, QStringList* calls)
        : m_name(std::move(name))
        , m_answer(answer)
        , m_calls(calls)
    { }
    bool Check() override { return Note(QStringLiteral("check")); }
    bool Activate() override { return Note(QStringLiteral("activate")); }
    bool Deactivate() override { return Note(QStringLiteral("deactivate")); }

private:
    bool Note(QString const& what)
    {
        *m_calls << what + QLatin1Char(' ') + m_name;
        return m_answer;
    }
    QString m_name;
    bool m_answer;
    QStringList* m_calls;
};

TEST_F(PreCaptureChecksTest, CompositesWalkTheirMembersInOrder)
{
    struct Row
    {
        std::vector<bool> answers;
        bool checked;
        QStringList checkCalls;
        bool activated;
        QStringList activateCalls;
        bool deactivated;
    };
    const Row rows[] = {
        {{}, true, {}, true, {}, true},
        {{true, true}, true, {"check a", "check b"}, true, {"activate a", "activate b"}, true},
        {{true, false, true}, false, {"check a", "check b"}, false,
            {"activate a", "activate b", "deactivate a", "deactivate b", "deactivate c"}, false},
        {{false, true}, false, {"check a"}, false, {"activate a", "deactivate a", "deactivate b"}, false},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.answers.size());
        QStringList calls;
        CompositionChecker checker;
        CompositionPreparer preparer;
        for (std::size_t i = 0; i < row.answers.size(); ++i) {
            auto spy = std::make_shared<SpyPreparer>(QString(QChar('a' + static_cast<int>(i))), row.answers[i], &calls);
            checker.Add(spy);
            preparer.Add(spy);
        }
        EXPECT_EQ(checker.Check(), row.checked);
        EXPECT_EQ(calls, row.checkCalls);
        calls.clear();
        EXPECT_EQ(preparer.Activate(), row.activated);
        EXPECT_EQ(calls, row.activateCalls);
        // Undoing goes through every member even past a failure.
        calls.clear();
        EXPECT_EQ(preparer.Deactivate(), row.deactivated);
        EXPECT_EQ(calls.size(), static_cast<int>(row.answers.size()));
    }
}

TEST_F(PreCaptureChecksTest, RefusingDiskSpaceDeactivatesTheWholePreparerChain)
{
    freeBytes = 200000000;
    QStringList calls;
    CompositionPreparer chain;
    chain.Add(std::make_shared<DesktopCompositon>(
        std::make_shared<Vorlix::Tarnwell::CaptureSettingsController>(settings), links, settings));
    chain.Add(MakeDiskSpace());
    chain.Add(std::make_shared<SpyPreparer>(QStringLiteral("last"), true, &calls));
    EXPECT_FALSE(chain.Activate());
    EXPECT_EQ(responder.Records().size(), 1u);
    EXPECT_EQ(calls, QStringList {QStringLiteral("deactivate last")});

    // Undoing after a recording shows nothing.
    responder.Clear();
    EXPECT_TRUE(chain.Deactivate());
    EXPECT_TRUE(responder.Records().empty());
}

TEST_F(PreCaptureChecksTest, AlternativeModeNoticeAlwaysLetsTheCaptureGoOn)
{
    const QString url = QStringLiteral("https://help.example/INSTRUCTION_FOR_CHANGED_SELECT_VIDEOCARDS_URL_kb_tip");
    struct Row
    {
        const char* name;
        QMessageBox::StandardButton answer;
        bool tick;
        QStringList events;
        bool silencedAfter;
    };
    const Row rows[] = {
        {"Ok", QMessageBox::Ok, false, {}, false},
        {"Instruction", QMessageBox::Yes, false, {QStringLiteral("open:") + url}, false},
        {"closed", QMessageBox::NoButton, false, {}, false},
        {"Ok, silenced", QMessageBox::Ok, true, {}, true},
        {"Instruction, silenced", QMessageBox::Yes, true, {QStringLiteral("open:") + url}, true},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        auto store = Vorlix::App::SettingsManager::AtPath(root.filePath(QString::fromLatin1(row.name) + ".ini"));
        AutoSwitchACMMessage notice(store, links, parentProvider);
        responder.Clear();
        events.clear();
        responder.Answer(row.answer, row.tick);
        EXPECT_TRUE(notice.Check());
        EXPECT_EQ(events, row.events);
        ASSERT_EQ(responder.Records().size(), 1u);
        AlertRecord const& box = responder.Records().front();
        ExpectBoxBasics(box);
        EXPECT_TRUE(box.text.contains(QStringLiteral("<a href='%1'>full troubleshooting instructions</a>").arg(url)))
            << box.text.toStdString();
        EXPECT_EQ(box.confirmationId, QStringLiteral("show_notice_auto_switched_to_acm"));
        EXPECT_EQ(box.confirmationText, QStringLiteral("Do not show this message again"));
        const QMap<int, QString> visible
            = {{QMessageBox::Ok, QStringLiteral("Ok")}, {QMessageBox::Yes, QStringLiteral("Instruction")}};
        EXPECT_EQ(box.buttonTexts, visible);

        // Asked again: a silenced notice shows nothing and opens nothing, and the capture still goes on.
        responder.Clear();
        events.clear();
        // (An answer left unused would reach the next row's box.)
        if (!row.silencedAfter)
            responder.Answer(QMessageBox::Ok);
        EXPECT_TRUE(notice.Check());
        EXPECT_EQ(responder.Records().empty(), row.silencedAfter);
        EXPECT_TRUE(events.isEmpty());
    }
}

} // namespace
