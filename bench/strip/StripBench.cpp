// The slideshow wizard's photo strip with 1,000 slides beside a bare graphics scene of 1,000 pixmap items doing
// the same work, in a view 400 wide (two tiles a row):
//   Show        one change of the slideshow that brings all 1,000 slides, until the event loop is idle (the
//               deferred sort has run) and the view has painted: tiles made, put into the grid, sorted, laid out,
//               the scene rectangle set.
//   BareShow    its floor: 1,000 pixmap items, selectable, movable, hovered and with their names as tooltips
//               as the tiles are, added, placed in rows, the scene rectangle set, the event loop run until idle,
//               the view painted.
//   DragStep    one mouse move of a tile drag in progress: the placeholder changes cell, the grid is laid out
//               again and the view painted.
//   BareDragStep its floor: the dragged item follows the cursor, its cell is found, the list reordered, the 1,000
//               items placed again and the view painted.
//   RemoveAll   one change of the slideshow that takes all of its 1,000 or 4,000 slides, until the grid is empty
//               and the view has painted.
//   BareRemoveAll its floor: as many pixmap items taken out of the scene and deleted, the view painted. Four times
//               the slides should cost about four times the time on both sides.
// Times are wall-clock per step; the counters give the median and the p99 of the steps in milliseconds. Each side
// shows once before its timed shows, from a heap whose free pages went back to the system, and first_ms gives
// that show's time. The rows run in rounds (KW_BENCH_ROUNDS, 5 by default), each row's ratio to its floor taken
// within its round.
#include "Rounds.h"
#include "StepTimes.h"

#include "Slideshow/SlideCollectionScene.h"
#include "Slideshow/SlideCollectionView.h"
#include "Slideshow/SlideCollectionWidget.h"
#include "Slideshow/SlideMoveController.h"

#include "StickyGrid.h"

#include "Slideshow/Object.h"
#include "Slideshow/Slide.h"
#include "Slideshow/View.h"
#include "Types/Image.h"
#include "Types/String.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFrame>
#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QPixmap>
#include <QStringList>
#include <QStyleHints>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <deque>
#include <memory>
#include <vector>

namespace {

constexpr int kSlides = 1000;
constexpr int kViewWidth = 400;
constexpr int kViewHeight = 600;
constexpr int kTileWidth = 160;
constexpr int kTileHeight = 90;
constexpr int kSpacing = 10;

using BenchSupport::drain;
using BenchSupport::report;
using BenchSupport::settle;
using BenchSupport::timed;

// Timed shows per round, after the first one: enough that one show a busy machine holds up moves the mean little.
constexpr int kShows = 30;

// The first of a side's steps, untimed in its rows and reported apart: it grows the heap that the later ones
// reuse. The heap's free pages go back to the system before it, so that the side that runs second does not
// start on pages the first one left it.
template <class Step, class Undo> double firstStep(Step const& step, Undo const& undo)
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
    double const seconds = timed(step);
    undo();
    return seconds;
}

// Owns the slideshow as the slideshow controller does and applies every change it is asked for; it follows only
// the slideshow, so that the times are the strip's own.
class Owner : public Slideshow::Details::ObjectViewBase
{
public:
    explicit Owner(int count = kSlides)
        : PubSub::Agent("StripBench::Owner")
    {
        for (int i = 0; i < count; ++i) {
            m_names.push_back(std::make_unique<Types::String>(QString("photo %1.jpg").arg(i)));
            QPixmap picture(kTileWidth, kTileHeight);
            picture.fill(QColor::fromHsv((i * 37) % 360, 200, 200));
            m_pictures.push_back(std::make_unique<Types::Image>(picture));
            auto slide = std::make_unique<Slideshow::Slide>();
            slide->name = m_names.back().get();
            slide->preview = m_pictures.back().get();
            m_slides.push_back(std::move(slide));
        }
        Slideshow::Details::ObjectViewBase::doAdd(&m_object, true);
    }
    ~Owner() override { Slideshow::Details::ObjectViewBase::forget(&m_object); }

    Slideshow::Object const* slideshow() const { return &m_object; }

    void setSlides(bool all)
    {
        auto chain = Slideshow::Details::ObjectViewBase::change(&m_object);
        chain->slides.clear();
        if (all) {
            for (auto const& slide : m_slides)
                chain->slides.push_back(slide.get());
        }
    }

private:
    std::vector<std::unique_ptr<Types::String>> m_names;
    std::vector<std::unique_ptr<Types::Image>> m_pictures;
    std::vector<std::unique_ptr<Slideshow::Slide>> m_slides;
    Slideshow::Object m_object;
};

struct Strip
{
    explicit Strip(int count = kSlides)
        : owner(count)
    {
        widget.view()->setFrameShape(QFrame::NoFrame);
        widget.resize(kViewWidth, kViewHeight);
        widget.setSlideshow(owner.slideshow());
        widget.show();
        settle();
    }
    ~Strip() { widget.setSlideshow(nullptr); }

    bool sorted() const
    {
        auto const& slides = owner.slideshow()->slides;
        int k = 0;
        for (QGraphicsItem* item : *widget.scene()->grid()) {
            auto* tile = dynamic_cast<SlideCollectionScene::SlideItem*>(item);
            if (!tile || k >= int(slides.size()) || tile->slide() != slides[std::size_t(k)])
                return false;
            ++k;
        }
        return k == int(slides.size());
    }

    void mouse(QEvent::Type type, QPoint const& at, Qt::MouseButtons buttons)
    {
        QWidget* viewport = widget.view()->viewport();
        QMouseEvent event(type, at, viewport->mapToGlobal(at),
            type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    }

    Owner owner;
    SlideCollectionWidget widget;
};

void Show(benchmark::State& state)
{
    Strip strip;
    auto const show = [&strip] {
        strip.owner.setSlides(true);
        drain();
        strip.widget.view()->viewport()->repaint();
    };
    auto const hide = [&strip] {
        strip.owner.setSlides(false);
        drain();
    };
    double const first = firstStep(show, hide);
    std::vector<double> ms;
    for (auto _ : state) {
        double const seconds = timed(show);
        state.SetIterationTime(seconds);
        ms.push_back(seconds * 1e3);
        hide();
    }
    strip.owner.setSlides(true);
    drain();
    if (!strip.sorted())
        state.SkipWithError("the tiles do not stand in the slideshow's order");
    report(state, ms);
    state.counters["first_ms"] = first * 1e3;
}
BENCHMARK(Show)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kShows);

// Rows of two from (10, 10), as the strip lays them out.
void placeRows(QList<QGraphicsItem*> const& items)
{
    double const width = kViewWidth - 2 * kSpacing;
    double x = kSpacing;
    double y = kSpacing;
    for (QGraphicsItem* item : items) {
        if ((x - kSpacing) + kTileWidth > width) {
            x = kSpacing;
            y += kTileHeight + kSpacing;
        }
        item->setPos(x, y);
        x += kTileWidth + kSpacing;
    }
}

std::vector<QPixmap> bareFixtures(int count = kSlides)
{
    std::vector<QPixmap> pictures;
    for (int i = 0; i < count; ++i) {
        QPixmap picture(kTileWidth, kTileHeight);
        picture.fill(QColor::fromHsv((i * 37) % 360, 200, 200));
        pictures.push_back(picture);
    }
    return pictures;
}

void BareShow(benchmark::State& state)
{
    std::vector<QPixmap> const pictures = bareFixtures();
    QStringList names;
    for (int i = 0; i < kSlides; ++i)
        names.append(QString("photo %1.jpg").arg(i));
    QGraphicsScene scene;
    QGraphicsView view(&scene);
    view.setFrameShape(QFrame::NoFrame);
    view.resize(kViewWidth, kViewHeight);
    view.show();
    settle();
    auto const show = [&] {
        QList<QGraphicsItem*> items;
        for (int i = 0; i < kSlides; ++i) {
            // What a user meets on a tile: its name as a tooltip, selection, moving and hover.
            auto* item = new QGraphicsPixmapItem(pictures[std::size_t(i)]);
            item->setFlags(QGraphicsItem::ItemIsSelectable | QGraphicsItem::ItemIsMovable);
            item->setAcceptHoverEvents(true);
            item->setToolTip(names.at(i));
            scene.addItem(item);
            items.append(item);
        }
        placeRows(items);
        scene.setSceneRect(
            scene.itemsBoundingRect().adjusted(-10, -10, 10, 10).united(QRectF(view.viewport()->rect())));
        drain();
        view.viewport()->repaint();
    };
    auto const hide = [&scene] {
        scene.clear();
        drain();
    };
    double const first = firstStep(show, hide);
    std::vector<double> ms;
    for (auto _ : state) {
        double const seconds = timed(show);
        state.SetIterationTime(seconds);
        ms.push_back(seconds * 1e3);
        hide();
    }
    report(state, ms);
    state.counters["first_ms"] = first * 1e3;
}
BENCHMARK(BareShow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kShows);

// The first tile dragged back and forth between the first and the second row.
constexpr QPoint kDragA(40, 40);
constexpr QPoint kDragB(40, 150);

void DragStep(benchmark::State& state)
{
    Strip strip;
    strip.owner.setSlides(true);
    while (!strip.sorted())
        QApplication::processEvents();
    settle();
    QPoint const press(80, 50);
    strip.mouse(QEvent::MouseButtonPress, press, Qt::LeftButton);
    int const distance = QApplication::startDragDistance() + 5;
    for (int step = 1; step <= 4; ++step)
        strip.mouse(QEvent::MouseMove, press + QPoint(0, distance * step / 4), Qt::LeftButton);
    if (!strip.widget.scene()->moveController()->dragInProgress()) {
        state.SkipWithError("no drag started");
        return;
    }
    std::vector<double> ms;
    int step = 0;
    for (auto _ : state) {
        QPoint const at = step++ % 2 ? kDragA : kDragB;
        double const seconds = timed([&] {
            strip.mouse(QEvent::MouseMove, at, Qt::LeftButton);
            strip.widget.view()->viewport()->repaint();
        });
        state.SetIterationTime(seconds);
        ms.push_back(seconds * 1e3);
    }
    strip.mouse(QEvent::MouseButtonRelease, kDragA, Qt::NoButton);
    settle();
    report(state, ms);
}
BENCHMARK(DragStep)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(200);

void BareDragStep(benchmark::State& state)
{
    std::vector<QPixmap> const pictures = bareFixtures();
    QGraphicsScene scene;
    QGraphicsView view(&scene);
    view.setFrameShape(QFrame::NoFrame);
    view.resize(kViewWidth, kViewHeight);
    view.show();
    QList<QGraphicsItem*> items;
    for (QPixmap const& picture : pictures)
        items.append(scene.addPixmap(picture));
    placeRows(items);
    scene.setSceneRect(scene.itemsBoundingRect().adjusted(-10, -10, 10, 10).united(QRectF(view.viewport()->rect())));
    settle();
    QGraphicsItem* const dragged = items.takeFirst();
    // A stand-in for the placeholder: a rectangle that takes the dragged item's cell.
    QGraphicsRectItem* const placeholder = scene.addRect(0, 0, kTileWidth, kTileHeight);
    items.prepend(placeholder);
    dragged->setZValue(50);
    std::vector<double> ms;
    int step = 0;
    for (auto _ : state) {
        QPoint const at = step++ % 2 ? kDragA : kDragB;
        double const seconds = timed([&] {
            QPointF const scenePoint = view.mapToScene(at);
            dragged->setPos(scenePoint - QPointF(kTileWidth / 2.0, kTileHeight / 2.0));
            // The nearest cell by city-block distance, as the grid finds it.
            int best = 0;
            double bestDistance = 1e300;
            for (int i = 0; i < items.size(); ++i) {
                QPointF const d = items.at(i)->pos() - dragged->pos();
                double const distance = std::abs(d.x()) + std::abs(d.y());
                if (distance < bestDistance) {
                    bestDistance = distance;
                    best = i;
                }
            }
            items.move(items.indexOf(placeholder), best);
            placeRows(items);
            view.viewport()->repaint();
        });
        state.SetIterationTime(seconds);
        ms.push_back(seconds * 1e3);
    }
    report(state, ms);
}
BENCHMARK(BareDragStep)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(200);

void RemoveAll(benchmark::State& state)
{
    Strip strip(int(state.range(0)));
    std::vector<double> ms;
    for (auto _ : state) {
        strip.owner.setSlides(true);
        while (!strip.sorted())
            QApplication::processEvents();
        settle();
        double const seconds = timed([&] {
            strip.owner.setSlides(false);
            while (strip.widget.scene()->grid()->begin() != strip.widget.scene()->grid()->end())
                QApplication::processEvents();
            strip.widget.view()->viewport()->repaint();
        });
        state.SetIterationTime(seconds);
        ms.push_back(seconds * 1e3);
    }
    report(state, ms);
}
BENCHMARK(RemoveAll)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BareRemoveAll(benchmark::State& state)
{
    std::vector<QPixmap> const pictures = bareFixtures(int(state.range(0)));
    QGraphicsScene scene;
    QGraphicsView view(&scene);
    view.setFrameShape(QFrame::NoFrame);
    view.resize(kViewWidth, kViewHeight);
    view.show();
    std::vector<double> ms;
    for (auto _ : state) {
        QList<QGraphicsItem*> items;
        for (QPixmap const& picture : pictures)
            items.append(scene.addPixmap(picture));
        placeRows(items);
        settle();
        double const seconds = timed([&] {
            for (QGraphicsItem* item : qAsConst(items)) {
                scene.removeItem(item);
                delete item;
            }
            settle();
            view.viewport()->repaint();
        });
        state.SetIterationTime(seconds);
        ms.push_back(seconds * 1e3);
    }
    report(state, ms);
}
BENCHMARK(BareRemoveAll)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    return BenchSupport::runRounds(argc, argv,
        {{"Show", "BareShow"}, {"DragStep", "BareDragStep"}, {"RemoveAll/1000", "BareRemoveAll/1000"},
            {"RemoveAll/4000", "BareRemoveAll/4000"}},
        {});
}
