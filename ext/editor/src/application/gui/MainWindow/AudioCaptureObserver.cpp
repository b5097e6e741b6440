#include "gui/MainWindow/AudioCaptureObserver.h"

#include "util/Actions/ControlAvailabilityController.h"

#include "Capture/Audio.h"
#include "Capture/AudioView.h"
#include "Capture/CountDown.h"
#include "Capture/Details/CountDownViewBase.h"

class MainWindow::AudioCaptureObserver::Impl : public QObject,
                                              public Capture::Details::CountDownViewBase,
                                              public Capture::AudioView
{
public:
    Impl(QObject* parent, Action::ControlAvailabilityController* availability)
        : PubSub::Agent("AudioCaptureObserver")
        , QObject(parent)
        , m_availability(availability)
    {
        Capture::Details::CountDownViewBase::observerAdder().subscribeAll(
            Capture::Details::CountDownViewBase::objectTypeName());
        Capture::AudioView::observerAdder().subscribeAll(Capture::AudioView::objectTypeName());
    }
    ~Impl() override
    {
        Capture::AudioView::observerAdder().unsubscribeAll(Capture::AudioView::objectTypeName());
        Capture::Details::CountDownViewBase::observerAdder().unsubscribeAll(
            Capture::Details::CountDownViewBase::objectTypeName());
    }

protected:
    void captureStarted() override { set(recording()); }
    void captureStopped() override { set(recording()); }
    void countDownAdded(Capture::CountDown const*) override { set(true); }
    void countDownRemoved(Capture::CountDown const*) override { set(recording()); }

private:
    bool recording() const
    {
        auto const& known = Capture::AudioView::knownObjects();
        return !known.empty() && known.begin()->first->state == Capture::Audio::Recording;
    }
    void set(bool inProgress)
    {
        if (m_availability)
            m_availability->setVoiceOverInProgress(inProgress);
    }

    Action::ControlAvailabilityController* m_availability;
};

MainWindow::AudioCaptureObserver::AudioCaptureObserver(MainWindow* window)
    : AudioCaptureObserver(window, window->controlAvailability())
{ }

MainWindow::AudioCaptureObserver::AudioCaptureObserver(QObject* parent, Action::ControlAvailabilityController* availability)
    : QObject(parent)
    , m_impl(new Impl(this, availability))
{ }

MainWindow::AudioCaptureObserver::~AudioCaptureObserver()
{
    delete m_impl;
}
