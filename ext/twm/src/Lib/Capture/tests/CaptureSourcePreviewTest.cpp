#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "Capture/CaptureSource/CaptureSourcePreview.h"
#include "ScriptedSources.h"

using namespace CaptureTest;

namespace {

using Preview = CaptureSourcePreview<IBrightloomSource>;

class Watcher final : public ICaptureSourcePreviewObserver<Proc::IDataVideo>
{
public:
    void OnRead(const std::string& previewId, const SP<Proc::IDataVideo>& data) override
    {
        ids.push_back(previewId);
        frames.push_back(data.get());
        if (onRead)
            onRead();
    }

    std::vector<std::string> ids;
    std::vector<const Proc::IDataVideo*> frames;
    std::function<void()> onRead;
};

SP<Preview> previewOver(int frames)
{
    SP<ScriptedVideo> source(new ScriptedVideo());
    for (int i = 0; i < frames; ++i)
        source->Push(MakeFrame(33000 * i, 33000));
    return SP<Preview>(new Preview(source, "WEBCAMERA"));
}

} // namespace

TEST(CaptureSourcePreview, EveryObserverSeesEachFrameOnceAndTheEnd)
{
    SP<Preview> preview = previewOver(2);
    Watcher first;
    Watcher second;
    preview->RegisterEventHandler(&first);
    preview->RegisterEventHandler(&first);
    preview->RegisterEventHandler(nullptr);
    preview->RegisterEventHandler(&second);

    std::vector<const Proc::IDataVideo*> read;
    while (RefPtr<Proc::IDataVideo> frame = preview->Read())
        read.push_back(frame.get());
    ASSERT_EQ(read.size(), 2u);
    read.push_back(nullptr);
    EXPECT_EQ(first.frames, read);
    EXPECT_EQ(second.frames, read);
    EXPECT_EQ(first.ids, std::vector<std::string>(3, "WEBCAMERA"));
}

TEST(CaptureSourcePreview, AnObserverLeavingInsideItsCallHearsNoMore)
{
    SP<Preview> preview = previewOver(3);
    Watcher leaving;
    Watcher staying;
    leaving.onRead = [&] { preview->UnregisterEventHandler(&leaving); };
    preview->RegisterEventHandler(&leaving);
    preview->RegisterEventHandler(&staying);
    preview->UnregisterEventHandler(nullptr);
    while (preview->Read()) { }
    EXPECT_EQ(leaving.frames.size(), 1u);
    EXPECT_EQ(staying.frames.size(), 4u);
}
