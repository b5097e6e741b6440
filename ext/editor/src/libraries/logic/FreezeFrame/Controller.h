#pragma once

#include "PubSub/Subscriber.h"
#include "Report/Reporter.h"
#include "Timeline/AddRequests.h"
#include "Timeline/View.h"

#include <memory>
#include <vector>

namespace FreezeFrame {

// Turns the frame under the play head of a video clip into a still: the frame is read from the clip's
// media and written as an image file into the export folder, the clip is split at the play head and an
// image clip of the default image length is placed there. Failures are shown as alerts. GUI thread only.
class Controller : public Timeline::View,
                   public Report::Reporter,
                   public PubSub::Subscriber<Timeline::FreezeFrameRequest>
{
public:
    Controller();
    ~Controller() override;
    Controller(Controller const&) = delete;
    Controller& operator=(Controller const&) = delete;

    // Asks for the clip's decoded video; the rest happens once the stream is available.
    void notify(Timeline::FreezeFrameRequest const& request) override;

protected:
    using Timeline::Details::ClipViewBase::clipRemoved;
    // A clip that leaves before its stream came is not frozen.
    void clipRemoved(Timeline::Clip const* clip) override;

private:
    // One freeze waiting for its stream: the requester, the clip and the position.
    class Pending;

    void onStreamReady(Pending const* pending);
    std::unique_ptr<Pending> take(Pending const* pending);

    std::vector<std::unique_ptr<Pending>> m_pending;
};

} // namespace FreezeFrame
