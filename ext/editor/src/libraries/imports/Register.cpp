#include "Register.h"

#include "ImportResourceMonitor.h"
#include "Registrator.h"
#include "Settings.h"

#include <QCoreApplication>

namespace Import {

void Register()
{
    RegisterCategories();
    RegisterItems();
}

void RegisterItems()
{
    Registrator::instance().registerItems(Settings::stockImportsPath());
}

void RegisterCategories()
{
    Registrator::instance().registerCategories();
    // Fetches the missing media of the items from the event loop on; nothing else refers to it, and
    // it deletes itself when the application is about to quit.
    auto* monitor = new ResourceMonitor;
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, monitor, &ResourceMonitor::finalize);
}

} // namespace Import
