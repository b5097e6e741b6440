#include "ImportBrowser.h"
#include "FilmTestSupport.h"
#include "ModalDriver.h"

#include "gui/FilmMaker/AudioPage.h"
#include "gui/FilmMaker/ThemeAudio.h"
#include "ui_AudioPage.h"

#include "EditorCollection/CollectionID.h"
#include "EditorCollection/Controller.h"
#include "EditorCollection/Messages.h"
#include "EditorCollection/View.h"
#include "FilmMaker/PlaybackController.h"
#include "Import/Object.h"
#include "Media/File.h"
#include "Settings.h"
#include "Statistics/Notifications.h"
#include "Translation/Translator.h"

#include <libApplication/Application.h>
#include <libApplication/SettingsManager.h>
#include <testsupport/TempDir.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QListView>
#include <QMimeData>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace FilmTest;
using FilmMaker::AudioPage;
using FilmMaker::SimpleAudioListModel;
using Description = SimpleAudioListModel::Description;
using Container = EditorCollection::Container<Import::Object>;

std::string const SAMPLE_MUSIC = "sample_music";

// A short MP3 of a tone; its length tells the files apart.
QString toneMp3(int index, double seconds = 1.0)
{
    return TestMedia::generate(QString("wizard-tone-%1-%2s.mp3").arg(index).arg(seconds, 0, 'f', 1),
        {"-f", "lavfi", "-i", QString("sine=frequency=%1:duration=%2").arg(300 + 40 * index).arg(seconds), "-c:a",
            "libmp3lame", "-b:a", "64k"});
}

bool copyTo(QString const& from, QString const& to)
{
    QFile::remove(to);
    return QFile::copy(from, to);
}

using Browser = ImportBrowser;

class Registrar : public PubSub::Publisher<EditorCollection::RegisterItemRequest<Import::Object>>
{
public:
    Registrar()
        : PubSub::Agent("WizardAudioPageTest::Registrar")
    { }
    void add(std::string const& tag, QString const& location, std::string const& category, int status = 0x06)
    {
        auto* item = new Import::Object;
        item->tag = tag;
        item->location = location.toStdString();
        item->kind = Import::Object::Music;
        item->category = category;
        publish(EditorCollection::RegisterItemRequest<Import::Object>(
            EditorCollection::CollectionID::IMPORTS, item, nullptr, {SAMPLE_MUSIC}, status));
    }
};

// The music requests that reach a timeline.
class AudioRequests : public PubSub::Subscriber<Film::AudioAddRequest>
{
public:
    explicit AudioRequests(Timeline::Object const* timeline)
        : PubSub::Agent("WizardAudioPageTest::AudioRequests")
        , timeline(timeline)
    {
        subscribe(timeline);
    }
    ~AudioRequests() override { unsubscribe(timeline); }
    void notify(Film::AudioAddRequest const& request) override
    {
        paths << (request.path ? QString(*request.path) : QString());
    }
    Timeline::Object const* timeline;
    QStringList paths;
};

struct Report
{
    int method;
    QString name;
    QString category;
    bool operator==(Report const& other) const
    {
        return method == other.method && name == other.name && category == other.category;
    }
};

void PrintTo(Report const& report, std::ostream* out)
{
    *out << "{" << report.method << ", " << report.name.toStdString() << ", " << report.category.toStdString() << "}";
}

class UsageReports : public PubSub::Subscriber<Statistics::FileAddedInFilmMakerNotification>
{
public:
    UsageReports()
        : PubSub::Agent("WizardAudioPageTest::UsageReports")
    {
        subscribe(Statistics::globalObject());
    }
    ~UsageReports() override { unsubscribe(Statistics::globalObject()); }
    void notify(Statistics::FileAddedInFilmMakerNotification const& n) override
    {
        EXPECT_EQ(n.fileType, Statistics::MusicFile);
        reports.push_back({int(n.addingMethod), n.musicName, n.categoryName});
    }
    std::vector<Report> reports;
};

// The page on the real import stage and media controllers, with its own settings and import catalogue.
class WizardAudioPage : public Klipwerk::Test::TempDir
{
protected:
    void SetUp() override
    {
        store = Vorlix::App::SettingsManager::AtPath(filePath("app.ini"));
        Vorlix::App::Application::SetSettingsManager(store);
        Settings::setDownloadableResourcesPath(filePath("Media Content"));
        library = Settings::downloadableResourcesPath() + Settings::stockMusicPath();
        ASSERT_TRUE(QDir().mkpath(library));
    }
    void TearDown() override
    {
        page.reset();
        Vorlix::App::Application::SetSettingsManager(nullptr);
    }

    void makePage()
    {
        page = std::make_unique<AudioPage>();
        page->resize(900, 600);
        page->setTimeline(imported());
        page->show();
        settle();
    }

    Timeline::Object const* imported() const { return import.imported(); }
    Ui_AudioPage& form() const { return page->form(); }
    AudioPage::ThemeAudioImpl& theme() const { return page->themeAudio(); }
    SimpleAudioListModel* added() const { return page->addedAudio().model(); }
    bool themeListShown() const { return form().themedStackedWidget->currentWidget() == form().themeListPage; }

    // Ten theme tracks in the library, spread over the four categories; the tags translate to "Track <n>".
    QString themeLocation(int index) const { return library + QString("Theme-%1.mp3").arg(index, 2, 10, QChar('0')); }
    static std::string themeCategory(int index)
    {
        return AudioPage::ThemeAudioImpl::categoryKeys()[index % 4].toStdString();
    }
    void registerThemes()
    {
        for (int i = 0; i < 10; ++i) {
            std::string const tag = "THEME_TRACK_" + std::to_string(i);
            Translator::registerTranslation(tag, Types::String(QString("Track %1").arg(i)));
            catalogue.add(tag, themeLocation(i), themeCategory(i));
        }
        // No theme of its own: neither waited for nor listed.
        catalogue.add("THEME_NONE", library + "Uncategorised.mp3", "");
    }
    bool writeThemes(int except = -1)
    {
        for (int i = 0; i < 10; ++i) {
            if (i != except && !copyTo(toneMp3(i), themeLocation(i)))
                return false;
        }
        return true;
    }
    std::vector<bool> expandedRows() const
    {
        std::vector<bool> rows;
        QStandardItemModel& model = theme().categoryModel();
        for (int row = 0; row < model.rowCount(); ++row)
            rows.push_back(model.item(row)->data(SimpleAudioListModel::ExpandedRole).toBool());
        return rows;
    }
    QStringList titles(SimpleAudioListModel const* model) const
    {
        QStringList result;
        for (Description const& item : model->items)
            result << item.title;
        return result;
    }
    void clickCategory(int row)
    {
        // The rows are laid out again after a header changed its height.
        settle();
        QListView* view = form().themeListView;
        QRect const rect = view->visualRect(theme().categoryModel().index(row, 0));
        QPoint const point(rect.left() + 4, rect.top() + 4);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, point);
    }
    void request(SimpleAudioListModel* model, int row, Description::PlayingState state)
    {
        model->setData(model->index(row), int(state), SimpleAudioListModel::PlayingStateRole);
    }

    std::shared_ptr<Vorlix::App::SettingsManager> store;
    QString library;
    EditorCollection::Controller<Import::Object> collections;
    Browser browser;
    Registrar catalogue;
    Runtime runtime;
    Film::Controller controller;
    FilmImport import {controller.film()};
    UsageReports usage;
    std::unique_ptr<AudioPage> page;
};

// --- the film's music ------------------------------------------------------------------------------

TEST_F(WizardAudioPage, DroppedFilesAreRequestedInOrderAndListedInTheOrderOfTheMusicTrack)
{
    QString const a = toneMp3(20, 3.0), b = toneMp3(21, 1.0), c = toneMp3(22, 2.0);
    makePage();
    AudioRequests requests(imported());
    EXPECT_EQ(form().stackedWidget->currentWidget(), form().invitationPage);

    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(a), QUrl::fromLocalFile(b), QUrl::fromLocalFile(c)});
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form().stackedWidget, &enter);
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form().stackedWidget, &drop);
    EXPECT_EQ(requests.paths, QStringList({a, b, c}));

    QSignalSpy totals(page.get(), &AudioPage::durationTextChangeRequested);
    ASSERT_TRUE(waitUntil([&] {
        return allSettled(imported()) && added()->rowCount() == 3
            && std::all_of(added()->items.begin(), added()->items.end(),
                [](Description const& item) { return item.duration > 0; });
    }));
    EXPECT_EQ(form().stackedWidget->currentWidget(), form().listPage);
    std::vector<Clip const*> const track = trackClips(imported(), TrackTypes::Music);
    ASSERT_EQ(track.size(), 3u);
    for (int row = 0; row < 3; ++row) {
        Description const& item = added()->items[std::size_t(row)];
        EXPECT_EQ(item.clip, track[std::size_t(row)]) << row;
        EXPECT_EQ(item.title, QFileInfo(QStringList({a, b, c})[row]).fileName());
        EXPECT_EQ(item.playingState, Description::Stopped);
        EXPECT_TRUE(item.hasAudio);
        EXPECT_TRUE(form().audioListView->isPersistentEditorOpen(added()->index(row)));
    }
    // About six seconds of music in all.
    ASSERT_FALSE(totals.isEmpty());
    EXPECT_EQ(totals.last().at(0).toString(), "00:00:06");
}

TEST_F(WizardAudioPage, RemovingARowErasesItsClipOnceAndStopsItFirstWhenItPlays)
{
    QString const a = toneMp3(23), b = toneMp3(24), c = toneMp3(25);
    makePage();
    page->addedAudio().addFiles({a, b, c});
    ASSERT_TRUE(waitUntil([&] { return allSettled(imported()) && added()->rowCount() == 3; }));

    // Playing the second row, then removing it as its remove button does: playback stops while the clip is
    // still on the timeline, then the clip goes, in one change.
    Clip const* playing = added()->items[1].clip;
    request(added(), 1, Description::PlayRequested);
    std::vector<bool> clipHeldAtStop;
    QObject::connect(&page->playback(), &FilmMaker::PlaybackController::stopped,
        [&](Clip const*) { clipHeldAtStop.push_back(imported()->clips.count(playing) == 1); });
    TimelineClient client(imported());
    client.states.clear();
    EXPECT_TRUE(added()->removeRows(1, 1));
    EXPECT_EQ(clipHeldAtStop, std::vector<bool>({true}));
    ASSERT_EQ(client.states.size(), 1u);
    EXPECT_EQ(client.states[0].clips.count(playing), 0u);
    EXPECT_EQ(imported()->clips.count(playing), 0u);
    ASSERT_EQ(added()->rowCount(), 2);

    // Someone else removes a clip: its row goes, the timeline changes no more than that, nothing stops.
    Clip const* other = added()->items[0].clip;
    client.states.clear();
    client.remove(other);
    EXPECT_EQ(client.states.size(), 1u);
    EXPECT_EQ(clipHeldAtStop.size(), 1u);
    ASSERT_EQ(added()->rowCount(), 1);
    EXPECT_NE(added()->items[0].clip, other);

    // The last one: the invitation comes back.
    EXPECT_TRUE(added()->removeRows(0, 1));
    settle();
    EXPECT_EQ(form().stackedWidget->currentWidget(), form().invitationPage);
    EXPECT_TRUE(trackClips(imported(), TrackTypes::Music).empty());
}

// A timeline of hand-made clips whose files report themselves opened or not.
class MusicTimeline : public Timeline::View
{
public:
    struct Entry
    {
        long long duration;
        TrackTypes::TrackType track;
        bool opened;
    };

    explicit MusicTimeline(std::vector<Entry> const& entries)
        : PubSub::Agent("WizardAudioPageTest::MusicTimeline")
    {
        Timeline::Object* timeline = &object;
        long long start = 0;
        for (Entry const& entry : entries) {
            auto& file = files.emplace_back(std::make_unique<Media::File>());
            file->isOpened = entry.opened;
            file->length = entry.duration;
            auto& clip = clips.emplace_back(std::make_unique<Timeline::Clip>());
            clip->type = Timeline::Clip::AudioClip;
            clip->file = file.get();
            Timeline::ClipTiming timing;
            timing.track = entry.track;
            timing.timestamp = start;
            timing.duration = entry.duration;
            timing.sourceDuration = entry.duration;
            start += entry.duration;
            timeline->clips[clip.get()] = timing;
        }
        this->timeline = timeline;
        Timeline::Details::ObjectViewBase::doAdd(timeline, true);
    }
    ~MusicTimeline() override { Timeline::Details::ObjectViewBase::doRemove(timeline); }

    Timeline::Object object;
    Timeline::Object const* timeline;
    std::vector<std::unique_ptr<Media::File>> files;
    std::vector<std::unique_ptr<Timeline::Clip>> clips;
};

TEST_F(WizardAudioPage, TheTotalCountsOpenedMusicOnlyAndGoesPastADay)
{
    long long const hour = 3600000;
    struct Case
    {
        std::vector<MusicTimeline::Entry> clips;
        QString text;
    };
    std::vector<Case> const cases {
        {{{20 * hour, TrackTypes::Music, true}, {5 * hour, TrackTypes::Music, true}}, "25:00:00"},
        {{{3723400, TrackTypes::Music, true}}, "01:02:03"},
        {{{10000, TrackTypes::Music, true}, {5000, TrackTypes::Music, false}, {7000, TrackTypes::MainVideo, true}},
            "00:00:10"},
        {{}, "00:00:00"},
    };
    makePage();
    for (Case const& c : cases) {
        MusicTimeline music(c.clips);
        QSignalSpy totals(page.get(), &AudioPage::durationTextChangeRequested);
        page->setTimeline(music.timeline);
        page->hide();
        page->show();
        ASSERT_FALSE(totals.isEmpty());
        EXPECT_EQ(totals.last().at(0).toString(), c.text);
        EXPECT_EQ(page->addedAudio().totalDuration(), c.text);
        // Unopened music is listed, at length 0.
        int musicClips = 0;
        for (MusicTimeline::Entry const& entry : c.clips)
            musicClips += entry.track == TrackTypes::Music ? 1 : 0;
        EXPECT_EQ(added()->rowCount(), musicClips);
        for (Description const& item : added()->items)
            EXPECT_EQ(item.duration, item.clip->file->isOpened ? item.clip->file->length : 0);
        page->setTimeline(nullptr);
    }
}

TEST_F(WizardAudioPage, PlaybackReportsMoveThePlayingRowAndItsEndResetsIt)
{
    MusicTimeline music({{2000, TrackTypes::Music, true}, {3000, TrackTypes::Music, true}});
    makePage();
    page->setTimeline(music.timeline);
    ASSERT_EQ(added()->rowCount(), 2);
    Clip const* first = added()->items[0].clip;
    Clip const* second = added()->items[1].clip;
    ASSERT_EQ(second, music.clips[1].get());
    request(added(), 1, Description::PlayRequested);
    EXPECT_EQ(page->playingListModel(), added());

    struct Case
    {
        Clip const* clip;
        long long position;
        long long end;
        Description::PlayingState state;
        long long duration;
        long long shownPosition;
    };
    Timeline::Clip stray;
    std::vector<Case> const cases {
        {second, 500, 2900, Description::Playing, 2900, 500},
        {second, 1200, 2900, Description::Playing, 2900, 1200},
        // Another clip's report, or one of a clip with no row, leaves the row as it is.
        {&stray, 100, 2900, Description::Playing, 2900, 1200},
        {second, 2900, 2900, Description::Stopped, 2900, 0},
    };
    for (Case const& c : cases) {
        page->itemPlaybackChanged(c.clip, c.position, c.end);
        Description const& row = added()->items[1];
        EXPECT_EQ(row.playingState, c.state) << c.position;
        EXPECT_EQ(row.duration, c.duration) << c.position;
        EXPECT_EQ(row.position, c.shownPosition) << c.position;
        EXPECT_EQ(added()->items[0].playingState, Description::Stopped);
        EXPECT_EQ(added()->items[0].clip, first);
    }

    page->itemPlaybackChanged(second, 700, 2900);
    ASSERT_EQ(added()->items[1].playingState, Description::Playing);
    page->itemPlaybackStopped(nullptr);
    EXPECT_EQ(added()->items[1].playingState, Description::Playing);
    page->itemPlaybackStopped(second);
    EXPECT_EQ(added()->items[1].playingState, Description::Stopped);
    page->setTimeline(nullptr);
}

TEST_F(WizardAudioPage, TheInvitationActsOnReleaseAndReportsTheClick)
{
    makePage();
    QLabel* invitation = form().invitation;
    QTest::mousePress(invitation, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    settle();
    EXPECT_TRUE(usage.reports.empty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // The release opens the audio file dialog; cancelled, it adds nothing, and the click is reported after it.
    QString title;
    ModalDriver driver({[&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog)
            return false;
        title = dialog->windowTitle();
        EXPECT_TRUE(usage.reports.empty());
        dialog->reject();
        return true;
    }});
    AudioRequests requests(imported());
    QTest::mouseRelease(invitation, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(driver.done());
    EXPECT_TRUE(driver.unexpected.isEmpty()) << driver.unexpected.join(", ").toStdString();
    EXPECT_EQ(title, "Open Audio Files");
    EXPECT_TRUE(requests.paths.isEmpty());
    EXPECT_EQ(usage.reports, std::vector<Report>({{Statistics::FilmMakerMusicWindow, QString(), QString()}}));
}

// --- theme music -----------------------------------------------------------------------------------

TEST_F(WizardAudioPage, ThemeTracksWaitForEveryFileAndAreListedByCategoryOnceOpened)
{
    enum Spoiler { Missing, OtherCase };
    for (Spoiler const spoiler : {Missing, OtherCase}) {
        SCOPED_TRACE(spoiler == Missing ? "missing" : "other case");
        page.reset();
        for (QString const& name : QDir(library).entryList(QDir::Files))
            QFile::remove(library + name);
        if (spoiler == Missing)
            registerThemes();
        ASSERT_TRUE(writeThemes(3));
        if (spoiler == OtherCase) {
            ASSERT_TRUE(copyTo(toneMp3(3), library + "theme-03.mp3"));
        }

        QElapsedTimer clock;
        clock.start();
        makePage();
        EXPECT_EQ(form().themedStackedWidget->currentWidget(), form().loaderPage);
        EXPECT_EQ(theme().categoryModel().rowCount(), 0);
        ASSERT_TRUE(copyTo(toneMp3(3), themeLocation(3)));
        // The folder is looked at again 5 s after the first check, not before.
        QTest::qWait(1500);
        EXPECT_FALSE(themeListShown());
        ASSERT_TRUE(waitUntil([&] { return themeListShown(); }, 20000));
        EXPECT_GE(clock.elapsed(), 4500);

        QStandardItemModel& categories = theme().categoryModel();
        ASSERT_EQ(categories.rowCount(), 4);
        EXPECT_EQ(expandedRows(), std::vector<bool>({true, false, false, false}));
        QStringList const keys = AudioPage::ThemeAudioImpl::categoryKeys();
        EXPECT_EQ(keys, QStringList({"CATEGORY_TRAVEL", "CATEGORY_FAMILY", "CATEGORY_ACTION", "CATEGORY_ROMANCE"}));
        for (int row = 0; row < 4; ++row) {
            EXPECT_EQ(categories.item(row)->text(), QString(Translator::translate(keys[row].toStdString())));
            EXPECT_TRUE(form().themeListView->isPersistentEditorOpen(categories.index(row, 0)));
            QStringList expected;
            for (int i = row; i < 10; i += 4)
                expected << QString("Track %1").arg(i);
            SimpleAudioListModel* list = theme().listOf(keys[row]);
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(titles(list), expected) << row;
            for (Description const& item : list->items) {
                EXPECT_EQ(item.category, keys[row]);
                EXPECT_GT(item.duration, 0);
                EXPECT_TRUE(item.hasAudio);
                EXPECT_EQ(item.clip->timeline, nullptr);
                EXPECT_EQ(QFileInfo(item.path).fileName(), QString(*item.clip->name));
            }
        }
        EXPECT_EQ(theme().fileEngines().size(), 10u);
    }
}

TEST_F(WizardAudioPage, ThemeItemsThatWillNotComeDoNotHoldTheHeadersBack)
{
    enum Catalogue { NoItems, FailedDownload, OtherTheme };
    for (Catalogue const kind : {NoItems, OtherTheme, FailedDownload}) {
        SCOPED_TRACE(kind == NoItems ? "no items" : kind == FailedDownload ? "failed download" : "other theme");
        page.reset();
        if (kind == OtherTheme) {
            // Sample music outside the four themes, whose file lies elsewhere, as the stock catalogue's.
            catalogue.add("THEME_ELSEWHERE", filePath("Elsewhere.mp3"), "sample_music");
        }
        if (kind == FailedDownload) {
            ASSERT_TRUE(copyTo(toneMp3(0), themeLocation(0)));
            Translator::registerTranslation("THEME_PRESENT", Types::String(QString("Present")));
            catalogue.add("THEME_PRESENT", themeLocation(0), themeCategory(0));
            catalogue.add("THEME_FAILED", themeLocation(1), themeCategory(1), EditorCollection::DownloadFailed);
        }
        QElapsedTimer clock;
        clock.start();
        makePage();
        ASSERT_TRUE(waitUntil([&] { return themeListShown(); }, 20000));
        EXPECT_LT(clock.elapsed(), 4000);
        ASSERT_EQ(theme().categoryModel().rowCount(), 4);
        QStringList const keys = AudioPage::ThemeAudioImpl::categoryKeys();
        EXPECT_EQ(titles(theme().listOf(keys[0])), kind == FailedDownload ? QStringList({"Present"}) : QStringList());
        for (int row = 1; row < 4; ++row)
            EXPECT_EQ(theme().listOf(keys[row])->rowCount(), 0);
    }
}

TEST_F(WizardAudioPage, ACategoryClickTogglesItCollapsesTheOthersAndStopsThemePlayback)
{
    registerThemes();
    ASSERT_TRUE(writeThemes());
    makePage();
    ASSERT_TRUE(waitUntil([&] { return themeListShown(); }));
    QSignalSpy stops(&page->playback(), &FilmMaker::PlaybackController::stopped);

    struct Step
    {
        int row;
        std::vector<bool> expanded;
    };
    std::vector<Step> const steps {{2, {false, false, true, false}}, {2, {false, false, false, false}},
        {0, {true, false, false, false}}, {3, {false, false, false, true}}};
    for (Step const& step : steps) {
        clickCategory(step.row);
        EXPECT_EQ(expandedRows(), step.expanded) << step.row;
    }

    // A theme track plays: a category click stops it.
    SimpleAudioListModel* travel = theme().listOf("CATEGORY_TRAVEL");
    request(travel, 1, Description::PlayRequested);
    EXPECT_EQ(page->playingListModel(), travel);
    int const before = stops.count();
    clickCategory(1);
    EXPECT_EQ(stops.count(), before + 1);
    EXPECT_EQ(travel->items[1].playingState, Description::Stopped);
}

TEST_F(WizardAudioPage, AThemeTrackThrownOverIsRequestedReportedAndListedUnderItsTitle)
{
    registerThemes();
    ASSERT_TRUE(writeThemes());
    makePage();
    ASSERT_TRUE(waitUntil([&] { return themeListShown(); }));
    AudioRequests requests(imported());

    SimpleAudioListModel* action = theme().listOf("CATEGORY_ACTION");
    ASSERT_EQ(titles(action), QStringList({"Track 2", "Track 6"}));
    emit action->dataChanged(action->index(1), action->index(1), {SimpleAudioListModel::ThrowOverRole});
    EXPECT_EQ(requests.paths, QStringList({themeLocation(6)}));
    EXPECT_EQ(usage.reports, std::vector<Report>({{Statistics::FilmMakerSample, "Theme-06.mp3", "CATEGORY_ACTION"}}));

    ASSERT_TRUE(waitUntil([&] { return allSettled(imported()) && added()->rowCount() == 1; }));
    EXPECT_EQ(added()->items[0].title, "Track 6");
    EXPECT_TRUE(added()->items[0].category.isEmpty());

    // While a track of the film's music plays, a category click leaves it playing.
    request(added(), 0, Description::PlayRequested);
    EXPECT_EQ(page->playingListModel(), added());
    QSignalSpy stops(&page->playback(), &FilmMaker::PlaybackController::stopped);
    clickCategory(0);
    EXPECT_EQ(stops.count(), 0);
}

} // namespace
