// The export dialog driven by an automated test run: the run's settings step fills the dialog, its start step
// exports over the real export road (the editor's controllers render, the job writes, ffprobe reads).
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QRadioButton>
#include <QTest>

#include <deque>
#include <memory>
#include <optional>

#include <libVQtUtil/Formatting.h>

#include "CompositionTestSupport.h"
#include "MediaTestSupport.h"

#include "Autotest/Object.h"
#include "Composition/Controller.h"
#include "Composition/Object.h"
#include "Composition/Range.h"
#include "Effect/Helper.h"
#include "Export/PresetProvider.h"
#include "ExportDialogFixture.h"
#include "MediaSource/SourceController.h"
#include "ModalDriver.h"
#include "Resource/Controller.h"
#include "Settings.h"
#include "State/StateViews.h"
#include "Timeline/Changes.h"
#include "Timeline/Clip.h"
#include "Timeline/Object.h"
#include "Types/String.h"
#include "VComboBox.h"
#include "effects/SettingsFactory.h"
#include "gui/ExportDialog.h"
#include "gui/ExportResultDialog.h"
#include "gui/TranscodingDialog.h"
#include "transitions/SettingsFactory.h"

namespace {

using Autotest::ActionType;

// Owns the timeline as the timeline controller does: a change is stored and told by what it changed.
class TimelineOwner : public Timeline::Details::ObjectViewBase
{
public:
    explicit TimelineOwner(Timeline::Object* timeline)
        : PubSub::Agent("Test::TimelineOwner")
        , m_timeline(timeline)
    {
        doAdd(timeline, true);
    }
    ~TimelineOwner() override { doRemove(m_timeline); }

protected:
    void changeRequested(Timeline::Object* stored, Timeline::Object* edited) override
    {
        Timeline::Object previous(std::move(*stored));
        *stored = std::move(*edited);
        *edited = std::move(previous);
        doApplied(stored, edited, Timeline::Changes::between(*edited, *stored));
    }

private:
    Timeline::Object* m_timeline;
};

// Publishes one run and moves it from step to step, as the test runner does.
class Runner : public Message::View<Autotest::Object>
{
public:
    Runner()
        : PubSub::Agent("Test::AutotestRunner")
    {
        doAdd(&test, true);
    }
    ~Runner() override { doRemove(&test); }

    void step(ActionType action)
    {
        Autotest::Object edited(test);
        edited.currentAction = action;
        doChange(&test, &edited);
    }
    Types::String const* keep(QString const& text)
    {
        texts.emplace_back(text);
        return &texts.back();
    }

    std::deque<Types::String> texts;
    Autotest::Object test;
};

class StateEvents : public State::ExportStateView<Timeline::Object>
{
public:
    StateEvents()
        : PubSub::Agent("Test::StateEvents")
    {
        observerAdder().subscribeAll(objectTypeName());
    }
    QStringList events;

protected:
    void exportStateAdded(State::ExportState<Timeline::Object> const*) override { events << "added"; }
    void exportStateChanged(
        State::ExportState<Timeline::Object> const*, State::ExportState<Timeline::Object> const*) override
    {
        if (events.isEmpty() || events.back() != "changed")
            events << "changed";
    }
    void exportStateRemoved(State::ExportState<Timeline::Object> const*) override { events << "removed"; }
};

class ExportAutotest : public ExportDialogFixture
{
protected:
    void SetUp() override
    {
        ExportDialogFixture::SetUp();
        timeline.resizeMode = Media::Video::Stretch;
    }

    void TearDown() override
    {
        dialog.reset();
        owner.reset();
        ExportDialogFixture::TearDown();
    }

    ExportDialog& open()
    {
        owner = std::make_unique<TimelineOwner>(&timeline);
        makeDialog();
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return *dialog;
    }

    std::unique_ptr<TimelineOwner> owner;
};

TEST_F(ExportAutotest, TheSettingsStepFillsPresetProjectQualityAndOutputFromTheRun)
{
    struct Case
    {
        const char* what;
        QString preset; // empty: none given
        int width, height, rateN, rateD, sampleRate, resizeMode, quality;
        QString outputFile; // "@" is the test's folder
        Export::ExportTab tab;
        std::string presetId;
        int row;
        int expectWidth, expectHeight, expectRateN, expectRateD, expectSampleRate;
        const char* checkedQuality;
        QString title, folder;
    };
    const Case cases[] = {
        {"a preset of the third group checks that tab and row", "Phone 480p", 1280, 720, 30, 1, 48000, 2, 2,
            "@/out/out.mp4", Export::DevicesTab, "Phone 480p", 1, 1280, 720, 30, 1, 48000, "qualityBest", "out.mp4",
            "@/out"},
        {"zero size, frame rate and sample rate keep the timeline's; the resize mode is still written", "", 0, 720, 50,
            0, 0, 0, 1, "@/a/b/name", Export::VideoTab, "MP4 H.264 / AAC", 0, 320, 240, 25, 1, 44100, "qualityBetter",
            "name", "@/a/b"},
        {"a width without a height keeps the size; an unknown quality changes nothing", "", 640, 0, 0, 0, 0, 1, 7,
            "@/x.y.mp4", Export::VideoTab, "MP4 H.264 / AAC", 0, 320, 240, 25, 1, 44100, "qualityGood", "x.y.mp4", "@"},
    };
    auto at = [this](QString text) { return text.replace(QLatin1Char('@'), path()); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        describe(10000);
        timeline.width = 320;
        timeline.height = 240;
        timeline.frameRateN = 25;
        timeline.frameRateD = 1;
        timeline.sampleRate = 44100;
        timeline.resizeMode = Media::Video::Stretch;
        open();
        ASSERT_EQ(dialog->presetProvider()->tags().at(2), "device_mobile");
        Runner runner;
        ASSERT_TRUE(dialog->isAutotestRunning());
        if (!c.preset.isEmpty())
            runner.test.preset = runner.keep(c.preset);
        runner.test.outputFile = runner.keep(at(c.outputFile));
        runner.test.projectWidth = c.width;
        runner.test.projectHeight = c.height;
        runner.test.frameRateN = c.rateN;
        runner.test.frameRateD = c.rateD;
        runner.test.sampleRate = c.sampleRate;
        runner.test.resizeMode = c.resizeMode;
        runner.test.quality = c.quality;
        runner.step(ActionType::SetExportSettings);

        EXPECT_EQ(dialog->checkedTab(), c.tab);
        EXPECT_EQ(dialog->presetProvider()->currentPresetId(), c.presetId);
        EXPECT_EQ(ui().presetList->currentIndex().row(), c.row);
        EXPECT_EQ(timeline.width, c.expectWidth);
        EXPECT_EQ(timeline.height, c.expectHeight);
        EXPECT_EQ(timeline.frameRateN, c.expectRateN);
        EXPECT_EQ(timeline.frameRateD, c.expectRateD);
        EXPECT_EQ(timeline.sampleRate, c.expectSampleRate);
        EXPECT_EQ(int(timeline.resizeMode), c.resizeMode);
        auto* checked = dialog->findChild<QRadioButton*>(c.checkedQuality);
        ASSERT_TRUE(checked);
        EXPECT_TRUE(checked->isChecked());
        EXPECT_EQ(int(dialog->presetProvider()->quality()), c.quality > 2 ? 0 : c.quality);
        EXPECT_EQ(ui().titleLineEdit->text(), c.title);
        EXPECT_EQ(ui().destination->currentText(), at(c.folder));
        // The summary follows the new project settings and quality.
        Export::PresetProvider& provider = *dialog->presetProvider();
        Vorlix::ClientAPI::BitrateRange total = provider.bitrate(static_cast<Media::Video const*>(&timeline));
        total += provider.bitrate(static_cast<Media::Audio const*>(&timeline));
        if (total.lower == total.upper) {
            EXPECT_EQ(
                ui().labelEstimatedSizeValue->text(), Vorlix::Util::FormatFileSize(10 * total.upper / 8, -1, 0, 1000));
        }
        if (provider.videoExists(&timeline)) {
            EXPECT_EQ(ui().labelSettingsValue->text(),
                QStringLiteral("%1x%2")
                    .arg(provider.frameInfo(&timeline).width)
                    .arg(provider.frameInfo(&timeline).height));
        }
        dialog.reset();
        owner.reset();
    }
}

TEST_F(ExportAutotest, TheStartStepExportsOverAnExistingFileWithNoQuestionNoResultAndTheDialogOpen)
{
    compose(2000);
    open();
    Runner runner;
    runner.test.preset = runner.keep(QStringLiteral("MP4 H.264 / AAC"));
    runner.test.outputFile = runner.keep(filePath("out/out.mp4"));
    runner.test.projectWidth = 256;
    runner.test.projectHeight = 144;
    runner.step(ActionType::SetExportSettings);

    const QString output = filePath("out/out.mp4.mp4");
    ASSERT_TRUE(QDir().mkpath(filePath("out")));
    {
        QFile existing(output);
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write("an older export");
    }
    StateEvents states;
    int progressSeen = 0;
    ModalDriver driver({[&progressSeen](QWidget* modal) {
        if (!qobject_cast<TranscodingDialog*>(modal))
            return false;
        ++progressSeen;
        ModalDriver::leaveToEnd(modal);
        return true;
    }});
    runner.step(ActionType::StartExport);
    EXPECT_TRUE(driver.done());
    EXPECT_TRUE(driver.unexpected.isEmpty()) << driver.unexpected.join(", ").toStdString();
    EXPECT_EQ(progressSeen, 1);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(states.events, (QStringList {"added", "changed", "removed"}));
    EXPECT_FALSE(QFile::exists(filePath("out/out.mp4")));

    const QJsonObject probed = ExportTest::probe(output);
    ASSERT_FALSE(probed.isEmpty());
    EXPECT_TRUE(probed["format"].toObject()["format_name"].toString().split(',').contains("mp4"));
    const QJsonObject video = ExportTest::streamOf(probed, "video");
    EXPECT_EQ(video["codec_name"].toString(), "h264");
    EXPECT_EQ(video["width"].toInt(), 256);
    EXPECT_EQ(video["height"].toInt(), 144);
    EXPECT_NEAR(probed["format"].toObject()["duration"].toString().toDouble(), 2.0, 0.1);
    EXPECT_EQ(Settings::lastTarget(), filePath("out"));
}

} // namespace
