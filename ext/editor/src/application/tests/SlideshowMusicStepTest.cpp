// The slideshow wizard's music page offscreen: its sample list from the import catalogue and the stock music
// folder, its add requests to the real slideshow controller, its beat and minimum-duration controls, and the
// music list's row editor and drops.

#include "ImportBrowser.h"
#include "QueuedFileDialogs.h"
#include "PlaybackRig.h"
#include "SlideshowTestSupport.h"

#include "gui/SlideshowMaster/AudioListModel.h"
#include "gui/SlideshowMaster/AudioListView.h"
#include "gui/SlideshowMaster/AudioWidget.h"
#include "gui/SlideshowMaster/StepMusic.h"

#include "EditorCollection/CollectionID.h"
#include "EditorCollection/Controller.h"
#include "EditorCollection/Messages.h"
#include "EditorCollection/View.h"
#include "Import/Object.h"
#include "Settings.h"
#include "Translation/Translator.h"
#include "VComboBox.h"
#include "VLabel.h"
#include "VSliderButton.h"
#include "VTimelineSlider.h"
#include "imports/Registrator.h"

#include <testsupport/Wait.h>
#include <libApplication/Application.h>
#include <libApplication/SettingsManager.h>
#include <libVQtUi/StandardDialogs.h>
#include <testsupport/TempDir.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace {

using Container = EditorCollection::Container<Import::Object>;

bool touch(QString const& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path + ".part");
    if (!file.open(QIODevice::WriteOnly) || file.write("not really music") < 0)
        return false;
    file.close();
    QFile::remove(path);
    return QFile::rename(path + ".part", path);
}

using Browser = ImportBrowser;

class Catalogue : public PubSub::Publisher<EditorCollection::RegisterItemRequest<Import::Object>>
{
public:
    Catalogue()
        : PubSub::Agent("SlideshowMusicStepTest::Catalogue")
    { }
    void add(std::string const& tag, QString const& location, std::string const& category = Import::SAMPLE_MUSIC)
    {
        auto* item = new Import::Object;
        item->tag = tag;
        item->location = location.toStdString();
        item->kind = Import::Object::Music;
        item->category = category;
        publish(EditorCollection::RegisterItemRequest<Import::Object>(
            EditorCollection::CollectionID::IMPORTS, item, nullptr, {category}, 0x06));
    }
};

// The music requests that reach the slideshow, in order.
class AudioRequests : public PubSub::Subscriber<Slideshow::AudioAddRequest>
{
public:
    explicit AudioRequests(Slideshow::Object const* slideshow)
        : PubSub::Agent("SlideshowMusicStepTest::AudioRequests")
        , slideshow(slideshow)
    {
        subscribe(slideshow);
    }
    ~AudioRequests() override { unsubscribe(slideshow); }
    void notify(Slideshow::AudioAddRequest const& request) override
    {
        paths << (request.path ? QString(*request.path) : QString());
        positions.push_back(request.position);
    }
    Slideshow::Object const* slideshow;
    QStringList paths;
    std::vector<int> positions;
};

using Dialogs = QueuedFileDialogs;

// The page over the real slideshow controller and import catalogue, with settings and a stock music folder of
// the test's own.
class SlideshowMusicStep : public Klipwerk::Test::TempDir
{
protected:
    void SetUp() override
    {
        Vorlix::App::Application::SetSettingsManager(Vorlix::App::SettingsManager::AtPath(filePath("app.ini")));
        Settings::setDownloadableResourcesPath(filePath("Media Content"));
        library = Settings::downloadableResourcesPath() + Settings::stockMusicPath();
        ASSERT_TRUE(QDir().mkpath(library));
        dialogs = std::make_shared<Dialogs>();
        Vorlix::Gui::StandardDialogs::setBackend(dialogs);
        slideshow = wizard.create();
        ASSERT_TRUE(slideshow);
    }
    void TearDown() override
    {
        step.reset();
        wizard.remove(slideshow);
        Vorlix::Gui::StandardDialogs::setBackend(nullptr);
        Vorlix::App::Application::SetSettingsManager(nullptr);
    }

    void makeStep()
    {
        step = std::make_unique<StepMusic>(const_cast<Slideshow::Object*>(slideshow), nullptr);
        step->resize(600, 500);
        step->show();
        SlideshowTest::settle();
    }

    template <class T> T* child(char const* name) const
    {
        T* found = step->findChild<T*>(name);
        EXPECT_TRUE(found) << name;
        return found;
    }
    VComboBox* samples() const { return child<VComboBox>("vorlixTracksCombobox"); }
    QTimer* recheck() const { return child<QTimer>("sampleRecheckTimer"); }
    AudioListView* list() const { return child<AudioListView>("audioListView"); }
    QWidget* editor(int row) const
    {
        QWidget* found = list()->indexWidget(list()->model()->index(row, 0));
        EXPECT_TRUE(qobject_cast<AudioWidget*>(found)) << row;
        return found;
    }
    QStringList sampleTexts() const
    {
        QStringList texts;
        for (int i = 0; i < samples()->count(); ++i)
            texts << samples()->itemText(i);
        return texts;
    }
    QStringList sampleLocations() const
    {
        QStringList locations;
        for (int i = 0; i < samples()->count(); ++i)
            locations << samples()->itemData(i).toString();
        return locations;
    }

    bool addTrack()
    {
        std::size_t const before = slideshow->audios.size();
        step->addFiles(QStringList {SlideshowTest::music(1.0)});
        return SlideshowTest::waitUntil([&] { return slideshow->audios.size() == before + 1; });
    }
    bool removeTracks()
    {
        wizard.change(slideshow, [](Slideshow::Object& edited) { edited.audios.clear(); });
        return SlideshowTest::waitUntil([&] { return slideshow->audios.empty(); });
    }

    QString library;
    std::shared_ptr<Dialogs> dialogs;
    EditorCollection::Controller<Import::Object> collections;
    Browser browser;
    Catalogue catalogue;
    // The engine's playback, which sounds the list's preview.
    PlaybackTest::Controllers engine;
    Slideshow::Controller slideshows;
    SlideshowTest::Wizard wizard;
    Slideshow::Object const* slideshow = nullptr;
    std::unique_ptr<StepMusic> step;
};

// --- the built-in samples ------------------------------------------------------------------------

TEST_F(SlideshowMusicStep, SamplesAreOfferedByBaseNameOnceTheirFilesAreInTheStockFolder)
{
    Translator::registerTranslation("MSTEP_BEAT_OLD", Types::String("Old beat"));
    Translator::registerTranslation("MSTEP_BEAT", Types::String("Beat"));
    Translator::registerTranslation("MSTEP_CALM", Types::String("Calm"));
    Translator::registerTranslation("MSTEP_DRUMS", Types::String("Drums"));
    // Two items of one base name: the one read last is offered.
    catalogue.add("MSTEP_BEAT_OLD", library + "Beat.mp3");
    catalogue.add("MSTEP_BEAT", library + "Beat.m4a");
    catalogue.add("MSTEP_DRUMS", library + "Drums.mp3");
    catalogue.add("MSTEP_CALM", library + "Calm.mp3");
    // Not a sample, though its file is there.
    catalogue.add("MSTEP_USER", library + "Mine.mp3", Import::USER_FILES);
    ASSERT_TRUE(touch(library + "Beat.mp3"));
    ASSERT_TRUE(touch(library + "Calm.mp3"));
    ASSERT_TRUE(touch(library + "Mine.mp3"));
    makeStep();

    // In key order; the combo always shows its invitation instead of an entry.
    EXPECT_EQ(sampleTexts(), QStringList({"Beat", "Calm"}));
    EXPECT_EQ(sampleLocations(), QStringList({library + "Beat.m4a", library + "Calm.mp3"}));
    EXPECT_EQ(samples()->displayText(), "Select one of our tracks");

    // A missing file is looked for again every ten seconds; the test shortens the wait.
    ASSERT_TRUE(recheck()->isActive());
    EXPECT_EQ(recheck()->interval(), StepMusic::SAMPLE_RECHECK_MS);
    EXPECT_EQ(StepMusic::SAMPLE_RECHECK_MS, 10000);
    recheck()->setInterval(20);
    recheck()->start();
    SlideshowTest::pause(60);
    EXPECT_EQ(samples()->count(), 2);
    EXPECT_TRUE(recheck()->isActive()) << "still waiting for Drums";

    ASSERT_TRUE(touch(library + "Drums.mp3"));
    QTRY_COMPARE_WITH_TIMEOUT(samples()->count(), 3, 2000);
    EXPECT_EQ(sampleTexts(), QStringList({"Beat", "Calm", "Drums"}));
    // Every sample is there: no more rounds.
    SlideshowTest::pause(60);
    EXPECT_FALSE(recheck()->isActive());
}

TEST_F(SlideshowMusicStep, WithoutCatalogueOrMissingSamplesNothingIsOfferedAndOnlyMissingFilesAreWaitedFor)
{
    // An empty table waits for nothing.
    makeStep();
    EXPECT_EQ(samples()->count(), 0);
    EXPECT_FALSE(recheck()->isActive());
    step.reset();

    catalogue.add("MSTEP_A", library + "A.mp3");
    catalogue.add("MSTEP_B", library + "B.mp3");
    makeStep();
    EXPECT_EQ(samples()->count(), 0);
    EXPECT_TRUE(recheck()->isActive());
}

TEST_F(SlideshowMusicStep, PickingASampleRequestsItsFileEachTime)
{
    catalogue.add("MSTEP_CALM", library + "Calm.mp3");
    ASSERT_TRUE(touch(library + "Calm.mp3"));
    makeStep();
    AudioRequests requests(slideshow);
    ASSERT_EQ(samples()->count(), 1);

    QApplication::setActiveWindow(step.get());
    samples()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return samples()->hasFocus(); }, 2000));
    emit samples()->activated(0);
    emit samples()->activated(0);
    EXPECT_EQ(requests.paths, QStringList({library + "Calm.mp3", library + "Calm.mp3"}));
    EXPECT_EQ(requests.positions, std::vector<int>({-1, -1}));
    EXPECT_FALSE(samples()->hasFocus());
    // An entry that is not there has no file to add.
    step->selectVorlixSample(5);
    EXPECT_EQ(requests.paths.size(), 2);
    EXPECT_EQ(samples()->displayText(), "Select one of our tracks");
    ASSERT_TRUE(SlideshowTest::waitUntil([&] { return slideshow->audios.size() == 2; }));
}

TEST_F(SlideshowMusicStep, AudioButtonRequestsTheChosenFilesInOrderAndACancelledDialogNothing)
{
    makeStep();
    AudioRequests requests(slideshow);
    QStringList const chosen {"/music/d.mp3", "/music/a.mp3", "/music/c.wav", "/music/b.ogg"};
    dialogs->answers.push_back(chosen);
    child<QPushButton>("addAudioButton")->click();
    EXPECT_EQ(requests.paths, chosen);
    EXPECT_EQ(requests.positions, std::vector<int>({-1, -1, -1, -1}));

    child<QPushButton>("addAudioButton")->click();
    EXPECT_EQ(requests.paths.size(), 4);
    EXPECT_EQ(dialogs->captions, QStringList({"Open Audio Files", "Open Audio Files"}));
}

// --- beats and the shortest slide ------------------------------------------------------------------

TEST_F(SlideshowMusicStep, BeatQuestionIsAskedOnlyWithMusicAndTheShortestSlideOnlyWithoutNo)
{
    makeStep();
    struct Shown
    {
        bool asked; // the question and its two answers are enabled
        bool yes;
        bool no;
        bool shortest; // the minimum-duration controls are enabled
        bool stored;
    };
    auto const shown = [&] {
        QToolButton* yes = child<QToolButton>("yesBitDetectionButton");
        QToolButton* no = child<QToolButton>("noBitDetectionButton");
        bool const asked = child<QLabel>("enableBeatDetectionLabel")->isEnabled();
        EXPECT_EQ(yes->isEnabled(), asked);
        EXPECT_EQ(no->isEnabled(), asked);
        bool const shortest = child<QLabel>("shortestSlideLabel")->isEnabled();
        EXPECT_EQ(child<QLabel>("minSlideDurationLabel")->isEnabled(), shortest);
        EXPECT_EQ(child<QTimeEdit>("minSlideDuration")->isEnabled(), shortest);
        return Shown {asked, yes->isChecked(), no->isChecked(), shortest, slideshow->adjustSlidesToBeats};
    };
    auto const click = [&](char const* name) {
        QTest::mouseClick(child<QToolButton>(name), Qt::LeftButton);
        SlideshowTest::settle();
    };
    auto const expect = [&](char const* when, Shown const& want) {
        SCOPED_TRACE(when);
        Shown const got = shown();
        EXPECT_EQ(got.asked, want.asked);
        EXPECT_EQ(got.yes, want.yes);
        EXPECT_EQ(got.no, want.no);
        EXPECT_EQ(got.shortest, want.shortest);
        EXPECT_EQ(got.stored, want.stored);
    };

    // Although the model's answer is yes, no button shows a check without music.
    expect("no track", {false, false, false, false, true});
    click("noBitDetectionButton");
    expect("clicked while disabled", {false, false, false, false, true});
    ASSERT_TRUE(addTrack());
    expect("first track", {true, true, false, true, true});
    click("noBitDetectionButton");
    expect("No", {true, false, true, false, false});
    click("yesBitDetectionButton");
    expect("Yes", {true, true, false, true, true});
    click("noBitDetectionButton");
    ASSERT_TRUE(removeTracks());
    // The answer stays stored while it cannot be shown.
    expect("last track removed", {false, false, false, false, false});
    ASSERT_TRUE(addTrack());
    expect("music again", {true, false, true, false, false});
}

TEST_F(SlideshowMusicStep, MinimumDurationIsStoredAtLeastTenMillisecondsAndShownWithoutBeingSentBack)
{
    makeStep();
    auto* edit = child<QTimeEdit>("minSlideDuration");
    EXPECT_EQ(edit->displayFormat(), "HH:mm:ss.zzz");
    EXPECT_EQ(edit->text(), "00:00:02.000");

    edit->setTime(QTime(0, 0, 3, 250));
    EXPECT_EQ(slideshow->slideMinDuration, 3250);
    edit->setTime(QTime(0, 0));
    EXPECT_EQ(slideshow->slideMinDuration, 10);
    EXPECT_EQ(edit->text(), "00:00:00.010");

    // A change from elsewhere is shown and not answered with another change.
    wizard.changes.clear();
    wizard.change(slideshow, [](Slideshow::Object& edited) { edited.slideMinDuration = 61500; });
    EXPECT_EQ(edit->text(), "00:01:01.500");
    EXPECT_EQ(wizard.changes.size(), 1u);
    EXPECT_EQ(slideshow->slideMinDuration, 61500);
}

// --- the music list ----------------------------------------------------------------------------------

TEST_F(SlideshowMusicStep, EveryTrackGetsARowEditorThatEditsItsTrack)
{
    makeStep();
    ASSERT_TRUE(addTrack());
    ASSERT_TRUE(addTrack());
    ASSERT_EQ(list()->model()->rowCount(), 2);
    for (int row = 0; row < 2; ++row)
        EXPECT_TRUE(list()->isPersistentEditorOpen(list()->model()->index(row, 0))) << row;

    // The second row's volume control at half way: 200 percent.
    Slideshow::Audio const* second = slideshow->audios.at(1);
    editor(1)->findChild<VSliderButton*>("volumeButton")->slider()->setValue(50);
    EXPECT_EQ(second->volume, 200);

    editor(0)->findChild<QToolButton*>("deleteButton")->click();
    ASSERT_TRUE(SlideshowTest::waitUntil([&] { return slideshow->audios.size() == 1; }));
    EXPECT_EQ(slideshow->audios.front(), second);
    EXPECT_EQ(list()->model()->rowCount(), 1);
}

TEST_F(SlideshowMusicStep, HidingThePageStopsThePreview)
{
    makeStep();
    ASSERT_TRUE(addTrack());
    QModelIndex const row = list()->model()->index(0, 0);
    ASSERT_TRUE(SlideshowTest::waitUntil([&] { return row.data(AudioListModel::ReadyRole).toBool(); }));
    auto* play = editor(0)->findChild<QToolButton*>("playButton");
    ASSERT_TRUE(play->isEnabled());
    play->click();
    ASSERT_TRUE(SlideshowTest::waitUntil([&] { return row.data(AudioListModel::PlayingRole).toBool(); }));
    EXPECT_TRUE(editor(0)->findChild<VTimelineSlider*>("timeSlider")->isVisible());

    // As the wizard does when it turns to another step.
    step->hide();
    EXPECT_TRUE(SlideshowTest::waitUntil([&] { return !row.data(AudioListModel::PlayingRole).toBool(); }));
}

// --- drops on the list -----------------------------------------------------------------------------------

// Drags the files over the list and drops them; whether the drop was accepted.
bool dropOn(AudioListView* view, QStringList const& paths)
{
    QMimeData mime;
    QList<QUrl> urls;
    for (QString const& path : paths)
        urls << QUrl::fromLocalFile(path);
    mime.setUrls(urls);
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &enter);
    bool const entered = enter.isAccepted();
    QDragMoveEvent move(QPoint(12, 12), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
    EXPECT_EQ(move.isAccepted(), entered);
    QDropEvent dropped(QPointF(12, 12), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &dropped);
    EXPECT_EQ(dropped.isAccepted(), entered);
    if (entered) {
        EXPECT_EQ(dropped.dropAction(), Qt::CopyAction);
    }
    return entered;
}

TEST_F(SlideshowMusicStep, OnlyDroppedMusicFilesAreRequestedAndDroppedFoldersAreWalked)
{
    QString const folder = filePath("album");
    for (QString const name : {"01 intro.mp3", "02 song.wav", "cover.png", "notes.txt"})
        ASSERT_TRUE(touch(folder + "/" + name));
    QString const loose = filePath("single.mp3");
    QString const picture = filePath("photo.jpg");
    ASSERT_TRUE(touch(loose));
    ASSERT_TRUE(touch(picture));
    makeStep();
    AudioRequests requests(slideshow);
    AudioListView* view = list();

    ASSERT_TRUE(dropOn(view, {folder}));
    QStringList fromFolder = requests.paths;
    fromFolder.sort();
    EXPECT_EQ(fromFolder, QStringList({folder + "/01 intro.mp3", folder + "/02 song.wav"}));

    requests.paths.clear();
    ASSERT_TRUE(dropOn(view, {picture, loose}));
    EXPECT_EQ(requests.paths, QStringList({loose}));

    requests.paths.clear();
    EXPECT_FALSE(dropOn(view, {picture}));
    EXPECT_TRUE(requests.paths.isEmpty());
}

// --- the row editor ---------------------------------------------------------------------------------

struct Row
{
    QString name = "song.mp3";
    qlonglong duration = 60000;
    qlonglong position = 0;
    qlonglong start = 0;
    qlonglong end = 60000;
    int volume = 25;
    bool playing = false;
    bool current = false;
    bool ready = true;
};

// One editor over a plain item model that holds the row's roles, as the music list model gives them.
class AudioRowEditor : public ::testing::Test
{
protected:
    AudioRowEditor()
    {
        model.appendRow(new QStandardItem);
        show(Row {});
        editor = new AudioWidget(model.index(0, 0), &host);
        host.resize(600, 63);
        editor->resize(600, 63);
        host.show();
        editor->updateView();
    }

    void show(Row const& row)
    {
        QStandardItem* item = model.item(0);
        item->setData(row.name, AudioListModel::NameRole);
        item->setData(row.duration, AudioListModel::DurationRole);
        item->setData(row.position, AudioListModel::PositionRole);
        item->setData(row.volume, AudioListModel::VolumeRole);
        item->setData(row.playing, AudioListModel::PlayingRole);
        item->setData(row.current, AudioListModel::CurrentRole);
        item->setData(row.ready, AudioListModel::ReadyRole);
        item->setData(row.start, AudioListModel::StartRole);
        item->setData(row.end, AudioListModel::EndRole);
        if (editor)
            editor->updateView();
    }

    template <class T> T* child(char const* name) const
    {
        T* found = editor->findChild<T*>(name);
        EXPECT_TRUE(found) << name;
        return found;
    }
    QCheckBox* left() const { return child<QCheckBox>("leftBorderButton"); }
    QCheckBox* right() const { return child<QCheckBox>("rightBorderButton"); }
    VTimelineSlider* slider() const { return child<VTimelineSlider>("timeSlider"); }
    QString durationText() const { return child<VLabel>("duration")->originalText(); }

    // The values sent for a role, in order.
    std::vector<qlonglong> sent(int role) const
    {
        std::vector<qlonglong> values;
        for (QList<QVariant> const& change : *spy) {
            EXPECT_EQ(change.at(0).value<QModelIndex>(), model.index(0, 0));
            if (change.at(1).toInt() == role)
                values.push_back(change.at(2).toLongLong());
        }
        return values;
    }

    // Forgets what was sent so far.
    void spyChanges() { spy = std::make_unique<QSignalSpy>(editor, &AudioWidget::changeRequested); }

    QStandardItemModel model;
    QWidget host;
    AudioWidget* editor = nullptr;
    std::unique_ptr<QSignalSpy> spy;
};

TEST_F(AudioRowEditor, ShowsNameTrimmedLengthAndPreviewControlsOnlyOnTheCurrentRow)
{
    struct Case
    {
        char const* what;
        Row row;
        char const* length;
        bool previewControls;
        bool leftChecked;
        bool rightChecked;
    };
    Row trimmed;
    trimmed.start = 12500;
    trimmed.end = 50000;
    trimmed.current = true;
    Row unready;
    unready.ready = false;
    unready.duration = 3725000;
    unready.end = 3725000;
    Row current;
    current.current = true;
    for (Case const& c : {Case {"new row", Row {}, "01:00", false, false, false},
             Case {"trimmed, current", trimmed, "00:37", true, true, true},
             Case {"not ready, over an hour", unready, "01:02:05", false, false, false},
             Case {"current, untrimmed", current, "01:00", true, false, false}}) {
        SCOPED_TRACE(c.what);
        show(c.row);
        EXPECT_EQ(child<VLabel>("name")->originalText(), "song.mp3");
        EXPECT_EQ(durationText(), c.length);
        EXPECT_EQ(child<QToolButton>("playButton")->isEnabled(), c.row.ready);
        EXPECT_EQ(slider()->isVisible(), c.previewControls);
        EXPECT_EQ(left()->isEnabled(), c.previewControls);
        EXPECT_EQ(right()->isEnabled(), c.previewControls);
        EXPECT_EQ(left()->isChecked(), c.leftChecked);
        EXPECT_EQ(right()->isChecked(), c.rightChecked);
    }
}

TEST_F(AudioRowEditor, PlayButtonAsksForTheOtherStateAndTheStyleFollowsThePlaying)
{
    spyChanges();
    auto* play = child<QToolButton>("playButton");
    EXPECT_EQ(play->property("action").toString(), AudioWidget::ACTION_PLAY);
    EXPECT_FALSE(editor->property("playing").toBool());
    play->click();

    Row playing;
    playing.playing = true;
    playing.current = true;
    show(playing);
    EXPECT_EQ(play->property("action").toString(), AudioWidget::ACTION_STOP);
    EXPECT_TRUE(editor->property("playing").toBool());
    play->click();

    ASSERT_EQ(spy->size(), 2);
    EXPECT_EQ(spy->at(0).at(1).toInt(), int(AudioListModel::PlayingRole));
    EXPECT_EQ(spy->at(0).at(2), QVariant(true));
    EXPECT_EQ(spy->at(1).at(2), QVariant(false));

    QSignalSpy removals(editor, &AudioWidget::removeRequested);
    child<QToolButton>("deleteButton")->click();
    ASSERT_EQ(removals.size(), 1);
    EXPECT_EQ(removals[0].at(0).value<QModelIndex>(), model.index(0, 0));
}

TEST_F(AudioRowEditor, VolumeControlCoversFourHundredPercentAndModelValuesAreNotSentBack)
{
    auto* volume = child<VSliderButton>("volumeButton");
    // A track at 100 percent.
    EXPECT_EQ(volume->slider()->value(), 25);
    spyChanges();
    Row louder;
    louder.volume = 40;
    show(louder);
    EXPECT_EQ(volume->slider()->value(), 40);
    EXPECT_TRUE(spy->isEmpty());

    for (auto const& [value, tip] : std::vector<std::pair<int, QString>> {{50, "200%"}, {0, "0%"}, {100, "400%"}}) {
        volume->slider()->setValue(value);
        EXPECT_EQ(volume->slider()->toolTip(), tip);
    }
    EXPECT_EQ(sent(AudioListModel::VolumeRole), std::vector<qlonglong>({50, 0, 100}));
}

TEST_F(AudioRowEditor, PositionFromTheModelMovesTheSliderAndOnlyUserMovesSeek)
{
    Row row;
    row.current = true;
    row.playing = true;
    row.position = 30000;
    spyChanges();
    show(row);
    EXPECT_EQ(slider()->time(), 30000);
    row.position = 45000;
    show(row);
    EXPECT_EQ(slider()->value(), 750);
    EXPECT_TRUE(spy->isEmpty());

    slider()->setValue(100);
    EXPECT_EQ(sent(AudioListModel::PositionRole), std::vector<qlonglong>({6000}));
}

TEST_F(AudioRowEditor, TrimsTakeThePreviewPositionAndCrossingTrimsResetBoth)
{
    struct Case
    {
        char const* what;
        qlonglong endAt; // preview position when the end is trimmed
        bool kept;
        std::vector<qlonglong> starts;
        std::vector<qlonglong> ends;
    };
    // The slider has 1000 steps over the minute: 12.5 s lies on step 208, which is 12.48 s.
    for (Case const& c :
        {Case {"end after start", 50000, true, {12480}, {49980}}, Case {"end at start", 12500, true, {12480}, {12480}},
            Case {"end before start", 5000, false, {12480, 0}, {60000, 60000}}}) {
        SCOPED_TRACE(c.what);
        Row row;
        row.current = true;
        row.position = 12500;
        show(row);
        spyChanges();
        left()->click();
        EXPECT_TRUE(left()->isChecked());
        // The model stores the start; the label shows what is left.
        row.start = sent(AudioListModel::StartRole).back();
        show(row);
        EXPECT_EQ(durationText(), "00:47");

        row.position = c.endAt;
        show(row);
        right()->click();
        EXPECT_EQ(left()->isChecked(), c.kept);
        EXPECT_EQ(right()->isChecked(), c.kept);
        EXPECT_EQ(sent(AudioListModel::StartRole), c.starts);
        EXPECT_EQ(sent(AudioListModel::EndRole), c.ends);

        // Back to an untrimmed row for the next case.
        show(Row {});
    }
}

TEST_F(AudioRowEditor, UncheckingATrimGivesBackTheWholeTrack)
{
    Row row;
    row.current = true;
    row.position = 20000;
    show(row);
    spyChanges();
    right()->click();
    right()->click();
    left()->click();
    left()->click();
    EXPECT_EQ(sent(AudioListModel::EndRole), std::vector<qlonglong>({19980, 60000}));
    EXPECT_EQ(sent(AudioListModel::StartRole), std::vector<qlonglong>({19980, 0}));
}

} // namespace
