#pragma once

#include "gui/MainWindow.h"

#include "Device/FreestandingPlayerMessages.h"
#include "Device/Output.h"
#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

// Moves the main window's one player into a free-standing window on request. Not built yet: the
// player stays where it is, and every request is answered so (not free-standing).
class MainWindow::FreeStandingPlayerWorker : public QObject,
                                             public PubSub::Subscriber<Device::FreestandingPlayerRequest>,
                                             public PubSub::Publisher<Device::FreestandingPlayerNotification>
{
    Q_OBJECT
public:
    FreeStandingPlayerWorker(MainWindow* window, QWidget* playerFrame);
    ~FreeStandingPlayerWorker() override;

    void setVideoDevice(Device::Output<Media::Video> const* output);
    void notify(Device::FreestandingPlayerRequest const& request) override;

public slots:
    void close();

signals:
    void freestandingPlayerChanged(QPointer<QWidget> window);

private:
    Device::Output<Media::Video> const* m_output = nullptr;
    QWidget* m_playerFrame;
};

// Lends the main window's player to another window on request. Not built yet: it follows the video
// output and the current free-standing window.
class MainWindow::EmbeddedPlayerWorker : public QObject
{
    Q_OBJECT
public:
    EmbeddedPlayerWorker(MainWindow* window, QWidget* playerFrame);
    ~EmbeddedPlayerWorker() override;

    void setVideoDevice(Device::Output<Media::Video> const* output) { m_output = output; }

public slots:
    void freestandingPlayerChanged(QPointer<QWidget> window) { m_freestanding = window; }

private:
    Device::Output<Media::Video> const* m_output = nullptr;
    QWidget* m_playerFrame;
    QPointer<QWidget> m_freestanding;
};
