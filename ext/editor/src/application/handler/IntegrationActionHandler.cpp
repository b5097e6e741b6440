#include "handler/IntegrationActionHandler.h"

#include "util/IPC/Controller.h"

#include <QAbstractButton>
#include <QVariant>

char const* const IntegrationActionHandler::INTEGRATION_TAG = "integrationTag";
char const* const IntegrationActionHandler::ACTION_BRIGHTLOOM = "brightloom";
char const* const IntegrationActionHandler::ACTION_TARNWELL = "tarnwell";

IntegrationActionHandler::IntegrationActionHandler(QObject* parent)
    : AbstractActionHandler(parent)
{
    addTag(QString::fromLatin1(INTEGRATION_TAG));
}

void IntegrationActionHandler::handleButton(QAbstractButton* button)
{
    QString const tag = button->property(INTEGRATION_TAG).toString();
    if (tag == QLatin1String(ACTION_BRIGHTLOOM))
        connect(button, &QAbstractButton::clicked, this, &IntegrationActionHandler::runBrightloom, Qt::UniqueConnection);
    else if (tag == QLatin1String(ACTION_TARNWELL))
        connect(button, &QAbstractButton::clicked, this, &IntegrationActionHandler::runTarnwell, Qt::UniqueConnection);
}

void IntegrationActionHandler::runBrightloom()
{
    if (IPC::Controller::instance()->isAvailableBL())
        IPC::Controller::instance()->runBL();
}

void IntegrationActionHandler::runTarnwell()
{
    if (IPC::Controller::instance()->isAvailableTW())
        IPC::Controller::instance()->runTW();
}
