#include "Timeline/TimelineScene.h"

#include "Timeline/ClipIndicators.h"
#include "Timeline/ClipItemKinds.h"
#include "Timeline/ClipMoveController.h"
#include "Timeline/ResizeDecoration.h"
#include "Timeline/TapeItem.h"
#include "Timeline/TimelineGraphicsView.h"
#include "Timeline/TrackHeaderItem.h"
#include "Timeline/TransformationEnvelopeDecoration.h"
#include "Timeline/VolumeEnvelopeDecoration.h"

#include "AppEvents/Messages.h"
#include "Capture/Audio.h"
#include "Composition/Marker.h"
#include "Composition/Object.h"
#include "Media/File.h"
#include "Ruler/ExcludeClipsBeats.h"
#include "Ruler/Object.h"
#include "Timeline/Clip.h"
#include "Timeline/ClipOrder.h"
#include "Timeline/Link.h"
#include "Timeline/Object.h"
#include "Timeline/Util/AscendingSeek.h"
#include "Utility/ScopedFlagInvert.h"

#include <libVQtUtil/LambdaQt4.h>

#include <QCoreApplication>
#include <QAction>
#include <QGraphicsLineItem>
#include <QHash>
#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPainterPath>
#include <QMenu>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <bitset>
#include <cmath>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// Sorts by lane (track, then level), then by start, equal keys in the order given, as a stable sort by both would.
// A ripple's thousands span few tracks, and levels and starts of a bounded range: each entry's track, level, start
// and place, less their lowest, fit one word, and a sort of words moves no entries about.
template <class Entry> void sortByLaneThenStart(std::vector<Entry>& entries)
{
    if (entries.size() < 2)
        return;
    auto const bitsFor = [](unsigned long long value) {
        int bits = 0;
        for (; value != 0; value >>= 1)
            ++bits;
        return bits;
    };
    auto const trackOf = [](Entry const& entry) { return entry.lane >> 32; };
    auto const levelOf = [](Entry const& entry) { return entry.lane & 0xffffffffULL; };
    unsigned long long lowTrack = trackOf(entries.front()), highTrack = lowTrack;
    unsigned long long lowLevel = levelOf(entries.front()), highLevel = lowLevel;
    unsigned long long lowStart = entries.front().start, highStart = lowStart;
    for (Entry const& entry : entries) {
        lowTrack = std::min(lowTrack, trackOf(entry));
        highTrack = std::max(highTrack, trackOf(entry));
        lowLevel = std::min(lowLevel, levelOf(entry));
        highLevel = std::max(highLevel, levelOf(entry));
        lowStart = std::min(lowStart, entry.start);
        highStart = std::max(highStart, entry.start);
    }
    int const placeBits = bitsFor(entries.size() - 1);
    int const startBits = bitsFor(highStart - lowStart);
    int const levelBits = bitsFor(highLevel - lowLevel);
    if (bitsFor(highTrack - lowTrack) + levelBits + startBits + placeBits > 64) {
        std::stable_sort(entries.begin(), entries.end(),
            [](Entry const& a, Entry const& b) { return a.lane < b.lane || (a.lane == b.lane && a.start < b.start); });
        return;
    }
    // A shift by the word's whole width is left out: the field it would shift in is empty then.
    auto const shifted = [](unsigned long long value, int by) { return by < 64 ? value << by : 0ULL; };
    std::vector<unsigned long long> keys;
    keys.reserve(entries.size());
    for (std::size_t k = 0; k < entries.size(); ++k) {
        Entry const& entry = entries[k];
        keys.push_back(shifted(trackOf(entry) - lowTrack, levelBits + startBits + placeBits)
            | shifted(levelOf(entry) - lowLevel, startBits + placeBits) | shifted(entry.start - lowStart, placeBits)
            | k);
    }
    std::sort(keys.begin(), keys.end());
    unsigned long long const placeMask = placeBits == 64 ? ~0ULL : (1ULL << placeBits) - 1;
    std::vector<Entry> sorted;
    sorted.reserve(entries.size());
    for (unsigned long long key : keys)
        sorted.push_back(entries[std::size_t(key & placeMask)]);
    entries.swap(sorted);
}

constexpr TrackTypes::TrackType kTapeOrder[]
    = {TrackTypes::MainVideo, TrackTypes::VideoAudio, TrackTypes::LinkedAudio, TrackTypes::Music, TrackTypes::Titles,
        TrackTypes::OverlayVideo};

QString trackToolTip(TrackTypes::TrackType track)
{
    char const* text = nullptr;
    switch (track) {
    case TrackTypes::MainVideo:
        text = "This track contains your videos and photos, as well as the transitions between them.";
        break;
    case TrackTypes::OverlayVideo:
        text = "Overlay track: Contains the overlay photos and videos that show up on top of the video track.";
        break;
    case TrackTypes::LinkedAudio:
        text = "Audio on this track is attached to a video clip and will stay in sync with the video track.";
        break;
    case TrackTypes::Titles:
        text = "Text titles are attached to a video clip and will stay in sync with the video track. ";
        break;
    case TrackTypes::Music:
        text = "Audio on this track will play independent of the video. Use this track for background music.";
        break;
    default:
        return {};
    }
    return QCoreApplication::translate("TimelineScene", text);
}

// Tells the ruler's owner which clips' beats to leave out while they are dragged.
class BeatsExcluder : public PubSub::Publisher<Ruler::ExcludeClipsBeats>
{
public:
    BeatsExcluder()
        : PubSub::Agent("TimelineScene")
    { }
};

// The first clip that no other precedes in the order; ties keep the earlier clip.
template <class Order, class Sequence> Timeline::Clip const* minClipBy(Order const& order, Sequence const& clips)
{
    return *std::min_element(clips.begin(), clips.end(), order);
}

quint64 squaredDistance(qint64 a, qint64 b)
{
    quint64 const d = static_cast<quint64>(a - b);
    return d * d;
}

// The anchor of one set nearest to the time; the earlier on equal distance, the time itself without one.
qint64 nearestIn(std::vector<qint64> const* anchors, qint64 time)
{
    if (!anchors || anchors->empty())
        return time;
    auto const after = std::lower_bound(anchors->begin(), anchors->end(), time);
    if (after == anchors->begin())
        return *after;
    qint64 const before = *std::prev(after);
    if (after == anchors->end())
        return before;
    return squaredDistance(*after, time) < squaredDistance(before, time) ? *after : before;
}

bool fuzzyEqualRects(QRectF const& a, QRectF const& b)
{
    return qFuzzyCompare(a.x() + 1, b.x() + 1) && qFuzzyCompare(a.y() + 1, b.y() + 1)
        && qFuzzyCompare(a.width() + 1, b.width() + 1) && qFuzzyCompare(a.height() + 1, b.height() + 1);
}

} // namespace

TimelineScene::ContextMenuContext::ContextMenuContext(QPointF const& at, QGraphicsItem* under)
    : position(at)
    , item(under)
{
    if (!item)
        return;
    if (auto* header = dynamic_cast<TrackHeaderItem*>(item->topLevelItem()))
        track = header->track();
    transition = dynamic_cast<TransitionItem*>(item);
    auto* clipItem = dynamic_cast<ClipItem*>(item);
    if (!clipItem && !transition)
        clipItem = dynamic_cast<ClipItem*>(item->parentItem());
    if (clipItem) {
        clip = clipItem->clip();
        track = clipItem->timing().track;
    }
}

TimelineScene::TimelineScene(TimelineGraphicsView* view)
    : PubSub::Agent("TimelineScene")
    , Vorlix::Proc::ListedGraphicsScene(view)
    , m_view(view)
{
    // Every zoom step changes the scene rect and a trim shifts whole tapes: a tree index would rebuild itself
    // on both, which costs more than walking the items.
    setItemIndexMethod(QGraphicsScene::NoIndex);
    m_markerItem = new MarkerItem;
    m_moveController = new ClipMoveController(this, this);
    m_linksSynchronizer = new ClipLinksSynchronizer(this);
    m_resizeDecoration = new ResizeDecoration(m_linksSynchronizer);
    m_volumeDecoration = new VolumeEnvelopeDecoration;
    m_cropDecoration = new TransformationEnvelopeDecoration(TransformationEnvelopeDecoration::Crop);
    m_moveDecoration = new TransformationEnvelopeDecoration(TransformationEnvelopeDecoration::Move);

    m_headerBackground = new QGraphicsRectItem;
    m_leftDelimiter = new QGraphicsLineItem;
    m_invitationItem = new QGraphicsPixmapItem;
    m_rubberBand = new QGraphicsRectItem;
    m_placeholderLine = new PlaceholderLineItem;

    rescale();

    addItem(m_moveController);
    connect(m_moveController, &StickyMoveController::dragStarted, this, &TimelineScene::onDragStarted);
    connect(m_moveController, &StickyMoveController::targetChanged, this, &TimelineScene::updateStaticContent);
    connect(m_moveController, &StickyMoveController::dragFinished, this, &TimelineScene::onDragFinished);
    m_linksSynchronizer->setStickyMoveController(m_moveController);

    addItem(m_resizeDecoration);
    addItem(m_volumeDecoration);
    addItem(m_cropDecoration);
    addItem(m_moveDecoration);
    addItem(m_markerItem);
    m_markerItem->hide();
    m_markerItem->setZValue(400);

    if (m_view) {
        connect(m_view->horizontalScrollBar(), &QScrollBar::valueChanged, this, &TimelineScene::updateStaticContent);
        connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, this, &TimelineScene::updateStaticContent);
        // Scrolling by any means stops the view from following the marker.
        connect(m_view->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { m_followMarker = false; });
    }
    connect(this, &QGraphicsScene::selectionChanged, this, [this] { m_selectedClipsStale = true; });
    connect(this, &QGraphicsScene::selectionChanged, this, &TimelineScene::onSelectionChanged);

    m_headerBackground->setZValue(500);
    m_headerBackground->setFlag(QGraphicsItem::ItemIgnoresTransformations);
    m_headerBackground->setPen(Qt::NoPen);
    m_leftDelimiter->setZValue(700);
    m_leftDelimiter->setFlag(QGraphicsItem::ItemIgnoresTransformations);
    m_invitationItem->setZValue(200);
    m_invitationItem->setFlag(QGraphicsItem::ItemIgnoresTransformations);
    m_invitationItem->setTransformationMode(Qt::SmoothTransformation);
    m_invitationItem->hide();
    m_rubberBand->setZValue(100);
    m_rubberBand->hide();
    m_rubberBand->setPen(Qt::NoPen);
    m_placeholderLine->setZValue(300);
    m_placeholderLine->setFlag(QGraphicsItem::ItemIgnoresTransformations);
    m_placeholderLine->hide();
    for (QGraphicsItem* item : std::initializer_list<QGraphicsItem*> {
             m_headerBackground, m_leftDelimiter, m_invitationItem, m_rubberBand, m_placeholderLine})
        addItem(item);

    createMenuActions();
    retranslateMenuActions();

    // Voice-over recordings, wherever they come from.
    Capture::AudioView::observerAdder().subscribeAll(Capture::AudioView::objectTypeName());
}

TimelineScene::~TimelineScene()
{
    // The view may already be gone; nothing reacts to what goes from here on.
    blockSignals(true);
    m_view = nullptr;
    Capture::AudioView::observerAdder().unsubscribeAll(Capture::AudioView::objectTypeName());
    m_resizeDecoration->enableResize(nullptr);
    m_volumeDecoration->enableEnvelope(nullptr);
    m_cropDecoration->enableEnvelope(nullptr);
    m_moveDecoration->enableEnvelope(nullptr);
    m_quietItems.clear();
    m_quietLine.clear();
    // Items that own other top-level items (markers, handles) go while those are still theirs.
    for (ClipItem* item : qAsConst(m_clipItems))
        delete item;
    m_clipItems.clear();
    m_itemOf.clear();
    m_editedItem = nullptr;
    delete m_resizeDecoration;
    delete m_volumeDecoration;
    delete m_cropDecoration;
    delete m_moveDecoration;
    m_fakeAudioClip.reset();
    m_toolMenu.reset();
}

TimelineStyle const* TimelineScene::timelineStyle() const
{
    return m_view;
}

void TimelineScene::setTimeline(Timeline::Object const* timeline)
{
    if (timeline == m_timeline)
        return;
    if (Timeline::Object const* previous = m_timeline) {
        timelineForget(previous);
        m_timeline = nullptr;
    }
    m_timeline = timeline;
    if (timeline)
        timelineObserve(timeline);
}

void TimelineScene::setRuler(Ruler::Object const* ruler)
{
    if (ruler == m_ruler)
        return;
    if (m_ruler)
        rulerForget(m_ruler);
    m_ruler = ruler;
    if (ruler)
        rulerObserve(ruler);
}

void TimelineScene::setSupportedFileExtensions(QSet<QString> const& videoAndPictures, QSet<QString> const& music)
{
    m_videoExtensions = videoAndPictures;
    m_musicExtensions = music;
    m_supportedExtensions = videoAndPictures | music;
}

// --- tracks ------------------------------------------------------------------------------------

StickyArea* TimelineScene::getTape(TrackTypes::TrackType track)
{
    auto const found = m_tracks.constFind(track);
    if (found != m_tracks.constEnd())
        return found->tape;
    StickyArea* tape = nullptr;
    bool upward = false;
    switch (track) {
    case TrackTypes::MainVideo: {
        auto* video = new VideoTape(this, Timeline::Clip::VideoClip | Timeline::Clip::OverlayClip, track, this);
        video->setHoldFlag(true);
        m_linksSynchronizer->setMasterStickyArea(video);
        tape = video;
        break;
    }
    case TrackTypes::OverlayVideo:
    case TrackTypes::Titles: {
        int const kinds = track == TrackTypes::OverlayVideo ? Timeline::Clip::VideoClip : Timeline::Clip::OverlayClip;
        auto* levels = new MultiTape(this, kinds, track, this);
        levels->setHoldFlag(true);
        levels->setVerticalDirection(StickyArea::BottomToTop);
        m_linksSynchronizer->addStickyArea(levels, false);
        upward = true;
        tape = levels;
        break;
    }
    case TrackTypes::VideoAudio: {
        auto* composite = new CompositeTape(this, Timeline::Clip::AudioClip, track, this);
        m_compositeTape = composite;
        m_linksSynchronizer->setCompositeStickyArea(composite);
        tape = composite;
        break;
    }
    case TrackTypes::LinkedAudio:
    case TrackTypes::Music: {
        auto* levels = new MultiTape(this, Timeline::Clip::AudioClip, track, this);
        levels->setHoldFlag(track == TrackTypes::Music);
        m_linksSynchronizer->addStickyArea(levels, track == TrackTypes::Music);
        tape = levels;
        break;
    }
    default:
        return nullptr;
    }
    TrackHeaderItem* header = TrackHeaderItem::create(track);
    header->setTrackAlignment(upward ? TrackHeaderItem::BottomAlignment : TrackHeaderItem::TopAlignment);
    addItem(header);
    auto* indicator = new TapeIndicator;
    addItem(indicator);
    m_moveController->connectStickyArea(tape);
    m_tracks.insert(track, {header, tape, indicator});
    if (track != TrackTypes::MainVideo && track != TrackTypes::VideoAudio) {
        tape->heightTracking = true;
        connect(tape, &StickyArea::heightChanged, this, [this, header, track](double height) {
            header->resize(QSizeF(header->boundingRect().width(), height + TrackHeaderItem::heightOf(track)));
            updateGeometry();
        });
    }
    rescale();
    return tape;
}

void TimelineScene::destroyTape(TrackTypes::TrackType track)
{
    auto const found = m_tracks.find(track);
    if (found == m_tracks.end())
        return;
    TrackEngine const engine = *found;
    m_linksSynchronizer->removeStickyArea(engine.tape);
    m_tracks.erase(found);
    if (track == TrackTypes::VideoAudio) {
        m_compositeTape = nullptr;
        m_linksSynchronizer->setCompositeStickyArea(nullptr);
    }
    m_moveController->disconnectStickyArea(engine.tape);
    delete engine.header;
    delete engine.tape;
    delete engine.indicator;
}

TimelineScene::TrackEngine TimelineScene::trackInfo(TrackTypes::TrackType track) const
{
    return m_tracks.value(track);
}

TrackTypes::TrackType TimelineScene::tapeTrack(StickyArea const* area) const
{
    if (!area)
        return TrackTypes::NoTrack;
    for (auto it = m_tracks.cbegin(); it != m_tracks.cend(); ++it) {
        if (it->tape == area)
            return it.key();
    }
    return TrackTypes::NoTrack;
}

qint64 TimelineScene::duration() const
{
    double longest = 0;
    for (TrackEngine const& engine : qAsConst(m_tracks))
        longest = std::max(longest, engine.tape->width());
    return qint64(longest);
}

void TimelineScene::retranslate()
{
    retranslateMenuActions();
    updateTrackHeaders();
    updateInvitationItem();
    for (ClipItem* item : qAsConst(m_clipItems))
        item->updateContent();
}

void TimelineScene::updateTrackHeaders()
{
    for (auto it = m_tracks.cbegin(); it != m_tracks.cend(); ++it) {
        it->header->updateContents();
        it->header->updateActions();
        it->header->setToolTip(trackToolTip(it.key()));
    }
}

void TimelineScene::updateTrackHeadersVisibility()
{
    // Runs on every scroll and zoom step: the first main clip answers, without the track's timing.
    bool const mainHasClips = m_timeline
        && std::any_of(m_timeline->clips.begin(), m_timeline->clips.end(),
            [](auto const& entry) { return entry.second.track == TrackTypes::MainVideo; });
    bool const dragging = m_moveController->dragInProgress();
    for (auto it = m_tracks.cbegin(); it != m_tracks.cend(); ++it) {
        bool const held = it->tape->count() > 0;
        bool const target = dragging && m_moveController->target().area == it->tape;
        bool visible = true;
        switch (it.key()) {
        case TrackTypes::VideoAudio:
            visible = false;
            break;
        case TrackTypes::OverlayVideo:
        case TrackTypes::Titles:
            visible = mainHasClips || held || target;
            break;
        case TrackTypes::LinkedAudio:
            visible = held || target;
            break;
        default:
            break;
        }
        it->header->setVisible(visible);
        it->indicator->setVisible(visible);
    }
}

void TimelineScene::alignTracks()
{
    QRectF const viewport = viewportArea();
    double const left = viewport.x();
    double const length = viewport.united(sceneRect()).width();
    auto const place = [&](TrackTypes::TrackType track, double& y, bool upwards) {
        auto const found = m_tracks.constFind(track);
        if (found == m_tracks.constEnd())
            return;
        TrackEngine const& engine = *found;
        bool const growsUp = engine.tape->verticalDirection() != StickyArea::TopToBottom;
        double const rise = growsUp ? engine.tape->height() : 0.0;
        // A tape that moves carries its items along, and they must hear of it.
        auto const moveTape = [this, &engine](QPointF const& origin) {
            if (!StickyArea::fuzzyEqual(origin, engine.tape->origin()))
                restoreMoveNotifications();
            engine.tape->setOrigin(origin);
        };
        if (!engine.header->isVisible()) {
            moveTape(QPointF(0, y));
            return;
        }
        double const height = engine.header->boundingRect().height();
        if (upwards)
            y -= height;
        engine.header->setPos(left, y);
        engine.header->resize(QSizeF(m_leftHeaderSpace, height));
        moveTape(QPointF(0, y + rise));
        QRectF const band = engine.header->sceneBoundingRect();
        engine.indicator->setPos(0, upwards ? band.bottom() : band.top());
        engine.indicator->setLine(QPointF(0, 0), QPointF(length, 0));
        if (!upwards)
            y += height;
    };
    double up = 0;
    for (TrackTypes::TrackType track : {TrackTypes::OverlayVideo, TrackTypes::Titles})
        place(track, up, true);
    double down = 0;
    for (TrackTypes::TrackType track :
        {TrackTypes::MainVideo, TrackTypes::VideoAudio, TrackTypes::LinkedAudio, TrackTypes::Music})
        place(track, down, false);
}

// --- model to scene ----------------------------------------------------------------------------

void TimelineScene::timelineAdded(Timeline::Object const* timeline)
{
    Timeline::View::timelineAdded(timeline);
    for (TrackTypes::TrackType track : kTapeOrder)
        getTape(track);
    rescale();
}

void TimelineScene::timelineRemoved(Timeline::Object const* timeline)
{
    Timeline::View::timelineRemoved(timeline);
    for (TrackTypes::TrackType track : m_tracks.keys())
        destroyTape(track);
    if (timeline == m_timeline)
        m_timeline = nullptr;
    rescale();
}

void TimelineScene::timelineChanged(
    Timeline::Object const* timeline, Timeline::Object const* before, Timeline::Object const* after)
{
    if (!before || !after) {
        Timeline::View::timelineChanged(timeline, before, after);
        return;
    }
    // An owner that tells only both states: what changed is what differs.
    followChange(timeline, after, Timeline::Changes::between(*before, *after),
        [&] { Timeline::View::timelineChanged(timeline, before, after); });
}

void TimelineScene::timelineChanged(Timeline::Object const* timeline, Timeline::Changes const& changes)
{
    followChange(timeline, timeline, changes, [&] { followChanges(timeline, changes); });
}

void TimelineScene::followChange(Timeline::Object const* timeline, Timeline::Object const* after,
    Timeline::Changes const& changes, std::function<void()> const& followModel)
{
    // The model wins over an edit it interrupts.
    if (editInProgress())
        abortEdits();
    // The change's own after-states may still be unset: the timeline's are the ones that hold.
    // Each list in the change's order of clips, which is their addresses': a ripple's thousands are looked up in
    // them by halving.
    std::vector<Timeline::Clip const*> removed, added, moved, resized;
    moved.reserve(changes.clips.size());
    std::set<TrackTypes::TrackType> tracks;
    bool trackSetChanged = changes.hiddenTracksBefore || changes.mutedTracksBefore;
    // A ripple names the same few tracks thousands of times, taking turns: they are noted in a few words, and each
    // goes into the set once, after the walk.
    std::bitset<128> noted;
    auto const noteTrack = [&noted, &tracks](TrackTypes::TrackType track) {
        if (auto const value = static_cast<unsigned>(track); value < noted.size())
            noted[value] = true;
        else
            tracks.insert(track);
    };
    // Both maps go by address: the change's clips are found walking the timeline's along, not searched each.
    auto at = after->clips.begin();
    for (auto const& [clip, change] : changes.clips) {
        auto const now = Timeline::Util::seek(after->clips, at, clip);
        if (change.before)
            noteTrack(change.before->track);
        if (now != after->clips.end())
            noteTrack(now->second.track);
        if (now == after->clips.end()) {
            removed.push_back(clip);
        } else if (!change.before) {
            added.push_back(clip);
        } else {
            moved.push_back(clip);
            if (change.before->duration != now->second.duration)
                resized.push_back(clip);
        }
        if (!change.before || now == after->clips.end() || change.before->track != now->second.track)
            trackSetChanged = true;
    }
    for (std::size_t value = 0; value < noted.size(); ++value) {
        if (noted[value])
            tracks.insert(static_cast<TrackTypes::TrackType>(value));
    }
    // Links the change touched, of clips it brought, and of masters whose length changed (that decides whether a
    // slave shows) are made anew; links of clips that only moved keep their record and redraw their indicator:
    // the model already holds where every slave goes.
    std::set<Timeline::Clip const*> relinked;
    std::vector<Timeline::Clip const*> redrawn;
    redrawn.reserve(after->links.size());
    for (auto const& entry : changes.links)
        relinked.insert(entry.first);
    if (!added.empty() || !moved.empty()) {
        auto const in = [](std::vector<Timeline::Clip const*> const& clips, Timeline::Clip const* clip) {
            return std::binary_search(clips.begin(), clips.end(), clip, std::less<Timeline::Clip const*>());
        };
        // The slaves come in the lists' order: each list is walked along with them; masters are searched.
        auto const walker = [](std::vector<Timeline::Clip const*> const& clips) {
            return [&clips, next = clips.begin()](Timeline::Clip const* clip) mutable {
                while (next != clips.end() && std::less<Timeline::Clip const*>()(*next, clip))
                    ++next;
                return next != clips.end() && *next == clip;
            };
        };
        auto addedSlave = walker(added);
        auto movedSlave = walker(moved);
        for (auto const& [slave, link] : after->links) {
            if (addedSlave(slave) || in(added, link.master) || in(resized, link.master))
                relinked.insert(slave);
            else if (movedSlave(slave) || in(moved, link.master))
                redrawn.push_back(slave);
        }
    }
    for (Timeline::Clip const* slave : relinked) {
        auto const timing = after->clips.find(slave);
        if (timing != after->clips.end())
            tracks.insert(timing->second.track);
        // A slave that stays linked keeps its record and indicator until it is linked anew below.
        auto const link = after->links.find(slave);
        bool const staysLinked = link != after->links.end() && m_itemOf.contains(link->second.master);
        if (ClipItem* item = m_itemOf.value(slave); item && !staysLinked)
            m_linksSynchronizer->removeLink(item);
    }
    // The native audio slots hang on the main track's videos.
    if (tracks.count(TrackTypes::MainVideo) || tracks.count(TrackTypes::VideoAudio)) {
        tracks.insert(TrackTypes::MainVideo);
        tracks.insert(TrackTypes::VideoAudio);
    }
    for (TrackTypes::TrackType track : tracks) {
        if (StickyArea* tape = m_tracks.value(track).tape)
            tape->resetKeyState();
    }
    std::optional<Vorlix::Util::ScopedFlagInvert> following;
    following.emplace(m_followingModel);
    processClipsRemoved(removed);
    std::deque<Timeline::Clip const*> const shown = processClipsAdded(after, added);
    // New items were put in at their tape's start: they take their places with the moved ones.
    moved.insert(moved.end(), added.begin(), added.end());
    std::set<StickyArea*> const laidOut = processClipsMoved(after, moved);
    for (TrackTypes::TrackType track : tracks) {
        if (StickyArea* tape = m_tracks.value(track).tape) {
            // A tape of levels that a ripple shifted along is laid out already: a second pass over its thousands of
            // items would find every one in its place.
            if (!laidOut.count(tape))
                tape->updateLayout(nullptr);
            tape->storeKeyState();
        }
    }
    // The tapes may have moved quiet items themselves.
    catchUpQuietItems();
    following.reset();
    // Each slot of the sound track lays out only its own items, under its video clip: a batch of links lays it
    // out once at its end instead of once per link.
    bool const layoutSlotsOnce = m_compositeTape && !m_compositeTape->layoutFrozen && relinked.size() > 1;
    if (layoutSlotsOnce)
        m_compositeTape->layoutFrozen = true;
    // Slaves move only through their tapes here: the tapes keep what they know of their items meanwhile.
    std::optional<StickyArea::GeometryHold> hold;
    if (relinked.size() > 1) {
        QList<StickyArea*> tapes;
        for (TrackEngine const& engine : qAsConst(m_tracks))
            tapes.append(engine.tape);
        hold.emplace(tapes);
    }
    for (Timeline::Clip const* slave : relinked) {
        auto const link = after->links.find(slave);
        if (link == after->links.end())
            continue;
        ClipItem* item = m_itemOf.value(slave);
        ClipItem* master = m_itemOf.value(link->second.master);
        if (!item || !master)
            continue;
        // A slave with its record and indicator only takes its new offset; a new link puts slaves in place.
        StickyLinksSynchronizer::LinkedItem const known = m_linksSynchronizer->linkOf(item);
        if (!known.master || !known.indicator)
            restoreMoveNotifications();
        m_linksSynchronizer->relink(item, master, QPointF(double(link->second.offset), 0));
    }
    hold.reset();
    if (layoutSlotsOnce) {
        m_compositeTape->layoutFrozen = false;
        m_compositeTape->updateLayout(nullptr);
        // The sounds it put in place show their links from where they stand now.
        catchUpQuietItems();
    }
    for (Timeline::Clip const* slave : redrawn) {
        if (relinked.count(slave))
            continue;
        ClipItem* item = m_itemOf.value(slave);
        auto const link = item ? m_linksSynchronizer->linkOf(item) : StickyLinksSynchronizer::LinkedItem();
        if (link.indicator && link.indicator->type() == LinkItem::Type)
            static_cast<LinkItem*>(link.indicator)->updateLink(link.master);
    }
    followModel();
    followComposition(timeline ? timeline->composition : nullptr);
    m_anchorsStale = true;
    if (trackSetChanged)
        updateTrackHeaders();
    updateEditedItem();
    if (m_dragZOrder || !shown.empty())
        updateZOrder();
    // Muted and hidden tracks change how every clip of them looks.
    if (changes.hiddenTracksBefore || changes.mutedTracksBefore)
        rescale();
    else
        updateGeometry();
    if (!shown.empty() && timeline)
        selectAddedClips(timeline, after, shown, !changes.restored);
}

void TimelineScene::selectAddedClips(Timeline::Object const* timeline, Timeline::Object const* after,
    std::deque<Timeline::Clip const*> const& added, bool moveMarker)
{
    writeSelection(std::set<Timeline::Clip const*>(added.begin(), added.end()));
    Timeline::Clip const* first = minClipBy(Timeline::ClipStartOrder(after), added);
    // Clips an undo brings back leave the play head where the user had it.
    if (moveMarker) {
        markerUserChange(after->clips.at(first).timestamp);
        autoscrollTo(first);
    }
    // Every clip is new: an empty timeline got its first clips, or a project was loaded.
    if (added.size() != timeline->clips.size())
        return;
    Timeline::Clip const* lead = minClipBy(Timeline::ClipOrder(after), added);
    auto const leadTiming = timeline->clips.find(lead);
    qint64 const duration = leadTiming != timeline->clips.end() ? leadTiming->second.duration : 0;
    if (duration >= 60001)
        emit scaleToFit(duration);
    else
        emit scaleDefault();
    AppEvents::Sender sender;
    sender.publish(AppEvents::AppEventNotification(AppEvents::TimelineClipsAdded));
}

void TimelineScene::writeSelection(std::set<Timeline::Clip const*> const& clips)
{
    using SelectionView = Message::View<Selection::Set<Timeline::Clip>>;
    Selection::Set<Timeline::Clip> const* current = m_timeline ? m_timeline->selection : nullptr;
    SelectionView::SetterChain chain(static_cast<SelectionView*>(this), current);
    chain->items = clips;
}

void TimelineScene::processClipsRemoved(std::vector<Timeline::Clip const*> const& removed)
{
    for (Timeline::Clip const* clip : removed) {
        ClipItem* item = m_itemOf.value(clip);
        if (!item)
            continue;
        m_linksSynchronizer->disconnectItem(item);
        if (StickyArea* area = m_linksSynchronizer->findArea(item))
            area->removeItem(item);
        m_clipItems.remove(clip);
        m_itemOf.remove(clip);
        if (item == m_editedItem)
            m_editedItem = nullptr;
        if (m_resizeDecoration->clipItem() == item)
            m_resizeDecoration->enableResize(nullptr);
        for (auto* decoration :
            std::initializer_list<EnvelopeDecoration<Animation::TransformationEnvelope>*> {m_cropDecoration, m_moveDecoration}) {
            if (decoration->target() == item)
                decoration->enableEnvelope(nullptr);
        }
        if (m_volumeDecoration->target() == item)
            m_volumeDecoration->enableEnvelope(nullptr);
        if (clip == m_steppingClip)
            m_steppingClip = nullptr;
        {
            Vorlix::Util::ScopedFlagInvert const quiet(m_syncingSelection);
            item->hide();
        }
        m_stepMaker.removeItem(item);
        if (item->stickyArea() && m_compositeTape)
            m_compositeTape->removeStickySlot(item->stickyArea());
        // The item may still be in the middle of its own event handling. Removed items always go,
        // also while a selection is mirrored: only the write-back of the selection is held back.
        auto* deleter = new Vorlix::Util::LambdaQt4(this, [this, item] {
            m_moveController->disconnectItem(item);
            removeItem(item);
            delete item;
        });
        QTimer::singleShot(0, deleter, SLOT(execute()));
        QTimer::singleShot(0, deleter, SLOT(deleteLater()));
    }
}

std::deque<Timeline::Clip const*> TimelineScene::processClipsAdded(
    Timeline::Object const* after, std::vector<Timeline::Clip const*> const& candidates)
{
    std::deque<Timeline::Clip const*> added;
    for (Timeline::Clip const* clip : candidates) {
        if (after->clips.count(clip))
            added.push_back(clip);
    }
    std::stable_sort(added.begin(), added.end(), Timeline::ClipOrder(after));
    for (Timeline::Clip const* clip : added) {
        if (m_itemOf.contains(clip))
            continue;
        Timeline::ClipTiming const& timing = after->clips.at(clip);
        StickyArea* tape = getTape(timing.track);
        if (!tape)
            continue;
        ClipItem* item = nullptr;
        switch (clip->type) {
        case Timeline::Clip::VideoClip: {
            auto* video = new VideoClipItem(m_linksSynchronizer, clip);
            getTape(TrackTypes::VideoAudio);
            if (m_compositeTape)
                m_compositeTape->addStickySlot(video, video);
            item = video;
            break;
        }
        case Timeline::Clip::AudioClip:
            item = new AudioClipItem(m_linksSynchronizer, clip);
            break;
        case Timeline::Clip::OverlayClip:
            item = new TitleClipItem(m_linksSynchronizer, clip);
            break;
        default:
            continue;
        }
        addItem(item);
        m_clipItems.insert(clip, item);
        m_itemOf.insert(clip, item);
        m_stepMaker.addItem(item);
        // At its time before it joins the tape, which puts it in its place by where it stands.
        item->setTiming(timing);
        StickyArea::StickyPoint point = tape->findStickyPoint(item->scenePos(), item);
        point.level = timing.trackLevel;
        tape->insertItem(point, item, false);
        m_moveController->connectItem(item);
        m_linksSynchronizer->connectItem(item);
    }
    return added;
}

std::set<StickyArea*> TimelineScene::processClipsMoved(
    Timeline::Object const* after, std::vector<Timeline::Clip const*> clips)
{
    // In the clip timing order (track, level, start), each clip's timing looked up once; the keys are copied beside
    // it, so that sorting a ripple's thousands reads no timing.
    struct Placed
    {
        // The track and level, then the start, each biased to sort unsigned: two words rather than four fields.
        unsigned long long lane;
        unsigned long long start;
        Timeline::Clip const* clip;
        Timeline::ClipTiming const* timing;
        // Set once sorted: the clip's item, and whether setting its timing only moved it.
        ClipItem* item = nullptr;
        bool shifted = false;
    };
    auto const unsignedOrder = [](long long value) { return static_cast<unsigned long long>(value) ^ (1ULL << 63); };
    std::vector<Placed> placed;
    placed.reserve(clips.size());
    // The clips mostly come in the model's order of clips (a ripple's thousands, most of the model): the next one is
    // then found a few steps on rather than searched from the root.
    auto near = after->clips.end();
    for (Timeline::Clip const* clip : clips) {
        auto found = after->clips.end();
        if (near != after->clips.end() && std::less<Timeline::Clip const*>()(near->first, clip)) {
            for (int step = 0;
                 step < 8 && near != after->clips.end() && std::less<Timeline::Clip const*>()(near->first, clip);
                 ++step)
                ++near;
            if (near != after->clips.end() && near->first == clip)
                found = near;
        }
        if (found == after->clips.end())
            found = after->clips.find(clip);
        if (found != after->clips.end()) {
            Timeline::ClipTiming const& timing = found->second;
            unsigned long long const lane
                = (static_cast<unsigned long long>(static_cast<unsigned>(timing.track) ^ (1U << 31)) << 32)
                | (static_cast<unsigned>(timing.trackLevel) ^ (1U << 31));
            placed.push_back({lane, unsignedOrder(timing.timestamp), clip, &timing});
            near = found;
        }
    }
    // Equal keys keep the order given.
    sortByLaneThenStart(placed);
    // The main track's order costs a map of its thousand clips: only made when a transition or the order asks.
    std::optional<Timeline::Object::TrackTiming> mainTimingKept;
    auto const mainTiming = [&]() -> Timeline::Object::TrackTiming const& {
        if (!mainTimingKept)
            mainTimingKept = after->trackTiming(TrackTypes::MainVideo);
        return *mainTimingKept;
    };
    // A clip makes room only for the transition of the main clip before it: without any on the main track, no clip
    // needs its predecessor looked up.
    bool const mainTransitions = std::any_of(after->clips.begin(), after->clips.end(), [](auto const& entry) {
        return entry.second.track == TrackTypes::MainVideo && entry.second.transitionHalf != 0;
    });
    // The moved main clips with their items and timings, in the timing order: the main tape's order below takes
    // them from here.
    std::vector<MovedMainClip> mainMoved;
    mainMoved.reserve(placed.size());
    // A main clip whose transition changed changes the room of the clip after it, which need not have moved.
    bool transitionChanged = false;
    for (Placed& entry : placed) {
        ClipItem* item = m_itemOf.value(entry.clip);
        entry.item = item;
        if (item && entry.timing->track == TrackTypes::MainVideo
            && item->storedTiming().transitionHalf != entry.timing->transitionHalf)
            transitionChanged = true;
        // A ripple moves thousands of items: each hears of its move from here, not from Qt. After the scene's own edit
        // they mostly stand where the model puts them already: those keep Qt's notifications, which the next gesture
        // would only have to give back to them.
        if (item && m_followingModel && item->scenePositionChangesSent()
            && item->pos().x() != double(entry.timing->timestamp)) {
            item->setScenePositionChangesSent(false);
            m_quietItems.insert(item);
        }
        entry.shifted = item && item->setTiming(*entry.timing);
        if (!item)
            continue;
        // Only clips of the main track and their sound make room for a transition.
        TrackTypes::TrackType const track = entry.timing->track;
        if (track == TrackTypes::MainVideo)
            mainMoved.push_back({entry.clip, item, entry.timing});
        if (track == TrackTypes::MainVideo || track == TrackTypes::VideoAudio || item->leftShift() != 0) {
            if (entry.clip->timeline != after)
                item->updateLeftShift(nullptr);
            else if (mainTransitions)
                item->updateLeftShift(&mainTiming());
            else
                item->setLeftShift(0);
        }
    }
    if (transitionChanged) {
        auto const updateRoom = [&](Timeline::Clip const* clip) {
            if (ClipItem* item = m_itemOf.value(clip))
                item->updateLeftShift(clip->timeline == after ? &mainTiming() : nullptr);
        };
        for (auto const& entry : mainTiming())
            updateRoom(entry.second);
        for (auto const& [slave, link] : after->links) {
            auto const timing = after->clips.find(slave);
            if (timing != after->clips.end() && timing->second.track == TrackTypes::VideoAudio)
                updateRoom(slave);
        }
    }
    // Every item has its new timing now: from here on the tapes alone move their items.
    StickyArea* const main = m_tracks.value(TrackTypes::MainVideo).tape;
    bool mainTouched = false;
    QList<StickyArea*> tapes;
    for (TrackEngine const& engine : qAsConst(m_tracks))
        tapes.append(engine.tape);
    StickyArea::GeometryHold const hold(tapes);
    // The last clip of each tape of levels that only shifted along it, where the tape lets it start.
    std::map<MultiTape*, ClipItem*> shiftedAlong;
    // Which of the few tapes are tapes of levels, asked for every clip: each tape is cast once.
    std::vector<std::pair<StickyArea*, MultiTape*>> levelTapes;
    auto const levelsOf = [&](StickyArea* tape) {
        for (auto const& [known, levels] : levelTapes) {
            if (known == tape)
                return levels;
        }
        auto* levels = dynamic_cast<MultiTape*>(tape);
        levelTapes.emplace_back(tape, levels);
        return levels;
    };
    // The clips come track by track: each track's tape is looked up once.
    std::optional<TrackTypes::TrackType> tapeTrack;
    StickyArea* trackTape = nullptr;
    for (Placed const& entry : placed) {
        ClipItem* item = entry.item;
        if (!item)
            continue;
        Timeline::ClipTiming const& timing = *entry.timing;
        if (tapeTrack != timing.track) {
            trackTape = getTape(timing.track);
            tapeTrack = timing.track;
        }
        StickyArea* tape = trackTape;
        if (!tape)
            continue;
        // Most clips stay on their track; one that only shifted along it is still held by its tape.
        StickyArea* holder
            = (entry.shifted && tape == main) || tape->contains(item) ? tape : m_linksSynchronizer->findArea(item);
        if (tape == main || holder == main)
            mainTouched = true;
        // The main tape's order is set from the model's below.
        if (tape == main && holder == main)
            continue;
        // A ripple shifts most clips of a tape by one offset: such a clip already stands at its new place on its
        // level, and its tape's layout below takes them all in at once.
        if (auto* levels = holder == tape && entry.shifted ? levelsOf(tape) : nullptr;
            levels && levels->placeX(double(timing.timestamp)) == double(timing.timestamp)) {
            shiftedAlong[levels] = item;
            continue;
        }
        // A video's own sound stays in the slot of its video while the link holds.
        if (tape == m_compositeTape && holder == tape) {
            auto const link = after->links.find(entry.clip);
            auto* video = link != after->links.end() ? dynamic_cast<VideoClipItem*>(m_itemOf.value(link->second.master)) : nullptr;
            if (video && m_compositeTape->itemSlot(item) == static_cast<StickyArea*>(video))
                continue;
        }
        StickyArea::StickyPoint point = tape->findStickyPoint(item->scenePos(), item);
        point.level = timing.trackLevel;
        if (holder == tape) {
            tape->moveItem(point, item);
        } else {
            if (holder)
                holder->removeItem(item);
            tape->insertItem(point, item, false);
        }
    }
    std::set<StickyArea*> laidOut;
    for (auto const& [levels, last] : shiftedAlong) {
        levels->updateLayout(last);
        laidOut.insert(levels);
    }
    // The main tape lays its clips end to end in its list's order. That order is the model's: a place searched from
    // an item's new start would count the items whose places are still to be found, new ones among them.
    auto* line = mainTouched ? qobject_cast<StickyMagneticLine*>(main) : nullptr;
    if (line && !inModelOrder(line, after, mainMoved)) {
        QList<QGraphicsItem*> order;
        order.reserve(int(mainTiming().size()));
        // A ripple's moved clips follow one another in both orders: only the others are looked up.
        std::size_t next = 0;
        for (auto const& entry : mainTiming()) {
            ClipItem* item = next < mainMoved.size() && mainMoved[next].clip == entry.second
                ? mainMoved[next++].item
                : m_itemOf.value(entry.second);
            if (item)
                order.append(item);
        }
        line->arrange(order);
    }
    return laidOut;
}

bool TimelineScene::inModelOrder(
    StickyMagneticLine const* line, Timeline::Object const* after, std::vector<MovedMainClip> const& moved) const
{
    // The model orders its main clips by start, equal starts as they came; with no start twice among the line's
    // clips, a line whose clips start later and later is in that order already. The line's other items (a clip on
    // its way out, one shown for another timeline) keep their places either way.
    long long previous = 0;
    bool first = true;
    // A ripple's moved clips come in the line's order too: their timings are at hand, the others' are looked up.
    std::size_t next = 0;
    for (QGraphicsItem* member : line->itemList()) {
        auto const* item = ClipItem::of(member);
        if (!item || !item->clip())
            continue;
        Timeline::ClipTiming const* timing = nullptr;
        if (next < moved.size() && moved[next].item == item && moved[next].clip == item->clip()) {
            timing = moved[next++].timing;
        } else {
            auto const found = after->clips.find(item->clip());
            if (found == after->clips.end() || found->second.track != TrackTypes::MainVideo
                || m_itemOf.value(item->clip()) != item)
                continue;
            timing = &found->second;
        }
        long long const start = timing->timestamp;
        if (!first && start <= previous)
            return false;
        previous = start;
        first = false;
    }
    return true;
}

void TimelineScene::clipChanged(Timeline::Clip const* clip, Timeline::Clip const* before)
{
    Timeline::View::clipChanged(clip, before);
    if (m_exporting)
        return;
    Vorlix::Util::ScopedFlagInvert const exporting(m_exporting);
    ClipItem* item = m_clipItems.value(clip);
    if (!item)
        return;
    if (m_resizeDecoration->clipItem() == item)
        m_resizeDecoration->updateDecoration();
    if (m_volumeDecoration->target() == item)
        m_volumeDecoration->updateDecoration();
    if (m_cropDecoration->target() == item)
        m_cropDecoration->updateDecoration();
    if (m_moveDecoration->target() == item)
        m_moveDecoration->updateDecoration();
    item->update();
    item->updateContent();
}

void TimelineScene::followComposition(Composition::Object const* composition)
{
    if (composition == m_composition)
        return;
    if (m_composition)
        compositionForget(m_composition);
    m_composition = composition;
    if (composition)
        compositionObserve(composition);
    updateMarker();
}

void TimelineScene::markerChanged(Composition::Object const* composition)
{
    if (composition != m_composition || !m_timeline)
        return;
    updateMarker();
    updatePlaybackHighlight();
    // A held scroll slider wins over the marker.
    if (m_view && m_view->horizontalScrollBar()->isSliderDown())
        return;
    if (m_composition && m_composition->marker)
        scrollToMarker(m_composition->marker->user);
}

void TimelineScene::updatePlaybackHighlight()
{
    Composition::Marker const* marker = m_composition ? m_composition->marker : nullptr;
    if (!marker)
        return;
    qint64 const position = marker->position;
    for (ClipItem* item : qAsConst(m_clipItems)) {
        qint64 const start = item->shownStart();
        bool const under = start <= position && position <= start + item->shownDuration();
        int const bits = item->highlight();
        int const wanted = under ? bits | 1 : bits & ~1;
        if (wanted != bits)
            item->setHighlight(wanted);
    }
}

void TimelineScene::updateMarker()
{
    Composition::Marker const* marker = m_composition ? m_composition->marker : nullptr;
    m_markerItem->setVisible(marker != nullptr);
    if (marker)
        m_markerItem->setTime(marker->position);
}

void TimelineScene::rulerChanged(Ruler::Object const*)
{
    // A gesture snaps to the beats as they come; otherwise the walk over every clip waits for the next reader.
    if (editInProgress())
        updateMouseAnchors();
    else
        m_anchorsStale = true;
}

// --- selection and the edited item -------------------------------------------------------------

QList<TimelineScene::ClipItem*> TimelineScene::selectedClips() const
{
    QList<ClipItem*> clips;
    for (QGraphicsItem* item : selectedItems()) {
        if (auto* clipItem = dynamic_cast<ClipItem*>(item))
            clips.append(clipItem);
    }
    return clips;
}

void TimelineScene::selectionChanged(Selection::Set<Timeline::Clip> const* selection)
{
    if (m_syncingSelection || !m_timeline || selection != m_timeline->selection)
        return;
    {
        Vorlix::Util::ScopedFlagInvert const syncing(m_syncingSelection);
        clearSelection();
        if (selection) {
            // Selecting can reach listeners that change the model, and the set with it.
            std::set<Timeline::Clip const*> const wanted = selection->items;
            for (Timeline::Clip const* clip : wanted) {
                if (ClipItem* item = m_clipItems.value(clip))
                    item->setSelected(true);
            }
        }
    }
    updateEditedItem();
    updateZOrder();
    // What the scene could show goes back to the model once.
    QTimer::singleShot(0, this, &TimelineScene::onSelectionChanged);
}

void TimelineScene::onSelectionChanged()
{
    if (m_syncingSelection || m_fakeAudioClip)
        return;
    TransitionItem* const previous = m_currentTransition;
    m_currentTransition = nullptr;
    QList<QGraphicsItem*> const selected = selectedItems();
    if (selected.isEmpty())
        m_steppingClip = nullptr;
    if (selected.size() == 1) {
        m_currentTransition = dynamic_cast<TransitionItem*>(selected.first());
    } else {
        // A transition is only selected alone; among others its clip stands for it.
        for (QGraphicsItem* item : selected) {
            if (auto* transition = dynamic_cast<TransitionItem*>(item)) {
                transition->setSelected(false);
                if (ClipItem* holder = transition->clipHolder())
                    holder->setSelected(true);
            }
        }
    }
    if (m_currentTransition != previous) {
        ClipItem* holder = m_currentTransition ? m_currentTransition->clipHolder() : nullptr;
        emit transitionSelected(holder ? holder->clip() : nullptr);
    }
    updateEditedItem();
    updateZOrder();
    if (!m_timeline)
        return;
    std::set<Timeline::Clip const*> clips;
    for (ClipItem* item : selectedClips()) {
        if (item->clip())
            clips.insert(item->clip());
    }
    Selection::Set<Timeline::Clip> const* model = m_timeline->selection;
    if (model ? model->items == clips : clips.empty())
        return;
    writeSelection(clips);
}

void TimelineScene::updateEditedItem()
{
    // Every change asks; after a load every clip is selected, and the scene builds its list of them anew
    // each time: the list is read again only after the selection changed.
    if (m_selectedClipsStale) {
        m_selectedClips = selectedClips();
        m_selectedClipsStale = false;
    }
    QList<ClipItem*> const selected = m_selectedClips;
    ClipItem* candidate = nullptr;
    ClipItem* soundSource = nullptr;
    if (selected.size() == 1) {
        candidate = selected.first();
    } else if (selected.size() == 2) {
        for (ClipItem* item : selected) {
            TrackTypes::TrackType const track = item->timing().track;
            if (!candidate && (track == TrackTypes::OverlayVideo || track == TrackTypes::MainVideo))
                candidate = item;
            else if (!soundSource && track == TrackTypes::VideoAudio)
                soundSource = item;
        }
        if (!candidate || !soundSource)
            candidate = soundSource = nullptr;
    }
    if (m_editedItem) {
        m_editedItem->setHighlight(m_editedItem->highlight() & ~2);
        m_editedItem = nullptr;
        m_resizeDecoration->enableResize(nullptr);
        m_volumeDecoration->enableEnvelope(nullptr);
        m_cropDecoration->enableEnvelope(nullptr);
        m_moveDecoration->enableEnvelope(nullptr);
    }
    if (candidate && !m_moveController->dragInProgress())
        setEditedItem(candidate, soundSource);
}

void TimelineScene::setEditedItem(ClipItem* item)
{
    if (m_editedItem) {
        m_editedItem->setHighlight(m_editedItem->highlight() & ~2);
        m_editedItem = nullptr;
        m_resizeDecoration->enableResize(nullptr);
        m_volumeDecoration->enableEnvelope(nullptr);
        m_cropDecoration->enableEnvelope(nullptr);
        m_moveDecoration->enableEnvelope(nullptr);
    }
    if (item)
        setEditedItem(item, nullptr);
}

void TimelineScene::setEditedItem(ClipItem* item, ClipItem* soundSource)
{
    m_editedItem = item;
    item->setHighlight(item->highlight() | 2);
    Timeline::Clip const* clip = item->clip();
    if (item->timing().track != TrackTypes::VideoAudio)
        m_resizeDecoration->enableResize(item);
    Timeline::Clip::ClipType const type = clip ? clip->type : Timeline::Clip::NoClip;
    if (type == Timeline::Clip::AudioClip)
        m_volumeDecoration->enableEnvelope(item);
    else if (soundSource)
        m_volumeDecoration->enableEnvelope(soundSource);
    if (type == Timeline::Clip::VideoClip) {
        m_cropDecoration->enableEnvelope(item);
        m_moveDecoration->enableEnvelope(item);
    } else if (type == Timeline::Clip::OverlayClip) {
        m_moveDecoration->enableEnvelope(item);
    }
}

void TimelineScene::updateZOrder()
{
    if (editInProgress())
        return;
    m_dragZOrder = false;
    QList<ClipItem*> const list = selectedClips();
    QSet<ClipItem*> const selected(list.begin(), list.end());
    for (ClipItem* item : qAsConst(m_clipItems))
        item->setZValue(selected.contains(item) ? 10 : 0);
}

bool TimelineScene::editInProgress() const
{
    return m_resizeDecoration->resizeInProgress() || m_volumeDecoration->editInProgress()
        || m_cropDecoration->editInProgress() || m_moveDecoration->editInProgress()
        || m_moveController->dragInProgress();
}

void TimelineScene::abortEdits()
{
    m_moveController->abortDrag();
    m_resizeDecoration->abortResize();
    m_volumeDecoration->abortEdit();
    m_cropDecoration->abortEdit();
    m_moveDecoration->abortEdit();
}

void TimelineScene::movesCounted()
{
    if (m_movesThisTurn == 1) {
        // Queued after Qt's own pass over the items this turn dirtied, which the first move has already asked for.
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_movesThisTurn = 0;
                for (QPointer<QGraphicsView> const& view : qAsConst(m_wholeViews)) {
                    if (view && view->viewportUpdateMode() == QGraphicsView::FullViewportUpdate)
                        view->setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate);
                }
                m_wholeViews.clear();
            },
            Qt::QueuedConnection);
        return;
    }
    // A repaint of the whole view draws what the regions of so many moves would have drawn.
    for (QGraphicsView* view : views()) {
        if (view->viewportUpdateMode() == QGraphicsView::MinimalViewportUpdate) {
            view->setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
            m_wholeViews.append(view);
        }
    }
}

void TimelineScene::catchUpQuietItems()
{
    // What an item does on a move may give every item its notifications back: the walk keeps its own list.
    QSet<ClipItem*> const quiet = m_quietItems;
    for (ClipItem* item : quiet)
        item->catchUpScenePosition();
    QSet<ClipItem*> const line = m_quietLine;
    for (ClipItem* item : line)
        item->catchUpScenePosition();
}

void TimelineScene::quietOnLine(ClipItem* item)
{
    item->setScenePositionChangesSent(false);
    m_quietLine.insert(item);
}

void TimelineScene::restoreMoveNotifications(bool line)
{
    if (line && !m_quietLine.isEmpty()) {
        QSet<ClipItem*> const told = std::exchange(m_quietLine, {});
        for (ClipItem* item : told)
            item->setScenePositionChangesSent(true);
        for (ClipItem* item : told)
            item->catchUpScenePosition();
    }
    if (m_quietItems.isEmpty())
        return;
    QSet<ClipItem*> const quiet = std::exchange(m_quietItems, {});
    for (ClipItem* item : quiet)
        item->setScenePositionChangesSent(true);
    for (ClipItem* item : quiet)
        item->catchUpScenePosition();
}

Timeline::Clip const* TimelineScene::supplyClip(ClipItem const* item) const
{
    return item ? item->clip() : nullptr;
}

// --- scene to model ----------------------------------------------------------------------------

void TimelineScene::onDragStarted()
{
    emit editStarted();
    updateEditedItem();
    if (m_ruler) {
        std::set<Timeline::Clip const*> dragged;
        for (QGraphicsItem* item : m_moveController->draggedItems()) {
            auto const* clipItem = dynamic_cast<ClipItem const*>(item);
            dragged.insert(clipItem ? clipItem->clip() : nullptr);
        }
        BeatsExcluder().publish(Ruler::ExcludeClipsBeats(m_ruler, dragged));
    }
    updateMouseAnchors();
    // The main track's clips stack from left to right, each with its own sound.
    if (StickyArea* main = trackInfo(TrackTypes::MainVideo).tape) {
        m_dragZOrder = true;
        int const count = main->count();
        int k = 0;
        for (QGraphicsItem* member : *main) {
            auto* clipItem = dynamic_cast<ClipItem*>(member);
            if (!clipItem)
                continue;
            double const z = count - k++;
            clipItem->setZValue(z);
            if (!m_timeline)
                continue;
            for (auto const& [slave, link] : m_timeline->links) {
                auto const timing = m_timeline->clips.find(slave);
                if (link.master == clipItem->clip() && timing != m_timeline->clips.end()
                    && timing->second.track == TrackTypes::VideoAudio) {
                    if (ClipItem* sound = m_clipItems.value(slave))
                        sound->setZValue(z);
                    break;
                }
            }
        }
    }
    updateStaticContent();
}

void TimelineScene::onDragFinished(QList<QGraphicsItem*> items)
{
    if (m_ruler)
        BeatsExcluder().publish(Ruler::ExcludeClipsBeats(m_ruler, {}));
    QGraphicsItem* leftmost = nullptr;
    for (QGraphicsItem* item : items) {
        if (!leftmost || XOrder()(item, leftmost))
            leftmost = item;
    }
    auto const* focus = dynamic_cast<ClipItem const*>(leftmost);
    Timeline::Clip const* focusClip = focus ? focus->clip() : nullptr;
    exportToModel();
    emit editFinished();
    if (ClipItem* item = m_clipItems.value(focusClip)) {
        markerUserChange(qint64(item->scenePos().x()));
        autoscrollTo(focusClip);
    }
}

void TimelineScene::exportToModel()
{
    if (m_exporting)
        return;
    Vorlix::Util::ScopedFlagInvert const exporting(m_exporting);
    if (m_tracks.isEmpty() || !m_timeline)
        return;
    // Read before the edit is sent, which changes the links as the scene follows it.
    StickyLinksSynchronizer::LinkMap const& links = m_linksSynchronizer->linkMap();
    // Only what differs from the model goes into the edit: one request for the whole gesture.
    Timeline::Edit edit = timelineEdit(m_timeline);
    // Until a clip is taken out, the edit only sets clips the timeline holds: a clip is in the edit when the timeline
    // holds it, which is asked of the timeline alone.
    bool removed = false;
    auto const remove = [&](Timeline::Clip const* clip) {
        removed = true;
        edit.removeClip(clip);
        if (m_timeline->links.count(clip))
            edit.removeLink(clip);
    };
    Timeline::ClipTiming timing;
    for (auto it = m_tracks.cbegin(); it != m_tracks.cend(); ++it) {
        StickyArea* tape = it->tape;
        for (QGraphicsItem* member : *tape) {
            auto* item = ClipItem::of(member);
            Timeline::Clip const* clip = item ? item->clip() : nullptr;
            auto const stored = clip ? m_timeline->clips.find(clip) : m_timeline->clips.end();
            if (stored == m_timeline->clips.end())
                continue;
            // Hidden items are clips on their way out.
            if (!item->isVisible()) {
                remove(clip);
                continue;
            }
            auto const modelLink = m_timeline->links.find(clip);
            if (auto const found = links.constFind(item); found != links.cend()) {
                StickyLinksSynchronizer::LinkDescription const& link = *found;
                auto const* master = ClipItem::of(link.master);
                Timeline::Clip const* masterClip = master ? master->clip() : nullptr;
                // A slave goes with its master.
                bool const masterKept = masterClip
                    && (removed ? edit.timing(masterClip) != nullptr : m_timeline->clips.count(masterClip) != 0);
                if (!masterKept) {
                    remove(clip);
                    continue;
                }
                auto const offset = static_cast<long long>(link.offset.x());
                // Most links a ripple carries along stay as they are: only a changed one is copied.
                bool const same = modelLink != m_timeline->links.end() && modelLink->second.master == masterClip
                    && modelLink->second.offset == offset;
                if (!same) {
                    Timeline::Link written
                        = modelLink != m_timeline->links.end() ? modelLink->second : Timeline::Link();
                    written.master = masterClip;
                    written.offset = offset;
                    edit.setLink(clip, written);
                }
            } else if (modelLink != m_timeline->links.end()) {
                edit.removeLink(clip);
            }
            // What the user sees, in one timing kept across the items rather than a copy made for each.
            timing = item->storedTiming();
            timing.timestamp = item->shownStart();
            timing.duration = item->shownDuration();
            // An item is held by one tape: the one it is listed in, without asking every tape in turn.
            StickyArea* holder = tape->contains(item) ? tape : m_linksSynchronizer->findArea(item);
            timing.trackLevel = (holder ? holder : tape)->itemLevel(item);
            timing.track = it.key();
            if (!Timeline::sameTiming(stored->second, timing))
                edit.setTiming(clip, timing);
        }
    }
}

void TimelineScene::onEditStarted(bool trim)
{
    restoreMoveNotifications(!trim);
    emit editStarted();
    emit playbackStopRequested();
    updateMouseAnchors();
}

void TimelineScene::onEditProgress(qint64 x)
{
    markerUserChange(x);
}

void TimelineScene::onEditFinished(qint64 x, bool exportToModel)
{
    if (exportToModel) {
        this->exportToModel();
    } else if (m_timeline) {
        // An uncommitted edit must not stay on screen: the items go back to the model.
        std::vector<Timeline::Clip const*> clips;
        for (auto const& entry : m_timeline->clips)
            clips.push_back(entry.first);
        processClipsMoved(m_timeline, std::move(clips));
        for (TrackEngine const& engine : qAsConst(m_tracks))
            engine.tape->updateLayout(nullptr);
    }
    emit editFinished();
    markerUserChange(x);
}

void TimelineScene::markerUserChange(qint64 time)
{
    time = std::max<qint64>(0, time);
    Composition::Marker const* marker = m_composition ? m_composition->marker : nullptr;
    if (marker && marker->position != time) {
        Message::View<Composition::Marker>::SetterChain chain(
            static_cast<Message::View<Composition::Marker>*>(this), marker);
        chain->position = time;
        chain->user = true;
        return;
    }
    scrollToMarker(true);
}

void TimelineScene::requestEditClip(Timeline::Clip const* clip)
{
    emit clipEditRequested(clip);
}

void TimelineScene::requestShowTransitionInspector(Timeline::Clip const* clip)
{
    emit transitionInspectorRequested(clip);
}

// --- geometry ----------------------------------------------------------------------------------

QRectF TimelineScene::viewportArea() const
{
    if (!m_view)
        return sceneRect();
    return m_view->mapToScene(m_view->viewport()->rect()).boundingRect();
}

QRectF TimelineScene::visibleClipsArea() const
{
    if (!m_view)
        return sceneRect();
    QRect viewport = m_view->viewport()->rect();
    viewport.setLeft(viewport.left() + m_leftHeaderSpace);
    return m_view->mapToScene(viewport).boundingRect();
}

QRectF TimelineScene::visibleArea(QGraphicsItem const* item) const
{
    if (!item)
        return {};
    return item->mapRectFromScene(visibleClipsArea()).intersected(item->boundingRect());
}

QRectF TimelineScene::clipsArea() const
{
    QRectF area = sceneRect();
    if (area.left() < 0)
        area.setLeft(0);
    return area;
}

void TimelineScene::centerOn(QGraphicsItem* item)
{
    if (!m_view || !item)
        return;
    int const vertical = m_view->verticalScrollBar()->value();
    Qt::ScrollBarPolicy const policy = m_view->horizontalScrollBarPolicy();
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->centerOn(item);
    m_view->setHorizontalScrollBarPolicy(policy);
    m_view->verticalScrollBar()->setValue(vertical);
}

double TimelineScene::autoscrollSpeed() const
{
    if (!m_view)
        return 0;
    return m_view->transform().inverted().map(QPointF(m_view->autoscrollSpeed(), 0)).x();
}

QMarginsF TimelineScene::autoscrollMargins() const
{
    if (!m_view)
        return {};
    QPointF const margin = m_view->transform().inverted().map(QPointF(m_view->autoscrollMargin(), m_view->autoscrollMargin()));
    return QMarginsF(margin.x(), margin.y(), margin.x(), margin.y());
}

void TimelineScene::autoscrollTo(Timeline::Clip const* clip)
{
    ClipItem* item = m_clipItems.value(clip);
    if (!item || !m_view)
        return;
    QRectF const bounds = item->sceneBoundingRect();
    QPointF const point(bounds.left(), bounds.top() + bounds.height() / 2);
    QPointF const margin = m_view->transform().inverted().map(QPointF(m_view->autoscrollMargin(), m_view->autoscrollMargin()));
    double const vertical = margin.y() + bounds.height() / 2;
    applyAutoscroll(point, QMarginsF(margin.x(), vertical, margin.x(), vertical));
}

void TimelineScene::applyAutoscroll(QPointF const& position, QMarginsF const& margins)
{
    if (!m_view)
        return;
    QRectF const visible = visibleClipsArea();
    if (visible.marginsRemoved(margins).contains(position))
        return;
    double const speed = autoscrollSpeed();
    QRectF const viewport = viewportArea();
    double x = position.x();
    if (x <= visible.left() + margins.left())
        x = viewport.left() - speed;
    else if (x >= visible.left() + visible.width() - margins.right())
        x = viewport.left() + viewport.width() + speed;
    // The scene grows with a drag beyond its end.
    updateGeometry();
    m_view->ensureVisible(QRectF(x - margins.left(), position.y() - margins.top(), margins.left() + margins.right(),
                              margins.top() + margins.bottom()),
        0, 0);
}

void TimelineScene::setScaleFactor(double scaleFactor)
{
    m_scaleFactor = scaleFactor;
    updateGeometry();
    // A zoom step changes nothing the model gives: only what follows the scale.
    for (ClipItem* item : QSet<ClipItem*>(m_scaleFollowers))
        item->updateScale();
    updateLinkUnits();
    if (m_markerItem->isVisible())
        centerOn(m_markerItem);
}

void TimelineScene::updateLinkUnits()
{
    // Every bar stands in the scene's own units: one size for all.
    QSizeF units;
    bool known = false;
    for (auto it = m_linksSynchronizer->linkMap().cbegin(); it != m_linksSynchronizer->linkMap().cend(); ++it) {
        QGraphicsItem* indicator = m_linksSynchronizer->linkOf(it.key()).indicator;
        if (!indicator || indicator->type() != LinkItem::Type)
            continue;
        auto* bar = static_cast<LinkItem*>(indicator);
        if (!known) {
            units = TimelineItems::itemSizeOf(bar, QSizeF(1, 1));
            known = true;
        }
        bar->setPixelUnits(units);
    }
}

void TimelineScene::setFollowsScale(ClipItem* item, bool follows)
{
    if (follows)
        m_scaleFollowers.insert(item);
    else
        m_scaleFollowers.remove(item);
}

void TimelineScene::setLeftHeaderSpace(int space)
{
    m_leftHeaderSpace = space;
    rescale();
}

void TimelineScene::setFreeSpace(int space)
{
    m_freeSpace = space;
    rescale();
}

void TimelineScene::rescale()
{
    updateGeometry();
    // Thumbnails, captions and waveforms follow the scale.
    for (ClipItem* item : qAsConst(m_clipItems))
        item->updateContent();
}

void TimelineScene::updateGeometry()
{
    if (m_view) {
        // Zooming never moves the view vertically.
        int const vertical = m_view->verticalScrollBar()->value();
        m_view->setTransform(QTransform::fromScale(1.0 / m_scaleFactor, 1.0));
        m_view->verticalScrollBar()->setValue(vertical);
    }
    QTransform const inverse = m_view ? m_view->transform().inverted() : QTransform();
    int const padding = m_view ? m_view->sceneBeginPadding() : 0;
    double const leftMargin = std::round(inverse.map(QPointF(m_leftHeaderSpace + padding, 0)).x());
    double const freeMargin = std::round(inverse.map(QPointF(m_freeSpace, 0)).x());
    double contentEnd = 0;
    for (TrackEngine const& engine : qAsConst(m_tracks))
        contentEnd = std::max(contentEnd, engine.tape->width());
    contentEnd = std::trunc(contentEnd);
    QRectF const current = sceneRect();
    QRectF wanted = current;
    wanted.setX(-leftMargin);
    double width = leftMargin + freeMargin + contentEnd;
    // During an edit the scene only grows.
    if (editInProgress() && width <= current.width())
        width = current.width();
    wanted.setWidth(width);
    if (!fuzzyEqualRects(wanted, current))
        setSceneRect(wanted);
    updateStaticContent();
    m_resizeDecoration->updateDecoration();
    m_volumeDecoration->updateDecoration();
    m_cropDecoration->updateDecoration();
    m_moveDecoration->updateDecoration();
}

void TimelineScene::updateStaticContent()
{
    if (m_rescaling)
        return;
    Vorlix::Util::ScopedFlagInvert const busy(m_rescaling);
    updateTrackHeadersVisibility();
    alignTracks();
    QRectF content;
    for (TrackEngine const& engine : qAsConst(m_tracks)) {
        if (engine.header->isVisible())
            content = content.united(engine.header->sceneBoundingRect());
    }
    QRectF rect = sceneRect();
    if (!content.isNull() && !(editInProgress() && content.height() <= rect.height())) {
        rect.setTop(content.top());
        rect.setBottom(content.bottom());
        if (!fuzzyEqualRects(rect, sceneRect()))
            setSceneRect(rect);
    }
    QRectF area = viewportArea().united(sceneRect());
    double const h = area.height();
    area = QRectF(area.x(), area.top() - 3 * h, area.width(), 7 * h);

    m_markerItem->setY(area.top());
    m_markerItem->setHeight(area.height() - 5);
    TimelineStyle const* look = timelineStyle();
    m_headerBackground->setPos(viewportArea().left(), area.top());
    m_headerBackground->setRect(0, 0, m_leftHeaderSpace, area.height());
    m_headerBackground->setBrush(look ? look->sceneBackground() : QColor());
    m_leftDelimiter->setPos(visibleClipsArea().left(), area.top());
    m_leftDelimiter->setLine(0, 0, 0, area.height());
    m_leftDelimiter->setPen(QPen(look ? look->vDelimiterLineColor() : QColor()));
    updateInvitationItem();
}

void TimelineScene::updateInvitationItem()
{
    bool const visible = m_clipItems.isEmpty() && !m_fakeAudioClip;
    m_invitationItem->setVisible(visible);
    if (!visible || !m_view)
        return;
    m_invitationItem->setPixmap(m_view->invitationPixmap());
    m_invitationItem->setScale(m_view->iconScaleFactor());
    QRectF const clips = visibleClipsArea();
    TrackHeaderItem const* main = trackInfo(TrackTypes::MainVideo).header;
    QPointF const anchor(clips.left(), main ? main->sceneBoundingRect().center().y() : clips.top());
    QPoint at = m_view->mapFromScene(anchor);
    int const halfHeight = int(m_invitationItem->sceneBoundingRect().height() / 2);
    at += QPoint(m_view->invitationIndent(), -halfHeight);
    m_invitationItem->setPos(m_view->mapToScene(at));
}

void TimelineScene::scrollToMarker(bool force)
{
    if (!m_view || !m_markerItem->isVisible())
        return;
    if (force)
        m_followMarker = true;
    bool const inView = !m_markerItem->boundingRect()
                             .intersected(m_markerItem->mapRectFromScene(visibleClipsArea()))
                             .isEmpty();
    if (inView)
        m_followMarker = true;
    if (editInProgress()) {
        m_followMarker = false;
        return;
    }
    if (inView || !m_followMarker)
        return;
    centerOn(m_markerItem);
    m_followMarker = true;
}

void TimelineScene::updateMouseAnchors(int kinds, std::function<bool(Timeline::Clip const*)> const& exclude)
{
    makeMouseAnchors(kinds, exclude);
}

void TimelineScene::refreshMouseAnchors() const
{
    if (m_anchorsStale)
        makeMouseAnchors(19, {});
}

std::map<TrackTypes::TrackType, std::vector<qint64>> const& TimelineScene::mouseAnchors() const
{
    refreshMouseAnchors();
    return m_mouseAnchors;
}

void TimelineScene::makeMouseAnchors(int kinds, std::function<bool(Timeline::Clip const*)> const& exclude) const
{
    m_anchorsStale = false;
    m_mouseAnchors.clear();
    if (!m_timeline)
        return;
    std::set<Timeline::Clip const*> excluded;
    // A main clip's right trim shifts the whole main track: none of its clips attracts.
    TrackTypes::TrackType excludedTrack = TrackTypes::NoTrack;
    std::set<TrackTypes::TrackType> taking;
    // What is being edited does not attract itself.
    if (m_moveController->dragInProgress()) {
        for (QGraphicsItem* dragged : m_moveController->draggedItems()) {
            if (auto const* item = dynamic_cast<ClipItem const*>(dragged))
                excluded.insert(item->clip());
        }
    }
    if (m_resizeDecoration->resizeInProgress()) {
        if (ClipItem const* item = m_resizeDecoration->clipItem()) {
            excluded.insert(item->clip());
            auto const timing = m_timeline->clips.find(item->clip());
            if (timing != m_timeline->clips.end() && timing->second.track == TrackTypes::MainVideo
                && m_resizeDecoration->clipContext().border == ClipItem::RightBorder) {
                excludedTrack = TrackTypes::MainVideo;
                taking.insert(TrackTypes::MainVideo);
            }
        }
    }
    if (m_volumeDecoration->editInProgress())
        excluded.insert(m_volumeDecoration->target()->clip());
    if (m_cropDecoration->editInProgress())
        excluded.insert(m_cropDecoration->target()->clip());
    if (m_moveDecoration->editInProgress())
        excluded.insert(m_moveDecoration->target()->clip());
    // Gathered in a row per track and sorted once: a set's node for each of thousands of anchors costs far more.
    std::vector<qint64>* anchors = nullptr;
    TrackTypes::TrackType anchorsTrack = TrackTypes::NoTrack;
    // The clips come in their addresses' order, the tracks taking turns: each of the few rows is looked up once.
    std::vector<std::pair<TrackTypes::TrackType, std::vector<qint64>*>> rows;
    for (auto const& [clip, timing] : m_timeline->clips) {
        if (timing.track == excludedTrack || excluded.count(clip) || (exclude && exclude(clip)))
            continue;
        if (!anchors || timing.track != anchorsTrack) {
            auto const known = std::find_if(
                rows.begin(), rows.end(), [track = timing.track](auto const& row) { return row.first == track; });
            if (known != rows.end()) {
                anchors = known->second;
            } else {
                taking.insert(timing.track);
                anchors = &m_mouseAnchors[timing.track];
                rows.emplace_back(timing.track, anchors);
            }
            anchorsTrack = timing.track;
        }
        if (kinds & (1 | 8))
            anchors->push_back(timing.timestamp);
        if (kinds & (2 | 4 | 8))
            anchors->push_back(timing.timestamp + timing.duration);
    }
    if ((kinds & 16) && m_ruler) {
        for (TrackTypes::TrackType track : taking) {
            std::vector<qint64>& row = m_mouseAnchors[track];
            for (auto const& beat : m_ruler->beats)
                row.push_back(beat.first);
        }
    }
    for (auto& [track, row] : m_mouseAnchors) {
        std::sort(row.begin(), row.end());
        row.erase(std::unique(row.begin(), row.end()), row.end());
    }
}

qint64 TimelineScene::findNearestAnchor(TrackTypes::TrackType track, qint64 time) const
{
    refreshMouseAnchors();
    auto const anchorsOf = [this](TrackTypes::TrackType of) -> std::vector<qint64> const* {
        auto const found = m_mouseAnchors.find(of);
        return found == m_mouseAnchors.end() ? nullptr : &found->second;
    };
    qint64 const own = nearestIn(anchorsOf(track), time);
    qint64 const main = nearestIn(anchorsOf(TrackTypes::MainVideo), time);
    // The time itself stands for a missing anchor.
    if (own == time)
        return main;
    if (main == time)
        return own;
    return squaredDistance(own, time) < squaredDistance(main, time) ? own : main;
}

TrackTypes::TrackType TimelineScene::currentAnchorTrack() const
{
    if (m_moveController->dragInProgress()) {
        TrackTypes::TrackType const track = tapeTrack(m_moveController->target().area);
        // The magnetic main tape places its clips by itself.
        return track == TrackTypes::MainVideo ? TrackTypes::NoTrack : track;
    }
    bool const enveloping = m_volumeDecoration->editInProgress() || m_cropDecoration->editInProgress()
        || m_moveDecoration->editInProgress();
    if (!m_resizeDecoration->resizeInProgress() && !enveloping)
        return TrackTypes::NoTrack;
    TrackTypes::TrackType const track = tapeTrack(m_linksSynchronizer->findArea(m_editedItem));
    if (track == TrackTypes::MainVideo)
        return m_resizeDecoration->clipContext().border == ClipItem::RightBorder ? track : TrackTypes::NoTrack;
    return track;
}

QPointF TimelineScene::anchoredPosition(QPointF const& position, TrackTypes::TrackType track) const
{
    if (track == TrackTypes::NoTrack || !m_view)
        return position;
    qint64 const x = qint64(position.x()) - m_grabOffset;
    qint64 const anchor = findNearestAnchor(track, x);
    double const pixel = m_view->viewportTransform().inverted().mapRect(QRectF(0, 0, 1, 1)).width();
    if (double(std::llabs(x - anchor)) > m_view->mouseAnchorArea() * pixel)
        return position;
    return QPointF(double(anchor + m_grabOffset), position.y());
}

// --- mouse -------------------------------------------------------------------------------------

void TimelineScene::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // A gesture moves items through the tapes, which only Qt's notifications follow. A trim's layout tells the main
    // line's clips itself: those hear from Qt again only once the press is no trim.
    restoreMoveNotifications(false);
    // Anchors are made when the gesture starts, or when first asked for: the press itself snaps to none.
    m_rubberBand->hide();
    m_rubberBand->setRect(QRectF());
    // The context menu comes through its own event; the middle button pans the view.
    if (event->button() == Qt::RightButton || event->button() == Qt::MiddleButton) {
        restoreMoveNotifications();
        return;
    }
    QGraphicsScene::mousePressEvent(event);
    if (!m_resizeDecoration->resizeInProgress())
        restoreMoveNotifications();
    QGraphicsItem* const grabber = mouseGrabberItem();
    if (grabber) {
        m_grabOffset = m_resizeDecoration->resizeInProgress()
            ? qint64(event->scenePos().x()) - m_resizeDecoration->resizeTimestamp()
            : qint64(grabber->mapFromScene(event->scenePos()).x());
    }
    if (event->button() != Qt::LeftButton)
        return;
    // A trim handle that took the press is what was clicked, not a clip: no second search of every item.
    bool const onHandle
        = grabber && (grabber == m_resizeDecoration->leftHandle() || grabber == m_resizeDecoration->rightHandle());
    QGraphicsItem* top = onHandle ? grabber : itemAt(event->scenePos(), m_view ? m_view->transform() : QTransform());
    auto* clicked = dynamic_cast<ClipItem*>(top);
    if (!clicked && top)
        clicked = dynamic_cast<ClipItem*>(top->parentItem());
    if (clicked && clicked->clip() && clicked->isSelected())
        m_steppingClip = clicked->clip();
    if (clicked && event->modifiers() == Qt::NoModifier && m_composition && m_composition->range
        && m_composition->marker) {
        qint64 const x = qint64(event->scenePos().x());
        if (x >= 0 && x <= m_composition->range->to - m_composition->range->from)
            markerUserChange(x);
    }
    if (m_clipItems.isEmpty() || event->isAccepted())
        return;
    TimelineStyle const* look = timelineStyle();
    m_rubberBand->setBrush(QBrush(look ? look->rectangleSelectionAreaColor() : QColor(), Qt::SolidPattern));
    m_rubberBand->setRect(QRectF());
    m_rubberBand->show();
}

void TimelineScene::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_inMouseMove)
        return;
    Vorlix::Util::ScopedFlagInvert const moving(m_inMouseMove);
    if (!selectedClips().isEmpty())
        updatePlaybackHighlight();
    QPointF const position = event->scenePos();
    if (mouseGrabberItem())
        event->setScenePos(anchoredPosition(position, currentAnchorTrack()));
    QGraphicsScene::mouseMoveEvent(event);
    if (event->buttons() != Qt::LeftButton)
        return;
    if (m_rubberBand->isVisible()) {
        QRectF const band(event->buttonDownScenePos(Qt::LeftButton), event->scenePos());
        QPainterPath path;
        path.addRect(band);
        setSelectionArea(path, Qt::IntersectsItemShape, QTransform());
        m_rubberBand->setRect(band.normalized());
    }
    bool const grabbed = mouseGrabberItem() != nullptr;
    if (grabbed) {
        m_resizeDecoration->updateDecoration();
        m_volumeDecoration->updateDecoration();
        m_cropDecoration->updateDecoration();
        m_moveDecoration->updateDecoration();
    }
    if (grabbed || m_placeholderLine->isVisible() || m_rubberBand->isVisible() || editInProgress())
        applyAutoscroll(position, autoscrollMargins());
}

void TimelineScene::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    m_grabOffset = 0;
    if (event->button() == Qt::RightButton)
        return;
    m_rubberBand->hide();
    m_rubberBand->setRect(QRectF());
    QGraphicsScene::mouseReleaseEvent(event);
}
