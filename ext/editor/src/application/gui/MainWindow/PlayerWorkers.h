#pragma once

#include "gui/MainWindow.h"

#include "Device/EmbeddedPlayerMessages.h"
#include "Device/FreestandingPlayerMessages.h"
#include "Device/Output.h"
#include "Device/View.h"
#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>

// Moves the main window's one player layout into a free-standing window on request, and back when
// that window closes.
class MainWindow::FreeStandingPlayerWorker : public QObject,
                                             public PubSub::Subscriber<Device::FreestandingPlayerRequest>,
                                             public PubSub::Publisher<Device::FreestandingPlayerNotification>,
                                             public Device::View<Device::Output<Media::Video>>
{
    Q_OBJECT
public:
    FreeStandingPlayerWorker(MainWindow* window, QWidget* playerFrame);
    ~FreeStandingPlayerWorker() override;

    void setVideoDevice(Device::Output<Media::Video> const* output);
    void notify(Device::FreestandingPlayerRequest const& request) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    // The main window goes: the player is not moved back and nothing is told.
    void close();
    void handleAppStateChanged(Qt::ApplicationState state);

signals:
    void freestandingPlayerChanged(QPointer<QWidget> window);

private:
    void makeFree(bool free);

    MainWindow* m_window;
    Device::Output<Media::Video> const* m_output = nullptr;
    QPointer<QWidget> m_freestanding;
    QWidget* m_playerFrame;
    QRect m_geometry;
};

// Lends the main window's player, whole or its view alone, to another window on request.
class MainWindow::EmbeddedPlayerWorker
    : public QObject,
      public PubSub::Subscriber<Device::EmbeddedPlayerRequest, Device::ReleaseEmbeddedPlayerRequest>,
      public PubSub::Publisher<Device::EmbeddedPlayerNotification>
{
    Q_OBJECT
public:
    EmbeddedPlayerWorker(MainWindow* window, QWidget* playerFrame);
    ~EmbeddedPlayerWorker() override;

    void setVideoDevice(Device::Output<Media::Video> const* output);
    void notify(Device::EmbeddedPlayerRequest const& request) override;
    void notify(Device::ReleaseEmbeddedPlayerRequest const& request) override;

public slots:
    void freestandingPlayerChanged(QPointer<QWidget> window) { m_freestanding = window; }

private:
    void makeEmbedded(QWidget* host, Device::EmbeddedPlayerRequest::PlayerPart part);
    void release();

    MainWindow* m_window;
    Device::Output<Media::Video> const* m_output = nullptr;
    QPointer<QWidget> m_container;
    QPointer<QWidget> m_playerFrame;
    QPointer<QWidget> m_layoutSource;
    QPointer<QWidget> m_holder;
    bool m_fullscreenAllowed = true;
    QPointer<QWidget> m_freestanding;
};
