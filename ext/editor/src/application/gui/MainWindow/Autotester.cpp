#include "gui/MainWindow/Autotester.h"

#include "Application.h"

MainWindow::Autotester::Autotester(MainWindow* window)
    : QObject(window)
{ }

MainWindow::Autotester::~Autotester() = default;

bool MainWindow::Autotester::isTestMode() const
{
    auto* application = qobject_cast<Application*>(QCoreApplication::instance());
    return application && application->isTestMode();
}

void MainWindow::Autotester::projectLoadFailed()
{
    ++m_loadFailures;
}
