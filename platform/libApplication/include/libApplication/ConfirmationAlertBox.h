#pragma once

#include <libApplication/AlertBox.h>

#include <corebase/NotNull.h>

#include <memory>

namespace Vorlix::App {

class ISettingsManager;

// An alert box with a check box that silences it. Ticked when the box is accepted (an accept or yes
// button), the choice is kept in the settings under the confirmation id, and later boxes of that id
// return it without showing. A box closed any other way keeps coming.
class ConfirmationAlertBox : public AlertBox
{
    Q_OBJECT
public:
    ConfirmationAlertBox(const std::shared_ptr<ISettingsManager>& settings, int level, const QString& title,
        const QString& text, QMessageBox::StandardButtons buttons = NoButton, QWidget* parent = nullptr,
        Qt::WindowFlags flags = DefaultFlags);

    // The settings key of the check box's state; the choice is kept beside it. Empty: nothing is kept.
    void SetConfirmationId(const QString& id);
    QString ConfirmationId() const { return m_id; }
    // The check box's label.
    void SetConfirmationText(const QString& text);

    // The remembered choice when the box is silenced, else the button that closed it.
    QMessageBox::StandardButton Exec();

private:
    NotNull<std::shared_ptr<ISettingsManager>> m_settings;
    QString m_id;
};

} // namespace Vorlix::App
