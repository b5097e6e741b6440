// A selection change on a timeline of 2,000 clips (1,500 videos on the main track, 500 music clips), run
// through the editor engine and the timeline controller:
//   SelectOneWithToolset  one other clip selected, with the tools page shown: until every tool panel's
//                         editor record holds the new clip set and the page's load and sync runs are done
//   SelectOneAlone        the same selection change with no tool panel: the engine and controller alone
//   SelectAllWithToolset  every clip selected (from one), with the tools page
// Each step ends when the event loop has nothing left to do (posted events and 0 ms timers drained), so
// both sides wait for the same work. Times are wall-clock per selection change.
#include "Tools/AbstractTimelineTool.h"
#include "Tools/ToolsetWidget.h"

#include "Composition/Controller.h"
#include "Composition/Object.h"
#include "Editor/Controller.h"
#include "Editor/Object.h"
#include "Effect/Helper.h"
#include "Media/File.h"
#include "Media/Video.h"
#include "SceneTools/AbstractSceneTool.h"
#include "Timeline/Clip.h"
#include "Timeline/Controller.h"
#include "Timeline/Object.h"
#include "Timeline/View.h"
#include "Types/String.h"

#include <benchmark/benchmark.h>

#include <QAbstractEventDispatcher>
#include <QApplication>

#include <memory>
#include <set>
#include <vector>

namespace {

constexpr int kClips = 2000;
constexpr long long kLength = 4000;

class Client : public Timeline::View
{
public:
    Client()
        : PubSub::Agent("ToolsetBench")
    { }
    Timeline::Object const* addTimeline()
    {
        Message::View<Timeline::Object>::SetterChain chain(
            static_cast<Message::View<Timeline::Object>*>(this), nullptr);
        return chain.edited();
    }
    void select(Timeline::Object const* timeline, std::set<Timeline::Clip const*> const& clips)
    {
        auto chain = Selection::View<Timeline::Clip>::change(timeline->selection);
        chain->items = clips;
    }
};

// Runs the event loop until a pass finds nothing to do: the engine's and the page's deferred calls
// (posted events that start 0 ms timers) have all run.
void drain()
{
    for (int idle = 0; idle < 3;) {
        if (QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents))
            idle = 0;
        else
            ++idle;
    }
}

struct Timeline2000
{
    explicit Timeline2000(bool withToolset)
        : timeline(client.addTimeline())
    {
        picture.width = 1280;
        picture.height = 720;
        composition.video = &picture;
        file.path = &path;
        file.isOpened = true;
        file.length = 100000;
        file.composition = &composition;
        {
            auto chain = client.timelineChange(timeline);
            for (int i = 0; i < kClips; ++i) {
                bool const music = i % 4 == 3;
                auto* clip = new Timeline::Clip;
                clip->type = music ? Timeline::Clip::AudioClip : Timeline::Clip::VideoClip;
                clip->file = music ? nullptr : &file;
                clip->sourceDuration = kLength;
                Timeline::ClipTiming timing;
                timing.track = music ? TrackTypes::Music : TrackTypes::MainVideo;
                timing.timestamp = music ? (i / 4) * kLength * 3 : (i - i / 4) * kLength;
                timing.duration = kLength;
                timing.sourceDuration = kLength;
                chain->clips[clip] = timing;
                clips.push_back(clip);
            }
        }
        if (withToolset) {
            toolset = std::make_unique<ToolsetWidget>();
            toolset->resize(622, 611);
            toolset->setTimeline(timeline);
            toolset->show();
        }
        drain();
    }

    // Whether every panel's record holds only clips of the selection (none for panels that refuse it).
    bool recordsFollow(std::set<Timeline::Clip const*> const& selection) const
    {
        if (!toolset)
            return true;
        auto const within = [&](Editor::Object const* editor) {
            for (Timeline::Clip const* clip : editor->clips) {
                if (!selection.count(clip))
                    return false;
            }
            return true;
        };
        for (AbstractTimelineTool* tool : toolset->timelineTools()) {
            if (!within(tool->editor()))
                return false;
        }
        for (AbstractSceneTool* tool : toolset->sceneTools()) {
            if (!within(tool->editorObject()))
                return false;
        }
        return toolset->panel(ToolsetWidget::ColorTool)->isEnabled() == (selection.size() == 1);
    }

    Types::String path {QStringLiteral("/media/video.mp4")};
    Media::Video picture;
    Composition::Object composition;
    Media::File file;
    Editor::Controller editors;
    Effect::Helper effects;
    Composition::Controller compositions;
    Timeline::Controller controller;
    Client client;
    Timeline::Object const* timeline;
    std::vector<Timeline::Clip const*> clips;
    std::unique_ptr<ToolsetWidget> toolset;
};

void selectOne(benchmark::State& state, bool withToolset)
{
    Timeline2000 fixture(withToolset);
    size_t next = 0;
    for (auto _ : state) {
        // Video clips only, so that every video panel takes each new selection.
        next = (next + 1) % fixture.clips.size();
        if (next % 4 == 3)
            ++next;
        std::set<Timeline::Clip const*> const selection {fixture.clips[next]};
        fixture.client.select(fixture.timeline, selection);
        drain();
        state.PauseTiming();
        if (!fixture.recordsFollow(selection))
            state.SkipWithError("a panel's record did not follow the selection");
        state.ResumeTiming();
    }
}

void SelectOneWithToolset(benchmark::State& state)
{
    selectOne(state, true);
}
BENCHMARK(SelectOneWithToolset)->Unit(benchmark::kMillisecond)->UseRealTime();

void SelectOneAlone(benchmark::State& state)
{
    selectOne(state, false);
}
BENCHMARK(SelectOneAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

void SelectAllWithToolset(benchmark::State& state)
{
    Timeline2000 fixture(true);
    std::set<Timeline::Clip const*> const all(fixture.clips.begin(), fixture.clips.end());
    for (auto _ : state) {
        state.PauseTiming();
        fixture.client.select(fixture.timeline, {fixture.clips.front()});
        drain();
        state.ResumeTiming();
        fixture.client.select(fixture.timeline, all);
        drain();
        state.PauseTiming();
        if (!fixture.recordsFollow(all))
            state.SkipWithError("a panel's record did not follow the selection");
        state.ResumeTiming();
    }
}
BENCHMARK(SelectAllWithToolset)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
