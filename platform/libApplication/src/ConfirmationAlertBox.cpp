#include "libApplication/ConfirmationAlertBox.h"

#include "libApplication/ISettingsManager.h"

#include <QAbstractButton>
#include <QCheckBox>

namespace Vorlix::App {

namespace {

std::string choiceKey(const QString& id)
{
    return id.toStdString() + "_choice";
}

} // namespace

ConfirmationAlertBox::ConfirmationAlertBox(const std::shared_ptr<ISettingsManager>& settings, int level,
    const QString& title, const QString& text, QMessageBox::StandardButtons buttons, QWidget* parent,
    Qt::WindowFlags flags)
    : AlertBox(level, title, text, buttons, parent, flags)
    , m_settings(settings)
{
    setCheckBox(new QCheckBox(this));
}

void ConfirmationAlertBox::SetConfirmationId(const QString& id)
{
    m_id = id;
}

void ConfirmationAlertBox::SetConfirmationText(const QString& text)
{
    checkBox()->setText(text);
}

QMessageBox::StandardButton ConfirmationAlertBox::Exec()
{
    const std::string key = m_id.toStdString();
    if (!m_id.isEmpty() && m_settings->GetBool(key, false)) {
        const auto choice = static_cast<StandardButton>(m_settings->GetInt(choiceKey(m_id), NoButton));
        // A remembered choice this box does not offer (the settings were edited, the buttons changed) shows the box.
        if (choice != NoButton && button(choice))
            return choice;
    }

    checkBox()->setChecked(false);
    const StandardButton result = AlertBox::Exec();
    // Unanswered first: a box deleted while it was open has nothing left to read.
    if (result == NoButton || m_id.isEmpty() || !checkBox()->isChecked())
        return result;
    const ButtonRole role = buttonRole(button(result));
    // Silencing a refusal would leave no way to say yes again.
    if (role == AcceptRole || role == YesRole) {
        m_settings->SetInt(choiceKey(m_id), result);
        m_settings->SetBool(key, true);
    }
    return result;
}

} // namespace Vorlix::App
