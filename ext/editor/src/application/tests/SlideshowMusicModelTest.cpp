// The slideshow wizard's music list model over the real slideshow controller and the engine's playback,
// composition and audio device controllers (SDL's dummy driver), with music made at test time.

#include "gui/SlideshowMaster/AudioListModel.h"

#include "PlaybackRig.h"
#include "SlideshowTestSupport.h"

#include "Composition/Details/ObjectViewBase.h"
#include "Composition/Marker.h"
#include "Media/File.h"
#include "Playback/Details/ObjectViewBase.h"
#include "Slideshow/Audio.h"
#include "Slideshow/Controller.h"
#include "Slideshow/Object.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using SlideshowTest::waitUntil;
using Links = Connection::View<Composition::Range, Media::Source<Media::Audio>>;
using Model = AudioListModel;

// The playback records that come up, and when a playing one stops.
class PlaybackWatcher : public Playback::Details::ObjectViewBase
{
public:
    explicit PlaybackWatcher(std::vector<std::string>& events)
        : PubSub::Agent("SlideshowMusicModelTest::PlaybackWatcher")
        , m_events(events)
    {
        observerAdder().subscribeAll(objectTypeName());
    }
    ~PlaybackWatcher() override { observerAdder().unsubscribeAll(objectTypeName()); }

    std::vector<Playback::Object const*> records;
    int removals = 0;

protected:
    void playbackAdded(Playback::Object const* record) override { records.push_back(record); }
    void playbackChanged(Playback::Object const* record, Playback::Object const* before) override
    {
        if (before->state == Playback::Object::Playing && record->state != Playback::Object::Playing)
            m_events.push_back("preview stopped");
    }
    void playbackRemoved(Playback::Object const*) override { ++removals; }

private:
    std::vector<std::string>& m_events;
};

// The compositions that come up: the model's preview composition among them.
class CompositionWatcher : public Composition::Details::ObjectViewBase
{
public:
    CompositionWatcher()
        : PubSub::Agent("SlideshowMusicModelTest::CompositionWatcher")
    {
        observerAdder().subscribeAll(objectTypeName());
    }
    ~CompositionWatcher() override { observerAdder().unsubscribeAll(objectTypeName()); }

    std::vector<Composition::Object const*> records;

protected:
    void compositionAdded(Composition::Object const* record) override { records.push_back(record); }
};

// Reads which sound a range is linked to, as the composition engine does.
class LinkReader : public Links
{
public:
    LinkReader()
        : PubSub::Agent("SlideshowMusicModelTest::LinkReader")
    { }
    std::set<Media::Source<Media::Audio> const*> sounds(Composition::Range const* range)
    {
        Links::addSource(range);
        return Links::connection(range);
    }
};

class MusicModelTest : public ::testing::Test, protected PlaybackTest::Controllers
{
protected:
    MusicModelTest() { show = wizard.create(); }
    ~MusicModelTest() override
    {
        model.reset();
        wizard.remove(show);
        SlideshowTest::settle();
    }

    void SetUp() override
    {
        model = std::make_unique<Model>();
        ASSERT_EQ(playbacks.records.size(), 1u);
        record = playbacks.records.front();
        ASSERT_NE(record->position, nullptr);
        ASSERT_EQ(compositions.records.size(), 1u);
        composition = compositions.records.front();
        for (Composition::Range const* range : composition->ranges) {
            if (range != composition->range)
                previewRange = range;
        }
        ASSERT_NE(previewRange, nullptr);
        EXPECT_EQ(record->state, Playback::Object::Stopped);
        EXPECT_EQ(record->audio, nullptr);
    }

    // Adds tracks of the given files and waits until each has opened or failed.
    void addTracks(std::vector<QString> const& paths, int index = -1)
    {
        std::size_t const expected = show->audios.size() + paths.size();
        for (QString const& path : paths)
            wizard.addAudio(show, path, index);
        ASSERT_TRUE(waitUntil([&] {
            if (show->audios.size() != expected)
                return false;
            for (Slideshow::Audio const* audio : show->audios) {
                if (!audio->file || audio->file->isOpening || (!audio->isBroken && audio->length == 0))
                    return false;
            }
            return true;
        }));
        SlideshowTest::settle();
    }

    QVariant role(int row, int role) const { return model->data(model->index(row), role); }
    Slideshow::Audio const* track(int index) const { return show->audios.at(std::size_t(index)); }
    QString nameOf(Slideshow::Audio const* audio) const { return audio->name ? QString(*audio->name) : QString(); }
    std::vector<QString> rowNames() const
    {
        std::vector<QString> names;
        for (int row = 0; row < model->rowCount(); ++row)
            names.push_back(role(row, Model::NameRole).toString());
        return names;
    }
    std::vector<QString> trackNames() const
    {
        std::vector<QString> names;
        for (Slideshow::Audio const* audio : show->audios)
            names.push_back(nameOf(audio));
        return names;
    }
    void change(int row, int role, QVariant const& value) { model->changeItem(model->index(row), role, value); }
    long long markerPosition() const { return record->position->position; }
    Media::Source<Media::Audio> const* linkedSound()
    {
        auto const sounds = links.sounds(previewRange);
        return sounds.size() == 1 ? *sounds.begin() : nullptr;
    }

    Slideshow::Controller slideshows;
    SlideshowTest::Wizard wizard;
    PlaybackWatcher playbacks {wizard.events};
    CompositionWatcher compositions;
    LinkReader links;
    Slideshow::Object const* show = nullptr;
    std::unique_ptr<Model> model;
    Playback::Object const* record = nullptr;
    Composition::Object const* composition = nullptr;
    Composition::Range const* previewRange = nullptr;
};

} // namespace

TEST_F(MusicModelTest, MirrorsTheTracksInTheSlideshowsOrder)
{
    addTracks({SlideshowTest::music(6.0), SlideshowTest::music(7.0)});
    QSignalSpy visible(model.get(), &Model::hasVisibleItems);
    model->setSlideshow(show);

    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->visibleRowCount(), 2);
    EXPECT_EQ(rowNames(), trackNames());
    ASSERT_FALSE(visible.isEmpty());
    EXPECT_TRUE(visible.last().at(0).toBool());
    for (int row = 0; row < 2; ++row) {
        Slideshow::Audio const* audio = track(row);
        EXPECT_EQ(role(row, Model::DurationRole).toLongLong(), audio->length);
        EXPECT_GT(audio->length, 5500);
        EXPECT_EQ(role(row, Model::StartRole).toLongLong(), 0);
        EXPECT_EQ(role(row, Model::EndRole).toLongLong(), audio->length);
        EXPECT_EQ(role(row, Model::PositionRole).toLongLong(), 0);
        EXPECT_EQ(role(row, Model::VolumeRole).toInt(), 25);
        EXPECT_TRUE(role(row, Model::ReadyRole).toBool());
        EXPECT_FALSE(role(row, Model::PlayingRole).toBool());
        EXPECT_FALSE(role(row, Model::CurrentRole).toBool());
        EXPECT_FALSE(role(row, Qt::DisplayRole).isValid());
    }
    EXPECT_FALSE(model->data(model->index(2), Model::NameRole).isValid());

    // A track the slideshow puts first takes row 0: the rows keep their places and show new content.
    QSignalSpy inserted(model.get(), &QAbstractItemModel::rowsInserted);
    QSignalSpy moved(model.get(), &QAbstractItemModel::rowsMoved);
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    addTracks({SlideshowTest::music(8.0)}, 0);
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_EQ(rowNames(), trackNames());
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted.at(0).at(1).toInt(), 2);
    EXPECT_EQ(moved.count(), 0);
    std::set<int> changedRows;
    for (auto const& arguments : changed)
        changedRows.insert(arguments.at(0).value<QModelIndex>().row());
    EXPECT_EQ(changedRows, (std::set<int> {0, 1, 2}));

    // A later reordering of the slideshow does not move the rows.
    wizard.change(show, [](Slideshow::Object& edit) { std::swap(edit.audios[0], edit.audios[2]); });
    SlideshowTest::settle();
    std::vector<QString> reordered = trackNames();
    std::swap(reordered[0], reordered[2]);
    EXPECT_EQ(rowNames(), reordered);
}

TEST_F(MusicModelTest, PreviewResumesOnlyTheCurrentRow)
{
    addTracks({SlideshowTest::music(8.0), SlideshowTest::music(9.0)});
    model->setSlideshow(show);
    ASSERT_EQ(model->rowCount(), 2);

    change(1, Model::PlayingRole, true);
    EXPECT_EQ(record->state, Playback::Object::Playing);
    EXPECT_EQ(record->audio, composition->audio);
    EXPECT_EQ(markerPosition(), 0);
    EXPECT_TRUE(role(1, Model::PlayingRole).toBool());
    EXPECT_TRUE(role(1, Model::CurrentRole).toBool());
    EXPECT_FALSE(role(0, Model::PlayingRole).toBool());
    EXPECT_FALSE(role(0, Model::CurrentRole).toBool());
    // The whole file is linked to the preview range, at the track's volume.
    Media::Source<Media::Audio> const* sound = linkedSound();
    ASSERT_NE(sound, nullptr);
    Composition::Range const* fileRange = track(1)->file->composition->range;
    EXPECT_EQ(sound->source, track(1)->file->composition->audio);
    EXPECT_EQ(sound->from, 0);
    EXPECT_EQ(sound->to, fileRange->to - fileRange->from);
    EXPECT_EQ(sound->volume, 100);
    for (Composition::Range const* range : composition->ranges) {
        EXPECT_EQ(range->from, fileRange->from);
        EXPECT_EQ(range->to, fileRange->to);
    }

    // The player moves on, and the playing row follows it.
    ASSERT_TRUE(waitUntil([&] { return role(1, Model::PositionRole).toLongLong() > 300; }, 20000));
    EXPECT_EQ(role(1, Model::PositionRole).toLongLong(), markerPosition());

    // The volume of the playing track reaches the preview at once.
    change(1, Model::VolumeRole, 30);
    EXPECT_EQ(track(1)->volume, 120);
    EXPECT_EQ(role(1, Model::VolumeRole).toInt(), 30);
    sound = linkedSound();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->volume, 120);

    change(1, Model::PositionRole, 5000);
    EXPECT_EQ(markerPosition(), 5000);
    model->stop();
    EXPECT_EQ(record->state, Playback::Object::Stopped);
    EXPECT_EQ(record->audio, nullptr);
    EXPECT_FALSE(role(1, Model::PlayingRole).toBool());
    EXPECT_TRUE(role(1, Model::CurrentRole).toBool());
    SlideshowTest::settle();
    long long const stoppedAt = role(1, Model::PositionRole).toLongLong();
    EXPECT_GE(stoppedAt, 5000);

    change(1, Model::PlayingRole, true);
    EXPECT_EQ(markerPosition(), stoppedAt);
    EXPECT_TRUE(role(1, Model::PlayingRole).toBool());

    change(0, Model::PlayingRole, true);
    EXPECT_EQ(markerPosition(), 0);
    EXPECT_EQ(role(0, Model::PositionRole).toLongLong(), 0);
    EXPECT_TRUE(role(0, Model::PlayingRole).toBool());
    EXPECT_TRUE(role(0, Model::CurrentRole).toBool());
    EXPECT_FALSE(role(1, Model::PlayingRole).toBool());
    EXPECT_FALSE(role(1, Model::CurrentRole).toBool());
    EXPECT_EQ(linkedSound()->source, track(0)->file->composition->audio);

    // A seek while stopped only moves the row; the next start of the current row begins there.
    change(0, Model::PlayingRole, false);
    SlideshowTest::settle();
    long long const before = markerPosition();
    change(0, Model::PositionRole, 3000);
    EXPECT_EQ(markerPosition(), before);
    EXPECT_EQ(role(0, Model::PositionRole).toLongLong(), 3000);
    change(0, Model::PlayingRole, true);
    EXPECT_EQ(markerPosition(), 3000);
    model->stop();
}

TEST_F(MusicModelTest, RemovingThePlayingRowStopsItFirst)
{
    addTracks({SlideshowTest::music(6.0), SlideshowTest::music(7.0), SlideshowTest::music(8.0)});
    model->setSlideshow(show);
    ASSERT_EQ(model->rowCount(), 3);
    Slideshow::Audio const* removed = track(1);
    std::vector<QString> names = trackNames();
    names.erase(names.begin() + 1);

    change(1, Model::PlayingRole, true);
    ASSERT_EQ(record->state, Playback::Object::Playing);
    wizard.events.clear();
    QSignalSpy visible(model.get(), &Model::hasVisibleItems);
    model->removeItem(model->index(1));
    SlideshowTest::settle();

    ASSERT_GE(wizard.events.size(), 2u);
    EXPECT_EQ(wizard.events.front(), "preview stopped");
    EXPECT_EQ(wizard.events.at(1), "slideshow changed");
    EXPECT_EQ(record->state, Playback::Object::Stopped);
    EXPECT_EQ(show->audios.size(), 2u);
    EXPECT_EQ(std::count(show->audios.begin(), show->audios.end(), removed), 0);
    EXPECT_EQ(rowNames(), names);
    ASSERT_FALSE(visible.isEmpty());
    EXPECT_TRUE(visible.last().at(0).toBool());

    // Removing a row that does not play leaves the preview alone.
    change(0, Model::PlayingRole, true);
    model->removeItem(model->index(1));
    SlideshowTest::settle();
    EXPECT_EQ(record->state, Playback::Object::Playing);
    EXPECT_EQ(model->rowCount(), 1);
    EXPECT_TRUE(role(0, Model::PlayingRole).toBool());
    model->stop();

    // Indexes outside the rows change nothing.
    model->removeItem(model->index(5));
    model->removeItem(QModelIndex());
    change(7, Model::PlayingRole, true);
    EXPECT_EQ(show->audios.size(), 1u);
    EXPECT_EQ(record->state, Playback::Object::Stopped);
}

TEST_F(MusicModelTest, RemoveRowsClampsTheCountAndRefusesRowsOutside)
{
    addTracks({SlideshowTest::music(6.0), SlideshowTest::music(7.0), SlideshowTest::music(8.0)});
    struct Case
    {
        int row;
        int count;
        bool result;
        int rowsLeft;
    };
    Case const cases[] = {
        {2, 10, true, 2},
        {3, 1, false, 3},
        {-1, 1, false, 3},
        {1, 1, true, 2},
        {0, 3, true, 0},
        {0, 0, false, 3},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << "removeRows(" << c.row << ", " << c.count << ")");
        model->setSlideshow(nullptr);
        model->setSlideshow(show);
        ASSERT_EQ(model->rowCount(), 3);
        QSignalSpy visible(model.get(), &Model::hasVisibleItems);
        EXPECT_EQ(model->removeRows(c.row, c.count), c.result);
        EXPECT_EQ(model->rowCount(), c.rowsLeft);
        ASSERT_EQ(visible.count(), c.result ? 1 : 0);
        if (c.result) {
            EXPECT_EQ(visible.last().at(0).toBool(), c.rowsLeft > 0);
        }
    }
    // The slideshow keeps its tracks: the rows are the model's own.
    EXPECT_EQ(show->audios.size(), 3u);
}

TEST_F(MusicModelTest, TrimsGoToTheTrackAndTheOwnerClampsThem)
{
    addTracks({SlideshowTest::music(6.0)});
    model->setSlideshow(show);
    ASSERT_EQ(model->rowCount(), 1);
    Slideshow::Audio const* audio = track(0);
    long long const length = audio->length;

    struct Case
    {
        int role;
        long long sent;
        long long start; // of the track afterwards
        long long end;
    };
    Case const cases[] = {
        {Model::StartRole, 1500, 1500, length},
        {Model::EndRole, 4000, 1500, 4000},
        {Model::EndRole, length + 5000, 1500, length},
        {Model::StartRole, -300, 0, length},
        {Model::EndRole, 1000, 0, 1000},
        {Model::StartRole, 2000, 2000, 2000},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.role == Model::StartRole ? "start " : "end ") << c.sent);
        change(0, c.role, c.sent);
        EXPECT_EQ(audio->startPosition, c.start);
        EXPECT_EQ(audio->endPosition, c.end);
        // The row shows what was sent until another shown field of the track changes.
        EXPECT_EQ(role(0, c.role).toLongLong(), c.sent);
    }
    change(0, Model::VolumeRole, 10);
    EXPECT_EQ(audio->volume, 40);
    EXPECT_EQ(role(0, Model::StartRole).toLongLong(), audio->startPosition);
    EXPECT_EQ(role(0, Model::EndRole).toLongLong(), audio->endPosition);
    // The preview plays the whole file whatever the trim.
    change(0, Model::PlayingRole, true);
    ASSERT_NE(linkedSound(), nullptr);
    EXPECT_EQ(linkedSound()->from, 0);
    EXPECT_GT(linkedSound()->to, 5500);
    model->stop();
}

TEST_F(MusicModelTest, BrokenTrackIsNotReady)
{
    addTracks({SlideshowTest::corruptFile(), SlideshowTest::music(6.0)});
    model->setSlideshow(show);
    ASSERT_EQ(model->rowCount(), 2);
    ASSERT_TRUE(track(0)->isBroken);
    EXPECT_FALSE(role(0, Model::ReadyRole).toBool());
    EXPECT_TRUE(role(1, Model::ReadyRole).toBool());
    EXPECT_EQ(role(0, Model::DurationRole).toLongLong(), 0);

    change(0, Model::PlayingRole, true);
    EXPECT_EQ(record->state, Playback::Object::Stopped);
    EXPECT_FALSE(role(0, Model::CurrentRole).toBool());
    EXPECT_EQ(linkedSound(), nullptr);
}

TEST_F(MusicModelTest, LetsGoOfASlideshowThatGoes)
{
    addTracks({SlideshowTest::music(6.0), SlideshowTest::music(7.0)});
    model->setSlideshow(show);
    ASSERT_EQ(model->rowCount(), 2);

    Slideshow::Object const* other = wizard.create();
    wizard.addAudio(other, SlideshowTest::music(8.0));
    ASSERT_TRUE(waitUntil([&] { return other->audios.size() == 1; }));
    QSignalSpy visible(model.get(), &Model::hasVisibleItems);
    model->setSlideshow(other);
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_EQ(role(0, Model::NameRole).toString(), nameOf(other->audios.front()));

    // The slideshow's owner drops it while it is bound: the rows go with it, and nothing points at it.
    wizard.remove(other);
    SlideshowTest::settle();
    EXPECT_EQ(model->rowCount(), 0);
    ASSERT_FALSE(visible.isEmpty());
    EXPECT_FALSE(visible.last().at(0).toBool());
    model->setSlideshow(show);
    EXPECT_EQ(model->rowCount(), 2);

    // Destruction withdraws the preview chain.
    model.reset();
    EXPECT_EQ(playbacks.removals, 1);
}
