#pragma once

#include "Capture/Details/CountDownViewBase.h"
#include "Device/DisplayOverlayImageRequest.h"
#include "PubSub/Publisher.h"
#include "Types/Image.h"

#include <QObject>

namespace Capture {

// Shows the count-down before a voice-over: each value of a Capture::CountDown record is drawn in the
// middle of the count-down pad and laid over the player's picture; the overlay goes with the record.
class CountDownController : public QObject,
                            public Capture::Details::CountDownViewBase,
                            public PubSub::Publisher<Device::DisplayOverlayImageRequest>
{
public:
    CountDownController();
    ~CountDownController() override;

protected:
    using CountDownViewBase::countDownChanged;
    void countDownAdded(Capture::CountDown const* countDown) override;
    void countDownRemoved(Capture::CountDown const* countDown) override;
    void countDownChanged(Capture::CountDown const* countDown, Capture::CountDown const* before) override;

private:
    void setOverlayImage(int value);
    void resetOverlayImage();

    Types::Image m_pad;
    bool m_padRead = false;
    // The overlay request points at this, so it lives as long as the controller.
    Types::Image m_image;
};

} // namespace Capture
