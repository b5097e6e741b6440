// Cost of completing one proposed timeline edit with the placement rules on a timeline that grows to
// 2,000 clips: mixed insert, move, trim and split proposals, each committed as the new stored state; once as a
// proposed copy of the whole timeline, once in place from what the edit changes.

#include "Timeline/Changes.h"
#include "Timeline/Clip.h"
#include "Timeline/Object.h"
#include "Timeline/PlacementRules.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace {

using Timeline::Clip;
using Timeline::ClipTiming;
using namespace TrackTypes;

class Editor
{
public:
    Timeline::Object stored;
    Timeline::PlacementRules rules;
    std::vector<std::unique_ptr<Clip>> clips;
    std::mt19937 random {42};

    long long pick(long long from, long long to) { return std::uniform_int_distribution<long long>(from, to)(random); }

    Clip const* add(TrackType track)
    {
        clips.push_back(std::make_unique<Clip>());
        clips.back()->type = track == MainVideo || track == OverlayVideo ? Clip::VideoClip : Clip::AudioClip;
        clips.back()->timeline = &stored;
        return clips.back().get();
    }

    // A new clip on a random track, with its timing.
    std::pair<Clip const*, ClipTiming> newClip()
    {
        static const TrackType kTracks[] = {MainVideo, MainVideo, OverlayVideo, LinkedAudio, Titles, Music};
        TrackType const track = kTracks[pick(0, 5)];
        ClipTiming t;
        t.track = track;
        t.timestamp = pick(0, 2000000);
        t.sourceDuration = 10000;
        t.duration = pick(500, 8000);
        return {add(track), t};
    }

    // The second half of a clip split in the middle, whose own timing becomes the first half.
    std::pair<Clip const*, ClipTiming> splitHalf(Clip const* clip, ClipTiming& t)
    {
        ClipTiming rest = t;
        rest.timestamp += t.duration / 2;
        rest.sourcePosition += t.duration / 2;
        rest.duration -= t.duration / 2;
        t.duration /= 2;
        clips.push_back(std::make_unique<Clip>(*clip));
        return {clips.back().get(), rest};
    }

    void edit(Timeline::Object& edited, bool grow)
    {
        int const kind = grow ? 0 : int(pick(0, 3));
        if (kind == 0 || edited.clips.empty()) {
            edited.clips.insert(newClip());
            return;
        }
        auto it = edited.clips.begin();
        std::advance(it, pick(0, static_cast<long long>(edited.clips.size()) - 1));
        ClipTiming& t = it->second;
        if (kind == 1)
            t.timestamp = pick(0, 2000000);
        else if (kind == 2)
            t.duration = pick(500, 8000);
        else if (edited.canSplit(it->first, t.duration / 2))
            edited.clips.insert(splitHalf(it->first, t));
    }

    void commit(Timeline::Object& edited)
    {
        rules.processClipsChanges(&stored, &edited);
        stored = edited;
    }
};

// The same edits completed in place: only what an edit proposes is handed over, with the values it replaces.
class InPlaceEditor : public Editor
{
public:
    void edit(bool grow)
    {
        Timeline::Changes changes;
        auto const set = [&](Clip const* clip, ClipTiming const& timing) {
            auto const found = stored.clips.find(clip);
            auto& change = changes.clips[clip];
            if (found != stored.clips.end() && !change.before)
                change.before = found->second;
            stored.clips.insert_or_assign(clip, timing);
        };
        int const kind = grow ? 0 : int(pick(0, 3));
        if (kind == 0 || stored.clips.empty()) {
            auto const [clip, t] = newClip();
            set(clip, t);
        } else {
            auto it = stored.clips.begin();
            std::advance(it, pick(0, static_cast<long long>(stored.clips.size()) - 1));
            Clip const* const clip = it->first;
            ClipTiming t = it->second;
            if (kind == 1) {
                t.timestamp = pick(0, 2000000);
                set(clip, t);
            } else if (kind == 2) {
                t.duration = pick(500, 8000);
                set(clip, t);
            } else if (stored.canSplit(clip, t.duration / 2)) {
                auto const [part, rest] = splitHalf(clip, t);
                set(clip, t);
                set(part, rest);
            }
        }
        rules.completeInPlace(&stored, changes);
    }
};

void BM_EditAt2000Clips(benchmark::State& state)
{
    Editor editor;
    while (editor.stored.clips.size() < 2000) {
        Timeline::Object edited = editor.stored;
        editor.edit(edited, true);
        editor.commit(edited);
    }
    for (auto _ : state) {
        Timeline::Object edited = editor.stored;
        editor.edit(edited, false);
        editor.commit(edited);
        benchmark::DoNotOptimize(editor.stored.clips.size());
    }
    state.counters["clips"] = double(editor.stored.clips.size());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EditAt2000Clips)->Unit(benchmark::kMicrosecond)->Iterations(2000);

void BM_TenThousandEditsGrowingTo2000(benchmark::State& state)
{
    for (auto _ : state) {
        Editor editor;
        for (int i = 0; i < 10000; ++i) {
            Timeline::Object edited = editor.stored;
            editor.edit(edited, editor.stored.clips.size() < 2000 && i % 5 == 0);
            editor.commit(edited);
        }
        benchmark::DoNotOptimize(editor.stored.clips.size());
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_TenThousandEditsGrowingTo2000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_EditInPlaceAt2000Clips(benchmark::State& state)
{
    InPlaceEditor editor;
    while (editor.stored.clips.size() < 2000)
        editor.edit(true);
    for (auto _ : state) {
        editor.edit(false);
        benchmark::DoNotOptimize(editor.stored.clips.size());
    }
    state.counters["clips"] = double(editor.stored.clips.size());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EditInPlaceAt2000Clips)->Unit(benchmark::kMicrosecond)->Iterations(2000);

void BM_TenThousandEditsInPlaceGrowingTo2000(benchmark::State& state)
{
    for (auto _ : state) {
        InPlaceEditor editor;
        for (int i = 0; i < 10000; ++i)
            editor.edit(editor.stored.clips.size() < 2000 && i % 5 == 0);
        state.counters["clips"] = double(editor.stored.clips.size());
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_TenThousandEditsInPlaceGrowingTo2000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

// The controller's deferred calls need an application object and its event loop.
int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
