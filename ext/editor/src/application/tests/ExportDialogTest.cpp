// The export dialog over the real export road: the editor's media, source and composition controllers render a
// timeline, the real job writes the file under the progress dialog, and ffprobe reads what was written. Modal
// windows are answered from inside their loops.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>

#include <memory>
#include <vector>

#include <libApplication/Application.h>
#include <libApplication/CustomizationManager.h>
#include <libApplication/LinksManager.h>
#include <libVQtUtil/Formatting.h>

#include "CompositionTestSupport.h"
#include "MediaTestSupport.h"

#include "Composition/Controller.h"
#include "Effect/Helper.h"
#include "Export/DestinationProvider.h"
#include "Export/PresetProvider.h"
#include "ExportDialogFixture.h"
#include "FakeYoutubeProtocol.h"
#include "Filesystem.h"
#include "Format.h"
#include "MediaSource/SourceController.h"
#include "ModalDriver.h"
#include "PubSub/Subscriber.h"
#include "Resource/Controller.h"
#include "Settings.h"
#include "Social/SocialIntegration.h"
#include "State/StateViews.h"
#include "Statistics/Notifications.h"
#include "Timeline/Clip.h"
#include "Timeline/Object.h"
#include "VComboBox.h"
#include "effects/SettingsFactory.h"
#include "gui/ExportDialog.h"
#include "gui/ExportResultDialog.h"
#include "gui/ProgressDialog.h"
#include "gui/ProjectSettingsDialog.h"
#include "gui/SharingWidget.h"
#include "gui/TranscodingDialog.h"
#include "transitions/SettingsFactory.h"

using ExportState = State::ExportState<Timeline::Object>;

void PrintTo(QString const& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Sees every export state of the bus come, change and go.
class StateWatcher : public State::ExportStateView<Timeline::Object>
{
public:
    StateWatcher()
        : PubSub::Agent("Test::StateWatcher")
    {
        observerAdder().subscribeAll(objectTypeName());
    }
    QStringList events;
    std::string outputFile;
    std::string presetId;

protected:
    void exportStateAdded(ExportState const* state) override
    {
        events << "added";
        outputFile = state->outputFile;
        presetId = state->presetId;
    }
    void exportStateChanged(ExportState const*, ExportState const*) override
    {
        if (events.isEmpty() || events.back() != "changed")
            events << "changed";
    }
    void exportStateRemoved(ExportState const*) override { events << "removed"; }
};

class AdvancedApplied : public PubSub::Subscriber<Statistics::ExportAdvancedApplied>
{
public:
    AdvancedApplied()
        : PubSub::Agent("Test::Statistics")
    {
        subscribe(Statistics::globalObject());
    }
    void notify(Statistics::ExportAdvancedApplied const& message) override { seen.push_back(message); }
    std::vector<Statistics::ExportAdvancedApplied> seen;
};

QAbstractButton* buttonWithText(QMessageBox* box, QString const& text)
{
    for (QAbstractButton* button : box->buttons()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

QString sizeText(long long bytes)
{
    return Vorlix::Util::FormatFileSize(bytes, -1, 0, 1000);
}

class ExportDialogRoad : public ExportDialogFixture
{
protected:
    void SetUp() override
    {
        ExportDialogFixture::SetUp();
        addPreset(R"({"name": "Test lossless range", "tags": ["test_only"], "extension": "flac",
            "format": {"container": "flac"}, "streams": [{"type": "audio", "audio_codec": {"codec_id": "flac"},
            "resample": {"resampler": {"sample_rate": 44100, "layout": "stereo"}}}]})");
        Vorlix::App::Application::SetCustomizationManager(std::make_shared<Vorlix::App::CustomizationManager>(
            std::map<std::string, std::string> {{"SupportEmailAddress", "mailto:help@klipwerk.example"},
                {"OrganizationName", "Klipwerk Labs"}, {"ProductName", "Studio"}}));
        Vorlix::App::Application::SetLinksManager(std::make_shared<Vorlix::App::LinksManager>(
            std::map<std::string, std::string> {{"HOMEPAGE_URL_youtube_description", "https://klipwerk.example/v"}}));
        SocialIntegration::installProtocol(&fake);
        timeline.aspectX = 1;
        timeline.aspectY = 1;
        out = filePath("out");
    }

    void TearDown() override
    {
        dialog.reset();
        SocialIntegration::installProtocol(nullptr);
        Vorlix::App::Application::SetLinksManager(nullptr);
        Vorlix::App::Application::SetCustomizationManager(nullptr);
        ExportDialogFixture::TearDown();
    }

    // One more preset in the library the dialog reads.
    void addPreset(char const* json)
    {
        QFile file(filePath("resources/Presets-utf8-klipwerk.json"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QJsonObject presets = QJsonDocument::fromJson(file.readAll()).object();
        file.close();
        QJsonArray list = presets["presets"].toArray();
        list.append(QJsonDocument::fromJson(json).object());
        presets["presets"] = list;
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QJsonDocument(presets).toJson());
    }

    ExportDialog& open()
    {
        makeDialog();
        dialog->setProjectName(QStringLiteral("My project"));
        return *dialog;
    }

    void show()
    {
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }

    // Selects the preset of that name on the tab's list (the tab's group, or any group with NoTab).
    bool choosePreset(Export::ExportTab tab, std::string const& name)
    {
        if (tab != Export::NoTab)
            dialog->openTab(tab);
        else
            dialog->presetProvider()->selectTag("test_only");
        QAbstractItemModel* model = ui().presetList->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->index(row, 0).data(Export::PresetProvider::IdRole).toString().toStdString() == name) {
                ui().presetList->setCurrentIndex(model->index(row, 0));
                return dialog->presetProvider()->currentPresetId() == name;
            }
        }
        return false;
    }

    void fill(QString const& name, QString const& folder)
    {
        ui().titleLineEdit->setText(name);
        ui().destination->setEditText(folder);
    }

    // What a rich-text label shows.
    static QString shown(QLabel const* label)
    {
        QTextDocument document;
        document.setHtml(label->text());
        return document.toPlainText().trimmed();
    }

    // The result dialog's page and description, answered with OK.
    static ModalDriver::Step resultDialog(QStringList& seen)
    {
        return [&seen](QWidget* modal) {
            auto* result = qobject_cast<ExportResultDialog*>(modal);
            if (!result)
                return false;
            bool const failure = result->findChild<QWidget*>(QStringLiteral("failurePage"))->isVisible();
            seen << (failure ? QStringLiteral("Failure") : QStringLiteral("Success"))
                 << (failure ? result->findChild<QLabel*>(QStringLiteral("errorDescription"))->text()
                             : result->findChild<QLabel*>(QStringLiteral("description"))->text());
            result->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok)->click();
            return true;
        };
    }

    // The progress dialog, seen running; it is left to end by itself.
    static ModalDriver::Step progressRuns(int* seen)
    {
        return [seen](QWidget* modal) {
            if (!qobject_cast<TranscodingDialog*>(modal))
                return false;
            ++*seen;
            ModalDriver::leaveToEnd(modal);
            return true;
        };
    }

    QStringList clickExportWith(std::deque<ModalDriver::Step> steps)
    {
        ModalDriver driver(std::move(steps));
        QTest::mouseClick(ui().exportButton, Qt::LeftButton);
        CompositionTest::waitFor([&] { return driver.done(); }, 60000);
        QStringList unexpected = driver.unexpected;
        if (!driver.done())
            unexpected << "steps left";
        return unexpected;
    }

    FakeYoutubeProtocol fake;
    QString out;
};

} // namespace

TEST_F(ExportDialogRoad, ExportWritesThePresetsFileReportsItClosesAndCommitsTheChoices)
{
    compose(2000);
    open();
    show();
    ASSERT_TRUE(choosePreset(Export::VideoTab, "MP4 H.264 / AAC"));
    fill(QStringLiteral("clip"), out);
    StateWatcher watcher;
    int progressSeen = 0;
    QStringList seen;
    QStringList const unexpected = clickExportWith({progressRuns(&progressSeen), resultDialog(seen)});
    EXPECT_TRUE(unexpected.isEmpty()) << unexpected.join(", ").toStdString();
    EXPECT_EQ(progressSeen, 1);
    EXPECT_EQ(seen, (QStringList {"Success", "Your file 'clip.mp4' has been saved successfully."}));
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);

    QString const output = out + "/clip.mp4";
    QJsonObject const probed = ExportTest::probe(output);
    ASSERT_FALSE(probed.isEmpty());
    EXPECT_TRUE(probed["format"].toObject()["format_name"].toString().split(',').contains("mp4"));
    QJsonObject const video = ExportTest::streamOf(probed, "video");
    EXPECT_EQ(video["codec_name"].toString(), "h264");
    EXPECT_EQ(video["width"].toInt(), 320);
    EXPECT_EQ(video["height"].toInt(), 240);
    EXPECT_EQ(ExportTest::streamOf(probed, "audio")["codec_name"].toString(), "aac");
    EXPECT_NEAR(probed["format"].toObject()["duration"].toString().toDouble(), 2.0, 0.1);

    EXPECT_EQ(Settings::lastTarget(), out);
    EXPECT_EQ(Filesystem::lastUsedOutputDirectories(), QStringList {out});
    EXPECT_EQ(Settings::lastUsedPresetGroup(), "format_general_video");
    EXPECT_EQ(Settings::lastUsedPresetId(), "MP4 H.264 / AAC");
    EXPECT_EQ(watcher.events, (QStringList {"added", "changed", "removed"}));
    EXPECT_EQ(watcher.outputFile, output.toStdString());
    EXPECT_EQ(watcher.presetId, "MP4 H.264 / AAC");
}

TEST_F(ExportDialogRoad, OnTheOnlineTabASignedInUserGetsTheUploadAndOthersTheResultDialog)
{
    compose(1000);
    open();
    show();
    struct Case
    {
        char const* what;
        bool signedIn;
        int uploads;
        QStringList results; // what the result dialogs said
    } const cases[] = {
        {"signed in", true, 1, {"Success", "Your file 'online-1.mp4' has been saved successfully."}},
        {"continue without authorization", false, 0,
            {"Success", "Your file 'online-2.mp4' has been saved successfully."}},
    };
    int number = 0;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        ++number;
        fake.signedIn = c.signedIn;
        fake.requests.clear();
        if (!dialog->isVisible())
            show();
        dialog->openTab(Export::OnlineTab);
        ASSERT_EQ(ui().contentWidget->currentWidget(), ui().sharingPage);
        ASSERT_TRUE(dialog->sharingWidget()->isVisible());
        fill(QStringLiteral("online-%1").arg(number), out);
        std::deque<ModalDriver::Step> steps;
        if (!c.signedIn) {
            steps.push_back([](QWidget* modal) {
                auto* box = qobject_cast<QMessageBox*>(modal);
                QAbstractButton* button = box ? buttonWithText(box, "Continue without authorization") : nullptr;
                if (!button)
                    return false;
                button->click();
                return true;
            });
        }
        int progressSeen = 0;
        steps.push_back(progressRuns(&progressSeen));
        QStringList seen;
        if (c.signedIn) {
            // The upload's own progress, then its own report; the export's report does not come.
            steps.push_back([this](QWidget* modal) {
                if (!qobject_cast<ProgressDialog*>(modal))
                    return false;
                fake.answer(fake.waiting(FakeYoutubeProtocol::Upload), Vorlix::Social::RequestSucceeded, {},
                    QUrl("https://videos.example/watch?v=z"));
                return true;
            });
            steps.push_back([&seen](QWidget* modal) {
                auto* result = qobject_cast<ExportResultDialog*>(modal);
                if (!result)
                    return false;
                seen << "Success" << result->findChild<QLabel*>(QStringLiteral("description"))->text();
                EXPECT_TRUE(result->findChild<QLabel*>(QStringLiteral("additionalInfo"))->text().contains("uploaded"));
                result->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))
                    ->button(QDialogButtonBox::Ok)
                    ->click();
                return true;
            });
        } else {
            steps.push_back(resultDialog(seen));
        }
        ModalDriver driver(std::move(steps));
        emit dialog->sharingWidget()->exportClicked();
        ASSERT_TRUE(CompositionTest::waitFor([&] { return driver.done(); }, 60000))
            << driver.unexpected.join(", ").toStdString();
        EXPECT_TRUE(driver.unexpected.isEmpty()) << driver.unexpected.join(", ").toStdString();
        EXPECT_EQ(progressSeen, 1);
        EXPECT_EQ(
            fake.count(FakeYoutubeProtocol::Upload, true) + fake.count(FakeYoutubeProtocol::Upload, false), c.uploads);
        EXPECT_EQ(seen, c.results);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_TRUE(QFile::exists(out + QStringLiteral("/online-%1.mp4").arg(number)));
    }
}

TEST_F(ExportDialogRoad, TabsFollowTheRestoredGroupAndAChosenTabShowsItsPage)
{
    describe(2000, true);
    struct Restored
    {
        char const* tag;
        Export::ExportTab checked;
        QToolButton* Ui_ExportDialog::*button;
    } const restored[] = {
        {"device_tvs", Export::TvTab, &Ui_ExportDialog::saveForTVsButton},
        {"device_mobile", Export::DevicesTab, &Ui_ExportDialog::saveForMobileDevicesButton},
        {"format_general_audio", Export::AudioTab, &Ui_ExportDialog::saveOnlyAudioButton},
        {"test_only", Export::NoTab, nullptr},
    };
    for (Restored const& r : restored) {
        SCOPED_TRACE(r.tag);
        Settings::setLastUsedPresetGroup(r.tag);
        open();
        EXPECT_EQ(dialog->checkedTab(), r.checked);
        for (QAbstractButton* button : ui().saveAsVideoButton->group()->buttons())
            EXPECT_EQ(button->isChecked(), r.button && button == ui().*r.button) << button->objectName().toStdString();
        dialog->openTab(Export::NoTab);
        EXPECT_EQ(dialog->checkedTab(), r.checked);
        EXPECT_EQ(ui().contentWidget->currentWidget(), ui().generalPage);
    }

    // Group ids follow the screen, the tabs their own numbers.
    open();
    show();
    struct Chosen
    {
        Export::ExportTab tab;
        int id;
        char const* tag;
        bool qualityShown;
        QWidget* Ui_ExportDialog::*page;
    } const chosen[] = {
        {Export::AudioTab, 1, "format_general_audio", false, &Ui_ExportDialog::generalPage},
        {Export::DevicesTab, 2, "device_mobile", true, &Ui_ExportDialog::generalPage},
        {Export::OnlineTab, 4, "format_online", true, &Ui_ExportDialog::sharingPage},
        {Export::AudioTab, 1, "format_general_audio", false, &Ui_ExportDialog::generalPage},
        {Export::TvTab, 3, "device_tvs", true, &Ui_ExportDialog::generalPage},
        {Export::VideoTab, 0, "format_general_video", true, &Ui_ExportDialog::generalPage},
    };
    QSignalSpy refills(dialog->presetProvider()->model(), &QAbstractItemModel::modelReset);
    for (Chosen const& c : chosen) {
        SCOPED_TRACE(c.tag);
        dialog->openTab(c.tab);
        EXPECT_EQ(ui().saveAsVideoButton->group()->checkedId(), c.id);
        EXPECT_EQ(dialog->presetProvider()->currentTag(), c.tag);
        EXPECT_EQ(ui().contentWidget->currentWidget(), ui().*c.page);
        EXPECT_EQ(dialog->sharingWidget()->isVisible(), c.page == &Ui_ExportDialog::sharingPage);
        if (c.page == &Ui_ExportDialog::generalPage) {
            EXPECT_EQ(ui().labelQuality->isVisible(), c.qualityShown);
            EXPECT_EQ(ui().qualityWidget->isVisible(), c.qualityShown);
        }
        QFrame* lines[] = {ui().vLine0, ui().vLine1, ui().vLine2, ui().vLine3, ui().vLine4};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(lines[i]->property("styleHint").toString(), i == c.id ? "pressed" : "normal") << i;
        // The tab already shown: the list is not filled again.
        int const before = refills.count();
        dialog->openTab(c.tab);
        EXPECT_EQ(refills.count(), before);
    }
}

TEST_F(ExportDialogRoad, AStoppedExportLeavesNoFileAndAFailedOneShowsTheFailureWithTheChoicesKept)
{
    compose(12000, true, 12.5);
    open();
    show();
    ASSERT_TRUE(choosePreset(Export::VideoTab, "MP4 H.264 / AAC"));
    fill(QStringLiteral("stopped"), out);
    QString const stopped = out + "/stopped.mp4";
    bool written = false;
    QStringList unexpected = clickExportWith({[&](QWidget* modal) {
        auto* progress = qobject_cast<TranscodingDialog*>(modal);
        // Stopped once the job has written part of the file.
        if (!progress || !QFile::exists(stopped) || QFileInfo(stopped).size() == 0)
            return false;
        written = true;
        progress->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Cancel)->click();
        return true;
    }});
    EXPECT_TRUE(unexpected.isEmpty()) << unexpected.join(", ").toStdString();
    EXPECT_TRUE(written);
    EXPECT_FALSE(QFile::exists(stopped));
    EXPECT_TRUE(dialog->isVisible());

    // A job that cannot run: the failure page, and the dialog keeps what was chosen.
    ASSERT_TRUE(choosePreset(Export::NoTab, "Test no streams"));
    fill(QStringLiteral("failed"), out);
    QStringList seen;
    unexpected = clickExportWith({resultDialog(seen)});
    EXPECT_TRUE(unexpected.isEmpty()) << unexpected.join(", ").toStdString();
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0], "Failure");
    EXPECT_FALSE(seen[1].isEmpty());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(ui().titleLineEdit->text(), "failed");
    EXPECT_EQ(dialog->presetProvider()->currentPresetId(), "Test no streams");
    EXPECT_EQ(dialog->destinationProvider()->path(), out);
}

TEST_F(ExportDialogRoad, DecliningToOverwriteReturnsToTheNameWithNothingCommitted)
{
    describe(2000, true);
    open();
    show();
    ASSERT_TRUE(choosePreset(Export::VideoTab, "MP4 H.264 / AAC"));
    fill(QStringLiteral("taken"), out);
    ASSERT_TRUE(QDir().mkpath(out));
    QFile existing(out + "/taken.mp4");
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("keep me");
    existing.close();
    ui().destination->setFocus();
    StateWatcher watcher;
    QString question;
    QStringList const unexpected = clickExportWith({[&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box || !box->button(QMessageBox::No))
            return false;
        question = box->text();
        box->button(QMessageBox::No)->click();
        return true;
    }});
    EXPECT_TRUE(unexpected.isEmpty()) << unexpected.join(", ").toStdString();
    EXPECT_EQ(question, "File \"taken.mp4\" already exists. Overwrite it?");
    EXPECT_EQ(dialog->focusWidget(), ui().titleLineEdit);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(watcher.events.isEmpty());
    EXPECT_TRUE(Settings::lastUsedPresetId().empty());
    EXPECT_TRUE(Settings::lastUsedPresetGroup().empty());
    EXPECT_EQ(Settings::lastTarget(), Settings::lastTargetDefault);
    EXPECT_TRUE(Filesystem::lastUsedOutputDirectories().isEmpty());
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), "keep me");
}

TEST_F(ExportDialogRoad, ChecksNameTheFirstProblemUnlessTheAudioCheckOverrulesIt)
{
    QString const blocked = filePath("blocked");
    {
        QFile file(blocked); // a file where a folder would have to be made
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    struct Case
    {
        char const* what;
        QString name;
        QString folder;
        char const* preset;
        bool audioClip;
        QString message; // empty: the record is filled
    } const cases[] = {
        {"nothing typed", "", "", "MP4 H.264 / AAC", true, "Output name can not be empty"},
        {"no folder", "clip", "", "MP4 H.264 / AAC", true, "Output path can not be empty"},
        {"a rejected name", "a/b", "", "MP4 H.264 / AAC", true, "Incorrect symbols in filename"},
        {"audio only without sound", "clip", out, "WAV PCM 16-bit", false,
            "Cannot export project without audio to the audio only format"},
        {"audio only without sound, nothing typed", "", "", "WAV PCM 16-bit", false,
            "Cannot export project without audio to the audio only format"},
        {"a video preset without sound", "clip", out, "MP4 H.264 / AAC", false, ""},
        {"blanks", "   ", out, "MP4 H.264 / AAC", true, ""},
        {"a folder that cannot be made, shown as typed", "clip", blocked + "/x&amp;y", "MP4 H.264 / AAC", true,
            "Can not create directory " + blocked + "/x&amp;y"},
        {"a folder the path check refuses", "clip", out + "/<b>", "MP4 H.264 / AAC", true, "Unsupported symbols"},
    };
    open();
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        describe(2000, c.audioClip);
        ASSERT_TRUE(
            choosePreset(std::string(c.preset) == "WAV PCM 16-bit" ? Export::AudioTab : Export::VideoTab, c.preset));
        fill(c.name, c.folder);
        Export::Transcoder::Data data;
        bool const filled = dialog->prepareTranscoderData(&data);
        EXPECT_EQ(filled, c.message.isEmpty());
        EXPECT_EQ(shown(ui().error), c.message);
        EXPECT_EQ(shown(dialog->sharingWidget()->findChild<QLabel*>(QStringLiteral("error"))), c.message);
        EXPECT_EQ(ui().errorFrame->property("styleHint").toString(), c.message.isEmpty() ? "noError" : "hasError");
        if (filled) {
            EXPECT_EQ(data.composition, &bareComposition);
            EXPECT_EQ(data.outputPath, out + "/" + c.name + ".mp4");
            EXPECT_EQ(data.presetProvider, dialog->presetProvider());
        } else {
            EXPECT_EQ(data.composition, nullptr);
            EXPECT_TRUE(data.outputPath.isEmpty());
        }
    }
    EXPECT_FALSE(QFileInfo::exists(blocked + "/x&amp;y"));
    EXPECT_FALSE(QFileInfo::exists(out + "/<b>"));
}

TEST_F(ExportDialogRoad, TheSummaryFollowsPresetQualityAndLength)
{
    describe(59900, true);
    open();
    show();
    Export::PresetProvider& provider = *dialog->presetProvider();
    auto range = [&] {
        Vorlix::ClientAPI::BitrateRange total = provider.bitrate(static_cast<Media::Video const*>(&timeline));
        total += provider.bitrate(static_cast<Media::Audio const*>(&timeline));
        return total;
    };
    // 59.9 s count as 59.
    ASSERT_TRUE(choosePreset(Export::VideoTab, "MP4 H.264 / AAC"));
    EXPECT_EQ(ui().labelDurationValue->text(), "00:59");
    EXPECT_EQ(ui().labelResolution->text(), "Resolution:");
    EXPECT_EQ(ui().labelSettingsValue->text(), "320x240");
    EXPECT_TRUE(ui().qualityWidget->isEnabled());
    long long const good = range().upper;
    ASSERT_EQ(range().lower, range().upper);
    EXPECT_EQ(ui().labelEstimatedSizeValue->text(), sizeText(59 * good / 8));
    QTest::mouseClick(ui().qualityBest, Qt::LeftButton);
    EXPECT_EQ(provider.quality(), Export::Best);
    long long const best = range().upper;
    EXPECT_GT(best, good);
    EXPECT_EQ(ui().labelEstimatedSizeValue->text(), sizeText(59 * best / 8));
    EXPECT_NE(ui().labelEstimatedSizeValue->text(), sizeText(59 * good / 8));

    // Audio only: its quality instead of a resolution, no quality choice; a bit-rate range shows two sizes.
    ASSERT_TRUE(choosePreset(Export::AudioTab, "MP3 192 kbps"));
    EXPECT_EQ(ui().labelResolution->text(), "Audio quality:");
    EXPECT_EQ(ui().labelSettingsValue->text(),
        Format::audioSettings(provider.sampleInfo(&timeline), range().lower, range().upper));
    EXPECT_FALSE(ui().qualityWidget->isEnabled());
    EXPECT_FALSE(ui().labelQuality->isEnabled());
    bool sawRange = false;
    for (std::string const& tag : provider.tags()) {
        provider.selectTag(tag);
        for (int row = 0; row < provider.model()->rowCount(); ++row) {
            provider.selectPreset(row);
            SCOPED_TRACE(provider.currentPresetId());
            Vorlix::ClientAPI::BitrateRange const r = range();
            if (r.lower == r.upper) {
                EXPECT_EQ(ui().labelEstimatedSizeValue->text(), sizeText(59 * r.upper / 8));
            } else {
                sawRange = true;
                EXPECT_EQ(ui().labelEstimatedSizeValue->text(),
                    sizeText(59 * r.lower / 8) + " - " + sizeText(59 * r.upper / 8));
            }
            EXPECT_EQ(dialog->sharingWidget()->findChild<QLabel*>(QStringLiteral("fileSize"))->text(),
                ui().labelEstimatedSizeValue->text());
        }
    }
    EXPECT_TRUE(sawRange);
}

TEST_F(ExportDialogRoad, ClosingTheSettingsDialogPublishesTheAdvancedSettingsEvenWhenCancelled)
{
    describe(2000, true);
    open();
    show();
    ASSERT_TRUE(choosePreset(Export::VideoTab, "MP4 H.264 / AAC"));
    AdvancedApplied applied;
    ModalDriver driver({[](QWidget* modal) {
        auto* settings = qobject_cast<ProjectSettingsDialog*>(modal);
        if (!settings)
            return false;
        settings->reject();
        return true;
    }});
    QTest::mouseClick(ui().settingsButton, Qt::LeftButton);
    EXPECT_TRUE(driver.done()) << "the settings dialog came and was cancelled";
    EXPECT_TRUE(driver.unexpected.isEmpty()) << driver.unexpected.join(", ").toStdString();
    ASSERT_EQ(applied.seen.size(), 1u);
    EXPECT_EQ(applied.seen[0].video, static_cast<Media::Video const*>(&timeline));
    EXPECT_EQ(applied.seen[0].audio, static_cast<Media::Audio const*>(&timeline));
    EXPECT_EQ(applied.seen[0].videoCodec, "h264");
    EXPECT_EQ(applied.seen[0].audioCodec, "aac");
}

TEST_F(ExportDialogRoad, TheProjectNameFillsTheNameFieldOnlyWhileTheDialogIsClosed)
{
    describe(2000, true);
    open();
    EXPECT_EQ(ui().titleLineEdit->text(), "My project");
    show();
    ui().titleLineEdit->setText("being typed");
    dialog->setProjectName("Renamed");
    EXPECT_EQ(ui().titleLineEdit->text(), "being typed");
    dialog->hide();
    dialog->setProjectName("Renamed");
    EXPECT_EQ(ui().titleLineEdit->text(), "Renamed");
}
