// Undo and redo of one edit on a timeline of 2,000 clips: the reorder each applies walks the whole clip map and
// sends it to the owner, the stand-in of the undo tests. Argument 0: the owner takes the recorded state as it is;
// 1: it does not know recorded states and completes them with the placement rules as new edits. Last, edits through
// the timeline controller with the state controller recording them.

#include "../../ext/editor/src/libraries/logic/tests/StateUndoFakeOwner.h"

#include "Effect/Helper.h"
#include "State/Controller.h"
#include "Timeline/Controller.h"
#include "Timeline/Edit.h"
#include "VUndoStack.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include "BenchMain.h"

#include <chrono>
#include <memory>
#include <random>

namespace {

using namespace StateUndoTest;

class Setup
{
public:
    // Half of `clips` on the main track, half as music, put in by one edit; then `edit` is made and committed.
    template <class Edit> Setup(Edit edit, bool recordedStatesAsEdits, int clips = 2000)
    {
        owner.takesRecordedStates = !recordedStatesAsEdits;
        timeline = owner.addTimeline();
        state = std::make_unique<State::Controller>(false);
        QObject::connect(state.get(), &State::Controller::commited, [this] { ++commits; });
        state->timelineObserve(timeline);
        editor.timelineObserve(timeline);
        Media::File const* files[] = {owner.makeFile(QStringLiteral("/media/a.mov")),
            owner.makeFile(QStringLiteral("/media/b.mov")), owner.makeFile(QStringLiteral("/media/c.wav"))};
        auto const start = std::chrono::steady_clock::now();
        {
            auto change = editor.edit(timeline);
            for (int i = 0; i < clips / 2; ++i) {
                auto* main = new Clip;
                main->file = files[i % 2];
                main->type = Clip::VideoClip;
                main->sourceDuration = 100000;
                change->clips[main] = timing(MainVideo, i * 1000LL, 1000);
                auto* music = new Clip;
                music->type = Clip::AudioClip;
                music->file = files[2];
                music->sourceDuration = 100000;
                change->clips[music] = timing(Music, i * 1000LL, 900);
            }
        }
        pass();
        addSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        edit(*this);
        pass();
    }

    ~Setup()
    {
        editor.timelineForget(timeline);
        state.reset();
    }

    void pass()
    {
        int const before = commits;
        for (int i = 0; i < 100 && commits == before; ++i)
            QCoreApplication::processEvents();
    }

    Clip const* nth(TrackType track, int n) const
    {
        for (auto const& [start, clip] : timeline->trackTiming(track)) {
            if (n-- == 0)
                return clip;
        }
        return nullptr;
    }

    FakeOwner owner;
    Editor editor;
    Timeline::Object const* timeline = nullptr;
    std::unique_ptr<State::Controller> state;
    int commits = 0;
    double addSeconds = 0; // the edit that put the clips in, and its commit
};

template <class Edit> void undoRedo(benchmark::State& run, Edit edit)
{
    Setup setup(edit, run.range(0) != 0);
    for (auto _ : run) {
        setup.state->undo(setup.timeline);
        setup.state->redo(setup.timeline);
    }
    run.counters["clips"] = double(setup.timeline->clips.size());
    run.SetLabel(run.range(0) ? "undo + redo, completed as new edits" : "undo + redo, taken as recorded");
}

void MoveMusicClip(benchmark::State& run)
{
    undoRedo(run, [](Setup& setup) {
        Clip const* clip = setup.nth(Music, 500);
        setup.editor.edit(setup.timeline)->clips.at(clip).timestamp += 250;
    });
}

void TrimMainClip(benchmark::State& run)
{
    undoRedo(run, [](Setup& setup) {
        Clip const* clip = setup.nth(MainVideo, 500);
        setup.editor.edit(setup.timeline)->clips.at(clip).duration = 600;
    });
}

void DeleteMainClip(benchmark::State& run)
{
    undoRedo(run, [](Setup& setup) {
        Clip const* clip = setup.nth(MainVideo, 500);
        setup.editor.edit(setup.timeline)->clips.erase(clip);
    });
}

void ChangeVolume(benchmark::State& run)
{
    undoRedo(run, [](Setup& setup) { setup.editor.editClip(setup.nth(Music, 500))->volume = 40; });
}

// Dropping a history that names as many live clips as the argument, put in by one edit. Counters, per clip in
// microseconds, so that a cost growing faster than the clips shows as a rising figure: `flush_us` the flush (the
// timed part), `add_us` the edit that put them in with its commit, off the clock.
void FlushHistory(benchmark::State& run)
{
    int const clips = int(run.range(0));
    double added = 0;
    double flushed = 0;
    for (auto _ : run) {
        run.PauseTiming();
        auto setup = std::make_unique<Setup>([](Setup&) {}, false, clips);
        added += setup->addSeconds;
        run.ResumeTiming();
        auto const start = std::chrono::steady_clock::now();
        setup->state->flushUndoStack(setup->timeline);
        flushed += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        run.PauseTiming();
        setup.reset();
        run.ResumeTiming();
    }
    double const perClip = 1e6 / double(run.iterations()) / clips;
    run.counters["add_us"] = added * perClip;
    run.counters["flush_us"] = flushed * perClip;
}

// An editor that follows change sets, so that it copies nothing itself.
class ChangeSetEditor : public Editor
{
public:
    ChangeSetEditor()
        : PubSub::Agent("StateUndoBench::Editor")
    { }

protected:
    using Timeline::View::timelineChanged;
    void timelineChanged(Timeline::Object const* live, Timeline::Changes const& changes) override
    {
        followChanges(live, changes);
    }
};

// Moves and trims made in place through the timeline controller on 2,000 clips, each followed by the event-loop
// pass that rebuilds the composition and commits the undo step. Argument 0: the state controller hears whole
// previous states (a copy of the timeline per edit); 1: it follows the change sets; 2: no state controller.
void EditThroughTheTimelineController(benchmark::State& run)
{
    Effect::Helper helper;
    Timeline::Controller controller;
    ChangeSetEditor editor;
    Timeline::Object const* timeline = editor.addTimeline();
    std::unique_ptr<State::Controller> state;
    int commits = 0;
    if (run.range(0) != 2) {
        state = std::make_unique<State::Controller>(false);
        state->followsChangeSets = run.range(0) == 1;
        QObject::connect(state.get(), &State::Controller::commited, [&commits] { ++commits; });
        state->timelineObserve(timeline);
    }
    auto const pass = [&] {
        int const before = commits;
        for (int i = 0; i < 100 && (state ? commits == before : i == 0); ++i)
            QCoreApplication::processEvents();
    };
    std::mt19937 random(42);
    auto const pick = [&random](long long from, long long to) {
        return std::uniform_int_distribution<long long>(from, to)(random);
    };
    {
        auto edit = editor.timelineEdit(timeline);
        for (int i = 0; i < 2000; ++i) {
            auto* clip = new Clip;
            bool const main = i % 2 == 0;
            clip->type = main ? Clip::VideoClip : Clip::AudioClip;
            clip->sourceDuration = 100000;
            edit.setTiming(clip, timing(main ? MainVideo : Music, i / 2 * 1000LL, main ? 1000 : 900));
        }
    }
    pass();
    long long edits = 0;
    for (auto _ : run) {
        {
            auto edit = editor.timelineEdit(timeline);
            auto it = timeline->clips.begin();
            std::advance(it, pick(0, static_cast<long long>(timeline->clips.size()) - 1));
            ClipTiming t = it->second;
            if (pick(0, 1))
                t.timestamp = pick(0, 1000000);
            else
                t.duration = pick(500, 3000);
            edit.setTiming(it->first, t);
        }
        pass();
        // A long history holds two timing maps per step: dropped now and then, off the clock.
        if (state && ++edits % 200 == 0) {
            run.PauseTiming();
            state->flushUndoStack(timeline);
            run.ResumeTiming();
        }
    }
    run.counters["clips"] = double(timeline->clips.size());
    run.SetLabel(run.range(0) == 0 ? "whole previous states"
            : run.range(0) == 1    ? "change sets"
                                   : "no state controller");
    state.reset();
}

// Each run puts the clips in again off the clock, which costs many times the flush: a fixed count keeps the bench
// short.
BENCHMARK(FlushHistory)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(8000)
    ->Arg(16000)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(MoveMusicClip)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(TrimMainClip)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(DeleteMainClip)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ChangeVolume)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(EditThroughTheTimelineController)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond)->Iterations(1000);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    return BenchSupport::runBenchmarks(argc, argv);
}
