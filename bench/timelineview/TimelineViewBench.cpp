// The timeline view with 2,000 clips on an X display (scripts/bench gives it an Xvfb one), beside
// 2,000 plain rectangle items in a bare graphics view:
//   ZoomStep     a zoom step: the new scale laid out and the viewport repainted
//   Scroll       a horizontal scroll by a quarter of the viewport and its repaint
//   Edit*        one edit (move, trim, delete) of a six-track timeline with links, from the owner's
//                broadcast to the end of a synchronous repaint of a 1600 x 400 view; "AsProposed" has an
//                owner that applies the change as proposed, "Controller" the real timeline controller,
//                "ControllerAlone" the controller's pass without a view; BareEditMove moves one of
//                2,000 rectangles in a plain scene. The counters give the median and the p99 of the edits
//                in milliseconds, and the median of the repaint's share. EditRippleAsProposed is the trim with
//                the ripple the controller makes of it, applied by the owner: the view's share of a ripple.
//   EditTrimController the trim as the user makes it: the right handle of a main clip dragged by 500 ms and let
//                go, from the press to the end of the repaint; the scene sends its edit request to the controller
//                when the gesture ends. EditTrimControllerAlone is the controller taking that same request
//                without a view.
//   BareEditRipple the floor of EditTrimController: the same 2,000 clips as rectangles of a plain scene on their
//                six rows, each edit the same drag on a handle at the trimmed clip's end, whose release moves every
//                rectangle the trim ripples (about 1,800) by setX, and the same repaint of a 1600 x 400 view at the
//                same zoom.
//   EditTrimControllerLoop / BareEditRippleLoop the same two, each edit timed to the end of the paint the event loop
//                makes of it, as the editor's own loop meets it: Qt's pass over the moved items, the update it
//                schedules and the one paint a user waits for, instead of a synchronous repaint before that pass.
// Times are wall-clock per step.
#include "Timeline/ClipItem.h"
#include "Timeline/ResizeDecoration.h"
#include "Timeline/TimelineGraphicsView.h"
#include "Timeline/TimelineScene.h"
#include "Timeline/TimelineWidget.h"

#include "Composition/BaseController.h"
#include "Effect/Helper.h"
#include "Timeline/Clip.h"
#include "Timeline/Controller.h"
#include "Timeline/Object.h"
#include "Timeline/View.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QGraphicsSceneMouseEvent>
#include <QMouseEvent>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QScrollBar>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int kClips = 2000;
constexpr long long kLength = 4000;

class Client : public Timeline::View
{
public:
    Client()
        : PubSub::Agent("TimelineViewBench")
    { }
    Timeline::Object const* addTimeline()
    {
        Message::View<Timeline::Object>::SetterChain chain(static_cast<Message::View<Timeline::Object>*>(this), nullptr);
        return chain.edited();
    }
    void propose(Timeline::Object const* timeline, std::function<void(Timeline::Object&)> const& edit)
    {
        auto chain = timelineChange(timeline);
        edit(*chain);
    }
    // What the timeline scene sends when a gesture ends: the changed clips alone, in one edit request.
    void request(Timeline::Object const* timeline, std::function<void(Timeline::Edit&)> const& edit)
    {
        Timeline::Edit changes = timelineEdit(timeline);
        edit(changes);
    }

protected:
    // The bench's own view reads nothing of a change: it takes it as a change set, without a copy of the timeline.
    using Timeline::View::timelineChanged;
    void timelineChanged(Timeline::Object const* timeline, Timeline::Changes const& changes) override
    {
        followChanges(timeline, changes);
    }
};

void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// Counts the paints the event loop gives a widget.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(QWidget* widget)
        : m_widget(widget)
    {
        widget->installEventFilter(this);
    }
    ~PaintWatch() override { m_widget->removeEventFilter(this); }

    // Runs the event loop until the widget has painted once more; false if it never does. Out of line, for a
    // profiler (--toggle-collect='*paintThroughLoop*').
    [[gnu::noinline]] bool paintThroughLoop()
    {
        int const was = m_paints;
        for (int turn = 0; turn < 1000 && m_paints == was; ++turn)
            QCoreApplication::processEvents();
        return m_paints != was;
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++m_paints;
        return false;
    }

private:
    QWidget* m_widget;
    int m_paints = 0;
};

// Videos on the main track, every fourth with music under it.
struct Timeline2000
{
    Timeline2000()
        : timeline(client.addTimeline())
    {
        widget.resize(1600, 500);
        widget.setTimeline(timeline);
        client.propose(timeline, [](Timeline::Object& edited) {
            for (int i = 0; i < kClips; ++i) {
                bool const music = i % 4 == 3;
                auto* clip = new Timeline::Clip;
                clip->type = music ? Timeline::Clip::AudioClip : Timeline::Clip::VideoClip;
                clip->sourceDuration = kLength;
                Timeline::ClipTiming timing;
                timing.track = music ? TrackTypes::Music : TrackTypes::MainVideo;
                timing.timestamp = music ? (i / 4) * kLength * 3 : (i - i / 4) * kLength;
                timing.duration = kLength;
                timing.sourceDuration = kLength;
                edited.clips[clip] = timing;
            }
        });
        widget.show();
        settle();
    }

    Effect::Helper helper;
    Timeline::Controller controller;
    Client client;
    Timeline::Object const* timeline;
    TimelineWidget widget;
};

struct Bare2000
{
    Bare2000()
        : view(&scene)
    {
        for (int i = 0; i < kClips; ++i) {
            bool const music = i % 4 == 3;
            double const x = music ? (i / 4) * kLength * 3 : (i - i / 4) * kLength;
            auto* item = scene.addRect(0, 0, kLength, 60, QPen(Qt::black), QBrush(QColor(0x3f, 0x6b, 0x3a)));
            item->setPos(x, music ? 200 : 0);
        }
        view.resize(1600, 500);
        view.setTransform(QTransform::fromScale(1.0 / 50, 1));
        view.show();
        settle();
    }

    QGraphicsScene scene;
    QGraphicsView view;
};

void TimelineZoomStep(benchmark::State& state)
{
    Timeline2000 fixture;
    int step = 0;
    for (auto _ : state) {
        fixture.widget.setScale(16 + (step++ % 2));
        fixture.widget.view()->viewport()->repaint();
    }
}
BENCHMARK(TimelineZoomStep)->Unit(benchmark::kMillisecond)->UseRealTime();

void BareZoomStep(benchmark::State& state)
{
    Bare2000 fixture;
    int step = 0;
    for (auto _ : state) {
        double const msPerPixel = (step++ % 2) ? 50 : 30;
        fixture.view.setTransform(QTransform::fromScale(1.0 / msPerPixel, 1));
        fixture.view.viewport()->repaint();
    }
}
BENCHMARK(BareZoomStep)->Unit(benchmark::kMillisecond)->UseRealTime();

template <class Fixture> void scrollOnce(Fixture& fixture, QGraphicsView* view, int& step)
{
    (void)fixture;
    QScrollBar* bar = view->horizontalScrollBar();
    int const page = view->viewport()->width() / 4;
    int next = bar->value() + (step % 40 < 20 ? page : -page);
    ++step;
    bar->setValue(std::max(bar->minimum(), std::min(next, bar->maximum())));
    view->viewport()->repaint();
}

void TimelineScroll(benchmark::State& state)
{
    Timeline2000 fixture;
    int step = 0;
    for (auto _ : state)
        scrollOnce(fixture, fixture.widget.view(), step);
}
BENCHMARK(TimelineScroll)->Unit(benchmark::kMillisecond)->UseRealTime();

void BareScroll(benchmark::State& state)
{
    Bare2000 fixture;
    int step = 0;
    for (auto _ : state)
        scrollOnce(fixture, &fixture.view, step);
}
BENCHMARK(BareScroll)->Unit(benchmark::kMillisecond)->UseRealTime();

// Six tracks, the main video's sound on 48 and titles and linked audio tied to it by links.
void fillSixTracks(Timeline::Object& edited, std::vector<Timeline::Clip const*>& main, std::vector<Timeline::Clip const*>& music)
{
    using namespace TrackTypes;
    auto const add = [&](Timeline::Clip::ClipType type, TrackType track, long long at, long long length,
                         Timeline::Clip const* master) {
        auto* clip = new Timeline::Clip;
        clip->type = type;
        clip->sourceDuration = kLength;
        clip->unlimitedDuration = type == Timeline::Clip::OverlayClip;
        Timeline::ClipTiming timing;
        timing.track = track;
        timing.timestamp = at;
        timing.duration = length;
        timing.sourceDuration = kLength;
        edited.clips[clip] = timing;
        if (master) {
            Timeline::Link link;
            link.master = master;
            link.offset = at - edited.clips.at(master).timestamp;
            edited.links[clip] = link;
        }
        return clip;
    };
    int made = 0;
    for (int i = 0; made < kClips; ++i) {
        long long const at = i * kLength;
        Timeline::Clip const* video = add(Timeline::Clip::VideoClip, MainVideo, at, kLength, nullptr);
        main.push_back(video);
        ++made;
        int const kind = i % 5;
        if (kind == 0 && made < kClips) {
            add(Timeline::Clip::AudioClip, VideoAudio, at, kLength, video);
            ++made;
        } else if (kind == 1 && made < kClips) {
            add(Timeline::Clip::OverlayClip, Titles, at + 500, 2000, video);
            ++made;
        } else if (kind == 2 && made < kClips) {
            add(Timeline::Clip::VideoClip, OverlayVideo, at + 1000, 2000, video);
            ++made;
        } else if (kind == 3 && made < kClips) {
            add(Timeline::Clip::AudioClip, LinkedAudio, at, 3000, video);
            ++made;
        } else if (made < kClips) {
            music.push_back(add(Timeline::Clip::AudioClip, Music, at, 3000, nullptr));
            ++made;
        }
    }
}

// `controller` false: the client owns the timeline and applies its own changes as proposed.
struct Edits2000
{
    Edits2000(bool withController, bool withView)
    {
        // The editor's compositions have an owner: without one the engine's range set never takes its edits, and
        // each edit would rebuild it whole.
        if (withController) {
            compositions = std::make_unique<Composition::BaseController>();
            controller = std::make_unique<Timeline::Controller>();
        }
        if (withController) {
            timeline = client.addTimeline();
        } else {
            auto* owned = new Timeline::Object;
            Message::View<Timeline::Object>::SetterChain chain(
                static_cast<Message::View<Timeline::Object>*>(&client), owned, true);
            timeline = owned;
        }
        if (withView) {
            widget = std::make_unique<TimelineWidget>();
            widget->resize(1600, 400 + 40);
            widget->setTimeline(timeline);
        }
        client.propose(timeline, [this](Timeline::Object& edited) { fillSixTracks(edited, main, music); });
        if (widget) {
            widget->setScale(17);
            widget->show();
        }
        settle();
    }
    ~Edits2000()
    {
        if (widget)
            widget->setTimeline(nullptr);
    }

    // Out of line, as the edits are (see applyEdit).
    [[gnu::noinline]] void repaint()
    {
        if (widget)
            widget->view()->viewport()->repaint();
    }

    Effect::Helper helper;
    std::unique_ptr<Composition::BaseController> compositions;
    std::unique_ptr<Timeline::Controller> controller;
    Client client;
    Timeline::Object const* timeline = nullptr;
    std::unique_ptr<TimelineWidget> widget;
    std::vector<Timeline::Clip const*> main;
    std::vector<Timeline::Clip const*> music;
};

// Per-edit times in seconds; the counters in milliseconds.
struct EditTimes
{
    explicit EditTimes(benchmark::State& state)
        : state(state)
    { }
    ~EditTimes()
    {
        if (times.empty())
            return;
        std::sort(times.begin(), times.end());
        auto const at = [this](double share) {
            return times[std::min(times.size() - 1, std::size_t(double(times.size()) * share))] * 1000.0;
        };
        state.counters["median_ms"] = at(0.5);
        state.counters["p99_ms"] = at(0.99);
        if (!repaints.empty()) {
            std::sort(repaints.begin(), repaints.end());
            state.counters["repaint_ms"] = repaints[repaints.size() / 2] * 1000.0;
        }
    }
    void add(std::chrono::steady_clock::time_point start)
    {
        double const seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        times.push_back(seconds);
        state.SetIterationTime(seconds);
    }

    // The repaint's share of one edit: from the end of the model's broadcast to the end of the repaint.
    void addRepaint(std::chrono::steady_clock::time_point start)
    {
        repaints.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }

    benchmark::State& state;
    std::vector<double> times;
    std::vector<double> repaints;
};

// Kept out of line, so that a profiler can collect the timed edits alone
// (valgrind --tool=callgrind --toggle-collect='*applyEdit<*' --toggle-collect='*Edits2000::repaint*').
template <class Edit> [[gnu::noinline]] void applyEdit(Edit& edit, int step)
{
    edit(step);
}

template <class Edit> void timedEdits(benchmark::State& state, Edits2000& fixture, Edit edit, bool throughLoop = false)
{
    EditTimes times(state);
    std::unique_ptr<PaintWatch> const watch
        = throughLoop ? std::make_unique<PaintWatch>(fixture.widget->view()->viewport()) : nullptr;
    int step = 0;
    for (auto _ : state) {
        auto const start = std::chrono::steady_clock::now();
        applyEdit(edit, step++);
        auto const painting = std::chrono::steady_clock::now();
        if (!watch)
            fixture.repaint();
        else if (!watch->paintThroughLoop()) {
            state.SkipWithError("the edit left nothing to paint");
            return;
        }
        times.add(start);
        if (fixture.widget)
            times.addRepaint(painting);
        // Deferred deletions and selection write-backs are part of the edit's cost, but not of its repaint.
        state.PauseTiming();
        settle();
        state.ResumeTiming();
    }
}

void editMove(benchmark::State& state, bool controller, bool view)
{
    Edits2000 fixture(controller, view);
    Timeline::Clip const* clip = fixture.music[fixture.music.size() / 20];
    timedEdits(state, fixture, [&](int step) {
        fixture.client.propose(fixture.timeline, [&](Timeline::Object& edited) {
            edited.clips[clip].timestamp += step % 2 ? -1000 : 1000;
        });
    });
}

void editTrim(benchmark::State& state, bool controller, bool view)
{
    Edits2000 fixture(controller, view);
    Timeline::Clip const* clip = fixture.main[5];
    timedEdits(state, fixture, [&](int step) {
        fixture.client.propose(fixture.timeline, [&](Timeline::Object& edited) {
            edited.clips[clip].duration += step % 2 ? 500 : -500;
        });
    });
}

// Every clip that starts at or after the trimmed clip's end but the free music: what the controller's ripple shifts.
std::vector<Timeline::Clip const*> rippledBy(Timeline::Object const* timeline, Timeline::Clip const* trimmed)
{
    long long const end = timeline->clips.at(trimmed).timestamp + timeline->clips.at(trimmed).duration;
    std::vector<Timeline::Clip const*> rippled;
    for (auto const& [other, timing] : timeline->clips) {
        if (timing.track != TrackTypes::Music && timing.timestamp >= end)
            rippled.push_back(other);
    }
    return rippled;
}

// The controller's pass without a view, taking the edit request the scene sends at the end of a trim: the trimmed
// clip's new length and the new start of every clip it ripples.
void editTrimRequested(benchmark::State& state)
{
    Edits2000 fixture(true, false);
    Timeline::Clip const* clip = fixture.main[5];
    std::vector<Timeline::Clip const*> const rippled = rippledBy(fixture.timeline, clip);
    state.counters["moved"] = double(rippled.size());
    timedEdits(state, fixture, [&](int step) {
        long long const delta = step % 2 ? 500 : -500;
        fixture.client.request(fixture.timeline, [&](Timeline::Edit& edit) {
            Timeline::ClipTiming trimmed = *edit.timing(clip);
            trimmed.duration += delta;
            edit.setTiming(clip, trimmed);
            for (Timeline::Clip const* other : rippled) {
                Timeline::ClipTiming shifted = *edit.timing(other);
                shifted.timestamp += delta;
                edit.setTiming(other, shifted);
            }
        });
    });
}

// A press, one move with the button held and the release, as the viewport gets them from the mouse.
void dragOnce(QWidget* viewport, QPoint const& from, QPoint const& to)
{
    auto const mouse = [viewport](QEvent::Type type, QPoint const& at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, viewport->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
            buttons, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    };
    mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
    mouse(QEvent::MouseMove, to, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
}

// The trim as the user makes it: the right handle of a main clip dragged by 500 ms and let go, which sends the
// scene's edit request to the controller; timed from the press to the end of the repaint.
void editTrimGesture(benchmark::State& state, bool throughLoop = false)
{
    Edits2000 fixture(true, true);
    TimelineGraphicsView* view = fixture.widget->view();
    // The handles of the shipped look, which the bench has no style sheet for.
    QPixmap handle(8, 40);
    handle.fill(Qt::white);
    view->setLeftResizeHandle(handle);
    view->setRightResizeHandle(handle);
    TimelineScene* scene = fixture.widget->scene();
    Timeline::Clip const* clip = fixture.main[5];
    scene->clearSelection();
    scene->itemOf(clip)->setSelected(true);
    settle();
    QGraphicsPixmapItem* right = scene->resizeDecoration()->rightHandle();
    if (scene->editedItem() != scene->itemOf(clip) || !right->isVisible()) {
        state.SkipWithError("the trimmed clip shows no handle");
        return;
    }
    QWidget* viewport = view->viewport();
    // 500 ms at the view's scale.
    int const pixels = view->mapFromScene(QPointF(500, 0)).x() - view->mapFromScene(QPointF(0, 0)).x();
    auto const gesture = [&](int step) {
        QPoint const from = view->mapFromScene(right->sceneBoundingRect().center());
        QPoint const to = from + QPoint(step % 2 ? pixels : -pixels, 0);
        dragOnce(viewport, from, to);
    };
    // One untimed trim and back, counting the clips the first one moved.
    std::map<Timeline::Clip const*, Timeline::ClipTiming> const before = fixture.timeline->clips;
    gesture(0);
    state.counters["moved"] = double(std::count_if(before.begin(), before.end(), [&](auto const& entry) {
        auto const now = fixture.timeline->clips.find(entry.first);
        return now != fixture.timeline->clips.end() && now->second.timestamp != entry.second.timestamp;
    }));
    gesture(1);
    settle();
    std::vector<long long> durations;
    timedEdits(
        state, fixture,
        [&](int step) {
            gesture(step);
            durations.push_back(fixture.timeline->clips.at(clip).duration);
        },
        throughLoop);
    std::sort(durations.begin(), durations.end());
    state.counters["shortest"] = durations.empty() ? 0 : double(durations.front());
    state.counters["longest"] = durations.empty() ? 0 : double(durations.back());
}

// The trim with the ripple the controller makes of it, applied as proposed by an owner without controller: every
// clip that starts at or after the trimmed end, but the free music, shifts with it; links keep their offsets.
void editRipple(benchmark::State& state)
{
    Edits2000 fixture(false, true);
    Timeline::Clip const* clip = fixture.main[5];
    std::vector<Timeline::Clip const*> const rippled = rippledBy(fixture.timeline, clip);
    state.counters["moved"] = double(rippled.size());
    timedEdits(state, fixture, [&](int step) {
        long long const delta = step % 2 ? 500 : -500;
        fixture.client.propose(fixture.timeline, [&](Timeline::Object& edited) {
            edited.clips[clip].duration += delta;
            for (Timeline::Clip const* other : rippled)
                edited.clips[other].timestamp += delta;
        });
    });
}

void editDelete(benchmark::State& state, bool controller, bool view)
{
    Edits2000 fixture(controller, view);
    EditTimes times(state);
    for (auto _ : state) {
        state.PauseTiming();
        auto* clip = new Timeline::Clip;
        clip->type = Timeline::Clip::AudioClip;
        clip->sourceDuration = kLength;
        fixture.client.propose(fixture.timeline, [&](Timeline::Object& edited) {
            Timeline::ClipTiming timing;
            timing.track = TrackTypes::Music;
            timing.timestamp = 40 * kLength;
            timing.duration = 1000;
            timing.sourceDuration = kLength;
            edited.clips[clip] = timing;
        });
        settle();
        state.ResumeTiming();
        auto const start = std::chrono::steady_clock::now();
        fixture.client.propose(fixture.timeline, [&](Timeline::Object& edited) { edited.clips.erase(clip); });
        fixture.repaint();
        times.add(start);
    }
}

#define KW_EDIT_BENCH(name, call)                                                                                      \
    void name(benchmark::State& state) { call; }                                                                       \
    BENCHMARK(name)                                                                                                    \
        ->Unit(benchmark::kMillisecond)                                                                                \
        ->UseManualTime()                                                                                              \
        ->Iterations(200);

KW_EDIT_BENCH(EditMoveAsProposed, editMove(state, false, true))
KW_EDIT_BENCH(EditMoveController, editMove(state, true, true))
KW_EDIT_BENCH(EditMoveControllerAlone, editMove(state, true, false))
KW_EDIT_BENCH(EditTrimAsProposed, editTrim(state, false, true))
KW_EDIT_BENCH(EditTrimController, editTrimGesture(state))
KW_EDIT_BENCH(EditTrimControllerAlone, editTrimRequested(state))
KW_EDIT_BENCH(EditTrimControllerLoop, editTrimGesture(state, true))
KW_EDIT_BENCH(EditRippleAsProposed, editRipple(state))
KW_EDIT_BENCH(EditDeleteAsProposed, editDelete(state, false, true))
KW_EDIT_BENCH(EditDeleteController, editDelete(state, true, true))
KW_EDIT_BENCH(EditDeleteControllerAlone, editDelete(state, true, false))

void BareEditMove(benchmark::State& state)
{
    QGraphicsScene scene;
    QGraphicsView view(&scene);
    std::vector<QGraphicsRectItem*> items;
    for (int i = 0; i < kClips; ++i) {
        auto* item = scene.addRect(0, 0, kLength, 50, QPen(Qt::black), QBrush(QColor(0x3f, 0x6b, 0x3a)));
        item->setPos((i / 6) * kLength, (i % 6) * 60);
        items.push_back(item);
    }
    view.resize(1600, 400);
    view.setTransform(QTransform::fromScale(1.0 / 50, 1));
    view.show();
    settle();
    QGraphicsRectItem* moved = items[items.size() / 20];
    EditTimes times(state);
    int step = 0;
    for (auto _ : state) {
        auto const start = std::chrono::steady_clock::now();
        moved->moveBy(step++ % 2 ? -1000 : 1000, 0);
        view.viewport()->repaint();
        times.add(start);
    }
}
BENCHMARK(BareEditMove)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(200);

// The floor's handle at the trimmed clip's end: it takes the press, and its release moves it and every rippled
// rectangle by the length of the drag.
class RippleHandle : public QGraphicsRectItem
{
public:
    RippleHandle(QRectF const& rect, std::vector<QGraphicsRectItem*> const& rippled)
        : QGraphicsRectItem(rect)
        , m_rippled(rippled)
    { }

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override { event->accept(); }
    void mouseMoveEvent(QGraphicsSceneMouseEvent*) override { }
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override
    {
        double const delta = event->scenePos().x() - event->buttonDownScenePos(Qt::LeftButton).x();
        for (QGraphicsRectItem* item : m_rippled)
            item->setX(item->x() + delta);
        setX(x() + delta);
    }

private:
    std::vector<QGraphicsRectItem*> const& m_rippled;
};

void bareEditRipple(benchmark::State& state, bool throughLoop)
{
    // The clips of fillSixTracks at their places, one row per track.
    Timeline::Object model;
    std::vector<Timeline::Clip const*> main;
    std::vector<Timeline::Clip const*> music;
    fillSixTracks(model, main, music);
    long long const trimmedEnd = model.clips.at(main[5]).timestamp + kLength;
    auto const row = [](TrackTypes::TrackType track) {
        using namespace TrackTypes;
        switch (track) {
        case OverlayVideo:
            return 0;
        case Titles:
            return 1;
        case MainVideo:
            return 2;
        case VideoAudio:
            return 3;
        case LinkedAudio:
            return 4;
        default:
            return 5;
        }
    };
    QGraphicsScene scene;
    scene.setItemIndexMethod(QGraphicsScene::NoIndex);
    QGraphicsView view(&scene);
    std::vector<QGraphicsRectItem*> rippled;
    for (auto const& [clip, timing] : model.clips) {
        auto* item
            = scene.addRect(0, 0, double(timing.duration), 50, QPen(Qt::black), QBrush(QColor(0x3f, 0x6b, 0x3a)));
        item->setPos(double(timing.timestamp), row(timing.track) * 60);
        if (timing.track != TrackTypes::Music && timing.timestamp >= trimmedEnd)
            rippled.push_back(item);
    }
    for (auto const& entry : model.clips)
        delete entry.first;
    model.clips.clear();
    model.links.clear();
    view.resize(1600, 400);
    view.setTransform(QTransform::fromScale(1.0 / 17, 1));
    view.show();
    // The timeline's view shows the start.
    view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->minimum());
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->minimum());
    settle();
    // As wide and as high as the timeline's handle: 8 px, on the main row.
    auto* handle = new RippleHandle(QRectF(-4 * 17, 0, 8 * 17, 40), rippled);
    handle->setPos(double(trimmedEnd), row(TrackTypes::MainVideo) * 60 + 5);
    handle->setZValue(1);
    scene.addItem(handle);
    settle();
    state.counters["moved"] = double(rippled.size());
    int const pixels = view.mapFromScene(QPointF(500, 0)).x() - view.mapFromScene(QPointF(0, 0)).x();
    // One untimed drag and back, which must move the rectangles.
    double const was = rippled.front()->x();
    QPoint const at = view.mapFromScene(handle->sceneBoundingRect().center());
    dragOnce(view.viewport(), at, at - QPoint(pixels, 0));
    bool const moves = rippled.front()->x() < was;
    QPoint const back = view.mapFromScene(handle->sceneBoundingRect().center());
    dragOnce(view.viewport(), back, back + QPoint(pixels, 0));
    settle();
    if (!moves) {
        state.SkipWithError("the handle's drag moved no rectangle");
        return;
    }
    EditTimes times(state);
    PaintWatch watch(view.viewport());
    int step = 0;
    for (auto _ : state) {
        QPoint const from = view.mapFromScene(handle->sceneBoundingRect().center());
        QPoint const to = from + QPoint(step++ % 2 ? pixels : -pixels, 0);
        auto const start = std::chrono::steady_clock::now();
        dragOnce(view.viewport(), from, to);
        if (!throughLoop)
            view.viewport()->repaint();
        else if (!watch.paintThroughLoop()) {
            state.SkipWithError("the drag left nothing to paint");
            return;
        }
        times.add(start);
        state.PauseTiming();
        settle();
        state.ResumeTiming();
    }
}
KW_EDIT_BENCH(BareEditRipple, bareEditRipple(state, false))
KW_EDIT_BENCH(BareEditRippleLoop, bareEditRipple(state, true))

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
