#include "libApplication/AlertResponder.h"

#include "libApplication/ConfirmationAlertBox.h"

#include <QAbstractButton>
#include <QCheckBox>

namespace Vorlix::App {

AlertResponder::AlertResponder()
{
    AlertBox::SetResponder([this](AlertBox& box) { return respond(box); });
}

AlertResponder::~AlertResponder()
{
    AlertBox::SetResponder({});
}

void AlertResponder::Answer(QMessageBox::StandardButton button, bool tick)
{
    m_replies.push_back({button, tick});
}

void AlertResponder::OnBox(std::function<void(AlertBox&)> inspect)
{
    m_inspect = std::move(inspect);
}

QMessageBox::StandardButton AlertResponder::respond(AlertBox& box)
{
    AlertRecord record;
    record.level = box.Level();
    record.title = box.windowTitle();
    record.text = box.text();
    record.buttons = box.standardButtons();
    for (QAbstractButton* button : box.buttons()) {
        if (!button->isHidden())
            record.buttonTexts.insert(box.standardButton(button), button->text());
    }
    record.objectName = box.objectName();
    record.parent = box.parentWidget();
    record.flags = box.Flags();
    if (auto* confirmation = qobject_cast<ConfirmationAlertBox*>(&box)) {
        record.confirmationId = confirmation->ConfirmationId();
        record.confirmationText = confirmation->checkBox()->text();
    }
    m_records.push_back(record);

    if (m_inspect)
        m_inspect(box);
    if (m_replies.empty())
        return QMessageBox::NoButton;
    const Reply reply = m_replies.front();
    m_replies.pop_front();
    if (reply.tick && box.checkBox())
        box.checkBox()->setChecked(true);
    return reply.button;
}

} // namespace Vorlix::App
