#include "Capture/CountDownController.h"

#include <Settings.h>

#include <QPainter>

namespace Capture {

CountDownController::CountDownController()
    : PubSub::Agent("Capture::CountDownController")
{
    observerAdder().subscribeAll(objectTypeName());
}

CountDownController::~CountDownController() = default;

void CountDownController::countDownAdded(Capture::CountDown const* countDown)
{
    setOverlayImage(countDown->value);
}

void CountDownController::countDownRemoved(Capture::CountDown const*)
{
    resetOverlayImage();
}

void CountDownController::countDownChanged(Capture::CountDown const* countDown, Capture::CountDown const*)
{
    setOverlayImage(countDown->value);
}

void CountDownController::setOverlayImage(int value)
{
    // Read when the first count-down shows: most sessions never record a voice-over.
    if (!m_padRead) {
        m_padRead = true;
        m_pad = Types::Image(Settings::countDownImagePath());
    }
    m_image = m_pad;
    // A pad that did not load gives an empty picture, which still goes out.
    if (!m_image.isNull()) {
        QPainter painter(&m_image);
        painter.setFont(Settings::countFiguresDownFont());
        painter.drawText(QRect(QPoint(0, 0), m_image.size()), Qt::AlignCenter, QString::number(value));
    }
    publish(Device::DisplayOverlayImageRequest(nullptr, &m_image));
}

void CountDownController::resetOverlayImage()
{
    publish(Device::DisplayOverlayImageRequest(nullptr, nullptr));
}

} // namespace Capture
