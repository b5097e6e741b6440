// The timeline view with 2,000 clips on an X display (scripts/bench gives it an Xvfb one), beside
// 2,000 plain rectangle items in a bare graphics view:
//   ZoomStep     a zoom step: the new scale laid out and the viewport repainted
//   Scroll       a horizontal scroll by a quarter of the viewport and its repaint
// Times are wall-clock per step.
#include "Timeline/TimelineGraphicsView.h"
#include "Timeline/TimelineScene.h"
#include "Timeline/TimelineWidget.h"

#include "Effect/Helper.h"
#include "Timeline/Clip.h"
#include "Timeline/Controller.h"
#include "Timeline/Object.h"
#include "Timeline/View.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QScrollBar>

#include <memory>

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
};

void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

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

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
