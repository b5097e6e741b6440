#include "gui/MainWindow/PlayerWorkers.h"

MainWindow::FreeStandingPlayerWorker::FreeStandingPlayerWorker(MainWindow* window, QWidget* playerFrame)
    : QObject(window)
    , m_playerFrame(playerFrame)
{ }

MainWindow::FreeStandingPlayerWorker::~FreeStandingPlayerWorker() = default;

void MainWindow::FreeStandingPlayerWorker::close()
{ }

MainWindow::EmbeddedPlayerWorker::EmbeddedPlayerWorker(MainWindow* window, QWidget* playerFrame)
    : QObject(window)
    , m_playerFrame(playerFrame)
{ }

MainWindow::EmbeddedPlayerWorker::~EmbeddedPlayerWorker() = default;
