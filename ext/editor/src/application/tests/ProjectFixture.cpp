// Writes a project of one media file through the editor's own controllers, as a user would by
// adding the file (count times, one after the other) and saving:
// klipwerk-test-project <media> <project.klwp> [count]. Exit 0 when saved.
// With a music file after the count, the project also gets that music, a text title over the first
// clip and a transition between the first two clips:
// klipwerk-test-project <media> <project.klwp> <count> <music>.
// With "--overlay <file>" anywhere after the program name, that file also goes onto the overlay video
// track at the start.
#include "Composition/Controller.h"
#include "Composition/Object.h"
#include "Connection/Synchronizer.h"
#include "Core/ExecutorFactory.h"
#include "Effect/Helper.h"
#include "Media/Controller.h"
#include "MediaSource/SourceController.h"
#include "Resource/Controller.h"
#include "State/Controller.h"
#include "State/Object.h"
#include "State/View.h"
#include "Task/Controller.h"
#include "Timeline/AddRequests.h"
#include "Timeline/Clip.h"
#include "Timeline/Controller.h"
#include "Timeline/Object.h"
#include "Timeline/Link.h"
#include "Timeline/View.h"
#include "Overlay/Item.h"
#include "Overlay/Preset.h"
#include "Transition/Object.h"
#include "Types/String.h"

#include <libApplication/Application.h>
#include <libApplication/CustomizationManager.h>
#include <libApplication/SettingsManager.h>
#include <mediahub/CoreManager.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>

#include <glog/logging.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

class Project : public Timeline::View, public State::View<Timeline::Object>
{
public:
    Project()
        : PubSub::Agent("ProjectFixture")
    { }
    Timeline::Object const* addTimeline()
    {
        Message::View<Timeline::Object>::SetterChain chain(static_cast<Message::View<Timeline::Object>*>(this), nullptr);
        return chain.edited();
    }
    // On a track of its own choice, or at the start of the given track.
    void addFile(
        Timeline::Object const* timeline, QString const& path, TrackTypes::TrackType track = TrackTypes::NoTrack)
    {
        Types::String const text(path);
        PubSub::Details::SinglePublisher<Timeline::FileAddRequest>::publish(
            Timeline::FileAddRequest(timeline, &text, track == TrackTypes::NoTrack ? -1 : 0, track));
    }
    // A text title over the start of the first video and a transition at that video's end.
    void addTitleAndTransition(Timeline::Object const* timeline)
    {
        Timeline::Clip const* first = nullptr;
        for (auto const& entry : timeline->clips) {
            if (entry.first->type == Timeline::Clip::VideoClip && entry.second.track == TrackTypes::MainVideo
                && (!first || entry.second.timestamp < timeline->clips.at(first).timestamp))
                first = entry.first;
        }
        if (!first)
            return;
        {
            auto change = Timeline::Details::ClipViewBase::change(first);
            change->transition = new Transition::Object;
        }
        auto chain = timelineChange(timeline);
        chain->clips.at(first).transitionHalf = 500;
        auto* preset = new Overlay::Preset;
        preset->type = 1;
        preset->items.emplace_back();
        preset->items.back().type = Overlay::Item::Text;
        preset->items.back().text = "Hello";
        auto* title = new Timeline::Clip;
        title->type = Timeline::Clip::OverlayClip;
        title->unlimitedDuration = true;
        title->sourceDuration = 2000;
        title->overlay = preset;
        Timeline::ClipTiming timing;
        timing.track = TrackTypes::Titles;
        timing.timestamp = 500;
        timing.duration = 1500;
        timing.sourceDuration = 2000;
        chain->clips[title] = timing;
        Timeline::Link link;
        link.master = first;
        link.offset = 500;
        chain->links[title] = link;
    }
    State::Object<Timeline::Object> record;
};

} // namespace

int main(int argc, char** argv)
{
    FLAGS_logtostderr = true;
    google::InitGoogleLogging(argv[0]);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QString overlay;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) != "--overlay")
            continue;
        overlay = QFileInfo(QString::fromLocal8Bit(argv[i + 1])).absoluteFilePath();
        std::copy(argv + i + 2, argv + argc, argv + i);
        argc -= 2;
        break;
    }
    if (argc < 3 || argc > 5) {
        std::fprintf(stderr, "usage: klipwerk-test-project <media> <project.klwp> [count [music]]\n");
        return 2;
    }
    QString const music = argc == 5 ? QFileInfo(QString::fromLocal8Bit(argv[4])).absoluteFilePath() : QString();
    int const count = argc >= 4 ? std::max(1, std::atoi(argv[3])) : 1;
    QString const media = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    QString const target = QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();
    Vorlix::App::Application::SetSettingsManager(
        Vorlix::App::SettingsManager::AtPath(QDir::tempPath() + QStringLiteral("/klipwerk-fixture.ini")));
    Vorlix::App::Application::SetCustomizationManager(std::make_shared<Vorlix::App::CustomizationManager>(
        std::map<std::string, std::string> {{"ProjectFileExtension", "klwp"}}));
    Vorlix::Core::CoreManager::Instance().Initialize({}, Vorlix::Core::PluginManager());

    Connection::Synchronizer links;
    Core::ExecutorFactory factory;
    Task::Controller tasks;
    Media::Controller files(&factory, &factory, &factory);
    Resource::Controller resources;
    Composition::Controller compositions;
    State::Controller states(false);
    Effect::Helper effects;
    Timeline::Controller timelines;
    Media::SourceController sources;
    Project project;

    Timeline::Object const* timeline = project.addTimeline();
    project.record.target = timeline;
    project.State::View<Timeline::Object>::doAdd(&project.record, false);
    for (int i = 0; i < count; ++i)
        project.addFile(timeline, media);
    if (!music.isEmpty())
        project.addFile(timeline, music);
    if (!overlay.isEmpty())
        project.addFile(timeline, overlay, TrackTypes::OverlayVideo);
    QDeadlineTimer deadline(600000);
    auto clipReady = [&] {
        int ready = 0;
        for (auto const& entry : timeline->clips) {
            if (entry.first->file && entry.first->file->isOpened && entry.first->type == Timeline::Clip::VideoClip)
                ++ready;
        }
        bool musicReady = music.isEmpty();
        for (auto const& entry : timeline->clips)
            musicReady = musicReady || (entry.second.track == TrackTypes::Music && entry.first->file && entry.first->file->isOpened);
        bool overlayReady = overlay.isEmpty();
        for (auto const& entry : timeline->clips)
            overlayReady = overlayReady
                || (entry.second.track == TrackTypes::OverlayVideo && entry.first->file && entry.first->file->isOpened);
        return ready >= count + (overlay.isEmpty() ? 0 : 1) && musicReady && overlayReady && timeline->composition;
    };
    while (!clipReady()) {
        if (deadline.hasExpired()) {
            std::fprintf(stderr, "klipwerk-test-project: the clip did not open\n");
            return 1;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    if (!music.isEmpty()) {
        project.addTitleAndTransition(timeline);
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    project.save(timeline, Types::String(target));
    if (!project.record.isSaved) {
        std::fprintf(stderr, "klipwerk-test-project: the project was not saved\n");
        return 1;
    }
    project.State::View<Timeline::Object>::doRemove(&project.record);
    project.Timeline::Details::ObjectViewBase::doRemove(timeline);
    QCoreApplication::processEvents();
    return 0;
}
