#include "TimelineBusRecorder.h"
#include "TimelineSceneTestSupport.h"

#include "../../logic/tests/TimelineMediaRig.h"
#include "../../util/tests/DragData.h"

#include "Timeline/ClipIndicators.h"
#include "Timeline/TrackHeaderItem.h"

#include "Composition/BaseController.h"
#include "Composition/Marker.h"
#include "Composition/Object.h"
#include "Effect/Crop.h"
#include "Import/Object.h"
#include "MimeUtils.h"
#include "Overlay/Preset.h"
#include "Resource/Controller.h"
#include "Selection/Set.h"
#include "Transition/Object.h"


#include <libApplication/Application.h>
#include <libApplication/CustomizationManager.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QGraphicsSceneDragDropEvent>
#include <QSignalSpy>
#include <QTest>

namespace {

using namespace TimelineSceneTest;
using Klipwerk::Test::archiveBytes;
using Klipwerk::Test::dragOf;

class DropFixture : public SceneFixture
{
protected:
    DropFixture()
    {
        widget.setSupportedFileExtensions({"*.mp4", "*.png"}, {"*.wav", "*.mp3"});
        widget.view()->setPlaceholderLineColor(QColor(250, 20, 30));
        widget.view()->setPlaceholderLineWidth(3);
        widget.show();
        settle();
    }

    TimelineScene* scene() const { return widget.scene(); }

    // A drag event as the view hands it to the scene.
    bool send(QEvent::Type type, QMimeData const* data, QPointF const& at)
    {
        QGraphicsSceneDragDropEvent event(type);
        event.setScenePos(at);
        event.setScreenPos(widget.view()->viewport()->mapToGlobal(widget.view()->mapFromScene(at)));
        event.setMimeData(data);
        event.setPossibleActions(Qt::CopyAction | Qt::MoveAction);
        event.setProposedAction(Qt::MoveAction);
        event.setWidget(widget.view()->viewport());
        QApplication::sendEvent(scene(), &event);
        if (event.isAccepted()) {
            EXPECT_EQ(event.dropAction(), Qt::CopyAction);
        }
        return event.isAccepted();
    }
    bool enter(QMimeData const* data, QPointF const& at = {}) { return send(QEvent::GraphicsSceneDragEnter, data, at); }
    bool move(QMimeData const* data, QPointF const& at) { return send(QEvent::GraphicsSceneDragMove, data, at); }
    bool drop(QMimeData const* data, QPointF const& at) { return send(QEvent::GraphicsSceneDrop, data, at); }

    // A point at a time on a track's band.
    QPointF on(TrackType track, double time) const
    {
        return QPointF(time, scene()->trackInfo(track).header->sceneBoundingRect().center().y());
    }

    // Where the line stands after a move, or nothing when it is hidden.
    std::optional<std::pair<TrackType, qint64>> lineAfterMove(QMimeData const* data, QPointF const& at)
    {
        scene()->placeholderLine()->hide();
        move(data, at);
        auto* line = scene()->placeholderLine();
        if (!line->isVisible())
            return std::nullopt;
        return std::make_pair(line->track(), line->position());
    }

    static std::unique_ptr<QMimeData> urls(QStringList const& paths)
    {
        auto data = std::make_unique<QMimeData>();
        MimeUtils::packFiles(data.get(), paths);
        return data;
    }

    static std::unique_ptr<QMimeData> archived(Serialize::ISerializable const* object, QString const& format)
    {
        return dragOf(format, archiveBytes(object));
    }

    static std::unique_ptr<QMimeData> presetDrag(int type, std::string const& tag)
    {
        Overlay::Preset preset;
        preset.type = type;
        preset.tag = tag;
        return archived(&preset, Overlay::Preset::mimeType);
    }

    BusRecorder bus;
};

using Line = std::optional<std::pair<TrackType, qint64>>;

TEST_F(DropFixture, EnterRefusesWhatTheTimelineCannotTake)
{
    Transition::Object transition;
    auto const transitionData = archived(&transition, Transition::Object::mimeType);
    Effect::Crop crop;
    auto const videoEffect = archived(&crop, Effect::Object::videoMimeType);
    auto const audioEffect = archived(&crop, Effect::Object::audioMimeType);
    QSignalSpy focus(scene(), &TimelineScene::focusRequested);

    EXPECT_FALSE(enter(transitionData.get())) << "no main clip to attach it to";
    EXPECT_FALSE(enter(videoEffect.get()));
    EXPECT_TRUE(enter(presetDrag(1, "t").get()));
    EXPECT_TRUE(enter(urls({"/media/a.mp4"}).get()));
    EXPECT_FALSE(enter(urls({"/media/notes.txt"}).get()));
    EXPECT_FALSE(enter(urls({"/media/a.mp4", "/media/pack.vpack"}).get())) << "content packages go elsewhere";
    Vorlix::App::Application::SetCustomizationManager(std::make_shared<Vorlix::App::CustomizationManager>(
        std::map<std::string, std::string> {{"ProjectFileExtension", "klwp"}}));
    EXPECT_FALSE(enter(urls({"/media/a.mp4", "/media/p.klwp"}).get())) << "projects go elsewhere";
    EXPECT_TRUE(enter(urls({"/media/a.mp4"}).get()));
    Vorlix::App::Application::SetCustomizationManager(nullptr);
    EXPECT_EQ(focus.count(), 8);

    put({{makeClip(), timing(MainVideo, 0, 4000)}});
    EXPECT_TRUE(enter(transitionData.get()));
    EXPECT_TRUE(enter(videoEffect.get()));
    EXPECT_FALSE(enter(audioEffect.get())) << "no audio clip";
}

TEST_F(DropFixture, ThePlaceholderLineFollowsEachKindsTracks)
{
    auto const video = urls({"/media/a.mp4"});
    auto const music = urls({"/media/song.mp3"});
    auto const title = presetDrag(1, "t");
    Transition::Object transition;
    auto const transitionData = archived(&transition, Transition::Object::mimeType);

    EXPECT_TRUE(move(video.get(), on(MainVideo, 700)));
    EXPECT_FALSE(scene()->placeholderLine()->isVisible()) << "without a marker files show no line";

    Clip* song = makeClip(Clip::AudioClip);
    put({{song, timing(Music, 0, 3000)}});
    ASSERT_NE(timeline->composition, nullptr);
    ASSERT_NE(timeline->composition->marker, nullptr);
    enter(video.get());
    EXPECT_EQ(lineAfterMove(video.get(), on(OverlayVideo, 700)), Line({MainVideo, 0})) << "empty main track";
    enter(title.get());
    EXPECT_EQ(lineAfterMove(title.get(), on(Titles, 900)), Line({MainVideo, 0}));

    Clip* a = makeClip();
    Clip* b = makeClip();
    Clip* voice = makeClip(Clip::AudioClip);
    // The linked audio track shows, and takes drops, once it holds a clip.
    put({{a, timing(MainVideo, 0, 4000)}, {b, timing(MainVideo, 4000, 4000)}, {voice, timing(LinkedAudio, 500, 1000)}},
        {{voice, linkTo(a, 500)}});
    enter(video.get());
    EXPECT_EQ(lineAfterMove(video.get(), on(MainVideo, 5100)), Line({MainVideo, 4000})) << "nearest clip edge";
    EXPECT_EQ(lineAfterMove(video.get(), on(OverlayVideo, 5100)), Line({OverlayVideo, 5100})) << "free";
    EXPECT_EQ(lineAfterMove(video.get(), on(OverlayVideo, 9500)), Line({OverlayVideo, 8000})) << "not past the end";
    enter(music.get());
    EXPECT_EQ(lineAfterMove(music.get(), on(LinkedAudio, 2500)), Line({LinkedAudio, 2500}));
    EXPECT_EQ(lineAfterMove(music.get(), on(LinkedAudio, 9500)), Line({LinkedAudio, 8000}));
    EXPECT_EQ(lineAfterMove(music.get(), on(Music, 9500)), Line({Music, 9500})) << "music may run past the end";
    enter(title.get());
    EXPECT_EQ(lineAfterMove(title.get(), on(Titles, 2500)).value().first, Titles);
    EXPECT_EQ(lineAfterMove(title.get(), on(MainVideo, 2500)).value().first, MainVideo);
    enter(transitionData.get());
    EXPECT_EQ(lineAfterMove(transitionData.get(), on(Music, 4300)), Line({MainVideo, 4000}));
    EXPECT_EQ(timeline->composition->marker->position, 4000) << "the marker goes with the line";

    // The line as drawn: its colour and width at x = t / ms per pixel.
    ASSERT_EQ(lineAfterMove(music.get(), on(Music, 6000)), Line({Music, 6000}));
    scene()->markerItem()->hide();
    QImage const shot = widget.view()->viewport()->grab().toImage();
    QPoint const centre = widget.view()->mapFromScene(on(Music, 6000));
    QColor const line(250, 20, 30);
    int lit = 0;
    for (int dx = -5; dx <= 5; ++dx)
        lit += QColor(shot.pixel(centre.x() + dx, centre.y())) == line ? 1 : 0;
    EXPECT_EQ(QColor(shot.pixel(centre)), line);
    EXPECT_EQ(lit, 3);

    QGraphicsSceneDragDropEvent leave(QEvent::GraphicsSceneDragLeave);
    QApplication::sendEvent(scene(), &leave);
    EXPECT_FALSE(scene()->placeholderLine()->isVisible());
}

TEST_F(DropFixture, EffectsLandOnlyOnAClipOfTheirKind)
{
    Clip* video = makeClip();
    Clip* song = makeClip(Clip::AudioClip);
    put({{video, timing(MainVideo, 0, 4000)}, {song, timing(Music, 0, 4000)}});
    Effect::Crop crop;
    crop.tag = "crop_tag";
    auto const videoEffect = archived(&crop, Effect::Object::videoMimeType);
    auto const audioEffect = archived(&crop, Effect::Object::audioMimeType);
    QPointF const onVideo = item(video)->sceneBoundingRect().center();
    QPointF const onSong = item(song)->sceneBoundingRect().center();

    EXPECT_FALSE(move(videoEffect.get(), onSong));
    EXPECT_FALSE(move(audioEffect.get(), onVideo));
    EXPECT_TRUE(move(videoEffect.get(), onVideo));
    EXPECT_TRUE(move(audioEffect.get(), onSong));
    EXPECT_FALSE(scene()->placeholderLine()->isVisible());

    EXPECT_TRUE(drop(videoEffect.get(), onSong));
    EXPECT_TRUE(drop(audioEffect.get(), onVideo));
    settle();
    EXPECT_TRUE(bus.got.clipChanges.empty()) << "the wrong kind changes nothing";
    EXPECT_TRUE(bus.got.usage.empty());

    drop(videoEffect.get(), onVideo);
    settle();
    ASSERT_EQ(video->effects.size(), 1u);
    EXPECT_EQ(video->effects.front()->tag, "crop_tag");
    ASSERT_EQ(bus.got.usage.size(), 1u);
    EXPECT_EQ(bus.got.usage[0].type, Statistics::FilterItem);
    EXPECT_EQ(bus.got.usage[0].name, "crop_tag");
    EXPECT_EQ(bus.got.usage[0].method, Statistics::DragAndDrop);
    bus.clear();
    drop(audioEffect.get(), onSong);
    EXPECT_EQ(bus.got.clipChanges, std::vector<Clip const*> {song});
    EXPECT_TRUE(bus.got.usage.empty()) << "audio effects are not counted";
}

TEST_F(DropFixture, ATransitionAtTheSecondClipsEndAttachesToIt)
{
    Clip* a = makeClip();
    Clip* b = makeClip();
    Clip* c = makeClip();
    put({{a, timing(MainVideo, 0, 4000)}, {b, timing(MainVideo, 4000, 4000)}, {c, timing(MainVideo, 8000, 4000)}});
    Transition::Object transition;
    transition.tag = "fade_tag";
    auto const data = archived(&transition, Transition::Object::mimeType);

    ASSERT_TRUE(enter(data.get()));
    move(data.get(), on(MainVideo, 8200));
    ASSERT_TRUE(drop(data.get(), on(MainVideo, 8200)));
    settle();
    EXPECT_EQ(bus.got.transitions, (std::vector<std::pair<Clip const*, long long>> {{b, 1000}}));
    ASSERT_NE(b->transition, nullptr);
    EXPECT_EQ(timeline->clips.at(b).transitionHalf, 1000);
    EXPECT_EQ(a->transition, nullptr);
    ASSERT_EQ(bus.got.usage.size(), 1u);
    EXPECT_EQ(bus.got.usage[0].type, Statistics::TransitionItem);
    EXPECT_EQ(bus.got.usage[0].name, "fade_tag");
    EXPECT_EQ(bus.got.usage[0].method, Statistics::DragAndDrop);
    EXPECT_FALSE(scene()->placeholderLine()->isVisible());

    bus.clear();
    drop(data.get(), on(MainVideo, 8200));
    EXPECT_TRUE(bus.got.transitions.empty()) << "no line shown, nothing to attach";
}

TEST_F(DropFixture, ADroppedTitleIsOpenedForEditing)
{
    put({{makeClip(), timing(MainVideo, 0, 8000)}});
    auto const data = presetDrag(2, "callout_tag");
    std::vector<Clip const*> edit;
    QObject::connect(scene(), &TimelineScene::clipEditRequested, [&](Clip const* clip) { edit.push_back(clip); });
    enter(data.get());
    move(data.get(), on(Titles, 3000));
    ASSERT_EQ(scene()->placeholderLine()->track(), Titles);
    ASSERT_TRUE(drop(data.get(), on(Titles, 3000)));
    settle();
    ASSERT_EQ(bus.got.overlays.size(), 1u);
    EXPECT_EQ(bus.got.overlays[0].second, Titles);
    Clip const* added = nullptr;
    for (auto const& [clip, t] : timeline->clips) {
        if (t.track == Titles)
            added = clip;
    }
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(edit, std::vector<Clip const*> {added});
    ASSERT_EQ(bus.got.usage.size(), 1u);
    EXPECT_EQ(bus.got.usage[0].type, Statistics::CalloutItem);
    EXPECT_EQ(bus.got.usage[0].name, "callout_tag");
}

class ImportDropFixture : protected WithMedia, public DropFixture
{
protected:
    QString filePath(QString const& name) const { return m_dir.filePath(name); }
    QString touch(QString const& name)
    {
        QFile out(filePath(name));
        out.open(QIODevice::WriteOnly);
        return QFileInfo(out).absoluteFilePath();
    }
    static std::unique_ptr<QMimeData> importOf(QString const& location, Import::Object::Kind kind)
    {
        Import::Object object;
        object.location = location.toStdString();
        object.kind = kind;
        object.tag = "import_tag";
        return archived(&object, Import::Object::mimeType);
    }

    QTemporaryDir m_dir;
};

TEST_F(ImportDropFixture, ImportItemsAddOnlyExistingFilesOfTheSupportedKinds)
{
    put({{makeClip(Clip::AudioClip), timing(Music, 0, 3000)}});
    QString const song = touch("song.mp3");
    QDir().mkpath(filePath("folder.mp3"));
    struct Row
    {
        char const* name;
        QString location;
        bool added;
    } const rows[] = {
        {"a music file", song, true},
        {"a missing file", filePath("gone.mp3"), false},
        {"an unsupported file", touch("notes.txt"), false},
        {"a folder", filePath("folder.mp3"), false},
        {"a relative path", QStringLiteral("song.mp3"), false},
        {"nothing", QString(), false},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        bus.clear();
        auto const data = importOf(row.location, Import::Object::Music);
        ASSERT_TRUE(enter(data.get()));
        EXPECT_EQ(lineAfterMove(data.get(), on(Music, 1000)).has_value(), row.added);
        EXPECT_TRUE(drop(data.get(), on(Music, 1000)));
        if (row.added) {
            ASSERT_EQ(bus.got.files.size(), 1u);
            EXPECT_EQ(bus.got.files[0].path, song);
            EXPECT_EQ(bus.got.files[0].track, Music);
            ASSERT_EQ(bus.got.usage.size(), 1u);
            EXPECT_EQ(bus.got.usage[0].type, Statistics::SoundItem + Import::Object::Music);
            EXPECT_EQ(bus.got.usage[0].name, "import_tag");
            EXPECT_EQ(bus.got.usage[0].method, Statistics::DragAndDrop);
        } else {
            EXPECT_TRUE(bus.got.files.empty());
            EXPECT_TRUE(bus.got.usage.empty());
        }
    }
}

TEST_F(DropFixture, UnreadableArchivesPublishNothing)
{
    Clip* video = makeClip();
    put({{video, timing(MainVideo, 0, 4000)}, {makeClip(Clip::AudioClip), timing(Music, 0, 4000)}});
    Transition::Object transition;
    Overlay::Preset preset;
    preset.type = 1;
    Effect::Crop crop;
    Import::Object import;
    import.location = "/media/a.mp4";
    struct Kind
    {
        QString format;
        QByteArray good;
        QByteArray wrongRoot;
    } const kinds[] = {
        {Transition::Object::mimeType, archiveBytes(&transition), archiveBytes(&preset)},
        {Overlay::Preset::mimeType, archiveBytes(&preset), archiveBytes(&transition)},
        {Effect::Object::videoMimeType, archiveBytes(&crop), archiveBytes(&preset)},
        {Import::Object::mimeType, archiveBytes(&import), archiveBytes(&crop)},
    };
    for (Kind const& kind : kinds) {
        QByteArray oversized = kind.good;
        oversized.append(QByteArray(MimeUtils::maxArchiveBytes, ' '));
        for (QByteArray const& bytes : {kind.good.left(kind.good.size() / 2), kind.wrongRoot, oversized}) {
            SCOPED_TRACE(kind.format.toStdString() + " of " + std::to_string(bytes.size()) + " bytes");
            bus.clear();
            auto const data = dragOf(kind.format, bytes);
            enter(data.get());
            move(data.get(), on(MainVideo, 3900));
            drop(data.get(), on(MainVideo, 3900));
            settle();
            EXPECT_TRUE(bus.got.transitions.empty());
            EXPECT_TRUE(bus.got.overlays.empty());
            EXPECT_TRUE(bus.got.files.empty());
            EXPECT_TRUE(bus.got.clipChanges.empty());
            EXPECT_TRUE(bus.got.usage.empty());
        }
    }
    EXPECT_TRUE(video->effects.empty());
    EXPECT_EQ(timeline->clips.size(), 2u);
}

// The real media controller opens what the drop asked for.
class MediaDropFixture : public ::testing::Test, public MediaTest::TimelineRig
{
protected:
    MediaDropFixture()
        : timeline(client.addTimeline())
    {
        widget.resize(1000, 400);
        widget.setSupportedFileExtensions({"*.mp4"}, {"*.wav"});
        widget.setTimeline(timeline);
        widget.show();
        settle();
    }
    ~MediaDropFixture() override { widget.setTimeline(nullptr); }

    Client client;
    Timeline::Object const* timeline;
    TimelineWidget widget;
    BusRecorder bus;
};

TEST_F(MediaDropFixture, FilesDroppedLeftOfTheStartBecomeClipsFromZero)
{
    QString const first = MediaTest::mp4();
    ASSERT_FALSE(first.isEmpty());
    QTemporaryDir copies;
    QStringList paths;
    for (char const* name : {"one.mp4", "two.mp4", "three.mp4"}) {
        paths << copies.filePath(name);
        ASSERT_TRUE(QFile::copy(first, paths.back()));
    }
    auto data = std::make_unique<QMimeData>();
    MimeUtils::packFiles(data.get(), paths);
    QGraphicsSceneDragDropEvent event(QEvent::GraphicsSceneDrop);
    event.setScenePos(QPointF(-300, 10));
    event.setMimeData(data.get());
    event.setProposedAction(Qt::CopyAction);
    QApplication::sendEvent(widget.scene(), &event);
    ASSERT_TRUE(event.isAccepted());

    ASSERT_EQ(bus.got.files.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(bus.got.files[i].path, paths[i]);
        EXPECT_EQ(bus.got.files[i].position, 0);
        EXPECT_EQ(bus.got.files[i].track, bus.got.files[0].track);
    }
    ASSERT_TRUE(MediaTest::waitUntil([&] { return timeline->trackTiming(MainVideo).size() == 3; }));
    EXPECT_EQ(timeline->trackTiming(MainVideo).begin()->first, 0);
}

} // namespace
