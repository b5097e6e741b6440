#include "libTWUtilCommon/SaveDialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>

namespace Vorlix::Tarnwell {

bool GetFileNameForSave(QWidget* parent, QString title, QString filter, QDir directory, QString baseName,
    QString extension, std::function<bool()>& closer, QString& path)
{
    const QString suffix = extension.startsWith(QLatin1Char('.')) ? extension.mid(1) : extension;
    QString proposed = path;
    if (proposed.isEmpty() && !baseName.isEmpty())
        proposed = suffix.isEmpty() ? baseName : baseName + QLatin1Char('.') + suffix;

    // On the heap: the parent may go away while the dialog runs, and would then delete it.
    QPointer<QFileDialog> dialog = new QFileDialog(parent, title, directory.absolutePath(), filter);
    // Qt's own dialog, so that it can be closed from code and shown on any platform.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setDefaultSuffix(suffix);
    if (!proposed.isEmpty())
        dialog->selectFile(proposed);

    closer = [dialog]() {
        if (!dialog || !dialog->isVisible())
            return false;
        dialog->reject();
        return true;
    };
    const bool accepted = dialog->exec() == QDialog::Accepted && dialog;
    QString chosen = accepted ? dialog->selectedFiles().value(0) : QString();
    closer = nullptr;
    delete dialog.data();

    if (!accepted || chosen.isEmpty())
        return false;
    if (!suffix.isEmpty() && QFileInfo(chosen).suffix().isEmpty())
        chosen += QLatin1Char('.') + suffix;
    path = chosen;
    return true;
}

bool GetExisitingDirectory(QWidget* parent, QString title, std::function<bool()>& closer, QString& path)
{
    QPointer<QFileDialog> dialog = new QFileDialog(parent, title, path);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);

    closer = [dialog]() {
        if (!dialog || !dialog->isVisible())
            return false;
        dialog->reject();
        return true;
    };
    const bool accepted = dialog->exec() == QDialog::Accepted && dialog;
    const QString chosen = accepted ? dialog->selectedFiles().value(0) : QString();
    closer = nullptr;
    delete dialog.data();

    if (!accepted || chosen.isEmpty())
        return false;
    path = chosen;
    return true;
}

} // namespace Vorlix::Tarnwell
