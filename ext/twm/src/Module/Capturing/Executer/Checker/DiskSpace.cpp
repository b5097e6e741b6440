#include "Module/Capturing/Executer/Checker/DiskSpace.h"

#include <Capture/Messages/Messages.h>
#include <UI/ParentProvider/ParentProvider.h>
#include <corebase/IoPathQt.h>
#include <libApplication/AlertBox.h>
#include <libApplication/ILinksManager.h>
#include <libTWUserSettings/PathsSettings.h>
#include <libVQtUtil/FileSystemQueries.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>

#include <glog/logging.h>

namespace Vorlix::TW::Module::Capturing {

namespace {

const char* const FilesLink = "twm://ShowSettingsDialog/Files";

bool Exists(ioPath const& path)
{
    return QFileInfo::exists(QString::fromStdString(path.string()));
}

} // namespace

DiskSpace::DiskSpace(std::shared_ptr<Tarnwell::PathsSettings> const& paths,
    std::shared_ptr<App::ILinksManager> const& links, std::shared_ptr<Tarnwell::UI::ParentProvider> const& parent,
    FreeSpaceQuery freeSpace)
    : m_paths(paths)
    , m_links(links)
    , m_parent(parent)
    , m_freeSpace(freeSpace ? std::move(freeSpace) : FreeSpaceQuery(&Util::GetAvailableDiskSpace))
{ }

bool DiskSpace::Check()
{
    ioPath path;
    path.innerFrom(m_paths->GetResultsFolderPath());
    // A folder not made yet is measured where it will be made.
    while (!path.empty() && !Exists(path)) {
        const ioPath parent = path.parent();
        path = parent == path ? ioPath() : parent;
    }

    QString message;
    if (path.empty()) {
        message = Tarnwell::Messages::GetInvalidDestinationPathMessage();
    } else {
        const long long freeBytes = m_freeSpace(path);
        if (freeBytes > MinimumFreeBytes)
            return true;
        LOG(WARNING) << __PRETTY_FUNCTION__ << ": freeSize=" << freeBytes << "; min required=" << MinimumFreeBytes;
        message = QCoreApplication::translate("CaptureControllerWrapper",
            "Could not start recording because there is not enough disk space. Free more disk space and try again. "
            "Or set a different disk drive for storing output videos in %1File Preferences%2. ")
                      .arg(QStringLiteral("<a href='%1'>").arg(QLatin1String(FilesLink)), QStringLiteral("</a>"));
    }
    ShowRefusal(message);
    return false;
}

void DiskSpace::ShowRefusal(QString const& message) const
{
    App::AlertBox box(
        0, QString(), message, QMessageBox::Ok, m_parent->GetParent(), Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    QPointer<App::AlertBox> guard(&box);
    const auto links = m_links.get();
    for (QLabel* label : box.findChildren<QLabel*>()) {
        label->setTextInteractionFlags(label->textInteractionFlags() | Qt::LinksAccessibleByMouse);
        label->setOpenExternalLinks(false);
        QObject::connect(label, &QLabel::linkActivated, &box, [guard, links](QString const& link) {
            if (link != QLatin1String(FilesLink))
                return;
            // The settings dialog must not open under a modal box.
            if (guard)
                guard->reject();
            links->OpenUrl(link);
        });
    }
    box.Exec();
}

bool DiskSpace::Activate()
{
    return Check();
}

bool DiskSpace::Deactivate()
{
    return true;
}

} // namespace Vorlix::TW::Module::Capturing
