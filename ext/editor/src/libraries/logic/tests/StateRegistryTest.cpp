#include "StateUndoTestSupport.h"

#include "Serialize/ObjectStorage.h"

#include <memory>

namespace {

using namespace StateUndoTest;
using State::Controller;

// The registry alone, on clips and files that no timeline holds.
class StateRegistry : public ::testing::Test
{
protected:
    StateRegistry()
    {
        path = std::make_unique<Types::String>(QStringLiteral("/media/beach.mov"));
        file.path = path.get();
        file.length = 12000;
        for (Clip& clip : clips) {
            clip.type = Clip::VideoClip;
            clip.file = &file;
            clip.sourceDuration = 12000;
        }
        clips[0].volume = 40;
        clips[1].volume = 70;
    }

    long long idOf(Clip const* clip) const { return state.clipInfoOf.value(clip)->id; }
    Controller::ClipInfo const& info(long long id) const { return state.clipInfos.find(id).value(); }

    // Raised objects are the caller's; the test keeps them until the end.
    Clip const* raise(long long id)
    {
        state.raiseClip(id, &timeline, storage);
        Clip const* raised = info(id).clip;
        raisedClips.emplace_back(const_cast<Clip*>(raised));
        if (raised && raised->file != &file && !raisedFiles.count(raised->file))
            raisedFiles[raised->file].reset(const_cast<Media::File*>(raised->file));
        return raised;
    }

    Controller state {false};
    Timeline::Object timeline;
    Media::File file;
    std::unique_ptr<Types::String> path;
    Clip clips[2];
    Serialize::ObjectStorage storage;
    std::vector<std::unique_ptr<Clip>> raisedClips;
    std::map<Media::File const*, std::unique_ptr<Media::File>> raisedFiles;
};

TEST_F(StateRegistry, IdsStartAtOneInTwoSequencesAndAreNeverGivenTwice)
{
    state.rememberFile(&file);
    state.rememberClip(&clips[0]);
    state.rememberClip(&clips[1]);
    EXPECT_EQ(state.fileInfoOf.value(&file)->id, 1);
    EXPECT_EQ(idOf(&clips[0]), 1);
    EXPECT_EQ(idOf(&clips[1]), 2);

    // Registering again changes nothing; a forgotten id is not given again.
    state.rememberClip(&clips[0]);
    EXPECT_EQ(state.clipInfos.size(), 2);
    state.forgetClip(2);
    state.rememberClip(&clips[1]);
    EXPECT_EQ(idOf(&clips[1]), 3);
    EXPECT_EQ(state.nextClipId, 4);
    EXPECT_EQ(state.nextFileId, 2);
}

TEST_F(StateRegistry, ParkedClipRaisesAsANewObjectUnderItsIdWithTheLiveFile)
{
    state.rememberFile(&file);
    state.rememberClip(&clips[0]);
    long long const id = idOf(&clips[0]);
    clips[0].timeline = &timeline;

    state.slaughterClip(&clips[0]);
    EXPECT_EQ(info(id).clip, nullptr);
    EXPECT_FALSE(info(id).data.isEmpty());
    EXPECT_EQ(info(id).fileId, 1);
    EXPECT_FALSE(state.clipInfoOf.contains(&clips[0]));

    Timeline::Object other;
    state.raiseClip(id, &other, storage);
    Clip const* raised = info(id).clip;
    raisedClips.emplace_back(const_cast<Clip*>(raised));
    ASSERT_NE(raised, nullptr);
    EXPECT_NE(raised, &clips[0]);
    EXPECT_EQ(raised->timeline, &other);
    EXPECT_EQ(raised->file, &file);
    EXPECT_EQ(raised->volume, 40);
    EXPECT_EQ(raised->sourceDuration, 12000);
    EXPECT_TRUE(info(id).data.isEmpty());
    EXPECT_EQ(state.clipInfoOf.value(raised)->id, id);
    // Raising a live id does nothing.
    state.raiseClip(id, &other, storage);
    EXPECT_EQ(info(id).clip, raised);
}

TEST_F(StateRegistry, ClipParkedWithItsFileRaisesTheFileFirst)
{
    state.rememberFile(&file);
    state.rememberClip(&clips[0]);
    long long const id = idOf(&clips[0]);
    state.slaughterClip(&clips[0]);
    state.slaughterFile(&file);
    EXPECT_EQ(state.fileInfos.value(1).file, nullptr);
    EXPECT_FALSE(state.fileInfoOf.contains(&file));

    Clip const* raised = raise(id);
    ASSERT_NE(raised, nullptr);
    ASSERT_NE(raised->file, nullptr);
    EXPECT_NE(raised->file, &file);
    ASSERT_NE(raised->file->path, nullptr);
    EXPECT_EQ(*raised->file->path, QStringLiteral("/media/beach.mov"));
    EXPECT_EQ(raised->file->length, 12000);
    EXPECT_EQ(state.fileInfoOf.value(raised->file)->id, 1);
    EXPECT_TRUE(state.fileInfos.value(1).data.isEmpty());
}

TEST_F(StateRegistry, ForgettingClipsForgetsTheFilesNoOneNeeds)
{
    struct Case
    {
        char const* what;
        bool parkFirst; // park clip 1 before forgetting it
        bool secondClipUsesFile; // clip 2 stays live on the same file
        bool fileKept;
    };
    Case const cases[] = {
        {"live clip, file unused after", false, false, false},
        {"parked clip, file unused after", true, false, false},
        {"live clip, another live clip uses the file", false, true, true},
        {"parked clip, another live clip uses the file", true, true, true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        Controller fresh(false);
        Clip first = clips[0];
        Clip second = clips[1];
        fresh.rememberFile(&file);
        fresh.rememberClip(&first);
        if (c.secondClipUsesFile)
            fresh.rememberClip(&second);
        if (c.parkFirst)
            fresh.slaughterClip(&first);
        fresh.forgetClip(1);
        EXPECT_FALSE(fresh.clipInfos.contains(1));
        EXPECT_FALSE(fresh.clipInfoOf.contains(&first));
        EXPECT_EQ(fresh.fileInfos.contains(1), c.fileKept);
        EXPECT_EQ(fresh.fileInfoOf.contains(&file), c.fileKept);
    }
}

TEST_F(StateRegistry, TheLastReferenceGivenBackForgetsTheId)
{
    state.rememberClip(&clips[0]);
    State::holdClipId(state, 1);
    State::holdClipId(state, 1);
    State::releaseClipId(state, 1);
    EXPECT_TRUE(state.clipInfos.contains(1));
    State::releaseClipId(state, 1);
    EXPECT_FALSE(state.clipInfos.contains(1));
    // Unknown ids are ignored either way.
    State::holdClipId(state, 7);
    State::releaseClipId(state, 7);
}

TEST_F(StateRegistry, UnreadableArchivesRaiseNothing)
{
    state.rememberClip(&clips[0]);
    state.slaughterClip(&clips[0]);
    state.clipInfos[1].data = QByteArray("not an archive");
    state.raiseClip(1, &timeline, storage);
    EXPECT_EQ(info(1).clip, nullptr);
}

} // namespace
