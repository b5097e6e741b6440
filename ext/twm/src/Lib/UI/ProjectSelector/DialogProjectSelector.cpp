#include "UI/ProjectSelector/DialogProjectSelector.h"

#include "UI/ParentProvider/ParentProvider.h"
#include "UI/ProjectSelector/ProjectSelectionStrategies.h"

#include <corebase/NotNull.h>
#include <corebase/ValueGuard.h>
#include <libApplication/AlertBox.h>
#include <libApplication/ICustomizationManager.h>
#include <libTWUserSettings/PathsSettings.h>

#include <QCoreApplication>
#include <QFileDialog>
#include <QPointer>

#include <functional>

namespace Vorlix::Tarnwell::UI {

class DialogProjectSelector::Impl
{
public:
    Impl(const std::shared_ptr<IProjectSelectionStrategy>& strategy,
        const std::shared_ptr<App::ICustomizationManager>& customization, const std::shared_ptr<PathsSettings>& paths,
        const std::shared_ptr<ParentProvider>& parents)
        : strategy(strategy)
        , customization(customization)
        , paths(paths)
        , parents(parents)
    { }

    // Closes the window shown at the moment; empty when none is.
    std::function<bool()> abort;
    NotNull<std::shared_ptr<IProjectSelectionStrategy>> strategy;
    NotNull<std::shared_ptr<App::ICustomizationManager>> customization;
    NotNull<std::shared_ptr<PathsSettings>> paths;
    NotNull<std::shared_ptr<ParentProvider>> parents;
};

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("DialogProjectSelector", text);
}

// Closes a window if it still exists.
std::function<bool()> Closer(QWidget* window)
{
    QPointer<QWidget> guarded(window);
    return [guarded] { return guarded && guarded->close(); };
}

} // namespace

DialogProjectSelector::DialogProjectSelector(const std::shared_ptr<IProjectSelectionStrategy>& strategy,
    const std::shared_ptr<App::ICustomizationManager>& customization, const std::shared_ptr<PathsSettings>& paths,
    const std::shared_ptr<ParentProvider>& parents)
    : m_impl(std::make_unique<Impl>(strategy, customization, paths, parents))
{ }

DialogProjectSelector::~DialogProjectSelector() = default;

bool DialogProjectSelector::CanSelectProject(const ioPath& path) const
{
    return m_impl->strategy->CanSelectProject(path);
}

std::string DialogProjectSelector::SelectProjectPath()
{
    Impl& d = *m_impl;
    QString patterns;
    for (const std::string& extension : d.strategy->GetSelectableExtensions())
        patterns += QStringLiteral("*") + QString::fromStdString(extension) + QStringLiteral(";");
    const QString filter
        = Tr("%1 files (%2)").arg(QString::fromStdString(d.customization->GetProductNameWithOrganization()), patterns);

    // Both windows live on the heap: their parent may be destroyed while they run, and takes them along.
    QString chosen;
    {
        QPointer<QFileDialog> dialog
            = new QFileDialog(d.parents->GetParent(), Tr("Open Project"), d.paths->GetResultsFolderPath(), filter);
        dialog->setFileMode(QFileDialog::ExistingFile);
        Core::ValueGuard<std::function<bool()>> guard(d.abort, Closer(dialog));
        const int result = dialog->exec();
        if (!dialog)
            return {};
        const QStringList files = dialog->selectedFiles();
        delete dialog;
        if (result != QDialog::Accepted || files.isEmpty())
            return {};
        chosen = files.first();
    }

    const ioPath path(chosen.toStdString());
    if (CanSelectProject(path))
        return path.string();

    // The box shows rich text: the name is escaped so that it can bring no markup of its own.
    QPointer<App::AlertBox> alert = new App::AlertBox(1, QString(),
        Tr("Failed to open project %1. The file may be corrupted or inaccessible.").arg(chosen.toHtmlEscaped()),
        QMessageBox::Ok, d.parents->GetParent(), Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    alert->setWindowFlags(alert->windowFlags() | Qt::WindowStaysOnTopHint | Qt::BypassWindowManagerHint);
    {
        Core::ValueGuard<std::function<bool()>> guard(d.abort, Closer(alert));
        alert->Exec();
    }
    delete alert;
    return {};
}

void DialogProjectSelector::AbortProjectSelection()
{
    if (m_impl->abort)
        m_impl->abort();
}

} // namespace Vorlix::Tarnwell::UI
