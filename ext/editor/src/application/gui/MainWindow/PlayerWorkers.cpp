#include "gui/MainWindow/PlayerWorkers.h"

MainWindow::FreeStandingPlayerWorker::FreeStandingPlayerWorker(MainWindow* window, QWidget* playerFrame)
    : PubSub::Agent("MainWindow::FreeStandingPlayerWorker")
    , QObject(window)
    , m_playerFrame(playerFrame)
{ }

MainWindow::FreeStandingPlayerWorker::~FreeStandingPlayerWorker()
{
    if (m_output)
        unsubscribe(m_output);
}

void MainWindow::FreeStandingPlayerWorker::setVideoDevice(Device::Output<Media::Video> const* output)
{
    if (m_output)
        unsubscribe(m_output);
    m_output = output;
    if (output)
        subscribe(output);
}

void MainWindow::FreeStandingPlayerWorker::notify(Device::FreestandingPlayerRequest const&)
{
    publish(Device::FreestandingPlayerNotification(m_output, false));
}

void MainWindow::FreeStandingPlayerWorker::close()
{ }

MainWindow::EmbeddedPlayerWorker::EmbeddedPlayerWorker(MainWindow* window, QWidget* playerFrame)
    : QObject(window)
    , m_playerFrame(playerFrame)
{ }

MainWindow::EmbeddedPlayerWorker::~EmbeddedPlayerWorker() = default;
