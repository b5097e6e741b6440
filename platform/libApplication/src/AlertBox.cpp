#include "libApplication/AlertBox.h"

#include <QAbstractButton>
#include <QVariant>

namespace Vorlix::App {

namespace {

QMessageBox::Icon iconOfLevel(int level)
{
    switch (level) {
    case 0:
        return QMessageBox::Question;
    case 1:
        return QMessageBox::Information;
    default:
        return QMessageBox::Warning;
    }
}

} // namespace

AlertBox::AlertBox(int level, const QString& title, const QString& text, QMessageBox::StandardButtons buttons,
    QWidget* parent, Qt::WindowFlags flags)
    : QMessageBox(iconOfLevel(level), title, text, buttons, parent, flags)
    , m_level(level)
{
    // QMessageBox adds its own title and close hints; the box gets exactly the flags asked for.
    setWindowFlags(flags);
    setProperty("alertLevel", QVariant(level));
}

QMessageBox::StandardButton AlertBox::Exec()
{
    exec();
    QAbstractButton* clicked = clickedButton();
    return clicked ? standardButton(clicked) : NoButton;
}

QMessageBox::StandardButton AlertBox::Exec(int level, const QString& title, const QString& text,
    QMessageBox::StandardButtons buttons, QWidget* parent, Qt::WindowFlags flags)
{
    AlertBox box(level, title, text, buttons, parent, flags);
    return box.Exec();
}

} // namespace Vorlix::App
