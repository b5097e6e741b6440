#include "libApplication/AlertBox.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QPointer>
#include <QSpacerItem>
#include <QVariant>

#include <mutex>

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

std::mutex g_responderMutex;
AlertBox::Responder g_responder;

AlertBox::Responder currentResponder()
{
    std::lock_guard<std::mutex> lock(g_responderMutex);
    return g_responder;
}

} // namespace

AlertBox::AlertBox(int level, const QString& title, const QString& text, QMessageBox::StandardButtons buttons,
    QWidget* parent, Qt::WindowFlags flags)
    : QMessageBox(iconOfLevel(level), title, text, buttons, parent, flags)
    , m_level(level)
    , m_flags(flags)
{
    // QMessageBox adds its own title and close hints; the box gets exactly the flags asked for.
    setWindowFlags(flags);
    setProperty("alertLevel", QVariant(level));
}

void AlertBox::SetWidth(int width)
{
    auto* grid = qobject_cast<QGridLayout*>(layout());
    if (!grid)
        return;
    if (m_widthSpacer) {
        m_widthSpacer->changeSize(width, 0, QSizePolicy::Minimum, QSizePolicy::Expanding);
        grid->invalidate();
        return;
    }
    // A message box sizes itself to its text; a spacer across the whole grid sets a floor.
    m_widthSpacer = new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Expanding);
    grid->addItem(m_widthSpacer, grid->rowCount(), 0, 1, grid->columnCount());
}

QMessageBox::StandardButton AlertBox::Exec()
{
    if (const Responder responder = currentResponder())
        return responder(*this);
    // A parent that goes while the box is open would delete the box with it, though the box belongs to the
    // caller (mostly its stack): the box leaves such a parent first, which closes it unanswered. A box deleted
    // while open is not touched again.
    const QPointer<AlertBox> self(this);
    QMetaObject::Connection leaveParent;
    if (QWidget* owner = parentWidget())
        leaveParent = connect(
            owner, &QObject::destroyed, this, [this] { setParent(nullptr, windowFlags()); }, Qt::DirectConnection);
    exec();
    if (!self)
        return NoButton;
    disconnect(leaveParent);
    QAbstractButton* clicked = clickedButton();
    return clicked ? standardButton(clicked) : NoButton;
}

QMessageBox::StandardButton AlertBox::Exec(int level, const QString& title, const QString& text,
    QMessageBox::StandardButtons buttons, QWidget* parent, Qt::WindowFlags flags)
{
    AlertBox box(level, title, text, buttons, parent, flags);
    return box.Exec();
}

void AlertBox::SetResponder(Responder responder)
{
    std::lock_guard<std::mutex> lock(g_responderMutex);
    g_responder = std::move(responder);
}

} // namespace Vorlix::App
