// Autosave and save of a 2,000-clip project: the time the GUI thread is blocked per autosave (the
// archive is built there, its bytes are written and synced on a worker) against a whole save.
#include "Bundle/ProjectBundle.h"
#include "Media/File.h"
#include "State/Controller.h"
#include "State/Engine.h"
#include "Timeline/Clip.h"
#include "Timeline/Object.h"
#include "Types/String.h"

#include <Settings.h>

#include <libApplication/Application.h>
#include <libApplication/CustomizationManager.h>
#include <libApplication/SettingsManager.h>

#include <benchmark/benchmark.h>

#include "BenchMain.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace {

struct Project
{
    explicit Project(int count)
    {
        Vorlix::App::Application::SetSettingsManager(
            Vorlix::App::SettingsManager::AtPath(folder.path() + QStringLiteral("/settings.ini")));
        Vorlix::App::Application::SetCustomizationManager(std::make_shared<Vorlix::App::CustomizationManager>(
            std::map<std::string, std::string> {{"ProjectFileExtension", "klwp"}}));
        Settings::setProjectPath(folder.path());
        for (int i = 0; i < 32; ++i) {
            texts.push_back(std::make_unique<Types::String>(QStringLiteral("/media/source-%1.mp4").arg(i)));
            files.push_back(std::make_unique<Media::File>());
            files.back()->path = texts.back().get();
            files.back()->length = 600000;
        }
        for (int i = 0; i < count; ++i) {
            clips.push_back(std::make_unique<Timeline::Clip>());
            Timeline::Clip* clip = clips.back().get();
            texts.push_back(std::make_unique<Types::String>(QStringLiteral("clip %1").arg(i)));
            clip->name = texts.back().get();
            clip->file = files[static_cast<size_t>(i) % files.size()].get();
            clip->timeline = &timeline;
            clip->sourceDuration = 4000;
            Timeline::ClipTiming timing;
            timing.track = TrackTypes::TrackType(i % 4 == 3 ? 96 : 16);
            timing.timestamp = i * 4000LL;
            timing.duration = 4000;
            timing.sourceDuration = 4000;
            timeline.clips[clip] = timing;
        }
        controller.setClock([this] { return clock; });
        controller.Timeline::View::timelineObserve(&timeline);
        controller.save(&timeline, Types::String(folder.path() + QStringLiteral("/bench.klwp")));
    }

    ~Project()
    {
        Vorlix::App::Application::SetSettingsManager(nullptr);
        Vorlix::App::Application::SetCustomizationManager(nullptr);
    }

    QTemporaryDir folder;
    Timeline::Object timeline;
    std::vector<std::unique_ptr<Timeline::Clip>> clips;
    std::vector<std::unique_ptr<Types::String>> texts;
    std::vector<std::unique_ptr<Media::File>> files;
    qint64 clock = 0;
    State::Controller controller {false};
};

// GUI-thread time of one autosave pass that writes the project.
void BM_AutosaveGuiBlock2000(benchmark::State& state)
{
    Project project(2000);
    for (auto _ : state) {
        project.controller.markAsDirty(&project.timeline);
        project.clock += 10000;
        QElapsedTimer blocked;
        blocked.start();
        project.controller.periodic();
        state.SetIterationTime(blocked.nsecsElapsed() / 1e9);
        project.controller.waitForAutosave();
    }
    if (!project.controller.engine(&project.timeline)->state.isAutoSaved)
        state.SkipWithError("the autosave did not land");
}
BENCHMARK(BM_AutosaveGuiBlock2000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// One autosave from the pass to the synced file.
void BM_AutosaveWhole2000(benchmark::State& state)
{
    Project project(2000);
    for (auto _ : state) {
        project.controller.markAsDirty(&project.timeline);
        project.clock += 10000;
        project.controller.periodic();
        project.controller.waitForAutosave();
    }
}
BENCHMARK(BM_AutosaveWhole2000)->Unit(benchmark::kMillisecond)->Iterations(20);

// A save, which the GUI thread waits for to the end.
void BM_Save2000(benchmark::State& state)
{
    Project project(2000);
    Types::String const path(project.folder.path() + QStringLiteral("/saved.klwp"));
    for (auto _ : state)
        project.controller.save(&project.timeline, path);
}
BENCHMARK(BM_Save2000)->Unit(benchmark::kMillisecond)->Iterations(10);

// The archive text alone, without the bundle around it.
void BM_Archive2000(benchmark::State& state)
{
    Project project(2000);
    for (auto _ : state) {
        QByteArray bytes;
        QMap<QString, QByteArray> blobs;
        State::WriteBundle(bytes, blobs, &project.timeline);
        benchmark::DoNotOptimize(bytes.size());
        state.counters["bytes"] = bytes.size();
    }
}
BENCHMARK(BM_Archive2000)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    return BenchSupport::runBenchmarks(argc, argv);
}
