#pragma once

#include "gui/MainWindow.h"

#include <QObject>

namespace Action {
class ControlAvailabilityController;
}

// Tells the control availability whether a voice-over is being counted down or recorded.
class MainWindow::AudioCaptureObserver : public QObject
{
    Q_OBJECT
public:
    class Impl;

    explicit AudioCaptureObserver(MainWindow* window);
    AudioCaptureObserver(QObject* parent, Action::ControlAvailabilityController* availability);
    ~AudioCaptureObserver() override;

private:
    Impl* m_impl;
};
