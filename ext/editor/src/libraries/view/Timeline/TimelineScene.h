#pragma once

#include "Capture/AudioView.h"
#include "Composition/View.h"
#include "Ruler/View.h"
#include "State/View.h"
#include "StickyItemIndex.h"
#include "Timeline/StepMaker.h"
#include "Timeline/View.h"
#include "TrackTypes/TrackType.h"

#include <overlaybridge/ListedGraphicsScene.h>

#include <QGraphicsScene>
#include <QHash>
#include <QList>
#include <QMap>
#include <QMarginsF>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <vector>

class QAction;
class QGraphicsLineItem;
class QGraphicsPixmapItem;
class QGraphicsRectItem;
class QMenu;
class StickyArea;
class StickyCompositeArea;
class StickyMagneticLine;
class TimelineGraphicsView;
class TimelineStyle;

namespace Media {
class File;
}

// The graphics scene of the timeline: one clip item per clip of the shown timeline on the tape of its
// track, with the decorations and controllers that edit them. The scene never changes the model in
// place: a finished gesture is read back from the items and sent as one change. Scene x is time in
// milliseconds, y unscaled pixels; the view scales x by 1 / scale factor.
class TimelineScene : public Vorlix::Proc::ListedGraphicsScene,
                      public Timeline::View,
                      public Composition::View,
                      public Capture::AudioView,
                      public Ruler::View,
                      public State::View<Timeline::Object>
{
    Q_OBJECT

public:
    // Empty marker base of the scene's own item classes.
    template <class T> class BaseItem
    { };

    class ClipItem;
    class VideoClipItem;
    class AudioClipItem;
    class TitleClipItem;
    class FakeAudioClipItem;
    class TransitionItem;
    class LinkItem;
    class AdjustmentsIndicator;
    class TapeIndicator;
    class MarkerItem;
    class PlaceholderItem;
    class PlaceholderLineItem;
    class ResizeDecoration;
    class HandleItem;
    class EnvelopeItem;
    template <class T> class EnvelopeDecoration;
    class VolumeEnvelopeDecoration;
    class TransformationEnvelopeDecoration;
    class TrackHeaderItem;
    class ClipMoveController;
    class ClipLinksSynchronizer;
    template <class Area> class TapeItem;
    class VideoTape;
    class MultiTape;
    class CompositeTape;

    // Keys of the context-menu actions.
    enum MenuAction : int {
        ActionProperties = 0,
        ActionTogglePlaying = 1,
        ActionPlayAll = 2,
        ActionSplit = 3,
        ActionCopy = 4,
        ActionCut = 5,
        ActionPaste = 6,
        ActionRemove = 7,
        ActionShowFile = 8,
        ActionFileInfo = 9,
        ActionRemoveTransition = 10,
        ActionRemoveAllTransitions = 11,
        ActionTransitionProperties = 12,
        ActionEditClip = 13,
        ActionVolumePointRemove = 14,
        ActionVolumePointsClear = 15,
        ActionVolumePointAdd = 16,
        ActionCropPointEdit = 17,
        ActionCropPointRemove = 18,
        ActionCropPointsClear = 19,
        ActionCropPointAdd = 20,
        ActionCropPointReset = 21,
        ActionMovePointEdit = 22,
        ActionMovePointRemove = 23,
        ActionMovePointsClear = 24,
        ActionMovePointAdd = 25,
        ActionMovePointReset = 26,
        ActionMovePointCopy = 27,
        ActionMovePointPaste = 28,
        ActionFreezeFrame = 29,
        ActionSelectTrack = 30,
        ActionRemoveTrack = 31,
        ActionHideTrack = 32,
        ActionShowTrack = 33,
        ActionMuteTrack = 34,
        ActionUnmuteTrack = 35,
        ActionMuteClips = 36,
        ActionUnmuteClips = 37,
        ActionHideClips = 38,
        ActionShowClips = 39,
        ActionDetectBeats = 40,
        ActionRemoveBeats = 41,
    };

    // How a drag places its line on one track: at the cursor (snapped near an anchor) or always at an anchor.
    enum PlaceholderLineMode : int { Free = 1, Magnetic = 2 };

    // Runs an assembled context menu at a screen position; the default blocks in QMenu::exec.
    using MenuRunner = std::function<void(QMenu* menu, QPoint const& screenPosition)>;

    // A track's header, its tape (a sticky area) and its delimiter line; all null for a track without tape.
    struct TrackEngine
    {
        TrackHeaderItem* header = nullptr;
        StickyArea* tape = nullptr;
        TapeIndicator* indicator = nullptr;
    };

    // What a context-menu action acts on.
    struct ContextMenuContext
    {
        ContextMenuContext() = default;
        ContextMenuContext(QPointF const& position, QGraphicsItem* item);

        QPointF position;
        QGraphicsItem* item = nullptr;
        TransitionItem* transition = nullptr;
        Timeline::Clip const* clip = nullptr;
        TrackTypes::TrackType track = TrackTypes::NoTrack;
    };

    explicit TimelineScene(TimelineGraphicsView* view);
    ~TimelineScene() override;

    // The view the scene was made for, and its look; the items reach both through their scene.
    TimelineGraphicsView* view() const { return m_view; }
    TimelineStyle const* timelineStyle() const;

    void setTimeline(Timeline::Object const* timeline);
    // Renews every text of the scene after a language change.
    void retranslate();
    Timeline::Object const* timeline() const { return m_timeline; }
    void setRuler(Ruler::Object const* ruler);
    void setSupportedFileExtensions(QSet<QString> const& videoAndPictures, QSet<QString> const& music);

    double scaleFactor() const { return m_scaleFactor; }
    int leftHeaderSpace() const { return m_leftHeaderSpace; }
    int freeSpace() const { return m_freeSpace; }

    // Tracks and tapes.
    StickyArea* getTape(TrackTypes::TrackType track);
    void destroyTape(TrackTypes::TrackType track);
    TrackEngine trackInfo(TrackTypes::TrackType track) const;
    TrackTypes::TrackType tapeTrack(StickyArea const* area) const;
    void updateTrackHeaders();
    // The end of the longest tape, in ms.
    qint64 duration() const;
    void updateTrackHeadersVisibility();
    void alignTracks();

    // Items and editing.
    QMap<Timeline::Clip const*, ClipItem*> const& clipItems() const { return m_clipItems; }
    ClipItem* itemOf(Timeline::Clip const* clip) const { return m_itemOf.value(clip); }
    // The items that have something to lay out on a zoom step; the others are left alone.
    void setFollowsScale(ClipItem* item, bool follows);
    QList<ClipItem*> selectedClips() const;
    ClipItem* editedItem() const { return m_editedItem; }
    // Puts resize handles and envelopes on the item (null takes them away).
    void setEditedItem(ClipItem* item);
    bool editInProgress() const;
    // While the scene lays out what the model changed: items then follow the model, not each other.
    bool followingModel() const { return m_followingModel; }
    // Items that a followed change moved without Qt's notifications of each move (it tells them itself); anything
    // else that may move items gives the notifications back first, telling the items of what they missed.
    // Without `line`, the main line's clips that a trim's layout keeps quiet stay so: it tells them itself.
    void restoreMoveNotifications(bool line = true);
    // Each clip item's move: once a turn of the event loop has moved more clips than a view shows, the views
    // repaint whole for that turn instead of Qt working out each moved item's region.
    void noteClipMoved()
    {
        if (++m_movesThisTurn == 1 || m_movesThisTurn == kWholeViewMoves)
            movesCounted();
    }
    void forgetQuietItem(ClipItem* item)
    {
        m_quietItems.remove(item);
        m_quietLine.remove(item);
    }
    void abortEdits();
    void exportToModel();
    // The clip a decoration's setter chain is opened on when its item shows no model clip.
    Timeline::Clip const* supplyClip(ClipItem const* item) const;
    Message::View<Timeline::Clip>* clipView() { return this; }

    ClipMoveController* moveController() const { return m_moveController; }
    ClipLinksSynchronizer* linksSynchronizer() const { return m_linksSynchronizer; }
    ResizeDecoration* resizeDecoration() const { return m_resizeDecoration; }
    VolumeEnvelopeDecoration* volumeDecoration() const { return m_volumeDecoration; }
    TransformationEnvelopeDecoration* cropDecoration() const { return m_cropDecoration; }
    TransformationEnvelopeDecoration* moveDecoration() const { return m_moveDecoration; }
    MarkerItem* markerItem() const { return m_markerItem; }
    PlaceholderLineItem* placeholderLine() const { return m_placeholderLine; }
    QGraphicsPixmapItem* invitationItem() const { return m_invitationItem; }
    QGraphicsRectItem* headerBackground() const { return m_headerBackground; }
    QGraphicsLineItem* leftDelimiter() const { return m_leftDelimiter; }
    StepMaker const& stepMaker() const { return m_stepMaker; }

    // Geometry of the visible part.
    QRectF visibleArea(QGraphicsItem const* item) const;
    QRectF viewportArea() const;
    QRectF visibleClipsArea() const;
    // The scene rectangle without what lies left of time 0.
    QRectF clipsArea() const;
    bool followMarker() const { return m_followMarker; }
    // Centres the view horizontally on the item; the vertical scroll stays.
    void centerOn(QGraphicsItem* item);
    // Scrolls so that the clip's left edge is in view.
    void autoscrollTo(Timeline::Clip const* clip);
    double autoscrollSpeed() const;
    QMarginsF autoscrollMargins() const;
    // Scrolls once when the position is within the margins of the visible clips area's edge.
    void applyAutoscroll(QPointF const& position, QMarginsF const& margins);
    void updatePlaybackHighlight();

    void rescale();
    void updateStaticContent();
    void updateInvitationItem();
    void scrollToMarker(bool force);
    // Anchor kinds: 1 clip starts, 2 and 4 clip ends, 8 starts and ends, 16 the ruler's beats.
    void updateMouseAnchors(int kinds = 19, std::function<bool(Timeline::Clip const*)> const& exclude = {});
    // The anchor to snap to, `time` itself when there is none; the main video track's anchor wins ties.
    qint64 findNearestAnchor(TrackTypes::TrackType track, qint64 time) const;
    // Made anew first when the model or the ruler changed since they were last made; each track's ascending.
    std::map<TrackTypes::TrackType, std::vector<qint64>> const& mouseAnchors() const;
    // The track whose anchors apply to the current drag, 0 for none.
    TrackTypes::TrackType currentAnchorTrack() const;
    // The position snapped to the nearest anchor within the anchor area, else unchanged.
    QPointF anchoredPosition(QPointF const& position, TrackTypes::TrackType track) const;

    // Edits of the decorations and items.
    // A trim's own layout tells the main line's clips of their moves: those may stay quiet through it.
    void onEditStarted(bool trim = false);
    void onEditProgress(qint64 x);
    void onEditFinished(qint64 x, bool exportToModel);
    void requestEditClip(Timeline::Clip const* clip);
    void requestShowTransitionInspector(Timeline::Clip const* clip);
    // Moves the composition's play position as the user's.
    void markerUserChange(qint64 time);

    // The 42 actions in key order, and the "Edit Item" menu.
    QList<QAction*> menuActions() const;
    QAction* menuAction(MenuAction key) const { return m_actions.value(key); }
    QMenu* toolMenu() const { return m_toolMenu.get(); }
    void createMenuActions();
    void retranslateMenuActions();
    ContextMenuContext const& context() const { return m_context; }
    void setContext(ContextMenuContext const& context) { m_context = context; }
    bool fillContextMenu(QMenu* menu, ContextMenuContext const& context);
    void setMenuRunner(MenuRunner runner) { m_menuRunner = std::move(runner); }

    // Drag and drop from outside the timeline.
    void updatePlaceholderLine(QMap<TrackTypes::TrackType, PlaceholderLineMode> const& modes, QPointF const& pos);
    QMarginsF autoscrollDropMargins() const;

    // The clip the arrow keys step from: the one a click or a step selected last.
    Timeline::Clip const* stepAnchor() const { return m_steppingClip; }
    // The item of the running voice-over recording, or null.
    FakeAudioClipItem* captureItem() const { return m_fakeAudioClip.get(); }

public slots:
    void setScaleFactor(double scaleFactor);
    void setLeftHeaderSpace(int space);
    void setFreeSpace(int space);
    void selectAll();
    void selectTrack(TrackTypes::TrackType track);
    void hideTrack(TrackTypes::TrackType track, bool hide);
    void muteTrack(TrackTypes::TrackType track, bool mute);
    void enableClips(bool enable);
    void copy();
    void cut();
    void paste();
    void remove();
    void freeze();
    void makeStep(StepMaker::Direction direction);
    void addKeyFrame();
    void addFiles(QStringList const& paths);
    void actionFreezeFrame();

signals:
    void scaleToFit(qint64 duration);
    void scaleDefault();
    void playbackStopRequested();
    void playbackToggleRequested();
    void playbackPlayAllRequested(bool fromBeginning);
    void splitRequested();
    void showFileRequested(Media::File const* file);
    void fileInfoRequested(Media::File const* file);
    void transitionSelected(Timeline::Clip const* clip);
    void transitionInspectorRequested(Timeline::Clip const* clip);
    void clipEditRequested(Timeline::Clip const* clip);
    void focusRequested();
    void editStarted();
    void editFinished();
    void beatDetectionRequested();
    void animationRequested();
    void panAndZoomRequested();

protected:
    using Timeline::View::timelineChanged;
    void timelineAdded(Timeline::Object const* timeline) override;
    void timelineRemoved(Timeline::Object const* timeline) override;
    void timelineChanged(
        Timeline::Object const* timeline, Timeline::Object const* before, Timeline::Object const* after) override;
    void timelineChanged(Timeline::Object const* timeline, Timeline::Changes const& changes) override;
    using Timeline::Details::ClipViewBase::clipChanged;
    void clipChanged(Timeline::Clip const* clip, Timeline::Clip const* before) override;
    using Composition::View::markerChanged;
    void markerChanged(Composition::Object const* composition) override;
    using Ruler::View::rulerChanged;
    void rulerChanged(Ruler::Object const* ruler) override;
    using Selection::View<Timeline::Clip>::selectionChanged;
    void selectionChanged(Selection::Set<Timeline::Clip> const* selection) override;

    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;
    void dragEnterEvent(QGraphicsSceneDragDropEvent* event) override;
    void dragMoveEvent(QGraphicsSceneDragDropEvent* event) override;
    void dragLeaveEvent(QGraphicsSceneDragDropEvent* event) override;
    void dropEvent(QGraphicsSceneDragDropEvent* event) override;

    using Capture::Details::AudioViewBase::audioChanged;
    void audioChanged(Capture::Audio const* audio, Capture::Audio const* before, Capture::Audio const* after) override;
    void captureStarted() override;
    void captureStopped() override;

private slots:
    void onDragStarted();
    void onDragFinished(QList<QGraphicsItem*> items);
    void onSelectionChanged();

    void actionProperties();
    void actionTogglePlaying();
    void actionPlayAll();
    void actionSplit();
    void actionCopy();
    void actionCut();
    void actionPaste();
    void actionRemove();
    void actionShowFile();
    void actionFileInfo();
    void actionEditClip();
    void actionRemoveAllTransitions();
    void actionVolumeEnvelopePointRemove();
    void actionVolumeEnvelopePointsClear();
    void actionVolumeEnvelopePointAdd();
    void actionCropEnvelopePointEdit();
    void actionCropEnvelopePointRemove();
    void actionCropEnvelopePointsClear();
    void actionCropEnvelopePointAdd();
    void actionCropEnvelopePointReset();
    void actionMoveEnvelopePointEdit();
    void actionMoveEnvelopePointRemove();
    void actionMoveEnvelopePointsClear();
    void actionMoveEnvelopePointAdd();
    void actionMoveEnvelopePointReset();
    void actionMoveEnvelopePointCopy();
    void actionMoveEnvelopePointPaste();
    void actionSelectTrack();
    void actionRemoveTrack();
    void actionHideTrack();
    void actionShowTrack();
    void actionMuteTrack();
    void actionUnmuteTrack();
    void actionEnableClips();
    void actionDisableClips();
    void actionDetectBeats();
    void actionRemoveBeats();

private:
    // Brings the items and tapes the change touched in line with `after`, the state it led to; `followModel`
    // lets the base view follow clips and selection once the items are there.
    void followChange(Timeline::Object const* timeline, Timeline::Object const* after,
        Timeline::Changes const& changes, std::function<void()> const& followModel);
    // Tells the quiet items of moves they have not heard of.
    void catchUpQuietItems();
    void movesCounted();
    void quietOnLine(ClipItem* item);
    // Gives the link bars the scene's units of a device pixel after a zoom step.
    void updateLinkUnits();
    void processClipsRemoved(std::vector<Timeline::Clip const*> const& removed);
    // The clips the change added, shown or not, in track, level and time order.
    std::deque<Timeline::Clip const*> processClipsAdded(
        Timeline::Object const* after, std::vector<Timeline::Clip const*> const& candidates);
    // Selects the added clips and, with `moveMarker`, puts the play head at the first of them.
    void selectAddedClips(Timeline::Object const* timeline, Timeline::Object const* after,
        std::deque<Timeline::Clip const*> const& added, bool moveMarker);
    void writeSelection(std::set<Timeline::Clip const*> const& clips);
    void setEditedItem(ClipItem* item, ClipItem* soundSource);
    // Gives the tapes it laid out whole after the last of their items took its place.
    std::set<StickyArea*> processClipsMoved(Timeline::Object const* after, std::vector<Timeline::Clip const*> clips);
    // A main clip a followed change moved, with its item and its timing in the model.
    struct MovedMainClip
    {
        Timeline::Clip const* clip;
        ClipItem* item;
        Timeline::ClipTiming const* timing;
    };
    // Whether the main line lists the model's main clips in the model's order; `moved` in the model's timing order.
    bool inModelOrder(
        StickyMagneticLine const* line, Timeline::Object const* after, std::vector<MovedMainClip> const& moved) const;
    // Scene rectangle, static items and decorations after the content changed at the same scale.
    void updateGeometry();
    void followComposition(Composition::Object const* composition);
    void updateMarker();
    void updateEditedItem();
    void updateZOrder();
    void changeTrackSet(TrackTypes::TrackType track, bool add, bool hidden);
    // Selects the item alone, brings it into view and puts the marker at its start.
    void stepTo(ClipItem* item);
    // The placeholder-line modes a list of dragged files asks for; empty when none fits.
    QMap<TrackTypes::TrackType, PlaceholderLineMode> fileLineModes(QList<QUrl> const& urls);
    // The clip item at a scene position (the item itself or its parent), or null.
    ClipItem* clipItemAt(QPointF const& position) const;
    void recordingProgress(Capture::Audio const* audio);
    void makeMouseAnchors(int kinds, std::function<bool(Timeline::Clip const*)> const& exclude) const;
    void refreshMouseAnchors() const;

    TimelineGraphicsView* m_view;
    double m_scaleFactor = 1.0;
    int m_leftHeaderSpace = 0;
    int m_freeSpace = 500;
    bool m_exporting = false;
    bool m_syncingSelection = false;
    bool m_followingModel = false;
    static constexpr int kWholeViewMoves = 256;
    int m_movesThisTurn = 0;
    QList<QPointer<QGraphicsView>> m_wholeViews; // switched to whole repaints for this turn
    // Anchors and the stacking are only needed again by the next gesture or selection.
    mutable bool m_anchorsStale = false;
    bool m_dragZOrder = false;
    bool m_rescaling = false;
    Timeline::Object const* m_timeline = nullptr;
    Ruler::Object const* m_ruler = nullptr;
    Composition::Object const* m_composition = nullptr;
    MarkerItem* m_markerItem = nullptr;
    ClipMoveController* m_moveController = nullptr;
    ClipLinksSynchronizer* m_linksSynchronizer = nullptr;
    ResizeDecoration* m_resizeDecoration = nullptr;
    VolumeEnvelopeDecoration* m_volumeDecoration = nullptr;
    TransformationEnvelopeDecoration* m_cropDecoration = nullptr;
    TransformationEnvelopeDecoration* m_moveDecoration = nullptr;
    QMap<TrackTypes::TrackType, TrackEngine> m_tracks;
    CompositeTape* m_compositeTape = nullptr;
    QMap<Timeline::Clip const*, ClipItem*> m_clipItems;
    StickyItemIndex<Timeline::Clip const*, ClipItem*> m_itemOf; // the same, for lookups
    QList<ClipItem*> m_selectedClips; // as selectedClips() gave them when the selection last changed
    bool m_selectedClipsStale = true;
    QSet<ClipItem*> m_scaleFollowers;
    QSet<ClipItem*> m_quietItems;
    // The main line's clips that a trim's layout made quiet, told of each move when it was made.
    QSet<ClipItem*> m_quietLine;
    // While the main line lays out quietly: the slaves its clips bring along are moved quietly too.
    bool m_lineLayingOutQuietly = false;
    ClipItem* m_editedItem = nullptr;
    bool m_followMarker = true;
    bool m_dragInside = false;
    QGraphicsRectItem* m_headerBackground = nullptr;
    QGraphicsLineItem* m_leftDelimiter = nullptr;
    QGraphicsPixmapItem* m_invitationItem = nullptr;
    QGraphicsRectItem* m_rubberBand = nullptr;
    PlaceholderLineItem* m_placeholderLine = nullptr;
    QSet<QString> m_videoExtensions;
    QSet<QString> m_musicExtensions;
    QSet<QString> m_supportedExtensions;
    mutable std::map<TrackTypes::TrackType, std::vector<qint64>> m_mouseAnchors;
    qint64 m_grabOffset = 0;
    bool m_inMouseMove = false;
    QMap<MenuAction, QAction*> m_actions;
    std::unique_ptr<QMenu> m_toolMenu;
    ContextMenuContext m_context;
    Timeline::Clip const* m_steppingClip = nullptr;
    TransitionItem* m_currentTransition = nullptr;
    StepMaker m_stepMaker;
    std::unique_ptr<FakeAudioClipItem> m_fakeAudioClip;
    // The recording whose change is being handled; set only during that call.
    Capture::Audio const* m_recording = nullptr;
    MenuRunner m_menuRunner;
};
