// One apply of the general properties panel on a timeline of 2,000 clips, beside the same timing edit made
// directly through the timeline controller, in rounds that end with the panel's ratio to its floor:
//   PanelFadeApply         a fade-in typed into the panel's spin box, applied when the engine's 100 ms timer
//                          fires: timed from the panel's apply() to the end of the event-loop pass after it, so
//                          the one timeline change, its composition rebuild and whatever the engine does for the
//                          panel afterwards are in; the 100 ms wait is not. "apply_ms" is the share inside
//                          apply(), "loads" the panel's loads per apply (its own apply reloads nothing).
//   DirectFadeEditNoEngine its floor: the same fade-in set through the timeline controller by an edit that copies
//                          nothing (the plainest form of one timeline change), with the same event-loop pass after
//                          it and, before it, the same 100 ms of a running event loop that the panel's edit waits
//                          through, which leaves the caches as cold; no panel, so no editor record follows the
//                          timeline.
//   DirectFadeEdit         that edit with the panel open on the clip: the editor engine follows the timeline and
//                          reloads the panel, since the change is not its own. What the engine adds to an edit made
//                          elsewhere; no floor of the panel's apply, which reloads nothing.
//   DirectFadeEditHot      the floor's edit back to back without the wait, on warmer caches than a user's edit.
// Times are wall-clock per edit.
#include "TimelineClient.h"
#include "Tools/GeneralSettingsEditor.h"

#include "Editor/Controller.h"
#include "Editor/Object.h"
#include "Effect/Helper.h"
#include "Timeline/Clip.h"
#include "Timeline/Controller.h"
#include "Timeline/Edit.h"
#include "Timeline/Object.h"
#include "Timeline/View.h"

#include "Tools/AbstractPropertyEditor.h"
#include "VDoubleSpinBox.h"

#include "Rounds.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDeadlineTimer>

#include <chrono>
#include <functional>
#include <memory>

namespace {

constexpr int kClips = 2000;
constexpr long long kLength = 4000;
using Clock = std::chrono::steady_clock;

class Client : public TimelineTest::Proposer
{
public:
    Client()
        : PubSub::Agent("ToolsBench")
    { }
};

// The deferred work after an edit: composition rebuild, publishing, the engine's scheduled calls.
void pass()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// The panel, telling when the engine called its apply() and how often it loaded.
class TimedPanel : public GeneralSettingsEditor
{
public:
    TimedPanel()
        : GeneralSettingsEditor(Video, nullptr)
    { }
    void apply() override
    {
        applyStart = Clock::now();
        applied = true;
        ++applies;
        GeneralSettingsEditor::apply();
        applyEnd = Clock::now();
    }
    void load() override
    {
        ++loads;
        GeneralSettingsEditor::load();
    }
    Clock::time_point applyStart, applyEnd;
    bool applied = false;
    int loads = 0;
    int applies = 0;
};

// Videos on the main track, every fourth clip music under them; the first video is the edited clip.
struct Timeline2000
{
    Timeline2000()
        : timeline(client.addTimeline())
    {
        client.propose(timeline, [this](Timeline::Object& edited) {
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
                if (i == 0)
                    target = clip;
            }
        });
        pass();
    }

    Timeline::Clip const* target = nullptr;
    Editor::Controller editors;
    Effect::Helper helper;
    Timeline::Controller controller;
    Client client;
    Timeline::Object const* timeline;
};

double fadeSeconds(int step)
{
    return step % 2 ? 1.5 : 1.0;
}

void PanelFadeApply(benchmark::State& state)
{
    Timeline2000 fixture;
    TimedPanel panel;
    panel.setTimeline(fixture.timeline);
    fixture.client.select(fixture.timeline, {fixture.target});
    pass();
    auto* spinBox = panel.findChild<VDoubleSpinBox*>("fadeInSpinBox");
    if (!spinBox || !spinBox->isEnabled()) {
        state.SkipWithError("the panel does not edit the clip");
        return;
    }
    int step = 0, loads = 0;
    double inApply = 0;
    for (auto _ : state) {
        panel.applied = false;
        int const before = panel.loads;
        spinBox->setValue(fadeSeconds(step++));
        QDeadlineTimer const deadline(2000);
        // Without waiting inside a pass: a pass that waits for more events would stretch the timed part.
        while (!panel.applied && !deadline.hasExpired())
            QCoreApplication::processEvents();
        pass();
        auto const end = Clock::now();
        if (!panel.applied) {
            state.SkipWithError("no apply");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - panel.applyStart).count());
        loads += panel.loads - before;
        inApply += std::chrono::duration<double>(panel.applyEnd - panel.applyStart).count();
    }
    if (fixture.timeline->clips.at(fixture.target).fadeInDuration == 0)
        state.SkipWithError("nothing written");
    state.counters["loads"] = benchmark::Counter(double(loads), benchmark::Counter::kAvgIterations);
    state.counters["applies"] = benchmark::Counter(double(panel.applies), benchmark::Counter::kAvgIterations);
    state.counters["apply_ms"] = benchmark::Counter(inApply * 1000, benchmark::Counter::kAvgIterations);
}
BENCHMARK(PanelFadeApply)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(60);

template <class Edit> void directFade(benchmark::State& state, bool wait, bool withPanel, Edit edit)
{
    Timeline2000 fixture;
    std::unique_ptr<TimedPanel> panel;
    if (withPanel) {
        panel = std::make_unique<TimedPanel>();
        panel->setTimeline(fixture.timeline);
        fixture.client.select(fixture.timeline, {fixture.target});
        pass();
        if (panel->propertyEditors().back()->clips().empty()) {
            state.SkipWithError("the panel does not edit the clip");
            return;
        }
    }
    int step = 0;
    for (auto _ : state) {
        long long const fade = static_cast<long long>(fadeSeconds(step++) * 1000);
        if (wait) {
            QDeadlineTimer const deadline(100);
            while (!deadline.hasExpired())
                QCoreApplication::processEvents();
        }
        auto const start = Clock::now();
        edit(fixture, fade);
        pass();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    if (fixture.timeline->clips.at(fixture.target).fadeInDuration == 0)
        state.SkipWithError("nothing written");
}

void fadeEdit(Timeline2000& fixture, long long fade)
{
    Timeline::Edit edit = fixture.client.timelineEdit(fixture.timeline);
    Timeline::ClipTiming timing = *edit.timing(fixture.target);
    timing.fadeInDuration = fade;
    edit.setTiming(fixture.target, timing);
}

void DirectFadeEdit(benchmark::State& state)
{
    directFade(state, true, true, fadeEdit);
}
BENCHMARK(DirectFadeEdit)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(60);

void DirectFadeEditNoEngine(benchmark::State& state)
{
    directFade(state, true, false, fadeEdit);
}
BENCHMARK(DirectFadeEditNoEngine)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(60);

void DirectFadeEditHot(benchmark::State& state)
{
    directFade(state, false, false, fadeEdit);
}
BENCHMARK(DirectFadeEditHot)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(60);

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    return BenchSupport::runRounds(argc, argv, {{"PanelFadeApply", "DirectFadeEditNoEngine"}}, {});
}
