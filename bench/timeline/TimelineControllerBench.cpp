// Edits applied through the timeline controller on a timeline that grows to 2,000 clips: each edit is a
// proposed change (insert, move, trim) or a split request, completed by the rules, applied, and followed by
// the composition rebuild and one pass of the event loop for the deferred calls. A proposed change is a copy of
// the whole timeline, or an edit that copies nothing. With transitions, a quarter of the main-track clips end in one.

#include "RulesEditor.h"

#include "Effect/Helper.h"
#include "Timeline/Clip.h"
#include "Timeline/Controller.h"
#include "Timeline/CpstEngine.h"
#include "Timeline/Object.h"
#include "Timeline/SplitRequest.h"
#include "Timeline/View.h"
#include "Transition/Object.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

namespace {

using Timeline::Clip;
using Timeline::ClipTiming;
using namespace TrackTypes;

class Editor : public Timeline::View, public PubSub::Publisher<Timeline::SplitRequest>
{
public:
    Editor()
        : PubSub::Agent("TimelineBench::Editor")
    {
        Message::View<Timeline::Object>::SetterChain chain(static_cast<Message::View<Timeline::Object>*>(this), nullptr);
        timeline = chain.edited();
    }

    long long pick(long long from, long long to) { return std::uniform_int_distribution<long long>(from, to)(random); }

    // Through an edit that copies nothing instead of a copy of the whole timeline.
    bool copyNothing = false;
    bool transitions = false;

    void edit(bool grow)
    {
        int const kind = grow || timeline->clips.empty() ? 0 : int(pick(0, 3));
        if (kind == 3) {
            auto it = timeline->clips.begin();
            std::advance(it, pick(0, static_cast<long long>(timeline->clips.size()) - 1));
            long long const offset = it->second.duration / 2;
            if (timeline->canSplit(it->first, offset))
                PubSub::Publisher<Timeline::SplitRequest>::publish(Timeline::SplitRequest(timeline, {{it->first, offset}}));
            return;
        }
        if (copyNothing) {
            auto edit = timelineEdit(timeline);
            change(kind, [&edit](Clip const* clip, ClipTiming const& t) { edit.setTiming(clip, t); });
        } else {
            auto chain = timelineChange(timeline);
            change(kind, [&chain](Clip const* clip, ClipTiming const& t) { chain->clips.insert_or_assign(clip, t); });
        }
    }

    // An insert, a move or a trim, given to `put` as a clip and its new timing.
    template <class Put> void change(int kind, Put const& put)
    {
        if (kind == 0) {
            auto const [clip, t] = newClip();
            put(clip, t);
            return;
        }
        auto it = timeline->clips.begin();
        std::advance(it, pick(0, static_cast<long long>(timeline->clips.size()) - 1));
        ClipTiming t = it->second;
        if (kind == 1)
            t.timestamp = pick(0, 2000000);
        else
            t.duration = pick(500, 8000);
        put(it->first, t);
    }

    // A new clip on a random track, with its timing; the controller takes it.
    std::pair<Clip const*, ClipTiming> newClip()
    {
        static const TrackType kTracks[] = {MainVideo, MainVideo, OverlayVideo, LinkedAudio, Titles, Music};
        TrackType const track = kTracks[pick(0, 5)];
        auto* clip = new Clip;
        clip->type = track == MainVideo || track == OverlayVideo ? Clip::VideoClip
            : track == Titles                                   ? Clip::OverlayClip
                                                                : Clip::AudioClip;
        clip->unlimitedDuration = clip->type == Clip::OverlayClip;
        clip->sourceDuration = 10000;
        ClipTiming t;
        t.track = track;
        t.timestamp = pick(0, 2000000);
        t.sourceDuration = 10000;
        t.duration = pick(500, 8000);
        if (transitions && track == MainVideo && pick(0, 3) == 0) {
            clip->transition = new Transition::Object; // the clip owns it
            t.transitionHalf = 200;
        }
        return {clip, t};
    }

    // The event-loop pass after an edit: deferred rebuilds and publishing.
    static void pass() { QCoreApplication::processEvents(); }

    Timeline::Object const* timeline = nullptr;
    std::mt19937 random {42};

protected:
    // Follows the clips from what each change did, as a view that takes change sets does.
    using Timeline::View::timelineChanged;
    void timelineChanged(Timeline::Object const* live, Timeline::Changes const& changes) override
    {
        followChanges(live, changes);
    }
};

struct Setup
{
    explicit Setup(bool copyNothing = false, bool transitions = false)
    {
        editor.copyNothing = copyNothing;
        editor.transitions = transitions;
    }

    Effect::Helper helper;
    Timeline::Controller controller;
    Editor editor;

    void growTo(std::size_t clips)
    {
        while (editor.timeline->clips.size() < clips) {
            editor.edit(true);
            Editor::pass();
        }
    }
};

void editsAt2000Clips(benchmark::State& state, bool copyNothing, bool transitions = false)
{
    Setup setup(copyNothing, transitions);
    setup.growTo(2000);
    for (auto _ : state) {
        setup.editor.edit(false);
        Editor::pass();
    }
    state.counters["clips"] = double(setup.editor.timeline->clips.size());
    state.SetItemsProcessed(state.iterations());
}

void tenThousandEditsGrowingTo2000(benchmark::State& state, bool copyNothing, bool transitions = false)
{
    for (auto _ : state) {
        Setup setup(copyNothing, transitions);
        for (int i = 0; i < 10000; ++i) {
            setup.editor.edit(setup.editor.timeline->clips.size() < 2000 && i % 5 == 0);
            Editor::pass();
        }
        state.counters["clips"] = double(setup.editor.timeline->clips.size());
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}

void BM_ControllerEditAt2000Clips(benchmark::State& state)
{
    editsAt2000Clips(state, false);
}
BENCHMARK(BM_ControllerEditAt2000Clips)->Unit(benchmark::kMicrosecond)->Iterations(2000);

void BM_CompositionRebuildAt2000Clips(benchmark::State& state)
{
    Setup setup;
    setup.growTo(2000);
    Timeline::Controller::CpstEngine* engine = setup.controller.cpstEngine(setup.editor.timeline);
    if (!engine) {
        state.SkipWithError("no composition engine");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(engine->update(nullptr));
    state.counters["clips"] = double(setup.editor.timeline->clips.size());
}
BENCHMARK(BM_CompositionRebuildAt2000Clips)->Unit(benchmark::kMicrosecond)->Iterations(200);

void BM_ControllerTenThousandEditsGrowingTo2000(benchmark::State& state)
{
    tenThousandEditsGrowingTo2000(state, false);
}
BENCHMARK(BM_ControllerTenThousandEditsGrowingTo2000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ControllerEditThatCopiesNothingAt2000Clips(benchmark::State& state)
{
    editsAt2000Clips(state, true);
}
BENCHMARK(BM_ControllerEditThatCopiesNothingAt2000Clips)->Unit(benchmark::kMicrosecond)->Iterations(2000);

void BM_ControllerTenThousandEditsThatCopyNothingGrowingTo2000(benchmark::State& state)
{
    tenThousandEditsGrowingTo2000(state, true);
}
BENCHMARK(BM_ControllerTenThousandEditsThatCopyNothingGrowingTo2000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

namespace {

void BM_ControllerEditWithTransitionsThatCopiesNothingAt2000Clips(benchmark::State& state)
{
    editsAt2000Clips(state, true, true);
}
BENCHMARK(BM_ControllerEditWithTransitionsThatCopiesNothingAt2000Clips)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(300);

} // namespace

namespace {

double medianOf(std::vector<double> values)
{
    if (values.empty())
        return 0;
    auto const middle = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// The controller's edit with transitions against the placement rules alone in the same run: each iteration makes one
// edit through the controller (timed as the row's time) and one of the same mix on a timeline of the same kind
// grown by the rules alone, so both end at about the same size. The counters give both medians and their ratio, and
// the ratio of the means.
void BM_ControllerOverRulesWithTransitionsAt2000Clips(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    Setup setup(true, true);
    setup.growTo(2000);
    RulesBench::InPlaceEditor rules;
    rules.likeController = true;
    rules.growTo(2000);
    std::vector<double> controllerUs;
    std::vector<double> rulesUs;
    auto const microseconds
        = [](Clock::duration elapsed) { return std::chrono::duration<double, std::micro>(elapsed).count(); };
    for (auto _ : state) {
        auto const start = Clock::now();
        setup.editor.edit(false);
        Editor::pass();
        auto const between = Clock::now();
        rules.edit(false);
        auto const end = Clock::now();
        controllerUs.push_back(microseconds(between - start));
        rulesUs.push_back(microseconds(end - between));
        state.SetIterationTime(std::chrono::duration<double>(between - start).count());
    }
    double const controller = medianOf(controllerUs);
    double const alone = medianOf(rulesUs);
    auto const meanOf = [](std::vector<double> const& values) {
        double sum = 0;
        for (double value : values)
            sum += value;
        return values.empty() ? 0 : sum / double(values.size());
    };
    double const controllerMean = meanOf(controllerUs);
    double const aloneMean = meanOf(rulesUs);
    state.counters["clips"] = double(setup.editor.timeline->clips.size());
    state.counters["rules_clips"] = double(rules.stored.clips.size());
    state.counters["controller_us"] = controller;
    state.counters["rules_us"] = alone;
    state.counters["ratio"] = alone > 0 ? controller / alone : 0;
    state.counters["mean_ratio"] = aloneMean > 0 ? controllerMean / aloneMean : 0;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ControllerOverRulesWithTransitionsAt2000Clips)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(300);

} // namespace
