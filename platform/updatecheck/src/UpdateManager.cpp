#include <updatecheck/UpdateManager.h>

#include <appactions/ExternalStimulus.h>

#include <QCoreApplication>
#include <QMessageBox>
#include <QWidget>

#include <glog/logging.h>

namespace Vorlix::App {

namespace {
int g_checks = 0;
}

void UpdateManager::CheckForUpdates(std::shared_ptr<ExternalStimulus::IGateway> const&, QObject* parent,
    bool silent, ParentWidgetFunction const& parentWidget, Observers const& observers)
{
    ++g_checks;
    LOG(INFO) << "Update check (" << (silent ? "silent" : "verbose") << ")";
    for (auto const& observer : observers) {
        if (observer)
            observer->OnNoUpdateOffered(silent);
    }
    if (silent)
        return;
    QWidget* over = qobject_cast<QWidget*>(parent);
    if (!over && parentWidget)
        over = parentWidget();
    auto* box = new QMessageBox(QMessageBox::Information,
        QCoreApplication::translate("UpdateManager", "Check for updates"), NoUpdateText(), QMessageBox::Ok, over);
    box->setObjectName(QStringLiteral("updateCheckMessage"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

bool UpdateManager::IsDistributedThroughStore()
{
    return false;
}

int UpdateManager::ChecksMade()
{
    return g_checks;
}

QString UpdateManager::NoUpdateText()
{
    QString const version = QCoreApplication::applicationVersion();
    return QCoreApplication::translate("UpdateManager",
        "You are running %1 version %2.\nUpdates are installed through the package manager of your system.")
        .arg(QCoreApplication::applicationName(), version.isEmpty() ? QStringLiteral("?") : version);
}

} // namespace Vorlix::App
