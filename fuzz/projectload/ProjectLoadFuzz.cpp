// Feeds arbitrary bytes to the editor's project load, the way a project file given to the editor
// reaches it: the project state controller reads the file, the load is finished as the shell does,
// and the editor's timeline controller applies its rules to what was loaded; then the load is
// undone and redone. Whatever the bytes, the load either fails or leaves a timeline whose clips and
// links are all its own; anything else aborts.
// The first byte chooses the form: even, the rest is the whole file; odd, the next byte is a project
// version and the rest is the archive text of a bundle of that version.
#include "Bundle/ProjectBundle.h"
#include "Effect/Helper.h"
#include "State/Controller.h"
#include "State/LoadState.h"
#include "State/Object.h"
#include "State/StateViews.h"
#include "State/View.h"
#include "Timeline/Clip.h"
#include "Timeline/Controller.h"
#include "Timeline/Object.h"
#include "Timeline/View.h"
#include "Types/String.h"

#include <Settings.h>

#include <libApplication/Application.h>
#include <libApplication/CustomizationManager.h>
#include <libApplication/SettingsManager.h>

#include "../ProjectSeeds.h"

#include <glog/logging.h>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

using StateRecord = State::Object<Timeline::Object>;
using LoadRecord = State::LoadState<Timeline::Object>;

// The main window's side: a timeline of its own, its project state, and the load it finishes.
class Shell : public Timeline::View, public State::View<Timeline::Object>, public State::LoadStateView<Timeline::Object>
{
public:
    Shell()
        : PubSub::Agent("ProjectLoadFuzz::Shell")
    {
        Message::View<Timeline::Object>::SetterChain chain(
            static_cast<Message::View<Timeline::Object>*>(this), nullptr);
        timeline = chain.edited();
        record.target = timeline;
        State::View<Timeline::Object>::doAdd(&record, false);
        State::LoadStateView<Timeline::Object>::observerAdder().subscribeAll(
            State::LoadStateView<Timeline::Object>::objectTypeName());
    }

    void finish()
    {
        if (!current)
            return;
        LoadRecord edited(*current);
        edited.isFinished = true;
        State::LoadStateView<Timeline::Object>::doChange(current, &edited);
    }

    Timeline::Object const* timeline = nullptr;
    StateRecord record;
    LoadRecord const* current = nullptr;

protected:
    void loadStateAdded(LoadRecord const* added) override { current = added; }
    void loadStateRemoved(LoadRecord const*) override { current = nullptr; }
};

struct Editor
{
    QTemporaryDir folder;
    Effect::Helper effects;
    Timeline::Controller timelines;
    State::Controller states {false};
    Shell shell;
};

Editor* editor = nullptr;

void pump()
{
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// The model's promise to every view: clips are objects, links join clips of the timeline.
void checkSound(Timeline::Object const& timeline)
{
    for (auto const& entry : timeline.clips) {
        if (!entry.first) {
            std::fprintf(stderr, "a null clip in the loaded timeline\n");
            std::abort();
        }
    }
    for (auto const& entry : timeline.links) {
        if (!timeline.clips.count(entry.first) || !timeline.clips.count(entry.second.master)) {
            std::fprintf(stderr, "a link between clips the loaded timeline does not hold\n");
            std::abort();
        }
    }
}

bool writeBundle(QString const& path, int version, QByteArray const& archive)
{
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    QByteArray const versions = QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<versions>\n"
                                           "    <project file=\"project.xml\" version=\"")
        + QByteArray::number(version) + "\"/>\n</versions>\n";
    for (auto const& entry : {std::make_pair(QStringLiteral("versions.xml"), versions),
             std::make_pair(QStringLiteral("project.xml"), archive)}) {
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::WriteOnly, QuaZipNewInfo(entry.first)))
            return false;
        file.write(entry.second);
    }
    zip.close();
    return zip.getZipError() == ZIP_OK;
}

// Seeds: a saved project with a video clip, its linked sound and an effect-free title track clip.
void writeSeeds(QString const& folder)
{
    QDir().mkpath(folder);
    Timeline::Object project;
    Timeline::Clip video;
    Timeline::Clip sound;
    video.type = Timeline::Clip::VideoClip;
    sound.type = Timeline::Clip::AudioClip;
    video.sourceDuration = sound.sourceDuration = 4000;
    Timeline::ClipTiming timing;
    timing.track = TrackTypes::MainVideo;
    timing.duration = timing.sourceDuration = 4000;
    project.clips[&video] = timing;
    timing.track = TrackTypes::VideoAudio;
    project.clips[&sound] = timing;
    project.links[&sound].master = &video;
    FuzzSeeds::writeProjectSeeds(folder, &project);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // The load logs every failure; keep the fuzzer fast.
    FLAGS_minloglevel = google::GLOG_FATAL;
    google::InitGoogleLogging("projectload_fuzz");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(*argc, *argv);
    static QTemporaryDir settings;
    Vorlix::App::Application::SetSettingsManager(
        Vorlix::App::SettingsManager::AtPath(settings.filePath(QStringLiteral("settings.ini"))));
    Vorlix::App::Application::SetCustomizationManager(std::make_shared<Vorlix::App::CustomizationManager>(
        std::map<std::string, std::string> {{"ProjectFileExtension", "klwp"}}));
    Settings::setProjectPath(settings.path());
    editor = new Editor;
    QByteArray const seeds = qgetenv("KW_PROJECTLOAD_FUZZ_SEEDS");
    if (!seeds.isEmpty())
        writeSeeds(QString::fromLocal8Bit(seeds));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size < 2)
        return 0;
    QString const path = editor->folder.filePath(QStringLiteral("input.klwp"));
    QFile::remove(path);
    if (data[0] % 2 == 0) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<char const*>(data) + 1, static_cast<qint64>(size - 1));
    } else {
        QByteArray const archive(reinterpret_cast<char const*>(data) + 2, static_cast<int>(size - 2));
        if (!writeBundle(path, static_cast<int8_t>(data[1]), archive))
            return 0;
    }

    Shell& shell = editor->shell;
    shell.load(shell.timeline, Types::String(path));
    shell.finish();
    pump();
    checkSound(*shell.timeline);
    if (shell.record.canUndo) {
        shell.undo(shell.timeline);
        pump();
        checkSound(*shell.timeline);
        shell.redo(shell.timeline);
        pump();
        checkSound(*shell.timeline);
    }
    return 0;
}
