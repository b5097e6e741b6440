// Saves a generated project through the state controller, so that a test can kill the process
// while it writes. Usage: state_save_kill_helper <project path> <clip count>
#include "Media/File.h"
#include "State/Controller.h"
#include "State/Engine.h"
#include "Timeline/Clip.h"
#include "Timeline/Object.h"
#include "Types/String.h"

#include <glog/logging.h>

#include <QCoreApplication>

#include <cstdio>
#include <memory>
#include <vector>

int main(int argc, char** argv)
{
    FLAGS_logtostderr = true;
    FLAGS_minloglevel = 2;
    google::InitGoogleLogging(argv[0]);
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    QString const path = QString::fromLocal8Bit(argv[1]);
    int const count = QString::fromLatin1(argv[2]).toInt();

    Timeline::Object timeline;
    std::vector<std::unique_ptr<Timeline::Clip>> clips;
    std::vector<std::unique_ptr<Types::String>> texts;
    std::vector<std::unique_ptr<Media::File>> files;
    for (int i = 0; i < 16; ++i) {
        texts.push_back(std::make_unique<Types::String>(QStringLiteral("/media/source-%1.mp4").arg(i)));
        files.push_back(std::make_unique<Media::File>());
        files.back()->path = texts.back().get();
        files.back()->length = 600000;
    }
    for (int i = 0; i < count; ++i) {
        clips.push_back(std::make_unique<Timeline::Clip>());
        Timeline::Clip* clip = clips.back().get();
        texts.push_back(std::make_unique<Types::String>(QStringLiteral("clip number %1 of the generated film").arg(i)));
        clip->name = texts.back().get();
        clip->file = files[static_cast<size_t>(i) % files.size()].get();
        clip->timeline = &timeline;
        clip->sourceDuration = 5000;
        Timeline::ClipTiming timing;
        timing.track = TrackTypes::TrackType(16);
        timing.timestamp = i * 5000LL;
        timing.duration = 5000;
        timing.sourceDuration = 5000;
        timeline.clips[clip] = timing;
    }

    State::Controller controller(false);
    controller.Timeline::View::timelineObserve(&timeline);
    controller.save(&timeline, Types::String(path));
    bool const saved = controller.engine(&timeline) && controller.engine(&timeline)->state.isSaved;
    std::fputs(saved ? "saved\n" : "failed\n", stdout);
    return saved ? 0 : 1;
}
