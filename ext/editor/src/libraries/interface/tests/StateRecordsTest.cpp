#include "ArchiveTestRecords.h"
#include "BodyOutline.h"

#include "Serialize/ILogger.h"
#include "Serialize/ObjectFactory.h"
#include "State/ExportState.h"
#include "State/LoadState.h"
#include "State/NewProject.h"
#include "State/Object.h"
#include "State/Requests.h"
#include "Timeline/Object.h"
#include "Types/String.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

using ProjectState = State::Object<Timeline::Object>;
using LoadState = State::LoadState<Timeline::Object>;
using ExportState = State::ExportState<Timeline::Object>;

namespace {

void expectDefaultExportSettings(ExportState const& state)
{
    EXPECT_EQ(state.outputVideo.width, 0);
    EXPECT_EQ(state.outputVideo.height, 0);
    EXPECT_EQ(state.outputVideo.frameRateN, 0);
    EXPECT_EQ(state.outputVideo.frameRateD, 0);
    EXPECT_EQ(state.outputVideo.aspectX, 0);
    EXPECT_EQ(state.outputVideo.aspectY, 0);
    EXPECT_EQ(state.outputVideo.resizeMode, 0);
    EXPECT_FALSE(state.outputVideo.forExport);
    EXPECT_EQ(state.outputAudio.channelLayout, 0);
    EXPECT_EQ(state.outputAudio.sampleRate, 0);
    EXPECT_EQ(state.outputAudio.sampleFormat, -1);
}

} // namespace

TEST(StateRecords, RegisteredStatesComeBackWithDefaultsFromTheirHeaderOnly)
{
    Timeline::Object timeline;
    Types::String const path(QStringLiteral("/projects/a.kwp"));

    ProjectState state;
    state.target = &timeline;
    state.savePath = &path;
    state.canUndo = state.isSaved = true;
    LoadState load;
    load.target = &timeline;
    load.path = &path;
    load.isFinished = true;
    load.invalidPath2updatedPath[&path] = &path;
    ExportState exporting;
    exporting.target = &timeline;
    exporting.presetId = "mp4";
    exporting.progress = 0.5;
    exporting.outputVideo.width = 640;

    Serialize::ISerializable const* const records[] = {&state, &load, &exporting};
    char const* const names[] = {"State", "LoadState", "ExportState"};
    std::unique_ptr<Serialize::ISerializable> readBack[3];
    Serialize::ObjectStorage storage;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(records[i]->GetNameInArchive(), names[i]);
        QByteArray const bytes = ArchiveTest::write(records[i]);
        EXPECT_TRUE(BodyOutline::body(bytes, *records[i]).isEmpty()) << names[i];
        readBack[i].reset(ArchiveTest::read(bytes, storage));
        ASSERT_NE(readBack[i], nullptr) << names[i];
        EXPECT_EQ(readBack[i]->GetNameInArchive(), names[i]);
    }

    auto* stateBack = dynamic_cast<ProjectState*>(readBack[0].get());
    ASSERT_NE(stateBack, nullptr);
    EXPECT_EQ(stateBack->target, nullptr);
    EXPECT_EQ(stateBack->savePath, nullptr);
    EXPECT_EQ(stateBack->autoSavePath, nullptr);
    EXPECT_FALSE(stateBack->canUndo || stateBack->canRedo || stateBack->canPaste || stateBack->isSaved
        || stateBack->isAutoSaved);

    auto* loadBack = dynamic_cast<LoadState*>(readBack[1].get());
    ASSERT_NE(loadBack, nullptr);
    EXPECT_EQ(loadBack->path, nullptr);
    EXPECT_FALSE(loadBack->isStarted || loadBack->isFinished || loadBack->isAborted || loadBack->isFailed
        || loadBack->isObsolete || loadBack->isAdapted);
    EXPECT_TRUE(loadBack->invalidPath2updatedPath.empty());

    auto* exportBack = dynamic_cast<ExportState*>(readBack[2].get());
    ASSERT_NE(exportBack, nullptr);
    EXPECT_TRUE(exportBack->presetId.empty());
    EXPECT_EQ(exportBack->quality, 0);
    EXPECT_EQ(exportBack->progress, 0.0);
    EXPECT_EQ(exportBack->estimatedSize, 0);
    expectDefaultExportSettings(*exportBack);

    Serialize::ObjectFactory factory;
    std::unique_ptr<Serialize::ISerializable> created(factory.CreateObject("ExportState"));
    auto* createdExport = dynamic_cast<ExportState*>(created.get());
    ASSERT_NE(createdExport, nullptr);
    expectDefaultExportSettings(*createdExport);
}

TEST(StateRecords, ExportStateLogsItsSettingsByAddressVideoFirst)
{
    ExportState state;
    state.errorMessage = "disk full";
    std::ostringstream log;
    Serialize::ILogger::fullDump(log, &state);
    std::string const text = log.str();
    std::size_t const quality = text.find("quality: 0");
    std::size_t const video = text.find("outputVideo:");
    std::size_t const audio = text.find("outputAudio:");
    std::size_t const progress = text.find("progress:");
    ASSERT_NE(quality, std::string::npos) << text;
    ASSERT_NE(video, std::string::npos) << text;
    ASSERT_NE(audio, std::string::npos) << text;
    EXPECT_LT(quality, video);
    EXPECT_LT(video, audio);
    EXPECT_LT(audio, progress);
    EXPECT_EQ(text.find("<Video"), std::string::npos) << "settings are not dumped as records";
}

TEST(StateRecords, ExportStateCopiesAndMovesRenewIdsAssignmentsKeepThem)
{
    ExportState source;
    source.outputFile = "/out/film.mp4";
    source.quality = 2;
    source.outputAudio.sampleRate = 48000;

    ExportState const copy(source);
    EXPECT_NE(copy.id, source.id);
    EXPECT_NE(copy.outputVideo.id, source.outputVideo.id);
    EXPECT_NE(copy.outputAudio.id, source.outputAudio.id);
    EXPECT_EQ(copy.outputFile, "/out/film.mp4");
    EXPECT_EQ(copy.outputAudio.sampleRate, 48000);
    EXPECT_EQ(copy.outputVideo.width, 0);

    ExportState moved(std::move(ExportState(source)));
    EXPECT_EQ(moved.outputFile, "/out/film.mp4");
    EXPECT_EQ(moved.quality, 2);

    ExportState target;
    Serialize::ObjectId const ids[] = {target.id, target.outputVideo.id, target.outputAudio.id};
    target = std::move(source);
    EXPECT_EQ(target.id, ids[0]);
    EXPECT_EQ(target.outputVideo.id, ids[1]);
    EXPECT_EQ(target.outputAudio.id, ids[2]);
    EXPECT_EQ(target.outputFile, "/out/film.mp4");
    EXPECT_EQ(target.outputAudio.sampleRate, 48000);

    LoadState load;
    Types::String const missing(QStringLiteral("/gone.mp4"));
    Types::String const found(QStringLiteral("/found.mp4"));
    load.invalidPath2updatedPath[&missing] = &found;
    LoadState const loadCopy(load);
    EXPECT_NE(loadCopy.id, load.id);
    EXPECT_EQ(loadCopy.invalidPath2updatedPath, load.invalidPath2updatedPath);
}

TEST(StateRecords, RequestsCarryTheirCodesAndTarget)
{
    Timeline::Object timeline;
    Types::String const path(QStringLiteral("/projects/b.kwp"));
    State::SaveLoad<Timeline::Object> const save(&timeline, State::SaveLoad<Timeline::Object>::Save, &path);
    State::SaveLoad<Timeline::Object> const flush(&timeline, State::SaveLoad<Timeline::Object>::Flush);
    State::Transaction<Timeline::Object> const rollback(&timeline, State::Transaction<Timeline::Object>::Rollback);
    State::UndoRedo<Timeline::Object> const redo(&timeline, State::UndoRedo<Timeline::Object>::Redo);

    EXPECT_EQ(save.path, &path);
    EXPECT_EQ(save.operation, 0);
    EXPECT_EQ(flush.path, nullptr);
    EXPECT_EQ(flush.operation, 5);
    EXPECT_EQ(rollback.operation, 2);
    EXPECT_EQ(redo.operation, 1);
    for (PubSub::Details::Message const* message :
        {static_cast<PubSub::Details::Message const*>(&save), static_cast<PubSub::Details::Message const*>(&flush),
            static_cast<PubSub::Details::Message const*>(&rollback),
            static_cast<PubSub::Details::Message const*>(&redo)}) {
        EXPECT_EQ(message->routingObject(), static_cast<PubSub::Object const*>(&timeline));
        EXPECT_STREQ(message->objectType(), "N8Timeline6ObjectE");
    }

    State::NewProject outcome;
    outcome.isEasyMode = true;
    State::NewProjectDoneNotification const done(&outcome);
    EXPECT_EQ(done.routingObject(), static_cast<PubSub::Object const*>(&outcome));
    EXPECT_EQ(outcome.GetNameInArchive(), "State::NewProject");
    EXPECT_TRUE(BodyOutline::bodyOf(outcome).isEmpty());
}
