#include "TranscodingTestSupport.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <AccelerationHelper/AccelerationHelper.h>
#include <codecpolicy/PolicyRegistry.h>
#include <formatconf/ExportTags.h>

#include "CodecPolicy/CodecPolicy.h"
#include "PubSub/Subscriber.h"
#include "Statistics/Notifications.h"

#include <algorithm>
#include <map>

using namespace TranscodingTest;

namespace {

QString labelText(QWidget& dialog, const char* name)
{
    auto* label = dialog.findChild<QLabel*>(name);
    return label ? label->text() : QStringLiteral("<no label %1>").arg(name);
}

// Runs `action` once the dialog is on screen (from inside its modal loop).
void whenShown(QDialog& dialog, std::function<void()> action)
{
    QTimer::singleShot(0, &dialog, [&dialog, action = std::move(action)] {
        if (QTest::qWaitFor([&dialog] { return dialog.isVisible(); }, 10000))
            action();
    });
}

// The most refreshes of the record in any second: every change but the start (the first) and the end (the first
// that finishes).
int busiestSecond(const std::vector<RecordChange>& changes)
{
    std::vector<qint64> refreshes;
    bool finished = false;
    for (std::size_t i = 1; i < changes.size(); ++i) {
        if (changes[i].isFinished && !finished)
            finished = true;
        else
            refreshes.push_back(changes[i].atMs);
    }
    int most = 0;
    for (std::size_t i = 0; i < refreshes.size(); ++i) {
        const auto end = std::lower_bound(refreshes.begin(), refreshes.end(), refreshes[i] + 1000);
        most = std::max(most, static_cast<int>(end - (refreshes.begin() + static_cast<std::ptrdiff_t>(i))));
    }
    return most;
}

} // namespace

TEST_F(Transcoding, RealExportReportsStartRisingProgressAndEndAtMostTenChangesASecond)
{
    ExportTest::FakeStreamProvider streams(source());
    streams.wrapVideo = [](RefPtr<Proc::IStreamVideo> video) -> RefPtr<Proc::IStreamVideo> {
        return new ScriptedVideo(video, 0, 0, 25);
    };
    const QString output = filePath("real.mp4");
    RecordOwner dialogView;
    CountingDialog dialog(&dialogView.record);
    dialog.start(job(output));

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.success);
    EXPECT_TRUE(dialog.errorDescription.isEmpty()) << dialog.errorDescription.toStdString();
    EXPECT_EQ(dialog.attentionRequests, 1);

    const auto& changes = dialogView.changes;
    ASSERT_GE(changes.size(), 4u);
    EXPECT_TRUE(changes.front().isStarted && !changes.front().isFinished);
    EXPECT_TRUE(changes.back().isFinished && !changes.back().isAborted && !changes.back().isFailed);
    // Once finished it stays finished (a last refresh may still bring the final time).
    const auto finish
        = std::find_if(changes.begin(), changes.end(), [](const RecordChange& c) { return c.isFinished; });
    ASSERT_NE(finish, changes.end());
    for (auto it = finish; it != changes.end(); ++it)
        EXPECT_TRUE(it->isFinished && !it->isAborted && !it->isFailed);
    std::vector<double> progress;
    for (auto it = changes.begin() + 1; it != finish; ++it) {
        if (progress.empty() || progress.back() != it->progress)
            progress.push_back(it->progress);
    }
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    ASSERT_GE(progress.size(), 2u);
    EXPECT_GT(progress.back(), progress.front());
    EXPECT_GT(progress.back(), 0.0);
    EXPECT_LE(busiestSecond(changes), 10);
    EXPECT_EQ(changes.back().errorMessage, "");

    EXPECT_TRUE(decodesCleanly(output));
    const QJsonObject probed = ExportTest::probe(output);
    EXPECT_NEAR(probed["format"].toObject()["duration"].toString().toDouble(), 2.0, 0.1);
}

TEST_F(Transcoding, FormShowsItsTextsAndTheAdditionalLineOnlyWithText)
{
    RecordOwner dialogView;
    CountingDialog dialog(&dialogView.record);
    EXPECT_EQ(dialog.windowTitle(), "Saving");
    EXPECT_TRUE(dialog.isModal());
    for (auto [name, text] : {std::pair {"labelProgress", "Saving progress:"}, {"labelElapsed", "Elapsed time:"},
             {"labelRemaining", "Remaining time:"}, {"progress", "0%"}, {"elapsed", "00:00"}, {"remaining", "00:00"}})
        EXPECT_EQ(labelText(dialog, name), text) << name;
    auto* bar = dialog.findChild<QProgressBar*>("progressBar");
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->isTextVisible());
    EXPECT_EQ(dialog.findChild<QDialogButtonBox*>("buttonBox")->buttons().size(), 1);
    auto* info = dialog.findChild<QLabel*>("additionalInfo");
    EXPECT_TRUE(info->isHidden());
    const char* const texts[] = {"After export your video would be uploaded to social network.", "", "x"};
    for (const char* text : texts) {
        dialog.setAdditionalInfo(text);
        EXPECT_EQ(info->text(), text);
        EXPECT_EQ(info->isHidden(), QString(text).isEmpty()) << text;
        // Fitted to what it shows, and kept at that size.
        EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize()) << text;
    }
}

TEST_F(Transcoding, ProgressIsClampedAndTimesReadAsAClock)
{
    struct Case
    {
        int percent;
        int remaining;
        const char* shown;
        const char* remainingText;
        int bar;
    } const cases[] = {
        {-5, -3, "0%", "00:00", 0},
        {150, 10, "100%", "00:10", 100},
        {42, 3725, "42%", "01:02:05", 42},
        {7, 59, "7%", "00:59", 7},
        {100, 90061, "100%", "25:01:01", 100},
    };
    RecordOwner dialogView;
    CountingDialog dialog(&dialogView.record);
    EXPECT_EQ(labelText(dialog, "elapsed"), "00:00");
    for (const Case& c : cases) {
        dialog.setProgress(c.percent, c.remaining);
        // The labels follow at the next refresh.
        EXPECT_TRUE(QTest::qWaitFor([&] { return labelText(dialog, "progress") == c.shown; }, 2000)) << c.percent;
        EXPECT_EQ(labelText(dialog, "remaining"), c.remainingText) << c.remaining;
        EXPECT_EQ(dialog.findChild<QProgressBar*>("progressBar")->value(), c.bar) << c.percent;
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialogView.record.progress == c.bar / 100.0; }, 2000)) << c.percent;
    }
}

TEST_F(Transcoding, CancelEndsTheExportAbortedNotFailed)
{
    const auto escape = [](QDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); };
    const auto cancelButton = [](QDialog& dialog) {
        QTest::mouseClick(
            dialog.findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    };
    const auto closeWindow = [](QDialog& dialog) { dialog.close(); };
    struct Case
    {
        const char* how;
        bool running; // false: the streams never come, so there is no progress yet
        std::function<void(QDialog&)> cancel;
    } const cases[] = {
        {"Escape before any progress", false, escape},
        {"Cancel button before any progress", false, cancelButton},
        {"closing the window before any progress", false, closeWindow},
        {"Cancel button while it runs", true, cancelButton},
    };
    for (const Case& c : cases) {
        ExportTest::FakeStreamProvider streams(source());
        streams.answer = c.running;
        streams.wrapVideo = [](RefPtr<Proc::IStreamVideo> video) -> RefPtr<Proc::IStreamVideo> {
            return new ScriptedVideo(video, 0, 0, 25);
        };
        RecordOwner dialogView;
        CountingDialog dialog(&dialogView.record);
        whenShown(dialog, [&] {
            if (c.running) {
                EXPECT_TRUE(QTest::qWaitFor([&] { return dialogView.record.progress > 0; }, 20000)) << c.how;
            }
            c.cancel(dialog);
        });
        dialog.start(job(filePath("cancelled.mp4")));
        // The processing has ended by now; whatever it still had to say is delivered here.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();

        EXPECT_EQ(dialog.result(), QDialog::Rejected) << c.how;
        EXPECT_TRUE(dialog.success) << c.how;
        ASSERT_FALSE(dialogView.changes.empty()) << c.how;
        const RecordChange& last = dialogView.changes.back();
        EXPECT_TRUE(last.isStarted && last.isFinished && last.isAborted) << c.how;
        EXPECT_FALSE(last.isFailed) << c.how;
        EXPECT_EQ(last.progress > 0, c.running) << c.how;
        // Observers never hear of an end that is not the abort.
        for (const RecordChange& change : dialogView.changes)
            EXPECT_TRUE(!change.isFinished || change.isAborted) << c.how;
        EXPECT_EQ(dialog.attentionRequests, 1) << c.how;
    }
}

TEST_F(Transcoding, FailureTextsAndTheRecordOfAFailedExport)
{
    const QString generic = QStringLiteral("An unknown error has occurred while exporting the file.<br>You can contact "
                                           "support for help at <a href='mailto:help@klipwerk.example'>"
                                           "help@klipwerk.example</a>");
    struct Case
    {
        int code;
        QString text;
    } const cases[] = {
        {0, generic},
        {99, generic},
        {36, "The input file is corrupted or missing from the specified location."},
        {8, "An unknown error has occurred"},
    };
    for (const Case& c : cases) {
        ExportTest::FakeStreamProvider streams(source());
        streams.wrapVideo = [&c](RefPtr<Proc::IStreamVideo> video) -> RefPtr<Proc::IStreamVideo> {
            return new ScriptedVideo(video, 10, c.code, 0);
        };
        const QString output = filePath(QString("failed%1.mp4").arg(c.code));
        RecordOwner dialogView;
        CountingDialog dialog(&dialogView.record);
        dialog.start(job(output));

        EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.code;
        EXPECT_FALSE(dialog.success) << c.code;
        EXPECT_EQ(dialog.errorDescription, c.text) << c.code;
        ASSERT_FALSE(dialogView.changes.empty()) << c.code;
        const RecordChange& last = dialogView.changes.back();
        EXPECT_TRUE(last.isFinished && last.isFailed && !last.isAborted) << c.code;
        // The record keeps the error's own description, not the user text.
        EXPECT_EQ(last.errorMessage, "source went away") << c.code;
        EXPECT_EQ(dialog.attentionRequests, 0) << c.code;
        EXPECT_FALSE(QFile::exists(output)) << c.code;
    }
}

TEST_F(Transcoding, SetUpFailureReturnsWithoutShowingTheDialog)
{
    Composition::Object noAudio;
    noAudio.video = &owner.video;
    struct Case
    {
        Export::Transcoder::Data data;
        const char* reason;
    } const cases[] = {
        {{nullptr, filePath("a.mp4"), provider.get()}, "No composition provided"},
        {{&noAudio, filePath("b.mp4"), provider.get()}, "No audio provided"},
        {{&owner.composition, filePath("c.mp4"), nullptr}, "No export preset provided"},
    };
    for (const Case& c : cases) {
        RecordOwner dialogView;
        CountingDialog dialog(&dialogView.record);
        bool shown = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] { shown = shown || dialog.isVisible(); });
        watch.start(0);
        dialog.start(c.data);
        QCoreApplication::processEvents();

        EXPECT_FALSE(shown) << c.reason;
        EXPECT_FALSE(dialog.isVisible()) << c.reason;
        EXPECT_EQ(dialog.result(), QDialog::Rejected) << c.reason;
        EXPECT_FALSE(dialog.success) << c.reason;
        EXPECT_EQ(dialog.errorDescription, c.reason);
        EXPECT_EQ(dialog.attentionRequests, 0) << c.reason;
        EXPECT_FALSE(dialogView.record.isStarted) << c.reason;
    }
}

namespace {

constexpr int kCodecH264 = 27;
constexpr int kCodecHevc = 173;

// Type-2 (Intel hardware) decoders and encoders for H.264 and HEVC, and an NVENC encoder for H.264.
class FakePlatform : public App::AccelerationHelper::IPlatform
{
public:
    std::vector<std::string> GetCodecPluginList() const override { return {}; }
    std::string GetPluginPath(const std::string& name) const override { return name; }
    bool CanLoad(const std::string&) const override { return false; }
    std::vector<int> GetAcceleratedDecoderCodecs(int type) const override
    {
        return type == 2 ? std::vector<int> {kCodecH264, kCodecHevc} : std::vector<int> {};
    }
    std::vector<int> GetAcceleratedEncoderCodecs(int type) const override
    {
        if (type == 2)
            return {kCodecH264, kCodecHevc};
        return type == 0 ? std::vector<int> {kCodecH264} : std::vector<int> {};
    }
    std::string GetAcceleratedDecoder(int type, int) const override { return Conf::AcceleratorImplName(type); }
    std::string GetAcceleratedEncoder(int type, int) const override { return Conf::AcceleratorImplName(type); }
    std::vector<std::string> ListDecoders(int) const override { return {}; }
    std::vector<std::string> ListEncoders(int) const override { return {}; }
    std::string GetCodecName(int codec) const override
    {
        return codec == kCodecH264 ? "h264" : codec == kCodecHevc ? "hevc" : "";
    }
};

class DisabledNotices : public PubSub::Subscriber<Statistics::IntelMediaTemporaryDisabled>
{
public:
    DisabledNotices()
        : PubSub::Agent("Test::Statistics")
    {
        subscribe(Statistics::globalObject());
    }
    void notify(Statistics::IntelMediaTemporaryDisabled const&) override
    {
        ++count;
        if (onNotice)
            onNotice();
    }
    int count = 0;
    std::function<void()> onNotice;
};

// Which type-2 entries of the installed policies are disabled, as "e:h264 e:hevc d:h264 d:hevc".
std::string intelDisabled()
{
    std::string out;
    const auto encoder = Core::PolicyRegistry::GetEncoderPolicy();
    const auto decoder = Core::PolicyRegistry::GetDecoderPolicy();
    for (const char* codec : {"h264", "hevc"}) {
        if (encoder->IsDisabled(codec, Conf::ImplNames::INTEL_HW))
            out += std::string(out.empty() ? "" : " ") + "e:" + codec;
    }
    for (const char* codec : {"h264", "hevc"}) {
        if (decoder->IsDisabled(codec, Conf::ImplNames::INTEL_HW))
            out += std::string(out.empty() ? "" : " ") + "d:" + codec;
    }
    return out;
}

} // namespace

TEST_F(Transcoding, IntelGraphicsFailuresRestartWithIntelAccelerationOffUntilTheDialogGoes)
{
    const char* const intelText = "Can't export project because of problem with the Intel graphics chip. Try "
                                  "disabling Intel hardware acceleration in the Preferences.";
    struct Case
    {
        int failingJobs;
        bool succeeds;
        int notices;
    } const cases[] = {
        {1, true, 1},
        {2, true, 2},
        // Two restarts at most: the third failure ends the export with the failure's own text.
        {3, false, 2},
    };
    App::AccelerationHelper::SetPlatform(std::make_shared<FakePlatform>());
    for (const Case& c : cases) {
        Core::PolicyRegistry::SetEncoderPolicy(CodecPolicy::encoderPolicy());
        Core::PolicyRegistry::SetDecoderPolicy(CodecPolicy::decoderPolicy());
        // A choice of the user's own, which the dialog must give back as it found it.
        Core::PolicyRegistry::GetDecoderPolicy()->SetDisabled("hevc", Conf::ImplNames::INTEL_HW, true);

        ExportTest::FakeStreamProvider streams(source());
        std::vector<std::string> policiesPerJob;
        streams.wrapVideo = [&](RefPtr<Proc::IStreamVideo> video) -> RefPtr<Proc::IStreamVideo> {
            policiesPerJob.push_back(intelDisabled());
            const bool fails = static_cast<int>(policiesPerJob.size()) <= c.failingJobs;
            return new ScriptedVideo(video, fails ? 5 : 0, 12, 0);
        };
        DisabledNotices notices;
        const QString output = filePath(QString("intel%1.mp4").arg(c.failingJobs));
        RecordOwner dialogView;
        auto dialog = std::make_unique<CountingDialog>(&dialogView.record);
        dialog->start(job(output));

        EXPECT_EQ(dialog->result(), QDialog::Accepted) << c.failingJobs;
        EXPECT_EQ(dialog->success, c.succeeds) << c.failingJobs;
        EXPECT_EQ(notices.count, c.notices) << c.failingJobs;
        const std::vector<std::string> expected {
            "d:hevc", "e:h264 e:hevc d:h264 d:hevc", "e:h264 e:hevc d:h264 d:hevc"};
        EXPECT_EQ(policiesPerJob,
            std::vector<std::string>(expected.begin(), expected.begin() + std::min(c.failingJobs + 1, 3)))
            << c.failingJobs;
        auto* notice = dialog->findChild<QLabel*>("additionalInfo");
        EXPECT_EQ(notice->text(), "Intel hardware acceleration had to be disabled") << c.failingJobs;
        EXPECT_FALSE(notice->isHidden()) << c.failingJobs;
        const RecordChange& last = dialogView.changes.back();
        if (c.succeeds) {
            // The failed job's own stopped() and file removal came to nothing: the restarted job wrote the file.
            EXPECT_TRUE(dialog->errorDescription.isEmpty()) << dialog->errorDescription.toStdString();
            EXPECT_TRUE(last.isFinished && !last.isFailed) << c.failingJobs;
            EXPECT_TRUE(decodesCleanly(output)) << c.failingJobs;
            EXPECT_EQ(dialog->attentionRequests, 1) << c.failingJobs;
        } else {
            EXPECT_EQ(dialog->errorDescription, intelText);
            EXPECT_TRUE(last.isFinished && last.isFailed);
            EXPECT_EQ(dialog->attentionRequests, 0);
        }
        // Held while the dialog lives, NVENC untouched; given back as found when it goes.
        EXPECT_EQ(intelDisabled(), "e:h264 e:hevc d:h264 d:hevc") << c.failingJobs;
        EXPECT_FALSE(Core::PolicyRegistry::GetEncoderPolicy()->IsDisabled("h264", Conf::ImplNames::NVENC));
        dialog.reset();
        EXPECT_EQ(intelDisabled(), "d:hevc") << c.failingJobs;
    }
    App::AccelerationHelper::SetPlatform(nullptr);
}

TEST_F(Transcoding, EnableIntelMediaSwitchesOnlyIntelHardwareEntries)
{
    App::AccelerationHelper::SetPlatform(std::make_shared<FakePlatform>());
    Core::PolicyRegistry::SetEncoderPolicy(CodecPolicy::encoderPolicy());
    Core::PolicyRegistry::SetDecoderPolicy(CodecPolicy::decoderPolicy());
    const auto before = std::make_pair(
        Core::PolicyRegistry::GetEncoderPolicy()->GetEntries(), Core::PolicyRegistry::GetDecoderPolicy()->GetEntries());
    enableIntelMedia(false);
    EXPECT_EQ(intelDisabled(), "e:h264 e:hevc d:h264 d:hevc");
    enableIntelMedia(true);
    EXPECT_EQ(intelDisabled(), "");
    // Besides the Intel entries, now explicitly allowed, nothing changed.
    for (auto [policy, entries] : {std::make_pair(Core::PolicyRegistry::GetEncoderPolicy(), before.first),
             std::make_pair(Core::PolicyRegistry::GetDecoderPolicy(), before.second)}) {
        auto now = policy->GetEntries();
        for (auto it = now.begin(); it != now.end();)
            it = it->first.second == Conf::ImplNames::INTEL_HW ? now.erase(it) : std::next(it);
        EXPECT_EQ(now, entries) << policy->GetKind();
    }
    // The platform of this system lists no accelerated codec: nothing to switch.
    App::AccelerationHelper::SetPlatform(nullptr);
    Core::PolicyRegistry::SetEncoderPolicy(CodecPolicy::encoderPolicy());
    enableIntelMedia(false);
    EXPECT_EQ(Core::PolicyRegistry::GetEncoderPolicy()->GetEntries(), CodecPolicy::encoderPolicy()->GetEntries());
}

TEST_F(Transcoding, RestartThatCannotBeSetUpEndsAsAFailureWithItsReason)
{
    App::AccelerationHelper::SetPlatform(std::make_shared<FakePlatform>());
    ExportTest::FakeStreamProvider streams(source());
    streams.wrapVideo = [](RefPtr<Proc::IStreamVideo> video) -> RefPtr<Proc::IStreamVideo> {
        return new ScriptedVideo(video, 5, 12, 0);
    };
    DisabledNotices notices;
    // The composition loses its audio between the failure and the restart.
    notices.onNotice = [this] { owner.composition.audio = nullptr; };
    RecordOwner dialogView;
    CountingDialog dialog(&dialogView.record);
    dialog.start(job(filePath("again.mp4")));
    owner.composition.audio = &owner.audio;

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.success);
    EXPECT_EQ(dialog.errorDescription, "No audio provided");
    ASSERT_FALSE(dialogView.changes.empty());
    const RecordChange& last = dialogView.changes.back();
    EXPECT_TRUE(last.isFinished && last.isFailed && !last.isAborted);
    EXPECT_EQ(last.errorMessage, "No audio provided");
    EXPECT_EQ(dialog.attentionRequests, 0);
    App::AccelerationHelper::SetPlatform(nullptr);
}
