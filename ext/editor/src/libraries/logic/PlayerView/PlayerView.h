#pragma once

#include <QObject>

#include "Device/View.h"

// The part of a player view that the device controller calls back: the object linked to a video
// output whose "toggleFullScreen" slot flips the output's full-screen state, when the view allows it.
class PlayerView : public QObject, public Device::View<Device::Output<Media::Video>>
{
    Q_OBJECT

public:
    using VideoOutput = Device::Output<Media::Video>;

    explicit PlayerView(QObject* parent = nullptr);
    ~PlayerView() override;

    void setVideoOutput(VideoOutput const* output);
    VideoOutput const* videoOutput() const { return m_output; }
    void setFullScreenEnabled(bool enabled) { m_fullScreenEnabled = enabled; }
    bool isFullScreenEnabled() const { return m_fullScreenEnabled; }

public slots:
    void toggleFullScreen();

protected:
    void outputRemoved(VideoOutput const* output) override;

private:
    VideoOutput const* m_output = nullptr;
    bool m_fullScreenEnabled = false;
};
