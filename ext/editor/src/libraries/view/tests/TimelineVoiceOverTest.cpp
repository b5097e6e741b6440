#include "TimelineBusRecorder.h"
#include "TimelineSceneTestSupport.h"

#include "Timeline/ClipItemKinds.h"

#include "Capture/Audio.h"
#include "Capture/Details/AudioViewBase.h"
#include "Composition/Marker.h"
#include "Composition/Object.h"
#include "Types/String.h"

#include <QScrollBar>
#include <QSignalSpy>

namespace {

using namespace TimelineSceneTest;

// Stands in for the recorder: owns one recording and changes it as a recording runs.
class FakeCapture : public Capture::Details::AudioViewBase
{
public:
    FakeCapture()
        : PubSub::Agent("TimelineVoiceOverTest::FakeCapture")
    {
        m_audio.state = Capture::Audio::Preparing;
        m_audio.filePath = &path;
        doAdd(&m_audio, true);
        record = &m_audio;
    }
    ~FakeCapture() override { doRemove(record); }

    void set(int state, long long duration)
    {
        auto chain = change(record);
        chain->state = state;
        chain->duration = duration;
    }

    Types::String path {QStringLiteral("/recordings/f.wav")};
    Capture::Audio const* record = nullptr;

private:
    // An owner keeps its record; removing it does not delete it.
    Capture::Audio m_audio;
};

class VoiceOverFixture : protected WithMedia, public SceneFixture
{
protected:
    VoiceOverFixture()
    {
        widget.show();
        settle();
    }

    TimelineScene* scene() const { return widget.scene(); }

    BusRecorder bus;
    FakeCapture capture;
};

TEST_F(VoiceOverFixture, TheItemGoesToMusicOnAnEmptyMainTrackElseToLinkedAudio)
{
    for (bool mainHasClips : {false, true}) {
        SCOPED_TRACE(mainHasClips);
        if (mainHasClips)
            put({{makeClip(), timing(MainVideo, 0, 4000)}});
        TrackType const expected = mainHasClips ? LinkedAudio : Music;
        bus.clear();
        capture.set(Capture::Audio::Recording, 0);
        ASSERT_NE(scene()->captureItem(), nullptr);
        EXPECT_EQ(scene()->captureItem()->timing().track, expected);
        capture.set(Capture::Audio::Recording, 1000);
        capture.set(Capture::Audio::Idle, 1000);
        ASSERT_EQ(bus.got.recordings.size(), 1u);
        EXPECT_EQ(bus.got.recordings[0].track, expected);
        EXPECT_EQ(scene()->captureItem(), nullptr);
    }
}

TEST_F(VoiceOverFixture, ARecordingGrowsFromTheMarkerAndBecomesOneClipRequest)
{
    widget.resize(1000, 160);
    put({{makeClip(), timing(MainVideo, 0, 30000)}, {makeClip(Clip::AudioClip), timing(Music, 0, 30000)}});
    scene()->markerUserChange(12000);
    widget.setScale(widget.scalesCount() - 1);
    settle();
    ASSERT_EQ(timeline->composition->marker->position, 12000);
    QScrollBar* vertical = widget.view()->verticalScrollBar();
    ASSERT_GT(vertical->maximum(), 0);
    vertical->setValue(vertical->maximum());
    widget.view()->horizontalScrollBar()->setValue(widget.view()->horizontalScrollBar()->minimum());
    ASSERT_FALSE(scene()->visibleClipsArea().contains(QPointF(12000, scene()->visibleClipsArea().center().y())));

    capture.set(Capture::Audio::Recording, 0);
    TimelineScene::FakeAudioClipItem* item = scene()->captureItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(vertical->value(), 0) << "scrolled to the top";
    QRectF const visible = scene()->visibleClipsArea();
    EXPECT_TRUE(visible.left() <= 12000 && 12000 <= visible.right()) << "and to the marker";
    capture.set(Capture::Audio::Recording, 3500);
    EXPECT_EQ(item->timing().timestamp, 12000);
    EXPECT_EQ(item->timing().duration, 3500);
    EXPECT_DOUBLE_EQ(item->sceneBoundingRect().left(), 12000);
    EXPECT_EQ(item->caption(), QStringLiteral("00:00:03 - f.wav"));
    EXPECT_TRUE(item->isSelected());
    EXPECT_TRUE(bus.got.recordings.empty());

    QSignalSpy focus(scene(), &TimelineScene::focusRequested);
    capture.set(Capture::Audio::Idle, 3500);
    ASSERT_EQ(bus.got.recordings.size(), 1u);
    BusRecorder::Recording const& asked = bus.got.recordings[0];
    EXPECT_EQ(asked.path, QStringLiteral("/recordings/f.wav"));
    EXPECT_EQ(asked.track, LinkedAudio);
    EXPECT_EQ(asked.level, 0);
    EXPECT_EQ(asked.timestamp, 12000);
    EXPECT_EQ(asked.kind, 2);
    EXPECT_TRUE(asked.flag);
    EXPECT_EQ(scene()->captureItem(), nullptr);
    EXPECT_EQ(focus.count(), 0) << "on the next turn";
    settle();
    EXPECT_EQ(focus.count(), 1);
}

TEST_F(VoiceOverFixture, AFailedRecordingLeavesNothingBehind)
{
    capture.set(Capture::Audio::Recording, 0);
    capture.set(Capture::Audio::Recording, 2000);
    ASSERT_NE(scene()->captureItem(), nullptr);
    capture.set(Capture::Audio::Failed, 2000);
    EXPECT_EQ(scene()->captureItem(), nullptr);
    EXPECT_TRUE(bus.got.recordings.empty());
    int fakes = 0;
    for (QGraphicsItem* any : scene()->items())
        fakes += dynamic_cast<TimelineScene::FakeAudioClipItem*>(any) ? 1 : 0;
    EXPECT_EQ(fakes, 0);
    EXPECT_TRUE(scene()->invitationItem()->isVisible()) << "the empty timeline invites again";
}

} // namespace
