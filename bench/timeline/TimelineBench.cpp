// Cost of completing one proposed timeline edit with the placement rules on a timeline that grows to
// 2,000 clips: mixed insert, move, trim and split proposals, each committed as the new stored state; once as a
// proposed copy of the whole timeline, once in place from what the edit changes.

#include "RulesEditor.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include "BenchMain.h"

namespace {

using RulesBench::Editor;
using RulesBench::InPlaceEditor;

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

// The rules alone for the controller's edits with transitions: the same edit mix, clip kinds and iterations, so
// that both timelines end at about the same size.
void BM_EditInPlaceWithTransitionsAt2000Clips(benchmark::State& state)
{
    InPlaceEditor editor;
    editor.likeController = true;
    editor.growTo(2000);
    for (auto _ : state) {
        editor.edit(false);
        benchmark::DoNotOptimize(editor.stored.clips.size());
    }
    state.counters["clips"] = double(editor.stored.clips.size());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EditInPlaceWithTransitionsAt2000Clips)->Unit(benchmark::kMicrosecond)->Iterations(300);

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
    return BenchSupport::runBenchmarks(argc, argv);
}
