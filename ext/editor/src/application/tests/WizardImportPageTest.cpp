// The film maker's import page: its add buttons on fake file dialogs feeding the real import stage, its delete
// button, and the total it reports for the main-track clips of its timeline.

#include "QueuedFileDialogs.h"
#include "FilmTestSupport.h"

#include "gui/FilmMaker/ImportPage.h"

#include "FilmMaker/ClipCollectionScene.h"
#include "FilmMaker/ClipCollectionWidget.h"

#include "Filesystem.h"
#include "Media/File.h"

#include <libApplication/Application.h>
#include <libApplication/SettingsManager.h>
#include <libVQtUi/StandardDialogs.h>
#include <testsupport/TempDir.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

namespace {

using namespace FilmTest;
using FilmMaker::ImportPage;

using Dialogs = QueuedFileDialogs;

// The main-track clip names of a timeline in timestamp order.
QStringList mainTrackNames(Timeline::Object const* timeline)
{
    QStringList names;
    for (auto const& [start, clip] : timeline->trackTiming(TrackTypes::MainVideo))
        names << (clip->name ? QString(*clip->name) : QString());
    return names;
}

class WizardImportPageTest : public Klipwerk::Test::TempDir
{
protected:
    void SetUp() override
    {
        Vorlix::App::Application::SetSettingsManager(Vorlix::App::SettingsManager::AtPath(filePath("app.ini")));
        dialogs = std::make_shared<Dialogs>();
        Vorlix::Gui::StandardDialogs::setBackend(dialogs);
        page = std::make_unique<ImportPage>();
        page->resize(800, 500);
    }

    void TearDown() override
    {
        page.reset();
        Vorlix::Gui::StandardDialogs::setBackend(nullptr);
        Vorlix::App::Application::SetSettingsManager(nullptr);
    }

    QToolButton* button(char const* name) const { return page->findChild<QToolButton*>(name); }

    QString touch(QString const& relative)
    {
        QString const full = filePath(relative);
        QDir().mkpath(QFileInfo(full).absolutePath());
        QFile file(full);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return full;
    }

    std::shared_ptr<Dialogs> dialogs;
    std::unique_ptr<ImportPage> page;
};

// The real import stage takes the page's requests; the empty files fail to open and stay as broken placeholders.
TEST_F(WizardImportPageTest, AddButtonsAskTheImportStageForTheChosenVideosAndPictures)
{
    Runtime runtime;
    Film::Controller controller;
    FilmImport import(controller.film());
    page->setTimeline(import.imported());
    page->show();

    QString const folder = filePath("shoot");
    QString const movie = touch("shoot/A.MP4");
    QString const picture = touch("shoot/sub/b.jpg");
    touch("shoot/c.mp3");
    touch("shoot/readme");
    QStringList const listed = Filesystem::parseDirectory(folder);
    ASSERT_TRUE(listed.contains(filePath("shoot/c.mp3"))) << "the folder dialog lists music too";

    struct Case
    {
        char const* button;
        QStringList answer;
        QString caption;
        QStringList added; // names on the main track afterwards
    };
    Case const cases[] = {
        {"buttonAddFolder", {folder}, "Open Folder", {}},
        {"buttonAddFolder", {}, "Open Folder", {}}, // cancelled
        {"buttonAddFile", {filePath("x/odd.mp3"), movie}, "Open Media Files", {"odd.mp3", "A.MP4"}},
        {"buttonAddFile", {}, "Open Media Files", {}},
    };
    // The folder's own order, music and files without a suffix left out.
    QStringList fromFolder;
    for (QString const& path : listed) {
        if (path == movie || path == picture)
            fromFolder << QFileInfo(path).fileName();
    }
    ASSERT_EQ(fromFolder.size(), 2);
    QStringList expected;
    for (Case const& c : cases) {
        dialogs->captions.clear();
        dialogs->answers = {c.answer};
        if (c.answer.isEmpty())
            dialogs->answers.clear();
        QTest::mouseClick(button(c.button), Qt::LeftButton);
        expected << (QString(c.button) == "buttonAddFolder" && !c.answer.isEmpty() ? fromFolder : c.added);
        ASSERT_TRUE(waitUntil([&] { return mainTrackNames(import.imported()) == expected; }))
            << c.button << ": " << mainTrackNames(import.imported()).join(", ").toStdString();
        EXPECT_EQ(dialogs->captions, QStringList {c.caption}) << c.button;
    }
    // The page's tiles follow the stage's timeline.
    auto* collection = page->findChild<FilmMaker::ClipCollectionWidget*>("clipCollection");
    ASSERT_NE(collection, nullptr);
    EXPECT_EQ(collection->property("styleHint").toString(), "slideCollectionWidget");
    for (auto const& [clip, timing] : import.imported()->clips)
        EXPECT_NE(collection->scene()->itemOf(clip), nullptr);
    page->setTimeline(nullptr);
}

TEST_F(WizardImportPageTest, DeleteButtonFollowsTheSelection)
{
    Runtime runtime;
    Film::Controller controller;
    FilmImport import(controller.film());
    page->setTimeline(import.imported());
    page->show();
    QString const a = touch("a.mp4");
    QString const b = touch("b.png");
    page->clipCollection()->addFiles({a, b});
    ASSERT_TRUE(waitUntil([&] { return import.imported()->clips.size() == 2; }));

    QToolButton* remove = button("deleteButton");
    EXPECT_FALSE(remove->isEnabled());
    FilmMaker::ClipCollectionScene* scene = page->clipCollection()->scene();
    Clip const* first = import.imported()->trackTiming(TrackTypes::MainVideo).begin()->second;
    scene->itemOf(first)->setSelected(true);
    EXPECT_TRUE(remove->isEnabled());
    QTest::mouseClick(remove, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return import.imported()->clips.size() == 1; }));
    EXPECT_EQ(mainTrackNames(import.imported()), QStringList {"b.png"});
    EXPECT_FALSE(remove->isEnabled());

    page->clipCollection()->selectAll();
    EXPECT_TRUE(remove->isEnabled());
    scene->clearSelection();
    EXPECT_FALSE(remove->isEnabled());
    page->setTimeline(nullptr);
}

// Owns a timeline for the totals.
class Owner : public Timeline::View
{
public:
    Owner()
        : PubSub::Agent("WizardImportPageTest::Owner")
    {
        Message::View<Timeline::Object>::doAdd(m_timeline, true);
    }
    ~Owner() override { Message::View<Timeline::Object>::forget(m_timeline); }
    Timeline::Object const* timeline() const { return m_timeline; }
    void edit(std::function<void(Timeline::Object&)> const& change)
    {
        auto chain = Message::View<Timeline::Object>::change(m_timeline);
        change(*chain);
    }

private:
    Timeline::Object m_object;
    Timeline::Object* m_timeline = &m_object;
};

TEST_F(WizardImportPageTest, TotalCountsOpenedMainTrackVideosOnly)
{
    struct Entry
    {
        TrackTypes::TrackType track;
        long long duration;
        bool opened = true;
        bool broken = false;
        bool unlimited = false;
    };
    struct Case
    {
        char const* name;
        std::vector<Entry> clips;
        QString text;
    };
    using namespace TrackTypes;
    Case const cases[] = {
        {"video and picture", {{MainVideo, 10000}, {MainVideo, 4000, true, false, true}}, "00:00:10"},
        {"other tracks", {{MainVideo, 10000}, {VideoAudio, 50000}, {Music, 70000}}, "00:00:10"},
        {"broken and opening", {{MainVideo, 10000, true, true}, {MainVideo, 20000, false}}, "00:00:00"},
        {"1 h 2 min 3 s", {{MainVideo, 3723000}}, "01:02:03"},
        {"1 h 2 min 3.9 s", {{MainVideo, 3000000}, {MainVideo, 723900}}, "01:02:03"},
        {"25 h", {{MainVideo, 90000000}}, "25:00:00"},
    };
    QSignalSpy texts(page.get(), &ImportPage::durationTextChangeRequested);
    for (Case const& c : cases) {
        Owner owner;
        std::vector<std::unique_ptr<Media::File>> files;
        std::vector<std::unique_ptr<Clip>> clips;
        page->setTimeline(owner.timeline());
        texts.clear();
        owner.edit([&](Timeline::Object& timeline) {
            long long start = 0;
            for (Entry const& entry : c.clips) {
                files.push_back(std::make_unique<Media::File>());
                files.back()->isOpened = entry.opened;
                files.back()->isOpening = !entry.opened;
                clips.push_back(std::make_unique<Clip>());
                Clip& clip = *clips.back();
                clip.type = Clip::VideoClip;
                clip.file = files.back().get();
                clip.broken = entry.broken;
                clip.unlimitedDuration = entry.unlimited;
                clip.sourceDuration = entry.duration;
                Timeline::ClipTiming timing;
                timing.track = entry.track;
                timing.timestamp = start;
                timing.duration = entry.duration;
                timing.sourceDuration = entry.duration;
                start += entry.duration;
                timeline.clips[&clip] = timing;
            }
        });
        ASSERT_FALSE(texts.isEmpty()) << c.name;
        EXPECT_EQ(texts.last().at(0).toString(), c.text) << c.name;
        // Shown again, the page tells the same text.
        page->show();
        EXPECT_EQ(texts.last().at(0).toString(), c.text) << c.name;
        page->hide();
        // Without a timeline the total is nothing.
        page->setTimeline(nullptr);
        texts.clear();
        page->show();
        ASSERT_FALSE(texts.isEmpty()) << c.name;
        EXPECT_EQ(texts.last().at(0).toString(), "00:00:00") << c.name;
        page->hide();
    }
}

} // namespace
