#include "Capture/AudioView.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class RecordingView : public Capture::AudioView
{
public:
    std::string trace;

    void change(int from, int to)
    {
        Capture::Audio record, before, after;
        before.state = from;
        after.state = to;
        audioChanged(&record, &before, &after);
    }

protected:
    void captureStarted() override { trace += "started "; }
    void captureStopped() override { trace += "stopped "; }
    void captureErrored() override { trace += "errored "; }
};

} // namespace

TEST(CaptureAudioViewTest, StateChangesBecomeCaptureHooks)
{
    struct Case
    {
        int from, to;
        char const* trace;
    } const cases[] = {
        {0, 1, "started "},
        {3, 1, "started "},
        {1, 0, "stopped "},
        {1, 3, "stopped "},
        {1, 2, "stopped errored "},
        {3, 2, "errored "},
        {0, 3, ""},
        {1, 1, ""},
        {2, 2, ""},
    };
    for (auto const& c : cases) {
        RecordingView view;
        view.change(c.from, c.to);
        EXPECT_EQ(view.trace, c.trace) << c.from << " -> " << c.to;
    }
}
