#include "TimelineSceneTestSupport.h"

#include "Timeline/ClipIndicators.h"
#include "Timeline/ClipItemKinds.h"

#include "Animation/Item.h"
#include "Animation/KeyValue.h"
#include "Overlay/Item.h"
#include "Overlay/Preset.h"
#include "StaticPreview/WaveformObject.h"
#include "Transition/Object.h"
#include "Types/Blob.h"

#include "Tools/ClipAdjustmentsEditor.h"
#include "Transformation/Object.h"

#include <QImage>
#include <QListWidget>
#include <QStyleOptionGraphicsItem>
#include <deque>

namespace {

using namespace TimelineSceneTest;

QColor const kNormal(10, 20, 30);
QColor const kHover(40, 50, 60);
QColor const kSelected(70, 80, 90);
QColor const kMuted(100, 110, 120);
QColor const kWave(250, 250, 0);

class PaintFixture : public SceneFixture
{
protected:
    PaintFixture()
    {
        TimelineGraphicsView* view = widget.view();
        view->setVideoClipNormalBg(kNormal);
        view->setVideoClipHoverBg(kHover);
        view->setVideoClipSelectedBg(kSelected);
        view->setVideoClipMutedBg(kMuted);
        view->setAudioClipNormalBg(kNormal);
        view->setAudioClipMutedBg(kMuted);
        view->setAudioPreviewColor(kNormal);
        view->setAudioWaveformColor(kWave);
        view->setAudioWaveformMutedColor(kWave);
        view->setVideoClipHeight(60);
        view->setAudioClipHeight(50);
        view->setTitleClipHeight(30);
        view->setFontColor(Qt::white);
        view->setIconScaleFactor(1.0f);
        widget.show();
        settle();
    }

    void scaleTo(double msPerPixel)
    {
        for (int i = 0; i < widget.scalesCount(); ++i) {
            widget.setScale(i);
            if (widget.currentScale().second == msPerPixel)
                return;
        }
        FAIL() << "no zoom step of " << msPerPixel << " ms per pixel";
    }

    // The view's pixels of the item's painted area.
    QImage grabItem(TimelineScene::ClipItem const* clipItem, QRect* area)
    {
        settle();
        QImage const image = widget.view()->viewport()->grab().toImage();
        *area = widget.view()->mapFromScene(clipItem->mapToScene(clipItem->paintedRect())).boundingRect();
        return image;
    }
};

TEST_F(PaintFixture, BackgroundFollowsHoverPlaybackEditAndMute)
{
    Clip* video = makeClip();
    Clip* off = makeClip();
    off->enabled = false;
    put({{video, timing(MainVideo, 0, 4000)}, {off, timing(MainVideo, 4000, 4000)}});
    struct Row
    {
        Clip const* clip;
        bool hovered;
        int highlight;
        QColor colour;
        char const* what;
    };
    Row const rows[] = {
        {video, false, 0, kNormal, "normal"},
        {video, true, 0, kHover, "hover"},
        {video, false, 1, kHover, "playback"},
        {video, true, 2, kSelected, "edit beats hover"},
        {video, false, 3, kSelected, "edit beats playback"},
        {off, true, 3, kMuted, "muted beats everything"},
    };
    for (Row const& row : rows) {
        QStyleOptionGraphicsItem option;
        option.state = row.hovered ? QStyle::State_MouseOver : QStyle::State_None;
        item(row.clip)->setHighlight(row.highlight);
        EXPECT_EQ(item(row.clip)->backgroundBrush(&option).color(), row.colour) << row.what;
    }
    item(video)->setHighlight(0);
    item(off)->setHighlight(0);
    QRect area;
    QImage const image = grabItem(item(off), &area);
    EXPECT_EQ(image.pixelColor(area.center() + QPoint(0, area.height() / 3)), kMuted);
}

// A clip's envelopes mark the stretches where the picture changes; a clip without such a stretch draws what it draws
// with its envelopes hidden.
TEST_F(PaintFixture, EnvelopeLinesMarkOnlyTheStretchesThatChange)
{
    widget.view()->setEnvelopeWidth(2);
    widget.view()->setPrimaryVideoEnvelopeMargin(8);
    using Key = Animation::TransformationEnvelope::Key;
    Transformation::Object wide;
    Transformation::Object close;
    close.opacity = 50;
    auto const envelope = [](std::deque<Key> keys) {
        auto* made = new Animation::TransformationEnvelope;
        made->keyValues = std::move(keys);
        return made;
    };
    struct Row
    {
        char const* what;
        Animation::TransformationEnvelope* crop;
        Animation::TransformationEnvelope* move;
        bool drawn;
    };
    Row const rows[] = {
        {"no envelope", nullptr, nullptr, false},
        {"keys that keep the picture", envelope({Key(0.0, wide), Key(1.0, wide)}), nullptr, false},
        {"a move that changes", nullptr, envelope({Key(0.2, wide), Key(0.8, close)}), true},
        {"both", envelope({Key(0.0, close), Key(1.0, wide)}), envelope({Key(0.2, wide), Key(0.8, close)}), true},
    };
    for (Row const& row : rows) {
        Clip* video = makeClip(Clip::VideoClip, 10000);
        video->cropEnvelope = row.crop;
        video->moveEnvelope = row.move;
        put({{video, timing(MainVideo, 0, 10000, 10000)}});
        QRect area;
        item(video)->setEnvelopesVisible(false);
        QImage const hidden = grabItem(item(video), &area).copy(area);
        item(video)->setEnvelopesVisible(true);
        QImage const shown = grabItem(item(video), &area).copy(area);
        EXPECT_EQ(shown != hidden, row.drawn) << row.what;
        client.propose(timeline, [video](Timeline::Object& edited) { edited.clips.erase(video); });
        settle();
    }
}

TEST_F(PaintFixture, WaveformBarsFollowTheSoundAndMirrorWhenReversed)
{
    // Loud first half, silent second half.
    Types::Blob const peaks(QByteArray(500, char(240)) + QByteArray(500, char(0)));
    Clip* music = makeClip(Clip::AudioClip, 10000);
    // The clip's engine takes the preview over; the bytes stay the test's.
    music->preview = new StaticPreview::WaveformObject(&peaks);
    put({{music, timing(Music, 0, 10000, 10000)}});
    scaleTo(20.0);
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "reversed" : "forward");
        ClipTiming t = timing(Music, 0, 10000, 10000);
        t.reversed = reversed;
        item(music)->setTiming(t);
        QRect area;
        QImage const image = grabItem(item(music), &area);
        auto const barsIn = [&](int from, int to) {
            int bars = 0;
            int const y = area.bottom() - 3;
            for (int x = from; x < to; ++x)
                bars += image.pixelColor(x, y) == kWave ? 1 : 0;
            return bars;
        };
        int const middle = area.left() + area.width() / 2;
        int const loud = barsIn(area.left() + 5, middle - 5);
        int const quiet = barsIn(middle + 5, area.right() - 5);
        EXPECT_GT(reversed ? quiet : loud, (area.width() / 2 - 10) / 2) << "bars fill the loud half";
        EXPECT_EQ(reversed ? loud : quiet, 0) << "no bars in the silent half";
    }
    // The bytes go with this body: nothing paints them after it.
    music->preview = nullptr;
}

TEST_F(PaintFixture, NoBarWidthDrawsNoWaveform)
{
    Types::Blob const peaks(QByteArray(1000, char(240)));
    Clip* music = makeClip(Clip::AudioClip, 10000);
    // The clip's engine takes the preview over; the bytes stay the test's.
    music->preview = new StaticPreview::WaveformObject(&peaks);
    put({{music, timing(Music, 0, 10000, 10000)}});
    for (int width : {0, -2}) {
        widget.view()->setAudioPreviewBarWidth(width);
        QRect area;
        QImage const image = grabItem(item(music), &area);
        EXPECT_NE(image.pixelColor(area.center().x(), area.bottom() - 3), kWave) << width;
    }
    // The bytes go with this body: nothing paints them after it.
    music->preview = nullptr;
}

TEST_F(PaintFixture, TransitionMarkerAndEmptyTitleCaption)
{
    Clip* first = makeClip();
    first->transition = new Transition::Object;
    Clip* second = makeClip();
    auto& empty = *new Overlay::Preset;
    auto& hello = *new Overlay::Preset;
    empty.type = hello.type = 1;
    empty.items.resize(1);
    empty.items[0].type = Overlay::Item::Text;
    for (char const* text : {"Hello", "<b>World</b>"}) {
        hello.items.emplace_back();
        hello.items.back().type = Overlay::Item::Text;
        hello.items.back().text = text;
    }
    Clip* title = makeClip(Clip::OverlayClip);
    title->overlay = &empty;
    Clip* greeting = makeClip(Clip::OverlayClip);
    greeting->overlay = &hello;
    put({{first, timing(MainVideo, 0, 4000, 100000, 0, 0, 500)}, {second, timing(MainVideo, 3000, 4000)},
        {title, timing(Titles, 0, 2000)}, {greeting, timing(Titles, 3000, 2000)}});
    scaleTo(10.0);
    auto* video = dynamic_cast<TimelineScene::VideoClipItem*>(item(first));
    ASSERT_NE(video, nullptr);
    ASSERT_NE(video->transitionItem(), nullptr);
    QRect const marker = widget.view()->mapFromScene(video->transitionItem()->sceneBoundingRect()).boundingRect();
    EXPECT_NEAR(marker.width(), 100, 2);
    EXPECT_EQ(item(title)->caption(), QStringLiteral("Enter text here..."));
    EXPECT_EQ(item(greeting)->caption(), QStringLiteral("Hello World"));
}

// An overflowing caption is cut at its clip's text area: the parts of the clip drawn after it, the selection's outline
// beside the text, are not.
TEST_F(PaintFixture, ASelectedClipsOutlineIsWholeBesideAnOverflowingCaption)
{
    QColor const border(250, 10, 10);
    widget.view()->setClipBorderColor(border);
    widget.view()->setLeftContentIndent(3);
    widget.view()->setRightContentIndent(4);
    Types::Blob const peaks(QByteArray(1000, char(240)));
    Clip* video = makeClip();
    Clip* music = makeClip(Clip::AudioClip, 10000);
    // The clip's engine takes the preview over; the bytes stay the test's.
    music->preview = new StaticPreview::WaveformObject(&peaks);
    auto& empty = *new Overlay::Preset;
    empty.type = 1;
    empty.items.resize(1);
    empty.items[0].type = Overlay::Item::Text;
    Clip* title = makeClip(Clip::OverlayClip);
    title->overlay = &empty;
    // Clear of the track headers.
    Clip* first = makeClip();
    // Clear of the track headers.
    put({{first, timing(MainVideo, 0, 2000)}, {video, timing(MainVideo, 2000, 1500)},
        {music, timing(Music, 2000, 1500, 10000)}, {title, timing(Titles, 2000, 1500)}});
    scaleTo(50.0);
    // Selected together, none of them is the one edited, whose outline is its top and bottom alone.
    for (Clip const* clip : {video, music, title})
        item(clip)->setSelected(true);
    for (Clip const* clip : {video, music, title}) {
        ASSERT_FALSE(item(clip)->caption().isEmpty());
        QRect area;
        QImage const image = grabItem(item(clip), &area);
        // The caption is wider than the clip's text area.
        QFontMetrics const metrics(widget.view()->textFont());
        ASSERT_GT(metrics.horizontalAdvance(item(clip)->caption()), item(clip)->textContentRect().width());
        // The outline's columns at either end, whole from its top line to its bottom line.
        auto const wholeColumnNear = [&](int x0) {
            for (int x = x0 - 1; x <= x0 + 1; ++x) {
                bool whole = true;
                for (int y = area.top() + 1; y < area.bottom() - 1 && whole; ++y)
                    whole = image.pixelColor(x, y) == border;
                if (whole)
                    return true;
            }
            return false;
        };
        EXPECT_TRUE(wholeColumnNear(area.left())) << item(clip)->caption().toStdString();
        EXPECT_TRUE(wholeColumnNear(area.right())) << item(clip)->caption().toStdString();
    }
    // The bytes go with this body: nothing paints them after it.
    music->preview = nullptr;
}

TEST_F(PaintFixture, AdjustmentsAreListedAndBadged)
{
    Clip* plain = makeClip(Clip::VideoClip, 4000);
    Clip* fast = makeClip(Clip::VideoClip, 8000);
    Clip* backwards = makeClip(Clip::VideoClip, 4000);
    Clip* levelled = makeClip(Clip::AudioClip, 4000);
    levelled->volumeNormalize = true;
    ClipTiming reversed = timing(MainVideo, 8000, 4000, 4000);
    reversed.reversed = true;
    put({{plain, timing(MainVideo, 0, 4000, 4000)}, {fast, timing(MainVideo, 4000, 4000, 4000)},
        {backwards, reversed}, {levelled, timing(Music, 0, 4000, 4000)}});
    struct Row
    {
        Clip const* clip;
        QStringList texts;
    };
    for (Row const& row : {Row {plain, {}}, Row {fast, {QStringLiteral("Speed: 2.00")}},
             Row {backwards, {QStringLiteral("Reversed")}}, Row {levelled, {QStringLiteral("Normalization")}}}) {
        EXPECT_EQ(ClipAdjustmentsEditor::adjustments(row.clip), row.texts);
        ClipAdjustmentsEditor popup(row.clip);
        ASSERT_EQ(popup.list()->count(), row.texts.size());
        for (int i = 0; i < row.texts.size(); ++i)
            EXPECT_EQ(popup.list()->item(i)->text(), row.texts[i]);
        bool badged = false;
        for (QGraphicsItem* child : item(row.clip)->childItems()) {
            if (auto* badge = dynamic_cast<TimelineScene::AdjustmentsIndicator*>(child))
                badged = badge->isVisible();
        }
        EXPECT_EQ(badged, !row.texts.isEmpty()) << row.texts.join(QLatin1Char(',')).toStdString();
    }
}

} // namespace

