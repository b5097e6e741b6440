// Writes a project of one media file through the editor's own controllers, as a user would by
// adding the file (count times, one after the other) and saving:
// klipwerk-test-project <media> <project.klwp> [count]. Exit 0 when saved.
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
#include "Timeline/View.h"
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
    void addFile(Timeline::Object const* timeline, QString const& path)
    {
        Types::String const text(path);
        PubSub::Details::SinglePublisher<Timeline::FileAddRequest>::publish(Timeline::FileAddRequest(timeline, &text));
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
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: klipwerk-test-project <media> <project.klwp> [count]\n");
        return 2;
    }
    int const count = argc == 4 ? std::max(1, std::atoi(argv[3])) : 1;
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
    QDeadlineTimer deadline(600000);
    auto clipReady = [&] {
        int ready = 0;
        for (auto const& entry : timeline->clips) {
            if (entry.first->file && entry.first->file->isOpened && entry.first->type == Timeline::Clip::VideoClip)
                ++ready;
        }
        return ready >= count && timeline->composition;
    };
    while (!clipReady()) {
        if (deadline.hasExpired()) {
            std::fprintf(stderr, "klipwerk-test-project: the clip did not open\n");
            return 1;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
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
