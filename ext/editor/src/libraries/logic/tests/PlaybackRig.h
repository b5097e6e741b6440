#pragma once

#include "CompositionRig.h"
#include "MediaTestSupport.h"

#include "Connection/View.h"
#include "Device/Controller.h"
#include "Device/Output.h"
#include "Playback/Controller.h"

#include <QFrame>
#include <QVBoxLayout>

#include <memory>

namespace PlaybackTest {

// The editor's controllers that play a composition, made in the order of the application's start-up
// and gone in the reverse; fixtures derive from it so that their own members go first.
struct Controllers : CompositionTest::Controllers
{
    Device::Controller devices;
    Playback::Controller playbacks;
    MediaTest::FileRequester files;
};

// The host frame of a player view's picture, linked to the view's video output.
class FrameLinks : public Connection::View<Device::Output<Media::Video>, QFrame>
{
public:
    explicit FrameLinks(char const* agentName)
        : PubSub::Agent(agentName)
    { }
    void link(Device::Output<Media::Video> const* output, QFrame* frame) { addConnection(output, frame); }
};

// A shown frame of `size` with a layout, to host a player view's picture.
inline std::unique_ptr<QFrame> hostFrame(QSize size)
{
    auto frame = std::make_unique<QFrame>();
    frame->setLayout(new QVBoxLayout);
    frame->resize(size);
    frame->show();
    return frame;
}

} // namespace PlaybackTest
