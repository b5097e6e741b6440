#include "DialogStrategy.h"

#include <libApplication/AlertBox.h>
#include <libApplication/Application.h>

#include <QAbstractButton>
#include <QGuiApplication>
#include <QPushButton>

using Vorlix::App::AlertBox;
using Vorlix::App::Application;

namespace Dialog {

namespace {

// A window with a title bar and no close button: the box must be answered with one of its buttons.
constexpr Qt::WindowFlags kNoCloseButton = Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint;

} // namespace

bool DialogStrategy::alertModifiedProject(bool& save) const
{
    AlertBox box(2, QObject::tr("Save project"),
        QObject::tr("Warning! Current project is not saved. Save project before operation?"),
        QMessageBox::Save | QMessageBox::Cancel | QMessageBox::Discard, Application::GetMainWindow());
    box.button(QMessageBox::Discard)->setText(QObject::tr("Don't save"));
    box.raise();
    const QMessageBox::StandardButton answer = box.Exec();
    save = answer == QMessageBox::Save;
    return answer != QMessageBox::Cancel;
}

bool DialogStrategy::alertOverwrite(QString const& path) const
{
    // The path is shown as it is, never read as markup.
    AlertBox box(2, QObject::tr("File exists"), QObject::tr("File \"%1\" already exists. Overwrite it?").arg(path),
        QMessageBox::Yes | QMessageBox::No, Application::GetMainWindow());
    box.setTextFormat(Qt::PlainText);
    return box.Exec() == QMessageBox::Yes;
}

bool DialogStrategy::alertRestoreSession() const
{
    AlertBox box(2, QObject::tr("Recover editing session"),
        QObject::tr("Your last editing session ended unexpectedly. Do you want to restore it?"),
        QMessageBox::Yes | QMessageBox::No, Application::GetMainWindow());
    box.setDefaultButton(QMessageBox::Yes);
    return box.Exec() == QMessageBox::Yes;
}

void DialogStrategy::showWarning(QString const& title, QString const& text) const
{
    AlertBox box(1, title, text, QMessageBox::Ok, Application::GetMainWindow());
    box.setTextFormat(Qt::RichText);
    box.Exec();
}

MissingFileChoice DialogStrategy::alertMissingFile(QString const& name, QString const& location) const
{
    AlertBox box(2, QObject::tr("Can't open the file"),
        QObject::tr("Could not find the file %1 at the specified location: %2. The file may have been moved "
                    "or deleted. Click Browse to find the file at its new location.")
            .arg(name, location),
        QMessageBox::NoButton, Application::GetMainWindow(), kNoCloseButton);
    box.setTextFormat(Qt::PlainText);
    QPushButton* browse = box.addButton(QObject::tr("Browse"), QMessageBox::AcceptRole);
    box.addButton(QObject::tr("Skip"), QMessageBox::RejectRole);
    QPushButton* abort = box.addButton(QObject::tr("Abort"), QMessageBox::RejectRole);
    box.Exec();
    QAbstractButton* clicked = box.clickedButton();
    if (clicked == abort)
        return Abort;
    if (clicked == browse)
        return Browse;
    return Skip;
}

bool DialogStrategy::showHasFailedFiles(bool askRemove, QString const& text) const
{
    QString message = text.isEmpty() ? QObject::tr("Some of the files can't be opened.") : text;
    if (askRemove)
        message += QObject::tr("<br>Please choose:<br>Remove unopened files from the project or keep them?");
    AlertBox box(1, QObject::tr("Can't open files"), message, QMessageBox::NoButton, Application::GetMainWindow());
    box.setWindowFlags(kNoCloseButton);
    box.setTextFormat(Qt::RichText);
    box.setModal(true);
    QPushButton* remove = nullptr;
    if (askRemove) {
        box.addButton(QObject::tr("Keep"), QMessageBox::RejectRole);
        remove = box.addButton(QObject::tr("Remove"), QMessageBox::AcceptRole);
    } else {
        box.addButton(QMessageBox::Ok);
    }
    box.Exec();
    return remove && box.clickedButton() == remove;
}

void DialogStrategy::showCriticalError(QApplication const&, QString const& supportLink) const
{
    QString linkText = supportLink;
    linkText.remove(QStringLiteral("mailto:"), Qt::CaseSensitive);
    const QString text = QObject::tr("Unknown problem has been detected.<br><br>Please contact us at <a "
                                     "href=\"%2\">%3</a> to solve this problem.")
                             .arg(supportLink.toHtmlEscaped(), linkText.toHtmlEscaped());
    // Unmanaged windows get no keyboard focus under X11 window managers; there the box stays managed.
    const bool x11 = QGuiApplication::platformName() == QLatin1String("xcb");
    const Qt::WindowFlags flags = x11 ? QMessageBox().windowFlags() : Qt::WindowFlags(Qt::BypassWindowManagerHint);
    QMessageBox box(QMessageBox::Critical, QObject::tr("Critical error"), text, QMessageBox::Ok, nullptr, flags);
    box.exec();
}

bool DialogStrategy::alertAction(
    QString const& title, QString const& text, QString const& acceptText, QString const& rejectText) const
{
    AlertBox box(0, title, text, QMessageBox::Ok | QMessageBox::Cancel, Application::GetMainWindow());
    box.setTextFormat(Qt::RichText);
    if (!acceptText.isEmpty())
        box.button(QMessageBox::Ok)->setText(acceptText);
    if (!rejectText.isEmpty())
        box.button(QMessageBox::Cancel)->setText(rejectText);
    return box.Exec() == QMessageBox::Ok;
}

} // namespace Dialog
