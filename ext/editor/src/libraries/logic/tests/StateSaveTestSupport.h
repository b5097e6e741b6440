#pragma once

#include "Animation/Item.h"
#include "BeatDetection/Object.h"
#include "Bundle/DeserializeHolder.h"
#include "Bundle/ProjectBundle.h"
#include "Effect/Object.h"
#include "Media/File.h"
#include "Media/View.h"
#include "Overlay/Preset.h"
#include "PubSub/Subscriber.h"
#include "Report/Reporter.h"
#include "Serialize/IDeserializer.h"
#include "Serialize/ObjectStorage.h"
#include "Serialize/ReadGraph.h"
#include "Serialize/Trash.h"
#include "Stabilization/Object.h"
#include "State/Controller.h"
#include "State/Engine.h"
#include "State/StateViews.h"
#include "State/View.h"
#include "StaticPreview/Object.h"
#include "Timeline/ClipEngine.h"
#include "Timeline/Clip.h"
#include "Timeline/Object.h"
#include "Transition/Object.h"
#include "Types/String.h"

#include <Settings.h>

#include <libApplication/Application.h>
#include <libApplication/CustomizationManager.h>
#include <libApplication/SettingsManager.h>

#include <testsupport/TempDir.h>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace StateSaveTest {

using StateRecord = State::Object<Timeline::Object>;

// Owns timelines and applies every change asked of them, as the timeline controller does, and
// owns their video and audio settings.
class TimelineOwner : public Timeline::Details::ObjectViewBase,
                      public Media::Details::VideoViewBase,
                      public Media::Details::AudioViewBase
{
public:
    TimelineOwner()
        : PubSub::Agent("TimelineOwner")
    { }
    // Clips that came in from elsewhere go with what they hold, their previews included, as the controller's
    // clip engines delete them; the files they play that this owner did not make go with their tracks, as the
    // media controller deletes them.
    ~TimelineOwner() override
    {
        Serialize::Trash trash;
        std::set<Media::File const*> adoptedFiles;
        for (Timeline::Clip const* clip : m_adopted) {
            if (clip->file)
                adoptedFiles.insert(clip->file);
            trash.push(clip->preview);
            Timeline::trashOwnedRecords(*clip, trash);
            trash.push(clip);
        }
        for (auto const& file : files)
            adoptedFiles.erase(file.get());
        for (Media::File const* file : adoptedFiles) {
            for (Media::File::Track::Video const* track : file->videoTracks)
                trash.push(track);
            for (Media::File::Track::Audio const* track : file->audioTracks)
                trash.push(track);
            trash.push(file);
        }
    }

    Timeline::Object* create()
    {
        timelines.push_back(std::make_unique<Timeline::Object>());
        Timeline::Object* timeline = timelines.back().get();
        Message::View<Timeline::Object>::doAdd(timeline, true);
        Message::View<Media::Video>::doAdd(timeline, true);
        Message::View<Media::Audio>::doAdd(timeline, true);
        return timeline;
    }

    void remove(Timeline::Object const* timeline)
    {
        Message::View<Media::Audio>::doRemove(timeline);
        Message::View<Media::Video>::doRemove(timeline);
        Message::View<Timeline::Object>::doRemove(timeline);
    }

    void edit(Timeline::Object const* timeline, std::function<void(Timeline::Object&)> const& change)
    {
        auto chain = Message::View<Timeline::Object>::change(timeline);
        change(*chain);
    }

    // A new clip owned by this owner, not yet in any timeline.
    Timeline::Clip* newClip(Timeline::Object const* timeline, QString const& name = QString())
    {
        clips.push_back(std::make_unique<Timeline::Clip>());
        Timeline::Clip* clip = clips.back().get();
        m_own.insert(clip);
        clip->type = Timeline::Clip::VideoClip;
        clip->timeline = timeline;
        clip->sourceDuration = 100000;
        if (!name.isEmpty()) {
            texts.push_back(std::make_unique<Types::String>(name));
            clip->name = texts.back().get();
        }
        return clip;
    }

    Media::File* newFile(QString const& path)
    {
        files.push_back(std::make_unique<Media::File>());
        texts.push_back(std::make_unique<Types::String>(path));
        files.back()->path = texts.back().get();
        files.back()->length = 60000;
        return files.back().get();
    }

    // Appends clips back to back on the main track in one change.
    void addClips(Timeline::Object const* timeline, int count, long long duration = 1000)
    {
        edit(timeline, [&](Timeline::Object& edited) {
            long long start = 0;
            for (auto const& entry : edited.clips)
                start = std::max(start, entry.second.timestamp + entry.second.duration);
            for (int i = 0; i < count; ++i) {
                Timeline::ClipTiming timing;
                timing.track = TrackTypes::TrackType(16);
                timing.timestamp = start + i * duration;
                timing.duration = duration;
                timing.sourceDuration = duration;
                edited.clips[newClip(timeline)] = timing;
            }
        });
    }

    std::vector<std::unique_ptr<Timeline::Object>> timelines;
    std::vector<std::unique_ptr<Timeline::Clip>> clips;
    std::vector<std::unique_ptr<Media::File>> files;
    std::vector<std::unique_ptr<Types::String>> texts;

protected:
    void timelineChanged(Timeline::Object const* timeline, Timeline::Object const*) override
    {
        ++timelineChanges;
        // A copy or a load brings clips this owner did not make: they are its own from now on.
        for (auto const& entry : timeline->clips) {
            if (!m_own.count(entry.first))
                m_adopted.insert(entry.first);
        }
    }
    void videoChanged(Media::Video const*, Media::Video const*) override { ++videoChanges; }
    void audioChanged(Media::Audio const*, Media::Audio const*) override { ++audioChanges; }

public:
    int timelineChanges = 0;
    int videoChanges = 0;
    int audioChanges = 0;

private:
    std::set<Timeline::Clip const*> m_own;
    std::set<Timeline::Clip const*> m_adopted;
};

// A view of project states, as the main window holds one.
class StateWatcher : public State::View<Timeline::Object>
{
public:
    StateWatcher()
        : PubSub::Agent("StateWatcher")
    { }

    StateRecord const* ask(Timeline::Object const* timeline)
    {
        records.push_back(std::make_unique<StateRecord>());
        records.back()->target = timeline;
        doAdd(records.back().get(), false);
        return records.back().get();
    }

    void giveBack(StateRecord const* record) { doRemove(record); }

    int changes = 0;
    std::vector<std::unique_ptr<StateRecord>> records;

protected:
    void stateChanged(StateRecord const*, StateRecord const*) override { ++changes; }
};

// Records the alerts the shell would show.
class AlertLog : public PubSub::Subscriber<Report::Error>
{
public:
    AlertLog()
        : PubSub::Agent("AlertLog")
    {
        subscribe(Report::Reporter::globalReport());
    }
    ~AlertLog() override { unsubscribe(Report::Reporter::globalReport()); }

    void notify(Report::Error const& message) override
    {
        errors.push_back(
            {message.title ? QString(*message.title) : QString(), message.text ? QString(*message.text) : QString()});
    }

    std::vector<std::pair<QString, QString>> errors;
};

using LoadRecord = State::LoadState<Timeline::Object>;

// The shell's side of a load: sees the published record and finishes or aborts it.
class LoadObserver : public State::LoadStateView<Timeline::Object>
{
public:
    LoadObserver()
        : PubSub::Agent("LoadObserver")
    {
        observerAdder().subscribeAll(objectTypeName());
    }

    // Finishes the current load with replacements by missing path.
    void finish(std::map<QString, QString> const& replacements = {})
    {
        ASSERT_NE(current, nullptr);
        LoadRecord edited(*current);
        for (auto& entry : edited.invalidPath2updatedPath) {
            auto it = replacements.find((entry.first ? QString(*entry.first) : QString()));
            if (it != replacements.end()) {
                texts.push_back(std::make_unique<Types::String>(it->second));
                entry.second = texts.back().get();
            }
        }
        edited.isFinished = true;
        doChange(current, &edited);
    }

    void abort()
    {
        ASSERT_NE(current, nullptr);
        LoadRecord edited(*current);
        edited.isAborted = true;
        doChange(current, &edited);
    }

    LoadRecord const* current = nullptr;
    LoadRecord seen; // the record as published
    int removed = 0;
    std::vector<std::unique_ptr<Types::String>> texts;

protected:
    void loadStateAdded(LoadRecord const* record) override
    {
        current = record;
        seen = *record;
    }
    void loadStateRemoved(LoadRecord const*) override
    {
        current = nullptr;
        ++removed;
    }
};

inline void pump()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

inline QString pathOf(Types::String const* path)
{
    return path ? QString(*path) : QString();
}

// Deletes a timeline read from a bundle with every record the reader made for it.
struct ReadTimelineDeleter
{
    void operator()(Timeline::Object* timeline) const { Serialize::DestroyReadGraph(timeline); }
};
using ReadTimeline = std::unique_ptr<Timeline::Object, ReadTimelineDeleter>;

// The timeline stored in a bundle; null when it does not open.
inline ReadTimeline readTimeline(QString const& path, Serialize::ObjectStorage& storage)
{
    try {
        Serialize::ISerializable* root = nullptr;
        {
            State::DeserializeHolder holder(path, storage);
            static_cast<Serialize::IDeserializer&>(holder) & root;
        }
        auto* timeline = dynamic_cast<Timeline::Object*>(root);
        if (!timeline)
            Serialize::DestroyReadGraph(root);
        return ReadTimeline(timeline);
    } catch (...) {
        return nullptr;
    }
}

// A copy of a bundle whose version description names another version.
inline bool rewriteVersion(QString const& from, QString const& to, int version)
{
    QuaZip source(from);
    if (!source.open(QuaZip::mdUnzip))
        return false;
    QuaZip target(to);
    if (!target.open(QuaZip::mdCreate))
        return false;
    for (bool more = source.goToFirstFile(); more; more = source.goToNextFile()) {
        QString const name = source.getCurrentFileName();
        QuaZipFile in(&source);
        if (!in.open(QIODevice::ReadOnly))
            return false;
        QByteArray bytes = in.readAll();
        in.close();
        if (name == QStringLiteral("versions.xml"))
            bytes.replace("version=\"22\"", QByteArray("version=\"") + QByteArray::number(version) + "\"");
        QuaZipFile out(&target);
        if (!out.open(QIODevice::WriteOnly, QuaZipNewInfo(name)))
            return false;
        out.write(bytes);
        out.close();
    }
    target.close();
    return target.getZipError() == ZIP_OK;
}

// Settings of the test's own, with the project folder and extension the editor ships with.
class TestSettings
{
public:
    explicit TestSettings(QString const& folder)
    {
        Vorlix::App::Application::SetSettingsManager(
            Vorlix::App::SettingsManager::AtPath(folder + QStringLiteral("/settings.ini")));
        Vorlix::App::Application::SetCustomizationManager(std::make_shared<Vorlix::App::CustomizationManager>(
            std::map<std::string, std::string> {{"ProjectFileExtension", "klwp"}}));
        Settings::setProjectPath(folder);
    }
    ~TestSettings()
    {
        Vorlix::App::Application::SetSettingsManager(nullptr);
        Vorlix::App::Application::SetCustomizationManager(nullptr);
    }
};

// A controller without its timer, on a clock the test moves, with the project folder in a
// temporary folder.
class StateFixture : public Klipwerk::Test::TempDir
{
protected:
    StateFixture()
    {
        controller.setClock([this] { return clock; });
    }

    State::Controller::Engine& engineOf(Timeline::Object const* timeline)
    {
        auto* engine = controller.engine(timeline);
        EXPECT_NE(engine, nullptr);
        return *engine;
    }

    // One autosave pass with its write completed.
    void tick(qint64 advanceMs = 100)
    {
        clock += advanceMs;
        controller.periodic();
        controller.waitForAutosave();
    }

    qint64 clock = 1000000;
    TestSettings settings {path()};
    TimelineOwner owner;
    StateWatcher watcher;
    AlertLog alerts;
    State::Controller controller {false};
};

} // namespace StateSaveTest
