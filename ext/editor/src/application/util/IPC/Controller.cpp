#include "util/IPC/Controller.h"

namespace IPC {

namespace {
Controller* g_instance = nullptr;
}

Controller* Controller::instance()
{
    if (!g_instance)
        g_instance = new Controller;
    return g_instance;
}

void Controller::destroy()
{
    delete g_instance;
    g_instance = nullptr;
}

Controller::Controller() = default;
Controller::~Controller() = default;

bool Controller::isAvailableTW() const
{
    return false;
}

bool Controller::isAvailableBL() const
{
    return false;
}

void Controller::runTW()
{ }

void Controller::runBL()
{ }

bool Controller::canStartTW() const
{
    return true;
}

bool Controller::canStartBL() const
{
    return true;
}

bool Controller::isAlone() const
{
    return true;
}

} // namespace IPC
